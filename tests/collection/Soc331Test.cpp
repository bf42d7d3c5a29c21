// The one-member documents window as a user meets it: opened from the main
// window's menu, a member typed and Enter, chosen in the member search or
// handed in by another window, the documents queried, the letter settings
// edited and saved, and the payment-request letter previewed and printed.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "collection/model/DefinicoesPedidoLiq.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/windows/FRDef.h"
#include "collection/windows/soc331.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UserPath.h"
#include "tests/support/ValoresDanificados.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture shared by the tests: a pinned clock, a PDF printer, a small data folder and helpers that
// press the controls by name. The helpers reach the window through w, which only abrir() sets, so
// a test has to begin its window work with ASSERT_TRUE(abrir()); with w still null they would
// dereference a null pointer. Files a window should find at opening are written before that call.
struct Soc331Test : ::testing::Test {
    // Runs before each test body, so the windows are registered and the folder is written before
    // abrir() asks for a window by name. A test that needs damaged or altered files changes them
    // after this, on top of what b.write() left.
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // The dates below lean on this day: the upper bound of the query, the credit note that
        // falls on it, the debit one day later and the date printed in the letter.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QPrinter& p = currentPrinter();
        // The printer is one shared object reached by reference, so its format and file name are
        // set again for each test; the path lies in this test's own temporary folder.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(folder.file("carta.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        b.collector(2, QStringLiteral("Sede Norte"));
        b.collectorRecord(2).Morada = QStringLiteral("Rua do Cobrador, 1");
        maria = b.member(QStringLiteral("Maria Alves"), QStringLiteral("7"));
        b.ficha(maria).Morada = QStringLiteral("Rua Direita, 5");
        b.ficha(maria).Localidade = QStringLiteral("1000-001 LISBOA");
        b.assignCollector(maria, 2);
        rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("9"));
        anulado = b.member(QStringLiteral("Carlos Anulado"), QStringLiteral("11"));
        b.cancel(anulado);
        b.debit(maria, "01-02-2025", 10.0);
        b.debit(maria, "01-01-2023", 2.5, 3);  // on "Desde": 01-01-2023
        // The inner debit is made first and its number handed to the payment, so this 4,00 is
        // settled and must not appear among the documents still owed.
        b.payment(maria, "05-02-2025", {b.debit(maria, "03-02-2025", 4.0)});
        b.credit(maria, "15-03-2026", 2.5);  // on "Até": today
        b.debit(maria, "16-03-2026", 1.0);   // after today
        b.debit(rui, "01-01-2026", 7.0);
        b.debit(anulado, "01-01-2026", 3.0);
        b.write();
    }
    // Order matters: the windows go first, while the folder and the recorder still exist, because
    // fixture members are destroyed only after TearDown. The printer, the spool, the image chooser
    // and the clock outlive the fixture, so they are put back here or the next test would inherit
    // them.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // Qt carries out deleteLater() only when deferred deletes are dispatched; no event loop
        // runs here, so they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        FRDef::setEscolherImagem({});
        Clock::unpin();
    }

    // Opens the window through the menu command and keeps it in w for the other helpers. Returns
    // null when the command is absent, hidden, disabled or carries another caption, so a menu that
    // no longer leads here fails the test at its ASSERT_TRUE(abrir()).
    WindowBase* abrir()
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        // "De um Sócio" under "Documentos por Receber" (the notebook has its own "De um Sócio").
        QAction* comando = principal ? principal->comando(QStringLiteral("mnu04031")) : nullptr;
        if (!comando || comando->text() != QStringLiteral("De um Sócio") || !comando->isVisible() ||
            !comando->isEnabled())
            return nullptr;
        comando->trigger();
        w = WindowRegistry::instance().find("soc331");
        if (w) {
            // Focus moves (leaving the number box) as on a desktop: the window is the active one.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Clicks the middle of a control after checking that a user could. ASSERT_TRUE leaves only
    // this helper, not the calling test: after a failure here the test goes on without the click,
    // so later failures may be mere consequences.
    void clicar(const char* nome) const
    {
        QWidget* c = Controlo(*w, nome);
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    QString legenda(const char* nome) const
    {
        return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString();
    }
    // Replaces the text of a box by selecting it and typing over it. An empty texto sends no keys,
    // so the old text would stay. With enter false the text is typed but not confirmed, which lets
    // a test watch what leaving the box or a later save does with it.
    void teclar(const char* caixa, const QString& texto, bool enter = true) const
    {
        Txt* c = Controlo<Txt>(*w, caixa);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
        if (enter)
            QTest::keyClick(c->box(), Qt::Key_Return);
    }
    Txt* caixa(const char* nome) const { return Controlo<Txt>(*w, nome); }
    MSFlexGrid* grelha() const { return Controlo<MSFlexGrid>(*w, "Grid1"); }
    // Row 0 is the heading, so reading starts at 1; a grid without documents has Rows() == 1 and
    // gives an empty list.
    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 1; i < grelha()->Rows(); ++i)
            r << grelha()->TextMatrix(i, c);
        return r;
    }
    // Texts of the letter just previewed, read from the spool whose path the preview window holds
    // in its Directorio caption. The spool is closed before it is read back. The visibility check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value, hence the
    // separate null test.
    QStringList spool() const
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        EXPECT_TRUE(v && v->isVisible());
        QStringList textos;
        if (!v)
            return textos;
        ImpreCxTxt::closeSpool();
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
            textos << c.Texto;
        return textos;
    }

    // Declared first, so it is constructed before the builder, which is given no path, and
    // destroyed after it.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    WindowBase* w = nullptr;
    // Internal numbers returned by the builder, which soc331::Apresentar() and CodigoInterno work
    // with. They are not the numbers typed in the box, which here are 7, 9 and 11.
    int maria = 0, rui = 0, anulado = 0;
};

}  // namespace

TEST_F(Soc331Test, NumberTypedTheQueryAndItsBounds)
{
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(Controlo(*w, "Fr2")->isVisible());
    EXPECT_EQ(caixa("Desde")->Texto(), QStringLiteral("01-01-2023"));
    EXPECT_EQ(caixa("Ate")->Texto(), QStringLiteral("15-03-2026"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->currentText(), QStringLiteral("01-Quota"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), QStringLiteral("35-Débito Directo"));

    // Asked with no member chosen, the query only tells the user to give one.
    clicar("BtImg1");
    EXPECT_EQ(mensagens.texts(), QStringList{"Indique o sócio..."});
    // A cancelled member's number is not his any more.
    teclar("Nsoc", QStringLiteral("11"));
    EXPECT_EQ(mensagens.texts().last(), QStringLiteral("Nº de Sócio não atribuido."));
    teclar("Nsoc", QStringLiteral("7"));
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Maria Alves"));
    EXPECT_EQ(legenda("Label27"), QStringLiteral("1000-001 LISBOA"));
    EXPECT_TRUE(caixa("Desde")->box()->hasFocus());
    clicar("BtImg1");
    EXPECT_FALSE(Controlo(*w, "Fr2")->isVisible());
    // Both bounds included, the paid and the later one left out, oldest first.
    EXPECT_EQ(coluna(1), (QStringList{"01-01-2023", "01-02-2025", "15-03-2026"}));
    EXPECT_EQ(coluna(2), (QStringList{"Seguro Desportivo", "Quota", "Nota de Crédito"}));
    // Running balance, not the amount of each line: 2,50, then 2,50 + 10,00 = 12,50, then the
    // credit note takes 2,50 off and leaves 10,00.
    EXPECT_EQ(coluna(6), (QStringList{"2,50", "12,50", "10,00"}));
    // The collector assigned to her in SetUp; the next test sees 0 here for Rui, who has none.
    EXPECT_EQ(w->hiddenLabel("Scobra")->caption(), QStringLiteral("2"));
    EXPECT_EQ(static_cast<soc331*>(w)->CodigoInterno, maria);

    // Reversed description bounds: nothing.
    clicar("Botao1");
    // The lower bound is put at index 3 and the upper at index 1, so no description can lie
    // between them.
    Controlo<QComboBox>(*w, "Combo1")->setCurrentIndex(3);
    Controlo<QComboBox>(*w, "Combo2")->setCurrentIndex(1);
    clicar("BtImg1");
    EXPECT_EQ(grelha()->Rows(), 1);
    // Still the two messages from the number look-ups: a query that finds nothing leaves just the
    // heading row and says nothing.
    EXPECT_EQ(mensagens.texts().size(), 2);
}

TEST_F(Soc331Test, AnotherMemberEmptiesTheGridAndLeavingLooksUpOnlyAChangedNumber)
{
    ASSERT_TRUE(abrir());
    teclar("Nsoc", QStringLiteral("7"));
    clicar("BtImg1");
    // The heading and her three documents; without them the emptying checked below would prove
    // nothing.
    ASSERT_EQ(grelha()->Rows(), 4);
    clicar("Botao1");
    // Typed and left with the mouse: looked up, and the old documents go.
    teclar("Nsoc", QStringLiteral("9"), false);
    // Taking the focus away is what triggers the look-up, since no Enter was sent.
    caixa("Nome")->box()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Rui Sá"));
    EXPECT_EQ(grelha()->Rows(), 1);
    EXPECT_EQ(w->hiddenLabel("Scobra")->caption(), QStringLiteral("0"));
    // Left again without a change: no second look-up, no message.
    caixa("Nsoc")->box()->setFocus();
    caixa("Desde")->box()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // Handed in by another window, whatever his status; the query waits for the user.
    soc331::Apresentar(anulado);
    // Typed, number 11 is refused, as the first test shows; handed over by internal number the
    // cancelled member is accepted and his number is filled in.
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Carlos Anulado"));
    EXPECT_EQ(caixa("Nsoc")->Texto(), QStringLiteral("11"));
    EXPECT_EQ(grelha()->Rows(), 1);
    clicar("BtImg1");
    EXPECT_EQ(coluna(4), QStringList{"3,00"});
}

TEST_F(Soc331Test, TheMemberSearchHandsTheChosenMemberBack)
{
    ASSERT_TRUE(abrir());
    teclar("Nome", QStringLiteral("rui"));
    auto* pesq = static_cast<Pesq*>(WindowRegistry::instance().find("Pesq"));
    ASSERT_TRUE(pesq && pesq->isVisible());
    auto* g3 = pesq->findChild<MSFlexGrid*>("Grid3");
    // Two rows are the heading and one match: "rui" finds "Rui Sá" in spite of the capital, and
    // the other two names are left out.
    ASSERT_TRUE(g3 && g3->isVisible() && g3->Rows() == 2);
    g3->setFocus();
    // Return on the grid chooses the current row; the search then hides itself and the member
    // turns up in the window that asked.
    QTest::keyClick(g3, Qt::Key_Return);
    EXPECT_FALSE(pesq->isVisible());
    EXPECT_EQ(legenda("Label24"), QStringLiteral("9"));
    EXPECT_EQ(legenda("Label25"), QStringLiteral("Rui Sá"));
    clicar("BtImg1");
    EXPECT_EQ(coluna(4), QStringList{"7,00"});
}

TEST_F(Soc331Test, SettingsSavedAtAnotherWorkstationMeanwhileAreNotOverwritten)
{
    ASSERT_TRUE(abrir());
    clicar("BtImg2");
    clicar("Botao2");
    clicar("Botao12");
    ASSERT_TRUE(Controlo(*w, "FRDef")->isVisible());
    teclar("Text1", QStringLiteral("Coimbra"), false);
    QProcess outro;
    // A separate process changes the file, so the window cannot learn of it through anything held
    // in this one. The change comes after the settings were read at opening and before the save.
    outro.start(QStringLiteral(OTHER_WORKSTATION), {folder.path(), "acrescentar", "soc5903.dbf", "x"});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    // Taken after the other process has finished: this is the content that the refused save must
    // leave byte for byte.
    const QByteArray deles = folder.bytes("soc5903.dbf");

    // Set before the click, because the question is asked and answered while the click is being
    // handled. With No, both the panel and the typed text stay.
    mensagens.answers = {QMessageBox::No};
    clicar("Btimg4");
    EXPECT_EQ(mensagens.texts(), QStringList{"Entretanto, outro posto de trabalho alterou as definições das cartas.\n"
                                             "Nada foi gravado.\nDeseja ler as definições como ficaram gravadas? As "
                                             "alterações feitas aqui perdem-se."});
    EXPECT_EQ(folder.bytes("soc5903.dbf"), deles);
    EXPECT_TRUE(Controlo(*w, "FRDef")->isVisible());
    EXPECT_EQ(caixa("Text1")->Texto(), QStringLiteral("Coimbra"));
}

TEST_F(Soc331Test, DamagedSettingsAreToldAtOpeningAndOnlyTheUsersSaveRewritesThem)
{
    // Record 2 holds a text longer than its slot: read blank, told, left as it is.
    QByteArray danificado(28 * 128, '\0');
    // 28 records of 128 bytes. A text record opens with four bytes, the last two being the length,
    // low byte first: 07 00 for "Coimbra". The literal is split because C is a hex digit and
    // "\x00C" would be read as one escape; the explicit size keeps the zero bytes, at which the
    // array would otherwise end.
    danificado.replace(0, 11,
                       QByteArray("\x08\x00\x07\x00"
                                  "Coimbra",
                                  11));
    // Offset 128 is the second record. Its length says 0x7D = 125, but after the four leading
    // bytes a record has room for 128 - 4 = 124.
    danificado.replace(128, 4, QByteArray("\x08\x00\x7D\x00", 4));
    folder.writeBytes("soc5903.dbf", danificado);
    ASSERT_TRUE(abrir());
    ASSERT_EQ(mensagens.texts(), QStringList{"O ficheiro das definições das cartas \"soc5903.dbf\" está danificado: "
                                             "as definições que não puderam ser lidas ficaram em branco. Confira-as e "
                                             "grave-as de novo."});
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(caixa("Text1")->Texto(), QStringLiteral("Coimbra"));
    EXPECT_EQ(caixa("Text2")->Texto(), QString());
    // Opening reads and warns but does not repair: the bytes are still the damaged ones until the
    // user saves.
    EXPECT_EQ(folder.bytes("soc5903.dbf"), danificado);

    // Having seen it, the user types the subject again and saves: the file is whole.
    clicar("BtImg2");
    clicar("Botao2");
    clicar("Botao12");
    teclar("Text2", QStringLiteral("Quotas"), false);
    clicar("Btimg4");
    // Still only the warning from the opening, so this save went through without a question or an
    // error.
    EXPECT_EQ(mensagens.shown.size(), 1);
    Failure depois;
    EXPECT_EQ(FicheiroPedidoLiq::Ler(&depois)->Assunto, QStringLiteral("Quotas"));
    EXPECT_FALSE(depois);
}

TEST_F(Soc331Test, SettingsEmptyInAFreshFolderSavedWholeAndRefusedWhenTooLong)
{
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(QFile::exists(folder.file("soc5903.dbf")));
    EXPECT_EQ(caixa("Text12")->Texto(), QStringLiteral("A:"));
    EXPECT_EQ(caixa("Text2")->Texto(), QString());
    EXPECT_FALSE(Controlo<ChBx>(*w, "cabecalho")->Pressed());

    clicar("BtImg2");
    clicar("Botao2");
    clicar("Botao12");
    ASSERT_TRUE(Controlo(*w, "FRDef")->isVisible());
    teclar("Text1", QStringLiteral("Coimbra"), false);
    teclar("Txt13", QStringLiteral("0035 0001 00000000001 23"), false);
    // One character more than the 124 that fit in a record.
    teclar("Text4", QString(125, u'z'), false);
    // Too long: Abort keeps the file and the panel.
    mensagens.answers = {QMessageBox::Abort};
    clicar("Btimg4");
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].text, QStringLiteral("Erro Nº 59 - Tamanho de registo inválido..."));
    EXPECT_EQ(mensagens.shown[0].buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    // The file made at opening is still empty: one text that does not fit stops the whole save, so
    // the valid Text1 and Txt13 are not written either.
    EXPECT_EQ(folder.bytes("soc5903.dbf").size(), 0);
    EXPECT_TRUE(Controlo(*w, "FRDef")->isVisible());
    EXPECT_EQ(legenda("Btimg4"), QStringLiteral("Gravar Alterações"));

    // Exactly the limit: 4 + 124 = 128 bytes.
    teclar("Text4", QString(124, u'z'), false);
    clicar("Btimg4");
    EXPECT_FALSE(Controlo(*w, "FRDef")->isVisible());
    EXPECT_EQ(legenda("Btimg4"), QStringLiteral("Gravado"));
    const QByteArray bytes = folder.bytes("soc5903.dbf");
    ASSERT_EQ(bytes.size(), 28 * 128);
    EXPECT_EQ(bytes.mid(0, 11), QByteArray("\x08\x00\x07\x00"
                                           "Coimbra",
                                           11));
    // 384 = 3 * 128, the fourth record; its length is 0x7C = 124, the longest text accepted.
    EXPECT_EQ(bytes.mid(384, 4), QByteArray("\x08\x00\x7C\x00", 4));
    EXPECT_EQ(bytes.mid(1920, 4), QByteArray("\x02\x00\x00\x00", 4));
    // 3328 = 26 * 128, the 27th record; 0x18 = 24 is the length of the typed text with its spaces.
    // The literal is split here too, as 0 is a hex digit.
    EXPECT_EQ(bytes.mid(3328, 4 + 24), QByteArray("\x08\x00\x18\x00"
                                                  "0035 0001 00000000001 23",
                                                  28));
    EXPECT_EQ(FicheiroPedidoLiq::Ler()->NIBTransferencia, QStringLiteral("0035 0001 00000000001 23"));

    // A save that fails at the disk: Ignore leaves the file as it was and says nothing of success.
    clicar("Botao12");
    teclar("Text1", QStringLiteral("Faro"), false);
    {
        // Lives only for this block, so the fault covers the one click and not the reading that
        // follows.
        WriteFaults falha(WriteFaults::Counts{0, 1, 0});
        mensagens.answers = {QMessageBox::Ignore};
        clicar("Btimg4");
    }
    EXPECT_EQ(folder.bytes("soc5903.dbf"), bytes);
    // The earlier size error and this one; no third message came.
    EXPECT_EQ(mensagens.shown.size(), 2);

    // Ignore closes the panel although nothing was saved, whereas Abort above kept it open.
    EXPECT_FALSE(Controlo(*w, "FRDef")->isVisible());

    // The design buttons are for level 9 only.
    w->unload();
    // Makes sure the old window is gone before it is opened again. The main window stays loaded
    // and carries the level written on its Nivel label into the second opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    static_cast<soc*>(WindowRegistry::instance().find("soc"))->Nivel()->setCaption("1");
    ASSERT_TRUE(abrir());
    // "Coimbra" and not "Faro": the reopened window reads the file, which the failed save did not
    // change.
    EXPECT_EQ(caixa("Text1")->Texto(), QStringLiteral("Coimbra"));
    clicar("BtImg2");
    clicar("Botao2");
    EXPECT_FALSE(Controlo(*w, "Botao12")->isVisible());
}

TEST_F(Soc331Test, TheLetterPreviewedAndPrintedWithItsBlocks)
{
    // A signature chosen by the user, stored in the data folder.
    QImage assinatura(400, 100, QImage::Format_RGB32);
    assinatura.fill(Qt::blue);
    const QString escolhida = folder.file("minha.png");
    ASSERT_TRUE(assinatura.save(escolhida));
    // Stands in for the file dialog, which would otherwise wait for a user. The path is captured
    // by value, and TearDown removes the function again.
    FRDef::setEscolherImagem([escolhida](QWidget*) { return escolhida; });

    ASSERT_TRUE(abrir());
    soc331::Apresentar(maria);
    clicar("BtImg1");
    clicar("Botao2");
    // Ticking the Multibanco option with no entity opens the settings.
    clicar("Check2");
    // Only the first 49 characters are compared, the five leading spaces included.
    EXPECT_EQ(mensagens.texts().last().left(49), QStringLiteral("     Tem de preencher os dados referentes à entid"));
    ASSERT_TRUE(Controlo(*w, "FRDef")->isVisible());
    clicar("BtImg17");
    // Whatever the chosen file is called, the copy in the data folder has this fixed name; the
    // picture shown keeps its 400 x 100 pixels.
    EXPECT_TRUE(QFile::exists(folder.file("assinatura.jpg")));
    EXPECT_EQ(Controlo<QLabel>(*w, "Image6")->pixmap().size(), QSize(400, 100));
    teclar("Txt5", QStringLiteral("12345"), false);
    // The reference in the letter is built from this 1234, her number 7 as 007 and the check
    // digits 52: 123400752, shown in groups of three. The 00001000 in the check sum is the 10,00
    // she owes, in cents.
    teclar("Txt6", QStringLiteral("1234"), false);
    teclar("Text1", QStringLiteral("Lisboa"), false);
    caixa("Text11")->writeTexto(QStringLiteral("N/Ref....: Sócio Nº"));  // typed keys are ASCII only
    // Not saved: the letter reads the panel as it stands.
    clicar("Btimg5");
    clicar("Check1");
    clicar("Check3");
    clicar("Botao7");
    const QStringList textos = spool();
    EXPECT_TRUE(textos.contains("Exmª Srª"));
    EXPECT_TRUE(textos.contains("Lisboa, 15 de Março de 2026"));
    // The label typed in Text11 is followed directly by her member number, with no space added.
    EXPECT_TRUE(textos.contains("N/Ref....: Sócio Nº7"));
    EXPECT_TRUE(textos.contains("Sede Norte"));
    EXPECT_TRUE(textos.contains("12 345"));
    // 12345 1234 007 00001000: 98 - (1234512340070000100000 mod 97) = 52.
    EXPECT_TRUE(textos.contains("123 400 752")) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains("Transferência por Multibanco"));

    clicar("Botao8");
    QProcess pdf;
    // Needs the pdftotext program on the path; "-" sends the text to standard output. If it cannot
    // be started, waitForFinished() gives false and the test stops at the next line.
    pdf.start("pdftotext", {folder.file("carta.pdf"), "-"});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Rua Direita, 5")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Total por Liquidar"));
    EXPECT_TRUE(texto.contains("123 400 752"));
    EXPECT_FALSE(Controlo(*w, "Frame3")->isVisible());
}

TEST_F(Soc331Test, ASpoolThatCannotBeWrittenIsNeitherPreviewedNorPrinted)
{
    ASSERT_TRUE(abrir());
    soc331::Apresentar(maria);
    clicar("BtImg1");
    clicar("Botao2");
    {
        // The fault is limited to the preview click, so the checks below run with normal writing.
        WriteFaults falha(1);
        clicar("Botao7");
    }
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts()[0].startsWith("Não foi possível preparar o pedido de liquidação."));
    // The preview window may never have been loaded, so find() can give null; absent and hidden
    // both count as not previewed.
    const VaCrv* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    EXPECT_FALSE(v && v->isVisible());
    EXPECT_FALSE(Controlo(*w, "InfB")->isVisible());
}

// Luís owes 15,00; one of his movements is damaged where it lies: a 5,00
// debit (the sum would ask 10,00) or his 5,00 credit note (it would ask
// 20,00). Neither a preview nor a print of his letter is made; the message
// names him and the movement.
TEST_F(Soc331Test, ALetterWhoseAmountCannotBeKnownIsNeitherPreviewedNorPrinted)
{
    for (const bool debito : {true, false}) {
        SCOPED_TRACE(debito ? "debit" : "credit");
        // Each round has its own folder and builder, made after the fixture's. The movement is
        // damaged only once the ledger has been written, and the window is opened after that.
        TempDataFolder pasta;
        DataFolderBuilder d;
        const int luis = d.member(QStringLiteral("Luís Sousa"), QStringLiteral("21"));
        d.debit(luis, "01-01-2026", 10.0);
        const int quota = d.debit(luis, "01-02-2026", 5.0);
        d.debit(luis, "01-03-2026", 5.0);
        const int nota = d.credit(luis, "02-03-2026", 5.0);
        d.write();
        const int estragado = debito ? quota : nota;
        ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
        mensagens.shown.clear();

        ASSERT_TRUE(abrir());
        soc331::Apresentar(luis);
        clicar("BtImg1");
        // The query states no running balance for him, and says why.
        ASSERT_EQ(mensagens.texts(),
                  QStringList{QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem o valor danificado.")
                                  .arg(estragado)});
        // The heading and his four movements: the damaged one is still listed. Only the balance is
        // withheld, and in every row, not just from the damaged one onwards.
        ASSERT_EQ(grelha()->Rows(), 5);
        for (int r = 1; r < grelha()->Rows(); ++r)
            EXPECT_EQ(grelha()->TextMatrix(r, DocumentosPorLiquidar::ColSaldo), QString()) << r;
        mensagens.shown.clear();
        clicar("Botao2");
        // Preview and print must refuse alike. The messages are cleared after each button, so the
        // count of one proves that both spoke.
        for (const char* botao : {"Botao7", "Botao8"}) {
            clicar(botao);
            ASSERT_EQ(mensagens.texts().size(), 1) << botao;
            EXPECT_EQ(mensagens.texts()[0],
                      QStringLiteral("O pedido de liquidação do sócio Nº 21 não é impresso: o valor a liquidar não "
                                     "pode ser conhecido. Saldo desconhecido: o movimento nº %1 do diário tem o "
                                     "valor danificado.")
                          .arg(estragado));
            mensagens.shown.clear();
        }
        const VaCrv* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        EXPECT_FALSE(v && v->isVisible());
        // The printer still has the name given in SetUp, so a print would land in the fixture's
        // folder and not in pasta.
        EXPECT_FALSE(QFile::exists(folder.file("carta.pdf")));
        EXPECT_FALSE(Controlo(*w, "InfB")->isVisible());
        // The windows must go before pasta does at the end of the round; TearDown would come too
        // late for that. It also makes the second round open them afresh on its own folder.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Totals whose PrimReg and UltReg were zeroed (a block of zeros starting
// inside the record) leave the member's documents where nothing finds them:
// the query says why instead of showing nothing. A PrimReg of 0 alone is how
// older folders hold it: her documents from the ledger's first record.
TEST_F(Soc331Test, ADocumentChainLostIsToldAndAPrimRegOfZeroReadsFromTheStart)
{
    // The totals are read and written by internal member number. Both changes are made and the
    // file closed before the window is opened.
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente c = contas.read<ContaCorrente>(rui);
    c.PrimReg = c.UltReg = 0;
    ASSERT_TRUE(contas.write(rui, c));
    c = contas.read<ContaCorrente>(maria);
    // Only PrimReg is cleared for her; UltReg keeps its value, and that is what tells her case
    // from Rui's.
    c.PrimReg = 0;
    ASSERT_TRUE(contas.write(maria, c));
    contas.close();

    ASSERT_TRUE(abrir());
    soc331::Apresentar(rui);
    clicar("BtImg1");
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts()[0].startsWith(
        QStringLiteral("Saldo desconhecido: os totais da conta não indicam onde estão os movimentos do sócio")))
        << mensagens.texts()[0].toStdString();
    // Cleared so that the empty list expected below speaks for Maria's query alone.
    mensagens.shown.clear();
    clicar("Botao1");
    soc331::Apresentar(maria);
    clicar("BtImg1");
    EXPECT_EQ(mensagens.texts(), QStringList());
    // The same balances as in the first test: reading from the first record finds her documents
    // without taking in those of the other members.
    EXPECT_EQ(coluna(6), (QStringList{"2,50", "12,50", "10,00"}));
}
