// The member bank-data window as its user meets it: loaded through vAICOD,
// the NIB typed and graded, the bank and branch filled from the branch table,
// the creditor code asked for while it was never set, and the record saved.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "bank/model/DadosBancariosSocio.h"
#include "bank/model/DefinicoesPS2.h"
#include "bank/windows/soc141.h"
#include "core/records/FichaBancaria.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "platform/Failure.h"
#include "platform/fs/WriteFaults.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The 21 digits are bank 0035, branch 0234, account 00123456789 and check digits 88. The first 19
// digits followed by 00 leave 10 when divided by 97, and 98 - 10 = 88. The tests type these parts
// box by box, so the bank and branch must match the row that pasta() puts in the branch table.
const QString Nib = QStringLiteral("003502340012345678988");

// A test first writes its data with pasta(), then opens the window with abrir() and works it
// through the helpers below. folder is declared first and so destroyed last, after the objects
// that may still refer to the data. perguntas counts how often the creditor code was asked for,
// and resposta is what the next question gets back; left empty, the question goes unanswered.
struct JanelaSoc141 : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;
    QStringList perguntas;
    std::optional<QString> resposta;

    // The registries are single instances shared by the whole program, so one registration serves
    // the suite. The control classes go in along with the window, which is built out of them when
    // it is loaded.
    static void SetUpTestSuite()
    {
        ControlRegistry& r = ControlRegistry::instance();
        Dunmar_Register(r);
        Kestrin_Register(r);
        Quilla_Register(r);
        soc141::Registar(WindowRegistry::instance());
    }
    void SetUp() override
    {
        // Takes the place of the dialog, which would otherwise wait for a user. The lambda reads
        // resposta when it is called, so a test can change the answer between two openings.
        soc141::setPerguntaCredor([this](QWidget*) {
            perguntas << QStringLiteral("credor");
            return resposta;
        });
    }
    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, which is about to be destroyed, so it must
        // be taken out here.
        soc141::setPerguntaCredor({});
        WindowRegistry::instance().unloadAll();
        // Deletions put off with deleteLater wait for an event loop, and processEvents does not
        // carry them out. Sending them by hand destroys the windows while the data folder still
        // exists and before the next test loads its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Ana (code 1) with a bank record, Rui (code 2) without; creditor code set.
    void pasta(bool comCredor = true)
    {
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        const int ana = b.member(QStringLiteral("Ana Lopes"));
        const int rui = b.member(QStringLiteral("Rui Costa"));
        b.ficha(rui).Morada = QStringLiteral("Rua Direita 1");
        b.ficha(rui).Localidade = QStringLiteral("1000-001 Lisboa");
        b.bankData(ana, QStringLiteral("Banco Azul"), Nib);
        // A situation other than 0, so that a test can tell a loaded record from a reset one: 4
        // reads "Saldo insuficiente", 0 reads "Cobrado".
        b.bankRecord(ana).SituacaoUltMov = 4;
        b.situationText(0, QStringLiteral("Cobrado"));
        b.situationText(4, QStringLiteral("Saldo insuficiente"));
        // The names are stored in capitals; the window shows them recased, as the lookup test
        // checks.
        b.bankBranch(35, QStringLiteral("CAIXA GERAL DE DEPOSITOS"), 234, QStringLiteral("AGENCIA DA SE"),
                     QStringLiteral("RUA DA SE 10"), QStringLiteral("4000-001 PORTO"));
        // With no settings written, the creditor code counts as never set and the window asks for
        // it on opening.
        if (comCredor) {
            DefinicoesPS2 d;
            d.CodEntidadeCredora = QStringLiteral("012345");
            b.ps2Settings(d);
        }
        b.write();
    }
    // Setting the caption of vAICOD is what loads the member, so it comes after the window exists
    // and before it is shown. The window is then made active because the typing tests depend on
    // keyboard focus. The check here is an EXPECT since an ASSERT cannot be used in a function
    // that returns a value.
    WindowBase* abrir(int codInt)
    {
        WindowBase* w = WindowRegistry::instance().load(QStringLiteral("soc141"));
        w->hiddenLabel(QStringLiteral("vAICOD"))->setCaption(QString::number(codInt));
        WindowRegistry::instance().show(QStringLiteral("soc141"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    static Txt* caixa(QWidget* w, const char* nome) { return Controlo<Txt>(*w, QString::fromLatin1(nome)); }
    static QString texto(QWidget* w, const char* nome) { return caixa(w, nome)->Texto(); }
    // Reads the caption by member name, so it serves for any control class that has one and the
    // caller need not know which.
    static QString legenda(QWidget* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, QString::fromLatin1(nome))->readMember("Caption").toString();
    }
    // Selecting the old text first makes the typed text replace it. Real key events are sent, not
    // a text assignment, so the window's own reactions to typing run, such as moving on to the
    // next box.
    static void escrever(QWidget* w, const char* nome, const QString& t)
    {
        Txt* c = caixa(w, nome);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), t);
        QCoreApplication::processEvents();
    }
    static void clicar(QWidget* w, const char* nome)
    {
        QWidget* b = Controlo(*w, QString::fromLatin1(nome));
        // A hidden or disabled control would not react to the click, and the test would fail later
        // with a less telling message. A failed ASSERT leaves this helper only; the calling test
        // goes on.
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
};

TEST_F(JanelaSoc141, LoadsTheRecordTheSituationAndTheADC)
{
    pasta();
    QWidget* w = abrir(1);
    EXPECT_EQ(texto(w, "Banco"), QStringLiteral("Banco Azul"));
    // The window splits the NIB over four boxes of 4, 4, 11 and 2 digits; joined in this order
    // they give back the 21 stored.
    EXPECT_EQ(texto(w, "CodBanco") + texto(w, "CodBalcao") + texto(w, "NumConta") + texto(w, "Dc"), Nib);
    EXPECT_EQ(texto(w, "Titular"), QStringLiteral("Ana Lopes"));
    EXPECT_EQ(legenda(w, "Label5"), QStringLiteral("Saldo insuficiente"));
    EXPECT_EQ(Controlo<ControlBase>(*w, QStringLiteral("Label5"))->readMember("ForeColor").toUInt(), 0x0000FFu);
    // "1", code 1 in eight digits, 98 - (012345·10^11 + 100000001·100) mod 97.
    EXPECT_EQ(texto(w, "Txt1"), QStringLiteral("10000000113"));
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_FALSE(Controlo(*w, QStringLiteral("Label2"))->isVisible());
    // The conversion button stays out of sight until F12 is pressed, so a test that clicks it must
    // send that key first.
    EXPECT_FALSE(Controlo(*w, QStringLiteral("Command2"))->isVisible());
    QTest::keyClick(w, Qt::Key_F12);
    EXPECT_TRUE(Controlo(*w, QStringLiteral("Command2"))->isVisible());
}

TEST_F(JanelaSoc141, MemberWithoutBankRecordShowsTheHolderOnly)
{
    pasta();
    QWidget* w = abrir(2);
    EXPECT_EQ(texto(w, "Banco"), QString());
    EXPECT_EQ(texto(w, "NumConta"), QString());
    // With no bank record to read, the holder's name and address are taken from the member's own
    // record, while the bank's boxes stay empty.
    EXPECT_EQ(texto(w, "Titular"), QStringLiteral("Rui Costa"));
    EXPECT_EQ(texto(w, "TitMora"), QStringLiteral("Rua Direita 1"));
    EXPECT_EQ(texto(w, "TitLoca"), QStringLiteral("1000-001 Lisboa"));
    EXPECT_EQ(legenda(w, "Label5"), QString());
}

TEST_F(JanelaSoc141, TypedNibIsCompletedLookedUpAndGraded)
{
    pasta();
    QWidget* w = abrir(2);
    escrever(w, "CodBanco", QStringLiteral("0035"));
    // The fourth digit moved on to the branch, emptied first by nothing: typed in.
    EXPECT_TRUE(caixa(w, "CodBalcao")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(texto(w, "Banco"), QStringLiteral("Caixa Geral de Depositos"));
    // Typed into whatever has the focus, not into a named box: the digits land in the right place
    // only if the window moved on by itself when the previous box was full.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0234"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto(w, "Agencia"), QStringLiteral("Agencia da Se"));
    EXPECT_EQ(texto(w, "BnkMora"), QStringLiteral("Rua da Se 10"));
    EXPECT_EQ(texto(w, "BnkPostal"), QStringLiteral("4000-001 Porto"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00123456789"));
    QCoreApplication::processEvents();
    // Nobody typed these two digits. The eleventh digit of the account completes the number, and
    // the window works out 98 - 10 = 88.
    EXPECT_EQ(texto(w, "Dc"), QStringLiteral("88"));
    EXPECT_EQ(legenda(w, "Label2"), QStringLiteral("NIB Correcto"));
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // The gradings of the check digits leaving their box.
    const struct {
        const char* banco;
        const char* dc;
        const char* estado;
        const char* texto;
    } casos[] = {
        {"0035", "88", "NIB Correcto", nullptr},
        {"0035", "89", "NIB Incorrecto", "Fv introduzir novamente o NIB Válido!  "},
        {"0000", "88", "NIB Incorrecto",
         "Fv introduzir novamente o NIB Válido!\nComprimento do NIB é Inválido, são 21 dígitos!  "},
        {"0001", "88", "NIB Incorrecto", "Fv introduzir novamente o NIB Válido!\nBanco do NIB é Inválido!  "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco + std::string(c.dc));
        // Messages from the case before would otherwise be counted with this one's.
        mensagens.shown.clear();
        caixa(w, "CodBanco")->writeTexto(QString::fromLatin1(c.banco));
        escrever(w, "Dc", QString::fromLatin1(c.dc));
        Controlo(*w, QStringLiteral("Titular"))->setFocus();
        caixa(w, "Titular")->box()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(legenda(w, "Label2"), QString::fromUtf8(c.estado));
        if (c.texto) {
            ASSERT_EQ(mensagens.shown.size(), 1);
            EXPECT_EQ(mensagens.shown[0].text, QString::fromUtf8(c.texto));
            EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
        } else {
            EXPECT_TRUE(mensagens.shown.isEmpty());
        }
    }
}

TEST_F(JanelaSoc141, SaveWritesTheRecordAndResetsTheSituation)
{
    pasta();
    QWidget* w = abrir(1);
    escrever(w, "Titular", QStringLiteral("Ana Maria Lopes"));
    clicar(w, "Grava");
    // Records have a fixed length and follow the internal code, so member 1 is the first 317
    // bytes. Within them the bank name starts at 2, the holder at 182 (40 characters, padded with
    // spaces), the NIB at 292 and the situation at 313.
    const QByteArray r = folder.bytes(QStringLiteral("socbnk.dbf")).mid(0, 317);
    ASSERT_EQ(r.size(), 317);
    EXPECT_EQ(r.mid(2, 10), QByteArray("Banco Azul"));
    EXPECT_EQ(r.mid(182, 40), QByteArray("Ana Maria Lopes").leftJustified(40, ' '));
    EXPECT_EQ(r.mid(292, 21), Nib.toLatin1());
    EXPECT_EQ(r.mid(313, 4), QByteArray(4, '\0'));  // situation 0
    EXPECT_FALSE(Controlo(*w, QStringLiteral("Grava"))->isEnabled());
    EXPECT_TRUE(mensagens.texts().isEmpty());
    // The window is destroyed and opened again so that the caption checked below comes from the
    // file, not from what the old window still held.
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* denovo = abrir(1);
    EXPECT_EQ(legenda(denovo, "Label5"), QStringLiteral("Cobrado"));
    EXPECT_EQ(Controlo<ControlBase>(*denovo, QStringLiteral("Label5"))->readMember("ForeColor").toUInt(), 0x800000u);
}

// A bank records' file still in the older 313-byte layout: the window shows
// the member's own data, its save writes nothing and says how to convert, and
// the conversion stays at hand.
TEST_F(JanelaSoc141, AFileInTheOlderLayoutIsShownAsItIsAndNotSavedOver)
{
    pasta();
    const QByteArray actual = folder.bytes(QStringLiteral("socbnk.dbf"));
    ASSERT_EQ(actual.size(), 317);  // Ana's record; Rui has none
    // Cutting the end off the whole file works because it holds a single record. With more, each
    // record would have to lose its last four bytes.
    const QByteArray antigo = actual.left(313);
    folder.writeBytes(QStringLiteral("socbnk.dbf"), antigo);
    QWidget* w = abrir(1);
    EXPECT_EQ(texto(w, "Banco"), QStringLiteral("Banco Azul"));
    EXPECT_EQ(texto(w, "CodBanco") + texto(w, "CodBalcao") + texto(w, "NumConta") + texto(w, "Dc"), Nib);
    EXPECT_EQ(legenda(w, "Label5"), QStringLiteral("Cobrado"));  // no situation in the older layout: 0
    escrever(w, "Titular", QStringLiteral("Ana Maria Lopes"));
    clicar(w, "Grava");
    ASSERT_EQ(mensagens.texts().size(), 1);
    const QString t = mensagens.texts()[0];
    EXPECT_TRUE(t.contains(QStringLiteral("\"socbnk.dbf\"")) && t.contains(QStringLiteral("formato antigo")) &&
                t.contains(QStringLiteral("F12")) && t.contains(QStringLiteral("«Actualizar Base»")) &&
                t.contains(QStringLiteral("não foram gravados")))
        << t.toStdString();
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnk.dbf")), antigo);
    // Since nothing was written, the button stays enabled and the typed changes can still be saved
    // later.
    EXPECT_TRUE(Controlo(*w, QStringLiteral("Grava"))->isEnabled());
    QTest::keyClick(w, Qt::Key_F12);
    clicar(w, "Command2");
    EXPECT_EQ(mensagens.texts().value(1), QStringLiteral("Finalizado!"));
    // The converted copy goes to a file of its own, where the four added bytes are zero: situation
    // 0, the same as the window showed for the older layout.
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnk_new.dbf")), actual.left(313) + QByteArray(4, '\0'));
}

TEST_F(JanelaSoc141, ASaveOverBankDataAnotherWorkstationChangedMeanwhileWritesNothing)
{
    pasta();
    QWidget* w = abrir(1);
    escrever(w, "Titular", QStringLiteral("Ana Maria Lopes"));
    QProcess outro;
    // A separate process changes the bank of member 1 to "Banco Verde" after the window has read
    // the record, so the window now holds outdated data. The exit code is checked because without
    // that change the save would simply succeed.
    outro.start(QStringLiteral(OTHER_WORKSTATION),
                {folder.path(), QStringLiteral("banco"), QStringLiteral("1"), QStringLiteral("Banco Verde")});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    const QByteArray deles = folder.bytes(QStringLiteral("socbnk.dbf"));

    const QString pergunta = QStringLiteral(
        "Entretanto, outro posto de trabalho alterou os dados bancários deste sócio.\nNada foi gravado.\nDeseja ler "
        "os dados bancários como ficaram gravados? As alterações feitas aqui perdem-se.");
    // One answer for each refused save. No keeps the typed holder on the screen and leaves the
    // conflict standing, so the next click asks again; Yes drops it and reads the record as the
    // other workstation left it.
    mensagens.answers = {QMessageBox::No, QMessageBox::Yes};
    clicar(w, "Grava");
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    EXPECT_EQ(texto(w, "Titular"), "Ana Maria Lopes");
    clicar(w, "Grava");
    EXPECT_EQ(mensagens.texts(), (QStringList{pergunta, pergunta}));
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnk.dbf")), deles);
    EXPECT_EQ(texto(w, "Banco"), "Banco Verde");
    // Having read the newer record, the window saves without asking, so the count of messages
    // stays at two and the other workstation's bank name survives.
    clicar(w, "Grava");
    EXPECT_EQ(mensagens.texts().size(), 2);
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnk.dbf")).mid(2, 11), QByteArray("Banco Verde"));
}

TEST_F(JanelaSoc141, FailedSaveIsToldAndKeepsGravarEnabled)
{
    pasta();
    QWidget* w = abrir(2);
    const QByteArray antes = folder.bytes(QStringLiteral("socbnk.dbf"));
    {
        // The fault is confined to this block, so only the click meets it and the checks
        // afterwards read the folder normally.
        WriteFaults falha(1);
        clicar(w, "Grava");
    }
    // Rui has no record yet, so his save would have made the file longer; equal bytes show that no
    // part of it was left behind.
    EXPECT_EQ(folder.bytes(QStringLiteral("socbnk.dbf")), antes);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(Controlo(*w, QStringLiteral("Grava"))->isEnabled());
}

TEST_F(JanelaSoc141, FailedLoadDisablesGravar)
{
    pasta();
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("soc141"));
    {
        WriteFaults falha(WriteFaults::Counts{0, 0, 1});
        // Raised to the event boundary of whoever set the label, which tells it.
        EXPECT_THROW(w->hiddenLabel(QStringLiteral("vAICOD"))->setCaption(QStringLiteral("1")), RaisedFailure);
    }
    // A window that could not read the member's data must not be able to save over it. The next
    // load that succeeds gives the button back.
    EXPECT_FALSE(Controlo(*w, QStringLiteral("Grava"))->isEnabled());
    w->hiddenLabel(QStringLiteral("vAICOD"))->setCaption(QStringLiteral("2"));
    EXPECT_TRUE(Controlo(*w, QStringLiteral("Grava"))->isEnabled());
}

TEST_F(JanelaSoc141, TheFormIsPrintedFromWhatTheWindowShows)
{
    pasta();
    QWidget* w = abrir(2);
    // Left unsaved on purpose: finding this name in the print shows that the form takes its text
    // from the boxes and not from the record.
    escrever(w, "Titular", QStringLiteral("Rui Manuel Costa"));
    const QString pdf = folder.file(QStringLiteral("autorizacao.pdf"));
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    clicar(w, "Botao1");
    // The printer is shared by the whole program, so the file name is cleared to keep later
    // printing from going to this PDF.
    currentPrinter().setOutputFileName({});
    EXPECT_EQ(static_cast<WindowBase*>(w)->hiddenLabel(QStringLiteral("Label1"))->caption(), QStringLiteral("1"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    // Needs the pdftotext program on the machine. The final "-" sends the text to standard output,
    // and -layout keeps words that share a printed line together, which the searches below depend
    // on.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(impresso.contains(QStringLiteral("Autorização de Débito em Conta - Quotas"))) << qPrintable(impresso);
    EXPECT_TRUE(impresso.contains(QStringLiteral("Nome:Rui Manuel Costa")));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(JanelaSoc141, CreditorCodeIsAskedUntilGiven)
{
    pasta(false);
    resposta = QStringLiteral("abc");
    QWidget* w = abrir(1);
    // An answer that is not a number is refused with a message and not asked again during the same
    // opening; the question returns the next time the window is opened.
    EXPECT_EQ(perguntas.size(), 1);
    EXPECT_EQ(mensagens.texts(), QStringList{DadosBancariosSocio::CredorInvalido});
    // Creditor 0: "1", the code, 98 - (100000001·100) mod 97.
    EXPECT_EQ(texto(w, "Txt1").left(9), QStringLiteral("100000001"));
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    resposta = QStringLiteral("12345");
    w = abrir(1);
    EXPECT_EQ(perguntas.size(), 2);
    // The same reference as with the stored "012345" in the loading test: the leading zero does
    // not change the number from which the check digits 13 are worked out.
    EXPECT_EQ(texto(w, "Txt1"), QStringLiteral("10000000113"));
    EXPECT_EQ(DefinicoesPS2::Ler().CodEntidadeCredora, QStringLiteral("12345"));
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    abrir(1);
    EXPECT_EQ(perguntas.size(), 2);  // set now: no more questions
}

}  // namespace
