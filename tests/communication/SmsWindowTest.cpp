// The SMS windows and the events window as a user meets them: the selections
// clicked, the message typed, the settings and counters, the sending through a
// fake HTTPS gateway, the events created, filled, saved and deleted, and the
// two lists printed (spool boxes and a PDF).
#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/ControlBase.h"
#include "communication/model/ContadoresSms.h"
#include "communication/model/Eventos.h"
#include "communication/model/ListasImpressas.h"
#include "communication/windows/SocEventos.h"
#include "communication/windows/socSms.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/WindowRegistry.h"
#include "members/windows/SocFt.h"
#include "platform/settings/KeyStore.h"
#include "platform/sms/SmsGateway.h"
#include "platform/sms/SmsSettings.h"
#include "platform/time/Clock.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/communication/FakeSmsGateway.h"
#include "tests/core/print/PdfReader.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/ValoresDanificados.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A distinctive text, so that the searches for it in files, settings and messages cannot match by
// chance. The gateway tests also compare it with the form field received.
const QString Senha = QStringLiteral("S3gredo-do-Gateway");

// Common ground of the window tests: a temporary data folder, a key store held in memory, a
// recorder of message boxes and w, the window the helpers act on. A derived fixture's constructor
// runs after this one, so its data is written with the folder already there. The window is opened
// by the test itself, after the data and settings are in place.
struct Base : ::testing::Test {
    // googletest calls this once for each fixture class that inherits it, so in a run of several
    // suites the same windows are registered again.
    static void SetUpTestSuite()
    {
        socSms::Registar(WindowRegistry::instance());
        SocEventos::Registar(WindowRegistry::instance());
        Pesq::Registar(WindowRegistry::instance());
        SocFt::Registar(WindowRegistry::instance());
    }
    Base()
    {
        // These settings live outside the temporary folder and would outlast a test. A user or
        // address left by an earlier one would replace the defaults that later tests expect, such
        // as "utilizador".
        QSettings().remove(QStringLiteral("Dll Tester"));
        KeyStore::setInstance(&cofre);
        SmsGateway::setTestCaFile(LoopbackSmtp::caFile());
    }
    ~Base() override
    {
        // The windows go first, while the folder, the key store and the recorder still exist:
        // members are destroyed only after this body. The key store pointer is cleared afterwards,
        // because cofre is about to disappear.
        WindowRegistry::instance().unloadAll();
        // Delivers the pending deferred deletions now. Left in the queue, they would run in a
        // later test, with this one's members already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KeyStore::setInstance(nullptr);
        SmsGateway::setTestCaFile({});
        Clock::unpin();
    }

    // Shows the window and makes it the one every helper below uses, so it must be called before
    // any of them, and again after unloadAll(), which leaves w pointing at a window that was
    // unloaded. Waiting for the exposure matters because clicar() refuses a control that is not
    // visible.
    WindowBase* abrir(const char* nome)
    {
        w = WindowRegistry::instance().show(QString::fromLatin1(nome));
        w->resize(Twips::toPixels(12000), Twips::toPixels(9000));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        return w;
    }
    // Clicks with the mouse at the control's centre, so a hidden or disabled control fails the
    // test instead of being triggered anyway. An index of -1 means a control that stands alone; 0
    // and up choose one of several with the same name. The assertion leaves only this helper: the
    // calling test carries on after the failure.
    void clicar(const char* nome, int indice = -1)
    {
        QWidget* b = Controlo(*w, nome, indice);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    QLineEdit* caixa(const char* nome, int indice = -1) { return Controlo<TextBox>(*w, nome, indice)->box(); }
    QString texto(const char* nome, int indice = -1) { return caixa(nome, indice)->text(); }
    // Empties the box and types key by key, so that the window's own key handling takes part. The
    // focus stays in the box unless enter is asked for and moves it; a test that needs the check
    // made on leaving a box has to move the focus itself.
    void teclar(const char* nome, const QString& t, int indice = -1, bool enter = false)
    {
        QLineEdit* c = caixa(nome, indice);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, t);
        if (enter)
            QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Reads the caption by member name, so one helper serves labels and buttons alike, whatever
    // their class.
    QString legenda(const char* nome)
    {
        return Controlo<ControlBase>(*w, nome)->readMember(QStringLiteral("Caption")).toString();
    }
    MSFlexGrid* grelha(const char* nome) { return Controlo<MSFlexGrid>(*w, nome); }
    // Row 0 holds the headings and is skipped, so position i of the result is grid row i + 1:
    // coluna("Grid1", 5)[1] is the second member listed. A grid with only its headings gives an
    // empty list.
    QStringList coluna(const char* g, int c)
    {
        QStringList r;
        for (int i = 1; i < grelha(g)->Rows(); ++i)
            r << grelha(g)->TextMatrix(i, c);
        return r;
    }

    // Declared first, so built first and destroyed last: the folder outlives the key store and the
    // recorder declared after it.
    TempDataFolder pasta;
    MemoryKeyStore cofre;
    MessageRecorder mensagens;
    WindowBase* w = nullptr;
};

// A folder for the general selection.
struct Sms : Base {
    // Seven members, numbered 1 to 7 in the order they are added, each made to pass or fail one
    // rule of the selection. The clock is pinned so that the dates do not depend on the day of the
    // run.
    Sms()
    {
        Clock::pin(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60).category(2, "Juvenil", 30);
        b.collector(7, "Joaquim");
        b.association("Clube Recreativo");
        const auto socio = [&](const char* nome, const char* tel, int categoria = 1) {
            const int n = b.member(QString::fromUtf8(nome));
            b.ficha(n).Telemovel = QString::fromUtf8(tel);
            b.ficha(n).Categoria = qint16(categoria);
            return n;
        };
        socio("Ana", "912 345 678");                        // 1 valid
        const int bruno = socio("Bruno", "9123456789");     // 2 ten digits: invalid
        socio("Carla", "+351 961 234 567", 2);              // 3 valid
        const int duarte = socio("Duarte", "933.333.333");  // 4 in credit
        const int eva = socio("Eva", "921234567");          // 5 has e-mail
        socio("Filipe", "92123456");                        // 6 eight characters: not listed
        const int gil = socio("Gil", "931 111 111");        // 7 collector 7
        b.assignCollector(gil, 7);
        b.credit(duarte, "01-01-2024", 10);
        b.email(eva, "eva@exemplo.pt");
        b.debit(bruno, "01-01-2024", 12.5);
        // Comes after the last edit, so that the files hold the numbers, categories, collector,
        // credit, e-mail and debit given above.
        b.write();
    }
    socSms* janela() { return static_cast<socSms*>(w); }
};

TEST_F(Sms, TheSelectionOpensWithItsDefaultsAndKeepsItsRules)
{
    abrir("socSms");
    EXPECT_TRUE(Controlo(*w, "Seleccao")->isVisible());
    EXPECT_EQ(texto("Socio", 0), "1");
    EXPECT_EQ(texto("Socio", 1), "7");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Cobrador", 1)->currentText(), "07 - Joaquim");
    clicar("Consultar");
    EXPECT_FALSE(Controlo(*w, "Seleccao")->isVisible());
    // Four of the seven are left: Duarte is in credit, Eva has an e-mail and Filipe's number is
    // too short. The numbers are shown without their spaces. Bruno's ten digits are listed but
    // marked 0 in column 6, so Numtot counts 3 of the 4 rows.
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Ana", "Bruno", "Carla", "Gil"}));
    EXPECT_EQ(coluna("Grid1", 2), (QStringList{"912345678", "9123456789", "+351961234567", "931111111"}));
    EXPECT_EQ(coluna("Grid1", 6), (QStringList{"1", "0", "1", "1"}));
    EXPECT_EQ(coluna("Grid1", 5)[1], "12,50 €");
    EXPECT_EQ(legenda("Numtot"), "3");

    // Only collector 7, the e-mail filter released, member numbers 5 to 7 inclusive.
    clicar("BtSeleccao");
    Controlo<QComboBox>(*w, "Cobrador", 0)->setCurrentText("07 - Joaquim");
    Controlo<ControlBase>(*w, "SemEmail")->writeMember("Pressed", false);
    clicar("Consultar");
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Gil"}));
    clicar("BtSeleccao");
    Controlo<QComboBox>(*w, "Cobrador", 0)->setCurrentIndex(0);
    // The upper number is still 7 and the e-mail filter is still released from the previous query,
    // since the panel keeps its choices between openings. The range 5 to 7 therefore gives Eva and
    // Gil; Filipe, number 6, stays out because of his short number.
    teclar("Socio", "5", 0);
    clicar("Consultar");
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Eva", "Gil"}));

    // Delete on a valid row lowers the count; on an invalid one it does not.
    MSFlexGrid* g = grelha("Grid1");
    g->setFocus();
    // Delete acts on the current row. Once Eva is gone Gil moves up to row 1, so the second key
    // press removes him without choosing a row again. Rows() is then 1, the headings alone, and
    // the third press must leave it so.
    g->setRow(1);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Gil"}));
    EXPECT_EQ(legenda("Numtot"), "1");
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(legenda("Numtot"), "0");
    QTest::keyClick(g, Qt::Key_Delete);  // nothing to delete
    EXPECT_EQ(g->Rows(), 1);
}

// The photo pop-up follows the row held down with the left button and goes
// away on release; a member without a photo leaves it hidden.
TEST_F(Sms, HoldingARowDownShowsThatMembersPhotoUntilReleased)
{
    QDir(pasta.path()).mkdir("fotos");
    RecordFile registo(FotoSocio::fileName, FotoSocio::length);
    // One plain colour for each member, so a single pixel is enough to tell whose photo is on
    // show. The photo record is written under the member's number, and its path is relative to the
    // data folder, with a backslash.
    const struct {
        int codInt;
        QColor cor;
    } fotos[] = {{1, Qt::red}, {3, Qt::blue}, {7, Qt::darkGreen}};  // Ana, Carla, Gil; Bruno has none
    for (const auto& f : fotos) {
        QImage imagem(40, 60, QImage::Format_RGB32);
        imagem.fill(f.cor);
        ASSERT_TRUE(imagem.save(pasta.file(QStringLiteral("fotos/%1.png").arg(f.codInt))));
        ASSERT_TRUE(
            registo.write(f.codInt, FotoSocio{double(f.codInt), QStringLiteral("fotos\\%1.png").arg(f.codInt), 0}));
    }
    abrir("socSms");
    clicar("Consultar");
    MSFlexGrid* g = grelha("Grid1");
    ASSERT_EQ(coluna("Grid1", 1), (QStringList{"Ana", "Bruno", "Carla", "Gil"}));
    // The order is deliberate: down, up, a member without a photo, then one with a photo again, to
    // see that the pop-up comes back after staying hidden. The last row is pressed twice, so the
    // release must have reset enough for the same member to be shown again. Row and member number
    // differ: row 4 is member 7.
    const struct {
        int linha;
        const char* codInt;
        QColor cor;  // invalid: the pop-up stays hidden
    } passos[] = {
        {3, "3", Qt::blue}, {1, "1", Qt::red}, {2, "2", {}}, {4, "7", Qt::darkGreen}, {4, "7", Qt::darkGreen}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.linha);
        // The model's row 0 is the heading row, so p.linha can be used as it is. visualRect()
        // gives viewport coordinates, which is why the mouse events go to the viewport and not to
        // the grid.
        const QPoint meio = g->visualRect(g->model()->index(p.linha, 1)).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, meio);
        WindowBase* ft = WindowRegistry::instance().find("SocFt");
        ASSERT_TRUE(ft);
        // The grid hands the member to the pop-up through this hidden label. It is set for Bruno
        // too, though he has no photo: the number arrives, and only the visibility differs. On
        // release it goes back to "0".
        EXPECT_EQ(ft->hiddenLabel("Socint")->caption(), p.codInt);
        EXPECT_EQ(ft->isVisible(), p.cor.isValid());
        if (p.cor.isValid()) {
            const QImage foto = Controlo<QLabel>(*ft, "Foto")->pixmap().toImage();
            EXPECT_EQ(foto.pixelColor(foto.rect().center()), p.cor);
        }
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, meio);
        EXPECT_EQ(ft->hiddenLabel("Socint")->caption(), "0");
        EXPECT_FALSE(ft->isVisible());
    }
}

// Writing a member number to the hidden label CDInt is how a chosen member reaches this window.
// The selection is cancelled first, so the grid holds only the rows added here.
TEST_F(Sms, MembersChosenByHandAreAddedTwiceOrRefused)
{
    abrir("socSms");
    clicar("CancelarSeleccao");
    w->hiddenLabel("CDInt")->setCaption("5");
    w->hiddenLabel("CDInt")->setCaption("5");  // the same member again: a second row
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Eva", "Eva"}));
    EXPECT_EQ(legenda("Numtot"), "2");
    // The rule by hand differs from the selection's: there Bruno's ten digits are listed but not
    // counted, here they raise Numtot from 2 to 3. Gil's spaces, which the selection removes, are
    // refused here, and no row is added.
    w->hiddenLabel("CDInt")->setCaption("2");  // ten digits: accepted by hand, as typed
    EXPECT_EQ(coluna("Grid1", 2).last(), "9123456789");
    EXPECT_EQ(legenda("Numtot"), "3");
    w->hiddenLabel("CDInt")->setCaption("7");  // "931 111 111": spaces refuse it by hand
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Nº de telemóvel inválidol!\nCorrija a Ficha e Seleccione o Sócio novamente."});
    EXPECT_EQ(legenda("Numtot"), "3");
    EXPECT_EQ(w->hiddenLabel("CDInt")->caption(), "0");
}

TEST_F(Sms, TheMessageBoxTakes160CharactersAndWarnsOfEnter)
{
    abrir("socSms");
    clicar("CancelarSeleccao");
    clicar("BtEnviar");
    RichTextBox* t = janela()->Text1();
    t->setFocus();
    QTest::keyClicks(t, QString(159, u'a'));
    EXPECT_EQ(Controlo<QLabel>(*w, "Letras")->text(), "Nº de Letras..:159 de 160");
    // Enter takes one place as a line break: 159 letters and the break make 160, the limit. The
    // "b" typed next finds the box full and is dropped.
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(mensagens.texts(), QStringList{"Não digite enter. Perde um caracter na mensagem."});
    EXPECT_EQ(Controlo<QLabel>(*w, "Letras")->text(), "Nº de Letras..:160 de 160");
    QTest::keyClicks(t, "b");
    EXPECT_EQ(t->toPlainText().size(), 160);
    EXPECT_FALSE(t->toPlainText().contains(u'b'));
}

// Goes from an empty configuration to a saved one, then checks the credit warning on both sides of
// its limit, and last reads everything back in a new window.
TEST_F(Sms, SettingsAndCountersFirstUseSaveAndTheWarning)
{
    abrir("socSms");
    EXPECT_EQ(texto("User"), "utilizador");
    EXPECT_EQ(texto("Password"), "");
    EXPECT_FALSE(caixa("Password")->placeholderText().isEmpty());
    EXPECT_EQ(caixa("Password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(texto("Gateway"), "0");
    EXPECT_EQ(texto("Sender"), "Seu numero");
    EXPECT_EQ(texto("Pais"), "+351");
    EXPECT_EQ(texto("Carregada"), "0");
    EXPECT_EQ(texto("Utilizada"), "0");
    EXPECT_EQ(texto("Disponivel"), "0");

    clicar("CancelarSeleccao");
    clicar("BtEnviar");  // 0 recipients, 0 credits: no warning
    EXPECT_TRUE(mensagens.texts().isEmpty());
    // The blanks around the name are there to be trimmed: "clube" is what must be stored. The user
    // goes to the settings and the password only to the key store, so the settings must not hold a
    // password key.
    teclar("User", " clube ");
    teclar("Password", Senha);
    clicar("GravarDados");
    EXPECT_EQ(QSettings().value("Dll Tester/user").toString(), "clube");
    EXPECT_EQ(cofre.read(SmsSettings::PasswordKey).value_or(QString()), Senha);
    EXPECT_FALSE(QSettings().contains("Dll Tester/password"));
    clicar("CancelarMensagem");

    clicar("BtContador");
    teclar("Carregada", "100");
    teclar("Utilizada", "30");
    // Leaving the Utilizada box is what recomputes the available credits: 100 loaded less 30 used
    // gives 70.
    caixa("Carregada")->setFocus();
    EXPECT_EQ(texto("Disponivel"), "70");
    clicar("Gravar");
    EXPECT_EQ(legenda("Gravar"), "Gravado");
    EXPECT_FALSE(Controlo(*w, "Gravar")->isEnabled());
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeCarregada, 100);
    clicar("VoltarContador");

    // 70 valid recipients: no warning; 71: the warning, and the panel opens anyway.
    for (int i = 0; i < 70; ++i)
        w->hiddenLabel("CDInt")->setCaption(i % 2 ? "2" : "5"), w->hiddenLabel("CDInt")->setCaption("0");
    // The loop added Eva and Bruno in turn, 35 rows each, and writing "0" between them added none.
    // With 70 available, 70 recipients are still covered; the warning needs more recipients than
    // credits, so the next member brings it.
    EXPECT_EQ(legenda("Numtot"), "70");
    clicar("BtEnviar");
    EXPECT_TRUE(mensagens.texts().isEmpty());
    clicar("CancelarMensagem");
    w->hiddenLabel("CDInt")->setCaption("5");
    clicar("BtEnviar");
    // The recorder has been collecting since the start of the test, so a size of 1 also shows that
    // no earlier step opened a box.
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].text.split("\r\n").size(), 13);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Information);
    EXPECT_TRUE(Controlo(*w, "Mensagem")->isVisible());

    // Reopened: the counters as saved, the available recomputed.
    WindowRegistry::instance().unloadAll();
    // The birthday window is opened this time: it finds the counters and the user that the other
    // window saved, so both share the same stored values. The 70 comes again from 100 less 30.
    abrir("SocSmsAniv");
    EXPECT_EQ(texto("Carregada"), "100");
    EXPECT_EQ(texto("Disponivel"), "70");
    EXPECT_EQ(texto("User"), "clube");
}

// Adds a gateway to the members of Sms. A test calls preparar() before abrir(), so that the window
// finds the address, password and counters, and then enviar() with the message panel open. The
// gateway's list of requests grows over the whole test, so a second sending adds to the first
// one's count.
struct Envio : Sms {
    FakeSmsGateway gateway;
    void preparar(const QString& url)
    {
        QSettings().setValue("Dll Tester/url", url);
        cofre.write(SmsSettings::PasswordKey, Senha);
        // Gravar() returns a failure, so false means saved. The counters start at 100 loaded and
        // 10 used, which is why the tests below expect 10 plus the messages accepted. The extra
        // parentheses keep the comma inside the braces from splitting the macro's argument.
        EXPECT_FALSE((ContadoresSms{100, 10}.Gravar()));
    }
    // Sending goes on after the click returns, so this waits while the event loop runs, up to 600
    // turns of 20 ms, about 12 seconds. Reaching that bound with the window still sending fails
    // the test instead of hanging it. A refused sending ends the wait at once.
    void enviar(const QString& mensagem)
    {
        socSms* j = janela();
        j->Text1()->setPlainText(mensagem);
        clicar("EnviarSms");
        for (int i = 0; i < 600 && j->aEnviar(); ++i)
            QTest::qWait(20);
        EXPECT_FALSE(j->aEnviar());
    }
};

TEST_F(Envio, ThreeValidRowsGiveThreeRequestsAndTheCounterCountsThem)
{
    // The HTTPS exchange needs the test's certificate; without it the checks below would fail for
    // a reason that has nothing to do with the window.
    ASSERT_TRUE(LoopbackSmtp::certificate().ok);
    preparar(gateway.url());
    abrir("socSms");
    clicar("Consultar");  // Ana, Bruno (invalid), Carla, Gil
    clicar("BtEnviar");
    enviar("Sócio [N], deve [Saldo].");
    // Bruno's row is skipped, so requests and rows do not share an index: request 1 is Carla, in
    // row position 2, and request 2 is Gil, in position 3.
    ASSERT_EQ(gateway.pedidos.size(), 3);
    EXPECT_EQ(gateway.pedidos[0].linha, "POST /sms HTTP/1.1");
    // Ana's nine digits get the country prefix "+351" from the settings. Carla's number already
    // has it and must not get it twice.
    EXPECT_EQ(gateway.pedidos[0].campos.value("numero"), "+351912345678");
    EXPECT_EQ(gateway.pedidos[1].campos.value("numero"), "+351961234567");
    // [N] and [Saldo] are replaced for each recipient, with the member number and the balance, so
    // the texts sent differ although one message was typed.
    EXPECT_EQ(gateway.pedidos[0].campos.value("mensagem"), "Sócio 1, deve 0,00 €.");
    EXPECT_EQ(gateway.pedidos[2].campos.value("mensagem"), "Sócio 7, deve 0,00 €.");
    EXPECT_EQ(gateway.pedidos[0].campos.value("password"), Senha);
    EXPECT_EQ(gateway.pedidos[0].campos.value("user"), "utilizador");
    EXPECT_FALSE(gateway.pedidos[0].campos.contains("datahora"));
    EXPECT_EQ(coluna("Grid1", 7), (QStringList{"Enviado", "", "Enviado", "Enviado"}));
    EXPECT_EQ(coluna("Grid1", 8)[2], "Sócio 3, deve 0,00 €.");
    // 10 used before plus 3 accepted. The box in the open window must show the same figure as the
    // file.
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeUtilizada, 13);
    EXPECT_EQ(texto("Utilizada"), "13");
    EXPECT_EQ(texto("Resposta"), "OK: aceite");

    // The password is in no file of the folder or the settings, and in no message.
    for (const QString& raiz : {pasta.path(), QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)}) {
        // The configuration folder is searched as well as the data folder, because that is where
        // QSettings keeps its files on Linux. The contents are compared as raw bytes with the
        // password in UTF-8.
        QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains(Senha.toUtf8())) << f.fileName().toStdString();
        }
    }
    for (const QString& m : mensagens.texts())
        EXPECT_FALSE(m.contains(Senha));
}

TEST_F(Envio, ARefusedRowSaysWhyAndIsNotCounted)
{
    preparar(gateway.url());
    // The replies are used in order: Ana gets 200, Carla 500, and Gil, once the list has run out,
    // is accepted. One refusal must not stop the rows after it.
    gateway.estados = {200, 500};
    abrir("socSms");
    clicar("Consultar");
    clicar("BtEnviar");
    enviar("Olá");
    ASSERT_EQ(gateway.pedidos.size(), 3);
    const QStringList estado = coluna("Grid1", 7);
    EXPECT_EQ(estado[0], "Enviado");
    EXPECT_TRUE(estado[2].contains("500")) << estado[2].toStdString();
    EXPECT_EQ(estado[3], "Enviado");
    // Only the accepted messages count: 10 before, plus Ana and Gil, makes 12, although three
    // requests were made. ErroNumero still shows 500 after Gil's success.
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeUtilizada, 12);
    EXPECT_EQ(texto("ErroNumero"), "500");
}

TEST_F(Envio, AnHttpAddressOrAnUntrustedCertificateSendsNothing)
{
    preparar(gateway.url("http"));
    abrir("socSms");
    clicar("Consultar");
    clicar("BtEnviar");
    janela()->Text1()->setPlainText("Olá");
    clicar("EnviarSms");
    // Nothing is expected to arrive, so there is no event to wait for; the pause gives a request
    // sent by mistake the time to show up.
    QTest::qWait(100);
    EXPECT_TRUE(gateway.pedidos.isEmpty());
    ASSERT_FALSE(mensagens.texts().isEmpty());
    EXPECT_TRUE(mensagens.texts().last().contains("https://"));

    // The system's authorities do not know the test's certificate: every row says why.
    QSettings().setValue("Dll Tester/url", gateway.url());
    // The window stays open while the address and the authorities change, so both must be read
    // when sending and not only at opening. With no test authority the handshake fails before any
    // message is accepted, and the counter stays at 10.
    SmsGateway::setTestCaFile({});
    enviar("Olá");
    EXPECT_TRUE(coluna("Grid1", 7)[0].contains("certificado")) << coluna("Grid1", 7)[0].toStdString();
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeUtilizada, 10);
}

TEST_F(Envio, APersonalTextOver160IsNotSent)
{
    preparar(gateway.url());
    // Ana owes "12.345,50 €": a debit posted to her, in the ledger and her totals.
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint32 n = razao.ProximoRegisto();
    // Another member's movement, Bruno's first, serves as a template, so that the fields not set
    // here hold plausible values. Number, member and amount are then made Ana's.
    MovimentoConta m = razao.read<MovimentoConta>(ValoresDanificados::MovimentosDe(2).value(0));
    m.NumReg = n;
    m.CodInt = 1;
    m.Debito = 12345.5;
    ASSERT_TRUE(razao.write(n, m));
    razao.close();
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    // The totals must agree with the ledger: the same 12345.5 of debit, and the new movement's
    // number in the last two fields. Both files are closed before the window opens and reads them.
    ASSERT_TRUE(contas.write(1, ContaCorrente{0, 12345.5, 0, double(n), double(n)}));
    contas.close();
    abrir("socSms");
    clicar("Consultar");
    clicar("BtEnviar");
    // The limit applies to the text after the balance is filled in. "12.345,50 €" has 11
    // characters, so Ana's message has 151 and all three go.
    enviar(QString(140, u'x') + "[Saldo]");
    EXPECT_EQ(gateway.pedidos.size(), 3);
    // As typed, 153 letters and the 7 of "[Saldo]" make exactly 160, so the box accepts it. Filled
    // in, Ana's grows to 153 + 11 = 164 and is held back, while the others' "0,00 €" gives 153 + 6
    // = 159. Two more requests make 5 in all, and the counter ends at 10 + 3 + 2 = 15.
    enviar(QString(153, u'x') + "[Saldo]");  // 164 characters for Ana, 159 for the others
    EXPECT_EQ(gateway.pedidos.size(), 5);
    EXPECT_TRUE(coluna("Grid1", 7)[0].contains("164")) << coluna("Grid1", 7)[0].toStdString();
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeUtilizada, 15);
}

// Carla's and Eva's account totals are damaged: their balance cannot be
// known. The selection by balance leaves Carla out and says so; Eva, added by
// hand, gets no message that states her balance, and her row says why.
TEST_F(Envio, NoMessageStatesABalanceThatCannotBeKnown)
{
    preparar(gateway.url());
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    // A quiet NaN is a stored value that is no number, so no comparison by balance can place these
    // members. Eva is also damaged but is not named in the warning, because her e-mail already
    // keeps her out of the selection.
    for (const int socio : {3, 5})
        ASSERT_TRUE(contas.write(socio, ContaCorrente{0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0}));
    contas.close();
    abrir("socSms");
    clicar("Consultar");
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Ana", "Bruno", "Gil"}));
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Ficaram de fora da selecção os sócios Nº 3: o seu saldo não pode ser conhecido, pois um dos "
                          "seus movimentos ou os totais da sua conta estão danificados ou em falta."});
    w->hiddenLabel("CDInt")->setCaption("5");
    EXPECT_EQ(coluna("Grid1", 1).last(), "Eva");
    clicar("BtEnviar");
    enviar("Sócio [N], deve [Saldo].");
    // Of the four rows, Bruno's is invalid and Eva's balance is unknown, which leaves Ana and Gil:
    // the counter goes from 10 to 12.
    ASSERT_EQ(gateway.pedidos.size(), 2);
    EXPECT_EQ(gateway.pedidos[0].campos.value("mensagem"), "Sócio 1, deve 0,00 €.");
    EXPECT_EQ(gateway.pedidos[1].campos.value("mensagem"), "Sócio 7, deve 0,00 €.");
    EXPECT_EQ(coluna("Grid1", 7),
              (QStringList{"Enviado", "", "Enviado",
                           "Não enviada: Saldo desconhecido: os totais da conta estão danificados."}));
    EXPECT_EQ(ContadoresSms::Ler().QuantidadeUtilizada, 12);
    // A message that states no balance goes to her.
    enviar("Olá");
    // Rows already marked "Enviado" are sent again with the new text: Ana, Gil and now Eva add
    // three requests to the earlier two.
    EXPECT_EQ(gateway.pedidos.size(), 5);
}

// A balance file that is there but cannot be read (a folder in its place):
// neither the selection nor the sending shows or sends a balance; a real box
// names the file, and no row reads "Enviado".
// A counter this account may not write (its own file made read-only opens for
// reading only, as another account's file of mode 644 does) could count no
// message: the sending is refused before the first one goes, in Portuguese,
// naming the file, and the counter is left as it was.
TEST_F(Envio, ACounterThisAccountMayNotWriteRefusesTheSendingBeforeTheFirstMessage)
{
    // File permissions do not hold back the superuser, so under that account the read-only file
    // would still be written and the refusal never seen.
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    preparar(gateway.url());
    // Taken after preparar(), so these bytes hold the counters it saved; the comparison at the end
    // shows that the refused sending did not touch them.
    const QByteArray contador = pasta.bytes(ContadorSms::fileName);
    ASSERT_TRUE(QFile::setPermissions(pasta.file(ContadorSms::fileName),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    abrir("socSms");
    clicar("Consultar");
    clicar("BtEnviar");
    {
        RealMessageBoxes caixas;
        enviar("Olá");
        ASSERT_EQ(caixas.texts.size(), 1);
        EXPECT_EQ(caixas.texts[0],
                  "Nenhuma mensagem foi enviada: o contador de mensagens não poderia ser actualizado.\n"
                  "Não foi possível gravar o ficheiro \"socsms.db_\": permissão de acesso negada.");
    }
    EXPECT_TRUE(gateway.pedidos.isEmpty());
    // All four rows keep an empty state: the refusal concerns the sending as a whole and is told
    // once, not row by row.
    EXPECT_EQ(coluna("Grid1", 7), QStringList(4, QString()));
    EXPECT_EQ(pasta.bytes(ContadorSms::fileName), contador);
    EXPECT_TRUE(Controlo(*w, "EnviarSms")->isEnabled());
}

// Each of the two files that a balance depends on is replaced in turn, first after a good
// selection, to test the sending, and then for a new selection. A folder in the file's place makes
// the path exist but not open as a file, which is a different case from a missing file.
TEST_F(Envio, ABalanceFileThatCannotBeReadIsNamedAndNothingIsSent)
{
    preparar(gateway.url());
    for (const QString& ficheiro : {MovimentoConta::fileName, ContaCorrente::fileName}) {
        const QByteArray guardado = pasta.bytes(ficheiro);
        abrir("socSms");
        clicar("Consultar");
        ASSERT_EQ(coluna("Grid1", 1), (QStringList{"Ana", "Bruno", "Carla", "Gil"}));
        clicar("BtEnviar");
        // Done only now, with the rows already listed, so that it is the sending that meets the
        // unreadable file.
        ASSERT_TRUE(QFile::remove(pasta.file(ficheiro)));
        ASSERT_TRUE(QDir(pasta.path()).mkdir(ficheiro));
        {
            RealMessageBoxes caixas;
            enviar("Sócio [N], deve [Saldo].");
            ASSERT_EQ(caixas.texts.size(), 1) << ficheiro.toStdString();
            EXPECT_TRUE(caixas.texts[0].contains(ficheiro)) << caixas.texts[0].toStdString();
        }
        EXPECT_TRUE(gateway.pedidos.isEmpty()) << ficheiro.toStdString();
        EXPECT_EQ(coluna("Grid1", 7), QStringList(4, QString()));
        // A new selection states no balance either.
        clicar("CancelarMensagem");
        clicar("BtSeleccao");
        {
            RealMessageBoxes caixas;
            clicar("Consultar");
            ASSERT_EQ(caixas.texts.size(), 1) << ficheiro.toStdString();
            EXPECT_TRUE(caixas.texts[0].contains(ficheiro)) << caixas.texts[0].toStdString();
        }
        // The failed query leaves only the heading row; the rows of the earlier selection are not
        // kept as if they were its result.
        EXPECT_EQ(grelha("Grid1")->Rows(), 1);
        // Puts the folder back as it was and drops the window, so that the second file is tried on
        // sound data and in a new window.
        ASSERT_TRUE(QDir(pasta.file(ficheiro)).removeRecursively());
        pasta.writeBytes(ficheiro, guardado);
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Duarte's credit was posted sound and damaged since: his totals still say
// -10,00. Added by hand, his row shows no figure for his balance.
TEST_F(Sms, AMemberAddedByHandWhoseBalanceCannotBeKnownShowsNoFigure)
{
    ASSERT_TRUE(ValoresDanificados::Movimento(ValoresDanificados::MovimentosDe(4).value(0)));
    {
        // The block closes the file before the window opens. The whole record is read and written
        // back with one field changed, so the member's other data stays as the fixture made it.
        RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        FichaSocio duarte = socios.read<FichaSocio>(4);
        duarte.Telemovel = QStringLiteral("933333333");  // a number a member added by hand may have
        ASSERT_TRUE(socios.write(4, duarte));
    }
    abrir("socSms");
    clicar("Consultar");
    w->hiddenLabel("CDInt")->setCaption("4");
    EXPECT_EQ(coluna("Grid1", 1).last(), "Duarte");
    EXPECT_EQ(coluna("Grid1", 5).last(), "danificado");
}

// Uses the client directly, without a window. The silent gateway takes the request but gives no
// reply, so only the client's own time limit can end the wait.
TEST(SmsGatewayCliente, AGatewayThatNeverAnswersEndsAtTheBound)
{
    ASSERT_TRUE(LoopbackSmtp::certificate().ok);
    FakeSmsGateway g;
    g.calado = true;
    SmsGateway::setTestCaFile(LoopbackSmtp::caFile());
    SmsGateway cliente;
    SmsResposta r;
    bool fim = false;
    QObject::connect(&cliente, &SmsGateway::terminado, [&](const SmsResposta& x) {
        r = x;
        fim = true;
    });
    QElapsedTimer relogio;
    relogio.start();
    cliente.enviar({g.url(), "clube", Senha, "0", "912000000", 300}, {"+351912345678", "Olá & até já", {}});
    // Waits up to 250 turns of 20 ms, about 5 seconds, longer than the 4 seconds allowed below. An
    // answer that comes too late is thus told apart from one that never comes.
    for (int i = 0; i < 250 && !fim; ++i)
        QTest::qWait(20);
    // No fixture cleans up here, so the authority is taken back by hand, and before the first
    // assertion that could leave the test.
    SmsGateway::setTestCaFile({});
    ASSERT_TRUE(fim);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains("a tempo")) << r.erro.toStdString();
    EXPECT_LT(relogio.elapsed(), 4000);
    // Exactly one request: running out of time must not make the client send the message a second
    // time, which the recipient could receive twice.
    ASSERT_EQ(g.pedidos.size(), 1);
    // The form is percent-encoded: "+" and "&" do not change its fields.
    EXPECT_TRUE(g.pedidos[0].corpo.contains("numero=%2B351912345678"));
    EXPECT_EQ(g.pedidos[0].campos.value("mensagem"), "Olá & até já");
    EXPECT_FALSE(r.erro.contains(Senha));
}

// With the day pinned to 10 March 2024, one birthday is today, one is 5 days away and one, on 20
// April, is 41 days away, beyond the 30 days the window allows.
struct Aniversarios : Base {
    Aniversarios()
    {
        Clock::pin(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        DataFolderBuilder b;
        b.association("Clube Recreativo");
        const auto socio = [&](const char* nome, const char* nascimento) {
            const int n = b.member(QString::fromUtf8(nome));
            b.ficha(n).Telemovel = "912345678";
            b.ficha(n).DataNascimento = QString::fromUtf8(nascimento);
        };
        socio("Hoje", "10-03-1990");
        socio("Quinze", "15-03-1980");
        socio("Abril", "20-04-1985");
        b.write();
    }
};

TEST_F(Aniversarios, OpensOnTodaysBirthdaysAndChecksTheDateBoxes)
{
    abrir("SocSmsAniv");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Controlo(*w, "Informacao")->isVisible());
    EXPECT_EQ(coluna("Grid1", 1), QStringList{"Hoje"});
    // A birthday that falls today has no stamp: its message is to go at once and not at a set
    // time.
    EXPECT_EQ(coluna("Grid1", 12), QStringList{""});
    EXPECT_EQ(legenda("Numtot"), "1");
    EXPECT_EQ(static_cast<socSms*>(w)->Text1()->toPlainText(), "Clube Recreativo deseja-lhe um feliz aniversário.");
    clicar("Continuar");
    clicar("BtSeleccao");
    // 9 April is the last day accepted: 21 days to the end of March and 9 more make 30. The check
    // runs when the focus leaves the box, hence the setFocus() that follows.
    teclar("Data", "09-04-2024", 1);  // +30 kept
    caixa("Data", 0)->setFocus();
    EXPECT_TRUE(mensagens.texts().isEmpty());
    clicar("Consultar");
    EXPECT_EQ(coluna("Grid1", 1), (QStringList{"Hoje", "Quinze"}));
    // The row shows the birthday in the current year, the age reached on it, 2024 - 1980 = 44, and
    // the date of birth. The stamp in column 12 is that birthday as year, month and day, followed
    // by 160500.
    EXPECT_EQ(coluna("Grid1", 5)[1], "15-03-2024");
    EXPECT_EQ(coluna("Grid1", 6)[1], "44 anos");
    EXPECT_EQ(coluna("Grid1", 7)[1], "15-03-1980");
    EXPECT_EQ(coluna("Grid1", 12)[1], "20240315160500");
    clicar("BtSeleccao");
    teclar("Data", "10-04-2024", 1);  // +31
    caixa("Data", 0)->setFocus();
    EXPECT_EQ(mensagens.texts(), QStringList{"Não pode enviar mensagens com mais de 30 dias de antecedência."});
    // The refused date is replaced by 31-03-2024, not by the 09-04-2024 accepted before it. In the
    // other box a date before today becomes today's.
    EXPECT_EQ(texto("Data", 1), "31-03-2024");
    teclar("Data", "01-03-2024", 0);
    caixa("Data", 1)->setFocus();
    EXPECT_EQ(mensagens.texts().last(), "Não pode enviar mensagens para aniversários anteriores ao dia actual.");
    EXPECT_EQ(texto("Data", 0), "10-03-2024");
}

// This fixture has no gateway of its own, so the address and password are stored here, before the
// window opens.
TEST_F(Aniversarios, BirthdayStampsReachTheGateway)
{
    FakeSmsGateway gateway;
    QSettings().setValue("Dll Tester/url", gateway.url());
    cofre.write(SmsSettings::PasswordKey, Senha);
    abrir("SocSmsAniv");
    QCoreApplication::processEvents();
    clicar("Continuar");
    clicar("BtSeleccao");
    teclar("Data", "30-03-2024", 1);
    clicar("Consultar");
    clicar("BtEnviar");
    static_cast<socSms*>(w)->Text1()->setPlainText("Parabéns!");
    clicar("EnviarSms");
    for (int i = 0; i < 600 && static_cast<socSms*>(w)->aEnviar(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(gateway.pedidos.size(), 2);
    // Today's birthday goes without a "datahora" field at all, not with an empty one. The second
    // message carries the stamp from its row's column 12, unchanged.
    EXPECT_FALSE(gateway.pedidos[0].campos.contains("datahora"));
    EXPECT_EQ(gateway.pedidos[1].campos.value("datahora"), "20240315160500");
    EXPECT_EQ(coluna("Grid1", 11)[1], "Parabéns!");
    clicar("CancelarMensagem");

    // The list printed: the message column is the birthday grid's column 11.
    const QString pdf = pasta.file("sms.pdf");
    // The application's shared printer is turned to a PDF file, so the list goes through the
    // window's own print path and can be read back.
    QPrinter& p = currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    clicar("BtImprimir");
    clicar("ImprimirLista");
    // The printer outlives this test, so the file name is cleared; a later print would otherwise
    // go to this same file.
    p.setOutputFileName({});
    ASSERT_EQ(PdfReader::pages(pdf), 1);
    const QStringList palavras = PdfReader::words(pdf, 1);
    // Once for each of the two rows. A list that took its text from the ordinary grid's column 8
    // would not find the message here.
    EXPECT_EQ(palavras.count("Parabéns!"), 2);
    EXPECT_TRUE(palavras.contains("Quinze"));
    EXPECT_FALSE(Controlo(*w, "Imprimir")->isVisible());
}

// A store built with false stands for a system that cannot keep a password. The window has to say
// so and must not fall back on writing it to the settings.
TEST_F(Sms, WithoutAKeyStoreThePasswordIsNotKeptAndTheUserIsTold)
{
    MemoryKeyStore nenhum(false);
    KeyStore::setInstance(&nenhum);
    abrir("socSms");
    clicar("CancelarSeleccao");
    clicar("BtEnviar");
    teclar("Password", Senha);
    clicar("GravarDados");
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts()[0].contains("não foi guardada"));
    EXPECT_FALSE(QSettings().allKeys().join(' ').contains("password", Qt::CaseInsensitive));
    EXPECT_EQ(texto("Password"), Senha);  // kept in the box for this session's sending
    // nenhum ends with this test body, before the fixture's destructor unloads the windows, so the
    // fixture's store is put back first.
    KeyStore::setInstance(&cofre);
}

// Composes a list and returns its boxes.
QList<CxTxt> caixas(const std::function<int(const QString&)>& compor, const QString& spool, int* paginas)
{
    *paginas = compor(spool);
    // The spool is closed before it is read back, so that what was just composed is complete in
    // the file.
    ImpreCxTxt::closeSpool();
    return ImpreCxTxt::readSpool(spool);
}

// Matches by the beginning of the text, so the caller needs a beginning that nothing else on that
// page shares, or must expect several boxes.
QList<CxTxt> daPagina(const QList<CxTxt>& todas, int pagina, const QString& comeco)
{
    QList<CxTxt> r;
    for (const CxTxt& c : todas)
        if (c.Pagina == pagina && c.Texto.startsWith(comeco))
            r << c;
    return r;
}

TEST(ListasImpressas, SmsListPagesAndFooters)
{
    TempDataFolder pasta;
    const CoresListagem cores;
    struct Caso {
        int linhas, paginas;
        double rodape;  // top of the last page's footer
    } casos[] = {{0, 1, 5.5}, {42, 1, 26.5}, {43, 2, 6}};
    for (const Caso& c : casos) {
        int paginas = 0;
        const QList<CxTxt> b = caixas(
            [&](const QString& s) {
                return ListasImpressas::ComporSms(
                    c.linhas,
                    [](int i) {
                        return ListasImpressas::LinhaSms{QString::number(i), "Nome", "Mensagem"};
                    },
                    {}, cores, s);
            },
            pasta.file(QStringLiteral("sms%1.spl").arg(c.linhas)), &paginas);
        EXPECT_EQ(paginas, c.paginas) << c.linhas;
        const QList<CxTxt> rodape = daPagina(b, c.paginas, "Página Nº");
        ASSERT_EQ(rodape.size(), 1) << c.linhas;
        EXPECT_EQ(rodape[0].Texto, QStringLiteral("Página Nº %1 de %1").arg(c.paginas));
        EXPECT_DOUBLE_EQ(rodape[0].Topo, c.rodape) << c.linhas;
        EXPECT_EQ(rodape[0].FontName, "Arial");
        EXPECT_EQ(rodape[0].FontSize, 8);
        if (c.linhas == 43) {
            EXPECT_DOUBLE_EQ(daPagina(b, 1, "Página Nº")[0].Topo, 26.5);
            // The rows are numbered from 1: a count from 0 would end at 42, and no box on page 2
            // would begin with "43".
            EXPECT_EQ(daPagina(b, 2, "43").size(), 1);
            const QString pdf = pasta.file("sms.pdf");
            QPdfWriter escritor(pdf);
            escritor.setPageSize(QPageSize(QPageSize::A4));
            // Prints from the spool file that the composition left, so this also checks that the
            // file alone is enough to draw both pages.
            ImpreCxTxt::ImprimirCxTxt(escritor, 1, qint16(paginas), pasta.file("sms43.spl"), 0);
            ASSERT_EQ(PdfReader::pages(pdf), 2);
            const QStringList palavras = PdfReader::words(pdf, 2);
            EXPECT_TRUE(palavras.contains("Mensagem"));
            // No row contains this word, so it shows that the page's fixed text is printed on the
            // second page too.
            EXPECT_TRUE(palavras.contains("enviadas"));
        }
    }
}

TEST(ListasImpressas, AttendancePagesTotalsAndPdf)
{
    TempDataFolder pasta;
    const CoresListagem cores;
    struct Caso {
        int linhas, paginas;
        double rodape;
    } casos[] = {{0, 1, 6}, {43, 1, 27.5}, {44, 2, 6.5}};
    for (const Caso& c : casos) {
        int paginas = 0;
        const QString spool = pasta.file(QStringLiteral("p%1.spl").arg(c.linhas));
        const QList<CxTxt> b = caixas(
            [&](const QString& s) {
                return ListasImpressas::ComporPresencas(
                    c.linhas,
                    [](int i) {
                        return ListasImpressas::LinhaPresenca{QString::number(i), "Nome", "Rua", "Terra"};
                    },
                    "Sócios Presentes em 2024-03-05 - Assembleia", {"Arial", 10}, cores, s);
            },
            spool, &paginas);
        EXPECT_EQ(paginas, c.paginas);
        const QList<CxTxt> total = daPagina(b, c.paginas, "Total..:");
        ASSERT_EQ(total.size(), 1);
        // The total belongs to the last page, at the same height as its page number, and counts
        // the rows of the whole list: 44, not the single one on page 2.
        EXPECT_EQ(total[0].Texto, QStringLiteral("Total..: %1 Sócios").arg(c.linhas));
        EXPECT_DOUBLE_EQ(total[0].Topo, c.rodape);
        EXPECT_DOUBLE_EQ(daPagina(b, c.paginas, "Página Nº")[0].Topo, c.rodape);
        if (c.linhas == 44) {
            EXPECT_DOUBLE_EQ(daPagina(b, 1, "Página Nº")[0].Topo, 27.5);
            const QString pdf = pasta.file("presencas.pdf");
            QPdfWriter escritor(pdf);
            escritor.setPageSize(QPageSize(QPageSize::A4));
            ImpreCxTxt::ImprimirCxTxt(escritor, 1, qint16(paginas), spool, 0);
            ASSERT_EQ(PdfReader::pages(pdf), 2);
            const QStringList palavras = PdfReader::words(pdf, 2);
            EXPECT_TRUE(palavras.contains("Total..:"));
            EXPECT_TRUE(palavras.contains("Assembleia"));
        }
    }
}

// Three members numbered 1 to 3, with Carla, number 3, cancelled, to tell the two lookups apart.
// The pinned day supplies the date that starts each new event's text.
struct Evento : Base {
    Evento()
    {
        Clock::pin(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        DataFolderBuilder b;
        const auto socio = [&](const char* nome, const char* bi) {
            const int n = b.member(QString::fromUtf8(nome));
            b.ficha(n).NumBI = QString::fromUtf8(bi);
            b.ficha(n).Morada = "Rua " + QString::fromUtf8(nome);
            return n;
        };
        socio("Ana", "111");
        socio("Bruno", "222");
        const int c = socio("Carla", "333");
        b.cancel(c);
        b.write();
    }
    SocEventos* janela() { return static_cast<SocEventos*>(w); }
};

TEST_F(Evento, CreateFillSaveLoadAndDelete)
{
    abrir("SocEventos");
    EXPECT_TRUE(Controlo(*w, "Fr1")->isVisible());
    EXPECT_EQ(janela()->Combo1()->count(), 0);
    clicar("BtCriar");
    EXPECT_EQ(legenda("TituloFr1"), "Indique o Nome do Evento");
    // The name becomes part of a file name, so a path separator, the parent folder's name and a
    // final dot are refused. Each gives one message, and no list file is created.
    for (const char* mau : {"a/b", "..", "Fim."}) {
        teclar("Txt3", QString::fromUtf8(mau));
        clicar("BtGravarEvento");
    }
    EXPECT_EQ(mensagens.texts().size(), 3);
    EXPECT_FALSE(QFile::exists(pasta.file("Eventos.db_")));
    teclar("Txt3", "Assembleia Geral");
    clicar("BtGravarEvento");
    EXPECT_EQ(janela()->Combo1()->currentText(), "2024-03-05 - Assembleia Geral");
    // The new attendance file has one record of 10 bytes for each member, an 8-byte number and a
    // 2-byte integer: 3 × 10 = 30.
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_").size(), 30);
    clicar("BtCriar");
    teclar("Txt3", "Assembleia Geral");
    clicar("BtGravarEvento");  // the same text again: refused, attendance kept
    EXPECT_TRUE(mensagens.texts().last().contains("já existe"));
    clicar("BtPresencas");
    EXPECT_FALSE(Controlo(*w, "Fr1")->isVisible());
    EXPECT_EQ(legenda("LB1"), "Sócios Presentes em 2024-03-05 - Assembleia Geral");

    // Lookups: the number skips cancelled members, the identity card does not.
    teclar("Nsoc", "3", -1, true);
    EXPECT_EQ(mensagens.texts().last(), "Nº de Sócio não atribuido.");
    teclar("Txt5", "333", -1, true);
    EXPECT_EQ(texto("Nome"), "Carla");
    clicar("Confirmar");
    teclar("Nsoc", "2", -1, true);
    clicar("Confirmar");
    // A third way in, beside the number and the identity card: a member number written to this
    // hidden label goes straight to the list, with no click on Confirmar.
    w->hiddenLabel("Apresenta")->setCaption("1");
    // Rows stay in the order they were added: Carla, Bruno, Ana. Saving does not keep this order:
    // the file gives back 1 and 3 by number, and so does the grid when the event is loaded again.
    EXPECT_EQ(coluna("Grid2", 1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(legenda("Label3"), "Relação de Sócios Presentes (3)");
    teclar("Txt1", "2", -1, true);
    EXPECT_EQ(coluna("Grid2", 1), (QStringList{"3", "1"}));
    teclar("Txt1", "9", -1, true);
    EXPECT_EQ(mensagens.texts().last(), "Nº de Sócio Não encontrado ou já removido da selecção...");
    clicar("BtImg16");
    EXPECT_EQ(legenda("BtImg16"), "Gravado");
    EXPECT_EQ(Eventos::Carregar("2024-03-05 - Assembleia Geral").codigos, (QList<qint64>{1, 3}));

    clicar("BtOutro");
    EXPECT_EQ(legenda("Label3"), "Relação de Sócios Presentes (0)");
    clicar("BtPresencas");
    EXPECT_EQ(coluna("Grid2", 2), (QStringList{"Ana", "Carla"}));  // by member number

    // Another workstation adds an event meanwhile; deleting ours keeps it.
    pasta.writeBytes("Eventos.db_", pasta.bytes("Eventos.db_") + "\"2024-06-01 - Arraial\"\r\n");
    clicar("BtOutro");
    janela()->Combo1()->setCurrentText("2024-03-05 - Assembleia Geral");
    clicar("BtEliminar");
    EXPECT_EQ(mensagens.texts().last(), "Foi eliminado o evento:2024-03-05 - Assembleia Geral");
    EXPECT_EQ(pasta.bytes("Eventos.db_"), QByteArray("\"2024-06-01 - Arraial\"\r\n"));
    // The box moves on to the event that is left, which also shows that the line added meanwhile
    // was read.
    EXPECT_EQ(janela()->Combo1()->currentText(), "2024-06-01 - Arraial");
    clicar("BtPresencas");  // listed, but its file is missing
    EXPECT_EQ(mensagens.texts().last(), "O evento não existe");
}

TEST_F(Evento, ADamagedListIsToldAtOpeningAndItsDamagedLineOutlivesCreatingAndDeleting)
{
    // The second line is cut inside its text, with neither the closing quote nor the line end.
    // What can be read of it, "2024-06-01 - Arr", is still offered in the box, which is why the
    // count below is 2.
    const QByteArray danificada = "\"2024-03-05 - Assembleia Geral\"\r\n\"2024-06-01 - Arr";
    pasta.writeBytes("Eventos.db_", danificada);
    abrir("SocEventos");
    ASSERT_EQ(mensagens.texts(),
              QStringList{"A lista de eventos \"Eventos.db_\" está danificada: só se mostram os eventos que puderam "
                          "ser lidos; as linhas danificadas ficam como estão."});
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(janela()->Combo1()->count(), 2);
    clicar("BtCriar");
    teclar("Txt3", "Magusto");
    clicar("BtGravarEvento");
    EXPECT_EQ(mensagens.texts().size(), 1);
    EXPECT_EQ(janela()->Combo1()->currentText(), "2024-03-05 - Magusto");
    // A line end is added before the new entry. Without it the entry would join the cut line and
    // both would be unreadable. The damaged bytes themselves are not altered.
    EXPECT_EQ(pasta.bytes("Eventos.db_"), danificada + "\r\n\"2024-03-05 - Magusto\"\r\n");
    clicar("BtEliminar");
    EXPECT_EQ(mensagens.texts().last(), "Foi eliminado o evento:2024-03-05 - Magusto");
    // Deleting takes out only the event's own line; the line end that closed the torn one stays.
    EXPECT_EQ(pasta.bytes("Eventos.db_"), danificada + "\r\n");
    // The event read from the torn line stays, and the user is told why.
    janela()->Combo1()->setCurrentText("2024-06-01 - Arr");
    clicar("BtEliminar");
    EXPECT_EQ(mensagens.texts().last(), "O evento \"2024-06-01 - Arr\" não foi eliminado: está numa linha danificada "
                                        "da lista de eventos \"Eventos.db_\", que fica como está.");
    EXPECT_EQ(pasta.bytes("Eventos.db_"), danificada + "\r\n");
    EXPECT_EQ(janela()->Combo1()->count(), 2);
}

TEST_F(Evento, ADamagedAttendanceFileIsToldWhenLoaded)
{
    pasta.writeBytes("Eventos.db_", "\"2024-03-05 - Assembleia Geral\"\r\n");
    // Two whole records of 10 bytes and the first 2 bytes of a third, hence "registo nº 3" in the
    // warning. The first gives Ana; the second, all zeros, gives no row.
    const QByteArray torn =
        layout::f64(1) + layout::i16(-1) + layout::f64(0) + layout::i16(0) + QByteArray("\x03\x00", 2);
    pasta.writeBytes("2024-03-05 - Assembleia Geral.db_", torn);
    abrir("SocEventos");
    clicar("BtPresencas");
    ASSERT_EQ(
        mensagens.texts(),
        QStringList{"O ficheiro de presenças \"2024-03-05 - Assembleia Geral.db_\" está danificado (o registo nº 3, "
                    "o último, está cortado a meio): só se mostram as presenças que puderam ser lidas. Confira a "
                    "lista antes de a gravar."});
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(coluna("Grid2", 2), QStringList{"Ana"});
    // Loading only reads: the torn file must stay byte for byte as it was until the user chooses
    // to save.
    EXPECT_EQ(pasta.bytes("2024-03-05 - Assembleia Geral.db_"), torn);
}

// The event is saved with member 1 and opened. This window then adds 2 and removes 1, while
// another process saves 1 and 3. The save has to notice the change and ask before it writes.
TEST_F(Evento, AttendanceMarkedAtAnotherWorkstationWhileOpenSurvivesTheSave)
{
    const Eventos::Criacao criado = Eventos::Criar(QDate(2024, 3, 5), "Assembleia Geral", 3);
    ASSERT_FALSE(criado.falha) << criado.falha.text.toStdString();
    ASSERT_FALSE(Eventos::Gravar(criado.texto, {1}));
    abrir("SocEventos");
    janela()->Combo1()->setCurrentText(criado.texto);
    clicar("BtPresencas");
    teclar("Nsoc", "2", -1, true);
    clicar("Confirmar");
    teclar("Txt1", "1", -1, true);  // Ana removed here

    QProcess outro;
    // A separate program makes the change, so it reaches this window only through the file, as it
    // would from another machine.
    outro.start(QStringLiteral(OTHER_WORKSTATION), {pasta.path(), "presencas", criado.texto, "1", "3"});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();

    const QString pergunta =
        "Entretanto, outro posto de trabalho alterou as presenças deste evento.\nNada foi gravado.\nDeseja manter "
        "as presenças marcadas no outro posto e aplicar as suas alterações por cima?";
    // Drops what was recorded so far, so that the lists compared below hold only the question. The
    // answers are used in order: the first save is declined, the second accepted.
    mensagens.shown.clear();
    mensagens.answers = {QMessageBox::No, QMessageBox::Yes};
    clicar("BtImg16");
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    EXPECT_EQ(Eventos::Carregar(criado.texto).codigos, (QList<qint64>{1, 3}));
    clicar("BtImg16");
    EXPECT_EQ(mensagens.texts(), (QStringList{pergunta, pergunta}));
    // After the refusal the file still held the other workstation's 1 and 3. Accepting applies
    // only this window's changes to it, Bruno added and Ana removed: {1, 3} becomes {2, 3}.
    // Writing the window's own list instead would have lost member 3.
    EXPECT_EQ(Eventos::Carregar(criado.texto).codigos, (QList<qint64>{2, 3}));
    EXPECT_EQ(legenda("BtImg16"), "Gravado");
    EXPECT_EQ(coluna("Grid2", 1), (QStringList{"2", "3"}));
}

}  // namespace
