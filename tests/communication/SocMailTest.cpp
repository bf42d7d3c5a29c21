// "Enviar E-mail aos Sócios" as its users meet it: the three modes, the
// selection with its correction box, members picked and typed, the grid keys,
// the checks before the send panel, the sending to a loopback SMTP server, the
// templates, and the printed list.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Marvo/Botao.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "communication/windows/socMail.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/Paths.h"
#include "platform/mail/SmtpSender.h"
#include "platform/settings/KeyStore.h"
#include "platform/settings/MailSettings.h"
#include "platform/time/Clock.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/platform/LoopbackSmtp.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UserPath.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Kept unlike ordinary text, so that finding it in a file's bytes points to the window having
// saved it.
const QString Senha = QStringLiteral("s3gr3d0-Do-Teste");

// The window is driven as a user would through UserPath, while its text boxes, file choosers,
// message boxes and password store are replaced by members of this fixture. A test queues its
// answers in those members first, clicks, then reads back the grid, the recorded texts, the files
// on disk and what the loopback server received.
class SocMailTest : public ::testing::Test {
protected:
    // The control libraries go into a process-wide registry, so one registration serves the whole
    // suite; the windows load their controls from it.
    static void SetUpTestSuite()
    {
        Dunmar_Register(ControlRegistry::instance());
        Kestrin_Register(ControlRegistry::instance());
        Marvo_Register(ControlRegistry::instance());
        Quilla_Register(ControlRegistry::instance());
        Vindal_Register(ControlRegistry::instance());
    }

    // The data files, the current folder, the key store and the dialogs are all in place before a
    // test loads a window. A test that adds movements later has to call b.write() again before the
    // window can read them.
    void SetUp() override
    {
        // A fixed date keeps whatever depends on today repeatable. The movements the tests post,
        // in January and February 2026, lie before it.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // The name carries & and < > on purpose: the header model has to escape them for the name
        // to read the same in the message.
        b.association(QStringLiteral("Clube & <Amigos>"), QStringLiteral("1000-001 Lisboa"));
        b.category(1, QStringLiteral("Efectivo"), 12).category(2, QStringLiteral("Juvenil"), 6);
        b.collector(3, QStringLiteral("Rui Cobrador"));
        const char* nomes[] = {"Ana Silva", "Bruno Costa", "Carla Dias", "Duarte Reis", "Eva Lopes"};
        for (int i = 0; i < 5; ++i) {
            const int c = b.member(QString::fromUtf8(nomes[i]), QString::number(i + 1));
            b.email(c, QStringLiteral("s%1@exemplo.pt").arg(i + 1));
        }
        // Member 6 has no address, so he is left out of a selection by address and is the one
        // found by the "S/ E-mail" option.
        semEmail = b.member(QStringLiteral("Filipa Sem"), QStringLiteral("6"));
        errado = b.member(QStringLiteral("Gil Errado"), QStringLiteral("7"));
        // Two addresses in one field count as a wrong address, which makes the selection open its
        // correction box for member 7.
        b.email(errado, QStringLiteral("gil@x.pt;outro@x.pt"));
        // Tests that need him set the upper category box to index 1, the second category.
        b.ficha(errado).Categoria = 2;
        b.write();
        {
            // A real JPEG is encoded in memory and its bytes are kept in `logo`, so the attached
            // image can be compared byte by byte with what was sent, with no second encoding to
            // blur the result.
            QImage imagem(8, 8, QImage::Format_RGB32);
            imagem.fill(Qt::darkBlue);
            QBuffer buffer(&logo);
            buffer.open(QIODevice::WriteOnly);
            imagem.save(&buffer, "JPG");
        }
        folder.writeBytes(QStringLiteral("logo.jpg"), logo);
        // The tests build the logo's path from QDir::current(), so the folder just written has to
        // be the current one.
        Paths::setCurrent(folder.path());
        // Passwords go to a store in memory, and the user's real key store is left alone. The
        // fixture keeps ownership, so TearDown takes the pointer back before `cofre` is destroyed.
        KeyStore::setInstance(&cofre);
        SmtpSender::setTestCaFile(LoopbackSmtp::caFile());
        // The lambdas capture this fixture, so they must be removed before it goes, which TearDown
        // does.
        socMail::setDialogos({[this](QWidget*, const QString& titulo, const QString& pedido,
                                     const QString& inicial) -> std::optional<QString> {
                                  // Title, prompt and initial text are joined with bars, so one
                                  // string comparison checks the whole box, as in "Procurar
                                  // email|Indique o endereço de email ou parte dele|S3@".
                                  entradas << titulo + u'|' + pedido + u'|' + inicial;
                                  // With no answer queued the box behaves as cancelled. An empty
                                  // string in the queue is something else: an answer given with
                                  // nothing in it.
                                  if (respostas.isEmpty())
                                      return std::nullopt;
                                  return respostas.takeFirst();
                              },
                              [this](QWidget*, const QString&, const QString& filtro, bool) {
                                  filtros << filtro;
                                  // Unlike the typed answers, this list is not used up: the same
                                  // files are returned at each opening until the test changes
                                  // `abrir`.
                                  return abrir;
                              },
                              [this](QWidget*, const QString&, const QString&) { return gravar; },
                              {},
                              {}});
        socMail::Registar(WindowRegistry::instance());
        // The print preview is a window of its own, which the printing test looks up in the
        // registry after clicking "Ver Antes".
        VaCrv::Registar(WindowRegistry::instance());
    }

    // Undoes SetUp from the windows outwards: they go first, while the dialogs, the key store and
    // the folder they may still use exist.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // No event loop runs between tests, so pending deleteLater calls are carried out here;
        // otherwise a window could outlive the fixture it was opened with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        socMail::setDialogos({});
        KeyStore::setInstance(nullptr);
        SmtpSender::setTestCaFile({});
        // Clears the stored settings, so that what one test typed in the send panel cannot fill
        // the boxes of the next.
        QSettings().clear();
        Clock::unpin();
    }

    // The mode is chosen by the caption of the hidden label PLiq, and the window reacts to the
    // change of caption: "2" opens the selection panel, "3" does not. The registry keeps the
    // window, and unloadAll disposes of it.
    WindowBase* abrirModo(const QString& modo)
    {
        WindowBase* w = WindowRegistry::instance().load(QStringLiteral("socMail"));
        w->resize(1000, 760);
        w->hiddenLabel(QStringLiteral("PLiq"))->setCaption(modo);
        return w;
    }

    MSFlexGrid* grelha(WindowBase* w) { return UserPath::control<MSFlexGrid>(w, QStringLiteral("Grid1")); }

    // Row 0 is the heading, so item i of the result is grid row i + 1. The tests read column 1 for
    // the name, 2 for the address, 4 for the sending status, 6 for the position in the list, and 7
    // and 8 for the two halves of the address's domain.
    QStringList coluna(WindowBase* w, int c)
    {
        QStringList l;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            l << grelha(w)->TextMatrix(r, c);
        return l;
    }

    // Reads the count the user sees, which can differ from the number of rows: an address typed by
    // hand adds a row and leaves the count as it was.
    QString numtot(WindowBase* w) { return UserPath::shown(UserPath::control(w, QStringLiteral("Numtot"))); }

    void escreverCaixa(WindowBase* w, const QString& nome, const QString& valor)
    {
        UserPath::control<Txt>(w, nome)->writeTexto(valor);
    }

    // A click toggles the box, so it is clicked just when its state differs from the one wanted;
    // asking twice for the same state does not undo it.
    void marcar(WindowBase* w, const QString& nome, bool on)
    {
        auto* c = UserPath::control<ControlBase>(w, nome);
        if (c->readMember(QStringLiteral("Pressed")).toBool() != on)
            UserPath::click(c);
    }

    // Fills the send panel for `s` and waits for the sending to end.
    void configurar(WindowBase* w, const LoopbackSmtp& s)
    {
        escreverCaixa(w, QStringLiteral("Servidor"), QStringLiteral("localhost"));
        // The port is taken from the running server, so a test with two servers can point the same
        // window at one and then at the other.
        escreverCaixa(w, QStringLiteral("Porta"), QString::number(s.serverPort()));
        escreverCaixa(w, QStringLiteral("NomeRemetente"), QStringLiteral("Clube"));
        escreverCaixa(w, QStringLiteral("EmailRemetente"), QStringLiteral("recibos@colectividade.pt"));
        // Must be the account a checking server was given. The password is not typed here: the
        // panel takes it from the key store.
        escreverCaixa(w, QStringLiteral("Utilizador"), QStringLiteral("recibos@colectividade.pt"));
    }

    // Mode 2 with members 1 to 5 listed, the send panel filled for `s` and
    // the mass sending ticked.
    WindowBase* envioEmMassa(const LoopbackSmtp& s)
    {
        // The password is stored before the window opens. EXPECT is used here because ASSERT
        // returns without a value, which a function returning a pointer cannot do.
        EXPECT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
        WindowBase* w = abrirModo(QStringLiteral("2"));
        // Stopping at number 5 leaves out member 6, who has no address, and member 7, whose wrong
        // one would open the correction box.
        escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("5"));
        UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
        UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
        configurar(w, s);
        // The mass sending button stays hidden until "Massa" is ticked, so both states are checked
        // around the tick.
        EXPECT_FALSE(UserPath::control(w, QStringLiteral("BtEnvioMassa"))->isVisible());
        marcar(w, QStringLiteral("Massa"), true);
        EXPECT_TRUE(UserPath::control(w, QStringLiteral("BtEnvioMassa"))->isVisible());
        return w;
    }

    // The condition is tested before the first pause, so one already met costs no time. It gives
    // false after `ms` milliseconds, and the caller has to check the result.
    bool esperar(const std::function<bool()>& feito, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (feito())
                return true;
            // qWait runs the event loop, without which neither the sending nor the loopback server
            // in this same process would move on.
            QTest::qWait(20);
        }
        return false;
    }

    QString estado(WindowBase* w) { return UserPath::shown(UserPath::control(w, QStringLiteral("LbEstado"))); }
    // Besides the two usual endings, a text that is neither the idle one nor begins with "A
    // enviar" counts as an end. A failure shown in the label therefore stops the wait at once
    // instead of using up the 30 seconds.
    bool terminou(WindowBase* w)
    {
        const QString e = estado(w);
        return e.startsWith(QStringLiteral("Envio terminado")) || e.startsWith(QStringLiteral("Envio interrompido")) ||
               (!e.startsWith(QStringLiteral("A enviar")) && e != u"Aguarda ordem de envio");
    }

    // On a second sending in the same window the label still holds the previous ending, so this
    // relies on the click replacing that text before the first check. The ASSERT leaves this
    // helper alone; the test goes on to its own checks.
    void enviarTudo(WindowBase* w)
    {
        UserPath::click(UserPath::control(w, QStringLiteral("BtEnviar")));
        ASSERT_TRUE(esperar([&] { return terminou(w); })) << estado(w).toStdString();
    }

    TempDataFolder folder;
    DataFolderBuilder b;
    // Stands in for the message boxes: it records icon and text, and gives back the replies queued
    // in `answers`, in order.
    MessageRecorder messages;
    // Tests write the password here before opening the window.
    MemoryKeyStore cofre;
    // Member codes as the builder returned them; with `errado` the tests read that member's record
    // straight from the file.
    int semEmail = 0, errado = 0;
    // What the text box was asked to show, one string for each time it opened.
    QStringList entradas;
    // Answers for the text box, used from the front.
    QList<QString> respostas;
    // `abrir` is what the open dialog returns, and `filtros` collects the file types it was asked
    // to offer.
    QStringList abrir, filtros;
    // The path the save dialog returns, empty until a test sets it.
    QString gravar;
    QByteArray logo;
};

}  // namespace

// Two selections in one window: the first corrects a wrong address and saves it to the member's
// record, the second looks for members without an address.
TEST_F(SocMailTest, ModeTwoSelectsWithTheCorrectionBox)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
    // The upper number starts at the last member, 7, so an untouched selection reaches the end of
    // the file.
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("AoNumero"))->Texto(), QStringLiteral("7"));
    auto* cobrador = UserPath::control<QComboBox>(w, QStringLiteral("Cobrador"), 1);
    // The upper collector box shows the highest code, padded to two digits: 3 reads "03".
    EXPECT_EQ(cobrador->currentText(), QStringLiteral("03 - Rui Cobrador"));
    UserPath::control<QComboBox>(w, QStringLiteral("Categoria"), 1)->setCurrentIndex(1);  // up to category 2

    respostas = {QStringLiteral("gil@novo.pt")};
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    // One box for one wrong address: members 1 to 5 raise none, and member 7's offers his present
    // address for editing.
    EXPECT_EQ(entradas, QStringList{"Correcção de email|E-mail errado! Corrija e clique ok.\n\nSócio Nº7\n\nGil "
                                    "Errado|gil@x.pt;outro@x.pt"});
    // Six rows out of seven members: Filipa has no address and is left out, and Gil comes in with
    // the corrected one.
    EXPECT_EQ(coluna(w, 2), QStringList({"s1@exemplo.pt", "s2@exemplo.pt", "s3@exemplo.pt", "s4@exemplo.pt",
                                         "s5@exemplo.pt", "gil@novo.pt"}));
    EXPECT_EQ(coluna(w, 6), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(coluna(w, 7).first(), QStringLiteral("exemplo"));
    EXPECT_EQ(coluna(w, 8).first(), QStringLiteral("pt"));
    EXPECT_EQ(numtot(w), QStringLiteral("6"));
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
    // Read from the file and not from the window, to prove that the correction was saved and not
    // just shown in the grid.
    EXPECT_EQ(RecordFile(FichaSocio2::fileName, FichaSocio2::length).read<FichaSocio2>(errado).Email.trimmed(),
              QStringLiteral("gil@novo.pt"));

    // A new list "S/ E-mail", numbers 2 to 6: the member without an address.
    UserPath::click(UserPath::button(w, QStringLiteral("Nova Lista Sócios")));
    // Just the heading row is left.
    EXPECT_EQ(grelha(w)->Rows(), 1);
    EXPECT_EQ(numtot(w), QStringLiteral("6"));  // unchanged until the selection
    escreverCaixa(w, QStringLiteral("DoNumero"), QStringLiteral("2"));
    escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("6"));
    // The second option of the group, the one that lists members without an address. Of numbers 2
    // to 6, members 2 to 5 have one, which leaves number 6.
    UserPath::click(UserPath::control(w, QStringLiteral("OpEmail"), 1));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    EXPECT_EQ(coluna(w, 1), QStringList{"Filipa Sem"});
    EXPECT_EQ(numtot(w), QStringLiteral("1"));
}

// An empty answer still lists the member, with a blank address, but must not wipe the address in
// his record.
TEST_F(SocMailTest, AnEmptyCorrectionKeepsTheRecord)
{
    // The whole member file is compared before and after, so a change in another field or another
    // member would show too.
    const QByteArray antes = folder.bytes(QStringLiteral("socsave2.dbf"));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::control<QComboBox>(w, QStringLiteral("Categoria"), 1)->setCurrentIndex(1);
    // A queued empty string, which the box returns as an answer and not as a cancel.
    respostas = {QString()};
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    EXPECT_EQ(coluna(w, 2).last(), QString());
    EXPECT_EQ(coluna(w, 1).last(), QStringLiteral("Gil Errado"));
    EXPECT_EQ(folder.bytes(QStringLiteral("socsave2.dbf")), antes);
}

// A corrected address longer than the member's field is never cut: refused
// with the reason, and the record keeps the address it had.
TEST_F(SocMailTest, ACorrectionLongerThanTheFieldIsRefusedAndTheRecordKept)
{
    const QByteArray antes = folder.bytes(QStringLiteral("socsave2.dbf"));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::control<QComboBox>(w, QStringLiteral("Categoria"), 1)->setCurrentIndex(1);
    // 96 letters and the 5 characters of "@x.pt" make 101, one more than the 100 that fit.
    respostas = {QString(96, u'g') + QStringLiteral("@x.pt")};
    // Forgets earlier boxes, so the count below covers the selection alone.
    messages.shown.clear();
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(
        messages.shown[0].text.contains(QStringLiteral("E-mail do sócio Nº 7: tem 101 caracteres e cabem 100.")))
        << messages.shown[0].text.toStdString();
    // The refusal comes before anything is written: the file is the same byte for byte.
    EXPECT_EQ(folder.bytes(QStringLiteral("socsave2.dbf")), antes);
}

// An address typed with its accent as a separate mark is the address with the
// accented letter, which the member's field holds.
TEST_F(SocMailTest, ACorrectionTypedWithAnAccentAsAMarkIsTakenWithItsLetter)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::control<QComboBox>(w, QStringLiteral("Categoria"), 1)->setCurrentIndex(1);
    // Decomposition turns é into e plus a combining accent, so the 9 characters of the address
    // arrive as 10. Both the grid and the record must end up with the 9-character form.
    respostas = {QStringLiteral("josé@x.pt").normalized(QString::NormalizationForm_D)};
    messages.shown.clear();
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(coluna(w, 2).last(), QStringLiteral("josé@x.pt"));
    EXPECT_EQ(RecordFile(FichaSocio2::fileName, FichaSocio2::length).read<FichaSocio2>(errado).Email.trimmed(),
              QStringLiteral("josé@x.pt"));
}

// One list is followed through its changes: two picked rows and one typed row, then Delete, F11
// and F12 until it is empty.
TEST_F(SocMailTest, MembersPickedTypedAndTheGridKeys)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    // Closes the selection panel with nothing selected, so the grid starts with no members.
    UserPath::click(UserPath::button(w, QStringLiteral("Cancelar")));
    // The same member picked twice is listed twice.
    for (int i = 0; i < 2; ++i)
        w->hiddenLabel(QStringLiteral("CDInt"))->setCaption(QStringLiteral("2"));
    EXPECT_EQ(coluna(w, 1), QStringList({"Bruno Costa", "Bruno Costa"}));
    // The window puts the label back to "0" after taking the member. Without that, setting "2"
    // again would be no change of caption, and the second pick would go unnoticed.
    EXPECT_EQ(w->hiddenLabel(QStringLiteral("CDInt"))->caption(), QStringLiteral("0"));
    // An address typed by hand: lower case, not counted.
    respostas = {QStringLiteral("Rui@Mail.Exemplo.PT ")};
    UserPath::click(UserPath::button(w, QStringLiteral("Inserir Endereço")));
    // The address is put in lower case but the typed space at its end stays.
    EXPECT_EQ(grelha(w)->TextMatrix(3, 2), QStringLiteral("rui@mail.exemplo.pt "));
    EXPECT_EQ(grelha(w)->TextMatrix(3, 1), QStringLiteral("Não definido"));
    EXPECT_EQ(grelha(w)->TextMatrix(3, 7), QStringLiteral("mail"));
    EXPECT_EQ(grelha(w)->TextMatrix(3, 8), QStringLiteral("Exemplo.PT"));
    // Three rows, but the typed one is left out of the count.
    EXPECT_EQ(numtot(w), QStringLiteral("2"));

    // Delete, F11 and F12 from the keyboard, with the count following.
    MSFlexGrid* g = grelha(w);
    // Marks the first row as sent, so that F11 has something to remove.
    g->setTextMatrix(1, 4, QStringLiteral("Enviado"));
    g->setFocus();
    // Delete acts on the current row: the second "Bruno Costa" goes, and the first, marked as
    // sent, stays.
    g->setRow(2);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(coluna(w, 2), QStringList({"s2@exemplo.pt", "rui@mail.exemplo.pt "}));
    // After a deletion the count follows the rows, so the typed address is now included: two rows,
    // 2.
    EXPECT_EQ(numtot(w), QStringLiteral("2"));
    // F11 removes the rows marked "Enviado", which leaves the typed address.
    QTest::keyClick(g, Qt::Key_F11);
    EXPECT_EQ(coluna(w, 2), QStringList{"rui@mail.exemplo.pt "});
    EXPECT_EQ(numtot(w), QStringLiteral("1"));
    // F12 empties the list whatever the status of its rows.
    QTest::keyClick(g, Qt::Key_F12);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(numtot(w), QStringLiteral("0"));
}

// Searches for the same text in two spellings, and checks that the second search just reports its
// end and that the box offers the earlier text.
TEST_F(SocMailTest, SearchingTheSameTextTwiceSearchesOnce)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    respostas = {QStringLiteral("S3@"), QStringLiteral("s3@")};
    // In the order of the boxes: Yes empties the address found, No stops looking for more, Ok
    // closes the final notice.
    messages.answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok};
    UserPath::click(UserPath::button(w, QStringLiteral("Procurar Endereço")));
    EXPECT_EQ(messages.texts(), QStringList({"Eliminar Email?", "Continuar a pesquisa?", "Pesquisa terminada."}));
    EXPECT_EQ(grelha(w)->TextMatrix(3, 2), QString());
    messages.shown.clear();
    UserPath::click(UserPath::button(w, QStringLiteral("Procurar Endereço")));
    EXPECT_EQ(messages.texts(), QStringList{"Pesquisa terminada."});
    // The second box starts with the text of the first search as it was typed, capitals included.
    EXPECT_EQ(entradas.last(), QStringLiteral("Procurar email|Indique o endereço de email ou parte dele|S3@"));
}

// The selection panel follows a change to mode 2, not the mere setting of the caption: from "3" to
// "2" it opens, from "2" to "2" it stays closed.
TEST_F(SocMailTest, ModeThreeAndARepeatedModeDoNotOpenTheSelection)
{
    WindowBase* w = abrirModo(QStringLiteral("3"));
    // The opener passes the window's title through this hidden label, and it must appear in
    // LbTitulo.
    w->hiddenLabel(QStringLiteral("Topo"))->setCaption(QStringLiteral("E-mail aos Sócios Aniversariantes"));
    w->show();
    EXPECT_EQ(UserPath::shown(UserPath::control(w, QStringLiteral("LbTitulo"))),
              QStringLiteral("E-mail aos Sócios Aniversariantes"));
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
    w->hiddenLabel(QStringLiteral("PLiq"))->setCaption(QStringLiteral("2"));
    ASSERT_TRUE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
    UserPath::click(UserPath::button(w, QStringLiteral("Cancelar")));
    w->hiddenLabel(QStringLiteral("PLiq"))->setCaption(QStringLiteral("2"));  // the same caption: nothing
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
}

// The checks run in order, subject before message, and the send panel opens when both are there.
TEST_F(SocMailTest, TheSendPanelChecksSubjectAndMessage)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    escreverCaixa(w, QStringLiteral("txtSubject"), QString());
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    EXPECT_EQ(messages.texts(), QStringList{"Ainda não escreveu o Assunto.\nEscreva primeiro o assunto."});
    EXPECT_EQ(messages.shown.last().icon, QMessageBox::Information);
    // Besides the notice, a failed check takes the user to the composer, where what is lacking can
    // be written.
    EXPECT_TRUE(UserPath::control(w, QStringLiteral("Compositor"))->isVisible());
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("PainelEnvio"))->isVisible());

    // The message cleared in the composer.
    escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Aviso"));
    w->findChild<QTextEdit*>(QStringLiteral("WEB1"))->clear();
    UserPath::click(UserPath::control(w, QStringLiteral("BtVoltarCompositor")));
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("Ainda não escreveu a mensagem a enviar.\nEscreva primeiro o texto."));

    // With both, the panel opens at its short height.
    w->findChild<QTextEdit*>(QStringLiteral("WEB1"))->setHtml(QStringLiteral("<p>Olá [Nome]</p>"));
    UserPath::click(UserPath::control(w, QStringLiteral("BtVoltarCompositor")));
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    QWidget* painel = UserPath::control(w, QStringLiteral("PainelEnvio"));
    ASSERT_TRUE(painel->isVisible());
    // The height is kept in twips and compared after the same conversion to pixels the interface
    // uses.
    EXPECT_EQ(painel->height(), Twips::toPixels(5745));
    // The stop button lies below the panel's lower edge and is therefore out of sight at this
    // height.
    EXPECT_GT(UserPath::control(w, QStringLiteral("BtAbortar"))->y(), painel->height());
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("Password"))->PassChar(), QStringLiteral("*"));
}

// A full sending from the composer: the keyword is replaced for each member, a refusal marks its
// own row and does not stop the others, and the password stays out of the files.
TEST_F(SocMailTest, EachMemberGetsHisOwnMessageAndTheRefusedOneItsReason)
{
    // This server is given the account and password to expect, and refuses one recipient, member
    // 4.
    LoopbackSmtp servidor(
        {true, false, false, QStringLiteral("recibos@colectividade.pt"), Senha, {QStringLiteral("<s4@exemplo.pt>")}});
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("5"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    ASSERT_EQ(grelha(w)->Rows(), 6);
    UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
    QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("WEB1"));
    // Empties the editor first, so the message is just what is typed here.
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("Caro "));
    UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 1));  // [Nome]
    escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Assembleia"));
    UserPath::click(UserPath::control(w, QStringLiteral("BtEnviarCompositor")));
    ASSERT_TRUE(UserPath::control(w, QStringLiteral("PainelEnvio"))->isVisible());
    // Nobody typed it: the panel took it from the key store.
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("Password"))->Texto(), Senha);
    configurar(w, servidor);
    enviarTudo(w);

    EXPECT_EQ(coluna(w, 4).mid(0, 3), QStringList({"Enviado", "Enviado", "Enviado"}));
    // The refused row shows the server's own reply after the explanation, so the user can read the
    // cause.
    EXPECT_EQ(coluna(w, 4)[3], QStringLiteral("O servidor de e-mail não aceitou a mensagem. Resposta do servidor: "
                                              "550 5.1.1 Destinatario recusado"));
    EXPECT_EQ(coluna(w, 4)[4], QStringLiteral("Enviado"));
    // Four messages for five rows; the names below skip Duarte Reis, the refused member.
    ASSERT_EQ(servidor.messages.size(), 4);
    const char* nomes[] = {"Ana Silva", "Bruno Costa", "Carla Dias", "Eva Lopes"};
    for (int i = 0; i < 4; ++i) {
        const QString html = ReceivedMail::html(servidor.messages[i]);
        EXPECT_TRUE(html.contains(QStringLiteral("Caro ") + QString::fromUtf8(nomes[i]))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("[Nome]")));
    }
    // Progress counts the rows dealt with, so one refusal still ends at 100%.
    EXPECT_EQ(UserPath::shown(UserPath::control(w, QStringLiteral("LbProgresso"))), QStringLiteral("100% completo"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Enviar E-mail.:")));

    // No settings or data file holds the password.
    for (const QString& pasta : {folder.path(), qEnvironmentVariable("HOME")}) {
        // Hidden files and subfolders are included, since settings are often kept there.
        QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            EXPECT_FALSE(bytes.contains(Senha.toUtf8())) << f.fileName().toStdString();
            // Base64 is the usual form of a password in SMTP logins, so a copy in that form would
            // be just as readable.
            EXPECT_FALSE(bytes.contains(Senha.toUtf8().toBase64())) << f.fileName().toStdString();
        }
    }
}

// A member whose balance cannot be known (a movement posted sound and damaged
// since, or his account totals damaged) gets no message that states it: his
// row says why, and the server sees only the others'.
TEST_F(SocMailTest, AMessageStatingTheBalanceGoesToNoMemberWhoseBalanceCannotBeKnown)
{
    // Member 1 has a sound balance of 10,00. Member 2 gets two movements, the first to be damaged
    // below, and member 3 will have his account totals damaged.
    b.debit(1, QStringLiteral("01-01-2026"), 10.0);
    const int estragado = b.debit(2, QStringLiteral("01-01-2026"), 5.0);
    b.debit(2, QStringLiteral("01-02-2026"), 7.5);
    b.debit(3, QStringLiteral("01-01-2026"), 2.0);
    // The files are written sound first and damaged afterwards, so the damaged movement disagrees
    // with account totals made while it was good.
    b.write();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(estragado);
    // NaN stands for a damaged amount: it is not a number, so no sum that includes it can be a
    // balance.
    m.Debito = nan;
    ASSERT_TRUE(razao.write(estragado, m));
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    // The account record is read by the member's code, here 3.
    ContaCorrente c = contas.read<ContaCorrente>(3);
    c.TotalCreditos = nan;
    ASSERT_TRUE(contas.write(3, c));

    LoopbackSmtp servidor;
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("5"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    ASSERT_EQ(grelha(w)->Rows(), 6);
    UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
    QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("WEB1"));
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("Saldo: "));
    UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 8));  // [Saldo]
    escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Quotas"));
    UserPath::click(UserPath::control(w, QStringLiteral("BtEnviarCompositor")));
    configurar(w, servidor);
    enviarTudo(w);

    // Member 2's row names the damaged movement, although his other one is sound; member 3's names
    // the totals. Members 4 and 5 have no movements and still get their message.
    EXPECT_EQ(coluna(w, 4),
              QStringList({"Enviado",
                           QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem o valor danificado. "
                                          "Nada foi enviado.")
                               .arg(estragado),
                           "Saldo desconhecido: os totais da conta estão danificados. Nada foi enviado.", "Enviado",
                           "Enviado"}));
    // Members 2 and 3 were not even announced to the server as recipients.
    EXPECT_EQ(servidor.recipients, QStringList({"<s1@exemplo.pt>", "<s4@exemplo.pt>", "<s5@exemplo.pt>"}));
    ASSERT_EQ(servidor.messages.size(), 3);
    EXPECT_TRUE(ReceivedMail::html(servidor.messages[0]).contains(QStringLiteral("Saldo: 10,00")));
    // The reason belongs in the row, and must not slip into a message that went to somebody else.
    for (const QByteArray& mensagem : servidor.messages)
        EXPECT_FALSE(ReceivedMail::html(mensagem).contains(QStringLiteral("danificado")));
}

// A balance file that is there but cannot be read (a folder in its place):
// the sending stops before any message, a real box names the file, and no
// row reads "Enviado"; no balance is taken for 0,00.
TEST_F(SocMailTest, ABalanceFileThatCannotBeReadSendsNothingAndIsNamed)
{
    b.debit(1, QStringLiteral("01-01-2026"), 10.0);
    b.write();
    // The same steps for the movements file and for the accounts file, since damage to either
    // leaves the balance unknown. Each round has its own server and window.
    for (const QString& ficheiro : {MovimentoConta::fileName, ContaCorrente::fileName}) {
        LoopbackSmtp servidor;
        ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
        WindowBase* w = abrirModo(QStringLiteral("2"));
        escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("3"));
        UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
        ASSERT_EQ(grelha(w)->Rows(), 4);
        UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
        QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("WEB1"));
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("Saldo: "));
        UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 8));  // [Saldo]
        escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Quotas"));
        UserPath::click(UserPath::control(w, QStringLiteral("BtEnviarCompositor")));
        configurar(w, servidor);
        // Swapped at the last moment, so that the selection and the composing have already worked
        // with sound files. A folder under the file's name exists but cannot be opened as a file,
        // unlike a file that is simply absent.
        ASSERT_TRUE(QFile::remove(folder.file(ficheiro)));
        ASSERT_TRUE(QDir(folder.path()).mkdir(ficheiro));
        {
            // Real boxes replace the recorder within this block, and the text is read before the
            // block ends.
            RealMessageBoxes caixas;
            UserPath::click(UserPath::control(w, QStringLiteral("BtEnviar")));
            ASSERT_TRUE(esperar([&] { return !caixas.texts.isEmpty(); })) << ficheiro.toStdString();
            EXPECT_TRUE(caixas.texts.first().contains(ficheiro)) << caixas.texts.first().toStdString();
        }
        // Leaves time for a message wrongly started to reach the server, so the checks below do
        // not pass just by being early.
        QTest::qWait(100);
        EXPECT_FALSE(coluna(w, 4).contains(QStringLiteral("Enviado"))) << coluna(w, 4).join(u'|').toStdString();
        EXPECT_TRUE(servidor.messages.isEmpty()) << ficheiro.toStdString();
        // The folder has to go before the builder can write a file of that name again for the next
        // round.
        ASSERT_TRUE(QDir(folder.file(ficheiro)).removeRecursively());
        b.write();
        // The window goes while this round's server still exists, so nothing in it is left
        // pointing at a closed server.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Rows imported from a list that name no member (code 0, text, a code past
// the member file) have no balance: a message stating it is not sent to them
// and their row says why; a message without it takes each row's own name.
TEST_F(SocMailTest, ImportedRowsOfNoMemberGetNoBalanceAndKeepTheirName)
{
    b.debit(1, QStringLiteral("01-01-2026"), 10.0);
    b.write();
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    // Fields are number, name, address, member code and status. The codes are 1, a real member; 0;
    // "abc", which is no number; and 99, past the last member, 7.
    folder.writeBytes(QStringLiteral("lista.txt"), "1;Ana Silva;s1@exemplo.pt;1;\r\n0;Ze Avulso;ze@x.pt;0;\r\n"
                                                   "8;Ines Texto;ines@x.pt;abc;\r\n9;Rui Longe;rui@x.pt;99;\r\n");
    // The list imported into a new window, `depois` typed after "Caro [Nome]", sent.
    const auto enviar = [&](const LoopbackSmtp& servidor, bool saldo) {
        // Starts from a fresh window, because rows already marked "Enviado" by the first call
        // would be skipped in the second.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowBase* w = abrirModo(QStringLiteral("2"));
        abrir = {folder.file(QStringLiteral("lista.txt"))};
        UserPath::click(UserPath::button(w, QStringLiteral("Importar de Ficheiro")));
        EXPECT_EQ(grelha(w)->Rows(), 5);
        UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
        QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("WEB1"));
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("Caro "));
        UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 1));  // [Nome]
        QTest::keyClicks(editor, saldo ? QStringLiteral(", deve ") : QStringLiteral(", ate breve"));
        // The balance keyword is what makes the difference: with it, three of the four rows are
        // held back.
        if (saldo)
            UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 8));  // [Saldo]
        escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Quotas"));
        UserPath::click(UserPath::control(w, QStringLiteral("BtEnviarCompositor")));
        configurar(w, servidor);
        enviarTudo(w);
        return coluna(w, 4);
    };
    LoopbackSmtp comSaldo;
    const QString semSocio = QStringLiteral("Sem saldo: a linha não indica nenhum sócio do ficheiro de sócios. "
                                            "Nada foi enviado.");
    // Row 1 belongs to member 1 and is sent; the other three get the same reason, whichever way
    // their code fails.
    EXPECT_EQ(enviar(comSaldo, true), QStringList({"Enviado", semSocio, semSocio, semSocio}));
    ASSERT_EQ(comSaldo.messages.size(), 1);
    EXPECT_TRUE(ReceivedMail::html(comSaldo.messages[0]).contains(QStringLiteral("Caro Ana Silva, deve 10,00")));

    LoopbackSmtp semSaldo;
    // The same list without the balance goes to all four rows, since the name comes from the row
    // and needs no member.
    EXPECT_EQ(enviar(semSaldo, false), QStringList(4, QStringLiteral("Enviado")));
    ASSERT_EQ(semSaldo.messages.size(), 4);
    const char* nomes[] = {"Ana Silva", "Ze Avulso", "Ines Texto", "Rui Longe"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(
            ReceivedMail::html(semSaldo.messages[i]).contains(QStringLiteral("Caro %1, ate breve").arg(nomes[i])))
            << nomes[i];
}

// A stop lets the message under way finish, and the next "Enviar" carries on from the rows not
// marked "Enviado", so nobody gets two messages.
TEST_F(SocMailTest, AStopAfterTwoThenSendSendsOnlyTheRest)
{
    LoopbackSmtp servidor;
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("5"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    configurar(w, servidor);
    // Stopped while the second message is on its way (the click comes once the
    // first is marked): the second still goes, no other.
    bool clicado = false;
    // The signal comes with each change of a cell, so the flag limits the reaction to the first
    // time row 1 reads "Enviado".
    QObject::connect(grelha(w)->gridModel(), &QAbstractItemModel::dataChanged, w, [&] {
        if (!clicado && grelha(w)->TextMatrix(1, 4) == u"Enviado") {
            clicado = true;
            // A zero timer puts the click off until the handler that marked the row has returned,
            // when the second message is already under way. The captured locals are still alive,
            // because the click runs inside the wait below.
            QTimer::singleShot(0, w, [&] { UserPath::click(UserPath::control(w, QStringLiteral("BtAbortar"))); });
        }
    });
    UserPath::click(UserPath::control(w, QStringLiteral("BtEnviar")));
    // Waits for the exact text of a stop, so that a sending that ran to its end would fail here.
    ASSERT_TRUE(esperar([&] { return estado(w) == u"Envio interrompido."; }));
    EXPECT_EQ(coluna(w, 4), QStringList({"Enviado", "Enviado", "", "", ""}));
    enviarTudo(w);
    EXPECT_EQ(coluna(w, 4), QStringList(5, QStringLiteral("Enviado")));
    // Five recipients in order, none repeated, over the two sendings together.
    EXPECT_EQ(servidor.recipients, QStringList({"<s1@exemplo.pt>", "<s2@exemplo.pt>", "<s3@exemplo.pt>",
                                                "<s4@exemplo.pt>", "<s5@exemplo.pt>"}));
}

TEST_F(SocMailTest, MassSendingCarriesItsCountOfMessagesOnEachLogin)
{
    LoopbackSmtp servidor;
    WindowBase* w = envioEmMassa(servidor);
    // Two messages to a login: five members take 2 + 2 + 1, so three logins.
    escreverCaixa(w, QStringLiteral("Quantidade"), QStringLiteral("2"));
    UserPath::click(UserPath::control(w, QStringLiteral("BtEnvioMassa")));
    ASSERT_TRUE(esperar([&] { return terminou(w); })) << estado(w).toStdString();
    EXPECT_EQ(coluna(w, 4), QStringList(5, QStringLiteral("Enviado")));
    EXPECT_EQ(servidor.messages.size(), 5);
    EXPECT_EQ(servidor.connections, 3) << "two, two and one on a login each";
    // The server notes a login under this word and not by its content, so counting it counts the
    // logins.
    EXPECT_EQ(servidor.commands.count(QStringLiteral("<credenciais>")), 3);

    // "Enviar" still logs in for every message.
    LoopbackSmtp outro;
    configurar(w, outro);
    // Clears the status by hand, because rows marked "Enviado" would be skipped and nothing would
    // go to the second server.
    for (int r = 1; r <= 5; ++r)
        grelha(w)->setTextMatrix(r, 4, QString());
    enviarTudo(w);
    EXPECT_EQ(outro.connections, 5);
}

// A count outside 1 to 100 is refused with what was typed, never taken as 1
// or 100 unseen, and nothing is sent.
TEST_F(SocMailTest, AMassSendingCountOutsideItsRangeIsRefused)
{
    LoopbackSmtp servidor;
    WindowBase* w = envioEmMassa(servidor);
    auto* quantidade = UserPath::control<Txt>(w, QStringLiteral("Quantidade"));
    // Pairs the keys pressed with what the box then holds: 0 and 101 lie just outside the range on
    // either side, and "abc" leaves the box empty.
    const struct {
        const char* teclas;
        const char* mostrada;  // a digits-only box: the letters are not typed
    } casos[] = {{"0", "0"}, {"abc", ""}, {"999", "999"}, {"101", "101"}};
    // Types real keys, so that the box's own filter has its say. The old content is deleted first,
    // since with "abc" no key gets through to replace the selection.
    const auto teclar = [&](const QString& teclas) {
        quantidade->box()->setFocus();
        quantidade->box()->selectAll();
        QTest::keyClick(quantidade->box(), Qt::Key_Delete);
        QTest::keyClicks(quantidade->box(), teclas);
    };
    for (const auto& c : casos) {
        messages.shown.clear();
        teclar(QString::fromLatin1(c.teclas));
        EXPECT_EQ(quantidade->Texto(), QString::fromLatin1(c.mostrada));
        UserPath::click(UserPath::control(w, QStringLiteral("BtEnvioMassa")));
        // The message quotes the box as it stands: "(999)" for 999, and "()" when it is empty.
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("A quantidade indicada em \"Quant. p/1\" (%1) tem de ser "
                                             "um número inteiro de 1 a 100.")
                                  .arg(QString::fromLatin1(c.mostrada))})
            << c.teclas;
    }
    EXPECT_EQ(coluna(w, 4), QStringList(5, QString()));
    // No connection at all: the count is checked before the server is contacted.
    EXPECT_EQ(servidor.connections, 0);

    messages.shown.clear();
    // The upper end of the range is accepted, and five messages then fit on a single login.
    teclar(QStringLiteral("100"));
    UserPath::click(UserPath::control(w, QStringLiteral("BtEnvioMassa")));
    ASSERT_TRUE(esperar([&] { return terminou(w); })) << estado(w).toStdString();
    EXPECT_EQ(servidor.connections, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SocMailTest, TheFileDialogsOfferTheirTypesInPortuguese)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
    // The open dialog returns an empty list here, so nothing is attached; what counts is the
    // filter it was given.
    UserPath::click(UserPath::control(w, QStringLiteral("BtAnexar")));
    ASSERT_EQ(filtros.size(), 1);
    // Compares the filters after they are split into the entries the user sees, in their order.
    EXPECT_EQ(FileDialogs::nameFilters(filtros.first()),
              QStringList({"Todos os Ficheiros (*.*)", "Ficheiros HTML (*.htm *.html *.shtml)",
                           "Imagens (*.bmp *.jpg *.gif)"}));
}

TEST_F(SocMailTest, ATypedAddressWithALineBreakSendsNothing)
{
    LoopbackSmtp servidor;
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Cancelar")));
    // In a message header the line break would begin a new line, and the rest would be read as a
    // Bcc to another address.
    respostas = {QStringLiteral("ana@x.pt\r\nBcc: todos@x.pt")};
    UserPath::click(UserPath::button(w, QStringLiteral("Inserir Endereço")));
    // The list takes the address as typed; it is judged when it is about to be sent.
    ASSERT_EQ(grelha(w)->Rows(), 2);
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    configurar(w, servidor);
    enviarTudo(w);
    EXPECT_TRUE(grelha(w)->TextMatrix(1, 4).startsWith(QStringLiteral("Endereço inválido")));
    // Not a single command reached the server, so the address was turned down before the
    // conversation began.
    EXPECT_TRUE(servidor.commands.isEmpty());
}

// In mode 1 the opener supplies the rows, and each row carries its own letter in place of one
// common message.
TEST_F(SocMailTest, ModeOneSendsEachRowsLetterWithTheLogoInline)
{
    LoopbackSmtp servidor;
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    // The payment-request window's hand-over.
    WindowBase* w = WindowRegistry::instance().load(QStringLiteral("socMail"));
    w->resize(1000, 760);
    w->hide();
    auto* janela = qobject_cast<socMail*>(w);
    ASSERT_TRUE(janela);
    // The hand-over follows an order: subject and attachment first, then the mode, the rows and
    // the count, and at last the window is shown.
    escreverCaixa(w, QStringLiteral("txtSubject"), QStringLiteral("Pedido de Liquidação de Documentos"));
    const QString logoPath = QDir::current().filePath(QStringLiteral("logo.jpg"));
    escreverCaixa(w, QStringLiteral("txtAttach"), logoPath);
    w->hiddenLabel(QStringLiteral("PLiq"))->setCaption(QStringLiteral("1"));
    // Adds two rows, each with number, name, address, member code and its letter, whose image
    // points to the logo on disk.
    for (int i = 1; i <= 2; ++i)
        janela->AcrescentarPedido(QString::number(i), QStringLiteral("Sócio %1").arg(i),
                                  QStringLiteral("s%1@exemplo.pt").arg(i), QString::number(i),
                                  QStringLiteral("<img src=\"%1\"><p>Carta do sócio %2</p>").arg(logoPath).arg(i));
    // Here the opener sets the count itself.
    UserPath::control<QLabel>(w, QStringLiteral("Numtot"))->setText(QStringLiteral("2"));
    UserPath::control(w, QStringLiteral("txtSubject"))->hide();
    w->show();

    EXPECT_EQ(UserPath::shown(UserPath::control(w, QStringLiteral("LbTitulo"))),
              QStringLiteral("Pedidos de Liquidação a enviar por E-mail"));
    // The list comes ready from the opener, so the buttons that would rebuild, extend, print,
    // import or export it are hidden.
    for (const char* nome : {"BtNovaLista", "BtImprimirLista", "BtInserirSocio", "BtImportar", "BtExportar"})
        EXPECT_FALSE(UserPath::control(w, QString::fromLatin1(nome))->isVisible()) << nome;
    EXPECT_FALSE(UserPath::control(w, QStringLiteral("PainelConsulta"))->isVisible());
    // "Ver E-mail" shows the letter of the current row, so choosing row 2 must bring up the second
    // one.
    grelha(w)->setRow(2);
    UserPath::click(UserPath::button(w, QStringLiteral("Ver E-mail")));
    EXPECT_TRUE(
        w->findChild<QTextEdit*>(QStringLiteral("WEB1"))->toPlainText().contains(QStringLiteral("Carta do sócio 2")));
    UserPath::click(UserPath::control(w, QStringLiteral("BtVoltarCompositor")));

    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    configurar(w, servidor);
    enviarTudo(w);
    ASSERT_EQ(servidor.messages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString html = ReceivedMail::html(servidor.messages[i]);
        EXPECT_TRUE(html.contains(QStringLiteral("Carta do sócio %1").arg(i + 1))) << html.toStdString();
        // The path on the sender's disk would mean nothing to the recipient, so the image refers
        // by cid: to the part of the message that carries it.
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"cid:logo.jpg\">")));
        // The attached part holds the very bytes of logo.jpg.
        EXPECT_EQ(ReceivedMail::related(servidor.messages[i], "logo.jpg"), logo);
    }
}

TEST_F(SocMailTest, TemplatesAndHeaderModels)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Cancelar")));
    UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
    QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("WEB1"));
    QTest::keyClicks(editor, QStringLiteral("texto"));
    escreverCaixa(w, QStringLiteral("txtAttach"), QStringLiteral("/tmp/a.pdf"));
    // A header model replaces both the text and the attachments already there, which is why both
    // were filled beforehand.
    UserPath::click(UserPath::button(w, QStringLiteral("Modelo 2")));
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("txtAttach"))->Texto(),
              QDir::current().filePath(QStringLiteral("logo.jpg")));
    // Unescaped, "<Amigos>" would be taken for a tag and disappear from the text.
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("Clube & <Amigos>")));
    EXPECT_FALSE(editor->toPlainText().contains(QStringLiteral("texto")));

    // A keyword is not pasted while the source shows.
    UserPath::click(UserPath::button(w, QStringLiteral("Ver Código")));
    // Keeps the source to compare it after the keyword button is clicked.
    const QString fonte = w->findChild<QPlainTextEdit*>(QStringLiteral("txtMsg"))->toPlainText();
    UserPath::click(UserPath::control(w, QStringLiteral("Palavra"), 1));
    EXPECT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("txtMsg"))->toPlainText(), fonte);
    UserPath::click(UserPath::button(w, QStringLiteral("Ver Mensagem")));
    // The keyword did not slip into the message behind the source either.
    EXPECT_FALSE(editor->toPlainText().contains(QStringLiteral("[Nome]")));

    gravar = folder.file(QStringLiteral("modelo.crv"));
    UserPath::click(UserPath::button(w, QStringLiteral("Gravar E-mail")));
    // The list of attachments is saved next to the template, under the same name plus ".atc".
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("modelo.crv.atc"))));
    escreverCaixa(w, QStringLiteral("txtAttach"), QString());
    UserPath::click(UserPath::button(w, QStringLiteral("Gravar E-mail")));
    // Saving with no attachments also removes the earlier ".atc"; if it stayed, opening the
    // template would bring the old attachment back.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("modelo.crv.atc"))));
    editor->clear();
    // Leaves something in the box, to show that opening a template without attachments empties it.
    escreverCaixa(w, QStringLiteral("txtAttach"), QStringLiteral("x"));
    abrir = {gravar};
    UserPath::click(UserPath::button(w, QStringLiteral("Abrir E-mail")));
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("Clube & <Amigos>")));
    EXPECT_EQ(UserPath::control<Txt>(w, QStringLiteral("txtAttach"))->Texto(), QString());
}

TEST_F(SocMailTest, ADamagedTemplateIsToldWhenOpened)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Cancelar")));
    UserPath::click(UserPath::button(w, QStringLiteral("Criar/Ver Mensagem")));
    // The byte F3 on its own is not valid UTF-8, and the text ends with its paragraph open. The
    // literal is split after it because the c that follows is a hexadecimal digit and would be
    // read as part of the escape.
    const QByteArray torn = "<p>Caro s\xF3"
                            "cio, a quota";
    folder.writeBytes("aviso.crv", torn);
    abrir = {folder.file(QStringLiteral("aviso.crv"))};
    UserPath::click(UserPath::button(w, QStringLiteral("Abrir E-mail")));
    ASSERT_EQ(messages.texts(),
              QStringList{"O ficheiro \"aviso.crv\" do modelo de e-mail está danificado: mostra-se só o que pôde ser "
                          "lido. Confira a mensagem e os anexos antes de gravar o modelo."});
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Warning);
    // The readable part still appears, with the stray byte shown as ó, its Latin-1 letter.
    EXPECT_EQ(w->findChild<QTextEdit*>(QStringLiteral("WEB1"))->toPlainText(), QStringLiteral("Caro sócio, a quota"));
    // Opening does not rewrite the file, so the user decides whether to save over it.
    EXPECT_EQ(folder.bytes("aviso.crv"), torn);
}

// Follows one order from the grid to the spool to the PDF: the renamed third row sorts first and
// must be first on paper too.
TEST_F(SocMailTest, TheListPrintsInTheOrderShown)
{
    WindowBase* w = abrirModo(QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    // Sorted by name descending is not offered; by address after emptying one makes it first.
    grelha(w)->setTextMatrix(3, 1, QStringLiteral("Aaron Primeiro"));
    // The heading row lives in a view of its own (the first the grid makes).
    const QList<QTableView*> vistas = grelha(w)->findChildren<QTableView*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(vistas.isEmpty());
    // Finds the centre of the name column's heading, so that a real click there does the sorting.
    const QRect titulo = vistas.first()->visualRect(vistas.first()->model()->index(0, 1));
    QTest::mouseClick(vistas.first()->viewport(), Qt::LeftButton, {}, titulo.center());
    EXPECT_EQ(coluna(w, 1).first(), QStringLiteral("Aaron Primeiro"));
    // The positions are numbered anew after the sort: column 6 runs from 1 to 6 and does not
    // travel with the rows.
    EXPECT_EQ(coluna(w, 6), QStringList({"1", "2", "3", "4", "5", "6"}));

    UserPath::click(UserPath::button(w, QStringLiteral("Imprimir Lista de Sócios")));
    ASSERT_TRUE(UserPath::control(w, QStringLiteral("PainelImprimir"))->isVisible());
    UserPath::click(UserPath::button(w, QStringLiteral("Ver Antes")));
    auto* previsao = qobject_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv")));
    ASSERT_TRUE(previsao);
    // The preview's label holds where the spool was written, and the printed boxes are read back
    // from there.
    const QString spool = previsao->Directorio()->caption();
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(spool);
    QStringList nomes;
    for (const CxTxt& c : caixas)
        if (c.Esquerda == 3 && c.Topo >= 5)
            nomes << c.Texto.trimmed();
    EXPECT_EQ(nomes.first(), QStringLiteral("Aaron Primeiro"));
    EXPECT_EQ(nomes.size(), 6);

    // Its PDF holds the rows.
    const QString pdf = folder.file(QStringLiteral("lista.pdf"));
    {
        // The writer lives in a block of its own because the PDF is finished when it is destroyed,
        // and pdftotext must find it complete.
        QPdfWriter escritor(pdf);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        ImpreCxTxt::ImprimirCxTxt(escritor, 1, 1, spool, 0);
    }
    QProcess p;
    // The dash sends the text to standard output. The test needs pdftotext on the machine: if it
    // cannot start, the wait returns false and the assertion fails.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Aaron Primeiro"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("s5@exemplo.pt")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página Nº 1 de 1")));
}

// A list goes out to a file and comes back with its status, and the same rows then serve to try an
// attachment that does not exist.
TEST_F(SocMailTest, AnExportedListComesBackAndAMissingAttachmentFailsEveryRow)
{
    LoopbackSmtp servidor;
    ASSERT_TRUE(cofre.write(MailSettings::PasswordKey, Senha));
    WindowBase* w = abrirModo(QStringLiteral("2"));
    escreverCaixa(w, QStringLiteral("AoNumero"), QStringLiteral("2"));
    UserPath::click(UserPath::button(w, QStringLiteral("Consultar")));
    // One row is marked as sent, to see the status survive the round trip and keep that row out of
    // the sending below.
    grelha(w)->setTextMatrix(1, 4, QStringLiteral("Enviado"));
    gravar = folder.file(QStringLiteral("lista.txt"));
    UserPath::click(UserPath::button(w, QStringLiteral("Exportar para Ficheiro")));
    // Five fields separated by semicolons and closed by CR LF; with an empty status the line ends
    // in its last semicolon.
    EXPECT_EQ(folder.bytes(QStringLiteral("lista.txt")),
              QByteArray("1;Ana Silva;s1@exemplo.pt;1;Enviado\r\n2;Bruno Costa;s2@exemplo.pt;2;\r\n"));
    // Empties the grid, so the two rows found afterwards can have come from nowhere but the file.
    UserPath::click(UserPath::button(w, QStringLiteral("Limpar Selecção")));
    abrir = {gravar};
    UserPath::click(UserPath::button(w, QStringLiteral("Importar de Ficheiro")));
    EXPECT_EQ(coluna(w, 2), QStringList({"s1@exemplo.pt", "s2@exemplo.pt"}));
    EXPECT_EQ(coluna(w, 4), QStringList({"Enviado", ""}));
    EXPECT_EQ(numtot(w), QStringLiteral("2"));

    // An attachment that cannot be read: the row not yet sent gets the reason, nothing goes.
    escreverCaixa(w, QStringLiteral("txtAttach"), folder.file(QStringLiteral("nao-existe.pdf")));
    UserPath::click(UserPath::button(w, QStringLiteral("Enviar Mensagens")));
    configurar(w, servidor);
    enviarTudo(w);
    // Row 1 was already sent, so its status is not overwritten by the failure.
    EXPECT_EQ(grelha(w)->TextMatrix(1, 4), QStringLiteral("Enviado"));
    EXPECT_TRUE(grelha(w)->TextMatrix(2, 4).contains(QStringLiteral("nao-existe.pdf")))
        << grelha(w)->TextMatrix(2, 4).toStdString();
    EXPECT_TRUE(servidor.messages.isEmpty());
}
