// The notes file as the notes windows use it: where a saved note's fields lie
// (offsets typed by hand), an append at record count + 1 and a rewrite in
// place, an annulment that touches Estado alone, a failed append cut back,
// the member's list and the agenda's range, the weekday runs and colours, and
// the two printouts' places and pages.
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "members/model/ImpressaoNotas.h"
#include "members/model/NotasSocios.h"
#include "platform/fs/WriteFaults.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

double f64At(const QByteArray& b, int at)
{
    double v;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

qint16 i16At(const QByteArray& b, int at)
{
    qint16 v;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

QByteArray notas(const TempDataFolder& folder) { return folder.bytes(QStringLiteral("socnotas.db_")); }

class NotasModelo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("101"));
        rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("7"));
        b.ficha(ana).Morada = QStringLiteral("Rua A");
        b.ficha(ana).Telefone = QStringLiteral("210000000");
        b.noteText(ana, QStringLiteral("01-12-2026"), QStringLiteral("primeira"))
            .noteText(rui, QStringLiteral("14-12-2026"), QStringLiteral("do Rui"))
            .noteText(ana, QStringLiteral("20-12-2026"), QStringLiteral("anulada"), NotaSocio::EstadoAnulada)
            .noteText(ana, QStringLiteral("31-12-2026"), QStringLiteral("última"));
        b.write();
    }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    TempDataFolder folder;
    DataFolderBuilder b;
    int ana = 0, rui = 0;
};

}  // namespace

TEST_F(NotasModelo, ANewNoteIsAppendedWholeAtTheOffsetsAndAChangeRewritesInPlace)
{
    const QString longa = QString(9998, u'x') + QStringLiteral("\nyz");  // 10001 once the break is CR LF
    double n = 0;
    ASSERT_FALSE(NotasSocios::Gravar(0, ana, QStringLiteral("15-12-2026"), longa, &n));
    EXPECT_EQ(n, 5);
    QByteArray f = notas(folder);
    ASSERT_EQ(f.size(), 5 * 10028);
    const QByteArray r = f.mid(4 * 10028);
    EXPECT_EQ(f64At(r, 0), 5);
    EXPECT_EQ(f64At(r, 8), ana);
    EXPECT_EQ(r.mid(16, 10), "15-12-2026");
    EXPECT_EQ(r.mid(26, 9998), QByteArray(9998, 'x'));
    EXPECT_EQ(r.mid(26 + 9998, 2), "\r\n");  // the 10000th character ends the text: "y" is cut
    EXPECT_EQ(i16At(r, 10026), 0);

    // A change keeps the record's number and rewrites it alone.
    ASSERT_FALSE(NotasSocios::Gravar(1, ana, QStringLiteral("02-12-2026"), QStringLiteral("mudada"), &n));
    EXPECT_EQ(n, 1);
    const QByteArray depois = notas(folder);
    EXPECT_EQ(depois.size(), f.size());
    EXPECT_EQ(depois.mid(16, 10), "02-12-2026");
    EXPECT_EQ(depois.mid(26, 6), "mudada");
    EXPECT_EQ(depois.mid(26 + 6, 4), "    ");
    EXPECT_EQ(depois.mid(10028), f.mid(10028));
    EXPECT_EQ(NotasSocios::Ler(1).TextoNota, "mudada");
}

TEST_F(NotasModelo, AnnullingWritesEstadoAloneAndLeavesANoteSavedMeanwhile)
{
    // Another workstation saved a new text for note 1 after this one read it.
    ASSERT_FALSE(NotasSocios::Gravar(1, ana, QStringLiteral("01-12-2026"), QStringLiteral("texto novo")));
    const QByteArray antes = notas(folder);
    ASSERT_FALSE(NotasSocios::Anular(1));
    const QByteArray depois = notas(folder);
    ASSERT_EQ(depois.size(), antes.size());
    EXPECT_EQ(i16At(depois, 10026), 1);
    QByteArray semEstado = depois;
    semEstado.replace(10026, 2, antes.mid(10026, 2));
    EXPECT_EQ(semEstado, antes);
    EXPECT_EQ(NotasSocios::Ler(1).TextoNota, "texto novo");
    // A record beyond the end is no note: nothing is written.
    ASSERT_FALSE(NotasSocios::Anular(9));
    EXPECT_EQ(notas(folder).size(), antes.size());
}

TEST_F(NotasModelo, AnAppendCutShortIsCutBackAndTold)
{
    const QByteArray antes = notas(folder);
    {
        WriteFaults falha(1);
        const Failure f = NotasSocios::Gravar(0, ana, QStringLiteral("15-12-2026"), QStringLiteral("nova"));
        ASSERT_TRUE(f);
        EXPECT_TRUE(f.text.contains(QStringLiteral("Nada foi alterado"))) << f.text.toStdString();
    }
    EXPECT_EQ(notas(folder), antes);
    EXPECT_EQ(NotasSocios::DoSocio(ana).size(), 2u);
}

// A process appending a note is ended by the file-size signal inside the
// record (it cannot cut the file back): the torn half is no note, and the next
// note takes its place.
TEST_F(NotasModelo, ANoteTornByAKilledProcessIsNoNoteAndTheNextTakesItsPlace)
{
    const QByteArray antes = notas(folder);
    QProcess filho;
    filho.start(QStringLiteral(NOTE_CHILD), {folder.path(), QString::number(antes.size() + 6000)});
    ASSERT_TRUE(filho.waitForFinished(30000));
    ASSERT_EQ(filho.exitStatus(), QProcess::CrashExit) << filho.readAllStandardOutput().toStdString();
    ASSERT_EQ(notas(folder).size(), antes.size() + 6000) << "the append was cut inside the record";
    EXPECT_EQ(NotasSocios::DoSocio(ana).size(), 2u);
    EXPECT_EQ(NotasSocios::Agenda(0, 99999).size(), 3u);

    double n = 0;
    ASSERT_FALSE(NotasSocios::Gravar(0, rui, QStringLiteral("16-12-2026"), QStringLiteral("depois"), &n));
    EXPECT_EQ(n, 5);
    const QByteArray depois = notas(folder);
    EXPECT_EQ(depois.size(), 5 * 10028);
    EXPECT_EQ(depois.first(antes.size()), antes);
    EXPECT_EQ(NotasSocios::DoSocio(ana).size(), 2u);
    const std::vector<QStringList> doRui = NotasSocios::DoSocio(rui);
    ASSERT_EQ(doRui.size(), 2u);
    EXPECT_EQ(doRui[1], (QStringList{"Qua", "16-12-2026", "5", "2026-12-16"}));
    EXPECT_EQ(NotasSocios::Ler(5).TextoNota, "depois");
}

TEST_F(NotasModelo, TheMembersListHoldsItsLiveNotesAndTheAgendaItsRange)
{
    const std::vector<QStringList> doSocio = NotasSocios::DoSocio(ana);
    ASSERT_EQ(doSocio.size(), 2u);
    EXPECT_EQ(doSocio[0], (QStringList{"Ter", "01-12-2026", "1", "2026-12-01"}));
    EXPECT_EQ(doSocio[1], (QStringList{"Qui", "31-12-2026", "4", "2026-12-31"}));

    const double dez1 = 46357, dez31 = 46387;  // day numbers of 01-12-2026 and 31-12-2026
    std::vector<QStringList> agenda = NotasSocios::Agenda(dez1, dez31);
    ASSERT_EQ(agenda.size(), 3u);
    EXPECT_EQ(agenda[0], (QStringList{"1", "1", "2026-12-01", "Terça-feira", "01-12-2026", "Ana Silva", "Rua A", "",
                                      "210000000", "46357", "101"}));
    EXPECT_EQ(agenda[1][NotasSocios::ColNome], "Rui Costa");
    // An invalid "Até" (day 0) lists nothing; an invalid "Desde" sets no lower bound.
    EXPECT_TRUE(NotasSocios::Agenda(dez1, 0).empty());
    EXPECT_EQ(NotasSocios::Agenda(0, dez1 + 13).size(), 2u);
}

TEST(NotasDias, ARunOfOneWeekdayIsNamedOnceAndEveryWeekdayHasItsColour)
{
    const struct {
        QStringList nomes, mostrados;
    } casos[] = {
        {{"Segunda-feira", "Segunda-feira"}, {"Segunda-feira", ""}},  // two notes on a day
        {{"Segunda-feira", "Segunda-feira", "Terça-feira"},
         {"Segunda-feira", "", "Terça-feira"}},  // consecutive Mondays
        {{"Segunda-feira", "Terça-feira", "Segunda-feira"}, {"Segunda-feira", "Terça-feira", "Segunda-feira"}},
        {{}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NotasSocios::DiasMostrados(c.nomes), c.mostrados) << c.nomes.join(u',').toStdString();

    EXPECT_EQ(NotasSocios::CorDiaSemana(QStringLiteral("Domingo")), QColor(255, 192, 128));
    EXPECT_EQ(NotasSocios::CorDiaSemana(QStringLiteral("Sexta-feira")), QColor(253, 217, 47));
    EXPECT_EQ(NotasSocios::CorDiaSemana(QStringLiteral("Sábado")), QColor(255, 192, 255));
    EXPECT_FALSE(NotasSocios::CorDiaSemana(QString()).isValid());
}

namespace {

struct Caixas {
    QList<CxTxt> todas;
    // The text lines of the note (kind "Ndiminui").
    QList<CxTxt> linhas() const
    {
        QList<CxTxt> l;
        for (const CxTxt& c : todas)
            if (c.Tipo == u"Ndiminui")
                l << c;
        return l;
    }
};

Caixas compor(const ImpressaoNotas::Nota& nota, int* paginas)
{
    QTemporaryDir dir;
    const QString spool = dir.filePath(QStringLiteral("CRV1.tmp"));
    FakeMeasurer m;
    *paginas = ImpressaoNotas::ComporNota(nota, CoresListagem{}, m, spool);
    ImpreCxTxt::closeSpool();
    return {ImpreCxTxt::readSpool(spool)};
}

}  // namespace

TEST(NotasImpressao, AOneLineNoteStandsAt6AndThe45thLineOpensPage2At05)
{
    int paginas = 0;
    Caixas c = compor({QStringLiteral("14-12-2026"),
                       QStringLiteral("101"),
                       QStringLiteral("Ana"),
                       {},
                       {},
                       QStringLiteral("Ligar ao sócio")},
                      &paginas);
    EXPECT_EQ(paginas, 1);
    ASSERT_EQ(c.linhas().size(), 1);
    EXPECT_EQ(c.linhas()[0].Texto, "Ligar ao sócio");
    EXPECT_DOUBLE_EQ(c.linhas()[0].Topo, 6);
    EXPECT_EQ(c.todas[0].Texto, "NOTA:");
    EXPECT_EQ(c.todas[1].Texto, "14-12-2026");
    EXPECT_EQ(c.todas[3].Texto, "Nº Sócio.....: 101");

    // 46 lines ended by CR LF, then a last piece.
    QStringList l;
    for (int i = 1; i <= 46; ++i)
        l << QStringLiteral("linha %1").arg(i);
    c = compor({{}, {}, {}, {}, {}, l.join(u'\n') + QStringLiteral("\nfim")}, &paginas);
    EXPECT_EQ(paginas, 2);
    const QList<CxTxt> linhas = c.linhas();
    ASSERT_EQ(linhas.size(), 47);
    EXPECT_DOUBLE_EQ(linhas[43].Topo, 5.5 + 21.5);
    EXPECT_EQ(linhas[43].Pagina, 1);
    EXPECT_EQ(linhas[44].Texto, "linha 45");
    EXPECT_EQ(linhas[44].Pagina, 2);
    EXPECT_DOUBLE_EQ(linhas[44].Topo, 0.5);
    EXPECT_EQ(linhas[46].Texto, "fim");
    EXPECT_DOUBLE_EQ(linhas[46].Topo, 1.5 + 0.5);  // one empty line before the last piece

    // A long line is cut after its last space within 15 cm (75 characters here).
    c = compor({{}, {}, {}, {}, {}, QString(70, u'a') + u' ' + QString(10, u'b')}, &paginas);
    ASSERT_EQ(c.linhas().size(), 2);
    EXPECT_EQ(c.linhas()[0].Texto.trimmed(), QString(70, u'a'));
    EXPECT_EQ(c.linhas()[1].Texto, QString(10, u'b'));
}

TEST(NotasImpressao, SeveralNotesFollowEachOtherAndAnEmptyListGivesOneFooterPage)
{
    QTemporaryDir dir;
    const QString spool = dir.filePath(QStringLiteral("CRV2.tmp"));
    FakeMeasurer m;
    EXPECT_EQ(ImpressaoNotas::ComporVarias({}, CoresListagem{}, m, spool), 1);
    ImpreCxTxt::closeSpool();
    QList<CxTxt> c = ImpreCxTxt::readSpool(spool);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Texto, "Página Nº 1");
    EXPECT_DOUBLE_EQ(c[0].Topo, 27);
    EXPECT_EQ(c[0].Alinhamento, 1);

    // Four one-line notes: each takes 0.5 for its line and 5 to the next head, so y
    // runs 0, 5.5, 11, 16.5; the fourth ends at 22, page 1 closes after it and the
    // last footer stands alone on page 2.
    const QString spool2 = dir.filePath(QStringLiteral("CRV3.tmp"));
    std::vector<ImpressaoNotas::Nota> quatro(4, {QStringLiteral("14-12-2026"), {}, {}, {}, {}, QStringLiteral("x")});
    EXPECT_EQ(ImpressaoNotas::ComporVarias(quatro, CoresListagem{}, m, spool2), 2);
    ImpreCxTxt::closeSpool();
    c = ImpreCxTxt::readSpool(spool2);
    QList<double> cabecas;
    QStringList rodapes;
    for (const CxTxt& x : c) {
        if (x.Texto == u"NOTA:")
            cabecas << x.Topo;
        if (x.Texto.startsWith(QStringLiteral("Página")))
            rodapes << x.Texto + u'@' + QString::number(x.Pagina);
    }
    EXPECT_EQ(cabecas, (QList<double>{2, 7.5, 13, 18.5}));
    EXPECT_EQ(rodapes, (QStringList{"Página Nº 1@1", "Página Nº 2@2"}));
}
