#pragma once
// The updater's own folder test, beside the file routines it shares with the
// main program.
#include <QString>

namespace GerirFicheiros {

// True when `folder` (any letter case) could be made the current folder, and
// also for every failure other than "path not found" (a folder that exists but
// may not be entered counts as existing); false for a missing path or a file.
bool PastaExiste(const QString& folder);

}  // namespace GerirFicheiros
