// Help as its users meet it: a topic asked for by a window, installed from
// "ajuda.zip" or downloaded from a loopback site, read and edited in the
// viewer and saved; the help index and its topics.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/help/Ajudas.h"
#include "core/help/InstalarAjuda.h"
#include "core/windows/Ajudar2.h"
#include "core/windows/ControlTable.h"
#include "core/windows/HelpFrm.h"
#include "core/windows/WindowRegistry.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/platform/LoopbackHttp.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// The closing \par is what gives this topic's text its final "\n" in the checks below; the "Contas
// correntes." topic has no \par and reads back without one.
const QByteArray Geral = "{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f0\\fs16 Funcionamento geral do programa.\\par}";

// A zip archive of the given entries, names stored as given (unsafe ones too).
QByteArray arquivo(const QList<std::pair<QString, QByteArray>>& entradas)
{
    // The archive is built as a real file because libzip writes to a path here. The folder goes
    // away when the function returns, so the bytes are read back into memory first.
    QTemporaryDir dir;
    const QString caminho = dir.filePath("a.zip");
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    for (const auto& [nome, conteudo] : entradas) {
        // The last argument of zip_source_buffer, 1, hands the buffer to libzip, which releases it
        // with free(), so it has to come from malloc and must not be freed here. A copy is needed
        // because libzip reads the data at zip_close, not when the entry is added. Asking for at
        // least one byte avoids malloc(0), which may return null.
        void* copia = malloc(size_t(std::max<qsizetype>(1, conteudo.size())));
        memcpy(copia, conteudo.constData(), size_t(conteudo.size()));
        zip_file_add(z, nome.toUtf8().constData(), zip_source_buffer(z, copia, zip_uint64_t(conteudo.size()), 1),
                     ZIP_FL_ENC_UTF_8);
    }
    // The entries reach the disk here, so the file can be read only after this call.
    zip_close(z);
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();  // libzip writes no file for no entries
}

// Built during static initialisation from Geral, so it must stay below it: objects at namespace
// scope in one source file are initialised in the order they are defined.
const QByteArray Ajuda = arquivo({{"geral.rtf", Geral}, {"ccr.rtf", "{\\rtf1 Contas correntes.}"}});

// Common ground for the help tests: the windows are registered, message boxes are replaced by a
// sink that records and answers them, and a plain widget plays the window that asks for help.
// Tests queue the answers first, act, then compare the recorded texts, so a missing, extra or
// reordered message fails the test.
struct Ajuda_ : ::testing::Test {
    Ajuda_()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // Answers are used up in the order the messages come, and an empty queue answers Ok. With
        // {Ok, No} queued, the first message gets Ok, the second No and a third Ok. A plain notice
        // therefore uses up an answer too, which is why lists for a later question start with Ok.
        MsgBox::setSink([this](QMessageBox::Icon, const QString& t, QMessageBox::StandardButtons) {
            mensagens << t;
            return respostas.isEmpty() ? QMessageBox::Ok : respostas.takeFirst();
        });
        chamador.setObjectName("soc32");
        chamador.show();
    }
    ~Ajuda_() override
    {
        // The windows go first, while the sink is still set, so a question raised by a closing
        // window would still be answered by the fixture. The sink captures this and has to be
        // cleared before the fixture dies.
        WindowRegistry::instance().unloadAll();
        // Objects released with deleteLater wait for an event loop, and none runs here; sending
        // the deferred deletes by hand destroys them before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MsgBox::setSink({});
        // A test may have set a dialog that refers to its own local variables, so it must not
        // outlive that test.
        Ajudar2::setDialogos({});
        QSettings().remove("Web/SitioEditor");
    }

    // Looked up afresh at each call and never kept, so null means that no viewer is registered
    // now. The tests use this both to reach the viewer and to check that it is gone.
    Ajudar2* visor() const { return qobject_cast<Ajudar2*>(WindowRegistry::instance().find("Ajudar2")); }
    // The viewer must be open, since the pointer is not checked. Afterwards visor() is null if the
    // close went through; if the viewer refused to close, as after a failed save, it is still
    // found.
    void fecharVisor()
    {
        visor()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are built in this order before the constructor body runs and destroyed in reverse
    // after the destructor body, so the data folder is there before any window is registered and
    // outlasts the server and the calling widget.
    TempDataFolder pasta;
    LoopbackHttp servidor;
    QWidget chamador;
    QStringList mensagens;
    QList<QMessageBox::StandardButton> respostas;
};

}  // namespace

TEST_F(Ajuda_, TheArchiveInstallsTheTopicsAndTheViewerShowsOne)
{
    // Nothing is installed yet, so the first request for a topic has to unpack the archive before
    // it can show anything.
    pasta.writeBytes("ajuda.zip", Ajuda);
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    EXPECT_EQ(mensagens, QStringList{InstalarAjuda::Instalados});
    // The archive is used up by the installation. The topic that was not asked for is unpacked
    // with the other one, which is what lets the second request below open without a message.
    EXPECT_FALSE(QFile::exists(pasta.file("ajuda.zip")));
    EXPECT_EQ(pasta.bytes("ajuda/ccr.rtf"), QByteArray("{\\rtf1 Contas correntes.}"));
    ASSERT_TRUE(visor());
    EXPECT_TRUE(visor()->isVisible());
    EXPECT_EQ(visor()->windowTitle(), QStringLiteral("Ajuda do Ledora2010"));
    EXPECT_EQ(visor()->RTF1()->Text(), QStringLiteral("Funcionamento geral do programa.\n"));
    // The caller is blocked by being disabled while the viewer is open, and it has to be enabled
    // again when the viewer closes.
    EXPECT_FALSE(chamador.isEnabled());
    fecharVisor();
    EXPECT_TRUE(chamador.isEnabled());
    EXPECT_EQ(mensagens.size(), 1);  // nothing was asked: nothing was changed

    // Installed now: the next topic opens straight away, with either separator.
    mensagens.clear();
    Ajudas::MostrarAjuda("ajuda/ccr.rtf", &chamador);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(visor()->RTF1()->Text(), QStringLiteral("Contas correntes."));
}

TEST_F(Ajuda_, WithoutTopicOrArchiveTheUserIsToldAndOfferedTheDownload)
{
    // The address set here ends in "/", and the download path is appended to it: the site root
    // plus "Ledora/downloads/ajuda.zip".
    QSettings().setValue("Web/SitioEditor", servidor.url("/").toString());
    servidor.answer("/Ledora/downloads/ajuda.zip", {200, Ajuda});
    // The path as this system writes paths: "ajuda/geral.rtf" here, whatever separator the window passed.
    const QString emFalta = "Não foi encontrado o ficheiro de ajuda " + QDir::toNativeSeparators("ajuda/geral.rtf") +
                            ".\n"
                            "Deverá instalar os ficheiros de ajuda.\n"
                            "Caso não seja possivel transferir o ficheiro agora, em " +
                            servidor.url("/").toString() +
                            "\nna secção downloads estão disponíveis ficheiros de ajuda.";
    // Ok is for the missing-file notice and No for the offer to download. Refusing must stop
    // everything: no viewer and not one request to the server.
    respostas = {QMessageBox::Ok, QMessageBox::No};
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    EXPECT_EQ(mensagens, (QStringList{emFalta, InstalarAjuda::PerguntaImportar}));
    EXPECT_FALSE(visor());
    EXPECT_TRUE(servidor.requests().isEmpty());

    mensagens.clear();
    respostas = {QMessageBox::Ok, QMessageBox::Yes};
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    const QString endereco = servidor.url("/Ledora/downloads/ajuda.zip").toString();
    // Four messages against two queued answers: the notice takes Ok and the question takes Yes,
    // while the address and the final notice find the queue empty and get Ok.
    EXPECT_EQ(mensagens, (QStringList{emFalta, InstalarAjuda::PerguntaImportar, endereco, InstalarAjuda::Instalados}));
    EXPECT_EQ(servidor.requests(), QStringList{"GET /Ledora/downloads/ajuda.zip"});
    ASSERT_TRUE(visor());
    // The topic first asked for opens once the download is installed; the user does not have to
    // ask again.
    EXPECT_EQ(visor()->RTF1()->Text(), QStringLiteral("Funcionamento geral do programa.\n"));
    EXPECT_FALSE(QFile::exists(pasta.file("ajuda.zip")));
}

TEST_F(Ajuda_, AnEmptyOrMissingDownloadIsAFailedOne)
{
    QSettings().setValue("Web/SitioEditor", servidor.url("/site").toString());  // "/" is added
    // The two answers fail for different reasons: the first has a good status but no bytes, the
    // second has bytes but status 404. Neither may pass for an archive.
    for (const LoopbackHttp::Answer& resposta : {LoopbackHttp::Answer{200, {}}, LoopbackHttp::Answer{404, "nada"}}) {
        servidor.answer("/site/Ledora/downloads/ajuda.zip", resposta);
        mensagens.clear();
        respostas = {QMessageBox::Ok, QMessageBox::Yes};
        Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
        // The notice, the question, the address and the failure. This has to hold before last() is
        // read, and a fifth message would mean that something went on after the failure.
        ASSERT_EQ(mensagens.size(), 4);
        EXPECT_EQ(mensagens.last(), InstalarAjuda::NaoImportado);
        EXPECT_FALSE(QFile::exists(pasta.file("ajuda.zip")));
        EXPECT_FALSE(visor());
        EXPECT_TRUE(chamador.isEnabled());
    }
    // With no site set there is nowhere to download from: the message only.
    QSettings().remove("Web/SitioEditor");
    mensagens.clear();
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    EXPECT_EQ(mensagens.size(), 1);
}

TEST_F(Ajuda_, AHostileOrBrokenArchiveInstallsNothingAndIsDeleted)
{
    // In the first case a good topic comes before the bad entry, so finding no "geral.rtf"
    // afterwards shows that one bad name refuses the whole archive and not just its own entry. The
    // last case is a file of zero bytes, because arquivo() returns nothing for an empty list.
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"leaves the folder", arquivo({{"geral.rtf", Geral}, {"../fora.rtf", "mau"}})},
        {"absolute name", arquivo({{"/tmp/fora.rtf", "mau"}})},
        {"not a zip", "isto não é um arquivo"},
        {"empty file", arquivo({})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        pasta.writeBytes("ajuda.zip", c.bytes);
        Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
        // With an archive present but refused there is one message and no missing-file notice
        // after it.
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith("Os ficheiros de ajuda de \"ajuda.zip\" não foram instalados.\n"))
            << mensagens[0].toStdString();
        EXPECT_FALSE(QFile::exists(pasta.file("ajuda.zip")));
        // From the "ajuda" folder, "../fora.rtf" would land here, directly in the data folder.
        EXPECT_FALSE(QFile::exists(pasta.file("fora.rtf")));
        EXPECT_FALSE(QFile::exists(pasta.file("ajuda/geral.rtf")));
        EXPECT_FALSE(visor());
        // The next request finds no archive: the missing-file message.
        mensagens.clear();
        Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
        // value(0) gives an empty string when the list is empty, so a missing message fails this
        // check instead of reading past the end.
        EXPECT_TRUE(mensagens.value(0).startsWith("Não foi encontrado o ficheiro de ajuda"));
    }
}

// A help folder that is a link to another place (planted, or left by a copy)
// gets nothing through it: the archive is refused whole, as the update
// archive would be, and nothing is written where the link leads.
TEST_F(Ajuda_, AHelpFolderThatLinksElsewhereGetsNothing)
{
    QTemporaryDir fora;
    // The link takes the name "ajuda" itself, so it has to be made before anything creates a real
    // folder there; QFile::link does not replace an existing entry.
    ASSERT_TRUE(QFile::link(fora.path(), pasta.file("ajuda")));
    pasta.writeBytes("ajuda.zip", Ajuda);
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Os ficheiros de ajuda de \"ajuda.zip\" não foram instalados.\n"))
        << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains("é uma ligação simbólica para outro local")) << mensagens[0].toStdString();
    // Hidden entries are listed as well, so even a temporary file left behind the link would be
    // noticed.
    EXPECT_EQ(QDir(fora.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_FALSE(visor());
}

TEST_F(Ajuda_, TheViewerAsksToSaveAfterAKeyAndEnablesEveryCaller)
{
    // The topics are written straight into the help folder, so no archive is installed and any
    // recorded message comes from the viewer.
    QDir().mkdir(pasta.file("ajuda"));
    pasta.writeBytes("ajuda/geral.rtf", Geral);
    pasta.writeBytes("ajuda/ccr.rtf", "Texto simples\r\nsem formatos");  // a plain-text topic
    QWidget outro;
    outro.show();
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    // The viewer already open takes the new topic and gains a second caller. Both callers stay
    // disabled until the close, which has to enable the two of them and not just the latest.
    Ajudas::MostrarAjuda("ajuda\\ccr.rtf", &outro);  // a second caller while it is open
    EXPECT_EQ(visor()->RTF1()->Text(), QStringLiteral("Texto simples\nsem formatos"));
    EXPECT_FALSE(chamador.isEnabled());
    EXPECT_FALSE(outro.isEnabled());
    fecharVisor();
    // Loading a topic, even over another one, does not count as a change, so closing asks nothing.
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(chamador.isEnabled());
    EXPECT_TRUE(outro.isEnabled());

    // One key: the question; No leaves the file.
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    // A real key event is sent to the text box, because the viewer has to tell the user's typing
    // from text set by code.
    QTest::keyClick(visor()->RTF1(), Qt::Key_X);
    respostas = {QMessageBox::No};
    fecharVisor();
    EXPECT_EQ(mensagens, QStringList{Ajudar2::PerguntaGravar});
    EXPECT_EQ(pasta.bytes("ajuda/geral.rtf"), Geral);
    EXPECT_TRUE(chamador.isEnabled());

    // A toolbar press counts too; Yes saves the change.
    mensagens.clear();
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    RichTextBox* t = visor()->RTF1();
    // The first 14 characters are "Funcionamento", 13 letters, and the space after it. The same
    // range is selected again in the saved file below.
    t->setSelStart(0);
    t->setSelLength(14);
    QTest::mousePress(visor()->IMB(0), Qt::LeftButton);
    QTest::mouseRelease(visor()->IMB(0), Qt::LeftButton);
    respostas = {QMessageBox::Yes};
    fecharVisor();
    EXPECT_EQ(mensagens, QStringList{Ajudar2::PerguntaGravar});
    // The saved topic is loaded into a fresh box and its formatting checked, since the RTF written
    // back need not match the original byte for byte. LoadFile returns something that tests false
    // on success.
    RichTextBox lido;
    ASSERT_FALSE(lido.LoadFile(pasta.file("ajuda/geral.rtf")));
    lido.setSelStart(0);
    lido.setSelLength(14);
    EXPECT_TRUE(lido.SelBold());
    EXPECT_EQ(lido.Text(), QStringLiteral("Funcionamento geral do programa.\n"));

    // A save that fails says why and keeps the viewer open on the user's text;
    // the topic on disk stays whole.
    const QByteArray antes = pasta.bytes("ajuda/geral.rtf");
    // Each row breaks the save in its own way and closes the viewer inside the same function, so
    // that the fault is in place at the moment of writing. The last field is what the file holds
    // at the end: the old topic after a full disk, and nothing where the folder was removed.
    const struct {
        const char* caso;
        QString razao;
        std::function<void()> falhar;
        QByteArray depois;  // the topic's file once the viewer is left
    } falhas[] = {
        {"full disk", "o disco está cheio",
         [&] {
             // The limit lasts until the end of this function and so covers just the close. The
             // 5000 characters typed over the topic cannot fit in 1024 bytes, so the write is
             // bound to fail.
             FileSizeLimit cheio(1024);
             fecharVisor();
         },
         antes},
        {"folder gone",
         "a pasta não existe",
         [&] {
             QDir(pasta.file("ajuda")).removeRecursively();
             fecharVisor();
         },
         {}},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.caso);
        QDir().mkdir(pasta.file("ajuda"));
        // The topic is put back before each row so that no row depends on what the one before
        // left. For a folder that already exists, mkdir just returns false.
        pasta.writeBytes("ajuda/geral.rtf", antes);
        mensagens.clear();
        Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
        visor()->RTF1()->setSelStart(0);
        visor()->RTF1()->setSelText(QString(5000, u'y'));
        // The long text is set by code; the key after it is the kind of edit shown above to bring
        // up the question.
        QTest::keyClick(visor()->RTF1(), Qt::Key_Z);
        respostas = {QMessageBox::Yes};
        f.falhar();
        // The question comes first, then the reason, which names the topic with the backslash it
        // was asked for with.
        EXPECT_EQ(mensagens,
                  (QStringList{Ajudar2::PerguntaGravar,
                               "Não foi possível gravar o ficheiro \"ajuda\\geral.rtf\": " + f.razao + "."}));
        ASSERT_TRUE(visor());
        EXPECT_TRUE(visor()->isVisible());
        EXPECT_TRUE(visor()->RTF1()->Text().startsWith(QString(5000, u'y'))) << "the user's text stays";
        EXPECT_FALSE(chamador.isEnabled());

        // Left without saving, the viewer closes and the caller is enabled.
        respostas = {QMessageBox::No};
        // The unsaved change still counts after the failed save, so a second close asks again and
        // No lets the viewer go.
        fecharVisor();
        EXPECT_FALSE(visor());
        EXPECT_TRUE(chamador.isEnabled());
        EXPECT_EQ(pasta.bytes("ajuda/geral.rtf"), f.depois);
    }
}

TEST_F(Ajuda_, ToolPicturesShowTheirTipsAndActOnTheSelection)
{
    QDir().mkdir(pasta.file("ajuda"));
    pasta.writeBytes("ajuda/geral.rtf", Geral);
    Ajudas::MostrarAjuda("ajuda\\geral.rtf", &chamador);
    Ajudar2* v = visor();
    const QStringList dicas = {"Clique para mudara letra para Bold", "Clique para mudara letra para modo Italico",
                               "Clique para modo Sublinhado", "Alinhamento à esquerda", "Alinhamento ao centro",
                               "Alinhamento à direita", "Avanço com ponto", "Avançar 0,5 cm para a direita",
                               "Recuar 0,5 cm para a esquerda", "Clique para alterar a cor da letra"};
    for (int i = 0; i < dicas.size(); ++i)
        EXPECT_EQ(v->IMB(i)->toolTip(), dicas[i]) << i;
    // The picture numbers have a gap: 0 to 9 and 11 exist, and asking for 10 gives null.
    EXPECT_FALSE(v->IMB(10));
    EXPECT_EQ(v->IMB(11)->toolTip(), QStringLiteral("Alinhamento Justificado"));
    EXPECT_EQ(Controlo(*v, "t")->toolTip(), QStringLiteral("Alterar tipo e tamanho da letra"));
    EXPECT_EQ(Controlo(*v, "Label2")->toolTip(), QStringLiteral("Avançar margem direita para a esquerda 0,5cm"));
    EXPECT_EQ(Controlo(*v, "Label3")->toolTip(), QStringLiteral("Avançar margem direita para a direita 0,5cm"));
    EXPECT_EQ(Controlo(*v, "Fechar")->toolTip(), QStringLiteral("Clique para fechar a janela de ajuda."));

    RichTextBox* t = v->RTF1();
    t->setSelStart(0);
    t->setSelLength(5);
    // Presses and releases one picture and returns how it looked in between. The look must be read
    // before the release, because the release resets it whatever the tool did.
    auto premir = [v](int i) {
        QTest::mousePress(v->IMB(i), Qt::LeftButton);
        const bool premida = v->pressionada(i);
        QTest::mouseRelease(v->IMB(i), Qt::LeftButton);
        EXPECT_FALSE(v->pressionada(i));  // released, every picture shows released
        return premida;
    };
    EXPECT_TRUE(premir(0));
    EXPECT_TRUE(t->SelBold());
    // A click in the text shows the selection's state; pressing a pressed look switches it off.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->cursorRect(t->textCursor()).center());
    t->setSelStart(0);
    t->setSelLength(5);
    emit t->Click();
    EXPECT_TRUE(v->pressionada(0));
    // The picture already looks pressed, so this press goes the other way: the look is released at
    // once, before the button comes up, and bold is taken off.
    QTest::mousePress(v->IMB(0), Qt::LeftButton);
    EXPECT_FALSE(v->pressionada(0));
    QTest::mouseRelease(v->IMB(0), Qt::LeftButton);
    EXPECT_FALSE(t->SelBold());

    premir(6);
    EXPECT_TRUE(t->SelBullet());
    // Indents are in twips, about 567 to the centimetre, so the half centimetre named in the tips
    // is 283.5.
    EXPECT_NEAR(t->SelIndent(), 283.5, 0.5);
    // Moving right removes the bullet but keeps its indent, and adds another half centimetre:
    // 283.5 + 283.5 = 567.
    premir(7);
    EXPECT_FALSE(t->SelBullet());
    EXPECT_NEAR(t->SelIndent(), 567, 0.5);
    // Three steps back from 567: 283.5, then 0, and the third has nothing left to take.
    premir(8);
    premir(8);
    premir(8);
    EXPECT_NEAR(t->SelIndent(), 0, 0.5);  // not below the margin
    premir(4);
    EXPECT_EQ(t->SelAlignment(), Qt::AlignHCenter);
    premir(11);
    EXPECT_EQ(t->SelAlignment(), Qt::AlignJustify);

    // The dialog function reads this variable by reference at each call, so changing it here
    // changes the next answer. An empty value plays a cancelled dialog.
    std::optional<QColor> cor = QColor(0, 128, 0);
    Ajudar2::setDialogos({[&cor](QWidget*) { return cor; }, {}});
    premir(9);
    EXPECT_EQ(t->SelColor(), QColor(0, 128, 0));
    cor.reset();  // cancelled: nothing changes
    premir(9);
    EXPECT_EQ(t->SelColor(), QColor(0, 128, 0));
    QTest::mouseClick(Controlo(*v, "Label2"), Qt::LeftButton);
    EXPECT_NEAR(t->SelRightIndent(), 283.5, 0.5);

    // The close label: navy, blue under the pointer, navy again over the background.
    auto* fechar = Controlo<QLabel>(*v, "Label1");
    EXPECT_EQ(fechar->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // Enter events are sent directly to the label, so the check does not depend on where the real
    // pointer is.
    QEvent entrar(QEvent::Enter);
    QCoreApplication::sendEvent(fechar, &entrar);
    EXPECT_EQ(fechar->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QTest::mouseMove(Controlo(*v, "Picture1"), QPoint(5, 5));
    QMouseEvent mover(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move is also sent straight to the background, with no button held, so the colour is
    // reset even if the simulated pointer move is not delivered.
    QCoreApplication::sendEvent(Controlo(*v, "Picture1"), &mover);
    EXPECT_EQ(fechar->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // The tools have changed the topic, so closing through the label asks about saving, just as
    // closing the window does.
    respostas = {QMessageBox::No};
    QTest::mouseClick(fechar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(visor());
    EXPECT_TRUE(chamador.isEnabled());
}

TEST_F(Ajuda_, TheIndexShowsFifteenTopicsInThreeColumns)
{
    auto* indice = static_cast<HelpFrm*>(WindowRegistry::instance().show("HelpFrm"));
    ASSERT_TRUE(indice);
    EXPECT_EQ(indice->windowTitle(), QStringLiteral("Ajuda do Ledora"));
    EXPECT_EQ(Controlo<QLabel>(*indice, "Label2")->text(), QStringLiteral("Manual de Instruções"));
    // Columns left to right, topics top to bottom, as the user reads them.
    const QList<QList<int>> colunas = {{0, 1, 2, 3, 8}, {4, 5, 6, 7, 14}, {9, 13, 10, 11, 12}};
    const QStringList seccoes = {"Visão Geral", "Configurações", "Contas Correntes"};
    for (int c = 0; c < 3; ++c)
        for (int linha = 0; linha < 5; ++linha) {
            const int i = colunas[c][linha];
            QLabel* l = indice->Label(i);
            EXPECT_EQ(QString::fromUtf8(HelpFrm::Topicos()[i].seccao), seccoes[c]);
            // Within a column the labels share one x and each y is greater than the one above;
            // from column to column x grows. Checking the order and not exact positions leaves the
            // layout free to change its spacing.
            EXPECT_EQ(l->x(), indice->Label(colunas[c][0])->x());
            if (linha > 0) {
                EXPECT_GT(l->y(), indice->Label(colunas[c][linha - 1])->y());
            }
            if (c > 0) {
                EXPECT_GT(l->x(), indice->Label(colunas[c - 1][0])->x());
            }
            EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        }
    EXPECT_EQ(indice->Label(13)->text(), QStringLiteral("Créditos e Pagamentos dos Sócios"));

    // Hover: the topic blue, the one before dark grey; at first topic 0 counts as the one before.
    auto pairar = [indice](int i) {
        QEvent e(QEvent::Enter);
        QCoreApplication::sendEvent(indice->Label(i), &e);
    };
    auto cor = [indice](int i) { return indice->Label(i)->palette().color(QPalette::WindowText); };
    // The highlight moves by remembering one earlier topic: hovering 5 greys 0, then hovering 9
    // greys 5.
    pairar(5);
    EXPECT_EQ(cor(5), QColor(0, 0, 255));
    EXPECT_EQ(cor(0), QColor(64, 64, 64));
    pairar(9);
    EXPECT_EQ(cor(9), QColor(0, 0, 255));
    EXPECT_EQ(cor(5), QColor(64, 64, 64));

    // A topic opens in the viewer for the index, which waits.
    QDir().mkdir(pasta.file("ajuda"));
    pasta.writeBytes("ajuda/ccr.rtf", "{\\rtf1 Contas correntes.}");
    QTest::mouseClick(indice->Label(9), Qt::LeftButton);
    ASSERT_TRUE(visor());
    // The viewer keeps the topic as the index wrote it, backslash included, whatever separator the
    // file system uses.
    EXPECT_EQ(visor()->topico(), QStringLiteral("ajuda\\ccr.rtf"));
    EXPECT_FALSE(indice->isEnabled());
    fecharVisor();
    EXPECT_TRUE(indice->isEnabled());
    QTest::mouseClick(Controlo(*indice, "Voltar"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowRegistry::instance().find("HelpFrm"));
}

TEST(AjudaDemo, EveryTopicOfTheIndexIsInTheDemoHelp)
{
    for (const HelpFrm::Topico& t : HelpFrm::Topicos()) {
        // Takes the part after the last backslash, so "ajuda\ccr.rtf" becomes "ccr.rtf", which is
        // then looked up in the demo folder named by the build's AJUDA_DEMO macro.
        const QString nome = QString::fromUtf8(t.ficheiro).section(u'\\', -1);
        QFile f(QStringLiteral(AJUDA_DEMO "/") + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        RichTextBox caixa;
        caixa.setTextRTF(f.readAll());
        // Each demo topic has to open with the very caption the index shows for it, so renaming a
        // topic in one place and not the other fails here.
        EXPECT_TRUE(caixa.Text().startsWith(QString::fromUtf8(t.legenda))) << nome.toStdString();
    }
}
