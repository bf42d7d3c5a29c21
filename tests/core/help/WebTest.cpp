// The web window and the download window, on pages and files served by a
// loopback server: what the user sees while a page loads, typing an address,
// the buttons, no connection, and a download's bytes and bar.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/DwnNet.h"
#include "core/windows/Web.h"
#include "core/windows/WindowRegistry.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WebBrowser.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/platform/LoopbackHttp.h"
#include "tests/support/TempDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the web and download tests two linked pages on a loopback server and a sink that records
// message boxes and answers Ok. Pages and sink are set before a window opens, because opening the
// web window already contacts the server.
struct Janelas : ::testing::Test {
    Janelas()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        MsgBox::setSink([this](QMessageBox::Icon, const QString& t, QMessageBox::StandardButtons) {
            mensagens << t;
            return QMessageBox::Ok;
        });
        servidor.answer("/", {200, "<html><body><p>Bem-vindo</p><a href=\"/clubes/sms.htm\">SMS</a></body></html>",
                              LoopbackHttp::Send::WithLength, "text/html; charset=utf-8"});
        // The literal is split after \xa9 because a hex escape takes in as many hex digits as
        // follow, and the "d" of "ditos" would be read as one more.
        servidor.answer("/clubes/sms.htm", {200, "<html><body>Comprar cr\xc3\xa9" "ditos SMS</body></html>",
                                            LoopbackHttp::Send::WithLength, "text/html; charset=utf-8"});
    }
    ~Janelas() override
    {
        // Windows are destroyed while the sink, the server and the data folder still exist; the
        // sink is cleared after them because it captures this.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MsgBox::setSink({});
        QSettings().remove(QStringLiteral("Web/PaginaInicial"));
    }

    // The home page is stored before the window is shown, because the window reads it as it opens.
    Web* abrirWeb(const QString& inicio)
    {
        QSettings().setValue(QStringLiteral("Web/PaginaInicial"), inicio);
        return static_cast<Web*>(WindowRegistry::instance().show(QStringLiteral("Web")));
    }
    // Page loads finish only while events are processed, so this runs the event loop until the
    // text appears, and returns false after five seconds.
    static bool mostra(Web* w, const QString& texto)
    {
        return QTest::qWaitFor([&] { return w->Web1()->toPlainText().contains(texto); }, 5000);
    }

    TempDataFolder pasta;
    LoopbackHttp servidor;
    QStringList mensagens;
};

}  // namespace

TEST(WebProgresso, TheBarAndTheTitleFollowEveryReport)
{
    // Percentages round down, which shows below zero: -1 of 10000 is -0.01 and gives "-1", and 1
    // of 3 gives 33. The bar stops at 100 while the title does not, so 250 of 100 gives 100 and
    // "250". An empty bar value means that there is no position to set, as when the maximum is 0
    // and the progress is not -1.
    const struct {
        qint32 progresso, maximo;
        std::optional<int> barra;
        const char* titulo;
    } casos[] = {
        {-1, 0, 100, "0"},         // page complete: the bar full
        {-1, 10000, 100, "-1"},    // a negative percentage gives a negative title
        {0, 0, {}, "0"},
        {30, 0, {}, "0"},          // no maximum: no percentage
        {1, 3, 33, "33"},
        {50, 100, 50, "50"},
        {100, 100, 100, "100"},    // the title reads 100: the bar hides
        {250, 100, 100, "250"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.progresso) + "/" + std::to_string(c.maximo));
        const Web::Progresso p = Web::progresso(c.progresso, c.maximo);
        EXPECT_EQ(p.barra, c.barra);
        EXPECT_EQ(p.titulo, QString::fromLatin1(c.titulo));
    }
}

TEST_F(Janelas, WebOpensOnTheHomePageAndShowsItsLoad)
{
    Web* w = abrirWeb(servidor.url("/").toString());
    ASSERT_TRUE(w);
    ASSERT_TRUE(mostra(w, QStringLiteral("Bem-vindo")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("100"));
    EXPECT_FALSE(w->ProgressBar1()->isVisible());
    EXPECT_EQ(servidor.requests(), (QStringList{"HEAD /", "GET /"}));  // the connection check, then the page
    EXPECT_TRUE(mensagens.isEmpty());

    // A caller hands over an address; the buttons go back and forward.
    w->Label4()->setCaption(servidor.url("/clubes/sms.htm").toString());
    // Setting this label's caption is enough to navigate; no button or key is involved.
    ASSERT_TRUE(mostra(w, QStringLiteral("Comprar créditos SMS")));
    QTest::mouseClick(Controlo(*w, "BtImg1", 3), Qt::LeftButton);  // "Anterior"
    ASSERT_TRUE(mostra(w, QStringLiteral("Bem-vindo")));
    QTest::mouseClick(Controlo(*w, "BtImg1", 2), Qt::LeftButton);  // "Seguinte"
    ASSERT_TRUE(mostra(w, QStringLiteral("Comprar créditos SMS")));
    QTest::mouseClick(Controlo(*w, "BtImg1", 0), Qt::LeftButton);  // "Sair"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowRegistry::instance().find("Web"));
}

TEST_F(Janelas, TypingAnAddressNavigatesOnEnterOnly)
{
    Web* w = abrirWeb(servidor.url("/").toString());
    ASSERT_TRUE(mostra(w, QStringLiteral("Bem-vindo")));
    auto* caixa = w->Txt1()->findChild<QLineEdit*>();
    ASSERT_TRUE(caixa);
    caixa->setFocus();
    w->activateWindow();
    // Focus may arrive only once events are processed, so the test waits until the window has
    // noted it in the tag before typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->txt1Tag() == "1"; }, 2000));
    caixa->selectAll();
    QTest::keyClicks(caixa, servidor.url("/clubes/sms.htm").toString());
    QTest::qWait(50);
    // The short wait gives a stray request time to reach the server. The two expected ones are the
    // HEAD and GET of the home page.
    EXPECT_EQ(servidor.requests().size(), 2);  // typing asks for nothing
    EXPECT_EQ(w->Txt1()->toolTip(), servidor.url("/clubes/sms.htm").toString());
    QTest::keyClick(caixa, Qt::Key_Return);
    ASSERT_TRUE(mostra(w, QStringLiteral("Comprar créditos SMS")));
    EXPECT_EQ(servidor.requests().last(), QStringLiteral("GET /clubes/sms.htm"));
}

TEST_F(Janelas, WithoutAConnectionTheMessageShowsOnceAndNoPage)
{
    Web* w = abrirWeb(LoopbackHttp::refused("/").toString());
    ASSERT_TRUE(w);
    EXPECT_EQ(mensagens, QStringList{Web::SemLigacao});
    EXPECT_TRUE(w->Web1()->toPlainText().isEmpty());
    // The failed check at opening also holds for later addresses: this one is neither loaded nor
    // reported a second time.
    w->Label4()->setCaption(LoopbackHttp::refused("/x").toString());  // a caller's page does not come either
    QTest::qWait(100);
    EXPECT_EQ(mensagens.size(), 1);

    // With no home page set the window opens empty, without the message.
    WindowRegistry::instance().unloadAll();
    // The first window has to be really destroyed here, or the next show could find it still
    // there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mensagens.clear();
    Web* vazia = abrirWeb({});
    ASSERT_TRUE(vazia);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(vazia->Web1()->toPlainText().isEmpty());
}

namespace {

// The download window's texts and bar as the user saw them along the way.
struct Vista {
    // One text is added for each report, while the picture is overwritten, so it ends as the bar
    // stood at the last report.
    QStringList textos;
    QImage barra;
};

Vista transferir(const QUrl& url, const QString& ficheiro)
{
    // The window is loaded before the transfer starts so that the connection is in place for the
    // first report. The hidden label's change serves as the signal that a report has come; the
    // visible text and the bar are copied at that moment.
    auto* janela = static_cast<DwnNet*>(WindowRegistry::instance().load(QStringLiteral("DwnNet")));
    Vista v;
    QObject::connect(janela->Label2(), &HiddenLabel::changed, janela, [&v, janela] {
        v.textos << janela->Label1()->text();
        v.barra = janela->Pic()->image();
    });
    DownNet::TransferirFicheiro(url.toString(), ficheiro, HttpTransfer::MaxHelpArchive);
    return v;
}

bool verde(const QImage& barra, int segmento)
{
    // Segments count from 1 and lie 14 pixels apart, starting at x = 3; the sample is taken 5
    // pixels inside. Segment 1 is read at x = 8 and segment 25 at 3 + 336 + 5 = 344, both at y =
    // 11.
    return barra.pixelColor(3 + 14 * (segmento - 1) + 5, 2 + 9) == QColor(0, 172, 0);
}

}  // namespace

TEST_F(Janelas, ADownloadShowsItsBytesAndBar)
{
    // 2049 is two blocks of 1024 and one byte more, so the reports must read 1024, 2048 and 2049,
    // the last for a block that is not full.
    const QByteArray corpo(2049, 'z');
    servidor.answer("/com.zip", {200, corpo, LoopbackHttp::Send::WithLength});
    servidor.answer("/sem.zip", {200, corpo, LoopbackHttp::Send::WithoutLength});
    const Vista com = transferir(servidor.url("/com.zip"), "ajuda.zip");
    EXPECT_EQ(com.textos, (QStringList{"1024 bytes de 2049 bytes", "2048 bytes de 2049 bytes",
                                       "2049 bytes de 2049 bytes"}));
    EXPECT_TRUE(verde(com.barra, 25));
    EXPECT_EQ(pasta.bytes("ajuda.zip"), corpo);
    EXPECT_FALSE(WindowRegistry::instance().find("DwnNet") && WindowRegistry::instance().find("DwnNet")->isVisible());

    // The file is removed between transfers so that each check sees what its own transfer wrote.
    QFile::remove(pasta.file("ajuda.zip"));
    const Vista sem = transferir(servidor.url("/sem.zip"), "ajuda.zip");
    // Without a length from the server the total is shown as 0, though the bytes received are
    // still counted and saved whole.
    EXPECT_EQ(sem.textos.last(), QStringLiteral("2049 bytes de 0 bytes"));
    EXPECT_FALSE(verde(sem.barra, 1));  // no length: no bar
    EXPECT_EQ(pasta.bytes("ajuda.zip"), corpo);

    QFile::remove(pasta.file("ajuda.zip"));
    transferir(servidor.url("/nada.zip"), "ajuda.zip");  // 404
    EXPECT_FALSE(QFile::exists(pasta.file("ajuda.zip")));
}
