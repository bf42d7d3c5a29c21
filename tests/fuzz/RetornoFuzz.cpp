// Fuzz target of the readers of the bank's PS2 return file and of the payroll
// file: any bytes read without a crash, and a file that is not refused gives
// only sound rows. The same bytes imported as a whole file (header, details
// and trailer; a heading line and rows) against a small data folder of eight
// members are refused with a message or give rows whose totals add up; read
// as the register of posted files, they give sound records or say what is
// wrong.
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/FicheiroRetorno.h"
#include "bank/model/FicheirosLancados.h"
#include "bank/model/ImportacaoRetorno.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "tests/fuzz/PastaFuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

QString folder;

void escrever(const QString& nome, const uint8_t* data, size_t size)
{
    QFile f(folder + u'/' + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
}

// The totals under the list are those of its rows; a refused file has none.
void somasCertas(const ImportacaoRetorno& r)
{
    if (!r.recusa.isEmpty()) {
        if (!r.linhas.empty() || r.TotalDebitado != 0 || r.NumOperacoes != 0)
            __builtin_trap();
        return;
    }
    qint64 debitado = 0, naoDebitado = 0;
    int operacoes = 0, naoEfectuadas = 0;
    for (const LinhaRetorno& l : r.linhas) {
        if (l.Valor < 0)
            __builtin_trap();
        if (l.cobrada()) {
            debitado += l.Valor;
            ++operacoes;
            if (!l.Folha && l.Soma != debitado)
                __builtin_trap();
        } else {
            naoDebitado += l.Valor;
            ++naoEfectuadas;
        }
    }
    if (debitado != r.TotalDebitado || naoDebitado != r.TotalNaoDebitado || operacoes != r.NumOperacoes ||
        naoEfectuadas != r.NumNaoEfectuadas)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = PastaFuzz::Criar();
    // Members 1 to 8, employees "101" to "108" by extra field 1, the creditor code "012345".
    RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    RecordFile extras(SubFichaSocio::fileName, SubFichaSocio::length);
    for (int n = 1; n <= 8; ++n) {
        FichaSocio s;
        s.CodInt = n;
        s.NumSocio = QString::number(n);
        s.Nome = QStringLiteral("Sócio %1").arg(n);
        SubFichaSocio e;
        e.Campo[0] = QString::number(100 + n);
        if (!socios.write(n, s) || !extras.write(n, e))
            __builtin_trap();
    }
    DefinicoesPS2 d;
    d.CodEntidadeCredora = QStringLiteral("012345");
    if (!d.Gravar())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const FicheiroRetorno::LeituraPS2 ps2 = FicheiroRetorno::LerPS2(bytes, QStringLiteral("012345"));
    if (ps2.invalidas.empty())
        for (const FicheiroRetorno::DetalheRetorno& d : ps2.detalhes)
            if (!(d.CodInt > 0) || d.Valor < 0 || d.Codigo < 0 || d.Codigo > 99 || d.Referencia.size() != 14)
                __builtin_trap();
    (void)FicheiroRetorno::MensagemInvalidas(ps2.invalidas);
    const FicheiroRetorno::LeituraFolha folha = FicheiroRetorno::LerFolha(bytes);
    for (const FicheiroRetorno::LinhaFolha& l : folha.linhas)
        if (l.Valor < 0 || l.Funcionario.isEmpty())
            __builtin_trap();
    (void)FicheiroRetorno::MensagemInvalidas(folha.invalidas);

    escrever(QStringLiteral("retorno.ps2"), data, size);
    const ImportacaoRetorno retorno = ImportacoesRetorno::Importar(QStringLiteral("retorno.ps2"));
    if (retorno.recusa.isEmpty() != ps2.invalidas.empty() ||
        (retorno.recusa.isEmpty() && retorno.linhas.size() != ps2.detalhes.size()))
        __builtin_trap();
    somasCertas(retorno);
    escrever(QStringLiteral("folha.CSV"), data, size);
    const ImportacaoRetorno pagamentos = ImportacoesRetorno::Importar(QStringLiteral("folha.CSV"));
    if (pagamentos.recusa.isEmpty() != (folha.invalidas.empty() && !folha.linhas.empty()) ||
        pagamentos.linhas.size() > folha.linhas.size())
        __builtin_trap();
    somasCertas(pagamentos);

    // The same bytes as the register of posted files: its sound records are
    // of a known type, in ledger order within a ledger of 1,000 records, and
    // any other byte is told.
    escrever(FicheiroLancado::fileName.toLower(), data, size);
    Failure falha;
    constexpr qint64 Movimentos = 1000;
    const std::optional<FicheirosLancados::Registo> registo = FicheirosLancados::Ler(falha, Movimentos);
    if (!registo || registo->inteiros != qint64(size) / FicheiroLancado::length)
        __builtin_trap();
    double marca = 0;
    for (const FicheiroLancado& f : registo->registos) {
        if ((f.Tipo != FicheiroLancado::Retorno && f.Tipo != FicheiroLancado::Folha) || f.Marca < marca ||
            f.Marca > double(Movimentos))
            __builtin_trap();
        marca = f.Marca;
    }
    if (registo->dano.isEmpty() !=
        (size % FicheiroLancado::length == 0 && qint64(registo->registos.size()) == registo->inteiros))
        __builtin_trap();
    return 0;
}
