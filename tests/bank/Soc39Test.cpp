// The situation code editor as its user meets it: the texts edited in the
// grid with a double click and Enter, rows added, emptied and removed with the
// Delete key, and the table saved whole, once per opening.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlRegistry.h"
#include "bank/windows/Soc39.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/WriteFaults.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the situation code window with mouse and key events and checks the outcome in two places:
// the rows the grid shows and the bytes of socbnkdef.db_. A test lays the table with situacoes,
// opens the window with abrir, acts through clicar, escrever and apagar, then compares linhas or
// gravado with the expected rows. The table must be written before abrir, because the grid is
// already filled when abrir returns. The folder and the message recorder are members, so each test
// starts with fresh ones, while controls and window are registered once for the suite.
struct JanelaSoc39 : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;

    static void SetUpTestSuite()
    {
        ControlRegistry& r = ControlRegistry::instance();
        Dunmar_Register(r);
        Kestrin_Register(r);
        Quilla_Register(r);
        Soc39::Registar(WindowRegistry::instance());
    }
    // Runs before the fixture's members are destroyed, so the windows go while the folder and the
    // recorder still exist. Deletions asked for with deleteLater wait for an event loop, so they
    // are sent explicitly here.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A text's place in the list is its code: the third text, index 2, is shown as code 02.
    void situacoes(const QStringList& textos)
    {
        DataFolderBuilder b;
        for (int i = 0; i < textos.size(); ++i)
            b.situationText(i, textos[i]);
        b.write();
    }
    QWidget* abrir()
    {
        QWidget* w = WindowRegistry::instance().show(QStringLiteral("Soc39"));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    static MSFlexGrid* grelha(QWidget* w) { return Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1")); }
    // Row 0 is the heading, so the count starts at 1 and a grid without codes gives an empty list.
    static QStringList linhas(QWidget* w)
    {
        QStringList t;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, 0) + u'|' + grelha(w)->TextMatrix(r, 1);
        return t;
    }
    // A failed ASSERT leaves this helper only and the calling test goes on. The check names the
    // button at fault, where a click on a disabled one would do nothing and show up later as a
    // wrong row or file.
    static void clicar(QWidget* w, const char* nome)
    {
        QWidget* b = Controlo(*w, QString::fromLatin1(nome));
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    // visualRect answers in viewport coordinates, so the clicks must be sent to the viewport and
    // not to the grid. The row has to be scrolled into view for the point to lie inside it.
    static QPoint celula(MSFlexGrid* g, int r, int c) { return g->visualRect(g->model()->index(r, c)).center(); }
    // A double click on a cell, the text typed over what it held, and Enter unless `aberto`.
    static void escrever(QWidget* w, int r, const QString& texto, bool aberto = false)
    {
        MSFlexGrid* g = grelha(w);
        g->scrollTo(g->model()->index(r, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(g, r, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula(g, r, 1));
        QCoreApplication::processEvents();
        Txt* t = Controlo<Txt>(*w, QStringLiteral("Txt1"));
        ASSERT_TRUE(t->isVisible());
        t->box()->selectAll();
        QTest::keyClicks(t->box(), texto);
        if (!aberto)
            QTest::keyClick(t->box(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The click makes row r current and the key then goes to the grid itself. Unlike escrever this
    // does not scroll, so the row must already be in view.
    static void apagar(QWidget* w, int r)
    {
        MSFlexGrid* g = grelha(w);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(g, r, 1));
        QTest::keyClick(g, Qt::Key_Delete);
        QCoreApplication::processEvents();
    }
    QStringList gravado() const
    {
        const QByteArray b = folder.bytes(QStringLiteral("socbnkdef.db_"));
        QStringList t;
        // Records are 100 bytes with no separator, so 200 bytes give two texts. The trim takes off
        // the padding, and an emptied code comes back as an empty string that still holds its
        // place.
        for (qsizetype i = 0; i < b.size(); i += 100)
            t << QString::fromLatin1(b.mid(i, 100)).trimmed();
        return t;
    }
};

TEST_F(JanelaSoc39, MissingFileNewRowEditedAndSavedOnce)
{
    QWidget* w = abrir();
    // No table was laid, so the heading is the one row.
    EXPECT_EQ(grelha(w)->Rows(), 1);
    EXPECT_EQ(grelha(w)->TextMatrix(0, 0), QStringLiteral("Cód. Mov."));
    EXPECT_EQ(grelha(w)->TextMatrix(0, 1), QStringLiteral("Descrição do Movimento"));
    clicar(w, "Botao2");
    escrever(w, 1, QStringLiteral("Cobrado"));
    // A new row shows its code unpadded, "0", while rows read from the file show two digits, as
    // "02".
    EXPECT_EQ(linhas(w), QStringList{QStringLiteral("0|Cobrado")});
    clicar(w, "Botao3");
    const QByteArray b = folder.bytes(QStringLiteral("socbnkdef.db_"));
    // One record: the 7 letters and 93 spaces, with no line end.
    EXPECT_EQ(b, QByteArray("Cobrado").leftJustified(100, ' '));
    auto* gravar = Controlo<CaptionBase>(*w, QStringLiteral("Botao3"));
    EXPECT_EQ(gravar->Caption(), QStringLiteral("Gravado"));
    EXPECT_FALSE(gravar->isEnabled());
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(JanelaSoc39, DeleteEmptiesARowAndRemovesOnlyTheLast)
{
    situacoes({"Cobrado", "Sem provisão", "Conta encerrada", "Autorização anulada", "NIB errado", "Outro"});
    QWidget* w = abrir();
    ASSERT_EQ(linhas(w).size(), 6);
    EXPECT_EQ(linhas(w)[2], QStringLiteral("02|Conta encerrada"));
    apagar(w, 3);  // code 02
    EXPECT_EQ(linhas(w)[2], QStringLiteral("02|"));
    // The codes after the emptied row must not move: the code is the position in the file, so
    // taking the row out would turn 03 into 02.
    EXPECT_EQ(linhas(w)[3], QStringLiteral("03|Autorização anulada"));
    apagar(w, 6);  // code 05, the last row
    EXPECT_EQ(linhas(w).size(), 5);
    clicar(w, "Botao2");  // codes of new rows go on from the last
    EXPECT_EQ(linhas(w).last(), QStringLiteral("5|"));
    escrever(w, 6, QStringLiteral("Recusado pelo devedor"));
    clicar(w, "Botao3");
    EXPECT_EQ(gravado(), (QStringList{"Cobrado", "Sem provisão", "", "Autorização anulada", "NIB errado",
                                      "Recusado pelo devedor"}));
}

TEST_F(JanelaSoc39, DeletingEveryRowSavesAnEmptyFile)
{
    situacoes({"Cobrado"});
    QWidget* w = abrir();
    // The single row is also the last one, so Delete removes it instead of emptying it.
    apagar(w, 1);
    EXPECT_EQ(grelha(w)->Rows(), 1);
    clicar(w, "Botao3");
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnkdef.db_")), QByteArray());
}

TEST_F(JanelaSoc39, OpenEditIsCommittedBeforeSavingAndByAClickElsewhere)
{
    situacoes({"Cobrado", "Sem provisão"});
    QWidget* w = abrir();
    escrever(w, 1, QStringLiteral("Pago"), true);
    MSFlexGrid* g = grelha(w);
    // The press lands on row 2 while the editor is still open over row 1, and row 1 must receive
    // the text.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, celula(g, 2, 1));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, celula(g, 2, 1));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Pago"));
    EXPECT_FALSE(Controlo(*w, QStringLiteral("Txt1"))->isVisible());
    escrever(w, 2, QStringLiteral("Saldo insuficiente"), true);
    clicar(w, "Botao3");
    EXPECT_EQ(gravado(), (QStringList{"Pago", "Saldo insuficiente"}));
}

TEST_F(JanelaSoc39, FailedSaveIsToldAndKeepsTheOldFile)
{
    situacoes({"Cobrado", "Sem provisão"});
    const QByteArray antes = folder.bytes(QStringLiteral("socbnkdef.db_"));
    QWidget* w = abrir();
    escrever(w, 1, QStringLiteral("Pago"));
    {
        // The fault lives for this one click, so the later saves do not meet it.
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        clicar(w, "Botao3");
    }
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnkdef.db_")), antes);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(mensagens.shown[0].text.startsWith(QStringLiteral("As situações não foram gravadas: ")));
    auto* gravar = Controlo<CaptionBase>(*w, QStringLiteral("Botao3"));
    // After a failure the button stays enabled, unlike after a good save, so the same opening can
    // try again.
    EXPECT_TRUE(gravar->isEnabled());
    {
        FileSizeLimit cheio(150);  // a real full disk: the new file cannot hold two records
        // Two records need 200 bytes, over the limit of 150. If the limit were not in force, the
        // save would succeed and the checks below would mean nothing.
        ASSERT_TRUE(cheio.active());
        clicar(w, "Botao3");
    }
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnkdef.db_")), antes);
    EXPECT_EQ(mensagens.shown.size(), 2);
    clicar(w, "Botao3");
    // The edit outlived both failures: it is written by the third click without being typed again.
    EXPECT_EQ(gravado(), (QStringList{"Pago", "Sem provisão"}));
}

}  // namespace

TEST_F(JanelaSoc39, ASaveOverATableAnotherWorkstationChangedMeanwhileWritesNothing)
{
    situacoes({QStringLiteral("Cobrado"), QStringLiteral("Sem saldo")});
    QWidget* w = abrir();
    escrever(w, 2, QStringLiteral("Saldo insuficiente"));
    QProcess outro;
    outro.start(QStringLiteral(OTHER_WORKSTATION),
                {folder.path(), QStringLiteral("situacao"), QStringLiteral("2"), QStringLiteral("Conta encerrada")});
    // The other process must have finished before the save is tried, so that its change is already
    // on disk when this window writes.
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    const QStringList deles{QStringLiteral("Cobrado"), QStringLiteral("Sem saldo"), QStringLiteral("Conta encerrada")};
    ASSERT_EQ(gravado(), deles);

    const QString pergunta = QStringLiteral(
        "Entretanto, outro posto de trabalho alterou as situações de movimentos.\nNada foi gravado.\nDeseja ler as "
        "situações como ficaram gravadas? As alterações feitas aqui perdem-se.");
    // The answers are used in order: the first save is told "Não", the second "Sim".
    mensagens.answers = {QMessageBox::No, QMessageBox::Yes};
    clicar(w, "Botao3");
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    // After "Não" the grid keeps the unsaved edit and does not show the third code the other
    // workstation added.
    EXPECT_EQ(linhas(w), (QStringList{QStringLiteral("00|Cobrado"), QStringLiteral("01|Saldo insuficiente")}));
    clicar(w, "Botao3");
    EXPECT_EQ(gravado(), deles);
    // "Sim" replaces the whole grid with the file's rows: the edit of code 01 is gone and 02
    // appears.
    EXPECT_EQ(linhas(w), (QStringList{QStringLiteral("00|Cobrado"), QStringLiteral("01|Sem saldo"),
                                      QStringLiteral("02|Conta encerrada")}));
    escrever(w, 2, QStringLiteral("Saldo insuficiente"));
    clicar(w, "Botao3");
    // Still the two earlier questions: once the rows are read again, the save has nothing to ask.
    EXPECT_EQ(mensagens.texts().size(), 2);
    EXPECT_EQ(gravado(), (QStringList{QStringLiteral("Cobrado"), QStringLiteral("Saldo insuficiente"),
                                      QStringLiteral("Conta encerrada")}));
}
