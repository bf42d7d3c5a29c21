// The spool renderers as their users meet them: a spool composed with the
// append, printed to PDF (read back with poppler and zbar) or drawn onto a
// picture, with the notice and the preview's visibility recorded.
#include "core/files/GerirFicheiros.h"
#include "core/images/ImagemAoTamanho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/PrintHost.h"
#include "tests/core/print/PdfReader.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <array>
#include <gtest/gtest.h>

using ImpreCxTxt::ResultadoImpressao;

namespace {

// One box of a test spool, with edges in centimetres and colours with red in the lowest byte. The
// defaults give a line of text across the top of page 1, so a case spells out just what it is
// about. Here the top comes before the bottom; GravarCxTxt takes them the other way round, and
// compor swaps them.
struct Caixa {
    Caixa(QString t = {}, qint16 p = 1, double x1 = 1, double x2 = 15, double y1 = 1, double y2 = 2, QString k = {},
          quint32 cor = 0xFFFFFF, quint32 linha = 0, qint16 transp = -1, qint16 b = 0)
        : texto(t), pagina(p), esquerda(x1), direita(x2), topo(y1), baixo(y2), tipo(k), fundo(cor), moldura(linha),
          transparente(transp), borda(b)
    {}
    QString texto;
    qint16 pagina;
    double esquerda, direita, topo, baixo;
    QString tipo;
    quint32 fundo, moldura;
    qint16 transparente, borda;
};

// Stands in for the user interface: it counts the notices, keeps the messages, and answers whether
// the preview is visible from a field that the test sets.
class HostGravador : public PrintHost {
public:
    void abrirAviso() override { ++avisos; }
    // Keeps the highest value, so a test can tell that the bar moved even if it is set back to
    // zero at the end.
    void barraAviso(int s) override { maiorBarra = std::max(maiorBarra, s); }
    void fecharAviso() override { ++fechos; }
    bool previsaoVisivel() const override { return previsao; }
    void semImpressao(const QString& texto) override { mensagens << texto; }
    int avisos = 0, fechos = 0, maiorBarra = 0;
    bool previsao = false;
    QStringList mensagens;
};

// Installs the recording host for each test and holds the two paths the tests work on: the spool
// that compor fills and the PDF that imprimir makes from it.
struct Render : ::testing::Test {
    Render() { setPrintHost(&host); }
    ~Render() override
    {
        // The host is a member of this fixture, so the global pointer to it is cleared here,
        // before the members are destroyed. The spool is closed while its folder still exists.
        setPrintHost(nullptr);
        ImpreCxTxt::closeSpool();
    }

    // Makes the spool anew with these boxes in this order. Renderers delete the spool in many of
    // the cases, so a test that draws twice composes twice.
    void compor(const QList<Caixa>& caixas)
    {
        // The append keeps its file open between calls, so the handle is released before the file
        // under it is removed.
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
        // Creates the file empty, so that a list without boxes still leaves a spool that is there
        // but holds nothing.
        QFile(spool).open(QIODevice::WriteOnly);
        for (const Caixa& c : caixas)
            ImpreCxTxt::GravarCxTxt(c.texto, 0, c.esquerda, c.direita, c.baixo, c.topo, 0, c.fundo, c.moldura,
                                    "Liberation Sans", 12, 0, 0, 0, c.transparente, c.borda, c.pagina, spool, c.tipo);
        // Closed again so that a test may append its own bytes or render from a file nobody holds
        // open.
        ImpreCxTxt::closeSpool();
    }
    // Pages `a` to `b` onto an A4 PDF.
    ResultadoImpressao imprimir(qint16 a, qint16 b, bool zoom = false)
    {
        // An earlier run's PDF would hide a run that printed nothing; after this, a file found at
        // the path was made by this call.
        QFile::remove(pdf);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return zoom ? ImpreCxTxt::ImprimirCxTxtZoom(printer, a, b, spool, 0, 100)
                    : ImpreCxTxt::ImprimirCxTxt(printer, a, b, spool, 0);
    }
    // The words of each sheet in sheet order, which shows both how many sheets were started and
    // which boxes landed on each. PdfReader counts pages from 1.
    QList<QStringList> paginas() const
    {
        QList<QStringList> r;
        for (int i = 1; i <= PdfReader::pages(pdf); ++i)
            r << PdfReader::words(pdf, i);
        return r;
    }

    // The order of these members matters: pdf is initialised from data, so data has to be declared
    // before it.
    TempDataFolder data;
    HostGravador host;
    const QString spool = GerirFicheiros::FicheiroTemporario();
    const QString pdf = data.file("impresso.pdf");
};

// Gives each text a box 1 cm high, 1.5 cm below the one before, so that words do not overlap when
// the PDF is read back. The tops run 1, 2.5, 4 and so on to 20.5, then start again at 1; they do
// not restart on a new page.
QList<Caixa> porPagina(const QList<std::pair<qint16, QString>>& textos)
{
    QList<Caixa> caixas;
    double topo = 1;
    for (const auto& [pagina, texto] : textos) {
        Caixa c;
        c.texto = texto;
        c.pagina = pagina;
        c.topo = topo;
        c.baixo = topo + 1;
        topo = topo > 20 ? 1 : topo + 1.5;
        caixas << c;
    }
    return caixas;
}

}  // namespace

// A sheet begins where the page number changes from one box to the next, in spool order. Page
// numbers without boxes give no blank sheet, and a page that comes back later in the spool gets a
// sheet of its own.
TEST_F(Render, PrintsThePagesAskedForEachBoxInItsOrder)
{
    const QList<std::pair<qint16, QString>> cinco = {{1, "um"}, {1, "uno"}, {2, "dois"}, {2, "duo"}, {3, "tres"},
                                                     {4, "quatro"}, {5, "cinco"}};
    const struct {
        const char* caso;
        QList<std::pair<qint16, QString>> textos;
        qint16 primeira, ultima;
        QList<QStringList> folhas;
    } casos[] = {
        {"three pages", {{1, "um"}, {1, "uno"}, {2, "dois"}, {3, "tres"}, {3, "tre"}}, 1, 3,
         {{"um", "uno"}, {"dois"}, {"tres", "tre"}}},
        {"pages 2 to 3 of five", cinco, 2, 3, {{"dois", "duo"}, {"tres"}}},
        {"no box on page 2: two sheets", {{1, "um"}, {3, "tres"}}, 1, 3, {{"um"}, {"tres"}}},
        {"pages 1, 2, 1 asked for page 1: stops at page 2", {{1, "um"}, {2, "dois"}, {1, "outra"}}, 1, 1, {{"um"}}},
        {"pages 1, 2, 1 asked for 1 to 2: a third sheet", {{1, "um"}, {2, "dois"}, {1, "outra"}}, 1, 2,
         {{"um"}, {"dois"}, {"outra"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        compor(porPagina(c.textos));
        // Assigning resets the counters and keeps the object's address, so the pointer given to
        // setPrintHost still holds.
        host = {};
        const ResultadoImpressao r = imprimir(c.primeira, c.ultima);
        EXPECT_EQ(paginas(), c.folhas);
        EXPECT_EQ(r.folhas, c.folhas.size());
        EXPECT_TRUE(r.imprimiu());
        EXPECT_FALSE(QFile::exists(spool)) << "printed: the spool is deleted";
        EXPECT_EQ(host.avisos, 1);
        EXPECT_EQ(host.fechos, 1);
        EXPECT_GT(host.maiorBarra, 0);
    }
    // The last case's run deleted the spool, so it is composed again for the zoomed renderer.
    compor(porPagina(cinco));
    imprimir(1, 5, true);
    EXPECT_EQ(PdfReader::pages(pdf), 5) << "the zoomed renderer at 100 % prints as well";
}

TEST_F(Render, ASpoolWithNothingToDrawStartsNoJob)
{
    // Two ways to have nothing to draw: a spool without boxes, and one whose single box is on page
    // 3 when pages 1 to 2 are asked for. Both spools are still deleted.
    for (const QList<Caixa>& caixas : {QList<Caixa>{}, porPagina({{3, "tres"}})}) {
        compor(caixas);
        const ResultadoImpressao r = imprimir(1, 2);
        // imprimir removed the path first, so a file here would mean that a job was started.
        EXPECT_FALSE(QFile::exists(pdf)) << "no job, no file";
        EXPECT_EQ(r.folhas, 0);
        EXPECT_FALSE(r.imprimiu());
        EXPECT_FALSE(QFile::exists(spool));
    }
    QImage pagina(50, 50, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    ImpreCxTxt::ImprimirCxTxtZoom(pagina, 1, 1, data.file("nenhum.tmp"), -1, 100);
    EXPECT_EQ(pagina.pixel(25, 25), qRgb(255, 255, 255)) << "a spool that is not there draws an empty page";
    EXPECT_FALSE(QFile::exists(data.file("nenhum.tmp")));
}

// Printing deletes the spool unless the preview is visible, since the preview still draws from it.
// Drawing on a picture leaves it in place, and the overlay deletes it whatever the preview shows.
TEST_F(Render, TheSpoolStaysOnAPictureAndWhileThePreviewShowsIt)
{
    const auto desenharNaImagem = [&] {
        QImage imagem(400, 400, QImage::Format_RGB32);
        return ImpreCxTxt::ImprimirCxTxt(imagem, 1, 1, spool, -1);
    };
    const auto sobrepor = [&] {
        QPrinter printer(QPrinter::HighResolution);
        // The .pdf ending of the name is enough for QPrinter to choose PDF output.
        printer.setOutputFileName(pdf);
        QPainter p(&printer);
        return ImpreCxTxt::SobreporCxTxt(p, 1, 1, spool, 0);
    };
    const struct {
        const char* caso;
        std::function<ResultadoImpressao()> desenhar;
        bool previsao, fica;
    } casos[] = {
        {"on a picture", desenharNaImagem, false, true},
        {"printed while the preview is shown", [&] { return imprimir(1, 1); }, true, true},
        {"printed", [&] { return imprimir(1, 1); }, false, false},
        {"the overlay, even with the preview shown", sobrepor, true, false},
    };
    for (const auto& c : casos) {
        // Composed for each case, because the case before may have deleted the spool or left it
        // behind.
        compor(porPagina({{1, "um"}}));
        host.previsao = c.previsao;
        c.desenhar();
        EXPECT_EQ(QFile::exists(spool), c.fica) << c.caso;
    }
}

// A run that finds no printer follows the same rule for the spool as one that prints: it is
// deleted unless the preview is visible, although nothing reached paper.
TEST_F(Render, WithoutAPrinterTheUserIsToldAndNothingCountsAsPrinted)
{
    for (const bool previsao : {false, true}) {
        compor(porPagina({{1, "um"}}));
        host = {};
        // Set after the reset above, which would put it back to false.
        host.previsao = previsao;
        QPrinter semImpressora;  // no printer installed and no file to print to
        semImpressora.setOutputFormat(QPrinter::PdfFormat);
        semImpressora.setOutputFileName(QString());
        const ResultadoImpressao r = ImpreCxTxt::ImprimirCxTxt(semImpressora, 1, 1, spool, 0);
        EXPECT_TRUE(r.semImpressora);
        EXPECT_FALSE(r.imprimiu());
        // Asserted and not just expected, because the next line reads the first message.
        ASSERT_EQ(host.mensagens.size(), 1);
        EXPECT_TRUE(host.mensagens[0].contains(u"impressora")) << host.mensagens[0].toStdString();
        EXPECT_EQ(host.fechos, 1) << "the notice still closes";
        EXPECT_EQ(QFile::exists(spool), previsao) << "kept only while the preview shows it";
    }
}

// The digits have to carry a correct check digit to become bars. For 400638133393 the digits in
// odd places add up to 20 and those in even places to 23, three times which is 69; 89 needs 1 more
// to reach a multiple of ten, so the last digit is 1.
TEST_F(Render, CodesScanAndTheirTextsAreNotPrinted)
{
    compor({{"Visível"},
            {"4006381333931", 1, 1, 9, 3, 6, "CodBar"},
            {"12345670", 1, 10, 16, 3, 6, "CodBar8"},
            {"Sócio nº 137", 1, 1, 6, 8, 13, "QrCode"},
            {"12345", 1, 10, 18, 8, 11, "CodBar"}});  // a wrong check digit: no code
    imprimir(1, 1);
    // The one word on the page is the plain box, so neither the texts of the drawn codes nor that
    // of the refused one were printed in their place.
    EXPECT_EQ(PdfReader::words(pdf, 1), QStringList{"Visível"});
    EXPECT_EQ(PdfReader::codes(PdfReader::picture(pdf, 1, 200)),
              (QStringList{"EAN-13:4006381333931", "EAN-8:12345670", "QR-Code:Sócio nº 137"}));
}

// The overlay draws on a painter that belongs to the caller, for example onto a letter already
// under way. It turns CodBar into bars but prints the contents of CodBar8 and QrCode boxes as
// plain text, unlike the renderers that run their own job.
TEST_F(Render, TheOverlayDrawsOnlyCodBarAndLeavesTheJobOpen)
{
    compor({{"Cabeçalho"},
            {"4006381333931", 1, 1, 9, 3, 6, "CodBar"},
            {"12345670", 1, 10, 16, 3, 6, "CodBar8"},
            {"Sócio", 1, 1, 6, 8, 13, "QrCode"}});
    {
        // The painter and then the printer are destroyed at the end of this block, which completes
        // the PDF before it is read below.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(pdf);
        QPainter p(&printer);
        // In printer dots: 9000 at 1200 to the inch is about 19 cm down, clear of the boxes, which
        // end at 13 cm.
        p.drawText(QPointF(300, 9000), "Carta");
        const ResultadoImpressao r = ImpreCxTxt::SobreporCxTxt(p, 1, 1, spool, 0);
        EXPECT_TRUE(r.imprimiu());
        // The steps after this need an active painter, so the test stops here if the overlay ended
        // it.
        ASSERT_TRUE(p.isActive()) << "the caller's job goes on";
        printer.newPage();
        p.drawText(QPointF(300, 900), "Segunda");
    }
    EXPECT_EQ(host.avisos, 0) << "no notice";
    EXPECT_EQ(PdfReader::pages(pdf), 2);
    const QStringList palavras = PdfReader::words(pdf, 1);
    for (const char* w : {"Carta", "Cabeçalho", "12345670", "Sócio"})
        EXPECT_TRUE(palavras.contains(QString::fromUtf8(w))) << w << " is printed";
    EXPECT_EQ(PdfReader::codes(PdfReader::picture(pdf, 1, 200)), QStringList{"EAN-13:4006381333931"});
    EXPECT_FALSE(QFile::exists(spool));
}

// Each bad box is placed before the good one, so "resto" on the page shows that the renderer went
// on past them.
TEST_F(Render, BadBoxesCostOnlyThemselves)
{
    // The bytes open with the PNG signature, so the file looks like a picture until its contents
    // are decoded.
    data.writeBytes("partida.png", "\x89PNG\r\n\x1a\nnot a picture");
    // A picture that says it is 60000 by 60000 pixels.
    data.writeBytes("enorme.png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                                      "0000ea600000ea600806000000"));
    compor({{"zero", 0},
            {"", 1, 1, 5, 1, 5, "falta.png"},
            {"", 1, 1, 5, 1, 5, "partida.png"},
            {"", 1, 1, 5, 1, 5, "enorme.png"},
            {"12345", 1, 1, 9, 3, 6, "CodBar"},
            {"longe", 1, 1e300, 2e300, -1e300, 1e300},
            {"resto", 1, 1, 15, 7, 8}});
    QFile f(spool);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(100, 'x'));  // a cut last record: it reads as a box of page 0
    f.close();
    const ResultadoImpressao r = imprimir(1, 1);
    // Page 0 lies outside the range asked for, so neither the first box nor the cut record starts
    // a sheet of its own.
    EXPECT_EQ(r.folhas, 1);
    const QStringList palavras = PdfReader::words(pdf, 1);
    EXPECT_TRUE(palavras.contains("resto"));
    EXPECT_FALSE(palavras.contains("zero"));
}

// Each colour channel is ANDed with what is already there. Yellow (255, 255, 0) over red (255, 0,
// 0) stays red, over blue (0, 0, 255) turns black, and over white paper is yellow.
TEST_F(Render, AMaskedFillIsANDedWithWhatLiesBelow)
{
    // Red is in the lowest byte and blue in the highest, the reverse of qRgb, which the probes
    // below use.
    constexpr quint32 Vermelho = 0x0000FF, Azul = 0xFF0000, Amarelo = 0x00FFFF;
    // Order matters: the solid red and blue boxes come first, so the masked yellow one has
    // something below it to combine with.
    const QList<Caixa> caixas = {{"", 1, 1, 4, 1, 3, "", Vermelho, 0, 0, 0},
                                 {"", 1, 5, 8, 1, 3, "", Azul, 0, 0, 0},
                                 {"", 1, 0.5, 10, 2, 4, "", Amarelo, Amarelo, -1, -1}};
    const struct {
        const char* onde;
        QPointF cm;
        QRgb cor;
    } sondas[] = {
        {"over red", {2.5, 2.5}, qRgb(255, 0, 0)},
        {"over blue", {6.5, 2.5}, qRgb(0, 0, 0)},
        {"over the paper", {9, 3.5}, qRgb(255, 255, 0)},
        {"red, not covered", {2.5, 1.5}, qRgb(255, 0, 0)},
    };
    compor(caixas);
    imprimir(1, 1);
    const QImage impresso = PdfReader::picture(pdf, 1, 100);
    compor(caixas);
    QImage imagem(600, 400, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    // 3780 dots a metre is 37.8 a centimetre, about 96 dpi, so the 600 by 400 picture covers some
    // 15.9 by 10.6 cm and holds the three boxes.
    imagem.setDotsPerMeterX(3780);
    imagem.setDotsPerMeterY(3780);
    ImpreCxTxt::ImprimirCxTxt(imagem, 1, 1, spool, -1);
    for (const auto& s : sondas) {
        // The printed page starts at the printer's margin; the picture 0.3 cm further right.
        const QPointF margem(QPrinter(QPrinter::HighResolution).pageLayout().paintRect(QPageLayout::Inch).topLeft() *
                             2.54);
        const QColor papel = impresso.pixelColor(((s.cm + margem) * 100 / 2.54).toPoint());
        // The PDF is judged by the sum of its three channel differences, which may reach 30, as
        // its colours have been through a rasteriser. The picture is compared exactly.
        EXPECT_LE(std::abs(papel.red() - qRed(s.cor)) + std::abs(papel.green() - qGreen(s.cor)) +
                      std::abs(papel.blue() - qBlue(s.cor)),
                  30)
            << "printed, " << s.onde;
        EXPECT_EQ(imagem.pixel(((s.cm + QPointF(0.3, 0)) * 3780 / 100).toPoint()), s.cor) << "on a picture, " << s.onde;
    }
}

// The fill starts in the small FLOOD box and spreads until it meets the blue of the frame. The
// second colour of that box names the boundary, not a border to draw.
TEST_F(Render, AFloodFillsTheAreaItsColourBounds)
{
    constexpr quint32 Azul = 0xFF0000, Verde = 0x00FF00;
    compor({{"", 1, 2, 6, 2, 4, "", 0xFFFFFF, Azul, -1, -1}, {"", 1, 3, 3.5, 3, 3.5, "FLOOD", Verde, Azul, -1, 0}});
    imprimir(1, 1);
    const QImage impresso = PdfReader::picture(pdf, 1, 96);
    const QPointF margem(QPrinter(QPrinter::HighResolution).pageLayout().paintRect(QPageLayout::Inch).topLeft() * 2.54);
    const auto cor = [&](QPointF cm) { return impresso.pixelColor(((cm + margem) * 96 / 2.54).toPoint()); };
    // This point is inside the frame but outside the FLOOD box, which ends at 3.5 cm across, so
    // green here shows that the colour spread.
    EXPECT_EQ(cor({4.5, 3.5}).green(), 255);
    EXPECT_EQ(cor({4.5, 3.5}).red(), 0) << "inside the frame: filled";
    EXPECT_EQ(cor({1, 1}), QColor(Qt::white)) << "outside: untouched";
    EXPECT_EQ(cor({7, 3}), QColor(Qt::white));
}

namespace {

// A camera-sized JPEG of `tamanho`, with something on it to decode.
void fotografia(const QString& caminho, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, tamanho.width(), tamanho.height());
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(img.rect(), g);
    // The painter has to let go of the image before it is saved.
    p.end();
    // A failed assertion returns from this helper alone; the calling test runs on and fails at its
    // own checks.
    ASSERT_TRUE(img.save(caminho, "JPEG", 85));
}

}  // namespace

TEST(ImagemAoTamanho, APictureIsDecodedAtTheSizeItFillsNeverLarger)
{
    TempDataFolder data;
    fotografia(data.file("foto.jpg"), QSize(400, 300));
    using F = ImagemAoTamanho::Forma;
    // For 400 by 300 asked to cover 100 by 100, the larger of the two ratios, a third, is used,
    // which gives 133 by 100. Stretched, each side is limited by itself: 800 by 100 becomes 400 by
    // 100.
    const struct {
        QSize alvo;
        F forma;
        QSize lida;
    } casos[] = {
        {{}, F::Proporcional, {400, 300}},          // no size asked: whole
        {{100, 100}, F::Esticada, {100, 100}},      // a print box: its own shape
        {{100, 100}, F::Proporcional, {133, 100}},  // on screen: the shape kept, covering the box
        {{800, 600}, F::Esticada, {400, 300}},      // never enlarged
        {{800, 100}, F::Esticada, {400, 100}},     {{800, 600}, F::Proporcional, {400, 300}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ImagemAoTamanho::Ler(data.file("foto.jpg"), c.alvo, c.forma).size(), c.lida)
            << c.alvo.width() << "x" << c.alvo.height();
    EXPECT_TRUE(ImagemAoTamanho::Ler(data.file("falta.jpg"), {100, 100}).isNull());
    // At the target's resolution, at most 300 dpi.
    EXPECT_EQ(ImagemAoTamanho::Pixeis({2.54, 5.08}, 96 / 2.54), QSize(96, 192));
    // 2.54 by 5.08 cm is 1 by 2 inches. At 1200 dpi that would be 1200 by 2400 pixels, but the
    // ceiling brings it down to 300 by 600.
    EXPECT_EQ(ImagemAoTamanho::Pixeis({2.54, 5.08}, 1200 / 2.54), QSize(300, 600));
}

// A full cache keeps what it holds (a document is drawn in order: a second
// pass finds the first pictures); a file changed on disk is read again.
TEST(ImagemAoTamanho, ACacheKeepsWhatFitsAndReadsAChangedFileAgain)
{
    TempDataFolder data;
    fotografia(data.file("a.jpg"), QSize(400, 300));
    fotografia(data.file("b.jpg"), QSize(400, 300));
    // A picture takes 400 x 300 x 4 = 480000 bytes of the 614400 allowed, so a second one does not
    // fit beside it, and the first is not dropped to make room.
    ImagemAoTamanho::Cache cache(600 * 1024);  // one 400 x 300 picture (469 KB)
    // Larger than either version of the file, so the size returned is that of the picture on disk
    // and tells the old contents from the new.
    const QSize inteira(1000, 1000);
    // The count is not reset between tests, so the checks compare against its value at the start.
    const qint64 antes = ImagemAoTamanho::Descodificadas();
    const auto ler = [&](const char* nome) {
        return cache.ler(data.file(nome), inteira, ImagemAoTamanho::Forma::Esticada).size();
    };
    for (const char* nome : {"a.jpg", "b.jpg", "a.jpg", "b.jpg", "a.jpg"})
        EXPECT_EQ(ler(nome), QSize(400, 300)) << nome;
    EXPECT_EQ(ImagemAoTamanho::Descodificadas() - antes, 3) << "a once, b each time";

    fotografia(data.file("a.jpg"), QSize(200, 150));
    QFile(data.file("a.jpg")).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(ler("a.jpg"), QSize(200, 150));
    EXPECT_EQ(ler("a.jpg"), QSize(200, 150));
    // One decoding more than the three before: the changed file was read once and the second
    // request was met from the cache.
    EXPECT_EQ(ImagemAoTamanho::Descodificadas() - antes, 4);
}

TEST_F(Render, APictureGoesIntoThePdfOnceAtTheSizeItIsPrinted)
{
    fotografia(data.file("grande.jpg"), QSize(4000, 3000));
    // The same photo in the same box on three pages, and larger on page 1.
    compor({{"", 1, 1, 3.5, 1, 4, "grande.jpg"},
            {"", 1, 5, 10, 5, 11, "grande.jpg"},
            {"", 2, 1, 3.5, 1, 4, "grande.jpg"},
            {"", 3, 1, 3.5, 1, 4, "grande.jpg"}});
    ASSERT_EQ(imprimir(1, 3).folhas, 3);
    // page, width, height, object number, as poppler lists the pictures.
    QList<std::array<int, 4>> imagens;
    // The first two lines that pdfimages prints are the column titles and a rule.
    for (const QString& l : PdfReader::run("pdfimages", {"-list", pdf}).split(u'\n').mid(2)) {
        // Columns are parted by runs of spaces. The size check below drops the empty last line and
        // makes sure that column 10, the object number, is there.
        const QStringList c = l.split(u' ', Qt::SkipEmptyParts);
        if (c.size() > 10)
            imagens.append({c[0].toInt(), c[3].toInt(), c[4].toInt(), c[10].toInt()});
    }
    ASSERT_EQ(imagens.size(), 4);
    // Each box at 300 dpi (a 1200-dpi printer), the picture a hair wider than its box as drawn.
    const QSize pequena = ImagemAoTamanho::Pixeis({2.512, 3.012}, 1200 / 2.54);
    // 2.512 cm at 300 dpi is 296.7 pixels and 3.012 cm is 355.7, which come out as 297 and 356.
    EXPECT_EQ(pequena, QSize(297, 356));
    const auto eh = [](const std::array<int, 4>& i, int pagina, QSize s) {
        return i[0] == pagina && i[1] == s.width() && i[2] == s.height();
    };
    EXPECT_TRUE(eh(imagens[0], 1, pequena));
    EXPECT_TRUE(eh(imagens[1], 1, ImagemAoTamanho::Pixeis({5.012, 6.012}, 1200 / 2.54)));
    EXPECT_TRUE(eh(imagens[2], 2, pequena));
    EXPECT_TRUE(eh(imagens[3], 3, pequena));
    // One object for the three drawings of the same size.
    EXPECT_EQ(imagens[2][3], imagens[0][3]);
    EXPECT_EQ(imagens[3][3], imagens[0][3]);
    // The larger box needs more pixels than the small ones, so it gets an object of its own.
    EXPECT_NE(imagens[1][3], imagens[0][3]);
}
