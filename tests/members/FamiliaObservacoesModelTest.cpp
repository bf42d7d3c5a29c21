// The model under the observations and family windows and the family listing:
// the age rule, the two one-record saves (offsets typed by hand, failed writes),
// the observations printout and the family listing's query and pages.
#include "core/dates/Idade.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/ObservacoesSocio.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/FamiliaresSocio.h"
#include "members/model/ImpressaoObservacoes.h"
#include "members/model/ListagemAgregados.h"
#include "members/model/ObservacoesEdicao.h"
#include "platform/fs/WriteFaults.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Needs the full ten characters; a text typed short or impossible gives an invalid date, so the
// odd spellings below go to the code under test as text and not through here.
QDate dia(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd-MM-yyyy")); }

// A text field as stored: Windows-1252, padded with spaces to its width.
QByteArray campo(const QString& texto, int largura)
{
    // The width is counted in encoded bytes, not in characters. The text must already fit: a
    // longer one would come back whole, with no blanks, and the comparison would fail.
    QByteArray b = Cp1252::encode(texto);
    return b + QByteArray(largura - b.size(), ' ');
}

double f64At(const QByteArray& b, int at)
{
    double v;
    // Copied byte by byte because a field may start at an address not aligned for a double.
    // Nothing checks the length: the caller must leave 8 bytes after `at`.
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

// 95 letters; 103 characters when its accents come as separate marks, as some
// programs paste them.
const QString NomeLongo =
    QStringLiteral("Maria José da Conceição Gonçalves Magalhães e Vasconcelos Brandão Sebastião de Albuquerque e Sá");
// The same text with each accent as a character of its own, so it is longer than the letters it
// shows: "Irmã" goes from 4 characters to 5.
QString comMarcas(const QString& texto) { return texto.normalized(QString::NormalizationForm_D); }

// The pin goes with the scope, so the clock is released even when a failed ASSERT leaves the test
// in the middle.
struct PinnedClock {
    explicit PinnedClock(const char* day) { Clock::pin(QDateTime(dia(day), QTime(10, 0))); }
    ~PinnedClock() { Clock::unpin(); }
};

}  // namespace

// A birthday on 29 February is reached on 1 March in a common year: 26 on 28-02-2027 and 27 the
// day after. In a leap year it waits for the 29th itself, so 28-02-2028 still gives 27. A text
// that is no date gives no age at all, which is not the same as the age 0 of someone born today.
TEST(Idade, WholeYearsWithTheBirthdayReachedOnTheDay)
{
    const struct {
        const char* nascimento;
        const char* referencia;
        std::optional<int> idade;
    } casos[] = {
        {"14-12-2000", "13-12-2026", 25},  // the birthday is tomorrow
        {"13-12-2000", "13-12-2026", 26},  // today
        {"12-12-2000", "13-12-2026", 26},
        {"29-02-2000", "28-02-2027", 26},
        {"29-02-2000", "01-03-2027", 27},
        {"29-02-2000", "28-02-2028", 27},
        {"29-02-2000", "29-02-2028", 28},
        {"1-2-1990", "13-12-2026", 36},  // typed short
        {"31-12-1999", "01-01-2000", 0},
        {"13-12-2026", "13-12-2026", 0},  // born today
        {"", "13-12-2026", std::nullopt},
        {"desconhecida", "13-12-2026", std::nullopt},
        {"31-02-2000", "13-12-2026", std::nullopt},
        {"01-01-0050", "13-12-2026", std::nullopt},  // a year below 100 is no date, however written
        {" 05-06-1990  ", "13-12-2026", 36},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Idades::IdadeNaData(QString::fromUtf8(c.nascimento), dia(c.referencia)), c.idade)
            << c.nascimento << " on " << c.referencia;

    // CalcIdade takes its day from the clock, hence the pin, and gives 0 both for an empty text
    // and for one that is no date, where IdadeNaData gives no value.
    const PinnedClock hoje("13-12-2026");
    EXPECT_EQ(Idades::CalcIdade(QStringLiteral("14-12-2000")), 25);
    EXPECT_EQ(Idades::CalcIdade(QString()), 0);
    EXPECT_EQ(Idades::CalcIdade(QStringLiteral("nada")), 0);
}

// Starts each test with three members and a new observations file. The members have to be written
// first, as the file is made with a record for each of them; the result Criado also shows that the
// builder had not left one there.
class Observacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataFolderBuilder b;
        b.member(QStringLiteral("Ana Silva"));
        b.member(QStringLiteral("Rui Costa"));
        b.member(QStringLiteral("Eva Lopes"));
        b.write();
        ASSERT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
    }
    QByteArray ficheiro() const { return folder.bytes(ObservacoesSocio::fileName); }
    TempDataFolder folder;
};

TEST_F(Observacoes, SavedAtTheirOffsetsWithCrLfAndCutAtAThousand)
{
    // 1001 letters for a field of 1000: the "z" is the one that must go.
    const QString longo = QString(999, u'x') + QStringLiteral("yz");
    // The order of the array is not the order in the record. Here it is praises, positions,
    // penalties, others; in the file others come first, at 8, then praises at 1008, penalties at
    // 2008 and positions at 3008.
    const ObservacoesSocios::Textos textos = {QStringLiteral("Medalha de ouro\nSócio honorário"),
                                              QStringLiteral("Tesoureiro"), QString(), longo};
    ASSERT_FALSE(ObservacoesSocios::Gravar(2, textos));
    const QByteArray b = ficheiro();
    // A record is 4008 bytes: the code in 8, then four texts of 1000. Saving one member leaves the
    // file's length as it was.
    ASSERT_EQ(b.size(), 3 * 4008);
    const QByteArray r = b.mid(4008, 4008);
    EXPECT_EQ(f64At(r, 0), 2.0);                                        // the stored code is kept
    EXPECT_EQ(r.mid(8, 1000), campo(QString(999, u'x') + u'y', 1000));  // other observations
    // The line break takes two bytes in the file, CR and LF, and comes back as a single LF when
    // read, so a text with many lines fills its thousand sooner than its letters suggest.
    EXPECT_EQ(r.mid(1008, 1000), campo(QStringLiteral("Medalha de ouro\r\nSócio honorário"), 1000));  // praises
    EXPECT_EQ(r.mid(2008, 1000), QByteArray(1000, ' '));                                              // penalties
    EXPECT_EQ(r.mid(3008, 1000), campo(QStringLiteral("Tesoureiro"), 1000));                          // positions
    EXPECT_EQ(f64At(b, 0), 1.0);
    // The neighbour keeps the zeros its record was made with.
    EXPECT_EQ(b.mid(8, 4000), QByteArray(4000, '\0'));

    const ObservacoesSocios::Textos lidos = ObservacoesSocios::Ler(2);
    EXPECT_EQ(lidos[ObservacoesSocios::Louvores], QStringLiteral("Medalha de ouro\nSócio honorário"));
    EXPECT_EQ(lidos[ObservacoesSocios::Cargos], QStringLiteral("Tesoureiro"));
    EXPECT_EQ(lidos[ObservacoesSocios::Castigos], QString());
    EXPECT_EQ(lidos[ObservacoesSocios::OutrasObservacoes], QString(999, u'x') + u'y');
    // Zeros read as empty texts, and so does a code that has no record.
    EXPECT_EQ(ObservacoesSocios::Ler(3), ObservacoesSocios::Textos{});
    EXPECT_EQ(ObservacoesSocios::Ler(0), ObservacoesSocios::Textos{});
}

TEST_F(Observacoes, AThousandLettersWithAccentsAsMarksNearTheEndAreKeptWhole)
{
    // 1000 letters, but 1005 characters with the marks apart. A cut before joining would keep the
    // 995 x, two whole "é" and a bare "e".
    const QString texto = QString(995, u'x') + QStringLiteral("ééééé");
    ASSERT_FALSE(ObservacoesSocios::Gravar(2, {QString(), QString(), QString(), comMarcas(texto)}));
    EXPECT_EQ(ficheiro().mid(4008 + 8, 1000), campo(texto, 1000));
    EXPECT_EQ(ObservacoesSocios::Ler(2)[ObservacoesSocios::OutrasObservacoes], texto);
}

TEST_F(Observacoes, AMemberBeyondTheEndOfTheFileGetsItsRecordThere)
{
    // Reading past the end is no error: the file has three records, and the fifth reads as empty
    // texts.
    EXPECT_EQ(ObservacoesSocios::Ler(5), ObservacoesSocios::Textos{});
    ASSERT_FALSE(ObservacoesSocios::Gravar(5, {QString(), QStringLiteral("Vogal"), QString(), QString()}));
    const QByteArray b = ficheiro();
    ASSERT_EQ(b.size(), 5 * 4008);
    EXPECT_EQ(f64At(b, 4 * 4008), 0.0);  // what was read beyond the end
    EXPECT_EQ(b.mid(4 * 4008 + 3008, 1000), campo(QStringLiteral("Vogal"), 1000));
    // The record of member 4, which nobody saved, is filled with zeros, and so reads as empty.
    EXPECT_EQ(b.mid(3 * 4008, 4008), QByteArray(4008, '\0'));
}

TEST_F(Observacoes, AFailedWriteIsToldAndLosesNothing)
{
    ASSERT_FALSE(ObservacoesSocios::Gravar(1, {QStringLiteral("Antes"), QString(), QString(), QString()}));
    const QByteArray antes = ficheiro();
    // Two different writes: member 1 goes over a record that is there, member 6 makes the file
    // grow. In both the refusal must leave the bytes and the length alone.
    for (const double codInt : {1.0, 6.0}) {
        WriteFaults falha(1);
        const Failure f =
            ObservacoesSocios::Gravar(codInt, {QStringLiteral("Depois"), QString(), QString(), QString()});
        EXPECT_TRUE(f.text.contains(QStringLiteral("Não foi possível gravar as observações"))) << f.text.toStdString();
        EXPECT_TRUE(f.text.contains(QStringLiteral("Nada foi alterado"))) << f.text.toStdString();
        EXPECT_EQ(ficheiro(), antes);
    }
    {
        // A full disk: the record beyond the end would grow the file.
        FileSizeLimit cheio(antes.size() + 100);
        // Without the limit in force the save would go through and the check below would say
        // nothing about a full disk.
        ASSERT_TRUE(cheio.active());
        EXPECT_TRUE(ObservacoesSocios::Gravar(9, {QStringLiteral("Depois"), QString(), QString(), QString()}));
    }
    // Compared once the limit is gone: a record begun and not finished would show as extra bytes
    // at the end.
    EXPECT_EQ(ficheiro(), antes);
}

namespace {

FichaSocio socio()
{
    FichaSocio s;
    // Padded with blanks, as a fixed-width field would hold it; the printout must show "125"
    // alone.
    s.NumSocio = QStringLiteral("125       ");
    s.Nome = QStringLiteral("Ana Silva");
    s.Morada = QStringLiteral("Rua do Sol, 3");
    s.Localidade = QStringLiteral("4700-221 Braga");
    return s;
}

QList<CxTxt> compor(const ObservacoesSocios::Textos& textos, int* paginas = nullptr)
{
    // The folder and the spool vanish on return, so the boxes are read back before that, and only
    // after the spool is closed.
    QTemporaryDir pasta;
    const QString spool = pasta.filePath(QStringLiteral("CRV1.tmp"));
    // Gives every character the same width, so that the places where lines break can be worked out
    // by hand and do not depend on the fonts installed.
    FakeMeasurer medidor;
    const int p =
        ImpressaoObservacoes::Compor(socio(), textos, CoresListagem::Padrao(), dia("13-12-2026"), medidor, spool);
    ImpreCxTxt::closeSpool();
    if (paginas)
        *paginas = p;
    return ImpreCxTxt::readSpool(spool);
}

// The boxes after the head of page 1 (eight boxes).
QList<CxTxt> corpo(const QList<CxTxt>& caixas) { return caixas.mid(8); }

}  // namespace

TEST(ImpressaoObservacoes, TheHeadAloneWhenEveryTextIsEmpty)
{
    int paginas = 0;
    // Four empty texts print no heading of their own and take no room: only the head's eight boxes
    // are left, which is the number `corpo` skips in the tests below.
    const QList<CxTxt> c = compor({}, &paginas);
    EXPECT_EQ(paginas, 1);
    ASSERT_EQ(c.size(), 8);
    EXPECT_EQ(c[0].Texto, QStringLiteral("Observações:"));
    EXPECT_EQ(c[0].ForeColor, 255);
    EXPECT_EQ(c[1].Texto, QStringLiteral("13-12-2026"));
    EXPECT_EQ(c[1].Alinhamento, 1);
    EXPECT_EQ(c[2].Topo, 2.8);
    EXPECT_EQ(c[3].Texto, QStringLiteral("Nº Sócio.....: 125"));
    EXPECT_EQ(c[4].Texto, QStringLiteral("Nome.........: Ana Silva"));
    EXPECT_EQ(c[5].Texto, QStringLiteral("Morada.......: Rua do Sol, 3"));
    EXPECT_EQ(c[6].Texto, QStringLiteral("Localidade..: 4700-221 Braga"));
    EXPECT_EQ(c[6].Topo, 4.5);
    EXPECT_EQ(c[7].Topo, 5.2);
}

TEST(ImpressaoObservacoes, HeadingsAndLinesStandWhereTheyShould)
{
    QList<CxTxt> c = corpo(compor({QStringLiteral("Medalha"), QString(), QString(), QString()}));
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].Texto, QStringLiteral("Louvores e Distinções"));  // its trailing blank is padding in the spool
    EXPECT_DOUBLE_EQ(c[0].Topo, 5.5);
    EXPECT_EQ(c[1].Texto, QStringLiteral("Medalha"));
    EXPECT_DOUBLE_EQ(c[1].Topo, 6.1);
    EXPECT_EQ(c[1].Tipo, QStringLiteral("Ndiminui"));

    // The first and third texts are empty and leave no gap of their own: the heading of the fourth
    // comes 1 cm below the only line of the second, 7.1 to 8.1.
    c = corpo(compor({QString(), QStringLiteral("Vogal"), QString(), QStringLiteral("Nota")}));
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].Texto, QStringLiteral("Cargos"));
    EXPECT_DOUBLE_EQ(c[0].Topo, 6.5);  // the extra centimetre of the second to fourth texts
    EXPECT_DOUBLE_EQ(c[1].Topo, 7.1);
    EXPECT_EQ(c[2].Texto, QStringLiteral("Outras Observações"));
    EXPECT_DOUBLE_EQ(c[2].Topo, 8.1);  // 5 + 0.5 + 1 + 0.1 + 0.5 + 1
}

TEST(ImpressaoObservacoes, LinesBreakAtCrAndWrapBeforeFifteenCentimetres)
{
    // 0.2 cm a character: 75 characters make 15 cm.
    const QString palavras = QStringLiteral("palavra ").repeated(20);  // 160 characters
    const QString semEspacos = QString(80, u'w');                      // a word wider than the line
    // Mixes the ways a line can end: LF, a CR by itself, the wrap between words and the cut inside
    // a word too long for any line.
    const QList<CxTxt> c = corpo(compor(
        {QStringLiteral("um\ndois\rtres") + u'\n' + palavras + u'\n' + semEspacos, QString(), QString(), QString()}));
    // The first box is the heading, so the lines start at the second.
    QStringList linhas;
    for (const CxTxt& l : c.mid(1))
        linhas << l.Texto;
    // Guards the fixed indexes below up to 6; the eighth line is read with value(), which gives an
    // empty text instead of going out of range.
    ASSERT_GE(linhas.size(), 7);
    EXPECT_EQ(linhas[0], QStringLiteral("um"));
    EXPECT_EQ(linhas[1], QStringLiteral("dois"));
    EXPECT_EQ(linhas[2], QStringLiteral("tres"));
    for (const QString& l : linhas) {
        // Strictly less: 75 characters make exactly 15 cm and no longer fit, so 74 is the longest
        // line.
        EXPECT_LT(l.size() * 0.2, 15.0) << l.toStdString();
        EXPECT_FALSE(l.contains(u'\n') || l.contains(u'\r'));
    }
    // The paragraph wraps after its last whole word that fits: 9 words of 8 characters
    // (72; the spool keeps no trailing blanks).
    EXPECT_EQ(linhas[3], QStringLiteral("palavra ").repeated(9).trimmed());
    EXPECT_EQ(linhas[4], QStringLiteral("palavra ").repeated(9).trimmed());
    EXPECT_EQ(linhas[5], QStringLiteral("palavra palavra"));
    // The long word is cut at the last character that fits (74 of 0.2 cm), the rest follows.
    EXPECT_EQ(linhas[6], QString(74, u'w'));
    // What remains of the word: 80 - 74 = 6.
    EXPECT_EQ(linhas.value(7), QString(6, u'w'));
}

TEST(ImpressaoObservacoes, ALongTextGoesOnOnTheNextPageFromHalfACentimetre)
{
    // Fifty lines under one heading are more than page 1 holds, and the text after them has to
    // start from where they end on page 2.
    QStringList muitas;
    for (int i = 1; i <= 50; ++i)
        muitas << QStringLiteral("linha %1").arg(i);
    int paginas = 0;
    const QList<CxTxt> c =
        corpo(compor({muitas.join(u'\n'), QString(), QStringLiteral("Suspensão"), QString()}, &paginas));
    EXPECT_EQ(paginas, 2);
    // Lines from 6.1 cm, 0.5 apart: offsets 0.6 .. 21.6 are lines 1 to 43 on page 1.
    ASSERT_EQ(c.size(), 1 + 50 + 2);
    // Box 0 is the heading, so the index of a box is the number of its line up to 50.
    EXPECT_EQ(c[43].Texto, QStringLiteral("linha 43"));
    EXPECT_EQ(c[43].Pagina, 1);
    // 6.1 + 42 * 0.5. The next line would stand at 27.6 and goes to the new page instead.
    EXPECT_DOUBLE_EQ(c[43].Topo, 27.1);
    EXPECT_EQ(c[44].Texto, QStringLiteral("linha 44"));
    EXPECT_EQ(c[44].Pagina, 2);
    // The page that follows has no head, so its lines begin near the top edge.
    EXPECT_DOUBLE_EQ(c[44].Topo, 0.5);
    EXPECT_EQ(c[51].Texto, QStringLiteral("Castigos"));
    EXPECT_EQ(c[51].Pagina, 2);
    EXPECT_DOUBLE_EQ(c[51].Topo, 5 + (-5 + 7 * 0.5 + 1));  // after lines 44 to 50
}

class Familiares : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataFolderBuilder b;
        b.member(QStringLiteral("Ana Silva"));
        b.member(QStringLiteral("Rui Costa"));
        b.write();
    }
    TempDataFolder folder;
};

// Each record keeps all the names together, then all the dates, then all the kinships. Row i has
// its name at 100 * i, its date at 1000 + 10 * i and its kinship at 1100 + 50 * i, so the tenth
// row is at 900, 1090 and 1550.
TEST_F(Familiares, SavedAtTheirOffsetsCutAndWithoutDatesForRowsWithoutAName)
{
    AgregadosFamiliares::Linhas l;
    l[0] = {QStringLiteral("Maria Fernanda Sousa"), QStringLiteral("12-05-1998"), QStringLiteral("Filha")};
    l[1] = {QString(), QStringLiteral("13-12-2026"), QStringLiteral("Primo")};  // no name: stored blank
    // Name and kinship are both too long for their fields, 100 and 50. This is the last row of its
    // block, so letters left uncut would spill into the first date or past the kinships.
    l[9] = {QString(120, u'n'), QStringLiteral("01-01-2001"), QString(60, u'p')};
    ASSERT_FALSE(AgregadosFamiliares::Gravar(2, l));
    const QByteArray b = folder.bytes(AgregadoFamiliar::fileName);
    ASSERT_EQ(b.size(), 2 * 2600);
    // Member 1 has no family saved; the space before member 2's record is zeros, and reads as
    // blank rows.
    EXPECT_EQ(b.left(2600), QByteArray(2600, '\0'));
    const QByteArray r = b.mid(2600);
    EXPECT_EQ(r.mid(0, 100), campo(QStringLiteral("Maria Fernanda Sousa"), 100));
    EXPECT_EQ(r.mid(100, 100), QByteArray(100, ' '));
    EXPECT_EQ(r.mid(900, 100), QByteArray(100, 'n'));
    EXPECT_EQ(r.mid(1000, 10), QByteArray("12-05-1998"));
    // The row without a name loses its date and its kinship too, though both were given.
    EXPECT_EQ(r.mid(1010, 10), QByteArray(10, ' '));
    EXPECT_EQ(r.mid(1090, 10), QByteArray("01-01-2001"));
    EXPECT_EQ(r.mid(1100, 50), campo(QStringLiteral("Filha"), 50));
    EXPECT_EQ(r.mid(1150, 50), QByteArray(50, ' '));
    EXPECT_EQ(r.mid(1550, 50), QByteArray(50, 'p'));
    // The last 1000 bytes of the record hold none of the ten rows and stay zeros.
    EXPECT_EQ(r.mid(1600), QByteArray(1000, '\0'));

    const AgregadosFamiliares::Linhas lidas = AgregadosFamiliares::Ler(2);
    EXPECT_EQ(lidas[0], l[0]);
    EXPECT_EQ(lidas[1], AgregadosFamiliares::Linha{});
    EXPECT_EQ(lidas[9].nome, QString(100, u'n'));
    EXPECT_EQ(lidas[9].parentesco, QString(50, u'p'));
    EXPECT_EQ(AgregadosFamiliares::Ler(1), AgregadosFamiliares::Linhas{});
    // Past the end of the file: blank rows, not a failure.
    EXPECT_EQ(AgregadosFamiliares::Ler(7), AgregadosFamiliares::Linhas{});
}

TEST_F(Familiares, ANameWithAccentsAsMarksIsSavedWholeAsItsLetters)
{
    AgregadosFamiliares::Linhas l;
    // 95 letters fit the 100 bytes, but the 103 characters they come in do not: the marks must be
    // joined before the name is cut.
    l[0] = {comMarcas(NomeLongo), QStringLiteral("01-01-1990"), comMarcas(QStringLiteral("Irmã"))};
    ASSERT_FALSE(AgregadosFamiliares::Gravar(2, l));
    const QByteArray r = folder.bytes(AgregadoFamiliar::fileName).mid(2600);
    EXPECT_EQ(r.mid(0, 100), campo(NomeLongo, 100));
    EXPECT_EQ(r.mid(1100, 50), campo(QStringLiteral("Irmã"), 50));
    EXPECT_EQ(AgregadosFamiliares::Ler(2)[0].nome, NomeLongo);
}

TEST_F(Familiares, AFailedWriteIsToldAndLosesNothing)
{
    AgregadosFamiliares::Linhas l;
    l[0] = {QStringLiteral("João Sousa"), QStringLiteral("03-11-1971"), QStringLiteral("Cônjuge")};
    ASSERT_FALSE(AgregadosFamiliares::Gravar(1, l));
    const QByteArray antes = folder.bytes(AgregadoFamiliar::fileName);
    l[0].nome = QStringLiteral("Outro");
    // Member 1 has a record to go over, member 4 lies past the end. Neither may leave a trace when
    // its write fails.
    for (const double codInt : {1.0, 4.0}) {
        WriteFaults falha(1);
        const Failure f = AgregadosFamiliares::Gravar(codInt, l);
        EXPECT_TRUE(f.text.contains(QStringLiteral("agregado familiar"))) << f.text.toStdString();
        EXPECT_EQ(folder.bytes(AgregadoFamiliar::fileName), antes);
    }
    {
        // Leaves room for 1000 more bytes, less than one record of 2600, so the file could start
        // to grow but not finish.
        FileSizeLimit cheio(antes.size() + 1000);
        ASSERT_TRUE(cheio.active());
        EXPECT_TRUE(AgregadosFamiliares::Gravar(3, l));
    }
    EXPECT_EQ(folder.bytes(AgregadoFamiliar::fileName), antes);
}

namespace {

// Writes the record straight to the file, not through Gravar, because Gravar clears the date of a
// row without a name and these rows need one. Each person takes the next row, with no check of the
// limit, so a caller must not give more people than a family has rows.
void familia(int codInt, std::initializer_list<std::array<const char*, 3>> pessoas)
{
    AgregadosFamiliares::Linhas l;
    int i = 0;
    for (const auto& p : pessoas)
        l[size_t(i++)] = {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])};
    AgregadoFamiliar r = AgregadosFamiliares::Registo(l);
    // As the family window of old stored them: blank rows keep a date.
    for (int k = 0; k < AgregadoFamiliar::Familiares; ++k)
        if (r.NomeFamiliar[size_t(k)].isEmpty())
            r.DataNascFamiliar[size_t(k)] = QStringLiteral("01-06-2026");
    RecordFile f(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
    // An ASSERT inside a helper leaves only the helper: the test goes on, though it is marked as
    // failed.
    ASSERT_TRUE(f.write(codInt, r));
}

}  // namespace

// Five members, each there for a reason: one with ages on both sides of the limits, one cancelled
// with a child who would fit, one with no family, one with a single row, and one whose number lies
// outside the default range. Their numbers do not follow the order of their records, so the order
// of the listing can be seen.
class ListagemFamilias : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataFolderBuilder b;
        a = b.member(QStringLiteral("Alberto Antunes"), QStringLiteral("10"));
        const int cancelado = b.member(QStringLiteral("Bruno Borges"), QStringLiteral("2"));
        const int vazio = b.member(QStringLiteral("Carla Cunha"), QStringLiteral("5"));
        d = b.member(QStringLiteral("Duarte Dias"), QStringLiteral("3"));
        fora = b.member(QStringLiteral("Ema Esteves"), QStringLiteral("40"));
        b.cancel(cancelado);
        b.write();
        // Ages on 13-12-2026, worked out by hand.
        familia(a, {{"Filipa", "13-12-2008", "Filha"},    // 18 today: listed
                    {"Gil", "14-12-2008", "Filho"},       // 17
                    {"Helena", "01-06-2026", "Neta"},     // 0: left out
                    {"Inês", "", "Sobrinha"},             // no date: 0
                    {"João", "sem data", "Afilhado"},     // no date: 0
                    {"Lara", "12-12-2007", "Enteada"}});  // 19
        familia(cancelado, {{"Marta", "01-01-2015", "Filha"}});
        // No people at all, but ten blank rows that still carry a date: none of them may be
        // listed.
        familia(vazio, {});
        familia(d, {{"Nuno", "01-01-2010", " Filho "}});   // 16
        familia(fora, {{"Olga", "01-01-2012", "Filha"}});  // 14, but member 40
    }
    TempDataFolder folder;
    int a = 0, d = 0, fora = 0;
};

TEST_F(ListagemFamilias, TheDefaultQueryLeavesOutAgeZeroBlankDatesAndCancelledMembers)
{
    ListagemAgregados::Criterios c;
    // The range is by number, not by code. The cancelled member has number 2 and lies inside it,
    // so only the cancellation can keep him out.
    c.socioDe = 1;
    c.socioAte = 39;
    c.hoje = dia("13-12-2026");
    const std::vector<ListagemAgregados::Linha> linhas = ListagemAgregados::Consultar(c);
    // Number 10 comes before 3: the rows follow the members' records, not their numbers. The age
    // limits left at their defaults take in 18 and leave out 0 and 19, and " Filho " comes without
    // its blanks.
    const std::vector<ListagemAgregados::Linha> esperadas = {
        {"10", "Alberto Antunes", "Filipa", "Filha", "18", QString::number(a)},
        {"10", "Alberto Antunes", "Gil", "Filho", "17", QString::number(a)},
        {"3", "Duarte Dias", "Nuno", "Filho", "16", QString::number(d)},
    };
    EXPECT_EQ(linhas, esperadas);
    // Three rows but two members, as Alberto has two of them. The function asks for rows counted
    // from 1, while the vector counts from 0.
    EXPECT_EQ(ListagemAgregados::SociosListados(3, [&](int i) { return linhas[size_t(i - 1)][0]; }), 2);

    c.idadeDe = 0;
    c.idadeAte = 19;
    c.socioAte = 40;
    const auto todas = ListagemAgregados::Consultar(c);
    // Alberto's six rows are 0 to 5, Nuno is 6 and Olga 7. With the age from 0, people without a
    // date come in as well, since their age is 0.
    ASSERT_EQ(todas.size(), 8u);  // Helena, Inês and João at 0, Lara at 19, Olga
    EXPECT_EQ(todas[2][2], QStringLiteral("Helena"));
    EXPECT_EQ(todas[3][4], QStringLiteral("0"));
    EXPECT_EQ(todas[5][4], QStringLiteral("19"));
    EXPECT_EQ(todas[7][2], QStringLiteral("Olga"));

    qint64 vistos = 0, total = 0;
    // The progress counts members gone through, not rows found: five, with the cancelled one and
    // the one without family, although eight rows are listed.
    ListagemAgregados::Consultar(c, [&](qint64 n, qint64 t) {
        vistos = n;
        total = t;
        return true;
    });
    EXPECT_EQ(vistos, 5);
    EXPECT_EQ(total, 5);
}

namespace {

// `socios` members, each with `porSocio` family rows, as a grid would hand them.
struct Grelha {
    int porSocio;
    QString operator()(int linha, int coluna) const
    {
        // Rows count from 1. With 44 rows a member, rows 1 to 44 all give member 1; with one row a
        // member, row 43 gives member 43. `porSocio` must not be zero.
        const int s = (linha - 1) / porSocio + 1;
        switch (coluna) {
        case ListagemAgregados::ColNumero: return QString::number(s);
        case ListagemAgregados::ColNome: return QStringLiteral("Sócio %1").arg(s);
        case ListagemAgregados::ColAgregado: return QStringLiteral("Familiar %1").arg(linha);
        case ListagemAgregados::ColParentesco: return QStringLiteral("Filho");
        case ListagemAgregados::ColIdade: return QString::number(linha % 18);
        default: return QString::number(s);
        }
    }
};

// Hands the rows over from memory, with no data folder, so that only the layout of the pages is
// tried.
QList<CxTxt> listar(int linhas, int porSocio, int* paginas)
{
    QTemporaryDir pasta;
    const QString spool = pasta.filePath(QStringLiteral("CRV2.tmp"));
    *paginas = ListagemAgregados::Compor(linhas, Grelha{porSocio}, {}, CoresListagem::Padrao(), spool);
    ImpreCxTxt::closeSpool();
    return ImpreCxTxt::readSpool(spool);
}

QStringList textosDaPagina(const QList<CxTxt>& caixas, int pagina)
{
    QStringList t;
    for (const CxTxt& c : caixas)
        if (c.Pagina == pagina)
            t << c.Texto;
    return t;
}

}  // namespace

// The limit of a page is 42 rows. The 43rd goes to page 2, and the total in the footer of page 1
// changes with it, to "1 de 2".
TEST(ListagemAgregadosImpressao, FortyTwoRowsMakeOnePageFortyThreeMakeTwo)
{
    int paginas = 0;
    QList<CxTxt> c = listar(42, 1, &paginas);
    EXPECT_EQ(paginas, 1);
    QStringList p1 = textosDaPagina(c, 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("Página Nº 1 de 1")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Sócios e seus Agregados Familiares")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Familiar 42")));

    c = listar(43, 1, &paginas);
    EXPECT_EQ(paginas, 2);
    p1 = textosDaPagina(c, 1);
    const QStringList p2 = textosDaPagina(c, 2);
    EXPECT_TRUE(p1.contains(QStringLiteral("Página Nº 1 de 2")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Familiar 43")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Familiar 43")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Página Nº 2 de 2")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Parentêsco")));  // the column heads on every page
    // Checks only the boxes it finds; that both texts exist is already sure from the checks on
    // page 2 above. The row stands first on its page, at 5.0, and the footer 1 cm below.
    for (const CxTxt& b : c)
        if (b.Texto == u"Familiar 43") {
            EXPECT_DOUBLE_EQ(b.Topo, 5.0);
            EXPECT_DOUBLE_EQ(b.Esquerda, 8.5);
        } else if (b.Texto == u"Página Nº 2 de 2") {
            EXPECT_DOUBLE_EQ(b.Topo, 6.0);
        }
}

TEST(ListagemAgregadosImpressao, AMemberContinuingOnANewPageDoesNotRepeatItsNumberAndName)
{
    int paginas = 0;
    // Member 1 has 44 rows: the last two fall on page 2.
    const QList<CxTxt> c = listar(44, 44, &paginas);
    ASSERT_EQ(paginas, 2);
    // Number and name are printed on the member's first row and left out on the others, and a
    // change of page does not bring them back.
    EXPECT_EQ(textosDaPagina(c, 1).count(QStringLiteral("Sócio 1")), 1);
    const QStringList p2 = textosDaPagina(c, 2);
    EXPECT_FALSE(p2.contains(QStringLiteral("Sócio 1")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Familiar 44")));
}

// A file that ends inside a member's record, as a copy or a write cut short
// leaves it: that record is named when read, never read as a shorter text,
// and no save goes over it or past it (a whole record there would pass the cut
// bytes off as sound); a record before it is saved as ever.
TEST(RegistoCortado, TheObservationsAndTheFamilyOfARecordCutAtTheEndAreNamedAndNotWrittenOver)
{
    // The family file's first record tells its layout (a date where only the
    // current layout keeps one): a file of zeros tells none, and is written by
    // nobody.
    AgregadosFamiliares::Linhas familia;
    familia[0] = {QStringLiteral("Rui Sousa"), QStringLiteral("03-11-1971"), QStringLiteral("Pai")};
    // Both files go through the same steps, so each brings its own way of reading and saving. The
    // value read is thrown away, because reading is expected to fail.
    const struct {
        QString ficheiro;
        QByteArray primeiro;
        std::function<void(double)> ler;
        std::function<Failure(double)> gravar;
    } casos[] = {
        {ObservacoesSocio::fileName, QByteArray(ObservacoesSocio::length, '\0'),
         [](double c) { ObservacoesSocios::Ler(c); },
         [](double c) {
             return ObservacoesSocios::Gravar(c, {QStringLiteral("Novo"), QString(), QString(), QString()});
         }},
        {AgregadoFamiliar::fileName, recordBytes(AgregadosFamiliares::Registo(familia)),
         [](double c) { AgregadosFamiliares::Ler(c); },
         [](double c) {
             AgregadosFamiliares::Linhas l;
             l[0] = {QStringLiteral("Novo"), QString(), QString()};
             return AgregadosFamiliares::Gravar(c, l);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficheiro.toStdString());
        TempDataFolder folder;
        const int comprimento = int(c.primeiro.size());
        // Two records, the second cut ten bytes in: "Prefere se", "Helena Mar".
        folder.writeBytes(c.ficheiro, c.primeiro + QByteArray(10, 'x'));
        const QByteArray antes = folder.bytes(c.ficheiro);
        // A message must give three things: the file in quotes, the number of the record and what
        // is wrong with it.
        const auto nomeia = [&](const QString& t) {
            return t.contains(QStringLiteral("\"%1\"").arg(c.ficheiro)) && t.contains(QStringLiteral("registo nº 2")) &&
                   t.contains(QStringLiteral("cortado a meio"));
        };
        try {
            c.ler(2);
            // Reached only if nothing was thrown, which would mean that the ten bytes passed for a
            // text.
            ADD_FAILURE() << "the cut record was read";
        } catch (const RaisedFailure& e) {
            EXPECT_TRUE(nomeia(e.failure.text)) << e.failure.text.toStdString();
            // This failure was provoked on purpose, so the log is told to accept it.
            FailureLog::tolerate(e.failure);
        }
        // Member 2 would go over the cut record; member 3 would lie past it, and the file would
        // have to be filled up to reach it.
        for (const double codInt : {2.0, 3.0}) {
            const Failure f = c.gravar(codInt);
            EXPECT_TRUE(nomeia(f.text)) << f.text.toStdString();
            EXPECT_TRUE(f.text.contains(QStringLiteral("Nada foi alterado"))) << f.text.toStdString();
            EXPECT_EQ(folder.bytes(c.ficheiro), antes);
        }
        // The whole record before the damage is still saved, and the ten bytes after it stay
        // exactly as they were.
        EXPECT_FALSE(c.gravar(1));
        EXPECT_EQ(folder.bytes(c.ficheiro).mid(comprimento), antes.mid(comprimento));
    }
}

// A block of zeros from inside one member's record into the next, as a bad
// copy or a bad sector leaves it: the first record's text ends in zeros
// ("Medalha de prata pel"), the second's begins with them. Both are named when
// read, never shown as sound texts, and no save goes over them; the records
// around them are read and saved as ever.
TEST(RegistoComZeros, TheObservationsAndTheFamilyOfRecordsABlockOfZerosSpoilsAreNamedAndNotWrittenOver)
{
    const auto textos = [](const QString& t) {
        // The long text is the fourth of the array but the first in the record, at 8, so it is the
        // one the block of zeros cuts; `t` stands at 1008.
        return ObservacoesSocios::Textos{t, QString(), QString(), QStringLiteral("Medalha de prata pela dedicação")};
    };
    const auto familia = [](const QString& nome) {
        AgregadosFamiliares::Linhas l;
        l[0] = {nome, QStringLiteral("03-11-1971"), QStringLiteral("Pai")};
        return l;
    };
    const struct {
        QString ficheiro;
        int comprimento;
        // Counted inside each record. For the observations 8 + 20 falls after "Medalha de prata
        // pel" and 8 + 6 after "Medalh", so the code of record 3 is lost too. For the family 12
        // falls after "Helena Marqu" and 3 after "Hel".
        int de, ate;  // the block, from inside record 2 to inside record 3
        std::function<void(double)> ler;
        std::function<Failure(double)> gravar;
    } casos[] = {
        {ObservacoesSocio::fileName, ObservacoesSocio::length, 8 + 20, 8 + 6,
         [](double c) { ObservacoesSocios::Ler(c); },
         [&](double c) { return ObservacoesSocios::Gravar(c, textos(QStringLiteral("Novo"))); }},
        {AgregadoFamiliar::fileName, AgregadoFamiliar::length, 12, 3, [](double c) { AgregadosFamiliares::Ler(c); },
         [&](double c) { return AgregadosFamiliares::Gravar(c, familia(QStringLiteral("Novo"))); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficheiro.toStdString());
        TempDataFolder folder;
        // Four records, so that the two damaged ones in the middle have a sound one on each side.
        for (int k = 1; k <= 4; ++k)
            ASSERT_FALSE(c.ficheiro == ObservacoesSocio::fileName
                             ? ObservacoesSocios::Gravar(k, textos(QStringLiteral("Sócio %1").arg(k)))
                             : AgregadosFamiliares::Gravar(k, familia(QStringLiteral("Helena Marques %1").arg(k))));
        QByteArray bytes = folder.bytes(c.ficheiro);
        // Record 2 starts after one length and record 3 after two. For the observations the block
        // goes from 4008 + 28 = 4036 to 8016 + 14 = 8030; for the family from 2612 to 5203.
        const qint64 de = c.comprimento + c.de, ate = 2 * qint64(c.comprimento) + c.ate;
        // As many zeros as bytes taken out, so the file keeps its length and the damage cannot be
        // told from its size.
        bytes.replace(de, ate - de, QByteArray(ate - de, '\0'));
        folder.writeBytes(c.ficheiro, bytes);
        for (const int k : {2, 3}) {
            SCOPED_TRACE(k);
            const auto nomeia = [&](const QString& t) {
                return t.contains(QStringLiteral("\"%1\"").arg(c.ficheiro)) &&
                       t.contains(QStringLiteral("registo nº %1").arg(k)) && t.contains(QStringLiteral("zeros"));
            };
            try {
                c.ler(k);
                ADD_FAILURE() << "the damaged record was read";
            } catch (const RaisedFailure& e) {
                EXPECT_TRUE(nomeia(e.failure.text)) << e.failure.text.toStdString();
                FailureLog::tolerate(e.failure);
            }
            const Failure f = c.gravar(k);
            EXPECT_TRUE(nomeia(f.text) && f.text.contains(QStringLiteral("Nada foi alterado"))) << f.text.toStdString();
            // Compared with the damaged bytes, not the sound ones: a refused save must not mend or
            // clear anything.
            EXPECT_EQ(folder.bytes(c.ficheiro), bytes);
        }
        // Done last, since these saves do change the file, and the comparisons above need it
        // untouched.
        for (const int k : {1, 4}) {
            EXPECT_NO_THROW(c.ler(k));
            EXPECT_FALSE(c.gravar(k));
        }
    }
}
