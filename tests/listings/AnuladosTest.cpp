// The cancelled members: the reasons file and its safe save, the listing's
// criteria, the readmission's one-record write and its refusals, and the
// print's pages of 42 rows.
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "listings/model/SociosAnulados.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoGenerator.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace SociosAnulados;

namespace {

// Builds small member files in a temporary folder, runs the cancelled-members functions on them
// and compares the returned rows, the raw bytes on disk and the spooled print texts. Each test
// gets its own folder and a clock pinned to 10 March 2026, so the results don't depend on the day
// of the run. Data prepared through the builder reaches the functions only after write(), and a
// print is read back only once its spool is closed. TearDown runs before the folder member is
// destroyed, so the spool is closed while its folder still exists.
struct Anulados : ::testing::Test {
    TempDataFolder folder;
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    // A lock attempt that succeeds at once. The tests of a busy server pass a lambda returning
    // false instead.
    static ServerLock::Take livre()
    {
        return [] { return true; };
    }
    static Filtro padrao()
    {
        Filtro f;
        f.admitidoDe = "01-01-1900";
        f.admitidoAte = "10-03-2026";
        f.demitidoDe = "01-01-2026";
        f.demitidoAte = "10-03-2026";
        f.criterioDe = "";
        // The upper bound is the last reason in the sorted list, read from the data folder, so the
        // reasons must be written before padrao() is called. With no reasons, value(-1) gives an
        // empty string rather than failing.
        f.criterioAte = ListaCriterios().value(ListaCriterios().size() - 1);
        return f;
    }
    static QStringList nomes(const std::vector<QStringList>& l)
    {
        QStringList t;
        for (const QStringList& r : l)
            t << r.value(2).trimmed();
        return t;
    }
};

}  // namespace

TEST_F(Anulados, RecordLayoutsAtTheirOffsets)
{
    // A 2-byte number and a 30-byte text padded with spaces make 32 bytes. The cancellation record
    // below is an 8-byte double, a 2-byte reason number and a 10-byte date, 20 in all.
    QByteArray crit = recordBytes(CriterioAnulacao{0, "Falta de pagamento"});
    ASSERT_EQ(crit.size(), 32);
    EXPECT_EQ(crit.mid(0, 2), QByteArray(2, '\0'));
    EXPECT_EQ(crit.mid(2, 30), QByteArray("Falta de pagamento").leftJustified(30, ' '));
    const QByteArray a = recordBytes(AnulacaoSocio{7, 3, "02-02-2026"});
    ASSERT_EQ(a.size(), 20);
    EXPECT_EQ(a.mid(0, 8), layout::f64(7));
    EXPECT_EQ(a.mid(8, 2), layout::i16(3));
    EXPECT_EQ(a.mid(10, 10), QByteArray("02-02-2026"));
}

TEST_F(Anulados, ListingCriteriaDatesReasonsInTextOrderAndIgnoring)
{
    DataFolderBuilder b;
    b.cancellationReason(1, "Falecimento");
    b.cancellationReason(2, "Mudou de terra");
    b.cancellationReason(3, "desistência");
    b.cancellationReason(4, "   ");
    const int ana = b.member("Ana", "1");
    const int rui = b.member("Rui", "2");
    const int eva = b.member("Eva", "3");
    // Cancelled like the others but given no cancellation record, so only a query that ignores the
    // criteria finds this member.
    const int semRegisto = b.member("Sem Registo", "4");
    const int antigo = b.member("Antigo", "5");
    const int fora = b.member("Código Fora", "6");
    b.member("Activo", "7");
    for (const int c : {ana, rui, eva, semRegisto, antigo, fora})
        b.cancel(c);
    for (const int c : {ana, rui, eva, semRegisto, antigo, fora})
        b.ficha(c).DataAdmissao = "05-05-2000";
    b.cancellation(ana, 1, "02-02-2026");
    b.cancellation(rui, 2, "03-03-2026");
    b.cancellation(eva, 3, "04-01-2026");
    // Before the default lower date of 01-01-2026, so the date range alone drops this member; the
    // reason is the same as Ana's.
    b.cancellation(antigo, 1, "15-06-2025");
    b.cancellation(fora, 11, "05-02-2026");
    b.debit(ana, "01-01-2026", 1234.5);
    b.write();

    // Sorted without regard to case; blank reasons skipped.
    EXPECT_EQ(ListaCriterios(), (QStringList{"desistência", "Falecimento", "Mudou de terra"}));
    // The default range ends at "Mudou de terra" and takes "desistência" (small d), listed before it.
    std::vector<QStringList> l = Consultar(padrao());
    EXPECT_EQ(nomes(l), (QStringList{"Ana", "Rui", "Eva", "Código Fora"}));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].mid(3, 3), (QStringList{"05-05-2000", "02-02-2026", "Falecimento"}));
    EXPECT_EQ(l[0][8], "1.234,50");
    // A reason number outside 1..10 shows no reason.
    EXPECT_EQ(l[3][5], "");

    Filtro f = padrao();
    f.ignorar = true;
    // Ignoring lifts both the date and the reason criteria, but not the cancelled status: "Activo"
    // stays out.
    EXPECT_EQ(nomes(Consultar(f)), (QStringList{"Ana", "Rui", "Eva", "Sem Registo", "Antigo", "Código Fora"}));
    const std::vector<QStringList> todos = Consultar(f);
    // Without a record: no date, no reason.
    EXPECT_EQ(todos[3].mid(4, 2), (QStringList{"", ""}));
    f = padrao();
    f.criterioDe = "Mudou";
    // "Mudou" sorts before the longer "Mudou de terra", so that reason is inside the range, while
    // "desistência" and "Falecimento" fall below it. The member with reason number 11 is dropped
    // too.
    EXPECT_EQ(nomes(Consultar(f)), (QStringList{"Rui"}));
    EXPECT_EQ(Contagem(3), "Nº de Sócios Anulados.:3");
}

TEST_F(Anulados, ReasonsSaveWholeTenRecordsAndAFailedSaveLeavesTheOldFile)
{
    DataFolderBuilder b;
    b.cancellationReason(1, "Antigo");
    b.write();
    Criterios t;
    t[0] = "Falecimento";
    // Ten characters more than the field holds; the read below expects the first 30.
    t[9] = QString(40, u'x');
    // A Failure tests true when something went wrong, so ASSERT_FALSE here means the save
    // succeeded.
    ASSERT_FALSE(GravarCriterios(t, livre()));
    const QByteArray gravado = folder.bytes(CriterioAnulacao::fileName);
    ASSERT_EQ(gravado.size(), 320);
    EXPECT_EQ(LerCriterios()[0], "Falecimento");
    EXPECT_EQ(LerCriterios()[9], QString(30, u'x'));
    EXPECT_EQ(LerCriterios()[1], "");

    // A full disk: the old file stays whole, the reason is told.
    t[0] = "Novo";
    {
        // The file needs 320 bytes, so a limit of 100 stops the save partway. The braces confine
        // the limit to this one attempt.
        FileSizeLimit cheio(100);
        ASSERT_TRUE(cheio.active());
        const Failure f = GravarCriterios(t, livre());
        EXPECT_TRUE(f);
    }
    EXPECT_EQ(folder.bytes(CriterioAnulacao::fileName), gravado);
    // The lock held elsewhere: nothing written, the busy text.
    const Failure ocupado = GravarCriterios(t, [] { return false; });
    EXPECT_EQ(ocupado.text, "O servidor está ocupado. Tente mais tarde.");
    EXPECT_EQ(folder.bytes(CriterioAnulacao::fileName), gravado);
}

TEST_F(Anulados, ReadmissionWritesOnlyStatusAndNumberAndRefusesANumberTakenMeanwhile)
{
    DataFolderBuilder b;
    // These active members hold the numbers up to 250, including 12, which Rui had before the
    // cancellation.
    for (int i = 1; i <= 250; ++i)
        b.member(QStringLiteral("Sócio %1").arg(i));
    const int ana = b.member("Ana", "300");
    const int rui = b.member("Rui", "12");
    b.cancel(ana).cancel(rui);
    b.write();

    // Rui's 12 went to an active member: the proposal is the highest + 1.
    EXPECT_EQ(ProporNumero("12").proposto, "251");
    EXPECT_TRUE(ProporNumero("12").tomado);
    EXPECT_EQ(ProporNumero("300").proposto, "300");

    const QByteArray antes = folder.bytes(FichaSocio::fileName);
    ASSERT_FALSE(Readmitir(ana, "300", livre()).falha);
    const QByteArray depois = folder.bytes(FichaSocio::fileName);
    ASSERT_EQ(depois.size(), antes.size());
    // Typed offsets: NumSocio at 8 (10 bytes), Estado at 720 (2 bytes).
    const qint64 base = qint64(ana - 1) * 722;
    // Compares the whole file, not just Ana's record, so a write that touched a neighbouring
    // record would show up as well. Only the number and status bytes of her record are skipped.
    for (qint64 i = 0; i < antes.size(); ++i) {
        const qint64 k = i - base;
        if ((k >= 8 && k < 18) || (k >= 720 && k < 722))
            continue;
        ASSERT_EQ(antes[i], depois[i]) << "byte " << i;
    }
    EXPECT_EQ(depois.mid(base + 8, 10), QByteArray("300       "));
    EXPECT_EQ(depois.mid(base + 720, 2), layout::i16(0));
    // Once active it is no longer readmitted.
    EXPECT_TRUE(Readmitir(ana, "301", livre()).falha);

    // Another workstation gives 251 away after the proposal: refused, 252 proposed.
    {
        // Records count from 1, so this renumbers the first active member to 251. The block closes
        // the file before the readmission opens it.
        RecordFile f(FichaSocio::fileName, FichaSocio::length);
        FichaSocio outro = f.read<FichaSocio>(1);
        outro.NumSocio = "251";
        ASSERT_TRUE(f.write(1, outro));
    }
    // Taken after the other workstation's write, so a later difference could come only from the
    // readmission.
    const QByteArray antesRui = folder.bytes(FichaSocio::fileName);
    const Readmissao r = Readmitir(rui, "251", livre());
    EXPECT_EQ(r.falha.text, TextoNumeroTomado);
    ASSERT_TRUE(r.proposto);
    // Ana is active again with number 300, which is now the highest, so the next proposal is 301.
    EXPECT_EQ(*r.proposto, "301");
    EXPECT_EQ(folder.bytes(FichaSocio::fileName), antesRui);
    // The lock held elsewhere: nothing written.
    EXPECT_EQ(Readmitir(rui, "999", [] { return false; }).falha.text, "O servidor está ocupado. Tente mais tarde.");
    EXPECT_EQ(folder.bytes(FichaSocio::fileName), antesRui);
}

TEST_F(Anulados, PrintHolds42RowsAPageWithinThePrintsReasonRange)
{
    // Prints n rows whose reasons alternate, "Falecimento" on odd rows and "Mudou" on even ones,
    // and returns the page count with the spooled texts. The print asks for rows from 1, hence the
    // r - 1. The spool name joins the row count and the lower reason, so the two 43-row prints use
    // separate files.
    const auto imprimir = [&](int n, const QString& de, const QString& ate, bool saldo) {
        std::vector<QStringList> l;
        for (int i = 1; i <= n; ++i)
            l.push_back({QString::number(i), QString::number(i), "Nome", "01-01-2000", "01-01-2026",
                         i % 2 ? "Falecimento" : "Mudou", "0", "0", "1,00"});
        const QString nome = QStringLiteral("a%1%2.tmp").arg(n).arg(de);
        const int p = Imprimir(
            n, [&](int r, int c) { return l.at(size_t(r - 1)).value(c); }, saldo, de, ate, folder.file(nome));
        ImpreCxTxt::closeSpool();
        return std::pair{p, ImpreCxTxt::readSpool(folder.file(nome))};
    };
    const auto rodapes = [](const QList<CxTxt>& cs) {
        QStringList t;
        for (const CxTxt& c : cs)
            if (c.Texto.startsWith("Página"))
                t << c.Texto;
        return t;
    };
    EXPECT_EQ(rodapes(imprimir(42, "", "Z", false).second), (QStringList{"Página nº1 de 1"}));
    const auto [p43, cs43] = imprimir(43, "", "Z", false);
    EXPECT_EQ(p43, 2);
    EXPECT_EQ(rodapes(cs43), (QStringList{"Página nº1 de 2", "Página nº2 de 2"}));
    // The print's own range: only "Mudou" rows (the even ones), 21 of 43.
    const auto [pm, csm] = imprimir(43, "Mudou", "Mudou", true);
    EXPECT_EQ(pm, 1);
    int linhas = 0;
    bool saldo = false;
    for (const CxTxt& c : csm) {
        // Adds one for each text that is exactly "Mudou"; a longer text containing the word is not
        // counted.
        linhas += c.Texto == u"Mudou";
        saldo = saldo || (c.Texto == u"Saldo C/c" && c.Esquerda == 18);
    }
    EXPECT_EQ(linhas, 21);
    EXPECT_TRUE(saldo);
    // Nothing in range: one page, announced as one.
    EXPECT_EQ(rodapes(imprimir(3, "X", "Y", false).second), (QStringList{"Página nº1 de 1"}));
}

TEST_F(Anulados, DemoDataGivesEveryCancelledMemberAReasonAndADate)
{
    DemoData::Options o;
    o.members = 300;
    o.years = 3;
    o.until = QDate(2026, 3, 10);
    ASSERT_TRUE(DemoData::generate(o));
    Filtro f;
    f.ignorar = true;
    const std::vector<QStringList> l = Consultar(f);
    // Without this check an empty listing would skip the loop and the test would pass having
    // checked nothing.
    ASSERT_FALSE(l.empty());
    for (const QStringList& r : l) {
        // Blank reasons are left out of the list, so a member shown without a reason fails here.
        EXPECT_TRUE(ListaCriterios().contains(r[5])) << qPrintable(r[5]);
        EXPECT_TRUE(Regional::parseDate(r[4])) << qPrintable(r[4]);
    }
}
