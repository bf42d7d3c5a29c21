#include "core/richtext/PaginasTexto.h"

#include "core/files/GerirFicheiros.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/print/PrintHost.h"
#include "platform/VbError.h"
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

Paginacao Paginar(const QTextDocument& documento, QPagedPaintDevice& impressora, const Margens& margens)
{
    Paginacao r;
    r.rectangulo = Rectangulo(impressora, margens);
    if (r.rectangulo.isEmpty()) {
        r.falha.text = SemEspaco;
        return r;
    }
    const QRectF& rect = r.rectangulo;
    // A copy laid out for the printer: lengths given in screen pixels are
    // scaled to its resolution and letters take their printed widths.
    std::shared_ptr<QTextDocument> d(documento.clone());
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
    r.documento = std::move(d);
    r.paginas = paginas;
    return r;
}

void Desenhar(QPainter& painter, QPagedPaintDevice& impressora, const Paginacao& paginacao, bool novaPrimeira,
              const std::function<void(QPainter&)>& sobreporPrimeira)
{
    const QRectF& rect = paginacao.rectangulo;
    QTextDocument* d = paginacao.documento.get();
    for (int p = 0; p < paginacao.paginas; ++p) {
        if (p > 0 || novaPrimeira)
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
    }
}

Resultado Imprimir(const QTextDocument& documento, QPagedPaintDevice& impressora, const Margens& margens,
                   const std::function<void(QPainter&)>& sobreporPrimeira)
{
    Resultado r;
    const Paginacao paginacao = Paginar(documento, impressora, margens);
    if (paginacao.falha) {
        r.falha = paginacao.falha;
        return r;
    }
    QPainter painter;
    if (!printHost().impressoraDisponivel(impressora) || !painter.begin(&impressora)) {
        printHost().semImpressao(SemImpressora);
        return r;
    }
    Desenhar(painter, impressora, paginacao, false, sobreporPrimeira);
    painter.end();
    r.paginas = paginacao.paginas;
    return r;
}

void CabecalhoColectividade(QPainter& painter)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    if (spool.isEmpty())
        return;
    try {
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    } catch (const VbError& e) {
        qWarning("soccab.inf: %s", qPrintable(e.description));  // the letter prints without its header
    }
    ImpreCxTxt::SobreporCxTxt(painter, 1, 1, spool, 0);  // deletes the spool
}

}  // namespace PaginasTexto
