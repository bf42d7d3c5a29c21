// Fuzz target of the regional readers: whatever a user types (or a file holds)
// as a number or a date reads without a crash; a date that reads, written in the
// profile's form, reads back as the same date.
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
    (void)Regional::parseDateTime(text);
    if (const auto date = Regional::parseDate(text)) {
        if (Regional::parseDate(Regional::formatDate(*date)) != date)
            __builtin_trap();
        if (Regional::dateFromDayNumber(Regional::dayNumber(*date)) != *date)
            __builtin_trap();
    }
    return 0;
}
