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

TEST(FicheirosLancados, TheRegisterReadsAndAppendsWholeRecordsOnly)
{
    TempDataFolder pasta;
    Failure falha;
    ASSERT_TRUE(FicheirosLancados::Ler(falha));  // no register: none posted
    EXPECT_TRUE(FicheirosLancados::Ler(falha)->empty());
    FicheiroLancado a;
    a.Tipo = FicheiroLancado::Folha;
    a.Nome = QStringLiteral("a.csv");
    a.Marca = 10;
    FicheiroLancado b = a;
    b.Nome = QStringLiteral("b.csv");
    FicheiroLancado c = a;
    c.Nome = QStringLiteral("c.csv");
    const auto acrescentar = [&](const FicheiroLancado& novo) {
        const auto registos = FicheirosLancados::Ler(falha);
        ASSERT_TRUE(registos);
        PostingJournal diario;
        FicheirosLancados::Acrescentar(diario, *registos, novo);
        ASSERT_FALSE(diario.run());
    };
    acrescentar(a);  // the first posting makes the register
    acrescentar(b);
    EXPECT_EQ(pasta.bytes(QStringLiteral("socbnklanc.db_")).size(), 2 * FicheiroLancado::length);
    // A record cut short at the end (by hand: the program writes whole
    // records) is left out, and the next posting's record is written over it.
    pasta.writeBytes(QStringLiteral("socbnklanc.db_"),
                     pasta.bytes(QStringLiteral("socbnklanc.db_")).left(FicheiroLancado::length + 100));
    auto lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos);
    EXPECT_EQ(*lidos, std::vector<FicheiroLancado>{a});
    acrescentar(c);
    lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos);
    EXPECT_EQ(*lidos, (std::vector<FicheiroLancado>{a, c}));
    // Removed since it was read (a folder put back from an older copy): none posted.
    ASSERT_TRUE(QFile::remove(pasta.file(QStringLiteral("socbnklanc.db_"))));
    lidos = FicheirosLancados::Ler(falha);
    ASSERT_TRUE(lidos) << falha.text.toStdString();
    EXPECT_TRUE(lidos->empty());
}

}  // namespace
