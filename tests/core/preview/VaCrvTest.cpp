// The preview window as a user meets it: a caller hands it a spool, the user
// turns pages by buttons and arrows, zooms, scrolls and drags, prints the page
// shown, exports it as a picture and leaves.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/files/GerirFicheiros.h"
#include "core/images/ImagemAoTamanho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/SpoolInUse.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/print/PdfReader.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

constexpr double Vermelho = 0x0000FF;

struct Previsao : ::testing::Test {
    Previsao()
    {
        VaCrv::Registar(WindowRegistry::instance());
        VaCrv::setDialogos({[this](QWidget*, const QString& titulo, const QString&) {
                                titulos << titulo;
                                return respostas.isEmpty() ? QString() : respostas.takeFirst();
                            },
                            [this](const QString& titulo, const QString& texto) { mensagens << titulo + "|" + texto; }});
        MsgBox::setSink([this](QMessageBox::Icon, const QString& texto, QMessageBox::StandardButtons) {
            mensagens << "|" + texto;
            return QMessageBox::Ok;
        });
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setColorMode(QPrinter::Color);
    }
    ~Previsao() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VaCrv::setDialogos({});
        MsgBox::setSink({});
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
    }

    // A document of `n` pages: page p says "pagina<p>", page 2 also has a red box at 2-4 cm across, 5-6 down.
    QString compor(int n)
    {
        const QString spool = GerirFicheiros::FicheiroTemporario();
        for (qint16 p = 1; p <= n; ++p) {
            ImpreCxTxt::GravarCxTxt(QStringLiteral("pagina%1").arg(p), 0, 1, 10, 2, 1, 0, 0xFFFFFF, 0,
                                    "Liberation Sans", 12, 0, 0, 0, -1, 0, p, spool, "");
            if (p == 2)
                ImpreCxTxt::GravarCxTxt("", 0, 2, 4, 6, 5, 0, Vermelho, 0, "Liberation Sans", 12, 0, 0, 0, 0, 0, p,
                                        spool, "");
        }
        ImpreCxTxt::closeSpool();
        return spool;
    }
    // What a printing window does to show its document.
    VaCrv* mostrar(const QString& spool, int paginas, const QString& titulo = "Listagem de Sócios")
    {
        auto* w = static_cast<VaCrv*>(WindowRegistry::instance().load("VaCrv"));
        w->Directorio()->setCaption(spool);
        w->Info()->writeMember("Caption", titulo);
        for (int p = 1; p <= paginas; ++p)
            w->Combo1()->addItem(QString::number(p));
        w->Combo1()->setCurrentText("1");
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    static void clicar(VaCrv* w, const char* botao)
    {
        QWidget* b = Controlo(*w, botao);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    TempDataFolder data;
    const QString pdf = data.file("pagina.pdf");
    QStringList titulos, respostas, mensagens;
};

}  // namespace

TEST_F(Previsao, PagesTurnByButtonsAndArrowsWithoutWrapping)
{
    VaCrv* w = mostrar(compor(3), 3);
    const struct {
        const char* accao;
        std::function<void()> fazer;
        QString pagina;
    } passos[] = {
        {"previous on page 1", [&] { clicar(w, "Botao2"); }, "1"},
        {"Right arrow", [&] { QTest::keyClick(w->Combo1(), Qt::Key_Right); }, "2"},
        {"next", [&] { clicar(w, "Botao1"); }, "3"},
        {"next on page 3", [&] { clicar(w, "Botao1"); }, "3"},
        {"Right arrow on page 3", [&] { QTest::keyClick(w, Qt::Key_Right); }, "3"},
        {"Left arrow", [&] { QTest::keyClick(w->Combo2(), Qt::Key_Left); }, "2"},
    };
    for (const auto& p : passos)
        EXPECT_EQ(w->Combo1()->currentText(), (p.fazer(), p.pagina)) << p.accao;
    EXPECT_EQ(w->Combo2()->currentText(), "100") << "the arrows turn pages, not the zoom";

    // On a button the arrows also move the focus round the ring.
    const struct {
        const char* desde;
        Qt::Key tecla;
        const char* para;
    } anel[] = {{"Botao2", Qt::Key_Right, "Botao1"}, {"Botao5", Qt::Key_Right, "Botao2"},
                {"Botao2", Qt::Key_Left, "Botao5"},  {"Botao3", Qt::Key_Left, "Botao4"}};
    for (const auto& a : anel) {
        Controlo(*w, a.desde)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), a.tecla);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), a.para) << a.desde;
    }
}

TEST_F(Previsao, ThePageShownIsDrawnAtTheZoomAndKeepsItsCentre)
{
    VaCrv* w = mostrar(compor(2), 2);
    w->Combo1()->setCurrentText("2");
    // The red box of page 2 at 3 cm across (0.3 further right on the picture) and 5.5 down, at 37.8 pixels a cm.
    EXPECT_EQ(w->P1().pixel(QPoint(3.3 * 37.8, 5.5 * 37.8)), qRgb(255, 0, 0));
    EXPECT_EQ(w->lugarP1s().size(), QSizeF(11906, 16838));

    const QRectF antes = w->lugarP1s();
    w->Combo2()->setCurrentText("50");
    const QRectF depois = w->lugarP1s();
    EXPECT_EQ(depois.size(), QSizeF(5953, 8419));
    EXPECT_DOUBLE_EQ(depois.left() - antes.left(), 2976.5);
    EXPECT_DOUBLE_EQ(depois.top() - antes.top(), 4209.5);
    EXPECT_EQ(w->P1().pixel(QPoint((1.5 + 0.3) * 37.8, 2.75 * 37.8)), qRgb(255, 0, 0)) << "drawn at half size";

    // At 30 % the page is smaller than the frame: the computed maximum lies below the minimum.
    w->Combo2()->setCurrentText("30");
    EXPECT_LT(w->limitesVS1().maximo, w->limitesVS1().minimo);
    w->Combo2()->setCurrentText("200");
    const VaCrv::Limites v = w->limitesVS1();
    EXPECT_EQ(v.maximo, 33676 - std::round(Controlo(*w, "FR1")->height() * 15.0));
    EXPECT_EQ(v.minimo, std::nearbyint(-v.maximo / 3));
    w->VS1()->setValue(5000);
    EXPECT_EQ(w->lugarP1s().top(), -5000) << "the bar places the page";

    // Dragging moves the page under the pointer and leaves the bars alone.
    const QPointF lugar = w->lugarP1s().topLeft();
    QMouseEvent passar(QEvent::MouseMove, QPointF(100, 100), w->P1s()->mapToGlobal(QPointF(100, 100)), Qt::NoButton,
                       Qt::NoButton, {});
    QApplication::sendEvent(w->P1s(), &passar);
    QMouseEvent arrastar(QEvent::MouseMove, QPointF(130, 90), w->P1s()->mapToGlobal(QPointF(130, 90)),
                         Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w->P1s(), &arrastar);
    EXPECT_EQ(w->lugarP1s().topLeft() - lugar, QPointF(30 * 15, -10 * 15));
    EXPECT_EQ(w->VS1()->value(), 5000);
}

TEST_F(Previsao, PrintingThePageShownKeepsTheSpool)
{
    const QString spool = compor(3);
    VaCrv* w = mostrar(spool, 3);
    QTest::keyClick(w, Qt::Key_Right);
    clicar(w, "Botao4");
    EXPECT_EQ(PdfReader::pages(pdf), 1);
    EXPECT_EQ(PdfReader::words(pdf, 1), QStringList{"pagina2"});
    EXPECT_TRUE(QFile::exists(spool));

    // With no printer the user is told, and the window stays usable.
    currentPrinter().setOutputFileName(QString());
    clicar(w, "Botao4");
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("impressora"));
    EXPECT_TRUE(QFile::exists(spool));
    clicar(w, "Botao1");
    EXPECT_EQ(w->Combo1()->currentText(), "3");
    currentPrinter().setOutputFileName(pdf);
    clicar(w, "Botao4");
    EXPECT_EQ(PdfReader::words(pdf, 1), QStringList{"pagina3"}) << "the printer takes a job again";
}

// A page with nothing on it (its cards all fell off the paper) prints
// nothing, and the user is told so rather than left waiting at the printer.
TEST_F(Previsao, PrintingAPageWithNothingOnItSaysSo)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    ImpreCxTxt::GravarCxTxt("pagina2", 0, 1, 10, 2, 1, 0, 0xFFFFFF, 0, "Liberation Sans", 12, 0, 0, 0, -1, 0, 2, spool,
                            "");
    ImpreCxTxt::closeSpool();
    VaCrv* w = mostrar(spool, 2);
    clicar(w, "Botao4");
    EXPECT_EQ(mensagens, QStringList{"|A página 1 não tem nada para imprimir: nada foi impresso."});
    EXPECT_FALSE(QFile::exists(pdf));
    mensagens.clear();
    QTest::keyClick(w, Qt::Key_Right);
    clicar(w, "Botao4");
    EXPECT_EQ(mensagens, QStringList{});
    EXPECT_EQ(PdfReader::words(pdf, 1), QStringList{"pagina2"});
}

namespace {

// A photo of `tamanho` in one colour, as a camera's JPEG.
void fotografia(const QString& caminho, QSize tamanho, QColor cor)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    QPainter(&img).fillRect(QRect(0, 0, 40, 40), Qt::black);  // not quite flat, as a photo
    ASSERT_TRUE(img.save(caminho, "JPEG", 85));
}

}  // namespace

// The document's pictures are decoded once, at the size the printer needs,
// for every page shown and printed, until the document goes; a photo replaced
// on disk in between is read again.
TEST_F(Previsao, APicturePreviewedAndThenPrintedIsDecodedOnce)
{
    fotografia(data.file("foto.jpg"), QSize(4000, 3000), QColor(0, 0, 200));
    const QString spool = GerirFicheiros::FicheiroTemporario();
    for (qint16 p = 1; p <= 2; ++p)
        ImpreCxTxt::GravarCxTxt("", 0, 1, 3.5, 4, 1, 0, 0xFFFFFF, 0, "Liberation Sans", 12, 0, 0, 0, -1, 0, p, spool,
                                "foto.jpg");
    ImpreCxTxt::closeSpool();
    const qint64 antes = ImagemAoTamanho::Descodificadas();
    VaCrv* w = mostrar(spool, 2);
    // The photo shows on the page (0.3 cm further right on the screen).
    EXPECT_NEAR(w->P1().pixelColor(int(2.55 * 37.8), int(2.5 * 37.8)).blue(), 200, 8) << "the photo is on the page";
    clicar(w, "Botao1");
    clicar(w, "Botao2");
    w->Combo2()->setCurrentText("50");
    w->Combo2()->setCurrentText("100");
    clicar(w, "Botao4");
    EXPECT_EQ(ImagemAoTamanho::Descodificadas() - antes, 1) << "shown on two pages at two zooms, then printed";
    const QString lista = PdfReader::run("pdfimages", {"-list", pdf});
    EXPECT_TRUE(lista.contains(QRegularExpression("\\s1\\s+0\\s+image\\s+297\\s+356\\s")))
        << qPrintable(lista) << "printed at the size it fills at 300 dpi";
    EXPECT_NEAR(PdfReader::picture(pdf, 1).pixelColor(int(2.25 / 2.54 * 150), int(2.5 / 2.54 * 150)).blue(), 200, 8);

    // Another photo under the same name: read again, and that is what prints.
    fotografia(data.file("foto.jpg"), QSize(3000, 2000), QColor(200, 0, 0));
    QFile(data.file("foto.jpg"))
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    clicar(w, "Botao4");
    EXPECT_EQ(ImagemAoTamanho::Descodificadas() - antes, 2);
    EXPECT_GT(PdfReader::picture(pdf, 1).pixelColor(int(2.25 / 2.54 * 150), int(2.5 / 2.54 * 150)).red(), 150);

    // A new document starts with none of them.
    const QString outro = GerirFicheiros::FicheiroTemporario();
    ImpreCxTxt::GravarCxTxt("", 0, 1, 3.5, 4, 1, 0, 0xFFFFFF, 0, "Liberation Sans", 12, 0, 0, 0, -1, 0, 1, outro,
                            "foto.jpg");
    ImpreCxTxt::closeSpool();
    mostrar(outro, 1);
    EXPECT_EQ(ImagemAoTamanho::Descodificadas() - antes, 3);
}

TEST_F(Previsao, ThePageIsExportedAsAPicture)
{
    VaCrv* w = mostrar(compor(2), 2, "Quotas");
    w->Combo1()->setCurrentText("2");
    const QString pasta = data.path();
    const struct {
        QString resposta, ficheiro;
    } casos[] = {{pasta + "/Quotas - Pagina nº 2", "Quotas - Pagina nº 2.jpg"},
                 {pasta + "/carta.JPG", "carta.JPG"},
                 {pasta + "/carta.jpeg", "carta.jpeg"}};
    for (const auto& c : casos) {
        respostas = {c.resposta};
        clicar(w, "BtImg1");
        EXPECT_TRUE(QFile::exists(pasta + "/" + c.ficheiro)) << c.ficheiro.toStdString();
    }
    EXPECT_EQ(titulos.value(0), "Guardar a imagem com o nome de ...");
    EXPECT_TRUE(mensagens.isEmpty()) << "the button says nothing";
    const QImage colorida(pasta + "/carta.JPG");
    EXPECT_GT(qRed(colorida.pixel(QPoint(3.3 * 37.8, 5.5 * 37.8))), 200);
    EXPECT_LT(qGreen(colorida.pixel(QPoint(3.3 * 37.8, 5.5 * 37.8))), 50);

    // A monochrome printer shows the page in grey, and exports it so.
    currentPrinter().setColorMode(QPrinter::GrayScale);
    w->pronto()->setCaption("1");
    respostas = {pasta + "/cinzento"};
    clicar(w, "BtImg1");
    const QRgb cinzento = QImage(pasta + "/cinzento.jpg").pixel(QPoint(3.3 * 37.8, 5.5 * 37.8));
    EXPECT_NEAR(qRed(cinzento), 85, 6);
    EXPECT_NEAR(qGreen(cinzento), 85, 6);
    EXPECT_NEAR(qBlue(cinzento), 85, 6);

    // The right button proposes no name and says where the picture went.
    respostas = {pasta + "/direito"};
    QTest::mouseClick(w->P1s(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(mensagens, QStringList{"Imagem Gravada em:|" + pasta + "/direito.jpg"});

    // Cancelled: "Operação cancelada..."; on a full disk: why, and no partial file.
    mensagens.clear();
    respostas = {QString()};
    clicar(w, "BtImg1");
    {
        FileSizeLimit cheio(1000);
        ASSERT_TRUE(cheio.active());
        respostas = {pasta + "/cheio"};
        clicar(w, "BtImg1");
    }
    EXPECT_EQ(mensagens, (QStringList{"|Operação cancelada...", "|Não foi possível gravar o ficheiro \"" + pasta +
                                                                    "/cheio.jpg\": o disco está cheio."}));
    EXPECT_TRUE(QDir(pasta).entryList({"cheio*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Previsao, LeavingDeletesTheSpoolAndANewDocumentReplacesTheOld)
{
    const QString primeiro = compor(3);
    VaCrv* w = mostrar(primeiro, 3);
    const QString segundo = compor(2);
    mostrar(segundo, 2, "Outra");
    EXPECT_FALSE(QFile::exists(primeiro)) << "the document shown before is gone";
    EXPECT_EQ(w->Combo1()->count(), 2);
    mostrar(segundo, 2);
    EXPECT_TRUE(QFile::exists(segundo)) << "the same spool again stays";

    QPointer<VaCrv> janela(w);
    clicar(w, "Botao3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(segundo));
    EXPECT_TRUE(janela.isNull()) << "unloaded";
}

TEST_F(Previsao, EveryWayOutRemovesTheSpoolThatWasHeldWhileShown)
{
    const struct {
        const char* way;
        std::function<void(VaCrv*)> leave;
    } ways[] = {
        {"Voltar", [](VaCrv* w) { clicar(w, "Botao3"); }},
        {"title-bar close", [](VaCrv* w) { w->close(); }},
        {"program exit", [](VaCrv*) { WindowRegistry::instance().unloadAll(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const QString spool = compor(2);
        QPointer<VaCrv> janela(mostrar(spool, 2));
        EXPECT_TRUE(SpoolInUse::held(spool)) << "another instance's start leaves it alone";
        w.leave(janela);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());
        EXPECT_FALSE(QFile::exists(spool));
    }
}

TEST_F(Previsao, MaximisingAndRestoringPutsEveryControlBack)
{
    VaCrv* w = mostrar(compor(1), 1);
    const QStringList nomes = {"Info", "LB2", "FR1", "VS1", "HS1", "Botao1", "BtImg1", "Combo1"};
    QList<QRect> desenho;
    for (const QString& n : nomes)
        desenho << Controlo(*w, n)->geometry();
    w->resize(w->width() + 300, w->height() + 200);
    EXPECT_EQ(Controlo(*w, "Botao1")->x(), desenho[5].x() + 300) << "the buttons keep to the right";
    EXPECT_EQ(Controlo(*w, "FR1")->size(), desenho[2].size() + QSize(300, 200));
    EXPECT_EQ(Controlo(*w, "VS1")->geometry(), desenho[3].adjusted(300, 0, 300, 200));
    EXPECT_EQ(Controlo(*w, "Combo1")->geometry(), desenho[7]);
    EXPECT_NEAR(w->P1s()->geometry().center().x(), w->width() / 2, 1) << "the page in the middle";
    w->resize(800, 600);
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(Controlo(*w, nomes[i])->geometry(), desenho[i]) << nomes[i].toStdString();
}

// The page shows only inside the part of the frame the two bars close off, at
// design size and maximised: none of its white lies below the horizontal bar or
// right of the vertical one.
TEST_F(Previsao, ThePageNeverShowsOutsideItsFrame)
{
    VaCrv* w = mostrar(compor(1), 1);
    for (const bool maximizada : {false, true}) {
        if (maximizada) {
            w->showMaximized();
            QCoreApplication::processEvents();
        }
        const QImage janela = w->grab().toImage();
        const QWidget* fr1 = Controlo(*w, "FR1");
        const QRect moldura(fr1->mapTo(w, QPoint(0, 0)), fr1->size());
        const QRect vs1(w->VS1()->mapTo(w, QPoint(0, 0)), w->VS1()->size());
        const QRect hs1(w->HS1()->mapTo(w, QPoint(0, 0)), w->HS1()->size());
        int fora = 0;
        for (int y = moldura.top(); y <= moldura.bottom(); ++y)
            for (int x = moldura.left(); x <= moldura.right(); ++x)
                if ((y > hs1.top() || x > vs1.left()) && !vs1.contains(x, y) && !hs1.contains(x, y) &&
                    janela.pixel(x, y) == qRgb(255, 255, 255))
                    ++fora;
        EXPECT_EQ(fora, 0) << (maximizada ? "maximised" : "design size");
        // Inside the bars the page is seen.
        EXPECT_EQ(janela.pixel(moldura.center().x(), hs1.top() - 2), qRgb(255, 255, 255));
    }
}

// The wheel moves the page as the vertical bar does, Shift+wheel as the
// horizontal one, each within its bar's range.
TEST_F(Previsao, TheWheelScrollsThePageWithinTheBars)
{
    VaCrv* w = mostrar(compor(1), 1);
    w->Combo2()->setCurrentText("200");
    const auto rodar = [w](int passos, Qt::KeyboardModifiers teclas = {}) {
        const QPointF sobre = w->P1s()->rect().center();
        QWheelEvent e(sobre, w->P1s()->mapToGlobal(sobre), QPoint(), QPoint(0, -120 * passos), Qt::NoButton, teclas,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->P1s(), &e);
    };
    const int v0 = w->VS1()->value(), h0 = w->HS1()->value();
    const int passo = QApplication::wheelScrollLines() * w->VS1()->singleStep();
    rodar(1);
    EXPECT_EQ(w->VS1()->value(), v0 + passo);
    EXPECT_EQ(w->lugarP1s().top(), -(v0 + passo)) << "the page follows the bar";
    EXPECT_EQ(w->HS1()->value(), h0);
    rodar(1, Qt::ShiftModifier);
    EXPECT_EQ(w->HS1()->value(), h0 + passo);
    EXPECT_EQ(w->lugarP1s().left(), -(h0 + passo));
    rodar(1000);
    EXPECT_EQ(w->VS1()->value(), w->VS1()->maximum()) << "never past the bar's range";
    rodar(-2000);
    EXPECT_EQ(w->VS1()->value(), w->VS1()->minimum());
}
