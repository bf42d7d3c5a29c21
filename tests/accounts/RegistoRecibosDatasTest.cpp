// The receipts register's search reads each header's date straight from its
// bytes when it is in the stored form; every other form must still give what
// the general date reading gives. And the annulment, failed at each of its
// writes in turn, leaves the receipt files as they were or wholly annulled.
#include "accounts/model/FormatosRapidos.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/RegistoRecibos.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/files/StoredDate.h"
#include "core/records/LedgerRecords.h"
#include "platform/fs/WriteFaults.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace RegistoRecibos;

namespace {

TEST(DatasGuardadas, TheStoredFormGivesTheDayNumberOfTheGeneralReading)
{
    const struct {
        QByteArray bytes;  // the field as stored, 10 bytes
        double dia;        // typed by hand; -1: whatever the general reading says, checked below
    } casos[] = {
        {"30-12-1899", 0},
        {"31-12-1899", 1},
        {"01-01-1900", 2},
        {"11-01-2026", 46033},
        {"14-12-2026", 46370},
        {"29-02-2024", 45351},
        {"18-05-1927", -1},
        {"01-01-0100", -1},
        // Impossible dates in the stored form are no date.
        {"29-02-2025", 0},
        {"29-02-1900", 0},
        {"31-04-2026", 0},
        {"00-01-2026", 0},
        {"15-13-2026", 0},
        {"15-00-2026", 0},
        // A year below 100 is no date to the general reading.
        {"01-01-0050", 0},
        {"01-01-0000", 0},
        // Other forms go the general way.
        {"1-1-2026  ", 46023},
        {"01/01/2026", 46023},
        {" 01-01-2026", -1},
        {"01-01-26  ", 46023},
        {"2026-01-15", 46037},
        {"01.01.2026", 46023},
        {"xx-01-2026", 0},
        {"01-01-20x6", 0},
        {"0\xb2-01-2026", 0},
        {QByteArray(10, ' '), 0},
        {QByteArray(10, '\0'), 0},
        {"??        ", 0},
    };
    for (const auto& c : casos) {
        const QString texto = RecordReader::decodeText(c.bytes);
        const double geral = ValorDatas::ValorData(texto);
        if (c.dia >= 0) {
            EXPECT_EQ(geral, c.dia) << c.bytes.toStdString();
        }
        EXPECT_EQ(storedDayNumber(QByteArrayView(c.bytes)), geral) << c.bytes.toStdString();
        EXPECT_EQ(storedDayNumber(texto), geral) << c.bytes.toStdString();
    }
}

// One reader of date fields after another keeps the last field's day: a field
// that differs from the last in any byte (first, middle, last; any length up
// to its 16 kept bytes, or beyond) must be read anew.
TEST(DatasGuardadas, TheDayOfTheLastFieldIsKeptOnlyForTheSameBytes)
{
    const QByteArray campos[] = {
        "14-12-2026",
        "14-12-2026",
        "14-12-2025",
        "15-12-2025",
        "15-12-2025",
        "15-11-2025",
        "1-1-26",
        "1-1-25",
        "1-1-25",
        "01-01-26",
        "01-01-25",
        "01-01-2025  ",
        "01-01-2024  ",
        "02-01-2024  ",
        "2026-01-15      ",
        "2026-01-16      ",
        "2026-01-16      x",
        "2026-01-17      x",
        "",
        "15-11-2025",
    };
    StoredDayOfLast dia;
    for (const QByteArray& c : campos)
        EXPECT_EQ(dia(QByteArrayView(c)), storedDayNumber(QByteArrayView(c))) << c.toStdString();
}

// The register writes each row's value and running total through the quick
// amount form plus " €": it must be the currency form.
TEST(DatasGuardadas, TheRowsCurrencyFormIsTheRegionalOne)
{
    double soma = 0;
    for (int i = 0; i < 1000; ++i)
        soma += 0.1;  // a running total that drifts off the cent grid
    for (const double v : {0.0, -0.0, 5.0, 12.5, 1234.56, -30.0, 0.1 + 0.2, 1e6 + 0.005, 0.125, 2.675, -0.001, -0.005,
                           999999.995, 1234567.891, -1234567.89, 1e14, 1e16, soma}) {
        EXPECT_EQ(FormatosRapidos::Valor(v, true) + QStringLiteral(" €"), Regional::formatNumber(v, u"#,##0.00 €")) << v;
    }
}

class RegistoRecibosDatasTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
    void TearDown() override { Clock::unpin(); }

    std::vector<QStringList> procurar(const Criterios& c) const
    {
        std::vector<QStringList> linhas;
        const Failure f = Procurar(c, [&](QStringList&& l) { linhas.push_back(std::move(l)); });
        EXPECT_FALSE(f) << f.text.toStdString();
        return linhas;
    }
    // Rewrites the date of header n as another program or an older version may have stored it.
    void dataDoCabecalho(qint64 n, const QString& data) const
    {
        RecordFile f(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
        CabecalhoRecibo h = f.read<CabecalhoRecibo>(n);
        h.Data = data;
        ASSERT_TRUE(f.write(n, h));
    }

    TempDataFolder folder;
    DataFolderBuilder b;
};

TEST_F(RegistoRecibosDatasTest, DatesInAnyFormAreComparedAsDaysAndShownAsStored)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
    for (const char* dia : {"02-01-2026", "03-01-2026", "04-01-2026", "05-01-2026", "06-01-2026", "07-01-2026"})
        b.payment(ana, QString::fromLatin1(dia), {b.debit(ana, QStringLiteral("01-01-2026"), 5)});
    b.write();
    dataDoCabecalho(2, QStringLiteral("3-1-2026"));
    dataDoCabecalho(3, QStringLiteral("2026-01-04"));
    dataDoCabecalho(4, QStringLiteral("31-02-2026"));  // no date: day 0, below every range
    dataDoCabecalho(5, QStringLiteral("05/01/26"));

    Criterios c;
    c.dataDe = QStringLiteral("03-01-2026");
    c.dataAte = QStringLiteral("06-01-2026");
    c.socioDe = QStringLiteral("1");
    c.socioAte = QStringLiteral("99");
    c.reciboAte = QStringLiteral("zzz");
    const std::vector<QStringList> linhas = procurar(c);
    QStringList datas, dias;
    for (const QStringList& l : linhas) {
        datas << l[ColData];
        dias << l[ColDia];
    }
    EXPECT_EQ(datas, (QStringList{"3-1-2026", "2026-01-04", "05/01/26"}));
    EXPECT_EQ(dias, (QStringList{"46025", "46026", "46027"}));

    // A range given as "no date" is the bound 0, which the impossible date meets.
    c.dataDe = QStringLiteral("?");
    c.dataAte = QStringLiteral("?");
    const std::vector<QStringList> semData = procurar(c);
    ASSERT_EQ(semData.size(), 1u);
    EXPECT_EQ(semData[0][ColData], QStringLiteral("31-02-2026"));
}

// Each write the annulment makes (the journal's save, the header's write) and
// each read fails in turn; after each failure the receipt files hold the
// receipt issued or, when a journal was left to complete, annulled at the next
// recovery; never anything else.
TEST_F(RegistoRecibosDatasTest, AnnulmentFailingAtEachWriteLeavesTheFilesWholeOrAnnulled)
{
    const int ana = b.member(QStringLiteral("Ana Silva"));
    b.payment(ana, QStringLiteral("10-01-2026"), {b.debit(ana, QStringLiteral("01-01-2026"), 5)});
    b.payment(ana, QStringLiteral("11-01-2026"), {b.debit(ana, QStringLiteral("01-02-2026"), 5)});
    b.write();
    const QStringList ficheiros = {CabecalhoRecibo::fileName, DocPagamentoRecibo::fileName, LinhaRecibo::fileName,
                                   MovimentoConta::fileName,  ContaCorrente::fileName,      NumeracaoRecibos::fileName};
    QList<QByteArray> antes;
    for (const QString& f : ficheiros)
        antes << folder.bytes(f);
    QByteArray anulado = antes[0];
    const float estado = 2;
    anulado.replace(CabecalhoRecibo::length + 80, 4, reinterpret_cast<const char*>(&estado), 4);

    const auto verificar = [&](const char* falha, int n, const QByteArray& cabecalhos) {
        EXPECT_EQ(folder.bytes(ficheiros[0]), cabecalhos) << falha << " " << n;
        for (int i = 1; i < ficheiros.size(); ++i)
            EXPECT_EQ(folder.bytes(ficheiros[i]), antes[i]) << falha << " " << n << " " << ficheiros[i].toStdString();
    };
    const auto reporAntes = [&] {
        folder.writeBytes(ficheiros[0], antes[0]);
        QFile::remove(PostingJournal::fileName);
    };

    for (const char* falha : {"record write", "whole-file save", "read"}) {
        const std::string tipo = falha;
        int n = 1;
        for (; n <= 20; ++n) {
            reporAntes();
            const WriteFaults::Counts vez{tipo == "record write" ? n : 0, tipo == "whole-file save" ? n : 0,
                                          tipo == "read" ? n : 0};
            const Failure f = [&] {
                const WriteFaults fault(vez);
                return Anular(2);
            }();
            if (!f)
                break;
            EXPECT_FALSE(f.text.isEmpty()) << falha << " " << n;
            if (PostingJournal::pending()) {
                // Left to complete: the message says so and the next recovery annuls it whole.
                EXPECT_TRUE(f.text.contains(QStringLiteral("será completada"))) << f.text.toStdString();
                ASSERT_FALSE(PostingJournal::recover());
                verificar(falha, n, anulado);
            } else {
                EXPECT_TRUE(f.text.endsWith(QStringLiteral("O recibo não foi anulado."))) << f.text.toStdString();
                verificar(falha, n, antes[0]);
            }
        }
        EXPECT_GT(n, 1) << falha << ": no write of the annulment failed";
        ASSERT_LE(n, 20) << falha << ": the annulment never succeeded";
        verificar(falha, n, anulado);
        EXPECT_FALSE(PostingJournal::pending());
    }
}

}  // namespace
