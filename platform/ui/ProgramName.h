#pragma once
// The program's name: the title of its messages, and where the per-user
// settings store (QSettings) keeps its settings. Each program's main sets it
// once, before any setting is read; the test main does as the program does.
#include <QString>

namespace ProgramName {

inline const QString Ledora = QStringLiteral("Ledora");

// Sets the organization (always Ledora) and the application name.
void set(const QString& application);

}  // namespace ProgramName
