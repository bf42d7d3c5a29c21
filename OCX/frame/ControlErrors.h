#pragma once
// The errors a control raises to the caller of a property write.
#include "platform/VbError.h"

#include <limits>

namespace ControlErrors {

constexpr int Overflow = 6;
constexpr int TypeMismatch = VbErrors::TypeMismatch;  // 13
constexpr int InvalidPropertyValue = VbErrors::InvalidPropertyValue;  // 380
constexpr int NoSuchMember = 438;

[[noreturn]] inline void invalidPropertyValue() { throw VbError(InvalidPropertyValue); }

// A value held as a 16-bit integer: one outside that range overflows.
inline qint16 narrow16(qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw VbError(Overflow);
    return static_cast<qint16>(value);
}

}  // namespace ControlErrors
