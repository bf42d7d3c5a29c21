#pragma once
// The stored values of one control on a window: an ordered list of named values
// (32- and 16-bit integers, Booleans, texts, fonts, pictures). Keys are matched
// without regard to case; a key stored more than once is read from its first
// occurrence; the host's own entries ("_extentx") are simply never asked for.
#include "OCX/frame/OcxExport.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <initializer_list>

class OCX_FRAME_EXPORT PropertyBag {
public:
    struct Entry {
        QString key;
        QVariant value;
    };

    PropertyBag() = default;
    PropertyBag(std::initializer_list<Entry> entries) : entries_(entries) {}

    void add(const QString& key, const QVariant& value) { entries_.append({key, value}); }
    // The first value stored under the key, or an invalid value when there is none.
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }
    const QList<Entry>& entries() const { return entries_; }

private:
    QList<Entry> entries_;
};

// One control's bag keys with their defaults, used both to read a bag (an absent
// key gives its default) and to write one (a value equal to its default is not
// written). "Font" and "MouseIcon" need no entry: a font is always written and
// read with the host's ambient font as default; a picture's default is none.
class OCX_FRAME_EXPORT BagDefaults {
public:
    BagDefaults(std::initializer_list<PropertyBag::Entry> entries) : entries_(entries) {}
    QVariant operator[](const QString& key) const;  // a key missing from the table is a programming fault

private:
    QList<PropertyBag::Entry> entries_;
};

class OCX_FRAME_EXPORT BagReader {
public:
    BagReader(const PropertyBag& bag, const BagDefaults& defaults, const QFont& ambientFont)
        : bag_(bag), defaults_(defaults), ambient_(ambientFont) {}

    QVariant value(const QString& key) const;  // the stored value or the default, as it stands
    quint32 colour(const QString& key) const;
    bool boolean(const QString& key) const;
    qint16 int16(const QString& key) const;  // overflows (error 6) outside 16 bits
    qint32 int32(const QString& key) const;
    QString text(const QString& key) const;
    QFont font(const QString& key) const;
    QPixmap picture(const QString& key) const;

private:
    PropertyBag bag_;  // copies share their entries
    BagDefaults defaults_;
    QFont ambient_;
};

class OCX_FRAME_EXPORT BagWriter {
public:
    BagWriter(PropertyBag& bag, const BagDefaults& defaults) : bag_(bag), defaults_(defaults) {}

    void colour(const QString& key, quint32 value) { write(key, QVariant::fromValue(value)); }
    void boolean(const QString& key, bool value) { write(key, value); }
    void int16(const QString& key, qint16 value) { write(key, QVariant::fromValue(value)); }
    void int32(const QString& key, qint32 value) { write(key, QVariant::fromValue(value)); }
    void text(const QString& key, const QString& value) { write(key, value); }
    void font(const QString& key, const QFont& value) { bag_.add(key, value); }
    void picture(const QString& key, const QPixmap& value)
    {
        if (!value.isNull())
            bag_.add(key, value);
    }

private:
    void write(const QString& key, const QVariant& value);

    PropertyBag& bag_;
    BagDefaults defaults_;
};

// Whether a written value equals a key's default: numbers (Booleans included)
// compare by value whatever their width; a text equals only the same text.
OCX_FRAME_EXPORT bool sameBagValue(const QVariant& value, const QVariant& deflt);
