// The statement letter read back from its spool, and its options file.
#include "accounts/model/ImpressaoExtracto.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/Failure.h"
#include "tests/core/cabdesigner/Desenhos.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ImpressaoExtracto;

namespace {

struct Spool {
    QString path = GerirFicheiros::FicheiroTemporario();
    ~Spool() { QFile::remove(path); }
    QList<CxTxt> caixas() const
    {
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(path);
    }
    // The boxes whose text starts with `inicio`, as "page:top text".
    QStringList onde(const QString& inicio) const
    {
        QStringList r;
        for (const CxTxt& c : caixas())
            if (c.Texto.startsWith(inicio))
                r << QStringLiteral("%1:%2 %3").arg(c.Pagina).arg(c.Topo).arg(c.Texto);
        return r;
    }
};

Carta carta(int linhas)
{
    Carta c{QStringLiteral("137"), QStringLiteral("Maria Alves"), QStringLiteral("Rua Direita, 5"),
            QStringLiteral("1000-001 LISBOA"), {}, QDate(2026, 3, 15)};
    for (int i = 1; i <= linhas; ++i)
        c.linhas.push_back({QStringLiteral("01-01-2026"), QStringLiteral("Quota"), QStringLiteral("Q%1").arg(i),
                            QStringLiteral("1.000,00"), QStringLiteral("0,50"), QStringLiteral("R%1").arg(i)});
    return c;
}

}  // namespace

TEST(ImpressaoExtracto, SalutationFromTheFirstName)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Maria Alves", "Exmª Srª"}, {"ANA", "Exmª Srª"},       {"João Silva", "Exmº Sr."},
        {"Rui", "Exmº Sr."},         {" Joana Sá", "Exmª Srª"}, {"", "Exmº Sr."},
    };
    for (const auto& [nome, saudacao] : casos)
        EXPECT_EQ(Saudacao(QString::fromUtf8(nome)), QString::fromUtf8(saudacao)) << nome;
}

TEST(ImpressaoExtracto, RowsPagesCarriedSumsAndTotals)
{
    TempDataFolder folder;
    struct Caso {
        int linhas;
        qint16 paginas;
        QStringList transportes, totais, rodapes;
    };
    const Caso casos[] = {
        {0, 1, {}, {"1:11 Totais"}, {"1:12 Página Nº1 de 1"}},
        {29, 1, {}, {"1:25.5 Totais"}, {"1:26.5 Página Nº1 de 1"}},
        {30, 2, {"1:26 A Transportar"}, {"2:2 Totais"}, {"1:27 Página Nº1 de 2", "2:3 Página Nº2 de 2"}},
        {78, 3, {"1:26 A Transportar", "2:26 A Transportar"}, {"3:2 Totais"},
         {"1:27 Página Nº1 de 3", "2:27 Página Nº2 de 3", "3:3 Página Nº3 de 3"}},
    };
    for (const Caso& c : casos) {
        Spool s;
        EXPECT_EQ(Compor(carta(c.linhas), Opcoes{}, {}, s.path), c.paginas) << c.linhas;
        EXPECT_EQ(Paginas(c.linhas), c.paginas) << c.linhas;
        EXPECT_EQ(s.onde("A Transportar"), c.transportes) << c.linhas;
        EXPECT_EQ(s.onde("Totais"), c.totais) << c.linhas;
        EXPECT_EQ(s.onde("Página"), c.rodapes) << c.linhas;
        EXPECT_EQ(s.onde("Data Mov.").size(), c.paginas) << c.linhas;
    }
    // The carried sums and the totals: 30 rows of 1.000,00 and 0,50, the balance of the last row.
    Spool s;
    Compor(carta(31), Opcoes{}, {}, s.path);
    QStringList somas;
    for (const CxTxt& c : s.caixas())
        if (c.Borda && !c.FontBold && c.Esquerda >= 11.5 && !c.Texto.isEmpty())
            somas << QStringLiteral("%1:%2").arg(c.Pagina).arg(c.Texto);
    EXPECT_EQ(somas, (QStringList{"1:30.000,00", "1:15,00", "1:R30", "2:31.000,00", "2:15,50", "2:R31"}));
}

TEST(ImpressaoExtracto, LetterTopAndTheHeaderOnlyWhenTicked)
{
    TempDataFolder folder;
    folder.writeBytes(Cabecalho, desenhos::desenho({desenhos::med(3, 19), desenhos::texto(1, 1, 8, 1, "Clube Azul")}));
    Opcoes o;
    o.local = QStringLiteral("Porto");
    for (bool comCabecalho : {true, false}) {
        o.cabecalho = comCabecalho;
        Spool s;
        Compor(carta(1), o, {}, s.path);
        EXPECT_EQ(s.onde("Clube Azul").size(), comCabecalho ? 1 : 0);
        EXPECT_EQ(s.onde("Exm"), QStringList{"1:4.5 Exmª Srª"});
        EXPECT_EQ(s.onde("Porto"), QStringList{"1:8 Porto, 15 de Março de 2026"});
        EXPECT_EQ(s.onde("Extracto"), QStringList{"1:9 Extracto de Conta do Sócio nº 137"});
        EXPECT_EQ(s.onde("1000-001"), QStringList{"1:6.3 1000-001 LISBOA"});
    }
}

// A letterhead design that is there but cannot be read (a folder in its
// place) refuses the letter, naming the design: no letter without it.
TEST(ImpressaoExtracto, AnUnreadableHeaderRefusesTheLetter)
{
    TempDataFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(Cabecalho));
    Opcoes o;
    o.cabecalho = true;
    Spool s;
    try {
        Compor(carta(1), o, {}, s.path);
        ADD_FAILURE() << "the letter was composed";
    } catch (const RaisedFailure& e) {
        EXPECT_TRUE(e.failure.text.contains(Cabecalho, Qt::CaseInsensitive)) << e.failure.text.toStdString();
    }
}

TEST(ImpressaoExtracto, OptionsFileWrittenWholeAndReadBack)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.association(QStringLiteral("Clube Azul"), QStringLiteral("4000-123 PORTO"));
    b.write();
    // Before any save: the defaults, the place from the association's locality.
    const Opcoes inicio = LerOpcoes();
    EXPECT_EQ((QStringList{inicio.saudacao, inicio.local, inicio.titulo}),
              (QStringList{"Exmº(s) Sr.(s)", "PORTO", "Extracto de Conta do Sócio nº"}));
    EXPECT_TRUE(inicio.cabecalho);
    EXPECT_FALSE(QFile::exists(folder.file(FicheiroOpcoes)));  // reading made no file
    folder.writeBytes(FicheiroOpcoes, QByteArray(6 * 128, '\0'));  // every value empty
    EXPECT_EQ(LerOpcoes().local, QStringLiteral("PORTO"));

    Opcoes o{QStringLiteral("Caro(a)"), QString(130, u'x'), QStringLiteral("Conta nº"), false};
    ASSERT_EQ(GravarOpcoes(o).text, QString());
    const QByteArray bytes = folder.bytes(FicheiroOpcoes);
    ASSERT_EQ(bytes.size(), 6 * 128);
    EXPECT_EQ(bytes.left(11), QByteArray("\x08\x00\x07\x00" "Caro(a)", 11));
    EXPECT_EQ(bytes.mid(128, 4), QByteArray("\x08\x00\x7c\x00", 4));  // cut at 124
    EXPECT_EQ(bytes.mid(384, 4), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(512, 2), QByteArray("\x00\x00", 2));
    EXPECT_EQ(bytes.mid(640, 2), QByteArray("\x00\x00", 2));
    const Opcoes lidas = LerOpcoes();
    EXPECT_EQ((QStringList{lidas.saudacao, lidas.local, lidas.titulo}),
              (QStringList{"Caro(a)", QString(124, u'x'), "Conta nº"}));
    EXPECT_FALSE(lidas.cabecalho);
}
