#pragma once
// The two files a treasurer imports after a collection, made for a demo data
// folder so that the return import can be tried on it: the bank's PS2 return
// file of a direct-debit operation over the members' open balances (a few
// debits returned unpaid), and the payroll file of the quotas deducted from the
// pay of the members with an employee number (extra field 1). They are kept
// outside the data folder, as a bank's or an employer's files would be.
#include <QDate>
#include <QString>

namespace DemoData {

inline const QString FicheiroRetornoPS2 = QStringLiteral("retorno.ps2");
inline const QString FicheiroFolha = QStringLiteral("folha-vencimentos.csv");

// Reads the data folder `dados` and writes both files into the folder `destino`
// (made when missing). False, with the reason in `error`, when a file could not
// be written.
bool writeImportFiles(const QString& dados, const QString& destino, const QDate& until, QString* error = nullptr);

}  // namespace DemoData
