/*
 * Decodes pictures no larger than their use needs and keeps the results within a byte limit.
 * Pixeis turns centimetres into a pixel box, Ler picks the decoding size for that box from the
 * dimensions read ahead of the pixels, and Cache::ler keeps one result for each file, box and
 * form.
 */
#include "core/images/ImagemAoTamanho.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace ImagemAoTamanho {

namespace {

constexpr qint64 PixeisMaximos = 16'000'000;  // a picture read whole above this is scaled down
constexpr double CmPorPolegada = 2.54;
std::atomic<qint64> g_descodificadas{0};

}  // namespace

QImage Ler(const QString& ficheiro, QSize alvo, Forma forma)
{
    QImageReader leitor(ficheiro);
    const QSize tamanho = leitor.size();
    if (tamanho.isValid() && !alvo.isEmpty()) {
        // Proportional: the smallest size of the same shape that covers the box.
        const QSize reduzido =
            forma == Forma::Esticada ? tamanho.boundedTo(alvo) : tamanho.scaled(alvo, Qt::KeepAspectRatioByExpanding);
        // A 4000x3000 photo for a 400x400 box is read at 533x400, or at 400x400 when stretched. A
        // 300x200 one would grow to 600x400, so it is read whole.
        if (reduzido != tamanho && reduzido.width() <= tamanho.width() && reduzido.height() <= tamanho.height())
            leitor.setScaledSize(reduzido);
    } else if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > PixeisMaximos) {
        leitor.setScaledSize(tamanho.scaled(4000, 4000, Qt::KeepAspectRatio));
    }
    ++g_descodificadas;
    return leitor.read();
}

qint64 Descodificadas() { return g_descodificadas; }

QSize Pixeis(QSizeF cm, double pontosPorCm)
{
    const double porCm = std::min(pontosPorCm, DpiMaximo / CmPorPolegada);
    // At least 1, since Ler takes an empty box as a request for the whole picture. At the 300 dpi
    // cap, 5 cm gives 590.55, rounded up to 591.
    const auto lado = [&](double c) { return std::clamp(int(std::ceil(std::abs(c) * porCm)), 1, 20000); };
    return {lado(cm.width()), lado(cm.height())};
}

Cache::Cache(qint64 bytesMaximos) : m_bytesMaximos(bytesMaximos) {}

QImage Cache::ler(const QString& ficheiro, QSize alvo, Forma forma)
{
    const QString chave = QStringLiteral("%1x%2/%3|").arg(alvo.width()).arg(alvo.height()).arg(int(forma)) + ficheiro;
    const QFileInfo info(ficheiro);
    // Taken before decoding: a file changed meanwhile is kept under its old time and size, and so
    // read again next time.
    const QDateTime alterado = info.lastModified();
    const qint64 bytesFicheiro = info.size();
    const auto guardada = m_imagens.constFind(chave);
    if (guardada != m_imagens.cend()) {
        if (guardada->alterado == alterado && guardada->bytesFicheiro == bytesFicheiro)
            return guardada->imagem;
        m_bytes -= guardada->imagem.sizeInBytes();  // changed on disk: read again
        m_imagens.erase(guardada);
    }
    const QImage lida = Ler(ficheiro, alvo, forma);  // a picture that does not load costs only itself
    // A null image counts 0 bytes, so a failed read is remembered too until the file changes.
    if (m_bytes + lida.sizeInBytes() <= m_bytesMaximos) {
        m_imagens.insert(chave, {lida, alterado, bytesFicheiro});
        m_bytes += lida.sizeInBytes();
    }
    return lida;
}

}  // namespace ImagemAoTamanho
