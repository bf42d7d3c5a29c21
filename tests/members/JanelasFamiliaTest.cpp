// The observations window, the family window and the family listing as a user
// meets them: opened by name (as the member file viewer opens the first two)
// or from the main menu, typed into, clicked, and checked on the screen, in
// the messages and on disk.
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/ObservacoesSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/FamiliaresSocio.h"
#include "members/model/ListagemAgregados.h"
#include "platform/fs/WriteFaults.h"
#include "platform/text/Cp1252.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/DataFolderBuilder.h"
#include "tools/demodata/DemoGenerator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Fixture of the tests below. Main-window set-up, message capture, `folder`, `loaded` and `answer`
// come from MainWindowTest. The helpers here find controls by name and cast them without a check,
// so a test must name a control of the type the helper expects.
class JanelasFamilia : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the clock is pinned after it. Expected ages and default
        // dates rest on this day: a birth on 01-02-1990 gives 36, and an untouched date box reads
        // 13-12-2026. Moving the day means working out those numbers again.
        MainWindowTest::SetUp();
        Clock::pin(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }

    // Opens a window by name with the member's code in its hidden label, as the viewer does.
    WindowBase* abrir(const char* janela, const char* etiqueta, int codInt)
    {
        // The order is load, fill the hidden label, show, so the member's code is in place by the
        // time the window appears. The code is the member's place in the data files, counted from
        // 1, and not the member number printed on the card.
        WindowBase* w = WindowRegistry::instance().load(QString::fromLatin1(janela));
        EXPECT_TRUE(w);
        w->hiddenLabel(QString::fromLatin1(etiqueta))->setCaption(QString::number(codInt));
        w->setProperty("Obj", QStringLiteral("SOC12"));
        w->show();
        QApplication::setActiveWindow(w);
        return w;
    }
    static QWidget* c(WindowBase* w, const QString& nome) { return Controlo(*w, nome); }
    // For controls built on CaptionBase, such as the buttons. The `id` labels of the family window
    // are read as plain QLabel instead.
    static QString legenda(WindowBase* w, const QString& nome)
    {
        return static_cast<CaptionBase*>(c(w, nome))->Caption();
    }
    // Checks that the control is visible and enabled before clicking, since Qt drops a click on a
    // disabled widget and the test would then fail somewhere less clear. ASSERT in a helper leaves
    // the helper and not the test, so the lines after a failed click still run.
    static void clicar(WindowBase* w, const QString& nome)
    {
        QWidget* b = c(w, nome);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Types `texto` into the widget with the focus, accented letters too, as a keyboard does.
    // A character beyond the Basic Multilingual Plane ("😀") comes as one key.
    static void escrever(QWidget* w, const QString& texto)
    {
        // Walks code points and not UTF-16 units, so a surrogate pair arrives in one event. The
        // key code is unknown and the text carries the character; sendEvent delivers at once, so
        // the widget has handled it when the loop goes on. Return and the function keys are sent
        // with QTest::keyClick instead.
        for (const char32_t u : texto.toUcs4()) {
            const QString ch = QString::fromUcs4(&u, 1);
            QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(w, &prima);
            QApplication::sendEvent(w, &solta);
        }
    }
    static QLineEdit* caixa(WindowBase* w, const QString& nome) { return static_cast<Txt*>(c(w, nome))->box(); }
    // Replaces what the box holds: without the select-all and Backspace, a new date would be
    // joined to the one the load put there. No Enter is sent, so a test that needs the box to
    // reformat its text or pass the focus on must press it itself.
    static void teclar(WindowBase* w, const QString& nome, const QString& texto)
    {
        QLineEdit* e = caixa(w, nome);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        escrever(e, texto);
    }
    // Messages pile up from the start of the test or the last `messages.clear()`, so a check on
    // their number also proves that nothing else was said in between.
    QStringList textos() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.text;
        return t;
    }
    // The spool the preview shows, and its pages.
    static QList<CxTxt> previsao(int* paginas = nullptr)
    {
        // Without a loaded preview window the list is empty and `*paginas` keeps its value, which
        // is why callers start it at 0. The number of pages is the number of entries in the
        // preview's combo, and the spool is read back from the place its label names.
        auto* v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
        if (!v)
            return {};
        if (paginas)
            *paginas = v->Combo1()->count();
        return ImpreCxTxt::readSpool(v->Directorio()->caption());
    }
};

// Drops the positions and keeps the texts in spool order. `contains` on the result matches a whole
// printed box, not a part of one.
QStringList textosDe(const QList<CxTxt>& caixas)
{
    QStringList t;
    for (const CxTxt& c : caixas)
        t << c.Texto;
    return t;
}

}  // namespace

// Follows one member's texts from the creation of the file through a failed save, a good save, the
// preview and a reopening. Member 2 is used so that a record written at the wrong place would
// show.
TEST_F(JanelasFamilia, ObservationsAreCreatedLoadedSavedOnceAndPreviewed)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"), QStringLiteral("125"));
    b.member(QStringLiteral("Rui Costa"), QStringLiteral("126"));
    b.write();
    WindowBase* w = abrir("SocObs", "CodInt", 2);
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Foi criado um ficheiro que controlará as observações a registar.")});
    // Opening the window for one member makes a record for both: 2 × 4008 = 8016 bytes. Member 2's
    // record therefore starts at byte 4008, and the offsets used below count from there.
    ASSERT_EQ(folder.bytes(ObservacoesSocio::fileName).size(), 2 * 4008);

    auto* text1 = static_cast<QTextEdit*>(c(w, QStringLiteral("Text1")));
    auto* text2 = static_cast<QTextEdit*>(c(w, QStringLiteral("Text2")));
    EXPECT_TRUE(text1->toPlainText().isEmpty());
    text1->setFocus();
    escrever(text1, QStringLiteral("Medalha de ouro"));
    QTest::keyClick(text1, Qt::Key_Return);
    escrever(text1, QStringLiteral("Sócio honorário"));
    text2->setFocus();
    escrever(text2, QStringLiteral("Tesoureiro"));

    // A failed write is told, and the texts may be saved again.
    {
        // The fault object lives for this one click. The block ends its life before the second
        // click, which has to succeed with the same texts still in the boxes.
        WriteFaults falha(1);
        clicar(w, QStringLiteral("BtImg1"));
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Não foi possível gravar as observações")))
        << messages[1].text.toStdString();
    EXPECT_EQ(legenda(w, QStringLiteral("BtImg1")), QStringLiteral("Gravar"));
    // Text1 is kept 1008 bytes into the record, so member 2's copy starts at 4008 + 1008 = 5016.
    // Zero bytes there show that the failed save left the record as it was created.
    EXPECT_EQ(folder.bytes(ObservacoesSocio::fileName).mid(4008 + 1008, 7), QByteArray(7, '\0'));

    clicar(w, QStringLiteral("BtImg1"));
    EXPECT_EQ(messages.size(), 2);  // saved without a word
    EXPECT_EQ(legenda(w, QStringLiteral("BtImg1")), QStringLiteral("Gravado"));
    EXPECT_FALSE(c(w, QStringLiteral("BtImg1"))->isEnabled());
    const QByteArray b2 = folder.bytes(ObservacoesSocio::fileName).mid(4008, 4008);
    // The line break typed with Return is stored as CR LF, and an accented letter takes one byte:
    // 15 + 2 + 15 = 32 bytes. The space added after them checks that the rest of the field is
    // filled with spaces and not with zeros.
    const QByteArray louvores = Cp1252::encode(u"Medalha de ouro\r\nSócio honorário") + ' ';
    EXPECT_EQ(b2.mid(1008, louvores.size()), louvores);
    EXPECT_EQ(b2.mid(3008, 11), QByteArray("Tesoureiro "));

    clicar(w, QStringLiteral("BtImg2"));
    int paginas = 0;
    const QStringList impresso = textosDe(previsao(&paginas));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(impresso.contains(QStringLiteral("Nº Sócio.....: 126")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Medalha de ouro")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Sócio honorário")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Cargos")));
    // Nothing was typed under this heading, so it is left out of the print, while "Cargos" appears
    // because Text2 has text.
    EXPECT_FALSE(impresso.contains(QStringLiteral("Castigos")));

    // Reopened, it shows what was saved.
    clicar(w, QStringLiteral("Botao1"));
    // Unloading the window makes the next `abrir` build it anew and read the file; otherwise the
    // check could pass on texts still held in memory. The stored CR LF comes back as a single line
    // break.
    unloadAllBut(QStringLiteral("soc"));
    w = abrir("SocObs", "CodInt", 2);
    EXPECT_EQ(static_cast<QTextEdit*>(c(w, QStringLiteral("Text1")))->toPlainText(),
              QStringLiteral("Medalha de ouro\nSócio honorário"));
    EXPECT_EQ(messages.size(), 2);  // the file exists now
}

// Covers the two ways a text can fail to fit: characters that Windows-1252 lacks, and more
// characters than the field holds. Both are reported in one question, and the answer decides
// whether anything is written.
TEST_F(JanelasFamilia, ObservationsTheFilesCannotHoldAreAskedAboutBeforeAnythingIsWritten)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"), QStringLiteral("125"));
    b.write();
    WindowBase* w = abrir("SocObs", "CodInt", 1);
    // Drops the notice about the newly created file, so that the question is message 0.
    messages.clear();
    auto* text1 = static_cast<QTextEdit*>(c(w, QStringLiteral("Text1")));
    auto* text4 = static_cast<QTextEdit*>(c(w, QStringLiteral("Text4")));
    text4->setFocus();
    // Mixes characters the file cannot hold with some it can: the curly quotes, the dash, the euro
    // sign and "œ" exist in Windows-1252 and must not be listed. The message names a lost
    // character once, in the order typed, so the two "λ" give one entry.
    escrever(text4, QStringLiteral("Ελληνικά ł 😀 “ok” – 5 € œ"));
    text1->setFocus();
    escrever(text1, QString(1500, u'a'));
    const QByteArray antes = folder.bytes(ObservacoesSocio::fileName);

    // Going back writes nothing and leaves the texts to edit.
    answer = QMessageBox::No;
    // The question is answered during the click from `answer`, which must therefore be set
    // beforehand. The same holds for the later clicks that raise a question.
    clicar(w, QStringLiteral("BtImg1"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                             "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n"
                             "Ε λ η ν ι κ ά ł 😀\n"
                             "Em: Outras Observações\n"
                             "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
                             "Louvores e Distinções: 1500 caracteres, cabem 1000\n"
                             "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."));
    EXPECT_EQ(folder.bytes(ObservacoesSocio::fileName), antes);
    EXPECT_EQ(legenda(w, QStringLiteral("BtImg1")), QStringLiteral("Gravar"));
    EXPECT_TRUE(c(w, QStringLiteral("BtImg1"))->isEnabled());
    EXPECT_EQ(text4->toPlainText(), QStringLiteral("Ελληνικά ł 😀 “ok” – 5 € œ"));

    // Confirming writes the texts as the message said: one "?" per lost character, the typography kept.
    answer = QMessageBox::Yes;
    clicar(w, QStringLiteral("BtImg1"));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(legenda(w, QStringLiteral("BtImg1")), QStringLiteral("Gravado"));
    const QByteArray r = folder.bytes(ObservacoesSocio::fileName).left(4008);
    // Here the count is per character typed, not per different one: eight "?" for the eight Greek
    // letters, one for "ł" and one for the emoji, although the emoji takes two UTF-16 units.
    const QByteArray outras = Cp1252::encode(u"???????? ? ? “ok” – 5 € œ");
    EXPECT_EQ(r.mid(8, outras.size() + 1), outras + ' ');
    // The first 1000 of the 1500 letters are kept, filling the field from byte 1008 up to byte
    // 2008, where the next one begins.
    EXPECT_EQ(r.mid(1008, 1000), QByteArray(1000, 'a'));
}

// Fills rows 1 and 3 and checks the saved record byte by byte. A date box still showing the day
// the load put there must be stored blank, or relatives without a known date would be recorded as
// born on the day of the save.
TEST_F(JanelasFamilia, FamilyRowsShowAgesAndAreSavedWithoutTheDatesTheLoadPutThere)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"));
    b.write();
    WindowBase* w = abrir("soc151", "vAICOD", 1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(caixa(w, QStringLiteral("nm%1").arg(i))->text().isEmpty());
        // Empty rows show the pinned day as their date, and hence an age of 0.
        EXPECT_EQ(caixa(w, QStringLiteral("nc%1").arg(i))->text(), QStringLiteral("13-12-2026"));
        EXPECT_EQ(static_cast<QLabel*>(c(w, QStringLiteral("id%1").arg(i)))->text(), QStringLiteral("0"));
    }
    teclar(w, QStringLiteral("nm1"), QStringLiteral("Maria Sousa"));
    QTest::keyClick(caixa(w, QStringLiteral("nm1")), Qt::Key_Return);
    EXPECT_TRUE(caixa(w, QStringLiteral("nc1"))->hasFocus());  // Enter runs along the row
    // Typed without leading zeros on purpose: Enter rewrites it as 01-02-1990 and works out the
    // age. 2026 - 1990 = 36, since 1 February has already passed on 13 December.
    teclar(w, QStringLiteral("nc1"), QStringLiteral("1-2-1990"));
    QTest::keyClick(caixa(w, QStringLiteral("nc1")), Qt::Key_Return);
    EXPECT_TRUE(caixa(w, QStringLiteral("pr1"))->hasFocus());
    EXPECT_EQ(caixa(w, QStringLiteral("nc1"))->text(), QStringLiteral("01-02-1990"));
    EXPECT_EQ(static_cast<QLabel*>(c(w, QStringLiteral("id1")))->text(), QStringLiteral("36"));
    teclar(w, QStringLiteral("pr1"), QStringLiteral("Filha"));
    QTest::keyClick(caixa(w, QStringLiteral("pr1")), Qt::Key_Return);
    EXPECT_TRUE(caixa(w, QStringLiteral("nm2"))->hasFocus());
    teclar(w, QStringLiteral("nm3"), QStringLiteral("Sem data"));  // keeps the load's date: stored blank

    {
        WriteFaults falha(1);
        clicar(w, QStringLiteral("Command2"));
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("agregado familiar")));
    // After the failed write the save button must stay enabled, or the rows could not be saved
    // again. It is disabled once the save has gone through.
    EXPECT_TRUE(c(w, QStringLiteral("Command2"))->isEnabled());
    clicar(w, QStringLiteral("Command2"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(c(w, QStringLiteral("Command2"))->isEnabled());

    const QByteArray r = folder.bytes(AgregadoFamiliar::fileName);
    // The record is ten names of 100 bytes, ten dates of 10, ten relationships of 50, then 1000
    // more bytes: 1000 + 100 + 500 + 1000 = 2600. Row 3's name is thus at 2 × 100 = 200, and the
    // relationships start at 1100.
    ASSERT_EQ(r.size(), 2600);
    EXPECT_EQ(r.left(11), QByteArray("Maria Sousa"));
    EXPECT_EQ(r.mid(200, 8), QByteArray("Sem data"));
    EXPECT_EQ(r.mid(1000, 10), QByteArray("01-02-1990"));
    // The dates of rows 2 to 10, nine of 10 bytes each. Row 3 has a name but kept the load's date,
    // so it is blank like the unused rows.
    EXPECT_EQ(r.mid(1010, 90), QByteArray(90, ' '));  // nobody recorded as born today
    EXPECT_EQ(r.mid(1100, 5), QByteArray("Filha"));
    // The last 1000 bytes belong to none of the three columns and stay zero, where the unused
    // dates are filled with spaces.
    EXPECT_EQ(r.mid(1600), QByteArray(1000, '\0'));

    clicar(w, QStringLiteral("Command1"));
    EXPECT_FALSE(loaded(QStringLiteral("soc151")) && loaded(QStringLiteral("soc151"))->isVisible());
}

// The same question as for the observations, but here it must also name the row. Row 2 is used so
// that a row counted from 0 would show up in the text.
TEST_F(JanelasFamilia, AFamilyRowTheFileCannotHoldIsAskedAboutBeforeAnythingIsWritten)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"));
    b.write();
    WindowBase* w = abrir("soc151", "vAICOD", 1);
    teclar(w, QStringLiteral("nm2"), QStringLiteral("Łukasz Nowak"));
    teclar(w, QStringLiteral("pr2"), QString(60, u'p'));
    const QByteArray antes = folder.bytes(AgregadoFamiliar::fileName);
    answer = QMessageBox::No;
    clicar(w, QStringLiteral("Command2"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                             "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n"
                             "Ł\nEm: Nome dos Familiares (linha 2)\n"
                             "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
                             "Grau Parentesco (linha 2): 60 caracteres, cabem 50\n"
                             "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos."));
    EXPECT_EQ(folder.bytes(AgregadoFamiliar::fileName), antes);
    EXPECT_TRUE(c(w, QStringLiteral("Command2"))->isEnabled());
    answer = QMessageBox::Yes;
    clicar(w, QStringLiteral("Command2"));
    EXPECT_EQ(messages.size(), 2);
    const QByteArray r = folder.bytes(AgregadoFamiliar::fileName);
    ASSERT_EQ(r.size(), 2600);
    // Row 2 follows the first 100-byte name, and its relationship follows the first 50-byte one,
    // at 1100 + 50 = 1150. The lost letter becomes one "?", so the rest of the name keeps its
    // place, and 50 of the 60 letters remain.
    EXPECT_EQ(r.mid(100, 12), QByteArray("?ukasz Nowak"));
    EXPECT_EQ(r.mid(1150, 50), QByteArray(50, 'p'));
}

TEST_F(JanelasFamilia, F12ShowsTheOldLayoutConversionWhichRunsOnce)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"));
    b.write();
    AgregadoFamiliarAntigo antigo;
    antigo.NomeFamiliar[0] = QStringLiteral("João Sousa");
    antigo.DataNascFamiliar[0] = QStringLiteral("03-11-1971");
    antigo.Parentesco[0] = QStringLiteral("Cônjuge");
    for (int i = 1; i < 10; ++i)
        antigo.DataNascFamiliar[size_t(i)] = QStringLiteral("14-03-2009");
    // Three records of 650 bytes make 1950, though the folder has one member: the conversion goes
    // by the records in the file. Each becomes 2600 bytes, hence the 7800 expected afterwards.
    const QByteArray um = recordBytes(antigo);
    folder.writeBytes(QStringLiteral("socfam.dbf"), um + um + um);
    ASSERT_EQ(folder.bytes(QStringLiteral("socfam.dbf")).size(), 1950);

    soc* principal = start();
    // The level is read from the main window when F12 is pressed, so raising it from 5 to 9 takes
    // effect without reopening the family window. The second press comes from another box, to show
    // that the key works from more than the first one.
    principal->Nivel()->setCaption(QStringLiteral("5"));
    WindowBase* w = abrir("soc151", "vAICOD", 1);
    QWidget* corrigir = c(w, QStringLiteral("Command3"));
    QTest::keyClick(caixa(w, QStringLiteral("nm1")), Qt::Key_F12);
    EXPECT_FALSE(corrigir->isVisible());  // below level 9
    principal->Nivel()->setCaption(QStringLiteral("9"));
    QTest::keyClick(caixa(w, QStringLiteral("pr4")), Qt::Key_F12);
    ASSERT_TRUE(corrigir->isVisible());

    clicar(w, QStringLiteral("Command3"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Finalizado"));
    const QByteArray novo = folder.bytes(QStringLiteral("socfam.dbf"));
    ASSERT_EQ(novo.size(), 7800);
    // The third record is read because it moves furthest, from byte 1300 to byte 5200; a
    // conversion that lost its place would not find the name there.
    EXPECT_EQ(AgregadosFamiliares::Ler(3)[0].nome, QStringLiteral("João Sousa"));
    clicar(w, QStringLiteral("Command3"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Nada foi convertido"))) << messages[1].text.toStdString();
    // A second run would read records already converted as if they were old ones. It must refuse
    // and leave the file byte for byte the same.
    EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), novo);
}

// An upgraded folder whose family file the conversion has not yet been run on:
// the demo's "socfam.dbf" in the older 650-byte layout. The listing and the
// family window show each member's own relatives, read as that layout; a save
// writes nothing and says how to convert; F12's conversion then converts it,
// every relative of every member kept, and the window saves over what it showed.
TEST_F(JanelasFamilia, AFamilyFileInTheOlderLayoutIsReadAsItIsWrittenByNobodyAndThenConvertedWhole)
{
    DemoData::Options o;
    o.members = 150;
    o.years = 1;
    o.until = QDate(2026, 12, 13);
    ASSERT_TRUE(DemoData::generate(o));
    const QByteArray demo = folder.bytes(AgregadoFamiliar::fileName);
    ASSERT_EQ(demo.size() % AgregadoFamiliar::length, 0);
    const int membros = int(demo.size() / AgregadoFamiliar::length);
    // Each record as the older layout holds it, and as its conversion gives it back.
    QByteArray antigo, convertido;
    std::vector<AgregadoFamiliar> esperados;
    for (int k = 0; k < membros; ++k) {
        const QByteArray r = demo.mid(qsizetype(k) * AgregadoFamiliar::length, AgregadoFamiliar::length);
        const auto a = recordFromBytes<AgregadoFamiliar>(r);
        AgregadoFamiliarAntigo v;
        v.NomeFamiliar = a.NomeFamiliar;
        v.DataNascFamiliar = a.DataNascFamiliar;
        v.Parentesco = a.Parentesco;
        // A record of nothing but zeros was never written. It stays all zeros in both layouts, so
        // that the test file keeps the difference between a record never saved and one saved with
        // empty rows.
        const bool nunca = r.count('\0') == r.size();
        antigo += nunca ? QByteArray(AgregadoFamiliarAntigo::length, '\0') : recordBytes(v);
        // The expected values are read back from the older bytes and not taken from the demo
        // record. The older layout has 650 bytes for everything, against 1600 for the three
        // columns of the current one, so texts may come back shorter than the demo wrote them.
        const auto lido = recordFromBytes<AgregadoFamiliarAntigo>(antigo.right(AgregadoFamiliarAntigo::length));
        AgregadoFamiliar e;
        e.NomeFamiliar = lido.NomeFamiliar;
        e.DataNascFamiliar = lido.DataNascFamiliar;
        e.Parentesco = lido.Parentesco;
        esperados.push_back(e);
        convertido += nunca ? r : recordBytes(e);
    }
    const ListagemAgregados::Criterios criterios{1, 1e9, 0, 200, QDate(2026, 12, 13)};
    folder.writeBytes(AgregadoFamiliar::fileName, convertido);
    // The reference list comes from the file in the current layout. The older bytes then replace
    // that file, and the same query must return equal rows. The minimum of ten rows keeps the
    // comparison from passing on two empty lists.
    const std::vector<ListagemAgregados::Linha> listados = ListagemAgregados::Consultar(criterios);
    ASSERT_GT(listados.size(), 10u);
    folder.writeBytes(AgregadoFamiliar::fileName, antigo);

    EXPECT_EQ(ListagemAgregados::Consultar(criterios), listados);

    // A member with relatives whose place in the current layout holds other members' records.
    int k = 2;
    const auto lidoComoActual = [&](int n) {
        return recordFromBytes<AgregadoFamiliar>(
            antigo.mid(qsizetype(n - 1) * AgregadoFamiliar::length, AgregadoFamiliar::length));
    };
    // Looks for a member whose relatives would come out wrong if the older file were read with
    // 2600-byte records. For member 2 that reading starts at byte 2600, where the older records of
    // members 5 to 8 lie, while his own is at 650. Member 1 is no use, as both start at 0. The
    // search stops at a quarter of the members because the older file holds just that many full
    // 2600-byte slices.
    while (k < membros / 4 && (esperados[size_t(k - 1)].NomeFamiliar[0].trimmed().isEmpty() ||
                               lidoComoActual(k).NomeFamiliar == esperados[size_t(k - 1)].NomeFamiliar))
        ++k;
    ASSERT_LT(k, membros / 4);
    soc* principal = start();
    principal->Nivel()->setCaption(QStringLiteral("9"));
    messages.clear();
    WindowBase* w = abrir("soc151", "vAICOD", k);
    for (int i = 0; i < 10; ++i) {
        QString nome = esperados[size_t(k - 1)].NomeFamiliar[size_t(i)];
        // The expected texts still carry the filling of their fixed-width fields. For names just
        // the trailing spaces are taken off, so a space at the start would still count as a
        // difference.
        while (nome.endsWith(u' '))
            nome.chop(1);
        EXPECT_EQ(caixa(w, QStringLiteral("nm%1").arg(i + 1))->text(), nome) << i;
        EXPECT_EQ(caixa(w, QStringLiteral("pr%1").arg(i + 1))->text(),
                  esperados[size_t(k - 1)].Parentesco[size_t(i)].trimmed())
            << i;
    }
    clicar(w, QStringLiteral("Command2"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("\"socfam.dbf\"")) &&
                messages[0].text.contains(QStringLiteral("formato antigo")) &&
                messages[0].text.contains(QStringLiteral("«CORRIGIR BASE»")) &&
                messages[0].text.contains(QStringLiteral("Nada foi gravado.")))
        << messages[0].text.toStdString();
    // The refused save must leave the older file untouched: one 2600-byte record written into it
    // would cover four members' relatives.
    EXPECT_EQ(folder.bytes(AgregadoFamiliar::fileName), antigo);

    QTest::keyClick(caixa(w, QStringLiteral("nm1")), Qt::Key_F12);
    clicar(w, QStringLiteral("Command3"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, QStringLiteral("Finalizado"));
    const QByteArray depois = folder.bytes(AgregadoFamiliar::fileName);
    ASSERT_EQ(depois.size(), demo.size());
    // Compares the three columns of every member, not just the one on screen. The size check
    // before it ensures that each slice is a whole record.
    for (int n = 1; n <= membros; ++n) {
        const auto r = recordFromBytes<AgregadoFamiliar>(
            depois.mid(qsizetype(n - 1) * AgregadoFamiliar::length, AgregadoFamiliar::length));
        EXPECT_EQ(r.NomeFamiliar, esperados[size_t(n - 1)].NomeFamiliar) << n;
        EXPECT_EQ(r.DataNascFamiliar, esperados[size_t(n - 1)].DataNascFamiliar) << n;
        EXPECT_EQ(r.Parentesco, esperados[size_t(n - 1)].Parentesco) << n;
    }
    EXPECT_EQ(ListagemAgregados::Consultar(criterios), listados);

    // What the window showed is what the file now holds: its save goes through.
    clicar(w, QStringLiteral("Command2"));
    // The window has not been reopened since it read the older layout. The save must still
    // recognise the converted record as the one it showed, and not take the conversion for another
    // workstation's change.
    EXPECT_EQ(messages.size(), 2) << messages.last().text.toStdString();
    EXPECT_FALSE(c(w, QStringLiteral("Command2"))->isEnabled());
}

namespace {

// Writes a member's whole record straight to the file, without the window. Each person is name,
// date as dd-mm-yyyy and relationship; an empty date means none is known. Rows fill from the
// first, ten at most, and the rest stay empty.
void familia(int codInt, const QList<std::array<const char*, 3>>& pessoas)
{
    AgregadosFamiliares::Linhas l;
    int i = 0;
    for (const auto& p : pessoas)
        l[size_t(i++)] = {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])};
    RecordFile f(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
    ASSERT_TRUE(f.write(codInt, AgregadosFamiliares::Registo(l)));
}

}  // namespace

TEST_F(JanelasFamilia, TheFamilyListingFromTheMenuSortsByAgeAndPrintsItsPages)
{
    DataFolderBuilder b;
    const int a = b.member(QStringLiteral("Alberto Antunes"), QStringLiteral("10"));
    const int c2 = b.member(QStringLiteral("Carla Cunha"), QStringLiteral("2"));
    const int d = b.member(QStringLiteral("Duarte Dias"), QStringLiteral("7"));
    b.write();
    // Ages on 13-12-2026, worked out by hand.
    familia(a, {{"Filipa", "13-12-2008", "Filha"}, {"Gil", "14-12-2008", "Filho"}, {"Helena", "01-06-2026", "Neta"}});
    familia(c2, {{"Rita", "13-12-2016", "Filha"}});
    familia(d, {{"Tiago", "01-01-2009", "Filho"}, {"Vera", "", "Filha"}});

    soc* principal = start();
    QAction* comando = principal->comando(QStringLiteral("mnu040113"));
    ASSERT_TRUE(comando && comando->isEnabled());
    comando->trigger();
    WindowBase* w = loaded(QStringLiteral("soc57a"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(c(w, QStringLiteral("Botao2"))->isEnabled());
    EXPECT_EQ(caixa(w, QStringLiteral("Txt2"))->text(), QStringLiteral("10"));
    EXPECT_EQ(caixa(w, QStringLiteral("Txt4"))->text(), QStringLiteral("18"));
    clicar(w, QStringLiteral("Botao9"));

    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    ASSERT_TRUE(grelha->isVisible());
    // One heading row and four relatives. The window's two counters differ on purpose: three
    // members, four relatives.
    ASSERT_EQ(grelha->Rows(), 5);
    const auto linha = [&](int r) {
        QStringList t;
        for (int k = 0; k < 6; ++k)
            t << grelha->TextMatrix(r, k);
        return t;
    };
    // By member number, numbers as numbers; a member's rows in their order.
    EXPECT_EQ(linha(1), (QStringList{"2", "Carla Cunha", "Rita", "Filha", "10", QString::number(c2)}));
    EXPECT_EQ(linha(2), (QStringList{"7", "Duarte Dias", "Tiago", "Filho", "17", QString::number(d)}));
    EXPECT_EQ(linha(3), (QStringList{"10", "Alberto Antunes", "Filipa", "Filha", "18", QString::number(a)}));
    EXPECT_EQ(linha(4), (QStringList{"10", "Alberto Antunes", "Gil", "Filho", "17", QString::number(a)}));
    EXPECT_EQ(legenda(w, QStringLiteral("Label9")), QStringLiteral("3"));
    EXPECT_EQ(legenda(w, QStringLiteral("Label3")), QStringLiteral("4"));
    EXPECT_EQ(legenda(w, QStringLiteral("Botao7")), QStringLiteral("Ver Ficha Nº2"));

    // The "Idade" heading: by age, then by the internal code. The window made
    // wide enough to show the column.
    w->resize(1400, 800);
    QCoreApplication::processEvents();
    // The heading has to be hit by position. The column's x is relative to the grid's viewport, so
    // the viewport's own offset is added, and the y is 4 pixels below the top edge, inside the
    // heading. The click then goes to whichever child lies there, in that child's own coordinates.
    // Without the events processed after the resize, the positions could be stale.
    const QPoint p(grelha->columnViewportPosition(4) + grelha->viewport()->x() + 10, grelha->contentsRect().top() + 4);
    QWidget* sob = grelha->childAt(p);
    ASSERT_TRUE(sob);
    QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(grelha, p));
    QCoreApplication::processEvents();
    QStringList idades, nomes;
    for (int r = 1; r < 5; ++r) {
        idades << grelha->TextMatrix(r, 4);
        nomes << grelha->TextMatrix(r, 2);
    }
    EXPECT_EQ(idades, (QStringList{"10", "17", "17", "18"}));
    // Gil and Tiago are both 17. The internal code puts Gil first, whereas the order by member
    // number had Tiago first (7 before 10), so this also shows that the rows really were sorted
    // again.
    EXPECT_EQ(nomes, (QStringList{"Rita", "Gil", "Tiago", "Filipa"}));  // Alberto's code 1 before Duarte's 3

    clicar(w, QStringLiteral("Botao2"));
    ASSERT_TRUE(c(w, QStringLiteral("Frame1"))->isVisible());
    clicar(w, QStringLiteral("Botao3"));
    int paginas = 0;
    const QList<CxTxt> spool = previsao(&paginas);
    EXPECT_EQ(paginas, 1);
    const QStringList impresso = textosDe(spool);
    EXPECT_TRUE(impresso.contains(QStringLiteral("Sócios e seus Agregados Familiares")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Tiago")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("Página Nº 1 de 1")));

    // "Imprimir" on a printer that writes a PDF: its text holds the rows.
    const QString pdf = folder.file(QStringLiteral("agregados.pdf"));
    // The PDF is written during the click on "Imprimir", so the output must be set before it. The
    // file name is cleared straight after, so that no later print goes to this file.
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    clicar(w, QStringLiteral("Botao4"));
    currentPrinter().setOutputFileName({});
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    // Needs `pdftotext` on the machine; if it cannot start, the wait returns false and the test
    // fails there. The final "-" sends the text to standard output, and "-layout" keeps the
    // columns as they stand on the page.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString paginaPdf = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* esperado : {"Sócios e seus Agregados Familiares", "Parentêsco", "Carla Cunha", "Rita", "Tiago",
                                 "Alberto Antunes", "Filipa", "Página Nº 1 de 1"})
        EXPECT_TRUE(paginaPdf.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(c(w, QStringLiteral("Frame1"))->isVisible());  // printing closes the print panel
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
}

TEST_F(JanelasFamilia, AQueryWithoutRowsLeavesPrintingAndTheSheetDisabled)
{
    DataFolderBuilder b;
    const int a = b.member(QStringLiteral("Alberto Antunes"), QStringLiteral("1"));
    b.write();
    familia(a, {{"Helena", "01-06-2026", "Neta"}});
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("soc57a"));
    w->show();
    clicar(w, QStringLiteral("Botao9"));
    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    // Helena was born on 01-06-2026 and is 0 years old, under the default lower limit of 10. The
    // query does run, but the heading row alone is left, and the buttons that need a row must stay
    // disabled.
    EXPECT_EQ(grelha->Rows(), 1);
    EXPECT_EQ(legenda(w, QStringLiteral("Label9")), QStringLiteral("0"));
    EXPECT_EQ(legenda(w, QStringLiteral("Label3")), QStringLiteral("0"));
    EXPECT_FALSE(c(w, QStringLiteral("Botao2"))->isEnabled());
    EXPECT_FALSE(c(w, QStringLiteral("Botao7"))->isEnabled());
}

// Each family row held down names its member to the photo pop-up; the release
// hands it "0" and puts it away.
TEST_F(JanelasFamilia, ARowHeldDownNamesItsMemberToThePhotoPopUp)
{
    DataFolderBuilder b;
    const int a = b.member(QStringLiteral("Alberto Antunes"), QStringLiteral("1"));
    const int c2 = b.member(QStringLiteral("Carla Cunha"), QStringLiteral("2"));
    b.write();
    familia(a, {{"Filipa", "13-12-2010", "Filha"}});
    familia(c2, {{"Rita", "13-12-2016", "Filha"}, {"Rui", "13-12-2014", "Filho"}});
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("soc57a"));
    w->show();
    clicar(w, QStringLiteral("Botao9"));
    auto* grelha = static_cast<MSFlexGrid*>(c(w, QStringLiteral("Grid1")));
    ASSERT_EQ(grelha->Rows(), 4);
    const int donos[] = {a, c2, c2, a};  // rows 1 to 3 by member number, then row 1 again
    for (int i = 0; i < 4; ++i) {
        const int linha = i < 3 ? i + 1 : 1;
        SCOPED_TRACE(linha);
        // The grid's model counts the heading as row 0, so `linha` is the same number as in
        // TextMatrix. visualRect gives viewport coordinates, which is why the press and the
        // release are sent to the viewport.
        const QPoint meio = grelha->visualRect(grelha->model()->index(linha, 1)).center();
        QTest::mousePress(grelha->viewport(), Qt::LeftButton, {}, meio);
        // `find` is used and not `load`: the press itself must have brought the pop-up into being.
        // Going back to row 1 at the end checks that the pop-up takes a new member after having
        // been put away.
        WindowBase* ft = WindowRegistry::instance().find(QStringLiteral("SocFt"));
        ASSERT_TRUE(ft);
        EXPECT_EQ(ft->hiddenLabel(QStringLiteral("Socint"))->caption(), QString::number(donos[i]));
        QTest::mouseRelease(grelha->viewport(), Qt::LeftButton, {}, meio);
        EXPECT_EQ(ft->hiddenLabel(QStringLiteral("Socint"))->caption(), QStringLiteral("0"));
        EXPECT_FALSE(ft->isVisible());
    }
}

// The observations and the family rows are written whole: a save over a
// record another workstation rewrote since the window read it writes nothing
// and offers that record instead.
TEST_F(JanelasFamilia, ASaveOverTextsAnotherWorkstationChangedMeanwhileWritesNothing)
{
    const struct {
        const char *janela, *etiqueta, *caixa, *gravar, *pedido, *oQue;
    } casos[] = {
        {"SocObs", "CodInt", "Text1", "BtImg1", "observacoes", "as observações deste sócio"},
        {"soc151", "vAICOD", "nm1", "Command2", "familia", "o agregado familiar deste sócio"},
    };
    // Matched with `casos` by index, so the two lists must keep the same order.
    const QString perguntas[] = {
        QStringLiteral("Deseja ler as observações como ficaram gravadas? As alterações feitas aqui perdem-se."),
        QStringLiteral("Deseja ler o agregado familiar como ficou gravado? As alterações feitas aqui perdem-se.")};
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& k = casos[i];
        SCOPED_TRACE(k.janela);
        DataFolderBuilder b;
        b.member(QStringLiteral("Ana Silva"));
        b.write();
        WindowBase* w = abrir(k.janela, k.etiqueta, 1);
        messages.clear();
        QWidget* caixa = c(w, QString::fromLatin1(k.caixa));
        // The two cases type into different controls: the observations use a QTextEdit, the family
        // row a Txt with a line edit inside. This reads whichever it is, at the moment of the
        // call.
        const auto texto = [&] {
            if (auto* t = qobject_cast<QTextEdit*>(caixa))
                return t->toPlainText();
            return static_cast<Txt*>(caixa)->box()->text();
        };
        QWidget* foco = qobject_cast<QTextEdit*>(caixa) ? caixa : static_cast<Txt*>(caixa)->box();
        foco->setFocus();
        escrever(foco, QStringLiteral("daqui"));

        QProcess outro;
        // A separate process writes the record after the window has read it, as another
        // workstation would. Started before `abrir`, it would leave the window with the new texts
        // and there would be no conflict to detect.
        outro.start(QStringLiteral(OTHER_WORKSTATION),
                    {folder.path(), QString::fromLatin1(k.pedido), QStringLiteral("1"), QStringLiteral("de lá")});
        ASSERT_TRUE(outro.waitForFinished(30000));
        ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
        const QByteArray deles =
            folder.bytes(k.janela == std::string("SocObs") ? ObservacoesSocio::fileName : AgregadoFamiliar::fileName);
        const QString pergunta = QStringLiteral("Entretanto, outro posto de trabalho alterou %1.\nNada foi gravado.\n")
                                     .arg(QString::fromUtf8(k.oQue)) +
                                 perguntas[i];
        answer = QMessageBox::No;
        // "No" keeps the typed text and does not count as having seen the other record, so the
        // next click has to ask the same question again. "Yes" replaces the typed text with
        // theirs, and in neither case does the file change.
        clicar(w, QString::fromLatin1(k.gravar));
        EXPECT_EQ(textos(), QStringList{pergunta});
        EXPECT_EQ(texto(), QStringLiteral("daqui"));
        answer = QMessageBox::Yes;
        clicar(w, QString::fromLatin1(k.gravar));
        EXPECT_EQ(textos(), (QStringList{pergunta, pergunta}));
        EXPECT_EQ(texto(), QStringLiteral("de lá"));
        EXPECT_EQ(
            folder.bytes(k.janela == std::string("SocObs") ? ObservacoesSocio::fileName : AgregadoFamiliar::fileName),
            deles);
        // The window now holds the record as the other workstation left it, so this save finds no
        // difference and asks nothing: the count stays at the two earlier questions.
        clicar(w, QString::fromLatin1(k.gravar));  // now over what it shows
        EXPECT_EQ(messages.size(), 2);
        // The next case starts with a fresh data folder, so this case's windows must not outlive
        // it.
        unloadAllBut(QStringLiteral("soc"));
    }
}
