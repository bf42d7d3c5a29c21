// The photo album of 300 members, each with a 5000 x 4000 JPEG (a 20-megapixel
// phone photo), as a user previews and prints it: the preview window shows
// every page in turn, then each page is shown again and printed with its
// "Imprimir Pág." to a 1200-dpi PDF (one file a page: the window prints the
// page shown). Against its baseline measured in the same run: decoding every
// photo once at its printed size (QImageReader with setScaledSize, the
// plainest correct means). Targets: at most twice the baseline's time, a peak
// resident memory under 500 MB, the PDF pages under 60 MB together. The ratio
// of CPU times is shown too: on a loaded machine it is the steadier figure.
// Each figure is the median of five repetitions.
//
// The photos are generated into the temporary data folder: twelve different
// pictures, each member's file a hard link to one of them, so that 300 files
// of several megabytes cost the disk twelve.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/frame/ControlRegistry.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/files/RecordFile.h"
#include "core/images/ImagemAoTamanho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/CoresListagem.h"
#include "core/records/FichaSocio.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/AlbumFotografias.h"
#include "platform/widgets/printer/Impressora.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Socios = 300;
constexpr int Distintas = 12;
const QSize Tamanho(5000, 4000);
constexpr double LimiteMemoriaMB = 500, LimitePdfMB = 60;
const std::string PicoMemoria = "peak resident memory", TamanhoPdf = "PDF size";

// A photo-like picture: soft gradients, shapes and fine texture, so the JPEG
// is as large and as slow to decode as a camera's.
QImage fotografia(int n)
{
    QImage img(Tamanho, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient fundo(0, 0, Tamanho.width(), Tamanho.height());
    fundo.setColorAt(0, QColor::fromHsv((n * 37) % 360, 90, 220));
    fundo.setColorAt(1, QColor::fromHsv((n * 37 + 120) % 360, 140, 90));
    p.fillRect(img.rect(), fundo);
    QRandomGenerator aleatorio(quint32(n + 1));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(aleatorio.bounded(360), aleatorio.bounded(60, 200), aleatorio.bounded(60, 250),
                                   aleatorio.bounded(40, 160)));
        const int r = aleatorio.bounded(20, 600);
        p.drawEllipse(QPoint(aleatorio.bounded(Tamanho.width()), aleatorio.bounded(Tamanho.height())), r, r);
    }
    p.end();
    // Grain, as a sensor gives.
    for (int y = 0; y < img.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = int(aleatorio.bounded(13)) - 6;
            const QRgb c = linha[x];
            linha[x] = qRgb(std::clamp(qRed(c) + g, 0, 255), std::clamp(qGreen(c) + g, 0, 255),
                            std::clamp(qBlue(c) + g, 0, 255));
        }
    }
    return img;
}

struct Album {
    BenchSupport::DemoFolder demo{Socios, 1, QDate(2026, 12, 14)};
    std::vector<double> codInts;
    QStringList fotos;
    QString spool;
    int paginas = 0;

    Album()
    {
        QElapsedTimer t;
        t.start();
        for (int n = 0; n < Distintas; ++n)
            fotografia(n).save(QStringLiteral("original%1.jpg").arg(n), "JPEG", 90);
        RecordFile f(FotoSocio::fileName, FotoSocio::length);
        for (int cod = 1; cod <= Socios; ++cod) {
            const QString nome = QStringLiteral("foto%1.jpg").arg(cod);
            QFile::remove(nome);
            if (::link(qPrintable(QStringLiteral("original%1.jpg").arg(cod % Distintas)), qPrintable(nome)) != 0)
                QFile::copy(QStringLiteral("original%1.jpg").arg(cod % Distintas), nome);
            FotoSocio r;
            r.CodInt = cod;
            r.CaminhoFoto = nome;
            if (!f.write(cod, r))
                std::fprintf(stderr, "the photo of member %d could not be written\n", cod);
            codInts.push_back(cod);
            fotos << nome;
        }
        if (!f.flush())
            std::fprintf(stderr, "the photo file could not be written\n");
        spool = QStringLiteral("album.tmp");
        QFile::remove(spool);
        paginas = AlbumFotografias::ComporAlbum(codInts, 1, 1e9, CoresListagem::Ler(), spool);
        ImpreCxTxt::closeSpool();
        std::fprintf(stderr, "%d photos of %dx%d (%.1f MB each) in %d pages, made in %.1f s\n", Socios, Tamanho.width(),
                     Tamanho.height(), QFileInfo(fotos.first()).size() / 1048576.0, paginas, t.elapsed() / 1000.0);
    }
};

Album& album()
{
    static Album a;
    return a;
}

}  // namespace

static void BM_AlbumPrevisaoEPdf(benchmark::State& state)
{
    Album& a = album();
    QPrinter& impressora = currentPrinter();
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setResolution(1200);
    for (auto _ : state) {
        BenchSupport::resetPeakMemory();
        // The preview removes its spool when it goes: each run shows a copy.
        const QString copia = QStringLiteral("album-copia.tmp");
        QFile::remove(copia);
        QFile::copy(a.spool, copia);
        VaCrv::Mostrar(copia, a.paginas, QStringLiteral("Album de Fotografias"));
        auto* previsao = static_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv")));
        if (!previsao) {
            state.SkipWithError("the preview did not open");
            break;
        }
        // Every page shown in turn, then each shown again and printed.
        for (int p = 2; p <= a.paginas; ++p)
            previsao->Combo1()->setCurrentIndex(p - 1);
        qint64 bytesPdf = 0;
        for (int p = 1; p <= a.paginas; ++p) {
            previsao->Combo1()->setCurrentIndex(p - 1);
            const QString pdf = QStringLiteral("album-%1.pdf").arg(p);
            impressora.setOutputFileName(pdf);
            previsao->ImprimirPagina();
            bytesPdf += QFileInfo(pdf).size();
            if (!QFileInfo::exists(pdf))
                state.SkipWithError("a page was not printed");
        }
        if (const double pico = BenchSupport::peakMemoryMB(); pico >= 0)
            BenchSupport::sample(PicoMemoria, pico);
        BenchSupport::sample(TamanhoPdf, double(bytesPdf) / 1048576.0);
        WindowRegistry::instance().unload(QStringLiteral("VaCrv"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    impressora.setOutputFileName(QString());
}
BENCHMARK(BM_AlbumPrevisaoEPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_AlbumPrevisaoEPdf_Baseline(benchmark::State& state)
{
    Album& a = album();
    // The photo box of the album at a 1200-dpi printer, as pictures are printed (at most 300 dpi).
    const QSize impressa = ImagemAoTamanho::Pixeis(QSizeF(2.512, 3.012), 1200 / 2.54);
    for (auto _ : state) {
        qint64 pixeis = 0;
        for (const QString& foto : a.fotos) {
            QImageReader leitor(foto);
            leitor.setScaledSize(impressa);
            pixeis += leitor.read().width();
        }
        benchmark::DoNotOptimize(pixeis);
    }
}
BENCHMARK(BM_AlbumPrevisaoEPdf_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dunmar_Register(ControlRegistry::instance());
    Kestrin_Register(ControlRegistry::instance());
    VaCrv::Registar(WindowRegistry::instance());
    return BenchSupport::run(
        argc, argv,
        {{"BM_AlbumPrevisaoEPdf/iterations:1", "BM_AlbumPrevisaoEPdf_Baseline/iterations:1", 2.0},
         {"BM_AlbumPrevisaoEPdf/iterations:1 (cpu)", "BM_AlbumPrevisaoEPdf_Baseline/iterations:1 (cpu)", 0},
         {PicoMemoria, "", LimiteMemoriaMB, "MB"},
         {TamanhoPdf, "", LimitePdfMB, "MB"}});
}
