/*
 * Builds the two import files in memory from a data folder and then saves them to another folder.
 * The record files are opened by bare name in the current folder, so writeImportFiles moves into
 * the data folder while retornoPS2 and folha read, and moves back before it saves. Nothing is
 * written until both contents are ready, so a failure to read creates neither file.
 */
#include "tools/demodata/ImportFiles.h"

#include "bank/model/DefinicoesPS2.h"
#include "bank/model/FicheiroPS2.h"
#include "bank/model/SeleccaoDebitos.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QHash>

namespace DemoData {
namespace {

// The direct-debit operation of the ledger's last day over every open balance
// of the members who pay by bank, as the PS2 window exports it, returned by
// the bank: every twelfth debit unpaid, with a reason from 1 to 4.
QByteArray retornoPS2(const QDate& until)
{
    const DefinicoesPS2 ps2 = DefinicoesPS2::Ler();
    SeleccaoDebitos::Criterios criterios;
    criterios.BancoDe = QString();
    criterios.BancoAte = QStringLiteral("ZZZZZZZZZZ");
    criterios.SocioAte = 1e9;
    criterios.SaldoMaximo = 100'000'00;
    criterios.DataPendentes = Regional::formatDate(until);
    criterios.CodEntidadeCredora = ps2.CodEntidadeCredora;
    // The reference carries the year and month: a ledger ending on 14 December 2026 gives
    // Q2026-12. The selection and the file header below share it.
    criterios.RefOperacao = QStringLiteral("Q") + until.toString(QStringLiteral("yyyy-MM"));
    const std::vector<LinhaDebito> linhas = SeleccaoDebitos::Seleccionar(criterios);

    FicheiroPS2::DadosOperacao d;
    d.Operacao = QStringLiteral("61-Quota");
    d.CodBanco = ps2.CodBanco;
    d.CodBalcao = ps2.CodBalcao;
    d.NumConta = ps2.NumConta;
    d.DigitosControlo = ps2.DigitosControlo;
    d.CodMoeda = ps2.CodMoeda;
    d.DataOperacao = Regional::formatDate(until);
    d.RefOperacao = criterios.RefOperacao;
    d.CodEntidadeCredora = ps2.CodEntidadeCredora;
    QByteArray bytes = FicheiroPS2::Construir(d, linhas).bytes;
    // The bank writes its return code in columns 7-8 of each detail.
    const qsizetype linha = FicheiroPS2::Comprimento + 2;
    for (qsizetype n = 1; (n + 1) * linha <= bytes.size(); ++n)
        if (bytes.mid(n * linha, 4) == "PS22" && n % 12 == 0)
            bytes.replace(n * linha + 6, 2, QByteArray::number(n / 12 % 4 + 1).rightJustified(2, '0'));
    return bytes;
}

// One line for every member with an employee number: the quota of his last
// quota debit, deducted from his pay.
QByteArray folha(const QDate& until)
{
    QHash<qint64, double> quota;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length)
        .scanFields<&MovimentoConta::CodInt, &MovimentoConta::CodDescricao, &MovimentoConta::Debito,
                    &MovimentoConta::Estado>([&](qint64, const MovimentoConta& m) {
            // The scan overwrites the entry at each match, so the last valid quota debit of a
            // member in ledger order remains. Annulled movements and zero debits do not count.
            if (m.valido() && m.CodDescricao == 1 && m.Debito > 0)
                quota[qint64(m.CodInt)] = m.Debito;
            return true;
        });
    QString texto = QStringLiteral("Funcionário;Nome;Mês;Valor\r\n");
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const QString mes = until.toString(QStringLiteral("MM-yyyy"));
    RecordFile(SubFichaSocio::fileName, SubFichaSocio::length)
        .scanRecords<SubFichaSocio>([&](qint64 n, const SubFichaSocio& e) {
            const QString numero = e.Campo[0].trimmed();
            bool ok = false;
            numero.toLongLong(&ok);
            // The whole field must be an integer: an empty one or "12A" leaves the member out, as
            // does having no quota debit. The record number n serves as the member's CodInt here,
            // both for the quota and for reading his name.
            if (!ok || !quota.contains(n))
                return true;
            const FichaSocio s = socios.read<FichaSocio>(n);
            texto += numero + u';' + s.Nome.trimmed() + u';' + mes + u';' +
                     Regional::formatNumber(quota.value(n), u"0.00") + QStringLiteral("\r\n");
            return true;
        });
    return Cp1252::encode(texto);
}

}  // namespace

bool writeImportFiles(const QString& dados, const QString& destino, const QDate& until, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Made absolute before the current folder changes; a relative destino would otherwise be
    // looked up inside the data folder.
    const QString saida = QDir(QDir::current().absoluteFilePath(destino)).absolutePath();
    if (!QDir().mkpath(saida))
        return failed(QStringLiteral("cannot make the folder %1").arg(destino));
    const QString previous = QDir::currentPath();
    if (!Paths::setCurrent(dados))
        return failed(QStringLiteral("cannot open the folder %1").arg(dados));
    QByteArray ps2, payroll;
    try {
        ps2 = retornoPS2(until);
        payroll = folha(until);
    } catch (const VbError& e) {
        // The catch puts the caller's folder back too, so a failed read does not leave the process
        // in the data folder.
        Paths::setCurrent(previous);
        return failed(QStringLiteral("cannot read the data folder %1: %2").arg(dados, e.description));
    }
    Paths::setCurrent(previous);
    if (Failure f = saveWholeFile(saida + u'/' + FicheiroRetornoPS2, ps2))
        return failed(f.text);
    // The return file is already saved at this point and stays in destino if the payroll cannot be
    // written.
    if (Failure f = saveWholeFile(saida + u'/' + FicheiroFolha, payroll))
        return failed(f.text);
    return true;
}

}  // namespace DemoData
