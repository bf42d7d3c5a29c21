// The listing queries on builder-made data folders: which members each
// listing keeps, in which order, with which balances, numbers and marks.
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Listagens.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ConsultaSocios;

namespace {

const QString T = QStringLiteral("True"), F = QStringLiteral("False");

Resultado consultar(const char* janela, const Valores& v)
{
    const Listagem* l = Listagens::DaJanela(QString::fromLatin1(janela));
    EXPECT_NE(l, nullptr);
    return Consultar(*l, v);
}

// Rows of a Resultado count from 0, unlike the grids handed to the printing code, where row 0 is
// the headings.
QStringList coluna(const Resultado& r, int c)
{
    QStringList t;
    for (int i = 0; i < r.linhas.rows(); ++i)
        t << r.linhas.text(i, c);
    return t;
}

// The ranges as soc311 and soc312 open.
Valores abertura311()
{
    return {{"Txt1", "1"},        {"Txt2", "99999"},       {"Combo2", ""},       {"Combo3", "zzz"},
            {"Combo6", "00 - Secretaria"}, {"Combo7", "99 - Último"}, {"Txt9", "-999,00"}, {"Txt10", "999,99"}};
}
Valores abertura312()
{
    // In this window Txt1 and Txt2 bound the name, and the numbers are bounded by Txt3 and Txt4.
    // Txt9 and Txt10 bound the balance here as in soc311.
    return {{"Txt3", "1"},  {"Txt4", "99999"},  {"Txt1", ""},      {"Txt2", "zzzzzz"}, {"Combo1", "01 - A"},
            {"Combo2", "30 - Z"}, {"Combo6", "00 - Secretaria"}, {"Combo7", "99 - Último"}, {"Txt9", "-999,00"},
            {"Txt10", "999,99"}};
}

// Holds the clock at 10 March 2026, so that a balance at today does not depend on the day the
// tests run. The destructor releases it even when an ASSERT leaves the test early.
struct Relogio {
    Relogio() { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    ~Relogio() { Clock::unpin(); }
};

}  // namespace

TEST(ConsultaAdmissao, NumbersTheMembersInTheOrderOfAdmissionAndMarksThoseOutOfIt)
{
    const Relogio relogio;
    const Valores todas{{"Option3", T}};
    // correctos counts up from the lowest member number in the folder, in order of admission: with
    // 5, 3, 7 the lowest is 3, so the three should be 3, 4, 5. Member 3 is marked because the 5
    // above it is not lower and was admitted earlier. Members of the same day are ordered by
    // number and not marked.
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, const char*>> socios;  // number, admission
        QStringList numeros, correctos;
        std::vector<char> marcadas;
    } casos[] = {
        {"5, 3, 7", {{"5", "01-01-2000"}, {"3", "01-01-2001"}, {"7", "01-01-2002"}}, {"5", "3", "7"}, {"3", "4", "5"},
         {0, 1, 0}},
        {"same day", {{"8", "01-01-2000"}, {"4", "01-01-2000"}}, {"4", "8"}, {"4", "5"}, {0, 0}},
        {"equal number, later date", {{"4", "01-01-2000"}, {"4", "02-01-2000"}}, {"4", "4"}, {"4", "5"}, {0, 1}},
        {"across 18-05-1927", {{"1", "18-05-1927"}, {"2", "17-05-1927"}}, {"2", "1"}, {"1", "2"}, {0, 1}},
        // Numbers that are no numbers read as 0 when compared, so each later admission is out of order.
        {"no numbers", {{"C", "01-01-2003"}, {"A", "01-01-2001"}, {"B", "01-01-2002"}}, {"A", "B", "C"},
         {"1", "2", "3"}, {0, 1, 1}},
        {"past 32768", {{"40001", "01-01-2001"}, {"40000", "01-01-2000"}}, {"40000", "40001"}, {"40000", "40001"},
         {0, 0}},
    };
    for (const auto& c : casos) {
        TempDataFolder folder;
        DataFolderBuilder b;
        for (const auto& [numero, data] : c.socios)
            b.ficha(b.member(QStringLiteral("Sócio ") + numero, QString::fromLatin1(numero))).DataAdmissao =
                QString::fromLatin1(data);
        b.write();
        const Resultado r = consultar("soc313", todas);
        // Days are sorted by value and not as text: 17-05-1927 is day 9999 and 18-05-1927 is day
        // 10000, which as text would come first.
        EXPECT_EQ(coluna(r, 2), c.numeros) << c.caso;
        EXPECT_EQ(coluna(r, 3), c.correctos) << c.caso;
        EXPECT_EQ(coluna(r, 11), c.correctos) << c.caso;
        EXPECT_EQ(r.marcadas, c.marcadas) << c.caso;
    }
}

// Every cell and mark of the listing by admission against the members read in
// full and listed the plain way: rows in file order, sorted by day and number,
// numbered, sorted again by every column, marked. Among them texts that are no
// date (one reads as the number of a listed day, so the second sort moves it
// before that day's member of a lower number), dates in other forms, accents,
// blanks, numbers that are no numbers, members cancelled or deleted.
TEST(ConsultaAdmissao, EveryCellIsTheMembersReadInFullListedThePlainWay)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    // The index is the category code. Code 0 is blank, and code 3, which Luís has, is never
    // defined, so his cell must come out blank too.
    const QString categorias[] = {{}, QStringLiteral("Efectivo"), QStringLiteral("Honorário")};
    b.category(1, categorias[1], 12).category(2, categorias[2], 0);
    const struct {
        const char *nome, *numero, *admissao;
        int categoria;
    } socios[] = {
        {"Ana Simões", "7", "01-01-2000", 1},
        {"Bruno  ", "3", "01-01-2000", 2},
        {"Carla", "12", "1-1-2000", 1},
        {"Duarte", "40", "36.526", 1},
        {"Eva", "5", "??", 0},
        {"Filipe", "A7", "31-02-2004", 2},
        {"Gil", "9", "", 1},
        {"Hugo", "2", "2001-03-04", 1},
        {"Inês Ávila", " 8", "04-03-2001", 2},
        {"João", "6", "01-02-0999", 1},
        {"Anulado", "1", "01-01-1990", 1},
        {"Luís", "11", "15-06-1995", 3},
        {"Marta", "10", "15-06-1995", 1},
        {"Nuno", "4", "36.526", 2},
    };
    for (const auto& m : socios) {
        FichaSocio& f = b.ficha(b.member(QString::fromUtf8(m.nome), QString::fromUtf8(m.numero)));
        f.DataAdmissao = QString::fromUtf8(m.admissao);
        f.Categoria = qint16(m.categoria);
        f.Morada = QStringLiteral("Rua %1  ").arg(QString::fromUtf8(m.nome));
        f.Localidade = QStringLiteral("Évora");
    }
    // Anulado is the eleventh member made and holds the lowest number, 1. With him left out, the
    // count starts from Hugo's 2.
    b.cancel(11);
    b.write();

    // The rows as the query describes them, from every record decoded whole.
    const auto semEspacos = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    std::vector<QStringList> linhas;
    const RecordFile ficheiro(FichaSocio::fileName, FichaSocio::length);
    ficheiro.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
        if (!s.activo())
            return true;
        // A value of 0 or less means that the text is no date; it then stands as stored in the day
        // and date columns.
        const double dia = ValorDatas::ValorData(s.DataAdmissao);
        const QString d = dia > 0 ? QString::number(qint64(dia)) : s.DataAdmissao;
        const QString numero = semEspacos(s.NumSocio);
        const QString categoria = s.Categoria >= 1 && s.Categoria <= 2 ? categorias[s.Categoria] : QString();
        // Columns 9 and 10 repeat the day and the number for the first sort; 3 and 11 stay blank
        // until the rows are numbered.
        linhas.push_back({d,
                          dia > 0 ? Regional::formatDate(Regional::dateFromDayNumber(dia)) : s.DataAdmissao,
                          numero,
                          {},
                          semEspacos(s.Nome),
                          semEspacos(s.Morada),
                          semEspacos(s.Localidade),
                          categoria,
                          QString::number(qint64(s.CodInt)),
                          d,
                          numero,
                          {}});
        return true;
    });
    // Compares the columns from primeira to ultima in turn, the first difference deciding. Equal
    // rows give false both ways, as stable_sort requires, and so keep their earlier order.
    const auto porColunas = [](int primeira, int ultima) {
        return [=](const QStringList& x, const QStringList& y) {
            for (int c = primeira; c <= ultima; ++c)
                if (const int r = GridRules::compareGeneric(x[c], y[c]))
                    return r < 0;
            return false;
        };
    };
    std::optional<double> menor;
    // Texts that are no number are passed over; if there is no number at all, menor stays empty
    // and the count starts at 1.
    for (const QStringList& l : linhas)
        if (const std::optional<double> n = Numero(l[2]); n && (!menor || *n < *menor))
            menor = n;
    std::stable_sort(linhas.begin(), linhas.end(), porColunas(9, 10));
    // The numbering must fall between the two sorts. For the day 36526 the first sort goes by
    // member number, 3, 4, 7, 12, 40, and these get 4 to 8, after the two members of 1995. The
    // second sort also compares the date text and moves 4 and 40 to the front, so their 5 and 8
    // then stand above the 4 of member 3.
    for (size_t i = 0; i < linhas.size(); ++i)
        linhas[i][3] = linhas[i][11] = QString::number(qint64(i) + 1 + (menor ? qint64(*menor) - 1 : 0));
    std::stable_sort(linhas.begin(), linhas.end(), porColunas(0, 11));
    const auto comoNumero = [](const QString& t) { return Numero(t).value_or(Val(t)); };
    std::vector<char> marcadas;
    for (size_t i = 0; i < linhas.size(); ++i) {
        // The first row is compared with itself, and its day is not later than itself, so it is
        // never marked.
        const QStringList &antes = linhas[i ? i - 1 : 0], &esta = linhas[i];
        marcadas.push_back(comoNumero(antes[2]) >= comoNumero(esta[2]) && comoNumero(esta[0]) > comoNumero(antes[0]));
    }

    const Resultado r = consultar("soc313", {{"Option3", T}});
    ASSERT_EQ(r.linhas.rows(), int(linhas.size()));
    for (int i = 0; i < r.linhas.rows(); ++i)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(r.linhas.text(i, c), linhas[size_t(i)][c]) << "row " << i << " column " << c;
    EXPECT_EQ(r.marcadas, marcadas);
    // After 15-06-1995, the texts that read as 01-01-2000's number come before
    // that day's members, whatever their numbers.
    EXPECT_EQ(coluna(r, 2).mid(0, 7), (QStringList{"10", "11", "4", "40", "3", "7", "12"}));

    // The print: a row per member in the grid's order, its number in red where
    // the row above has a number not below it and an earlier admission day.
    const Valores impressao{{"Option3", T}, {"Assinala", "SIM"}};
    const GridRules::CellText texto = [&](int i, int c) { return r.linhas.text(i - 1, c); };
    const QString spool = QStringLiteral("CRV1.tmp");
    ImpressaoListagem::Compor(Listagens::DaJanela("soc313")->folha(impressao, texto), r.linhas.rows(), texto, spool);
    ImpreCxTxt::closeSpool();
    QStringList numeros;
    std::vector<char> vermelhos, esperados;
    // Picks out the cells of the number column, which runs from 1 to 3; a top of 5 or more leaves
    // out its heading.
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
        if (c.Esquerda == 1 && c.Direita == 3 && c.Topo >= 5) {
            numeros << c.Texto;
            vermelhos.push_back(c.ForeColor == ImpressaoListagem::Vermelho);
        }
    for (size_t i = 0; i < linhas.size(); ++i) {
        const QStringList &antes = linhas[i ? i - 1 : 0], &esta = linhas[i];
        // The print judges the day from the date text, the grid from column 0. A stored 36.526 is
        // a later day than 15-06-1995 to the grid but no date to ValorData, so member 4 below
        // member 11 is marked in the grid and not red on paper. That is why esperados is worked
        // out apart from marcadas.
        esperados.push_back(comoNumero(antes[2]) >= comoNumero(esta[2]) &&
                            ValorDatas::ValorData(esta[1]) > ValorDatas::ValorData(antes[1]));
    }
    EXPECT_EQ(numeros, coluna(r, 2));
    EXPECT_EQ(vermelhos, esperados);
}

TEST(ConsultaAdmissao, TheOptionsChooseValidDatesWithinTheRangeInvalidOnesOrAll)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    // Both ends belong to the range: the eve of the first day is out, the first and last days are
    // in.
    b.ficha(b.member("Na véspera", "1")).DataAdmissao = "31-12-1999";
    b.ficha(b.member("No primeiro dia", "2")).DataAdmissao = "01-01-2000";
    b.ficha(b.member("No último dia", "3")).DataAdmissao = "31-12-2000";
    b.ficha(b.member("Sem data", "4")).DataAdmissao = "??";
    b.ficha(b.member("Anulado", "5")).DataAdmissao = "01-06-2000";
    b.cancel(5);
    b.write();
    const Valores faixa{{"Desde", "01-01-2000"}, {"Ate", "31-12-2000"}};
    Valores v = faixa;
    v["Option1"] = T;
    EXPECT_EQ(coluna(consultar("soc313", v), 2), (QStringList{"2", "3"}));
    // v keeps the range while the options change, yet Option2 gives the undated member and Option3
    // the four that are not cancelled: the range binds Option1 alone.
    v["Option1"] = F;
    v["Option2"] = T;
    EXPECT_EQ(coluna(consultar("soc313", v), 2), (QStringList{"4"}));
    v["Option2"] = F;
    v["Option3"] = T;
    EXPECT_EQ(consultar("soc313", v).linhas.rows(), 4);
}

TEST(ConsultaNumerica, SortsNumbersAsNumbersWithTheBalanceAtToday)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    b.collector(3, "Cobrador Três");
    const int cem = b.member("Cem", "100");
    const int nove = b.member("Nove", "9");
    const int dez = b.member("Dez", "10");
    const int devedor = b.member("Devedor", "11");
    for (const int s : {cem, nove, dez, devedor})
        b.ficha(s).Categoria = 1;
    // Nove's balance comes to 5,00: a debit dated today counts, the 7 of tomorrow does not, and
    // the annulled 50 is left out.
    b.debit(nove, "10-03-2026", 5);
    b.debit(nove, "11-03-2026", 7);   // tomorrow: not yet
    b.annul(b.debit(nove, "01-03-2026", 50));
    b.credit(dez, "01-01-2026", 2.5);
    // 1000 lies just above the opening limit of 999,99, which keeps Devedor out until Txt10 is
    // raised to 1000; the limit itself is within the range.
    b.debit(devedor, "01-01-2026", 1000);
    b.assignCollector(cem, 3);
    b.write();
    Resultado r = consultar("soc311", abertura311());
    // Ordered as texts, 10 and 100 would come before 9.
    EXPECT_EQ(coluna(r, 0), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(coluna(r, 5), (QStringList{"5,00", "-2,50", "0,00"}));
    EXPECT_EQ(coluna(r, 4), (QStringList{QString::number(nove), QString::number(dez), QString::number(cem)}));
    Valores v = abertura311();
    v["Txt10"] = "1000";
    EXPECT_EQ(consultar("soc311", v).linhas.rows(), 4);
    // One collector: the member assigned to him alone; the office: those without an assignment.
    v["Combo6"] = v["Combo7"] = "03 - Cobrador Três";
    EXPECT_EQ(coluna(consultar("soc311", v), 0), (QStringList{"100"}));
    v["Combo6"] = v["Combo7"] = "00 - Secretaria";
    EXPECT_EQ(coluna(consultar("soc311", v), 0), (QStringList{"9", "10", "11"}));
}

// Carla owes 7,50 and a 3,00 debit of hers is damaged: her balance cannot be
// known. A balance range (5 to 12) leaves her out of both listings by number
// and by name, whatever her sound movements sum to, and names her for the
// message; with no range she is listed, soc311 showing no figure for her.
TEST(ConsultaNumerica, ABalanceRangeLeavesOutAndNamesAMemberWhoseBalanceCannotBeKnown)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    const int bia = b.member("Bia", "1"), carla = b.member("Carla", "2");
    b.ficha(bia).Categoria = b.ficha(carla).Categoria = 1;
    b.debit(bia, "01-01-2026", 7.5);
    b.debit(carla, "01-01-2026", 7.5);
    const int danificado = b.debit(carla, "01-02-2026", 3);
    b.write();
    // The damage is done to the stored movement, so it has to follow b.write(). The ASSERT stops
    // the test if it did not take, since Carla would then be a member with a sound balance.
    ASSERT_TRUE(ValoresDanificados::Movimento(danificado));
    for (const auto& [janela, abertura] : {std::pair{"soc311", abertura311()}, std::pair{"soc312", abertura312()}}) {
        SCOPED_TRACE(janela);
        Valores v = abertura;
        // Carla's sound 7,50 lies inside 5 to 12, so a query that summed what it could read would
        // list her.
        v["Txt9"] = "5";
        v["Txt10"] = "12";
        const Resultado r = consultar(janela, v);
        EXPECT_EQ(coluna(r, 0), (QStringList{"1"}));
        EXPECT_EQ(r.semSaldo, (QStringList{"2"}));
        // Empty bounds mean no balance range: Carla is listed, and semSaldo stays empty because
        // nobody was left out.
        v["Txt9"] = v["Txt10"] = "";
        const Resultado todos = consultar(janela, v);
        EXPECT_EQ(coluna(todos, 0), (QStringList{"1", "2"}));
        EXPECT_TRUE(todos.semSaldo.isEmpty());
    }
    Valores v = abertura311();
    v["Txt9"] = v["Txt10"] = "";
    EXPECT_EQ(coluna(consultar("soc311", v), 5), (QStringList{"7,50", "danificado"}));
}

TEST(ConsultaNumerica, ABalanceBeyondAStaleCounterStillCounts)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1");
    b.debit(ana, "01-01-2026", 5000);
    b.write();
    QFile::remove("soccod.dbf");  // the counter says no member is in use
    const Resultado r = consultar("soc311", abertura311());
    // Had the debit been missed, Ana's balance would be 0,00, inside the range, and she would be
    // listed.
    EXPECT_TRUE(r.linhas.rows() == 0);  // 5000 lies outside -999,00..999,99: the balance was counted
}

TEST(ConsultaAlfabetica, MarksANameThatRepeatsTheOneAboveAndKeepsTheNameRange)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    // Two exact Ana and one ana: the listing has to bring the exact ones together for the second
    // to be marked.
    for (const char* nome : {"Bruno", "Ana", "ana", "Ana", "B", "Carla", "Abel"})
        b.ficha(b.member(QString::fromLatin1(nome))).Categoria = 1;
    b.ficha(b.member("Sem número", "X")).Categoria = 1;
    b.write();
    const Resultado r = consultar("soc312", abertura312());
    ASSERT_EQ(r.linhas.rows(), 7);  // the member without a number counts as 0, below 1
    QStringList marcados;
    for (int i = 0; i < r.linhas.rows(); ++i)
        if (r.marcadas[size_t(i)])
            marcados << r.linhas.text(i, 1);
    // Only the exact repeat: "ana" in small letters marks nothing.
    EXPECT_EQ(marcados.size(), 1);
    EXPECT_EQ(marcados.value(0), "Ana");
    Valores v = abertura312();
    // The upper end is a whole text and not a first letter: B is in, while Bruno sorts after it
    // and is out. The small ana still falls within A to B.
    v["Txt1"] = "A";
    v["Txt2"] = "B";
    QStringList nomes = coluna(consultar("soc312", v), 1);
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"Abel", "Ana", "Ana", "B", "ana"}));
}

TEST(ConsultaAlfabetica, ARangeOfLettersTakesTheirAccentedCapitals)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    for (const char* nome :
         {"Zeca", "Úrsula", "Álvaro", "Zé", "Alvaro", "Çarina", "", "Óscar", "alvaro", "Élio", "Ângela"})
        b.ficha(b.member(QString::fromUtf8(nome))).Categoria = 1;
    b.write();
    Valores v = abertura312();
    EXPECT_EQ(consultar("soc312", v).linhas.rows(), 11);
    // Zeca and Zé sort after the bare Z, and the empty name before A, so three of the eleven drop
    // out. Accented capitals have character codes beyond Z (É is 201, Z is 90), so a comparison by
    // code would lose them as well.
    v["Txt1"] = "A";
    v["Txt2"] = "Z";
    EXPECT_EQ(coluna(consultar("soc312", v), 1),
              (QStringList{"alvaro", "Alvaro", "Álvaro", "Ângela", "Çarina", "Élio", "Óscar", "Úrsula"}));
    // Bounds in small letters work like their capitals: Élio meets the lower one, Óscar lies
    // before p, and Çarina falls short of é.
    v["Txt1"] = "é";
    v["Txt2"] = "p";
    EXPECT_EQ(coluna(consultar("soc312", v), 1), (QStringList{"Élio", "Óscar"}));
}

TEST(ConsultaMorada, FindsTheTextAnywhereInAnyCaseButAccentsMustMatch)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.ficha(b.member("Um", "1")).Morada = "Rua 5 de Outubro, 12";
    b.ficha(b.member("Dois", "2")).Morada = "Av. OUTUBRO";
    b.ficha(b.member("Três", "3")).Morada = "Rua da Paz";
    b.ficha(1).Localidade = "1000-001 Évora";
    b.ficha(2).Localidade = "2000-002 Evora";
    b.ficha(3).Localidade = "3000-003 Coimbra";
    b.write();
    const Valores base{{"Socio1", "1"}, {"Socio2", "3"}, {"Rua", ""}, {"Cidade", ""}};
    Valores v = base;
    EXPECT_EQ(consultar("soc315", v).linhas.rows(), 3);
    v["Rua"] = "outubro";
    EXPECT_EQ(coluna(consultar("soc315", v), 0), (QStringList{"1", "2"}));
    v = base;
    v["Cidade"] = "évora";
    EXPECT_EQ(coluna(consultar("soc316", v), 0), (QStringList{"1"}));
    v["Cidade"] = "evora";
    EXPECT_EQ(coluna(consultar("soc316", v), 0), (QStringList{"2"}));
    // The number range holds together with the text: 1 to 1 leaves out member 2, the one whose
    // locality matches evora.
    v["Socio2"] = "1";
    EXPECT_TRUE(consultar("soc316", v).linhas.rows() == 0);
}

TEST(ConsultaTelefones, EachOptionListsByThePhonesAsStored)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.member("Espaços", "1");
    const int movel = b.member("Só telemóvel", "2");
    b.ficha(movel).Telemovel = "912345678";
    const int nulos = b.member("Nulos", "3");
    const int casa = b.member("Casa", "4");
    b.ficha(casa).Telefone = "211111111";

    b.write();
    // The third member's three phones are NUL characters on disk.
    QFile f("socsave.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Records of 722 bytes follow one another from the start of the file. The third begins at 2 ×
    // 722 = 1444, so the runs of 20 NULs start at 1884, 1904 and 1934.
    for (const int at : {440, 460, 490}) {
        f.seek((nulos - 1) * 722 + at);
        f.write(QByteArray(20, '\0'));
    }
    f.close();
    // NULs count neither as a phone nor as a blank: member 3 is missing from Option4, which takes
    // members with a phone of either kind, and from Option6, which takes the one with blank
    // phones, but is there in Option5, which lists all four.
    const struct {
        const char* opcao;
        QStringList numeros;
    } casos[] = {{"Option1", {"4"}}, {"Option2", {}},         {"Option3", {"2"}},
                 {"Option4", {"2", "4"}}, {"Option5", {"1", "2", "3", "4"}}, {"Option6", {"1"}}};
    for (const auto& c : casos) {
        const Resultado r = consultar("soc40115", {{QString::fromLatin1(c.opcao), T}});
        EXPECT_EQ(coluna(r, 0), c.numeros) << c.opcao;
    }
}

TEST(ConsultaProfissao, TheBlankEntryStandsForNoProfessionAndTheTextOrderRangesTheRest)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    b.ficha(b.member("Sem", "1")).Profissao.clear();
    b.ficha(b.member("Médico", "2")).Profissao = "Médico";
    b.ficha(b.member("Pintor", "3")).Profissao = "pintor";
    b.ficha(b.member("Actor", "4")).Profissao = "Actor";
    b.write();
    const Listagens::Profissoes p = Listagens::LerProfissoes();
    // The empty profession is offered as a single space, ahead of the others, and pintor follows
    // Médico without regard to its small letter.
    EXPECT_EQ(p.entradas, (QStringList{" ", "Actor", "Médico", "pintor"}));
    EXPECT_EQ(p.ultimoNumero, "4");
    const auto numeros = [](const QString& de, const QString& ate) {
        // In this listing the member number is column 1. The rows go by profession, so the full
        // range gives 1, 4, 2, 3 and not the order of the numbers.
        return coluna(consultar("soc314Prof", {{"Socio1", "1"}, {"Socio2", "4"}, {"Combo1", de}, {"Combo2", ate}}), 1);
    };
    EXPECT_EQ(numeros(" ", "pintor"), (QStringList{"1", "4", "2", "3"}));
    EXPECT_EQ(numeros(" ", " "), (QStringList{"1"}));
    // A small first letter stands among the capitals.
    EXPECT_EQ(numeros("Actor", "Zzz"), (QStringList{"4", "2", "3"}));
    EXPECT_EQ(numeros("Médico", "Médico"), (QStringList{"2"}));
}

TEST(ImpressaoNumerica, TickedColumnsArePackedAndCentred)
{
    double d = 0;
    // The second argument receives the offset of the packed block. The first column starts 0.2 to
    // the right of it: -0.15 + 0.2 = 0.05. With fewer columns the block is narrower and the offset
    // grows, to 7 for the two below.
    auto c = Listagens::ColunasNumerica({true, true, true, true, true}, &d);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_NEAR(d, -0.15, 1e-9);
    EXPECT_NEAR(c[0].esquerda, 0.05, 1e-9);
    EXPECT_NEAR(c[0].direita, 1.55, 1e-9);
    EXPECT_NEAR(c[4].esquerda, 18.35, 1e-9);
    EXPECT_NEAR(c[4].direita, 19.85, 1e-9);
    // Number and locality alone: side by side, within the page.
    c = Listagens::ColunasNumerica({true, false, false, true, false}, &d);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(d, 7, 1e-9);
    // Columns that are not ticked leave no gap: the locality, fourth of the flags, starts where
    // the number ends.
    EXPECT_NEAR(c[1].esquerda, c[0].direita, 1e-9);
    EXPECT_LE(c[1].direita, 20);
}
