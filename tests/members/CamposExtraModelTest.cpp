// The extra fields: each kind's rule when a box is left, the values saved at
// their offsets (typed by hand), and the listing by field: the defaults each
// kind prepares from the data, the range bounds, ages on a pinned clock, the
// printed widths and pages.
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "members/model/CamposExtra.h"
#include "members/model/ListagemCamposExtra.h"
#include "platform/fs/WriteFaults.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace LCE = ListagemCamposExtra;

namespace {

// Pins the clock at 14-12-2026 10:00 for every test of the fixture, so defaults taken from today
// and now have fixed texts ("14-12-2026", "10:00:00"). `folder` is declared before `b`, so the
// folder exists before the builder does. A test that needs a second set of data opens its own
// folder and starts a new builder.
class CamposExtraModelo : public ::testing::Test {
protected:
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        // The pin lasts until it is undone, so it is lifted here, where it also runs after an
        // ASSERT has ended the test early.
        Clock::unpin();
    }
    // Members with the values of field 1 of kind `tipo`; the last one cancelled.
    void membros(int tipo, const QStringList& valores, const QString& anulado = {})
    {
        b.extraField(1, QStringLiteral("Campo"), 1);
        b.extraFieldDefinition(1).TipoCampo = qint16(tipo);
        b.extraFieldDefinition(1).Largura = 30;
        for (const QString& v : valores)
            b.extraValue(b.member(QStringLiteral("Sócio ") + v), 1, v);
        // Null and empty differ here: the default argument is null and adds nobody, while an empty
        // text that is not null would add a cancelled member with a blank value.
        if (!anulado.isNull()) {
            const int x = b.member(QStringLiteral("Anulado"));
            b.extraValue(x, 1, anulado);
            // The value is given to the member as to any other, so the listing has to leave it out
            // by the member's state and not for want of a value.
            b.cancel(x);
        }
        b.write();
    }
    // Reads the definition of field 1 again on each call, so it follows the kind the test wrote
    // last. The values come back in the order of the rows, so callers check the order as well as
    // the content.
    QStringList valoresListados(const QString& de, const QString& ate)
    {
        QStringList v;
        const PackedRows linhas = LCE::Consultar(LCE::LerCampo(1), de, ate, Clock::today());
        for (int r = 0; r < linhas.rows(); ++r)
            v << linhas.text(r, LCE::ColValor);
        return v;
    }
    TempDataFolder folder;
    DataFolderBuilder b;
};

}  // namespace

// `hoje` is passed in, so this test needs neither the pinned clock nor a folder. What happens to
// an unreadable text depends on the kind: a date becomes today, a time stays as typed, a number or
// an amount becomes 0,00. A kind outside the known ones (9) leaves the text alone.
TEST(CamposExtra, LeavingABoxWritesTheValueByItsKind)
{
    const QDate hoje(2026, 12, 14);
    const struct {
        int tipo;
        const char* escrito;
        const char* fica;
    } casos[] = {
        {0, " texto livre ", " texto livre "},
        {1, "5/3/2026", "05-03-2026"},
        {1, "31-02-2026", "14-12-2026"},  // no such day: today
        {1, "amanhã", "14-12-2026"},
        {2, "9:05", "09:05:00"},
        {2, "23:59:59", "23:59:59"},
        {2, "tarde", "tarde"},
        {3, "1234,5", "1.234,50"},
        {3, "-3", "-3,00"},
        {3, "muito", "0,00"},
        {4, "1234,5", "1.234,50 €"},
        {4, "12,50 €", "12,50 €"},
        {4, "nada", "0,00"},  // the number form, without the sign
        {9, "qualquer", "qualquer"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CamposExtra::AoSair(c.tipo, QString::fromUtf8(c.escrito), hoje), QString::fromUtf8(c.fica))
            << c.tipo << " " << c.escrito;
}

// A record takes 1502 bytes: 2 bytes, then fifteen values of 100. Value i stands at 2 + 100 * i,
// so v[0] is at 2, v[1] at 102 and v[14] at 1402.
TEST_F(CamposExtraModelo, ValuesAreSavedCutTo100AtTheirOffsetsAndNeverForNoMember)
{
    b.member(QStringLiteral("Ana"));
    b.member(QStringLiteral("Rui"));
    b.write();
    CamposExtra::Valores v;
    v[0] = QStringLiteral("Grupo A");
    // The last value of the record, given 20 letters too many: if they were not cut they would run
    // past the record's end and show in the file size.
    v[14] = QString(120, u'z');
    // A Failure that tests false means the save went through.
    ASSERT_FALSE(CamposExtra::Gravar(2, v));
    const QByteArray f = folder.bytes(QStringLiteral("socsub.dbf"));
    ASSERT_EQ(f.size(), 2 * 1502);
    // Member 2 has the second record, which starts after one whole record of 1502 bytes.
    const QByteArray r = f.mid(1502);
    EXPECT_EQ(r.mid(0, 2), QByteArray(2, '\0'));
    EXPECT_EQ(r.mid(2, 100), QByteArray("Grupo A") + QByteArray(93, ' '));
    EXPECT_EQ(r.mid(102, 100), QByteArray(100, ' '));
    EXPECT_EQ(r.mid(2 + 1400, 100), QByteArray(100, 'z'));
    EXPECT_EQ(CamposExtra::Ler(2)[0], "Grupo A");

    // Code 0 has no record: the save must fail and leave the bytes as they were.
    const Failure semSocio = CamposExtra::Gravar(0, v);
    EXPECT_TRUE(semSocio);
    EXPECT_EQ(folder.bytes(QStringLiteral("socsub.dbf")), f);
    {
        WriteFaults falha(1);
        // Changed first, so that a write that got through would show as different bytes in the
        // last comparison.
        v[0] = QStringLiteral("outro");
        EXPECT_TRUE(CamposExtra::Gravar(2, v));
    }
    EXPECT_EQ(folder.bytes(QStringLiteral("socsub.dbf")), f);
}

TEST_F(CamposExtraModelo, AValueWithAccentsAsMarksIsSavedWholeAsItsLetters)
{
    b.member(QStringLiteral("Ana"));
    b.write();
    // 95 letters (103 characters with the marks apart), and 100 letters "é" (200).
    const QString nome = QStringLiteral(
        "Maria José da Conceição Gonçalves Magalhães e Vasconcelos Brandão Sebastião de Albuquerque e Sá");
    const QString cem(100, u'é');
    CamposExtra::Valores v;
    // With the marks apart the name has 103 characters and the other value 200. A cut at 100 made
    // before letters and marks are joined would lose the end of the name and keep only 50 of the
    // "é", so the joining has to come before the measuring.
    v[0] = nome.normalized(QString::NormalizationForm_D);
    v[1] = cem.normalized(QString::NormalizationForm_D);
    ASSERT_FALSE(CamposExtra::Gravar(1, v));
    const QByteArray r = folder.bytes(QStringLiteral("socsub.dbf"));
    // One byte a letter in Windows-1252: 95 letters and 5 blanks fill the 100 bytes.
    EXPECT_EQ(r.mid(2, 100), Cp1252::encode(nome) + QByteArray(5, ' '));
    EXPECT_EQ(r.mid(102, 100), QByteArray(100, '\xE9'));
    EXPECT_EQ(CamposExtra::Ler(1)[0], nome);
}

TEST_F(CamposExtraModelo, TextValuesAreOfferedOnceInAlphabeticalOrderAndListedWithoutRegardToCase)
{
    membros(0, {"porto", "Lisboa", "Évora", "LISBOA", ""}, QStringLiteral("Faro"));
    const LCE::Preparacao p = LCE::Preparar(LCE::LerCampo(1), Clock::now());
    // Lisboa and LISBOA make one entry, under the spelling met first. Évora sorts as an E, before
    // Lisboa, where plain character codes would put it after porto. Faro belongs only to the
    // cancelled member and is not offered.
    EXPECT_EQ(p.valores, (QStringList{"", "Évora", "Lisboa", "porto"}));
    // The bounds ignore case, yet each row shows the value as its own member has it.
    EXPECT_EQ(valoresListados(QStringLiteral("LISBOA"), QStringLiteral("LISBOA")), (QStringList{"Lisboa", "LISBOA"}));
    // The whole range: the blank value too, never the cancelled member.
    EXPECT_EQ(valoresListados({}, QStringLiteral("porto")).size(), 5);
    // Évora stays outside m to z, so the accent does not push it past the plain letters here
    // either.
    EXPECT_EQ(valoresListados(QStringLiteral("m"), QStringLiteral("z")), (QStringList{"porto"}));
}

// For a date or a time "desde" is the earliest readable value and "até" is the pinned today or
// now, even when the data goes further (2030, 15:00). For numbers the range is stretched to take
// in zero: 5 and 10 give 0,00 to 10,00, and -7,5 alone gives -7,50 to 0,00.
TEST_F(CamposExtraModelo, EachKindPreparesItsDefaultsFromTheData)
{
    const struct {
        int tipo;
        QStringList valores;
        const char* desde;
        const char* ate;
    } casos[] = {
        {1, {"10-05-2020", "31-02-2019", "palavra", "01-01-2030"}, "10-05-2020", "14-12-2026"},
        {1, {}, "14-12-2026", "14-12-2026"},
        {2, {"15:00:00", "08:15"}, "08:15:00", "10:00:00"},
        {3, {"5,00", "10,00", "x"}, "0,00", "10,00"},
        {3, {"-7,5"}, "-7,50", "0,00"},
        {4, {"-3,50 €", "12,00 €"}, "-3,50 €", "12,00 €"},
    };
    for (const auto& c : casos) {
        // A folder and a builder for each case, so that no member or value of one case counts in
        // the next one's defaults. The folder comes first, before anything is written.
        TempDataFolder pasta;
        DataFolderBuilder d;
        d.extraField(1, QStringLiteral("Campo"), 1);
        d.extraFieldDefinition(1).TipoCampo = qint16(c.tipo);
        for (const QString& v : c.valores)
            d.extraValue(d.member(v), 1, v);
        d.write();
        const LCE::Preparacao p = LCE::Preparar(LCE::LerCampo(1), Clock::now());
        EXPECT_EQ(p.desde, QString::fromUtf8(c.desde)) << c.tipo << c.valores.join(u',').toStdString();
        EXPECT_EQ(p.ate, QString::fromUtf8(c.ate)) << c.tipo << c.valores.join(u',').toStdString();
    }
}

TEST_F(CamposExtraModelo, BoundsOfEachKind)
{
    {
        membros(1, {"14-12-2026", "31-02-2026", "palavra", "01-01-2027"});
        // 31-02 is never listed; a later date only once "até" is raised; an invalid "até" lists nothing.
        EXPECT_EQ(valoresListados(QStringLiteral("01-01-2000"), QStringLiteral("14-12-2026")),
                  (QStringList{"14-12-2026"}));
        // An empty "de" sets no lower bound. The impossible date still stays out, although no
        // bound shuts it out.
        EXPECT_EQ(valoresListados({}, QStringLiteral("31-12-2027")), (QStringList{"14-12-2026", "01-01-2027"}));
        EXPECT_TRUE(valoresListados({}, {}).isEmpty());
    }
    {
        TempDataFolder pasta;
        // Starts the builder afresh: otherwise the members of the block before would be written
        // again into the new folder, next to these.
        b = DataFolderBuilder();
        membros(2, {"15:00:00", "9:30"});
        EXPECT_EQ(valoresListados(QStringLiteral("00:00:00"), QStringLiteral("10:00:00")), (QStringList{"09:30:00"}));
        // A bound typed short, without seconds, is accepted and takes in both times.
        EXPECT_EQ(valoresListados(QStringLiteral("00:00:00"), QStringLiteral("16:00")).size(), 2);
    }
    {
        TempDataFolder pasta;
        b = DataFolderBuilder();
        // "onze" is not a number and is not listed. The range starts at 0,00 on purpose: if the
        // word were read as zero it would appear. Compared as text, "10" would also come before
        // "5" and fall on the wrong side of bounds.
        membros(3, {"5", "10", "onze"});
        EXPECT_EQ(valoresListados(QStringLiteral("0,00"), QStringLiteral("10,00")), (QStringList{"5,00", "10,00"}));
    }
    {
        TempDataFolder pasta;
        b = DataFolderBuilder();
        // The sign and the thousands point do not hinder the comparison, and a plain "3" is shown
        // as an amount. The rows keep the order of the members, not that of the values: 1.234,50
        // comes before 3,00.
        membros(4, {"1.234,50 €", "3"});
        EXPECT_EQ(valoresListados(QStringLiteral("2,00 €"), QStringLiteral("2.000,00 €")),
                  (QStringList{"1.234,50 €", "3,00 €"}));
    }
    {
        TempDataFolder pasta;
        b = DataFolderBuilder();
        membros(7, {"a"});  // a kind outside 0 to 4
        EXPECT_TRUE(valoresListados({}, QStringLiteral("zzz")).isEmpty());
    }
}

TEST_F(CamposExtraModelo, AgesAreTakenOnTheDayAndAMissingBirthDateIsZero)
{
    b.extraField(1, QStringLiteral("Campo"), 1);
    const int a = b.member(QStringLiteral("Com data"));
    b.ficha(a).DataNascimento = QStringLiteral("14-12-2000");
    b.member(QStringLiteral("Sem data"));
    b.write();
    // The day goes in as an argument, so the ages follow it and not the pinned clock. Both bounds
    // are empty and no member has a value, yet both rows are listed: a blank value lies within an
    // empty range.
    const auto idades = [](const QDate& dia) {
        QStringList t;
        const PackedRows linhas = LCE::Consultar(LCE::LerCampo(1), {}, {}, dia);
        for (int r = 0; r < linhas.rows(); ++r)
            t << linhas.text(r, LCE::ColIdade);
        return t;
    };
    // Born on 14-12-2000: 25 on the eve of the birthday, 26 on the day itself.
    EXPECT_EQ(idades(QDate(2026, 12, 13)), (QStringList{"25", "0"}));
    EXPECT_EQ(idades(QDate(2026, 12, 14)), (QStringList{"26", "0"}));
}

TEST_F(CamposExtraModelo, RowsCarryEachMembersOwnValueAndAgeWhenTheyRepeat)
{
    b.extraField(1, QStringLiteral("Cidade"), 1);
    // Chosen so that neighbours share one thing and differ in another: Ana and Rui have the same
    // value and different ages, Ana and Eva the same birth date and different values. "Porto "
    // must come out like "Porto", without its blank.
    const struct {
        const char *nome, *numero, *valor, *nascimento;
    } socios[] = {{"Ana", "10", "Porto", "14-12-2000"},
                  {"Rui", "11", "Porto", "15-12-2000"},
                  {"Eva", "12", "Faro", "14-12-2000"},
                  {"Zé", "13", "Porto ", "14-12-2000"}};
    QList<int> codigos;
    for (const auto& s : socios) {
        const int x = b.member(QString::fromUtf8(s.nome), QString::fromUtf8(s.numero));
        b.extraValue(x, 1, QString::fromUtf8(s.valor));
        b.ficha(x).DataNascimento = QString::fromUtf8(s.nascimento);
        codigos << x;
    }
    b.write();
    const PackedRows linhas = LCE::Consultar(LCE::LerCampo(1), {}, QStringLiteral("ZZZ"), QDate(2026, 12, 14));
    ASSERT_EQ(linhas.rows(), 4);
    // The texts stand in the order of the column numbers, because the loop below uses the same
    // index for both: code, number, name, value, age.
    const QStringList esperadas[] = {{QString::number(codigos[0]), "10", "Ana", "Porto", "26"},
                                     {QString::number(codigos[1]), "11", "Rui", "Porto", "25"},
                                     {QString::number(codigos[2]), "12", "Eva", "Faro", "26"},
                                     {QString::number(codigos[3]), "13", "Zé", "Porto", "26"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < LCE::Colunas; ++c)
            EXPECT_EQ(linhas.text(r, c), esperadas[r][c]) << r << "," << c;
}

TEST_F(CamposExtraModelo, ManyDifferentValuesEachStayWithTheirMember)
{
    // More values than the first table of them holds: full-width ones alike
    // but for their last letter, values that differ only in case or in
    // trailing blanks, blank ones, a value in the file's last record and a
    // member past it.
    b.extraField(1, QStringLiteral("Número"), 1);
    QStringList esperados;
    for (int i = 0; i < 199; ++i) {
        // Five members in a row share one number: i from 0 to 198 gives n from 0 to 39.
        const QString n = QString::number(i / 5);
        const QString valores[] = {
            QString(99, u'L') + QString::number(i % 10), u'n' + n, u'N' + n, u'n' + n + QStringLiteral("  "), {}};
        // The first kind comes up only when i is a multiple of 5, so its last digit is 0 or 5: two
        // different values of exactly 100 letters.
        const QString v = valores[i % 5];
        const int x = b.member(QStringLiteral("Sócio %1").arg(i));
        if (!v.isEmpty())
            b.extraValue(x, 1, v);
        esperados << v.trimmed();
    }
    b.member(QStringLiteral("Sem valor"));
    esperados << QString();
    b.write();
    EXPECT_EQ(valoresListados({}, QStringLiteral("ZZZ")), esperados);
    const LCE::Preparacao p = LCE::Preparar(LCE::LerCampo(1), Clock::now());
    // One blank, two full-width values and n0 to n39. Case and trailing blanks make no new entry,
    // and n39 is kept over N39 because its member comes first.
    EXPECT_EQ(p.valores.size(), 1 + 2 + 40);
    EXPECT_TRUE(p.valores.contains(QStringLiteral("n39")) && !p.valores.contains(QStringLiteral("N39")));
}

TEST(CamposExtraLarguras, TheRowEndsWithinTheSheet)
{
    const struct {
        int largura;
        double grelha;
        bool idade;
        double w, m;
    } casos[] = {
        {40, 0, false, 4, 4.4},   {10, 3, false, 3, 4.9},   // the screen's column is wider
        {200, 0, false, 12.8, 0}, {200, 0, true, 11.3, 0},  // it ended at 21.8 cm with the age
        {100, 0, true, 10, 0.65},
    };
    for (const auto& c : casos) {
        const LCE::Medidas m = LCE::Larguras(c.largura, c.grelha, c.idade);
        EXPECT_NEAR(m.w, c.w, 1e-9) << c.largura << c.idade;
        EXPECT_NEAR(m.m, c.m, 1e-9) << c.largura << c.idade;
        EXPECT_LE(m.m + 7.5 + m.w + (c.idade ? 1.5 : 0), 20.3 + 1e-9);
    }
}

namespace {

// The number of rows is part of the spool's name, so two compositions in one folder do not share a
// file. The spool is closed before it is read back.
QList<CxTxt> compor(int linhas, int* paginas, QString* spool, const QTemporaryDir& dir)
{
    *spool = dir.filePath(QStringLiteral("CRV%1.tmp").arg(linhas));
    LCE::Impressao imp{QStringLiteral("Relação de Sócios - Campo"), QStringLiteral("Campo"), {4, 4.4}, true};
    *paginas = LCE::Compor(
        linhas, [](int r, int c) { return c == LCE::ColNome ? QStringLiteral("Sócio %1").arg(r) : QString::number(r); },
        imp, CoresListagem{}, *spool);
    ImpreCxTxt::closeSpool();
    return ImpreCxTxt::readSpool(*spool);
}

}  // namespace

TEST(CamposExtraImpressao, FortyOneRowsFillOnePageAndFortyTwoOpenASecond)
{
    QTemporaryDir dir;
    QString spool;
    int paginas = 0;
    QList<CxTxt> c = compor(41, &paginas, &spool, dir);
    EXPECT_EQ(paginas, 1);
    const auto rodapes = [](const QList<CxTxt>& caixas) {
        QList<CxTxt> r;
        for (const CxTxt& x : caixas)
            if (x.Texto.startsWith(QStringLiteral("Página")))
                r << x;
        return r;
    };
    ASSERT_EQ(rodapes(c).size(), 1);
    EXPECT_EQ(rodapes(c)[0].Texto, "Página Nº 1 de 1");
    // The last footer follows the rows, half a centimetre each: 41 * 0.5 = 20.5 below the first.
    EXPECT_DOUBLE_EQ(rodapes(c)[0].Topo, 6.5 + 20.5);
    EXPECT_EQ(rodapes(c)[0].FontSize, 8);

    // The 42nd row fills page 1, so its footer stands at 6.5 + 42 * 0.5 = 27.5 in the larger size,
    // and page 2 opens with the heads and a footer but no row, which is why that footer is back at
    // 6.5.
    c = compor(42, &paginas, &spool, dir);
    EXPECT_EQ(paginas, 2);
    const QList<CxTxt> r = rodapes(c);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Texto, "Página Nº 1 de 2");
    EXPECT_DOUBLE_EQ(r[0].Topo, 27.5);
    EXPECT_EQ(r[0].FontSize, 10);
    EXPECT_EQ(r[1].Texto, "Página Nº 2 de 2");
    EXPECT_DOUBLE_EQ(r[1].Topo, 6.5);
    QStringList pagina2;
    for (const CxTxt& x : c)
        if (x.Pagina == 2)
            pagina2 << x.Texto;
    EXPECT_EQ(pagina2,
              (QStringList{"Relação de Sócios - Campo", "Nº", "Nome do Sócio", "Campo", "Idade", "Página Nº 2 de 2"}));
    // The age column ends within the sheet.
    for (const CxTxt& x : c)
        EXPECT_LE(x.Direita, 20.3 + 1e-9) << x.Texto.toStdString();
}
