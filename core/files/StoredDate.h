#pragma once
// The day number of a date as the program stores and shows it, read at once.
// Dates are kept as "dd-mm-yyyy" texts; a scan that compares one per record (a
// search by date over a million receipt headers, a listing by admission date)
// reads that form straight from the record's bytes or the row's text, where
// parsing it the general way (ValorDatas::ValorData) would cost more than the
// rest of the scan. Any other form (a date typed otherwise, a blank, a text
// that is no date) goes the general way, so the answer is always
// ValorDatas::ValorData's for the same text.
#include "core/dates/ValorDatas.h"
#include "core/files/RecordIO.h"
#include "platform/regional/Regional.h"

#include <QByteArrayView>
#include <QDate>
#include <QStringView>
#include <cstring>
#include <optional>

namespace StoredDateDetail {

inline int code(char c) { return static_cast<unsigned char>(c); }
inline int code(QChar c) { return c.unicode(); }

// The day number of a "dd-mm-yyyy" text (0 for an impossible date); none when
// the text is in another form.
template <class View> std::optional<double> dayNumberOfStoredForm(View text)
{
    if (text.size() != 10 || code(text[2]) != '-' || code(text[5]) != '-')
        return std::nullopt;
    const auto number = [&](int at, int digits) {
        int v = 0;
        for (int i = at; i < at + digits; ++i) {
            const int c = code(text[i]);
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
    // A year below 100 is no date to the general reading: left to it.
    if (day < 0 || month < 0 || year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? Regional::dayNumber(date) : 0.0;
}

}  // namespace StoredDateDetail

// Days since 30-12-1899 of a date field's bytes (Windows-1252, padded); 0 when
// it holds no date.
inline double storedDayNumber(QByteArrayView field)
{
    if (const std::optional<double> day = StoredDateDetail::dayNumberOfStoredForm(field))
        return *day;
    return ValorDatas::ValorData(RecordReader::decodeText(field));
}

// The same for a date text (a grid cell, a decoded field).
inline double storedDayNumber(const QString& text)
{
    if (const std::optional<double> day = StoredDateDetail::dayNumberOfStoredForm(QStringView(text)))
        return *day;
    return ValorDatas::ValorData(text);
}

// The day number of date fields read one after another, as storedDayNumber
// gives it: a ledger's movements come in runs of one date, so the last
// field's bytes and day are kept and a field like it is not parsed again.
class StoredDayOfLast {
public:
    double operator()(QByteArrayView field)
    {
        if (field.size() > qsizetype(sizeof m_bytes))
            return storedDayNumber(field);
        if (!sameAsLast(field)) {
            std::memcpy(m_bytes, field.data(), size_t(field.size()));
            m_size = field.size();
            m_day = storedDayNumber(field);
            m_known = true;
        }
        return m_day;
    }

private:
    // Compared in place: a ledger asks this of every movement, and the
    // library's out-of-line compare cost a tenth of a pass over it.
    bool sameAsLast(QByteArrayView field) const
    {
        const qsizetype n = field.size();
        if (!m_known || n != m_size)
            return false;
        const char* f = field.data();
        if (n >= 8)  // two words that overlap when n < 16
            return word(f) == word(m_bytes) && word(f + n - 8) == word(m_bytes + n - 8);
        for (qsizetype i = 0; i < n; ++i)
            if (f[i] != m_bytes[i])
                return false;
        return true;
    }
    static quint64 word(const char* p)
    {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }

    char m_bytes[16] = {};
    qsizetype m_size = 0;
    bool m_known = false;
    double m_day = 0;
};
