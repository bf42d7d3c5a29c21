#include "core/richtext/PaginasTexto.h"

#include "core/files/GerirFicheiros.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/FicheiroImpresso.h"
#include "core/print/ImagensDoTrabalho.h"
#include "core/print/ImpreCxTxt.h"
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

namespace {

// The lines on this page of a paragraph that began on an earlier one, drawn
// one by one: the text layout, asked for the page, also draws the line just
// above its clip, and that line (clipped from sight) would still be text of
// this page in a PDF, found by search and copy. Returns where the layout may
// take over: below that paragraph, or the page's top when none crosses it.
double ParagrafoVindoDeTras(QPainter& painter, QTextDocument& d, double topo, double fundo)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (d.frameAt(b.position()) != d.rootFrame())
            continue;  // inside a table: left to the layout
        const QRectF r = d.documentLayout()->blockBoundingRect(b);
        if (r.top() >= topo)
            break;
        const QTextLayout* linhas = b.layout();
        if (linhas->lineCount() == 0)
            continue;
        // A line moved to the next page lies below the block's rectangle, which
        // counts only the lines' heights: the last line says where it ends.
        const QTextLine ultima = linhas->lineAt(linhas->lineCount() - 1);
        const double fim = r.top() + ultima.y() + ultima.height();
        if (fim <= topo)
            continue;
        for (int i = 0; i < linhas->lineCount(); ++i) {
            const QTextLine l = linhas->lineAt(i);
            const double y = r.top() + l.y();
            if (y >= topo && y < fundo)
                l.draw(&painter, r.topLeft());
        }
        return fim;
    }
    return topo;
}

}  // namespace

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
        const double topo = p * rect.height(), fundo = topo + rect.height();
        painter.setPen(Qt::black);
        const double resto = p > 0 ? ParagrafoVindoDeTras(painter, *d, topo, fundo) : topo;
        // Lines of the pages before and after touch this page's edges; half a
        // device pixel keeps them off it (clipped from sight, they would still
        // be text in a PDF).
        if (resto < fundo) {
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, resto, rect.width(), fundo - resto).adjusted(0, 0.5, 0, -0.5);
            ctx.palette.setColor(QPalette::Text, Qt::black);
            d->documentLayout()->draw(&painter, ctx);
        }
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
    FicheiroImpresso ficheiro(impressora);  // outlives the painter: it names the printer's file again
    QPainter painter;
    if (!printHost().impressoraDisponivel(impressora) || !painter.begin(&impressora)) {
        printHost().semImpressao(SemImpressora);
        return r;
    }
    Desenhar(painter, impressora, paginacao, false, sobreporPrimeira);
    painter.end();
    r.falha = ficheiro.concluir();
    if (!r.falha)
        r.paginas = paginacao.paginas;
    return r;
}

std::function<void(QPainter&)> CabecalhoColectividade()
{
    const Cabecos_Func::Cabecalho cabecalho(QStringLiteral("soccab.inf"));
    ImagensDoTrabalho imagens;
    if (Failure f = imagens.falha(cabecalho.caixas({}, 1)))
        throw RaisedFailure(f);
    return [cabecalho](QPainter& painter) {
        const QString spool = GerirFicheiros::FicheiroTemporario();
        if (spool.isEmpty())
            return;
        try {
            ImpreCxTxt::GravarCxTxt(cabecalho.caixas(spool, 1));
        } catch (const VbError& e) {
            // The header was read; only its private spool could not be written.
            qWarning("soccab.inf: %s", qPrintable(e.description));
        }
        ImpreCxTxt::SobreporCxTxt(painter, 1, 1, spool, 0);  // deletes the spool
    };
}

}  // namespace PaginasTexto
