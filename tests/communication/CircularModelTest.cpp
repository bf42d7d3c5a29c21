// Circular letters without a window: the keyword values and the merge, the
// recipient criteria, the lookups and the selection files.
#include "communication/model/CriteriosCircular.h"
#include "communication/model/ImpressaoCircular.h"
#include "communication/model/LocalizarSocio.h"
#include "communication/model/PalavrasChave.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "layouts/model/SeleccaoSocios.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The day the tests of this file take as today. Being 25 December, it lets a birthday or a
// movement dated 26-12 fall just outside and one dated 25-12 just inside, so the edges of the age
// and balance rules can be checked a day apart.
const QDate Natal(2020, 12, 25);  // a Friday

// Holds the clock at ten in the morning of that day for the length of one test. The destructor
// releases it even when an ASSERT leaves the test early, so the pinned date cannot leak into the
// next test. Declared before the data folder, it is destroyed after it.
struct RelogioNatal {
    RelogioNatal() { Clock::pin(QDateTime(Natal, QTime(10, 0))); }
    ~RelogioNatal() { Clock::unpin(); }
};

// Looks a keyword up by its exact text, brackets and case included, and gives the first match. The
// merge ignores case; this helper does not.
QString valor(const PalavrasChave::Valores& valores, const char* palavra)
{
    for (const PalavrasChave::Valor& v : valores)
        if (v.palavra == QLatin1String(palavra))
            return v.valor;
    // A visible marker, not an empty string: [Telemovel] is expected to be present with an empty
    // value, and a keyword missing from the list must not pass for that.
    return QStringLiteral("<sem valor>");
}

// Merges into a scratch document and gives back its plain text. Formatting is lost here, so the
// check that a value keeps the keyword's look builds a document of its own.
QString juntar(const QString& carta, const PalavrasChave::Valores& valores)
{
    QTextDocument d;
    d.setPlainText(carta);
    PalavrasChave::Juntar(d, valores);
    return d.toPlainText();
}

}  // namespace

TEST(PalavrasChave, PrefixoFollowsTheFirstLetterOfTheSex)
{
    // The case of the first letter does not matter, but a leading blank counts as that letter: "
    // Masculino" gets the same general form as a company, an unlisted sex or an empty field.
    const struct {
        const char* sexo;
        const char* prefixo;
    } casos[] = {{"Masculino", "Exmº Sr."},       {"masculino", "Exmº Sr."},       {"Feminino", "Exmª Srª."},
                 {"Empresa", "Exmº(s) Sr(s)"},    {"Outro", "Exmº(s) Sr(s)"},      {"", "Exmº(s) Sr(s)"},
                 {" Masculino", "Exmº(s) Sr(s)"}};
    for (const auto& c : casos)
        EXPECT_EQ(PalavrasChave::Prefixo(QString::fromUtf8(c.sexo)), QString::fromUtf8(c.prefixo)) << c.sexo;
}

TEST(PalavrasChave, AMembersValuesWithAccentsAndEmptyFields)
{
    RelogioNatal relogio;
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    // The second argument is the member number that [NSocio] must show; it differs from the code
    // returned, which is what finds the record in the file.
    const int ana = b.member("  João   ", "17");  // a one-word name with blanks around it
    b.ficha(ana).Morada = "Rua do Ç, 3";
    b.ficha(ana).Sexo = "Masculino";
    b.ficha(ana).DataAdmissao = "01-02-2003";
    b.write();
    // Read back from the written file, so the values are built from fields as the fixed-length
    // record holds them and not from what the test typed.
    FichaSocio s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(ana);
    // The balance is handed over in cents and not looked up: -123450 must come out as -1.234,50 €,
    // with the thousands point, the decimal comma and the sign.
    const PalavrasChave::Valores v = PalavrasChave::ValoresSocio(s, Saldo::Sabido(-123450), "Efectivo", Natal);
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(valor(v, "[DataDia]"), QStringLiteral("Sexta-feira, 25 de Dezembro de 2020"));
    EXPECT_EQ(valor(v, "[DataLc]"), QStringLiteral("25 de Dezembro de 2020"));
    // The blanks around the stored name are dropped, and with a single word both [Nome1] and
    // [Nome2] give that word instead of one of them staying empty.
    EXPECT_EQ(valor(v, "[Nome]"), QStringLiteral("João"));
    EXPECT_EQ(valor(v, "[Nome1]"), QStringLiteral("João"));
    EXPECT_EQ(valor(v, "[Nome2]"), QStringLiteral("João"));
    EXPECT_EQ(valor(v, "[Saldo]"), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(valor(v, "[NSocio]"), QStringLiteral("17"));
    EXPECT_EQ(valor(v, "[Telemovel]"), QString());
    // Keywords are found whatever their case. The empty [Contrib] leaves nothing behind, not even
    // its brackets, so the blank before it meets the bar: "01-02-2003 |Efectivo".
    EXPECT_EQ(juntar("[nome] mora em [MORADA]; [Admitido] [Contrib]|[Categoria]", v),
              QStringLiteral("João mora em Rua do Ç, 3; 01-02-2003 |Efectivo"));
}

TEST(PalavrasChave, TheMergeNeverSearchesAValueAgain)
{
    // The first value contains keywords itself. If inserted text were searched again, its [Morada]
    // would turn into Rua A and its [nome] would expand into itself without end. [Nome1] has no
    // value in this list, so it stays as typed and is not taken for [Nome] with a 1 after it.
    const PalavrasChave::Valores v = {{"[Nome]", "Ana [Morada] [nome]"}, {"[Morada]", "Rua A"}};
    EXPECT_EQ(juntar("[Nome]: [Morada] [Nome1]", v), QStringLiteral("Ana [Morada] [nome]: Rua A [Nome1]"));
    EXPECT_EQ(juntar("[NOME]", v), QStringLiteral("Ana [Morada] [nome]"));  // first character of the letter

    QTextDocument carta;
    carta.setHtml("<p>Caro <b>[Nome]</b>, até breve</p>");
    PalavrasChave::Juntar(carta, {{"[Nome]", "Rui"}});
    QTextCursor c(&carta);
    // "Caro " fills positions 0 to 4, so the R of Rui is the character at 5. A cursor reports the
    // format of the character before it, hence 6 to read the R.
    c.setPosition(6);
    EXPECT_TRUE(c.charFormat().fontWeight() == QFont::Bold);  // the value keeps the keyword's look
    EXPECT_EQ(carta.toPlainText(), QStringLiteral("Caro Rui, até breve"));

    QTextDocument vazia;
    EXPECT_TRUE(PalavrasChave::SemTexto(vazia));
    // Each temporary cursor starts at the beginning of the document, so the blanks and later the x
    // go in before the picture. Only the x makes the letter count as having text.
    QTextCursor(&vazia).insertImage(QImage(4, 4, QImage::Format_RGB32));
    QTextCursor(&vazia).insertText(QStringLiteral(" \n "));
    EXPECT_TRUE(PalavrasChave::SemTexto(vazia));  // a picture alone is no text
    QTextCursor(&vazia).insertText(QStringLiteral("x"));
    EXPECT_FALSE(PalavrasChave::SemTexto(vazia));
}

TEST(PalavrasChave, PreviewBalanceComesFromTheAccountTotals)
{
    RelogioNatal relogio;
    TempDataFolder pasta;
    DataFolderBuilder b;
    const int ana = b.member("Ana Silva");
    b.debit(ana, "01-12-2020", 10);
    b.debit(ana, "26-12-2020", 5);  // tomorrow: in the totals, not in the printed balance
    b.annul(b.debit(ana, "02-12-2020", 100));
    b.write();
    // 10 + 5 = 15,00: the movement of the 26th is in the account totals already and the annulled
    // 100 is not. A balance taken from the ledger up to today would read 10,00 here.
    EXPECT_EQ(valor(ImpressaoCircular::ValoresPrevisao(Natal), "[Saldo]"), QStringLiteral("15,00 €"));
}

namespace {

// The criteria panel as it opens, over a folder of `ultimo` members.
CriteriosCircular::Criterios abertura(double ultimo)
{
    // The e-mail criterion is not set, so its default stands; under it members with an e-mail
    // address or a mobile number are dropped. Tests that want another choice set it themselves.
    CriteriosCircular::Criterios c;
    c.desdeNumero = 1;
    c.ateNumero = ultimo;
    c.categoriaDe = 1;
    c.categoriaAte = 1;
    c.cobradorDe = 0;
    c.cobradorAte = 123;
    // The sex bounds are texts in alphabetical order, not a choice from a list: "Empresa" and an
    // empty field sort before "Feminino" and fall out, while "Masculino" lies between the two
    // bounds.
    c.sexoDe = "Feminino";
    c.sexoAte = "Outro";
    c.idadeDe = 0;
    c.idadeAte = 100;
    c.saldoDe = 0;
    c.saldoAte = 9999;
    return c;
}

// Keeps the order of the lines, so comparing names also checks the order of the selection.
QStringList nomes(const QList<CriteriosCircular::Linha>& linhas)
{
    QStringList n;
    for (const auto& l : linhas)
        n << l.nome;
    return n;
}

}  // namespace

TEST(CriteriosCircular, TheOpeningCriteriaDropWhomTheySay)
{
    RelogioNatal relogio;
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    b.collector(123, "Cobrador Cento e Vinte e Três");
    // Each member created with this misses at most one of the opening criteria, so a name that
    // wrongly appears or vanishes points to a single rule. The code is returned for those who
    // still need a movement, a contact or a collector.
    const auto socio = [&](const char* nome, const char* sexo, const char* nascimento) {
        const int n = b.member(QString::fromUtf8(nome));
        b.ficha(n).Sexo = QString::fromUtf8(sexo);
        b.ficha(n).DataNascimento = QString::fromUtf8(nascimento);
        return n;
    };
    socio("Passa", "Feminino", "25-12-1920");       // 100 today
    socio("Empresa", "Empresa", "01-01-1990");
    socio("Sem sexo", "", "01-01-1990");
    socio("Centenário", "Masculino", "24-12-1919");  // 101 today
    const int devedor = socio("Credor", "Masculino", "01-01-1990");
    b.credit(devedor, "01-01-2020", 1);             // balance -1
    const int rico = socio("Deve muito", "Outro", "01-01-1990");
    // One cent above the upper bound of 9999, so an amount rounded to whole euros before the
    // comparison would let this member in.
    b.debit(rico, "01-01-2020", 9999.01);
    const int mail = socio("Com mail", "Feminino", "01-01-1990");
    b.email(mail, "a @b.pt");
    const int tel = socio("Com telemóvel", "Feminino", "01-01-1990");
    // The blanks around the digits do not make the field empty: the member counts as having a
    // mobile number.
    b.ficha(tel).Telemovel = " 912 ";
    socio("Sem data", "M asculino", "31-02-1990");  // no date: aged 0
    const int cobrado = socio("Cobrado", "Outro", "26-12-1920");      // 99 until tomorrow
    b.assignCollector(cobrado, 123);
    b.write();

    CriteriosCircular::Criterios c = abertura(10);
    // Ten members were created and these are the first, ninth and tenth: the list follows the
    // member code and not the alphabet.
    const QStringList esperados = {"Passa", "Sem data", "Cobrado"};
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), esperados);
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), esperados);  // the same list again

    c.cobradorAte = 12;  // a bound read as 12 would leave collector 123 out
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), (QStringList{"Passa", "Sem data"}));
    c = abertura(10);
    c.idadeDe = 10;
    // A date that cannot be read gives age 0, which the opening range from 0 accepts. Raising the
    // lower bound to 10 is what drops "Sem data".
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), (QStringList{"Passa", "Cobrado"}));
    c = abertura(10);
    c.email = CriteriosCircular::Email::ComEmail;
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), QStringList{"Com mail"});
    c.email = CriteriosCircular::Email::SemEmail;
    // This choice looks at the e-mail alone, so the member with a mobile number comes back, while
    // the one with an address stays out.
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(c, Natal)), (QStringList{"Passa", "Com telemóvel", "Sem data", "Cobrado"}));
    // The range now runs from 20 to 10. A reversed range selects nobody and is not an error.
    c.desdeNumero = 20;
    EXPECT_TRUE(CriteriosCircular::Seleccionar(c, Natal).isEmpty());

    const auto linhas = CriteriosCircular::Seleccionar(abertura(10), Natal);
    // The third line is the member with the collector. He was created without a number of his own,
    // so his number is his code written as text.
    EXPECT_EQ(linhas[2].codInt, cobrado);
    EXPECT_EQ(linhas[2].numSocio, QString::number(cobrado));
}

// The member counter damaged, or behind the member file: no selection can be
// trusted to hold every member, and the user is told why instead of shown none.
TEST(CriteriosCircular, ADamagedOrLaggingMemberCounterIsToldNeverAnEmptySelection)
{
    RelogioNatal relogio;
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (const char* nome : {"Ana", "Bruno", "Carla"})
        b.ficha(b.member(QString::fromUtf8(nome))).Sexo = "Feminino";
    b.write();
    // The file holds three members. A counter that is no number or no whole number is told as
    // damaged; 1 is a proper count but lies behind the three records, and gets the other wording.
    const struct {
        double contador;
        const char* diz;
    } casos[] = {{std::nan(""), "danificado"}, {1.5, "danificado"}, {1, "está atrás"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contador);
        // Only the counter is overwritten, and each case replaces the one before, so the member
        // file stays the same throughout.
        ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(c.contador));
        try {
            const auto linhas = CriteriosCircular::Seleccionar(abertura(10), Natal);
            ADD_FAILURE() << linhas.size() << " selected";
        } catch (const RaisedFailure& e) {
            EXPECT_TRUE(e.failure.text.contains(ContadorCodInt::fileName)) << e.failure.text.toStdString();
            EXPECT_TRUE(e.failure.text.contains(QString::fromUtf8(c.diz))) << e.failure.text.toStdString();
        }
    }
    // With the counter back at 3 the same folder gives all three, which shows that the failures
    // came from the counter alone.
    ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(3));
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(abertura(10), Natal)), (QStringList{"Ana", "Bruno", "Carla"}));
}

TEST(CriteriosCircular, AgeCountsTheBirthdayByMonthAndDay)
{
    // The age is the difference of the years, less one while the birthday is still to come:
    // 26-12-2000 gives 20 - 1 = 19. A leap-day birth needs no 29 February in the current year, and
    // an empty or impossible date gives 0.
    const struct {
        const char* nascimento;
        int idade;
    } casos[] = {{"25-12-2000", 20}, {"26-12-2000", 19}, {"01-01-2000", 20}, {"29-02-2000", 20},
                 {"", 0},            {"31-13-2000", 0},  {"xx-yy-zzzz", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(CriteriosCircular::Idade(QString::fromUtf8(c.nascimento), Natal), c.idade) << c.nascimento;
}

TEST(SaldosCircular, TheLettersBalancesLeaveOutTomorrowAndAnnulledAndNoOneElseIsRead)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    const int ana = b.member("Ana"), rui = b.member("Rui"), eva = b.member("Eva");
    b.debit(ana, "01-12-2020", 10);
    b.credit(ana, "25-12-2020", 4);   // today counts
    b.debit(ana, "26-12-2020", 100);  // tomorrow does not
    b.annul(b.debit(ana, "02-12-2020", 7));
    b.debit(rui, "24-12-2020", 3);
    b.debit(eva, "01-12-2020", 50);
    b.write();

    // The balances a letter states: the ledger up to today, as the run reads it.
    const Saldos carta = Saldos::DoDiario(Natal, 0, {double(ana), double(rui)});
    // 10,00 - 4,00 = 6,00, that is 600 cents; the 100,00 of the 26th and the annulled 7,00 are
    // left out.
    EXPECT_EQ(carta.de(ana).centimos(), 600);
    EXPECT_EQ(carta.de(rui).centimos(), 300);
    EXPECT_FALSE(carta.de(eva).conhecido());  // not among the recipients: never taken for 0
    // Without a list of codes every account is summed, so Eva, unknown in the narrower reading,
    // now has her 50,00.
    const Saldos todos = Saldos::DoDiario(Natal);
    EXPECT_EQ(todos.de(ana).centimos(), 600);
    EXPECT_EQ(todos.de(rui).centimos(), 300);
    EXPECT_EQ(todos.de(eva).centimos(), 5000);
    // Codes outside the table ask for nothing and break nothing.
    EXPECT_EQ(Saldos::DoDiario(Natal, 0, {-1, 99, double(ana)}).de(ana).centimos(), 600);
}

TEST(LocalizarSocio, FindsTheFirstValidMemberByTheExactText)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    // Created first and with the same telephone as Rui: a search that stopped at the first match
    // without looking at the cancellation would return this member.
    const int anulado = b.member("Anulado", "7");
    b.ficha(anulado).Telefone = "219";
    b.cancel(anulado);
    const int rui = b.member("Rui", "8");
    // The blanks are in the stored field, and the search for "219" must still find it. Blanks are
    // dropped from the record's side only, not from the text typed.
    b.ficha(rui).Telefone = " 219 ";
    b.ficha(rui).NIF = "123456789";
    b.write();
    using LocalizarSocio::Campo;
    EXPECT_EQ(LocalizarSocio::Procurar(Campo::Telefone, "219")->Nome, QStringLiteral("Rui"));
    EXPECT_FALSE(LocalizarSocio::Procurar(Campo::Telefone, "219 "));  // a trailing blank typed finds nothing
    EXPECT_EQ(LocalizarSocio::Procurar(Campo::NIF, "123456789")->CodInt, rui);
    EXPECT_FALSE(LocalizarSocio::Procurar(Campo::NumSocio, "7"));  // cancelled
    EXPECT_EQ(LocalizarSocio::NaoEncontrado(Campo::Telemovel), QStringLiteral("Nº de Telemóvel não atribuido."));
}

TEST(SeleccaoSocios, AppendsQuotedLinesAndReadsEveryQuotedItem)
{
    TempDataFolder pasta;
    const QString crv = pasta.file("lista.crv");
    // The call returns a failure, if there is one, hence ASSERT_FALSE. The second call must add to
    // the file and not replace it, and repeated codes are kept both in the file and on reading.
    ASSERT_FALSE(SeleccaoSocios::Acrescentar(crv, {3, 12}));
    ASSERT_FALSE(SeleccaoSocios::Acrescentar(crv, {3, 12}));
    EXPECT_EQ(pasta.bytes("lista.crv"), QByteArray("\"3\"\r\n\"12\"\r\n\"3\"\r\n\"12\"\r\n"));
    EXPECT_EQ(SeleccaoSocios::LerFicheiro(crv, 12).codigos, (QList<qint64>{3, 12, 3, 12}));

    // With 12 as the highest code, 5 is taken; 0, 13, x, 2.5, the unquoted line and -1 are the six
    // ignored. The last item has no closing quote, yet the end of the file ends it and 9 is taken.
    pasta.writeBytes("mau.crv", "\"5\"\r\n\"0\"\r\n\"13\"\r\n\"x\"\r\n\"2.5\"\r\nlixo\r\n\"-1\"\"7\"\n\"9");
    const SeleccaoSocios::Lidos l = SeleccaoSocios::LerFicheiro(pasta.file("mau.crv"), 12);
    // A quoted item ends at its closing quote and the rest of that line is skipped ("7").
    EXPECT_EQ(l.codigos, (QList<qint64>{5, 9}));
    EXPECT_EQ(l.ignorados, 6);
    EXPECT_FALSE(l.falha);
    // A file that cannot be opened sets the failure, whereas bad items inside a readable file are
    // only counted.
    EXPECT_TRUE(SeleccaoSocios::LerFicheiro(pasta.file("nenhum.crv"), 12).falha);
}

// "socsave2.dbf" cut inside Eva's record: where the e-mail decides she is in
// neither list, and that is told; with any e-mail she is listed.
TEST(CriteriosCircular, AMemberWhoseSecondRecordIsCutIsLeftOutWhereTheEmailDecidesAndTold)
{
    RelogioNatal relogio;
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60);
    for (const char* nome : {"Ana", "Rui", "Eva"}) {
        const int n = b.member(QString::fromUtf8(nome));
        b.ficha(n).Sexo = QStringLiteral("Feminino");
        b.ficha(n).DataNascimento = QStringLiteral("01-01-1990");
    }
    b.email(1, "ana@exemplo.pt").email(3, "eva@exemplo.pt");
    // A balance of 10,00 lies within the opening range, so nothing but the cut record can keep Eva
    // out.
    b.debit(3, "01-12-2020", 10);
    b.write();
    // Two whole records and 30 bytes of the third: Ana's and Rui's stay readable and only Eva's is
    // cut.
    ASSERT_TRUE(QFile::resize(pasta.file(FichaSocio2::fileName), 2 * FichaSocio2::length + 30));

    struct Caso {
        CriteriosCircular::Email email;
        QStringList nomes;
        bool dito;
    } casos[] = {
        {CriteriosCircular::Email::ComEmail, {"Ana"}, true},
        {CriteriosCircular::Email::SemEmail, {"Rui"}, true},
        {CriteriosCircular::Email::SemEmailNemTelemovel, {"Rui"}, true},
        {CriteriosCircular::Email::Todos, {"Ana", "Rui", "Eva"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.email));
        CriteriosCircular::Criterios criterios = abertura(10);
        criterios.email = c.email;
        QString aviso;
        // The two null pointers are the lists of members without balance and of movements without
        // member, not wanted here; the last argument receives the notice about the unreadable
        // record.
        EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(criterios, Natal, {}, nullptr, nullptr, &aviso)), c.nomes);
        EXPECT_EQ(aviso.contains(QStringLiteral("sócio Nº 3: o seu registo nº 3 do ficheiro \"socsave2.dbf\"")), c.dito)
            << aviso.toStdString();
    }
    // Her balance unknown too (her totals zeroed): still told, not dropped unsaid.
    {
        // Zeroes the third record of the account totals, which is Eva's. The braces matter: the
        // file is closed, and so written out, before the selection reads it.
        QFile totais(pasta.file(ContaCorrente::fileName));
        ASSERT_TRUE(totais.open(QIODevice::ReadWrite) && totais.seek(2 * ContaCorrente::length));
        ASSERT_EQ(totais.write(QByteArray(ContaCorrente::length, '\0')), ContaCorrente::length);
    }
    CriteriosCircular::Criterios criterios = abertura(10);
    criterios.email = CriteriosCircular::Email::ComEmail;
    QString aviso;
    EXPECT_EQ(nomes(CriteriosCircular::Seleccionar(criterios, Natal, {}, nullptr, nullptr, &aviso)),
              QStringList{"Ana"});
    // Two reasons now keep her out, and the one concerning the e-mail must still be reported
    // although her balance fails as well.
    EXPECT_TRUE(aviso.contains(QStringLiteral("sócio Nº 3:"))) << aviso.toStdString();
}
