// The rules of the member search: the relevance score, the ranking, colours
// and order of the text searches, the number lookup, and the member list read
// from the files with its column widths.
#include "core/print/Impressao.h"
#include "core/search/PesquisaSocios.h"
#include "core/search/ProcurarTextos.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TextosLinhas.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace PesquisaSocios;

TEST(ProcurarTextos, ScoresEveryWordOfTheQuery)
{
    const struct {
        const char* consulta;
        const char* texto;
        int pontuacao;
    } casos[] = {
        {"silva", "SILVA", 1},                 // case is ignored
        {"ALVARO", "ÁLVARO", 0},               // accents are not
        {"JOSE SILVA", "JOSE MARIA SILVA", 2},
        {"MARIA", "ANA MARIA", 1},
        {"RUA DA PAZ", "RUA DA PAZ 12", 3},
        {"AA", "AAA", 2},                      // overlapping places count apart
        {"ANA ANA ANA", "ANA", 3},             // shorter text: each word at most once
        {"MARIA ", "ANA", 1},                  // the empty last word of a shorter text
        {"MARIA ", "", 0},
        {"MARIA ", "MARIA SILVA", 1},          // an empty word adds nothing to a longer text
        {" ", "", 1},
        {"", "ANA", 0},
        {"ZE", "ANA", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProcurarTextos::PontuacaoTexto(QString::fromUtf8(c.consulta), QString::fromUtf8(c.texto)),
                  c.pontuacao)
            << c.consulta << " / " << c.texto;
}

TEST(PesquisaSocios, ResultsAreRankedColouredAndOrdered)
{
    // Rows of the full list: number, name, address, locality, code.
    const QList<QStringList> lista = {
        {},
        {"1", "ANTONIO SILVA", "TRAVESSA DA PAZ", "1000-001 LISBOA", "11"},
        {"2", "JOSEFA COSTA", "AVENIDA RUA DA PAZ", "LISBOA", "12"},
        {"3", "MARIA JOSE SILVA", "RUA DA PAZ 12", "PORTO", "13"},
        {"4", "JOSE MARIA SILVA", "RUA NOVA", "BRAGA", "14"},
        {"5", "ZELIA MARIA", "", "", "15"},
        {"6", "ANA MARIA", "", "", "16"},
    };
    auto maiusculas = [&](Campo campo) {
        TextosMaiusculos t;
        for (int r = 1; r < lista.size(); ++r)
            t.push_back(ProcurarTextos::Maiusculas(lista[r][int(campo)]));
        return t;
    };
    const quint32 forte = CorInicio, fraca = CorInicioFraca, nenhuma = 0;
    const struct {
        Campo campo;
        const char* consulta;
        QStringList nomes;      // in the order shown
        QStringList chaves;     // rank keys
        QList<quint32> cores;   // 0: plain
    } casos[] = {
        {Campo::Nome, "jose silva", {"JOSE MARIA SILVA", "MARIA JOSE SILVA", "JOSEFA COSTA", "ANTONIO SILVA"},
         {"48", "48", "49", "49"}, {forte, nenhuma, fraca, nenhuma}},
        {Campo::Nome, "MARIA", {"MARIA JOSE SILVA", "ANA MARIA", "JOSE MARIA SILVA", "ZELIA MARIA"},
         {"49", "49", "49", "49"}, {fraca, nenhuma, nenhuma, nenhuma}},
        // "DA" twice in "AVENIDA RUA DA PAZ"; "RUA" once in "RUA NOVA", which does not begin with the query.
        {Campo::Morada, "Rua da Paz", {"MARIA JOSE SILVA", "JOSEFA COSTA", "ANTONIO SILVA", "JOSE MARIA SILVA"},
         {"37", "46", "48", "49"}, {forte, nenhuma, nenhuma, nenhuma}},
        {Campo::Localidade, "LISBOA", {"JOSEFA COSTA", "ANTONIO SILVA"}, {"39", "49"}, {forte, nenhuma}},
        {Campo::Nome, "XAVIER", {}, {}, {}},
        {Campo::Nome, " ", {}, {}, {}},
        {Campo::Nome, "", {}, {}, {}},
    };
    for (const auto& c : casos) {
        QStringList nomes, chaves;
        QList<quint32> cores;
        const auto texto = [&](int r) { return lista[r][int(c.campo)]; };
        for (const Resultado& r : Procurar(c.campo, QString::fromUtf8(c.consulta), maiusculas(c.campo), texto)) {
            nomes << lista[r.linha][ColNome];
            chaves << r.chave();
            cores << r.cor(c.campo).value_or(0);
            EXPECT_EQ(r.desempate, (r.inicio ? "   " : "") + lista[r.linha][int(c.campo)]) << c.consulta;
        }
        EXPECT_EQ(nomes, c.nomes) << c.consulta;
        EXPECT_EQ(chaves, c.chaves) << c.consulta;
        EXPECT_EQ(cores, c.cores) << c.consulta;
    }
}

TEST(PesquisaSocios, NumbersAreFoundAsExactTexts)
{
    const QStringList numeros = {{}, "7", "12", "007"};
    auto numero = [&](int r) { return numeros[r]; };
    const struct {
        const char* pedido;
        bool valido;
        int linha;
    } casos[] = {{"12", true, 2}, {"012", true, 0}, {"7", true, 1}, {"007", true, 3},
                 {"abc", false, 0}, {"0", false, 0}, {"-5", false, 0}, {"", false, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(NumeroValido(c.pedido), c.valido) << c.pedido;
        EXPECT_EQ(LinhaDoNumero(c.pedido, 3, numero), c.linha) << c.pedido;
    }
}

TEST(PesquisaSocios, TheListHoldsValidMembersWithTheirEmailAndWidensItsColumns)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    const int ana = b.member("  Ana Lima ", " 0007 ");
    b.ficha(ana).Morada = "Rua Comprida de Cima, 1234";
    b.email(ana, "  ana@x.pt ");
    b.cancel(b.member("Anulado"));
    const int zero = b.member("Sem Código");
    b.ficha(zero).CodInt = 0;
    const int rui = b.member("Rui");
    b.ficha(rui).Localidade = "4700-321 Braga";
    b.email(rui, QString(40, u'r'));
    const int eva = b.member("Eva");
    b.email(eva, QString(44, u'e'));  // wider, but not by 500 more than the last that widened
    const int cut = b.member("Cortado");
    b.ficha(cut).Localidade = "fica sem localidade";
    b.write();
    // The last record is cut after its name: the cut end of a record is no member.
    QFile f(pasta.file("socsave.dbf"));
    ASSERT_TRUE(f.resize(5 * 722 + 218));

    Larguras larguras;
    QList<QStringList> linhas;
    const Medida cem = [](const QString& t) { return 100.0 * t.size(); };
    QString aviso;
    linhas = TextosLinhas(LerSocios(larguras, cem, &aviso));
    EXPECT_TRUE(aviso.contains(u"o registo nº 6 do ficheiro \"socsave.dbf\": está cortado")) << aviso.toStdString();
    const QList<QStringList> esperadas = {
        {"0007", "Ana Lima", "Rua Comprida de Cima, 1234", "", "1", "ana@x.pt"},
        {"4", "Rui", "", "4700-321 Braga", "4", QString(40, u'r')},
        {"5", "Eva", "", "", "5", QString(44, u'e')},
    };
    EXPECT_EQ(linhas, esperadas);
    EXPECT_EQ(larguras.nome, 1000);
    EXPECT_EQ(larguras.morada, 2600);
    EXPECT_EQ(larguras.localidade, 1400);
    EXPECT_EQ(larguras.emailLista, 4000);
    EXPECT_EQ(larguras.emailResultados, 4500);

    // Columns only grow: an empty member file leaves them as they were.
    QFile::remove(pasta.file("socsave.dbf"));
    linhas = TextosLinhas(LerSocios(larguras, cem, &aviso));
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_TRUE(aviso.isEmpty());
    EXPECT_EQ(larguras.morada, 2600);
}

// Every cell is the stored text decoded and trimmed as a text is: the white
// space of the code page (blanks, tabs, no-break spaces) goes at both ends,
// every other character stays, and a damaged record number reads as the
// window always wrote it.
TEST(PesquisaSocios, EveryCellIsTheStoredTextTrimmed)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    const QStringList nomes = {
        QStringLiteral("\t Ana\u00A0"),    QStringLiteral("\u00A0\u00A0"),
        QStringLiteral("a\u00A0b\tc"),     QStringLiteral("\u20ACuro \u0152\u2018\u017D\u2019\u00FF\v\r\n\f"),
        QString(100, QChar(0x20AC)),       QStringLiteral("\u0081Zé\u0081"),
        QStringLiteral("Conceição Tâmega")};
    for (const QString& n : nomes) {
        const int m = b.member(n, QStringLiteral("\u00A0%1\t").arg(nomes.indexOf(n) + 1));
        b.ficha(m).Morada = n;
        b.email(m, QStringLiteral("\t") + n.left(40));
    }
    const int metade = b.member(QStringLiteral("Meio"));
    b.ficha(metade).CodInt = 2.5;
    const int enorme = b.member(QStringLiteral("Enorme"));
    b.ficha(enorme).CodInt = 1e300;
    b.write();

    Larguras larguras;
    const QList<QStringList> linhas =
        TextosLinhas(LerSocios(larguras, [](const QString& t) { return 10.0 * t.size(); }));
    ASSERT_EQ(linhas.size(), nomes.size() + 2);
    for (int i = 0; i < nomes.size(); ++i) {
        SCOPED_TRACE(i);
        const QString n = nomes[i].trimmed();
        EXPECT_EQ(linhas[i],
                  (QStringList{QString::number(i + 1), n, n, "", QString::number(i + 1), nomes[i].left(40).trimmed()}));
    }
    EXPECT_EQ(linhas[nomes.size()][ColCodInt], QString::number(2.5, 'f', 0));
    EXPECT_EQ(linhas[nomes.size()][ColEmail], nomes[1].left(40).trimmed());  // the e-mail of record 2
    EXPECT_EQ(linhas[nomes.size() + 1][ColCodInt], QString::number(1e300, 'f', 0));
    EXPECT_EQ(linhas[nomes.size() + 1][ColEmail], "");
}

TEST(PesquisaSocios, MeasuringOnlyWhatCouldWidenGivesTheWidestText)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    QRandomGenerator aleatorio(15);
    const QStringList partes = {"AVA", "Wolf", "Ferreira", "Lúcia", "Conceição", "TYPO", "ff", "Vitória", "Tâmega",
                                "W.", "AWAY", "ÇÃO", "il", "Mm", "Yvonne", "LTAVA", "Ïgor", "Ø"};
    QStringList nomes;
    for (int i = 0; i < 1500; ++i) {
        QString nome;
        for (int w = int(aleatorio.bounded(1, 6)); w > 0; --w)
            nome += partes[int(aleatorio.bounded(partes.size()))] + (aleatorio.bounded(3) ? " " : "");
        nomes << nome.trimmed();
        b.member(nomes.last());
    }
    b.write();
    const Medida medida = MedidaImpressora();
    double maisLarga = 1000;
    for (const QString& n : nomes)
        maisLarga = std::max(maisLarga, medida(n));
    Larguras larguras;
    EXPECT_EQ(LerSocios(larguras, medida).rows(), 1500);
    EXPECT_EQ(larguras.nome, maisLarga);
}

TEST(PesquisaSocios, TheVersionTellsEveryChangeOfTheMemberFile)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.member("Ana");
    b.write();
    QFile f(pasta.file("socsave.dbf"));
    const QDateTime quando(QDate(2026, 3, 5), QTime(10, 0, 0, 100));
    auto marcar = [&](const QDateTime& t) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
        f.close();
    };
    marcar(quando);
    const QString antes = VerData();
    EXPECT_EQ(VerData(), antes);
    marcar(quando.addMSecs(1));
    EXPECT_NE(VerData(), antes) << "a save within the same second";
    marcar(quando);
    EXPECT_EQ(VerData(), antes);
    ASSERT_TRUE(f.resize(f.size() + 722));
    marcar(quando);
    EXPECT_NE(VerData(), antes) << "a record added within the same millisecond";
}
