#pragma once
// A small association whose record files are then damaged the way disks and
// copies damage them (a block of zeros, one record zeroed, a file cut inside
// its last record, one file lost beside its partner), one shape at a time.
// Every balance reader is tried on the same table: the members the damage
// touches have no figure and are named; every other member's balance is the
// one below, summed by hand from the movements written.
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QList>
#include <functional>

namespace PastaDanificada {

// What member k (1 to 8) owes, in cents, by his totals or by a pass over the
// ledger alike. Nº 5 has no movement; Nº 6 has three quotas of 3,333 (amounts
// of three decimals, converted from another currency): summed as stored, then
// taken to the cent once, 10,00, whichever file they are read from.
inline qint64 Deve(int k, bool /*doDiario*/ = false)
{
    static const QList<qint64> devem = {1000, 250, 0, 2000, 0, 1000, 1500, 100};
    return devem[k - 1];
}

struct Pasta {
    TempDataFolder data;
    qint64 movimentoDe7 = 0;  // Nº 7's only movement
    Pasta()
    {
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        for (int i = 1; i <= 8; ++i)
            b.member(QStringLiteral("Sócio %1").arg(i));
        b.debit(1, QStringLiteral("01-01-2026"), 10);
        const int q = b.debit(2, QStringLiteral("01-01-2026"), 7.5);
        b.debit(2, QStringLiteral("01-02-2026"), 2.5);
        b.payment(2, QStringLiteral("10-02-2026"), {q});
        b.payment(3, QStringLiteral("10-02-2026"), {b.debit(3, QStringLiteral("01-01-2026"), 5)});
        b.debit(4, QStringLiteral("01-01-2026"), 20);
        for (const char* dia : {"01-01-2026", "01-02-2026", "01-03-2026"})
            b.debit(6, QString::fromLatin1(dia), 3.333);
        movimentoDe7 = b.debit(7, QStringLiteral("01-01-2026"), 15);
        b.debit(8, QStringLiteral("01-03-2026"), 1);  // the ledger's last movement
        b.write();
    }
    // Bytes [de, ate) of `ficheiro` turned to zeros.
    void zeros(const QString& ficheiro, qint64 de, qint64 ate) const
    {
        QByteArray b = data.bytes(ficheiro);
        b.replace(de, ate - de, QByteArray(ate - de, '\0'));
        data.writeBytes(ficheiro, b);
    }
    // `ficheiro` cut to `bytes` bytes, or `bytes` short when negative.
    void cortar(const QString& ficheiro, qint64 bytes) const
    {
        QFile f(data.file(ficheiro));
        f.resize(bytes < 0 ? f.size() + bytes : bytes);
    }
};

struct Dano {
    const char* qual;
    std::function<void(Pasta&)> fazer;
    QList<qint64> tocados;  // the members the damage touches
    const char* motivo;     // part of what is told for the first of them
};

inline QList<Dano> Danos()
{
    const qint64 c = ContaCorrente::length;
    return {
        {"a block of zeros across three account totals",
         [c](Pasta& p) { p.zeros(ContaCorrente::fileName, c + 12, 3 * c + 10); },
         {2, 3, 4},
         "não conferem com os movimentos do sócio no diário (débitos 10,00 €, créditos 7,50 €)"},
        // His totals sound, the chain they mark his movements on lost: no
        // reader would find his movements.
        {"a block of zeros from inside one account's totals over the next",
         [c](Pasta& p) { p.zeros(ContaCorrente::fileName, 3 * c + 18, 5 * c); },
         {4},
         "os totais da conta não indicam onde estão os movimentos do sócio no diário"},
        {"one member's account totals zeroed",
         [c](Pasta& p) { p.zeros(ContaCorrente::fileName, 0, c); },
         {1},
         "os totais da conta (débitos 0,00 €, créditos 0,00 €) não conferem"},
        {"one movement zeroed",
         [](Pasta& p) {
             const qint64 n = p.movimentoDe7;
             p.zeros(MovimentoConta::fileName, (n - 1) * MovimentoConta::length, n * MovimentoConta::length);
         },
         {7},
         "o diário perdeu os movimentos nº"},
        {"the ledger cut inside its last movement",
         [](Pasta& p) { p.cortar(MovimentoConta::fileName, -50); },
         {8},
         "está cortado"},
        // The cut member record is no row of any list, which names it by
        // number instead (the start names the file): a code that names no
        // member has no balance.
        {"the member file cut inside its last record",
         [](Pasta& p) { p.cortar(FichaSocio::fileName, -100); },
         {8},
         "não indica nenhum sócio"},
        {"the account totals cut inside a record",
         [c](Pasta& p) { p.cortar(ContaCorrente::fileName, 6 * c + 10); },
         {7, 8},
         "os totais da conta estão cortados"},
        {"the ledger lost beside the account totals",
         [](Pasta& p) { QFile::remove(p.data.file(MovimentoConta::fileName)); },
         {1, 2, 3, 4, 6, 7, 8},
         "falta o diário"},
    };
}

}  // namespace PastaDanificada
