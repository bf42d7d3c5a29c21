// The register of posted return and payroll files: its record layout, what
// tells one file from another, and reading and appending to a register cut
// short.
#include "accounts/model/PostingJournal.h"
#include "bank/model/FicheirosLancados.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/ReturnFile.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace layout;

const QString Entidade = QStringLiteral("012345");

TEST(FicheirosLancados, RecordLayout)
{
    const FicheiroLancado f{
        FicheiroLancado::Folha, QStringLiteral("folha_março.csv"), QStringLiteral("20-03-2026"), 3,   27.5,
        QString(64, u'a'),      QStringLiteral("20260308"),        QStringLiteral("QUOTAS"),     1234};
    expectLayout(f, {{0, i16(2)},
                     {2, text("folha_mar\xe7o.csv", 100)},
                     {102, text("20-03-2026", 10)},
                     {112, f64(3)},
                     {120, f64(27.5)},
                     {128, text(QByteArray(64, 'a'), 64)},
                     {192, text("20260308", 8)},
                     {200, text("QUOTAS", 20)},
                     {220, f64(1234)}});
}

FicheiroLancado retorno(const QByteArray& bytes)
{
    return FicheirosLancados::DeRetorno(QStringLiteral("r.ps2"), FicheiroRetorno::LerPS2(bytes, Entidade));
}

TEST(FicheirosLancados, AReturnFileIsItsOperation)
{
    const std::vector<ReturnFile::Debit> debitos{{7, 1250}, {8, 3000, 4}};
    const QByteArray marco =
        ReturnFile::write(debitos, Entidade, QStringLiteral("08-03-2026"), QStringLiteral("QUOTAS"));
    const FicheiroLancado f = retorno(marco);
    EXPECT_EQ(f.Tipo, FicheiroLancado::Retorno);
    EXPECT_EQ(f.DataOperacao, QStringLiteral("20260308"));
    EXPECT_EQ(f.RefOperacao, QStringLiteral("QUOTAS"));
    EXPECT_EQ(f.Contagem, 2);
    EXPECT_EQ(f.Total, 42.5);
    EXPECT_EQ(f.Resumo.size(), 64);
    // The same details written otherwise are the same file.
    EXPECT_EQ(retorno(QByteArray(marco).replace("\r\n", "\n") + "\x1A"), f);
    // A new operation date is another operation, though the reference repeats;
    // other details under the same header are that operation.
    const FicheiroLancado abril =
        retorno(ReturnFile::write(debitos, Entidade, QStringLiteral("08-04-2026"), QStringLiteral("QUOTAS")));
    EXPECT_FALSE(FicheirosLancados::MesmoFicheiro(abril, f));
    const FicheiroLancado corrigido =
        retorno(ReturnFile::write({{7, 1250}}, Entidade, QStringLiteral("08-03-2026"), QStringLiteral("QUOTAS")));
    EXPECT_TRUE(FicheirosLancados::MesmoFicheiro(corrigido, f));
    EXPECT_NE(corrigido.Resumo, f.Resumo);
    // A payroll file never matches a return file.
    FicheiroLancado folha = f;
    folha.Tipo = FicheiroLancado::Folha;
    EXPECT_FALSE(FicheirosLancados::MesmoFicheiro(folha, f));
}

FicheiroLancado folha(const char* nome, double marca, const char* dia = "20-03-2026")
{
    FicheiroLancado f;
    f.Tipo = FicheiroLancado::Folha;
    f.Nome = QString::fromLatin1(nome);
    f.DataLancamento = QString::fromLatin1(dia);
    f.Contagem = 3;
    f.Total = 27.5;
    f.Resumo = QString(64, u'a');
    f.Marca = marca;
    return f;
}

void acrescentar(const FicheiroLancado& novo)
{
    Failure falha;
    const auto registo = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(registo) << falha.text.toStdString();
    PostingJournal diario;
    FicheirosLancados::Acrescentar(diario, *registo, novo);
    ASSERT_FALSE(diario.run());
}

TEST(FicheirosLancados, TheRegisterReadsAndAppendsWholeRecordsOnly)
{
    TempDataFolder pasta;
    Failure falha;
    ASSERT_TRUE(FicheirosLancados::Ler(falha));  // no register: none posted
    EXPECT_FALSE(FicheirosLancados::Ler(falha)->existe);
    EXPECT_TRUE(FicheirosLancados::Ler(falha)->registos.empty());
    const FicheiroLancado a = folha("a.csv", 10), b = folha("b.csv", 10), c = folha("c.csv", 12);
    acrescentar(a);  // the first posting makes the register
    acrescentar(b);
    EXPECT_EQ(pasta.bytes(QStringLiteral("socbnklanc.db_")).size(), 2 * FicheiroLancado::length);
    // A record cut short at the end is left out, told, and the next
    // posting's record is written over it.
    pasta.writeBytes(QStringLiteral("socbnklanc.db_"),
                     pasta.bytes(QStringLiteral("socbnklanc.db_")).left(FicheiroLancado::length + 100));
    auto lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos);
    EXPECT_EQ(lidos->registos, std::vector<FicheiroLancado>{a});
    EXPECT_TRUE(lidos->dano.contains(QStringLiteral("100 bytes"))) << lidos->dano.toStdString();
    acrescentar(c);
    lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos);
    EXPECT_EQ(lidos->registos, (std::vector<FicheiroLancado>{a, c}));
    EXPECT_EQ(lidos->dano, QString());
    // Removed since it was read (a folder put back from an older copy): none posted.
    ASSERT_TRUE(QFile::remove(pasta.file(QStringLiteral("socbnklanc.db_"))));
    lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos) << falha.text.toStdString();
    EXPECT_FALSE(lidos->existe);
    EXPECT_TRUE(lidos->registos.empty());
}

// A register damaged in each way it meets: only records that read as the
// program writes them are taken, the rest is told once, naming the file and
// what is wrong, and the sound records after a damaged one are kept.
TEST(FicheirosLancados, ADamagedRegisterIsToldAndReadAsFarAsItIsSound)
{
    TempDataFolder pasta;
    const FicheiroLancado a = folha("a.csv", 10, "20-01-2026"), b = folha("b.csv", 20, "20-02-2026"),
                          c = folha("c.csv", 30, "20-03-2026");
    for (const FicheiroLancado& f : {a, b, c})
        acrescentar(f);
    const QByteArray sao = pasta.bytes(QStringLiteral("socbnklanc.db_"));
    const int L = FicheiroLancado::length;
    const auto trocar = [&](int registo, int offset, const QByteArray& bytes) {
        return QByteArray(sao).replace((registo - 1) * L + offset, bytes.size(), bytes);
    };
    const auto f64 = [](double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); };
    const struct {
        const char* nome;
        QByteArray bytes;
        std::vector<FicheiroLancado> lidos;
        const char* dano;  // in the message; empty: none
    } casos[] = {
        {"sound", sao, {a, b, c}, ""},
        {"cut in the last record", sao.left(2 * L + 150), {a, b}, "acaba em 150 bytes"},
        {"random bytes appended", sao + QByteArray("\x93\x01\xff garbage\x00", 14), {a, b, c}, "acaba em 14 bytes"},
        {"a digest changed", trocar(2, 130, "zz"), {a, c}, "o registo 2 o resumo"},
        {"a digest with a NUL", trocar(2, 130, QByteArray(1, '\0')), {a, c}, "o registo 2 tem bytes"},
        {"a type overwritten", trocar(1, 0, QByteArray("\x07\x00", 2)), {b, c}, "o registo 1 o tipo 7"},
        {"a posting day overwritten", trocar(3, 102, "31-02-2026"), {a, b}, "o registo 3 a data"},
        {"a row count overwritten", trocar(2, 112, f64(2.5)), {a, c}, "o registo 2 o número de linhas"},
        {"a total of part of a cent", trocar(2, 120, f64(27.505)), {a, c}, "o registo 2 o total"},
        {"a mark out of order", trocar(2, 220, f64(5)), {a, c}, "o registo 2 a posição"},
        {"overwritten with zeros", QByteArray(sao.size(), '\0'), {}, "o registo 1"},
        {"a whole record of random bytes appended", sao + QByteArray(L, '\x5a'), {a, b, c}, "o registo 4"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        pasta.writeBytes(QStringLiteral("socbnklanc.db_"), caso.bytes);
        Failure falha;
        const auto lido = FicheirosLancados::Ler(falha);
        ASSERT_TRUE(lido) << falha.text.toStdString();
        EXPECT_EQ(lido->registos, caso.lidos);
        if (!*caso.dano) {
            EXPECT_EQ(lido->dano, QString());
            continue;
        }
        EXPECT_TRUE(lido->dano.startsWith(
            QStringLiteral("O registo dos ficheiros lançados \"socbnklanc.db_\" está danificado: ")))
            << lido->dano.toStdString();
        EXPECT_TRUE(lido->dano.contains(QString::fromUtf8(caso.dano))) << lido->dano.toStdString();
    }
}

// A credit is vouched for by the posting whose place in the ledger holds it
// and on whose day (or the next) it was written, whatever file is posted now.
TEST(FicheirosLancados, WhatTheRegisterVouchesFor)
{
    const FicheiroLancado jan = folha("jan.csv", 100, "20-01-2026");
    const FicheiroLancado fev = folha("fev.csv", 200, "20-02-2026");  // jan's count and total: a monthly file
    const auto dia = [](const char* d) { return FicheirosLancados::Dia(QByteArrayView(d)); };
    const FicheirosLancados::Contabilizados todos({jan, fev});
    EXPECT_FALSE(todos.contem(100, dia("20-01-2026")));  // before jan's posting
    EXPECT_TRUE(todos.contem(101, dia("20-01-2026")));
    EXPECT_TRUE(todos.contem(200, dia("21-01-2026")));   // across midnight
    EXPECT_FALSE(todos.contem(150, dia("22-01-2026")));  // written on another day: no posting of jan's
    EXPECT_TRUE(todos.contem(201, dia("20-02-2026")));
    EXPECT_TRUE(todos.contem(100000, dia("20-02-2026")));
    EXPECT_FALSE(todos.contem(150, dia("20-02-2026")));
    EXPECT_EQ(dia("31-02-2026"), 0);
    EXPECT_EQ(dia("2026-02-01"), 0);
    EXPECT_EQ(FicheirosLancados::DiaOperacao(QStringLiteral("20260308")), dia("08-03-2026"));
    EXPECT_EQ(FicheirosLancados::DiaOperacao(QStringLiteral("2026038")), 0);
}

// The question names the rows it matched, by their members (ten of them at
// most, then how many more), and the postings that credited them.
TEST(FicheirosLancados, TheQuestionNamesTheRowsAndThePostings)
{
    QStringList doze;
    for (int i = 1; i <= 12; ++i)
        doze << QString::number(100 + i);
    const QString inicio = QStringLiteral("O registo dos ficheiros lançados não tem este ficheiro, mas as contas "
                                          "correntes já têm ");
    const struct {
        FicheirosLancados::Creditadas c;
        bool folha;
        const char* pergunta;
    } casos[] = {
        {{1,
          3,
          {QStringLiteral("01-03-2024")},
          {QStringLiteral("7")},
          {},
          FicheirosLancados::Creditadas::PelasLinhas,
          0,
          {}},
         false,
         "1 das 3 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 01-03-2024 que o "
         "registo não tem: sócio Nº 7. Lançar mesmo assim?"},
        {{3,
          3,
          {QStringLiteral("01-03-2024"), QStringLiteral("10-03-2024")},
          {QStringLiteral("7"), QStringLiteral("9")},
          {},
          FicheirosLancados::Creditadas::PelasLinhas,
          0,
          {}},
         true,
         "3 das 3 linhas creditadas (o mesmo sócio e valor) por lançamentos de 01-03-2024 e 10-03-2024 que o registo "
         "não tem: sócios Nº 7 e 9. Lançar mesmo assim?"},
        {{12, 12, {QStringLiteral("01-03-2024")}, doze, {}, FicheirosLancados::Creditadas::PelasLinhas, 0, {}},
         false,
         "12 das 12 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 01-03-2024 que o "
         "registo não tem: sócios Nº 101, 102, 103, 104, 105, 106, 107, 108, 109, 110 … e mais 2. Lançar mesmo "
         "assim?"},
        // Credits the register cannot vouch for, whose operation date the
        // ledger does not keep: the question counts from their posting.
        {{2,
          2,
          {QStringLiteral("25-01-2026")},
          {QStringLiteral("1"), QStringLiteral("2")},
          {},
          FicheirosLancados::Creditadas::Repetem,
          20,
          QStringLiteral("05-01-2026"),
          true},
         false,
         "2 das 2 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 25-01-2026 que o registo "
         "não tem: sócios Nº 1 e 2. As referências destas linhas voltam de uma operação para a outra e as linhas não "
         "trazem data: só a data de operação deste ficheiro, 05-01-2026, 20 dias antes do lançamento que as "
         "creditou, as dá pelas mesmas. Lançar mesmo assim?"},
        {{1,
          1,
          {QStringLiteral("05-01-2026")},
          {QStringLiteral("1")},
          {},
          FicheirosLancados::Creditadas::UmaOperacao,
          0,
          QStringLiteral("05-01-2026"),
          true},
         false,
         "1 das 1 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 05-01-2026 que o registo "
         "não tem: sócio Nº 1. Estas referências só foram creditadas por uma operação, e as linhas não trazem data "
         "nem dizem se as referências voltam todos os meses: só a data de operação deste ficheiro, 05-01-2026, o "
         "próprio dia do lançamento que as creditou, as dá pelas mesmas. Lançar mesmo assim?"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FicheirosLancados::PerguntaCreditadas(c.c, c.folha), inicio + QString::fromUtf8(c.pergunta));
    // Rows credited by the registered posting of another file (the same rows
    // under another header): the question names that file.
    const QString outraOperacao = QStringLiteral("Este ficheiro é de uma operação que o registo dos ficheiros lançados "
                                                 "não tem, mas as contas correntes já têm ");
    const struct {
        FicheirosLancados::Creditadas c;
        const char* pergunta;
    } registados[] = {
        {{2,
          2,
          {QStringLiteral("10-02-2026")},
          {QStringLiteral("1"), QStringLiteral("2")},
          {QStringLiteral("fev.ps2")},
          FicheirosLancados::Creditadas::PelasLinhas,
          0,
          {}},
         "2 das 2 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 10-02-2026 do ficheiro "
         "\"fev.ps2\": sócios Nº 1 e 2. Lançar mesmo assim?"},
        {{3,
          3,
          {QStringLiteral("10-02-2026"), QStringLiteral("12-02-2026")},
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
          {QStringLiteral("fev.ps2"), QString()},
          FicheirosLancados::Creditadas::PelasLinhas,
          0,
          {}},
         "3 das 3 linhas creditadas (o mesmo sócio, referência e valor) por lançamentos de 10-02-2026 do ficheiro "
         "\"fev.ps2\" e 12-02-2026 que o registo não tem: sócios Nº 1, 2 e 3. Lançar mesmo assim?"},
        // Rows whose references come back, or were credited once: only the
        // operation date took them for those credits, and the question says so.
        {{2,
          2,
          {QStringLiteral("10-02-2026")},
          {QStringLiteral("1"), QStringLiteral("2")},
          {QStringLiteral("fev.ps2")},
          FicheirosLancados::Creditadas::Repetem,
          1,
          QStringLiteral("02-02-2026")},
         "2 das 2 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 10-02-2026 do ficheiro "
         "\"fev.ps2\": sócios Nº 1 e 2. As referências destas linhas voltam de uma operação para a outra e as linhas "
         "não trazem data: só a data de operação deste ficheiro, 02-02-2026, a 1 dia da operação que as creditou, as "
         "dá pelas mesmas. Lançar mesmo assim?"},
        {{1,
          1,
          {QStringLiteral("10-02-2026")},
          {QStringLiteral("1")},
          {QStringLiteral("fev.ps2")},
          FicheirosLancados::Creditadas::UmaOperacao,
          0,
          QStringLiteral("01-02-2026")},
         "1 das 1 linhas creditadas (o mesmo sócio, referência e valor) por um lançamento de 10-02-2026 do ficheiro "
         "\"fev.ps2\": sócio Nº 1. Estas referências só foram creditadas por uma operação, e as linhas não trazem "
         "data nem dizem se as referências voltam todos os meses: só a data de operação deste ficheiro, 01-02-2026, "
         "o mesmo dia da operação que as creditou, as dá pelas mesmas. Lançar mesmo assim?"},
    };
    for (const auto& c : registados)
        EXPECT_EQ(FicheirosLancados::PerguntaCreditadas(c.c, false), outraOperacao + QString::fromUtf8(c.pergunta));
}

}  // namespace
