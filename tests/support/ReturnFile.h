#pragma once
// The bank's PS2 return file of a collection, for tests: the file the export
// writes (FicheiroPS2::Construir) for the given debits, with each detail's
// return code set in columns 7-8 as the bank sets it (and any amount, 0 too,
// in columns 31-43).
//
//   const QByteArray f = ReturnFile::write({{ana, 1250}, {rui, 3000, 4}}, "012345");
#include "bank/model/FicheiroPS2.h"
#include "bank/model/LinhaDebito.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

namespace ReturnFile {

struct Debit {
    double codInt = 0;
    qint64 cents = 0;
    int code = 0;  // 0 collected; the member number is the code's text
};

// The export of these debits (operation "61-Quota" of `date`, reference
// `reference`, the association NIB 0035 0234 00123456789 88) with the codes set.
inline QByteArray write(const std::vector<Debit>& debits, const QString& creditorCode,
                        const QString& date = QStringLiteral("01-04-2026"),
                        const QString& reference = QStringLiteral("ABR2026"))
{
    const FicheiroPS2::DadosOperacao op{QStringLiteral("61-Quota"),
                                        QStringLiteral("0035"),
                                        QStringLiteral("0234"),
                                        QStringLiteral("00123456789"),
                                        QStringLiteral("88"),
                                        QStringLiteral("EUR"),
                                        date,
                                        reference,
                                        creditorCode};
    std::vector<LinhaDebito> linhas;
    for (const Debit& d : debits) {
        LinhaDebito l;
        l.CodInt = d.codInt;
        l.NumSocio = QString::number(d.codInt, 'f', 0);
        l.NIB = QStringLiteral("003502340012345678988");
        l.Valor = std::max<qint64>(d.cents, 1);  // the export refuses 0: set below
        l.RefEmpresa = DebitosDirectos::RefEmpresa(creditorCode, d.codInt);
        l.RefTransferencia = DebitosDirectos::RefTransferencia(op.RefOperacao, l.NumSocio);
        linhas.push_back(l);
    }
    QByteArray bytes = FicheiroPS2::Construir(op, linhas).bytes;
    // Detail i is line i + 1 (after the header), 82 bytes a line with CR LF;
    // the trailer after them counts and totals the details as the bank does.
    qint64 total = 0;
    for (size_t i = 0; i < debits.size(); ++i) {
        const QByteArray code = QByteArray::number(debits[i].code).rightJustified(2, '0');
        bytes.replace(qsizetype(i + 1) * 82 + 6, 2, code);
        bytes.replace(qsizetype(i + 1) * 82 + 30, 13, QByteArray::number(debits[i].cents).rightJustified(13, '0'));
        total += debits[i].cents;
    }
    const qsizetype trailer = qsizetype(debits.size() + 1) * 82;
    bytes.replace(trailer + 15, 14, QByteArray::number(qint64(debits.size())).rightJustified(14, '0'));
    bytes.replace(trailer + 29, 13, QByteArray::number(total).rightJustified(13, '0'));
    return bytes;
}

}  // namespace ReturnFile
