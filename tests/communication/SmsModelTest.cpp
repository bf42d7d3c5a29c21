// SMS and events without a window: the mobile number rules, the selections
// and birthday rows, the date boxes, the bytes of the counter, event list and
// attendance files, the event-name check and the collector bound.
#include "communication/model/ContadoresSms.h"
#include "communication/model/Eventos.h"
#include "communication/model/NumerosSms.h"
#include "communication/model/SeleccaoSms.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pins the clock at 10:00 of a chosen day for as long as the object lives. The destructor unpins
// it even when an ASSERT leaves the test early, so the pinned day does not leak into the next
// test.
struct Relogio {
    explicit Relogio(const QDate& dia) { Clock::pin(QDateTime(dia, QTime(10, 0))); }
    ~Relogio() { Clock::unpin(); }
};

// Gives the eight bytes of a double, low byte first whatever the host's order, to build expected
// files without going through the code under test.
QByteArray f64(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Gives the two bytes of a 16-bit mark, low byte first. In the attendance files below i16(-1), two
// FF bytes, stands for present and i16(0) for absent.
QByteArray i16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

}  // namespace

// The listing rule looks at the text as stored, the validity rule at the text once cleaned, so the
// two can disagree. "94 12 34 56" has 11 characters and is listed, but cleans to the eight digits
// "94123456" and is marked invalid; "91234567" has eight characters as stored and is not listed at
// all.
TEST(NumerosSms, CleaningAndValidityAsTheGridShowsThem)
{
    struct Caso {
        const char* telemovel;
        bool listado;
        const char* limpo;
        bool valido;
    } casos[] = {
        {"912 345 678", true, "912345678", true},  // groups of three
        {"912.345.678", true, "912345678", true},
        {"912,345,678", true, "912345678", true},
        {"  961234567  ", true, "961234567", true},
        {"+351 912 345 678", true, "+351912345678", true},
        {"9123456789", true, "9123456789", false},  // ten digits beginning 9
        {"213456789", true, "213456789", false},    // a landline
        {"94 12 34 56", true, "94123456", false},   // 11 characters, 8 once cleaned
        {"91234567", false, "91234567", false},     // eight characters: not listed
        {"", false, "", false},
        {"91234567a", true, "91234567a", false},  // no number
        {"+44 7700 900123", true, "+447700900123", true},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.telemovel);
        EXPECT_EQ(NumerosSms::Listavel(t), c.listado) << c.telemovel;
        EXPECT_EQ(NumerosSms::Limpar(t), QString::fromUtf8(c.limpo)) << c.telemovel;
        // Valido is given the cleaned text, as the grid does; the rows that are not listed go
        // through cleaning and validity too.
        EXPECT_EQ(NumerosSms::Valido(NumerosSms::Limpar(t)), c.valido) << c.telemovel;
    }
}

// The rule for a number typed by hand differs from the grid's in both directions: "912 345 678" is
// refused because its inner blanks are not taken out, while the ten digits of "9123456789" pass
// here and fail in the grid. A blank at the end, as in "961234567 ", does no harm.
TEST(NumerosSms, TheManualRuleRemovesNothingAndAllowsLongNumbersBeginningNine)
{
    struct Caso {
        const char* telemovel;
        bool aceite;
    } casos[] = {{"912345678", true},  {"9123456789", true}, {"+351912345678", true}, {"912 345 678", false},
                 {"213456789", false}, {"91234567", false},  {"   ", false},          {"961234567 ", true}};
    for (const Caso& c : casos)
        EXPECT_EQ(NumerosSms::ValidoManual(QString::fromUtf8(c.telemovel)), c.aceite) << c.telemovel;
}

TEST(NumerosSms, PrefixAndPersonalText)
{
    // The prefix goes before a national number; one that already starts with a plus sign keeps its
    // own country code.
    EXPECT_EQ(NumerosSms::Internacional("912345678", "+351"), "+351912345678");
    EXPECT_EQ(NumerosSms::Internacional("+44123456789", "+351"), "+44123456789");
    // The balance is the second argument and the member number the third. Keywords match in either
    // letter case, and a keyword that appears twice is replaced both times.
    EXPECT_EQ(NumerosSms::Personalizar("Sócio [n]: deve [SALDO]. [N]", "12,50 €", "7"), "Sócio 7: deve 12,50 €. 7");
    // A value holding a keyword is not searched again.
    EXPECT_EQ(NumerosSms::Personalizar("[Saldo] [N]", "[N]", "5"), "[N] 5");
}

// Seven members go in and three rows come out, for the window from 10 March to 9 April 2024.
// Ontem's birthday was the day before, so his next one falls in 2025; Curto has a number of eight
// characters, Anulado is cancelled and Mal's birth date is not written as dd-mm-yyyy. The rows
// come by date of birthday (10, 12, 15 March), not in the order the members were created.
TEST(SeleccaoSms, BirthdayRowsStampsAndTheMends)
{
    const QDate hoje(2024, 3, 10);
    const Relogio relogio(hoje);
    TempDataFolder pasta;
    DataFolderBuilder b;
    // Returns the member's code, which is needed below to cancel one of them; the default number
    // is a valid mobile, so a member falls out for the reason under test and not for his
    // telephone.
    const auto socio = [&](const char* nome, const char* nascimento, const char* tel = "912345678") {
        const int n = b.member(QString::fromUtf8(nome));
        b.ficha(n).DataNascimento = QString::fromUtf8(nascimento);
        b.ficha(n).Telemovel = QString::fromUtf8(tel);
        return n;
    };
    socio("Quinze Março", "15-03-1980");
    socio("Hoje", "10-03-1990");
    socio("Ontem", "09-03-1990");
    socio("Fixo", "12-03-1970", "213456789");
    socio("Curto", "12-03-1970", "91234567");
    const int anulado = socio("Anulado", "12-03-1970");
    b.cancel(anulado);
    socio("Mal", "3-12-1970");
    b.write();

    const QList<SeleccaoSms::Linha> l = SeleccaoSms::ConsultarAniversarios({hoje, hoje.addDays(30), 1, 99}, hoje);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].nome, "Hoje");
    // A birthday on the current day has an empty stamp, although 16:05 is still to come on the
    // clock pinned at 10:00. A later one has its date followed by 160500, as in the last row:
    // 20240315160500.
    EXPECT_EQ(l[0].carimbo, "");
    EXPECT_EQ(l[1].nome, "Fixo");
    // A landline of nine digits is long enough to be listed, but its row is marked invalid.
    EXPECT_FALSE(l[1].valido);
    EXPECT_EQ(l[2].nome, "Quinze Março");
    EXPECT_EQ(l[2].aniversario, QDate(2024, 3, 15));
    // The age is the one reached on the birthday in the window, 2024 - 1980 = 44, not the 43 he
    // still has on the pinned day.
    EXPECT_EQ(l[2].idade, 44);
    EXPECT_EQ(l[2].nascimento, "15-03-1980");
    EXPECT_EQ(l[2].carimbo, "20240315160500");
    EXPECT_TRUE(l[2].valido);
}

// The birthday is looked for between two dates that may lie in different years. For 5 January and
// a window from 20 December 2024, the 2024 date is before the start, so the 2025 one is taken. A
// birth on 29 February falls on the 28th in a common year and on the 29th in a leap year, whereas
// 31 February was no date to begin with and gives nothing.
TEST(SeleccaoSms, NextOccurrenceOverNewYearAndTwentyNinthOfFebruary)
{
    struct Caso {
        const char* nascimento;
        QDate de, ate;
        QDate esperado;  // invalid: none
    } casos[] = {
        {"05-01-1950", {2024, 12, 20}, {2025, 1, 19}, {2025, 1, 5}},  // January, next year
        {"25-12-1950", {2024, 12, 20}, {2025, 1, 19}, {2024, 12, 25}},
        {"29-02-1960", {2025, 2, 20}, {2025, 3, 10}, {2025, 2, 28}},  // common year
        {"29-02-1960", {2024, 2, 20}, {2024, 3, 10}, {2024, 2, 29}},  // leap year
        {"01-03-1960", {2025, 2, 20}, {2025, 2, 28}, {}},
        {"31-02-1960", {2025, 2, 1}, {2025, 3, 3}, {}},  // no date
        {"", {2025, 2, 1}, {2025, 3, 3}, {}},
    };
    for (const Caso& c : casos) {
        const std::optional<QDate> d = SeleccaoSms::ProximoAniversario(QString::fromUtf8(c.nascimento), c.de, c.ate);
        // value_or turns "no birthday in the window" into an invalid QDate, which equals the {} of
        // the table.
        EXPECT_EQ(d.value_or(QDate()), c.esperado) << c.nascimento;
    }
    // The second argument is the current day; the stamp takes its year from the birthday, here the
    // one after.
    EXPECT_EQ(SeleccaoSms::Carimbo(QDate(2025, 1, 5), QDate(2024, 12, 20)), "20250105160500");
}

// Leaving a date box gives back nothing when its text may stand, or else the text to put there and
// the message to show. That is why EXPECT_FALSE means "accepted" in this test.
TEST(SeleccaoSms, DateBoxes)
{
    const QDate hoje(2024, 3, 10);
    EXPECT_FALSE(SeleccaoSms::SairData("10-03-2024", hoje));
    // Yesterday is refused and replaced with the current day; the current day itself, in the line
    // above, is accepted.
    const auto antes = SeleccaoSms::SairData("09-03-2024", hoje);
    ASSERT_TRUE(antes);
    EXPECT_EQ(antes->texto, "10-03-2024");
    EXPECT_EQ(antes->mensagem, SeleccaoSms::DataAnterior);
    // An emptied box is corrected as well, not left blank.
    EXPECT_TRUE(SeleccaoSms::SairData("", hoje));
    EXPECT_FALSE(SeleccaoSms::SairDataFinal("10-03-2024", "09-04-2024", hoje));       // +30 kept
    // From 10 March, 9 April is 21 + 9 = 30 days away and is kept, and 10 April is one too many.
    // The replacement is 31-03-2024, not the latest date allowed, so do not expect the start plus
    // 30 days here.
    const auto longe = SeleccaoSms::SairDataFinal("10-03-2024", "10-04-2024", hoje);  // +31
    ASSERT_TRUE(longe);
    EXPECT_EQ(longe->texto, "31-03-2024");
    EXPECT_EQ(longe->mensagem, SeleccaoSms::MaisDe30Dias);
}

// Four members who differ in category, collector, balance and e-mail are narrowed by one set of
// criteria after another. The fields are changed in place between queries, so a bound set earlier
// still holds in the later ones until cr is reset.
TEST(SeleccaoSms, CriteriaAreInclusiveAndTheEmailFilterHolds)
{
    const Relogio relogio(QDate(2024, 3, 10));
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60).category(2, "Juvenil", 30).category(3, "Honorário", 0);
    b.collector(7, "Joaquim").collector(123, "Cobrador Novo");
    // A collector of 0 means that assignCollector is not called, which leaves the member without
    // one. A shows up in the second query, so the default lower bound lets such members through.
    const auto socio = [&](const char* nome, int categoria, int cobrador) {
        const int n = b.member(QString::fromUtf8(nome));
        b.ficha(n).Telemovel = "912 345 678";
        b.ficha(n).Categoria = qint16(categoria);
        if (cobrador)
            b.assignCollector(n, cobrador);
        return n;
    };
    const int a = socio("A", 1, 0);
    socio("B", 2, 7);
    const int c = socio("C", 3, 123);
    const int d = socio("D", 1, 0);
    b.credit(d, "01-01-2024", 10);  // in credit: out with the default bounds
    b.email(a, "a@exemplo.pt");
    b.debit(c, "01-01-2024", 5);
    b.write();

    SeleccaoSms::Criterios cr;
    cr.socioAte = 4;
    QStringList nomes;
    for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(cr))
        nomes << l.nome;
    EXPECT_EQ(nomes, QStringList({"B"}));  // A has e-mail, C's collector is beyond 99, D is in credit
    // Without the e-mail filter A comes in, and the collector bound raised to 123 brings in C. D
    // stays out because the balance bounds are still the defaults.
    cr.soSemEmail = false;
    cr.cobradorAte = 123;
    nomes.clear();
    for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(cr))
        nomes << l.nome;
    EXPECT_EQ(nomes, QStringList({"A", "B", "C"}));
    // Ranges whose two ends are equal show that both bounds are inclusive: B has collector 7,
    // category 2 and number 2, and is still found.
    cr.cobradorDe = cr.cobradorAte = 7;
    cr.categoriaDe = cr.categoriaAte = 2;
    cr.socioDe = cr.socioAte = 2;
    const QList<SeleccaoSms::Linha> so = SeleccaoSms::Consultar(cr);
    ASSERT_EQ(so.size(), 1);
    EXPECT_EQ(so[0].telemovel, "912345678");
    EXPECT_TRUE(so[0].valido);
    // Starts again from the defaults, as the bounds narrowed above would hide C.
    cr = {};
    cr.socioAte = 4;
    cr.soSemEmail = false;
    // The balance is debits less credits. C owes exactly 5 and matches a range from 5 to 5; A and
    // B stand at 0 and D at -10.
    cr.saldoDe = 5;
    cr.saldoAte = 5;
    cr.cobradorAte = 123;
    ASSERT_EQ(SeleccaoSms::Consultar(cr).size(), 1);
    EXPECT_EQ(SeleccaoSms::Consultar(cr)[0].saldo, 5);
}

// The loaded counter is at byte 0 and the used one at byte 128, each a double of eight bytes. The
// file is therefore 128 + 8 = 136 bytes long, with zeros between the two.
TEST(ContadoresSms, BytesOfTheCounterFile)
{
    TempDataFolder pasta;
    // A Failure tests true when something went wrong, so ASSERT_FALSE around a write in these
    // tests means that it succeeded.
    EXPECT_EQ(ContadoresSms::Ler().disponivel(), 0);  // missing: 0
    ASSERT_FALSE((ContadoresSms{100, 30}.Gravar()));
    QByteArray esperado(136, '\0');  // record 2 written at byte 128, its 8 bytes only
    esperado.replace(0, 8, f64(100));
    esperado.replace(128, 8, f64(30));
    EXPECT_EQ(pasta.bytes("socsms.db_"), esperado);
    ASSERT_FALSE(ContadoresSms::ContarEnviada());
    // Counting a sent message adds one to the used counter on disk: 30 becomes 31 and 100 - 31 =
    // 69 are left.
    const ContadoresSms c = ContadoresSms::Ler();
    EXPECT_EQ(c.QuantidadeUtilizada, 31);
    EXPECT_EQ(c.disponivel(), 69);
    // Empty text counts as zero, and blanks around a number are ignored.
    EXPECT_EQ(ContadoresSms::DoTexto(""), 0);
    EXPECT_EQ(ContadoresSms::DoTexto(" 70 "), 70);
}

// A three-way merge: what the user added or removed since loading is applied to what the file
// holds now. In the second case he loaded {1, 2} and kept {2}, so he removed 1; taking 1 from the
// current {1, 2, 7} gives {2, 7}. In the third he added 4, and the other workstation's removal of
// 1 stands, which gives {2, 4}. Putting his list in place of the current one would lose the
// other's changes.
TEST(Eventos, AttendanceSavedElsewhereKeepsItsMarksUnderTheUsersChanges)
{
    const struct {
        const char* caso;
        QList<qint64> carregados, meus, actuais, esperados;
    } casos[] = {
        {"both added", {1}, {1, 5}, {1, 3}, {1, 3, 5}},
        {"the user removed what the other kept", {1, 2}, {2}, {1, 2, 7}, {2, 7}},
        {"the other removed what the user kept", {1, 2}, {1, 2, 4}, {2}, {2, 4}},
        {"both removed the same", {1, 2}, {2}, {2}, {2}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Eventos::JuntarPresencas(c.carregados, c.meus, c.actuais), c.esperados) << c.caso;
}

// Damage covers a file that ends too early as well as counters that cannot be counts: not a
// number, infinite, negative or with a fraction. Even a file cut cleanly after the first record,
// at 128 bytes, is damaged, since the used counter is then missing.
TEST(ContadoresSms, ADamagedCounterFileIsToldAndASendLeavesItAsItIs)
{
    // A whole file: 8 bytes of loaded counter, 120 of padding and 8 of used counter. Cutting it at
    // 131 leaves three bytes of the last one.
    const QByteArray bom = f64(100) + QByteArray(120, '\0') + f64(30);
    const struct {
        const char* qual;
        QByteArray bytes;
    } casos[] = {
        {"torn inside the used counter", bom.left(131)},
        {"torn inside the loaded counter", bom.left(5)},
        {"the loaded counter only", bom.left(128)},
        {"a used counter that is no number", bom.left(128) + f64(std::nan(""))},
        {"an infinite loaded counter", f64(HUGE_VAL) + bom.mid(8)},
        {"a negative used counter", bom.left(128) + f64(-4)},
        {"a counter with a fraction", bom.left(128) + f64(2.5)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder pasta;
        pasta.writeBytes("socsms.db_", c.bytes);
        Failure danificado;
        const ContadoresSms lidos = ContadoresSms::Ler(&danificado);
        EXPECT_EQ(danificado.text, "O ficheiro dos contadores de mensagens \"socsms.db_\" está danificado: os "
                                   "contadores não foram lidos nem alterados. Confira-os e grave-os de novo.");
        // Both counters read as zero even when one of them is sound, as the 100 loaded is in the
        // case of the negative used counter.
        EXPECT_EQ(lidos.QuantidadeCarregada, 0);
        EXPECT_EQ(lidos.QuantidadeUtilizada, 0);
        // Counting a sent message fails with the same text and does not write. Starting again from
        // the zeros just read would destroy what could still be recovered by hand.
        EXPECT_EQ(ContadoresSms::ContarEnviada().text, danificado.text);
        EXPECT_EQ(pasta.bytes("socsms.db_"), c.bytes);
    }
    // An empty file reads as a missing one; a whole one is no damage.
    for (const QByteArray& bytes : {QByteArray(), bom}) {
        TempDataFolder pasta;
        pasta.writeBytes("socsms.db_", bytes);
        Failure danificado;
        ContadoresSms::Ler(&danificado);
        // Ler leaves the Failure it is given unset when there is no damage, so callers can test it
        // directly.
        EXPECT_FALSE(danificado);
    }
}

// Recusa gives the reason for refusing a name, or an empty text when the name will do. Besides the
// characters a file name cannot hold, it refuses two dots in a row anywhere, a blank or a dot at
// the end, control characters, more than 100 characters and letters outside the code page.
TEST(Eventos, NamesUnfitForAFileAreRefused)
{
    TempDataFolder pasta;
    const QDate dia(2024, 3, 5);
    // Existing events are whole list texts, date included; a new name is compared with them once
    // its own date is put before it.
    const QStringList existentes = {"2024-03-05 - Assembleia Geral"};
    struct Caso {
        QString nome;
        bool aceite;
    } casos[] = {
        {"Jantar de Natal", true},
        {"Festa 2024 (sócios)", true},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"x..y", false},
        {"Tab\there", false},
        {"<x>", false},
        {"a:b", false},
        {"\"x\"", false},
        {"a|b", false},
        {"a?", false},
        {"a*", false},
        {"Fim ", false},
        {"Fim.", false},
        {QString(101, u'x'), false},
        {QString(100, u'x'), true},
        {"", false},
        {"   ", false},
        {"Assembleia Geral", false},
        {"ASSEMBLEIA GERAL", false},  // the same file, whatever its case
        {"Ελλάδα", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Eventos::Recusa(dia, c.nome, existentes).isEmpty(), c.aceite) << c.nome.toStdString();
    // An invalid date is a reason for refusal too, as the event's text and its file name begin
    // with the date.
    EXPECT_FALSE(Eventos::Recusa(QDate(), "Jantar", existentes).isEmpty());
    // The refusal shows which characters cannot be kept; those the code page holds are kept.
    EXPECT_EQ(Eventos::Recusa(dia, QStringLiteral("Festa “Łódź” 😀"), existentes),
              QStringLiteral("O nome do evento contém caracteres que não podem ser gravados: Ł ź 😀"));
    // The dash, the curly quotes and the euro sign are not in Latin-1 but are in the code page, so
    // this name can be stored and is accepted.
    EXPECT_EQ(Eventos::Recusa(dia, QStringLiteral("Jantar – “Natal” €"), existentes), QString());
    // This check takes the whole text of an event, since a line read from the list leads to a file
    // name without passing through Recusa.
    EXPECT_FALSE(Eventos::TextoSeguro("../../etc/passwd"));
    EXPECT_TRUE(Eventos::TextoSeguro("2024-03-05 - Assembleia Geral"));
}

// An attendance file has one record of 10 bytes per member code, the code as a double and then the
// mark, and a record's place gives the code it belongs to. The list has one event per line, in
// quotes and ended by CR LF.
TEST(Eventos, BytesOfTheListAndAttendanceFiles)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    for (const char* nome : {"Ana", "Rui", "Eva"})
        b.member(QString::fromLatin1(nome));
    b.write();
    EXPECT_TRUE(Eventos::Ler().isEmpty());
    // The last argument is the highest member code: the new file gets records 1 to 3, each with
    // its code and the mark for absent. With 0, as in the next event, the file is created empty.
    const Eventos::Criacao c = Eventos::Criar(QDate(2024, 3, 5), "Assembleia Geral", 3);
    ASSERT_FALSE(c.falha) << c.falha.text.toStdString();
    EXPECT_EQ(c.texto, "2024-03-05 - Assembleia Geral");
    EXPECT_EQ(pasta.bytes("Eventos.db_"), QByteArray("\"2024-03-05 - Assembleia Geral\"\r\n"));
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"), f64(1) + i16(0) + f64(2) + i16(0) + f64(3) + i16(0));
    ASSERT_FALSE(Eventos::Criar(QDate(2024, 4, 1), "Festa de Sócios", 0).falha);
    EXPECT_EQ(Eventos::Ler(), QStringList({"2024-03-05 - Assembleia Geral", "2024-04-01 - Festa de Sócios"}));
    EXPECT_EQ(pasta.bytes("2024-04-01 - Festa de Sócios.db_"), QByteArray());
    // A member-code counter far beyond the member file makes one record per member, not gigabytes.
    ASSERT_FALSE(Eventos::Criar(QDate(2024, 5, 1), "Magusto", 1'500'000'000).falha);
    // The count is held to the three members in the member file, which gives 30 bytes here and not
    // the 15 GB that 1,500,000,000 records would take.
    EXPECT_EQ(pasta.bytes("2024-05-01 - Magusto.db_").size(), 3 * PresencaEvento::length);
    // The same text again is refused and leaves the attendance alone.
    EXPECT_TRUE(Eventos::Criar(QDate(2024, 3, 5), "Assembleia Geral", 3).falha);

    // A save writes the whole file: listed members present, the rest (0, 0),
    // extended to the highest code listed, a member listed twice once.
    ASSERT_FALSE(Eventos::Gravar(c.texto, {2, 5, 2}));
    // Code 5 is the highest, so the file grows from three records to five. Records 2 and 5 carry
    // their code and -1, while the absent ones lose the code they had at creation and become
    // zeros.
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"),
              f64(0) + i16(0) + f64(2) + i16(-1) + f64(0) + i16(0) + f64(0) + i16(0) + f64(5) + i16(-1));
    EXPECT_EQ(Eventos::Carregar(c.texto).codigos, QList<qint64>({2, 5}));
    ASSERT_FALSE(Eventos::Gravar(c.texto, {}));
    // Saving an empty list does not shorten the file: its five records stay, 5 * 10 = 50 bytes of
    // zeros.
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"), QByteArray(50, '\0'));
}

// An accented letter can be one character or a letter followed by a combining mark, and the two
// look alike but compare as different. Criar joins the marks to their letters before it writes, so
// the list, the file name and later comparisons agree on one form.
TEST(Eventos, ANameWithAccentsAsMarksIsOneTextInTheListAndOnDisk)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana"));
    b.member(QStringLiteral("Rui"));
    b.write();
    const QString nome = QStringLiteral("Festa São João");
    const QString comMarcas = nome.normalized(QString::NormalizationForm_D);  // as some programs paste it
    const Eventos::Criacao c = Eventos::Criar(QDate(2024, 6, 24), comMarcas, 2);
    ASSERT_FALSE(c.falha) << c.falha.text.toStdString();
    EXPECT_EQ(c.texto, QStringLiteral("2024-06-24 - Festa São João"));
    EXPECT_EQ(Eventos::Ler(), QStringList{c.texto});
    // The folder is read directly to see the name on disk: one file, in the joined form, although
    // the name was given with the marks apart.
    EXPECT_EQ(QDir(pasta.path()).entryList({"2024-*"}), QStringList{c.texto + ".db_"});
    ASSERT_TRUE(Eventos::Carregar(c.texto).existe);
    ASSERT_FALSE(Eventos::Gravar(c.texto, {2}));
    EXPECT_EQ(Eventos::Carregar(c.texto).codigos, QList<qint64>{2});
    EXPECT_FALSE(Eventos::Recusa(QDate(2024, 6, 24), nome, Eventos::Ler()).isEmpty()) << "the same event";

    // An event made before, its file named with the marks apart, still opens and saves into that file.
    const QString antigo = QStringLiteral("2024-07-01 - ") + nome;
    // The attendance file has its marks apart, while the list line holds one byte, E3, for the
    // letter with its tilde, so the event's text and its file name differ.
    pasta.writeBytes(QStringLiteral("2024-07-01 - ") + comMarcas + ".db_", f64(1) + i16(-1) + f64(2) + i16(0));
    pasta.writeBytes("Eventos.db_", pasta.bytes("Eventos.db_") + "\"2024-07-01 - Festa S\xE3o Jo\xE3o\"\r\n");
    ASSERT_EQ(Eventos::Ler(), (QStringList{c.texto, antigo}));
    const Eventos::Presencas p = Eventos::Carregar(antigo);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.codigos, QList<qint64>{1});
    ASSERT_FALSE(Eventos::Gravar(antigo, {1, 2}));
    EXPECT_EQ(pasta.bytes(QStringLiteral("2024-07-01 - ") + comMarcas + ".db_"), f64(1) + i16(-1) + f64(2) + i16(-1));
    // A save that wrote under the joined name would leave two files for this event, and the old
    // one would no longer be the one that counts.
    EXPECT_EQ(QDir(pasta.path()).entryList({"2024-07-*"}).size(), 1);
}

// An older list may hold two events whose names differ only in letter case,
// which share one attendance file: neither ever changes or removes the
// other's list, and the user is told why.
TEST(Eventos, TwoNamesThatDifferOnlyInCaseNeverTakeEachOthersList)
{
    const QString jantar = QStringLiteral("2024-11-09 - Jantar"), maiusculas = QStringLiteral("2024-11-09 - JANTAR");
    // Runs once for each of the two events being deleted first, as the file on disk bears the name
    // of just one of them.
    for (const QString& eliminado : {maiusculas, jantar}) {
        SCOPED_TRACE(eliminado.toStdString());
        const QString outro = eliminado == jantar ? maiusculas : jantar;
        TempDataFolder pasta;
        pasta.writeBytes("Eventos.db_", "\"2024-11-09 - Jantar\"\r\n\"2024-11-09 - JANTAR\"\r\n");
        const QByteArray presencas = f64(1) + i16(-1) + f64(2) + i16(0);
        pasta.writeBytes(jantar + ".db_", presencas);
        for (const QString& evento : {jantar, maiusculas}) {
            // While both events are in the list, saving either one is refused, because the
            // attendance written would become the other's too.
            const Failure f = Eventos::Gravar(evento, {2});
            EXPECT_TRUE(f.text.contains(QStringLiteral("Nada foi gravado"))) << f.text.toStdString();
        }
        EXPECT_EQ(pasta.bytes(jantar + ".db_"), presencas);
        QString aviso;
        // Deleting takes the event's line out of the list but keeps the shared file, and the
        // warning names the event that still uses it.
        ASSERT_FALSE(Eventos::Eliminar(eliminado, &aviso));
        EXPECT_TRUE(aviso.contains(u'"' + outro + u'"')) << aviso.toStdString();
        EXPECT_EQ(Eventos::Ler(), QStringList{outro});
        EXPECT_EQ(pasta.bytes(jantar + ".db_"), presencas);
        // The event that is left finds the attendance even when its letters differ in case from
        // those of the file name.
        EXPECT_EQ(Eventos::Carregar(outro).codigos, QList<qint64>{1});
        // Alone now, the event saves its list, and deleting it removes the file.
        ASSERT_FALSE(Eventos::Gravar(outro, {1, 2}));
        EXPECT_EQ(Eventos::Carregar(outro).codigos, QList<qint64>({1, 2}));
        // Cleared so that the check below sees what this second deletion says, not the warning
        // from the first.
        aviso.clear();
        ASSERT_FALSE(Eventos::Eliminar(outro, &aviso));
        EXPECT_TRUE(aviso.isEmpty());
        EXPECT_TRUE(QDir(pasta.path()).entryList({"2024-*"}).isEmpty());
    }
}

// Goes through one event's life in order, each step starting from the file the last one left: a
// torn record, a failed write, a save without changes, a deletion with another workstation's event
// in the list, and a name that leads out of the folder.
TEST(Eventos, TornFilesFailedWritesAndDeletionKeepingOthers)
{
    TempDataFolder pasta;
    const Eventos::Criacao c = Eventos::Criar(QDate(2024, 3, 5), "Assembleia Geral", 0);
    ASSERT_FALSE(c.falha);
    // A torn last record is not read.
    pasta.writeBytes("2024-03-05 - Assembleia Geral.db_", f64(1) + i16(-1) + f64(2) + QByteArray("\xff", 1));
    // The file has 19 bytes: the second record lacks the last byte of its mark, so member 2 does
    // not count as present.
    EXPECT_EQ(Eventos::Carregar(c.texto).codigos, QList<qint64>({1}));
    EXPECT_FALSE(Eventos::Carregar("2024-01-01 - Nenhum").existe);

    // A write that fails leaves the old file and says why.
    const QByteArray antes = pasta.bytes("2024-03-05 - Assembleia Geral.db_");
    {
        // The fault is confined to this block, so the saves further down can write again.
        const WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        const Failure f = Eventos::Gravar(c.texto, {1, 2, 3});
        EXPECT_TRUE(f);
    }
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"), antes);

    // A save of what the file holds already needs no write (a folder that may
    // only be read saves it too); a change does.
    ASSERT_FALSE(Eventos::Gravar(c.texto, {1, 3}));
    const QByteArray gravado = pasta.bytes("2024-03-05 - Assembleia Geral.db_");
    {
        const WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        // The same codes in another order make the same file, so the save succeeds although a
        // write would fail. Taking member 3 out in the next line needs a write, and that one is
        // refused.
        EXPECT_FALSE(Eventos::Gravar(c.texto, {3, 1}));
        EXPECT_TRUE(Eventos::Gravar(c.texto, {1}));
    }
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"), gravado);

    // Another workstation adds an event meanwhile: deleting ours keeps it.
    pasta.writeBytes("Eventos.db_", "\"2024-03-05 - Assembleia Geral\"\r\n\"2024-06-01 - Arraial\"\r\n");
    // The list is read again from disk when an event is deleted, so a line added since by another
    // workstation survives.
    ASSERT_FALSE(Eventos::Eliminar(c.texto));
    EXPECT_EQ(pasta.bytes("Eventos.db_"), QByteArray("\"2024-06-01 - Arraial\"\r\n"));
    EXPECT_FALSE(QFile::exists(pasta.file("2024-03-05 - Assembleia Geral.db_")));
    // A hostile line in the list never opens a file outside the folder.
    pasta.writeBytes("Eventos.db_", "\"../fora\"\r\n");
    // The name is checked before it becomes a path: loading reports no such file, and saving comes
    // back with a failure.
    EXPECT_FALSE(Eventos::Carregar("../fora").existe);
    EXPECT_TRUE(Eventos::Gravar("../fora", {1}));
}

// A list that is there but cannot be read is never shown as an empty one.
TEST(Eventos, AListThatCannotBeReadIsNeverTakenForAnEmptyOne)
{
    TempDataFolder pasta;
    // A folder with the list's name exists but cannot be opened as a file, which stands in for a
    // list that is there and unreadable.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("Eventos.db_"));
    // Ler raises the failure here, unlike the damaged lists below, which it returns in part.
    // Taking this list for an empty one would let the next save wipe out the events in it.
    try {
        Eventos::Ler();
        ADD_FAILURE() << "the list was read as empty";
    } catch (const RaisedFailure& e) {
        EXPECT_TRUE(e.failure.text.contains("Eventos.db_")) << e.failure.text.toStdString();
    }
}

// For each kind of damage the list is read, an event is created and deleted, and a whole event is
// deleted. The damaged bytes must come through untouched, since they may be all that is left of an
// event.
TEST(Eventos, ADamagedListIsToldAndCreatingAndDeletingKeepItsDamagedLines)
{
    const QByteArray assembleia = "\"2024-03-05 - Assembleia Geral\"\r\n";
    const QByteArray bom = assembleia + "\"2024-06-01 - Arraial\"\r\n";
    const QByteArray magusto = "\"2024-09-01 - Magusto\"\r\n";
    const struct {
        // In the first case six bytes go: the two of the line end, the closing quote and "ial",
        // which leaves "Arra". A reader that finds no closing quote takes the text up to the line
        // end, and one that finds it early stops there.
        const char* qual;
        QByteArray bytes;
        QString lidoDaLinhaDanificada;  // the event the reader makes of the damaged line, if any
    } casos[] = {
        {"torn inside the last line", bom.left(bom.size() - 6), "2024-06-01 - Arra"},
        {"a line without its quotes", bom + "2024-07-01 - Festa\r\n", {}},
        {"a line cut before its closing quote", "\"2024-03-05 - Assembl\r\n" + bom, "2024-03-05 - Assembl"},
        {"text after the closing quote", "\"2024-03-05\" - Assembleia\r\n" + bom, "2024-03-05"},
        {"a block of NULs", bom + QByteArray(512, '\0'), {}},
        {"a lone quote", bom + "\"\r\n", {}},
        {"LF line ends", "\"2024-07-01 - Festa\n" + QByteArray(bom).replace("\r", ""), "2024-07-01 - Festa"},
    };
    const QString texto = QStringLiteral("A lista de eventos \"Eventos.db_\" está danificada: só se mostram os eventos "
                                         "que puderam ser lidos; as linhas danificadas ficam como estão.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder pasta;
        pasta.writeBytes("Eventos.db_", c.bytes);
        Failure danificada;
        // The Failure is filled in along with the result: the events that can be read are
        // returned, and the text says that there is more in the file.
        const QStringList lidos = Eventos::Ler(&danificada);
        EXPECT_TRUE(lidos.contains("2024-03-05 - Assembleia Geral"));  // what can be read
        EXPECT_EQ(danificada.text, texto);
        // The new line goes after the damaged ones, on a line of its own;
        // deleting it gives back the list as it was.
        const QByteArray fim = c.bytes.endsWith('\n') ? QByteArray() : QByteArray("\r\n");
        // When the last byte is no line feed, as in the torn line and the block of NULs, a CR LF
        // goes in first. Without it the new event would run into the damaged line.
        const Eventos::Criacao criado = Eventos::Criar(QDate(2024, 9, 1), "Magusto", 0);
        ASSERT_FALSE(criado.falha) << criado.falha.text.toStdString();
        EXPECT_EQ(pasta.bytes("Eventos.db_"), c.bytes + fim + magusto);
        EXPECT_EQ(Eventos::Ler(), lidos + QStringList{"2024-09-01 - Magusto"});
        ASSERT_FALSE(Eventos::Eliminar(criado.texto));
        EXPECT_FALSE(QFile::exists(pasta.file("2024-09-01 - Magusto.db_")));
        // Deleting the new event leaves that added line end in place, so the list is its old bytes
        // plus fim.
        EXPECT_EQ(pasta.bytes("Eventos.db_"), c.bytes + fim);
        // An event read from a damaged line cannot be deleted: its line and its attendance stay.
        if (!c.lidoDaLinhaDanificada.isNull()) {
            ASSERT_TRUE(lidos.contains(c.lidoDaLinhaDanificada));
            // Gives the damaged event an attendance file of one blank record, so that the checks
            // below can see that the refused deletion did not remove it.
            pasta.writeBytes(Eventos::FicheiroPresencas(c.lidoDaLinhaDanificada), QByteArray(10, '\0'));
            EXPECT_EQ(Eventos::Eliminar(c.lidoDaLinhaDanificada).text,
                      QStringLiteral("O evento \"%1\" não foi eliminado: está numa linha danificada da lista de "
                                     "eventos \"Eventos.db_\", que fica como está.")
                          .arg(c.lidoDaLinhaDanificada));
            EXPECT_EQ(pasta.bytes("Eventos.db_"), c.bytes + fim);
            EXPECT_TRUE(QFile::exists(pasta.file(Eventos::FicheiroPresencas(c.lidoDaLinhaDanificada))));
        }
        // Deleting a whole event drops its line alone.
        ASSERT_FALSE(Eventos::Eliminar("2024-03-05 - Assembleia Geral"));
        // The expected bytes come from the original ones with a single line cut out, so a list
        // rewritten from the events read would not match.
        QByteArray semAssembleia = c.bytes + fim;
        // In the case with LF line ends the line is stored without a CR, and that shorter form is
        // the one to take out.
        const QByteArray linha = c.bytes.contains(assembleia) ? assembleia : QByteArray(assembleia).replace("\r", "");
        semAssembleia.remove(semAssembleia.indexOf(linha), linha.size());
        EXPECT_EQ(pasta.bytes("Eventos.db_"), semAssembleia);
        EXPECT_FALSE(Eventos::Ler().contains("2024-03-05 - Assembleia Geral"));
    }
    // Missing, empty, whole, with LF line ends, blank lines or no last line end:
    // no damage, and a created then deleted event leaves the bytes as they were.
    for (const QByteArray& bytes :
         {QByteArray(), bom, QByteArray(bom).replace("\r", ""), "\r\n" + bom + "\r\n", bom.left(bom.size() - 2)}) {
        TempDataFolder pasta;
        // The null array stands for a missing list, so no file is written for it.
        if (!bytes.isNull())
            pasta.writeBytes("Eventos.db_", bytes);
        Failure danificada;
        EXPECT_EQ(Eventos::Ler(&danificada).size(), bytes.isEmpty() ? 0 : 2);
        EXPECT_FALSE(danificada) << danificada.text.toStdString();
        ASSERT_FALSE(Eventos::Criar(QDate(2024, 9, 1), "Magusto", 0).falha);
        ASSERT_FALSE(Eventos::Eliminar("2024-09-01 - Magusto"));
        // The list without a final line end gains one, put there before the new event was added;
        // the others come back byte for byte. It is not taken for a torn list because its last
        // line still has its closing quote.
        EXPECT_EQ(pasta.bytes("Eventos.db_"), bytes.isEmpty() || bytes.endsWith('\n') ? bytes : bytes + "\r\n");
    }
}

// Reading reports the damage and returns the codes it can be sure of, without touching the file.
// Saving that list then gives a file of whole records in which every member keeps his place.
TEST(Eventos, ADamagedAttendanceFileIsToldWithWhatCanBeRead)
{
    const QString evento = QStringLiteral("2024-03-05 - Assembleia Geral");
    // The two sound forms of an absent member: with his code, as the file is created, or all
    // zeros, as it is after a save. Neither may count as damage.
    const QByteArray criado = f64(1) + i16(0) + f64(2) + i16(0) + f64(3) + i16(0);
    const QByteArray gravado = f64(1) + i16(-1) + f64(0) + i16(0) + f64(3) + i16(-1);
    const struct {
        const char* qual;
        QByteArray bytes;
        QList<qint64> presentes;
        // Added to the message when the last record is cut, which is the one case where the record
        // to look at is named.
        const char* cortado = "";
    } casos[] = {
        {"a torn last record", gravado + f64(4).left(5), {1, 3}, " (o registo nº 4, o último, está cortado a meio)"},
        {"a mark that is neither present nor absent", f64(1) + i16(5) + gravado.mid(10), {3}},
        {"a code that is no number", f64(std::nan("")) + i16(0) + gravado.mid(10), {3}},
        {"another record's code", gravado.left(10) + f64(7) + i16(-1) + gravado.mid(20), {1, 2, 3}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        TempDataFolder pasta;
        pasta.writeBytes(Eventos::FicheiroPresencas(evento), c.bytes);
        const Eventos::Presencas p = Eventos::Carregar(evento);
        // The record's place decides who is present, not the code inside it: with code 7 in the
        // second record, member 2 is the one shown. A record whose mark or code makes no sense
        // leaves its member out.
        EXPECT_EQ(p.codigos, c.presentes);
        // falha and danificado are separate: the file was read, so there is no failure, only
        // damage to tell.
        EXPECT_FALSE(p.falha);
        EXPECT_EQ(p.danificado.text,
                  QStringLiteral("O ficheiro de presenças \"2024-03-05 - Assembleia Geral.db_\" está danificado%1: só "
                                 "se mostram as presenças que puderam ser lidas. Confira a lista antes de a gravar.")
                      .arg(QString::fromUtf8(c.cortado)));
        EXPECT_EQ(pasta.bytes(Eventos::FicheiroPresencas(evento)), c.bytes);
        // Saved as shown, the file keeps every record's place, the cut one written whole.
        ASSERT_FALSE(Eventos::Gravar(evento, p.codigos));
        // The size is rounded up to whole records: 30 + 5 bytes give (35 + 9) / 10 * 10 = 40, and
        // a file of 30 bytes stays at 30.
        EXPECT_EQ(pasta.bytes(Eventos::FicheiroPresencas(evento)).size(),
                  (c.bytes.size() + PresencaEvento::length - 1) / PresencaEvento::length * PresencaEvento::length);
    }
    // As created, as saved, and empty: no damage.
    for (const QByteArray& bytes : {criado, gravado, QByteArray()}) {
        TempDataFolder pasta;
        pasta.writeBytes(Eventos::FicheiroPresencas(evento), bytes);
        EXPECT_FALSE(Eventos::Carregar(evento).danificado);
    }
}

// The grid's texts are checked cell by cell, with the cleaned number, the mark, the member's code,
// the balance in Portuguese form and the validity. The rows follow the member file, so number 7
// comes after number 12.
TEST(SeleccaoSms, GridRowsAsTheSelectionWindowShowsThem)
{
    const Relogio relogio(QDate(2024, 3, 10));
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    const auto socio = [&](const char* nome, const char* numero, const char* telemovel) {
        const int n = b.member(QString::fromUtf8(nome), QString::fromLatin1(numero));
        b.ficha(n).Telemovel = QString::fromLatin1(telemovel);
        b.ficha(n).Categoria = 1;
        return n;
    };
    const int joao = socio("João Gonçalves", "12", " 912.345,678 ");
    // Ten digits that begin with 1 are enough to be listed but make no mobile number, so Ana's row
    // has the cross and a 0.
    const int ana = socio("Ana", "7", "1234567890");
    socio("Curto", "8", "91234567");  // fewer than nine characters: not listed
    const int rui = socio("Rui Sá", "13", "96 123 45 67");
    b.debit(joao, "01-01-2024", 1234.5);
    b.credit(rui, "01-01-2024", 5);
    b.write();

    SeleccaoSms::Criterios cr;
    cr.socioAte = 100;
    // The lower bound goes below zero to take in Rui, who is 5 euros in credit; the default one
    // would leave him out.
    cr.saldoDe = -100;
    cr.saldoAte = 2000;
    // Nine columns; in the expected rows column 5 holds the balance and column 6 the validity as
    // "1" or "0", while the last two are empty.
    const SeleccaoSms::ColunasGrelha g{9, 5, 6, QStringLiteral("✔"), QStringLiteral("✖")};
    const PackedRows linhas = SeleccaoSms::ConsultarGrelha(cr, g);
    ASSERT_EQ(linhas.rows(), 3);
    // Gathers one row's nine cells, so that a wrong cell shows up in the test's output beside its
    // neighbours.
    const auto linha = [&](int r) {
        QStringList l;
        for (int c = 0; c < 9; ++c)
            l << linhas.text(r, c);
        return l;
    };
    EXPECT_EQ(linha(0), (QStringList{"12", "João Gonçalves", "912345678", "✔", QString::number(joao), "1.234,50 €", "1",
                                     "", ""}));
    EXPECT_EQ(linha(1), (QStringList{"7", "Ana", "1234567890", "✖", QString::number(ana), "0,00 €", "0", "", ""}));
    EXPECT_EQ(linha(2), (QStringList{"13", "Rui Sá", "961234567", "✔", QString::number(rui), "-5,00 €", "1", "", ""}));
}

// "socsave2.dbf" cut inside its last record: whether that member has an
// e-mail cannot be known, so a selection of members without one leaves him
// out and says so, whether his address was there or not.
TEST(SeleccaoSms, AMemberWhoseEmailRecordIsCutIsLeftOutOfTheMembersWithoutEmailAndTold)
{
    // Both runs must end alike: once the record is cut, what it held before can no longer matter.
    for (const bool tinhaEmail : {true, false}) {
        SCOPED_TRACE(tinhaEmail ? "had an address" : "had none");
        const Relogio relogio(QDate(2024, 3, 10));
        TempDataFolder pasta;
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        for (const char* nome : {"A", "B", "C"}) {
            const int n = b.member(QString::fromUtf8(nome));
            b.ficha(n).Telemovel = "912 345 678";
            b.ficha(n).Categoria = 1;
        }
        b.email(1, "a@exemplo.pt");
        if (tinhaEmail)
            b.email(3, "c@exemplo.pt");
        else
            b.email(3, "");
        // Gives member 3 a total other than zero, so that zeroing his record further down really
        // changes it.
        b.debit(3, "01-01-2024", 5);
        b.write();
        QFile segunda(pasta.path() + QStringLiteral("/socsave2.dbf"));
        // Record 3 covers bytes 224 to 335. Taking 40 away leaves 72 of its 112 bytes, while
        // records 1 and 2 stay whole. Even an empty address has to have made a third record, or
        // the cut would fall on member 2.
        ASSERT_EQ(segunda.size(), 3 * 112);
        ASSERT_TRUE(segunda.resize(3 * 112 - 40));

        SeleccaoSms::Criterios cr;
        cr.socioAte = 3;
        QString aviso;
        QStringList nomes;
        for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(cr, {}, nullptr, &aviso))
            nomes << l.nome;
        // A has an address and is out for that reason, B is known to have none, and C cannot be
        // told either way. Listing C could send a message to someone the selection was meant to
        // leave out.
        EXPECT_EQ(nomes, QStringList({"B"}));
        EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 3:"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("registo nº 3 do ficheiro \"socsave2.dbf\" está cortado")))
            << aviso.toStdString();

        // Asked for every member, the address does not matter: he is listed.
        cr.soSemEmail = false;
        nomes.clear();
        for (const SeleccaoSms::Linha& l : SeleccaoSms::Consultar(cr, {}, nullptr, &aviso))
            nomes << l.nome;
        EXPECT_EQ(nomes, QStringList({"A", "B", "C"}));
        // The same variable held the warning from the query before, so this also shows that a
        // query clears it when it has nothing to tell.
        EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();

        // His balance unknown too (his totals zeroed): still told, not dropped unsaid.
        {
            QFile totais(pasta.path() + QStringLiteral("/socccr.db_"));
            // The totals have records of 34 bytes, so 2 * 34 = 68 is where member 3's begins.
            ASSERT_TRUE(totais.open(QIODevice::ReadWrite) && totais.seek(2 * 34));
            ASSERT_EQ(totais.write(QByteArray(34, '\0')), 34);
        }
        cr.soSemEmail = true;
        QStringList semSaldo;
        // B is the one row left. Member 3 is reported through the e-mail warning, and semSaldo
        // stays empty, so his two unknowns do not make two notices.
        EXPECT_EQ(SeleccaoSms::Consultar(cr, {}, &semSaldo, &aviso).size(), 1);
        EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 3:"))) << aviso.toStdString();
        EXPECT_TRUE(semSaldo.isEmpty());
    }
}
