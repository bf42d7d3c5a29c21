#pragma once
// A realistic Portuguese association in the current folder: members with
// names, addresses, localities and postal codes, categories with quotas, quota
// debits by each member's periodicity, payments by several modes with their
// settlement lines and receipts, a few cancelled members and defaulters, and
// the association's own data. The same options and seed give the same folder.
#include <QDate>
#include <QString>

namespace DemoData {

struct Options {
    int members = 300;
    int years = 3;
    quint64 seed = 20261214;
    QDate until;  // the last day of the ledger; today when not valid
};

struct Summary {
    qint64 members = 0, movements = 0, settlementLines = 0, receipts = 0;
};

// Writes the folder's files into the current folder. False, with the reason
// in `error`, when a file could not be written.
bool generate(const Options& options, Summary* summary = nullptr, QString* error = nullptr);

// Writes the association as the folder `dir`, which must not exist or be
// empty. The files are written in a temporary folder beside it, which takes
// the name `dir` only when every file is complete: a failed run leaves no
// half-made data folder behind. The current folder is kept.
bool generateFolder(const Options& options, const QString& dir, Summary* summary = nullptr, QString* error = nullptr);

}  // namespace DemoData
