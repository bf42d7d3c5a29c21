// The extra-field values editor and the extra-field listings as a user meets
// them: the editor opened by name with a member's code (as the member editor
// will), typed into and saved; the listing opened from its command in the main
// menu, queried, double-clicked, previewed and printed to a PDF.
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/PushButton.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/FichaSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "members/windows/soc16.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

namespace {

// Works the extra-field editor and the extra-field listing over one set of members and fields, and
// checks the result in the widgets, the spool, a PDF and the bytes on disk. The editor is loaded
// from the registry and given its member code through a hidden label before it is shown; the
// listing is reached through the main window's menu command. Tests that need other data change the
// builder and write it again before they open a window. Message boxes are recorded in a list, and
// the reply to a question is set beforehand in a shared variable.
class JanelasCamposExtra : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Two results rest on this day: Ana, born 14-12-2000, turns 26 on it, and an impossible
        // date typed in the editor becomes 14-12-2026.
        Clock::pin(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        // Number, title, kind and whether it is shown. Fields count from 1 but controls and saved
        // values from 0, so field 7 is box 6 and Campo[6]. Field 6 is hidden between shown ones to
        // leave a gap in the middle.
        const std::tuple<int, const char*, int, int> campos[] = {{1, "Grupo Sanguíneo", CampoSubFicha::Texto, 1},
                                                                 {2, "Último Exame", CampoSubFicha::Data, 1},
                                                                 {3, "Hora de Treino", CampoSubFicha::Hora, 1},
                                                                 {4, "Peso", CampoSubFicha::Numero, 1},
                                                                 {5, "Quota Extra", CampoSubFicha::Moeda, 1},
                                                                 {6, "Escondido", CampoSubFicha::Texto, 0},
                                                                 {7, "Clube", CampoSubFicha::Texto, 1}};
        for (const auto& [n, titulo, tipo, visivel] : campos) {
            b.extraField(n, QString::fromUtf8(titulo), qint16(visivel));
            b.extraFieldDefinition(n).TipoCampo = qint16(tipo);
            // The width is in millimetres: 30 gives 30 * 1440 / 25.4, about 1701 twips.
            b.extraFieldDefinition(n).Largura = 30;
        }
        // member() returns the code by which the other builder calls and the files know the
        // member; the text passed to it, such as 101, is the number the listing shows.
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("101"));
        rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("7"));
        eva = b.member(QStringLiteral("Eva Lopes"), QStringLiteral("55"));
        b.ficha(ana).DataNascimento = QStringLiteral("14-12-2000");
        // "a+" and "A+" differ only in case, so the listing can be checked for treating them as
        // one value.
        b.extraValue(ana, 1, QStringLiteral("a+")).extraValue(rui, 1, QStringLiteral("A+"));
        b.extraValue(eva, 1, QStringLiteral("O-"));
        b.extraValue(ana, 4, QStringLiteral("60,00")).extraValue(rui, 4, QStringLiteral("82,50"));
        b.write();
    }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }

    static QWidget* c(WindowBase* w, const QString& nome, int indice = -1) { return Controlo(*w, nome, indice); }
    // Posted events are not processed here, so the checks that follow a click see only what its
    // handler did directly.
    static void clicar(WindowBase* w, const char* nome)
    {
        QWidget* x = c(w, QString::fromLatin1(nome));
        ASSERT_TRUE(x && x->isVisible() && x->isEnabled()) << nome;
        QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    }
    // The Txt control wraps a line edit, and it is the inner one that holds the text and takes the
    // focus. The named control must be a Txt, as the cast does not check.
    static QLineEdit* caixa(WindowBase* w, const QString& nome, int indice = -1)
    {
        return static_cast<Txt*>(c(w, nome, indice))->box();
    }
    // Sends each character as a press and a release that carry only its text, with no key code.
    // Letters such as Ł can then be typed whatever the keyboard, and the control can still refuse
    // them.
    static void escrever(QWidget* w, const QString& texto)
    {
        for (QChar ch : texto) {
            QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &prima);
            QApplication::sendEvent(w, &solta);
        }
    }
    // Empties the box with a key press instead of setting its text, so the control's own handling
    // runs as it does for a user. The focus stays in the box: formatting happens only when the
    // caller moves it away.
    static void teclar(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        escrever(e, texto);
    }
    WindowBase* editor(int codInt)
    {
        WindowBase* w = WindowRegistry::instance().load(QStringLiteral("soc16"));
        EXPECT_TRUE(w);
        // The code goes into the hidden label between load() and show(), so it is already there
        // when the window appears. Code 0 stands for no member.
        w->hiddenLabel(QStringLiteral("interno"))->setCaption(QString::number(codInt));
        w->show();
        // Focus changes reach the boxes only in the active window, and the tests rely on leaving a
        // box to format its value.
        QApplication::setActiveWindow(w);
        return w;
    }
    WindowBase* listagem(int n)
    {
        soc* principal = start();
        // Commands count from 0 and fields from 1, so field 7 is command 6.
        QAction* a = principal->comando(QStringLiteral("MNUEXTRA"), n - 1);
        // trigger() does nothing on a disabled action, so its state is checked first, where the
        // failure is easier to read.
        EXPECT_TRUE(a && a->isVisible() && a->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
        WindowBase* w = loaded(QStringLiteral("SocExtra"));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static QStringList coluna(MSFlexGrid* g, int col)
    {
        QStringList t;
        for (int r = 1; r < g->Rows(); ++r)
            t << g->TextMatrix(r, col);
        return t;
    }

    // Kept by the fixture so a test can add to the data already written and call write() again.
    DataFolderBuilder b;
    int ana = 0, rui = 0, eva = 0;
};

}  // namespace

TEST_F(JanelasCamposExtra, TheEditorLaysOutTheFieldsFormatsEachKindAndSavesTheValues)
{
    WindowBase* w = editor(ana);
    EXPECT_EQ(static_cast<QLabel*>(c(w, "CAMPO1", 0))->text(), "Grupo Sanguíneo");
    // Box 5 belongs to the hidden field 6, and box 7 to field 8, which has not been given a title
    // here; neither may show.
    EXPECT_FALSE(c(w, "TEXTO", 5)->isVisible());
    EXPECT_FALSE(c(w, "CAMPO1", 5)->isVisible());
    EXPECT_FALSE(c(w, "TEXTO", 7)->isVisible());
    EXPECT_EQ(caixa(w, "TEXTO", 0)->text(), "a+");
    EXPECT_EQ(caixa(w, "TEXTO", 3)->text(), "60,00");
    EXPECT_EQ(c(w, "TEXTO", 0)->width(), Twips::toPixels(30 * 1440 / 25.4));
    // The window ends 120 twips below the last caption shown (field 7), then the bar.
    QWidget* ultima = c(w, "CAMPO1", 6);
    QWidget* barra = c(w, "Frame1");
    // The 1 is there because QRect::bottom() is the last row inside the rectangle. Below the
    // caption come 120 twips, the bar and another 120 twips; the tolerance of 2 pixels covers
    // rounding in the conversions.
    EXPECT_NEAR(w->height(),
                ultima->geometry().bottom() + 1 + Twips::toPixels(120) + barra->height() + Twips::toPixels(120), 2);
    EXPECT_NEAR(barra->y(), w->height() - barra->height() - Twips::toPixels(120), 2);

    // Leaving each box writes its value by its kind.
    const struct {
        int caixa;
        const char* escrito;
        const char* fica;
    } casos[] = {{1, "31-02-2026", "14-12-2026"}, {2, "7:5", "07:05:00"}, {3, "72.3", "72,30"}, {4, "abc", "0,00"}};
    // An impossible date becomes the pinned day, "7:5" is filled out to 07:05:00, a decimal point
    // is read as a comma and two places are written, and text that is no number becomes 0,00.
    for (const auto& k : casos) {
        teclar(caixa(w, "TEXTO", k.caixa), QString::fromUtf8(k.escrito));
        // Moving the focus to another box is what makes the edited one format its value.
        caixa(w, "TEXTO", 0)->setFocus();
        EXPECT_EQ(caixa(w, "TEXTO", k.caixa)->text(), QString::fromUtf8(k.fica)) << k.caixa;
    }
    // In a currency box letters do not even get in.
    teclar(caixa(w, "TEXTO", 4), QStringLiteral("1x2.5"));
    // While typing, the x is refused and the point turns into a comma, so "1x2.5" reads "12,5".
    // The second decimal and the euro sign come only on leaving the box.
    EXPECT_EQ(caixa(w, "TEXTO", 4)->text(), "12,5");
    caixa(w, "TEXTO", 0)->setFocus();
    EXPECT_EQ(caixa(w, "TEXTO", 4)->text(), "12,50 €");

    // Enter goes down to the next shown box and stops before a hidden one.
    caixa(w, "TEXTO", 3)->setFocus();
    QTest::keyClick(caixa(w, "TEXTO", 3), Qt::Key_Return);
    // The focus may be on the control or on the line edit inside it, and either counts as being in
    // the box.
    EXPECT_TRUE(c(w, "TEXTO", 4)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == c(w, "TEXTO", 4));
    QTest::keyClick(caixa(w, "TEXTO", 4), Qt::Key_Return);
    // The next box, 5, is hidden, so Enter leaves the focus where it was.
    EXPECT_TRUE(c(w, "TEXTO", 4)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == c(w, "TEXTO", 4));

    // What the file cannot hold is asked about first; going back writes nothing.
    teclar(caixa(w, "TEXTO", 0), QStringLiteral("Łódź"));
    // A value holds 100 characters in the file, so 20 of these 120 are cut.
    teclar(caixa(w, "TEXTO", 6), QString(120, u'c'));
    // Taken just before the save, to show that going back leaves the file unchanged byte for byte.
    const QByteArray antes = folder.bytes(SubFichaSocio::fileName);
    answer = QMessageBox::No;
    clicar(w, "Gravar");
    ASSERT_EQ(messages.size(), 1);
    // One question covers both problems, each with its field's title. In "Łódź" only Ł and ź are
    // named, since ó can be stored.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                             "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n"
                             "Ł ź\nEm: Grupo Sanguíneo\n"
                             "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
                             "Clube: 120 caracteres, cabem 100\n"
                             "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."));
    EXPECT_EQ(folder.bytes(SubFichaSocio::fileName), antes);
    // After "Não" the button stays enabled, because the changes are still unsaved; the accepted
    // save below disables it.
    EXPECT_TRUE(c(w, "Gravar")->isEnabled());
    answer = QMessageBox::Yes;
    clicar(w, "Gravar");
    // The second click asks again, since the texts are as they were, and the save itself adds no
    // message.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(c(w, "Gravar")->isEnabled());
    // Reads the record straight from the file by the member's code, so the check does not depend
    // on what the editor shows.
    const SubFichaSocio s = RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).read<SubFichaSocio>(ana);
    EXPECT_EQ(s.Campo[0].trimmed(), "?ód?");
    EXPECT_EQ(s.Campo[1].trimmed(), "14-12-2026");
    EXPECT_EQ(s.Campo[4].trimmed(), "12,50 €");
    // Compared without trimming: the cut text fills the field to its last character, while the
    // shorter values above are padded.
    EXPECT_EQ(s.Campo[6], QString(100, u'c'));
}

TEST_F(JanelasCamposExtra, FieldsWithoutAWidthOpenWithoutAMessageTenMillimetresWide)
{
    b.extraField(8, QStringLiteral("Sem largura"), 1);
    b.extraFieldDefinition(8).Largura = 0;
    b.extraField(9, QStringLiteral("Largura negativa"), 1);
    // A negative width is treated like a missing one and does not give a negative size.
    b.extraFieldDefinition(9).Largura = -4;
    for (int n = 10; n <= 15; ++n)
        b.extraFieldDefinition(n).Largura = 0;  // never defined: hidden, no width
    // Replaces the files SetUp wrote, and must come before the editor opens.
    b.write();
    WindowBase* w = editor(ana);
    EXPECT_EQ(messages, QList<Message>{});
    // Boxes 7 and 8 are fields 8 and 9, with widths 0 and -4; boxes 9 and 14 are fields 10 and 15,
    // the ends of the undefined group. All come out at 10 mm, about 567 twips.
    for (const int i : {7, 8, 9, 14})
        EXPECT_EQ(c(w, "TEXTO", i)->width(), Twips::toPixels(10 * 1440 / 25.4)) << i;
    EXPECT_TRUE(c(w, "TEXTO", 8)->isVisible());
}

TEST_F(JanelasCamposExtra, AnEditorWithoutAMemberSavesNothingAndSaysSo)
{
    // Read before the editor opens, so the comparison at the end covers the opening as well as the
    // refused save.
    const QByteArray antes = folder.bytes(QStringLiteral("socsub.dbf"));
    WindowBase* w = editor(0);
    clicar(w, "Gravar");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    // A refused save leaves the button usable.
    EXPECT_TRUE(c(w, "Gravar")->isEnabled());
    EXPECT_EQ(folder.bytes(QStringLiteral("socsub.dbf")), antes);
}

TEST_F(JanelasCamposExtra, TheListingOfATextFieldOffersItsValuesAndListsTheRange)
{
    WindowBase* w = listagem(1);
    EXPECT_EQ(static_cast<CaptionBase*>(c(w, "LBL1"))->Caption(), "Relação de Sócios - Grupo Sanguíneo");
    EXPECT_TRUE(c(w, "CS0")->isVisible());
    EXPECT_TRUE(c(w, "LblA1")->isVisible());
    EXPECT_FALSE(c(w, "LblA2")->isVisible());
    auto* de = static_cast<QComboBox*>(c(w, "Combo1"));
    auto* ate = static_cast<QComboBox*>(c(w, "Combo2"));
    // Three entries for three members: an empty one, "a+" and "O-", with Rui's "A+" folded into
    // "a+". The bounds start at the empty entry and at the last value, which takes in everybody.
    ASSERT_EQ(de->count(), 3);
    EXPECT_EQ(de->itemText(1), "a+");
    EXPECT_EQ(de->currentText(), "");
    EXPECT_EQ(ate->currentText(), "O-");
    clicar(w, "Botao1");
    EXPECT_FALSE(c(w, "CS0")->isVisible());
    auto* g = w->findChild<MSFlexGrid*>(QStringLiteral("Grid1"));
    EXPECT_EQ(coluna(g, 1), (QStringList{"101", "7", "55"}));
    EXPECT_EQ(coluna(g, 3), (QStringList{"a+", "A+", "O-"}));
    // Only Ana has a birth date, so she shows 26 and the members without one show 0.
    EXPECT_EQ(coluna(g, 4), (QStringList{"26", "0", "0"}));
    EXPECT_EQ(static_cast<QLabel*>(c(w, "Label10"))->text(), "Nº de Sócios Listados: 0003");

    // The same word in capitals as both bounds lists it in any letter case.
    clicar(w, "Botao3");
    // Both bounds are set to "a+", and Rui's "A+" must still fall inside them.
    de->setCurrentIndex(1);
    ate->setCurrentIndex(1);
    clicar(w, "Botao1");
    EXPECT_EQ(coluna(g, 2), (QStringList{"Ana Silva", "Rui Costa"}));

    // A double click at level 9 on a member ends there; on an empty listing it says so.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
    EXPECT_TRUE(messages.isEmpty());
    clicar(w, "Botao3");
    // From "O-" up to the empty entry is a range turned round; it lists nobody and leaves only the
    // heading row.
    de->setCurrentIndex(2);
    ate->setCurrentIndex(0);
    clicar(w, "Botao1");
    EXPECT_EQ(g->Rows(), 1);
    // With no data row to aim at, the grid's DblClick is raised by name instead of by a mouse
    // event.
    QMetaObject::invokeMethod(g, "DblClick");
    EXPECT_EQ(messages,
              (QList<Message>{{QMessageBox::NoIcon, "Seleccione primeiro o Sócio para Alterar a Respectiva Ficha."}}));
    // At level 1 the same double click on the empty listing adds no message, so the count stays at
    // one.
    static_cast<soc*>(loaded("soc"))->Nivel()->setCaption(QStringLiteral("1"));
    QMetaObject::invokeMethod(g, "DblClick");
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(JanelasCamposExtra, AnotherCommandPreparesTheWindowAnewAndTheListingPrints)
{
    WindowBase* w = listagem(1);
    clicar(w, "Botao1");
    // Index 3 is field 4, chosen while the window still shows the listing of field 1; what follows
    // checks that nothing of the text field remains.
    static_cast<soc*>(loaded("soc"))->comando(QStringLiteral("MNUEXTRA"), 3)->trigger();  // "Peso"
    QCoreApplication::processEvents();
    clicar(w, "Botao3");
    EXPECT_EQ(static_cast<CaptionBase*>(c(w, "LBL1"))->Caption(), "Relação de Sócios - Peso");
    EXPECT_EQ(static_cast<CaptionBase*>(c(w, "LBLCS"))->Caption(), "Consultar - Peso");
    EXPECT_FALSE(c(w, "LblA1")->isVisible());
    EXPECT_TRUE(c(w, "LblA4")->isVisible());
    // A number field takes its bounds from two text boxes, so the combo filled for the text field
    // must be empty again.
    EXPECT_EQ(static_cast<QComboBox*>(c(w, "Combo1"))->count(), 0);
    EXPECT_EQ(caixa(w, "Txt5")->text(), "0,00");
    // The upper bound starts at the highest value on file, Rui's 82,50.
    EXPECT_EQ(caixa(w, "Txt6")->text(), "82,50");
    // A bound that is no number reads 0.
    teclar(caixa(w, "Txt5"), QStringLiteral("61"));
    teclar(caixa(w, "Txt6"), QStringLiteral("x"));
    caixa(w, "Txt5")->setFocus();
    // The bad bound turns into a plain "0" on leaving, not "0,00".
    EXPECT_EQ(caixa(w, "Txt6")->text(), "0");
    teclar(caixa(w, "Txt6"), QStringLiteral("100"));
    clicar(w, "Botao1");
    auto* g = w->findChild<MSFlexGrid*>(QStringLiteral("Grid1"));
    // Between 61 and 100 only Rui's 82,50 remains; Ana's 60,00 falls just below.
    EXPECT_EQ(coluna(g, 3), (QStringList{"82,50"}));

    clicar(w, "Botao4");
    clicar(w, "Check1");
    clicar(w, "Botao8");
    auto* v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
    ASSERT_TRUE(v);
    QStringList textos;
    double direita = 0;
    for (const CxTxt& x : ImpreCxTxt::readSpool(v->Directorio()->caption())) {
        textos << x.Texto;
        // Keeps the furthest right edge of the spooled texts, to check that none runs past the
        // limit tested below.
        direita = std::max(direita, x.Direita);
    }
    EXPECT_TRUE(textos.contains(QStringLiteral("Relação de Sócios - Peso")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Rui Costa")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Idade")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Página Nº 1 de 1")));
    // The tiny margin takes up floating-point rounding, so a text that ends right at the limit
    // still passes.
    EXPECT_LE(direita, 20.3 + 1e-9);
    EXPECT_TRUE(c(w, "CS1")->isVisible());  // previewing leaves the panel open

    // The printed PDF's text holds the rows.
    const QString pdf = folder.file(QStringLiteral("listagem.pdf"));
    {
        // The writer has its own block because the PDF is complete only once it is destroyed, and
        // pdftotext reads the file right after.
        QPdfWriter escritor(pdf);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setResolution(300);
        ImpreCxTxt::ImprimirCxTxt(escritor, 1, 1, v->Directorio()->caption(), 0);
    }
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(t.contains(QStringLiteral("Rui Costa"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("82,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página Nº 1 de 1")));
}

// A damaged width in "subficha.par" (32767) lists the field with its value
// column at the widest a value needs and says so once, naming the file; the
// listing of a sound field says nothing.
TEST_F(JanelasCamposExtra, ADamagedWidthIsToldOnceAndTheListingKeepsItsSize)
{
    b.extraFieldDefinition(7).Largura = 32767;
    b.write();
    WindowBase* w = listagem(7);
    EXPECT_EQ(messages,
              (QList<Message>{{QMessageBox::Warning,
                               "O ficheiro \"subficha.par\" tinha uma largura inválida no campo extra 7, lida "
                               "como 100 caracteres, a largura de um valor."}}));
    auto* g = w->findChild<MSFlexGrid*>(QStringLiteral("Grid1"));
    // 55 twips for each of the 100 characters makes 5500; the tolerance of 15 twips is one pixel
    // at 96 dpi.
    EXPECT_NEAR(g->ColWidth(3), 55 * 100, 15);
    clicar(w, "Botao1");
    EXPECT_LE(g->width(), Twips::toPixels(15000));  // not a picture of 185 MB
    // Running the query reads the same field again but must not repeat the warning.
    EXPECT_EQ(messages.size(), 1);

    messages.clear();
    // Field 7 is still damaged on disk, so silence here shows that only the listed field's width
    // is reported.
    listagem(1);
    EXPECT_EQ(messages, QList<Message>{});
}

TEST_F(JanelasCamposExtra, ASaveOverValuesAnotherWorkstationChangedMeanwhileWritesNothing)
{
    WindowBase* w = editor(ana);
    // Typed before the other process writes, so there is an unsaved change to lose or keep.
    teclar(caixa(w, "TEXTO", 6), QStringLiteral("daqui"));
    QProcess outro;
    // Runs as a process of its own, so its change can reach the open editor only through the
    // files. It stores "AB-" in Ana's first extra field.
    outro.start(QStringLiteral(OTHER_WORKSTATION),
                {folder.path(), QStringLiteral("campos-extra"), QString::number(ana), QStringLiteral("AB-")});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    // The file as the other process left it; neither of the two refused saves may change a byte of
    // it.
    const QByteArray deles = folder.bytes(SubFichaSocio::fileName);

    const QString pergunta = QStringLiteral(
        "Entretanto, outro posto de trabalho alterou os campos extra deste sócio.\nNada foi gravado.\nDeseja ler os "
        "campos extra como ficaram gravados? As alterações feitas aqui perdem-se.");
    answer = QMessageBox::No;
    clicar(w, "Gravar");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Question, pergunta}}));
    // Answering "Não" keeps the typed text in the box, and the window still holds the old values,
    // so the next save asks again.
    EXPECT_EQ(caixa(w, "TEXTO", 6)->text(), "daqui");
    answer = QMessageBox::Yes;
    clicar(w, "Gravar");
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(folder.bytes(SubFichaSocio::fileName), deles);
    // Answering "Sim" loads the stored values: the other process's "AB-" appears and the unsaved
    // "daqui" is gone.
    EXPECT_EQ(caixa(w, "TEXTO", 0)->text(), "AB-");
    EXPECT_EQ(caixa(w, "TEXTO", 6)->text(), "");

    teclar(caixa(w, "TEXTO", 6), QStringLiteral("depois"));
    clicar(w, "Gravar");
    // After that reading the save goes through without a question, so the count stays at two.
    EXPECT_EQ(messages.size(), 2);
    const SubFichaSocio s = RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).read<SubFichaSocio>(ana);
    // The stored record holds both changes, the other process's in the first field and this
    // window's in the seventh.
    EXPECT_EQ(s.Campo[0].trimmed(), "AB-");
    EXPECT_EQ(s.Campo[6].trimmed(), "depois");
}
