#include "core/richtext/PaginasTexto.h"

#include "core/print/PrintHost.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace PaginasTexto {

QRectF Rectangulo(const QPagedPaintDevice& impressora, const Margens& margens)
{
    const int dpi = impressora.logicalDpiX();
    const QPageLayout pagina = impressora.pageLayout();
    const QRectF papel = pagina.fullRectPixels(dpi);
    const QPointF desvio = pagina.paintRectPixels(dpi).topLeft();  // the physical offsets
    auto px = [dpi](qint32 twips) { return twips * dpi / Twips::PerInch; };
    const QRectF r(QPointF(px(margens.esquerda) - desvio.x(), px(margens.topo) - desvio.y()),
                   QPointF(papel.width() - px(margens.direita) - desvio.x(),
                           papel.height() - px(margens.baixo) - desvio.y()));
    return r.width() > 0 && r.height() > 0 ? r : QRectF();
}

Resultado Imprimir(const QTextDocument& documento, QPagedPaintDevice& impressora, const Margens& margens,
                   const std::function<void(QPainter&)>& sobreporPrimeira)
{
    Resultado r;
    const QRectF rect = Rectangulo(impressora, margens);
    if (rect.isEmpty()) {
        r.falha.text = SemEspaco;
        return r;
    }
    // A copy laid out for the printer: lengths given in screen pixels are
    // scaled to its resolution and letters take their printed widths.
    std::unique_ptr<QTextDocument> d(documento.clone());
    d->documentLayout()->setPaintDevice(&impressora);
    QTextFrameFormat raiz = d->rootFrame()->frameFormat();
    raiz.setMargin(0);
    raiz.setPadding(0);
    raiz.setBorder(0);
    d->rootFrame()->setFrameFormat(raiz);
    d->setPageSize(rect.size());
    const int paginas = d->pageCount();

    // Every page must begin some line, or the room is too small for the text.
    QList<bool> comTexto(paginas, false);
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        const double topo = d->documentLayout()->blockBoundingRect(b).top();
        const QTextLayout* linhas = b.layout();
        for (int i = 0; i < linhas->lineCount(); ++i) {
            const int p = int(std::floor((topo + linhas->lineAt(i).y()) / rect.height()));
            if (p >= 0 && p < paginas)
                comTexto[p] = true;
        }
    }
    if (comTexto.contains(false)) {
        r.falha.text = SemEspaco;
        return r;
    }

    QPainter painter;
    if (!printHost().impressoraDisponivel(impressora) || !painter.begin(&impressora)) {
        printHost().semImpressao(SemImpressora);
        return r;
    }
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            impressora.newPage();
        painter.save();
        painter.translate(rect.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), rect.size()));
        painter.translate(0, -p * rect.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Lines of the pages before and after touch this page's edges; half a
        // device pixel keeps them off it (clipped from sight, they would still
        // be text in a PDF).
        ctx.clip = QRectF(0, p * rect.height(), rect.width(), rect.height()).adjusted(0, 0.5, 0, -0.5);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        d->documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (p == 0 && sobreporPrimeira)
            sobreporPrimeira(painter);  // after the page's text
        ++r.paginas;
    }
    painter.end();
    return r;
}

}  // namespace PaginasTexto
