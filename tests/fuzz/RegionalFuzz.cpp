// Fuzz target of the regional readers: whatever a user types or pastes (or a
// file holds) as a number, an amount or a date reads without a crash; a date
// that reads, written in the profile's form, reads back as the same date, and
// so does an amount that reads.
#include "platform/regional/Cents.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/regional/StrictNumber.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Regional::parseNumber(text);
    (void)StrictNumber::read(text);
    qint64 cents = 0;
    if (!MoneyText::readCents(text, QStringLiteral("Valor"), cents, MoneyText::Sign::Any)) {
        qint64 again = 0;
        if (cents > Cents::Maximum || cents < -Cents::Maximum ||
            MoneyText::readCents(Regional::formatCurrency(*Quantia::deCentimos(cents)), {}, again, MoneyText::Sign::Any) ||
            again != cents)
            __builtin_trap();
    }
    (void)Regional::parseDateTime(text);
    if (const auto date = Regional::parseDate(text)) {
        if (Regional::parseDate(Regional::formatDate(*date)) != date)
            __builtin_trap();
        if (Regional::dateFromDayNumber(Regional::dayNumber(*date)) != *date)
            __builtin_trap();
    }
    return 0;
}
