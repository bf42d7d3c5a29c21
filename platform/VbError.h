#pragma once
// An error raised to the caller with the numbering users see in messages
// (53 file not found, 13 type mismatch, 380 invalid property value, …);
// ErrosNomes::NomeErro turns the number into its Portuguese text.
// Raised where the system numbers the error; where the user must learn why in
// words of their own, return a Failure instead (the rule is in Failure.h).
#include <QString>
#include <stdexcept>

struct VbError : std::runtime_error {
    VbError(int errorNumber, const QString& text = {})
        : std::runtime_error(text.toStdString()), number(errorNumber), description(text)
    {}
    int number;
    QString description;
};

namespace VbErrors {
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int BadRecordLength = 59;
constexpr int DiskFull = 61;
constexpr int BadRecordNumber = 63;
constexpr int TooManyFiles = 67;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPropertyValue = 380;
}  // namespace VbErrors
