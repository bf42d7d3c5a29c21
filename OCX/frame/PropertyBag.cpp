/*
 * Reads and writes a control's stored values against a table of defaults. BagReader looks in the
 * bag first and falls back to the defaults, while BagWriter drops a value that equals its default,
 * so both must use the same table to restore what was saved. Fonts and pictures bypass that table.
 */
#include "OCX/frame/PropertyBag.h"

#include "OCX/frame/ControlErrors.h"

#include <stdexcept>

QVariant PropertyBag::value(const QString& key) const
{
    // Entries are only ever appended, so the first match wins and a later duplicate stays hidden.
    for (const Entry& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    return {};
}

QVariant BagDefaults::operator[](const QString& key) const
{
    for (const PropertyBag::Entry& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    throw std::logic_error("bag key without a default: " + key.toStdString());
}

namespace {
bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
}  // namespace

bool sameBagValue(const QVariant& value, const QVariant& deflt)
{
    // Text never equals a number: "0" and 0 differ, while True and a 16-bit 1 both become 1 and
    // match.
    if (isText(value) || isText(deflt))
        return isText(value) && isText(deflt) && value.toString() == deflt.toString();
    return value.toLongLong() == deflt.toLongLong();
}

QVariant BagReader::value(const QString& key) const
{
    const QVariant stored = bag_.value(key);
    return stored.isValid() ? stored : defaults_[key];
}

// Going through 64 bits keeps the bit pattern of a colour stored as a signed number: -1 becomes
// 4294967295.
quint32 BagReader::colour(const QString& key) const { return static_cast<quint32>(value(key).toLongLong()); }
bool BagReader::boolean(const QString& key) const { return value(key).toBool(); }
qint16 BagReader::int16(const QString& key) const { return ControlErrors::narrow16(value(key).toLongLong()); }
qint32 BagReader::int32(const QString& key) const { return static_cast<qint32>(value(key).toLongLong()); }
QString BagReader::text(const QString& key) const { return value(key).toString(); }

QFont BagReader::font(const QString& key) const
{
    const QVariant stored = bag_.value(key);
    // Reads the bag directly, because defaults_ throws for a key it lacks. A stored value of
    // another type also gives the ambient font.
    return stored.typeId() == QMetaType::QFont ? stored.value<QFont>() : ambient_;
}

QPixmap BagReader::picture(const QString& key) const
{
    const QVariant stored = bag_.value(key);
    if (stored.typeId() == QMetaType::QImage)
        return QPixmap::fromImage(stored.value<QImage>());
    return stored.typeId() == QMetaType::QPixmap ? stored.value<QPixmap>() : QPixmap();
}

void BagWriter::write(const QString& key, const QVariant& value)
{
    // The default is looked up on every write, so a key missing from the table throws whatever its
    // value.
    if (!sameBagValue(value, defaults_[key]))
        bag_.add(key, value);
}
