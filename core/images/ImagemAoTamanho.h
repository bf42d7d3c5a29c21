#pragma once
// Pictures read at the size they are shown or printed. A phone photo holds
// tens of millions of pixels; drawn as a few centimetres it needs a few
// hundred thousand. Decoding it at the drawn size (the JPEG reader then skips
// most of the work) keeps an album of hundreds of photos within a bounded
// memory and puts each photo into a PDF at the size printed, not the size shot.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

namespace ImagemAoTamanho {

// The most a printed picture needs: a photo printer's resolution.
inline constexpr double DpiMaximo = 300;

// How the picture will be drawn into its `alvo`: stretched to fill it (a
// print box), or scaled with its proportions kept (a photo on screen).
enum class Forma { Esticada, Proporcional };

// The picture of `ficheiro` (a resolved path) decoded at the size that fills
// `alvo` as `forma` says, never enlarged. An invalid `alvo` reads the picture
// whole, a very large one scaled down so it cannot exhaust the memory. A null
// image when it cannot be read.
QImage Ler(const QString& ficheiro, QSize alvo, Forma forma = Forma::Proporcional);

// The pictures decoded by Ler so far in this process (tests count them).
qint64 Descodificadas();

// The pixels that fill `cm` (width, height in centimetres) at `pontosPorCm`,
// capped at DpiMaximo.
QSize Pixeis(QSizeF cm, double pontosPorCm);

// Pictures already read for one document, each at the size it was asked
// for, so a picture drawn again (a logo on every card, a page shown and then
// printed) is decoded once and, in a PDF, stored once. A file changed on disk
// since (its time or size) is read again. Bounded by bytes: when full, what is
// kept stays and the rest is read each time without being kept, since a
// document is drawn in order and a second pass would find nothing a cache of
// the most recent had kept. The default holds the 300 photos of an album
// printed at 300 dpi (0.4 MB each).
class Cache {
public:
    explicit Cache(qint64 bytesMaximos = qint64(160) << 20);
    QImage ler(const QString& ficheiro, QSize alvo, Forma forma);

private:
    struct Guardada {
        QImage imagem;
        QDateTime alterado;
        qint64 bytesFicheiro = 0;
    };
    QHash<QString, Guardada> m_imagens;
    qint64 m_bytes = 0, m_bytesMaximos;
};

}  // namespace ImagemAoTamanho
