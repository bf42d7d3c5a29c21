/*
 * Carries out box plans on a QPainter, one after another, and keeps each drawn plan with its
 * bounds and its flood picture. The kept list is what lets a target that is not a raster image
 * show ANDed fills: the earlier boxes are drawn again into a picture by a second, raster
 * Superficie, and the result is laid over the page. Flood fills read their borders from such a
 * picture too, on raster targets as well. Boxes must therefore come in page order, since a mask or
 * a flood sees only what was drawn before it.
 */
#include "core/print/Superficie.h"

#include "platform/codes/CodeSymbol.h"
#include "platform/color/OleColor.h"
#include "platform/fs/Paths.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double CmPorPolegada = 2.54;
constexpr double PontosImpressora = 600;  // a printer's pen pixel: 1/600 inch
constexpr double PixeisFloodPorCm = 37.8; // a flood fill's pixels, whatever the target's resolution
constexpr double DpiMascara = 300;        // the most a picture of what lies below needs
constexpr double AcrescimoImagem = 0.012;
// Caps each side on its own; an A4 page at 300 dpi takes 2481 by 3508 pixels, well below it.
constexpr int LadoMaximo = 12000;  // pixels of a picture of the page so far

QColor cor(quint32 numero) { return OleColor::toQColor(numero); }
bool branco(const QColor& c) { return c.rgb() == qRgb(255, 255, 255); }

Qt::PenStyle estilo(EstiloLinha e)
{
    switch (e) {
    case EstiloLinha::Tracejada: return Qt::DashLine;
    case EstiloLinha::Pontilhada: return Qt::DotLine;
    case EstiloLinha::TracoPonto: return Qt::DashDotLine;
    case EstiloLinha::TracoPontoPonto: return Qt::DashDotDotLine;
    case EstiloLinha::Continua: break;
    }
    return Qt::SolidLine;
}

QStringList linhas(QString texto)
{
    if (!texto.contains(u'\n') && !texto.contains(u'\r'))
        return {texto};  // the usual box: one line
    // The pair goes first; otherwise its two characters would give two line breaks.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return texto.split(u'\n');
}

// Paints every pixel 4-connected to `inicio` whose colour is not `borda`, as
// a border-bounded flood fill does; the result holds only the painted pixels.
QImage preencher(const QImage& pagina, QPoint inicio, const QColor& borda, const QColor& cor)
{
    const QRgb limite = borda.rgb();
    // A start off the page or on the border colour paints nothing, and the caller gets a null
    // image.
    if (!pagina.rect().contains(inicio) || pagina.pixel(inicio) == limite)
        return {};
    QImage pintado(pagina.size(), QImage::Format_ARGB32_Premultiplied);
    pintado.fill(Qt::transparent);
    // The opaque alpha also serves as the visited mark: even black ink differs from the 0 that
    // `livre` takes for unpainted.
    const QRgb tinta = cor.rgb() | 0xFF000000u;
    // Reads the scan lines as 32-bit pixels, so `pagina` must be in a 32-bit format, as fotografar
    // makes it. Only the exact border colour stops the fill; a blended shade of it does not.
    auto livre = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(pagina.constScanLine(y))[x] != limite &&
               reinterpret_cast<const QRgb*>(pintado.constScanLine(y))[x] == 0;
    };
    QList<QPoint> pilha{inicio};
    while (!pilha.isEmpty()) {
        const QPoint p = pilha.takeLast();
        // A run painted since this point was pushed may already have covered it.
        if (!livre(p.x(), p.y()))
            continue;
        int x0 = p.x(), x1 = p.x();
        while (x0 > 0 && livre(x0 - 1, p.y()))
            --x0;
        while (x1 + 1 < pagina.width() && livre(x1 + 1, p.y()))
            ++x1;
        auto* linha = reinterpret_cast<QRgb*>(pintado.scanLine(p.y()));
        for (int x = x0; x <= x1; ++x)
            linha[x] = tinta;
        for (int y : {p.y() - 1, p.y() + 1}) {
            if (y < 0 || y >= pagina.height())
                continue;
            // Pushes one point for each free stretch touching the run, at its left end: under a
            // run from 0 to 10 with free pixels 3 to 5 and 7 to 9, only 3 and 7 are pushed.
            for (int x = x0; x <= x1; ++x)
                if (livre(x, y) && (x == x0 || !livre(x - 1, y)))
                    pilha.append(QPoint(x, y));
        }
    }
    return pintado;
}

}  // namespace

// Without a document the surface owns its pictures. m_imagens is bound from m_proprias, so
// m_proprias must be declared before it in the class.
Superficie::Superficie(QPainter& painter, ImagensDocumento* documento)
    : m_p(painter), m_proprias(documento ? nullptr : std::make_unique<ImagensDocumento>()),
      m_imagens(documento ? *documento : *m_proprias)
{
    const QPaintDevice* d = painter.device();
    m_porCmX = d->logicalDpiX() / CmPorPolegada;
    m_porCmY = d->logicalDpiY() / CmPorPolegada;
    // Pen widths are counted in 1/600 inch on a paged device, so a pen of 1 is 2 device pixels
    // wide at 1200 dpi; elsewhere it is one pixel.
    m_porPixel = dynamic_cast<const QPagedPaintDevice*>(d) ? d->logicalDpiX() / PontosImpressora : 1;
    m_cmParaDevice = QTransform::fromScale(m_porCmX, m_porCmY);
    m_paginaCm = QRectF(0, 0, d->width() / m_porCmX, d->height() / m_porCmY);
    m_raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
}

// The surface of a replay: plans keep their page centimetres and the transform moves `origemCm` to
// the picture's corner before scaling. With the origin at (2, 3) and 254 dpi, the page point (5,
// 4) falls on pixel (300, 100).
Superficie::Superficie(QPainter& painter, QPointF origemCm, double dpi, double porPixel, ImagensDocumento& imagens)
    : m_p(painter), m_porCmX(dpi / CmPorPolegada), m_porCmY(m_porCmX), m_porPixel(porPixel),
      m_cmParaDevice(QTransform::fromTranslate(-origemCm.x(), -origemCm.y()) *
                     QTransform::fromScale(m_porCmX, m_porCmY)),
      m_raster(true), m_imagens(imagens)
{
    const QPaintDevice* d = painter.device();
    m_paginaCm = QRectF(origemCm, QSizeF(d->width() / m_porCmX, d->height() / m_porCmY));
}

void Superficie::desenhar(const PlanoCaixa& plano) { desenharPlano(plano, nullptr); }

// Later parts cover earlier ones, so the order of the blocks is part of the result. `floodFeito`
// is null for a first drawing; a replay passes the flood kept from that drawing.
void Superficie::desenharPlano(const PlanoCaixa& c, const QImage* floodFeito)
{
    const QRectF caixaCm = QRectF(QPointF(c.esquerda, c.topo), QPointF(c.direita, c.baixo)).normalized();
    const QRectF caixa = m_cmParaDevice.mapRect(caixaCm);
    if (c.arredondado != PlanoCaixa::SemArredondado) {
        const bool dez = c.arredondado == PlanoCaixa::Cantos10;
        // Centimetres become millimetres here, and the final 0.1 turns them back; the rounding
        // inside rectArredondado is thus to whole millimetres.
        rectArredondado(10 * c.esquerdaArredondado, 10 * c.topo, 10 * (c.direita - c.esquerda), 10 * (c.baixo - c.topo),
                        dez ? 10 : 30, dez ? 1 : 2, c.corMoldura, c.corFundo, c.arredondadoTransparente,
                        c.arredondadoMoldura, 0.1);
    }
    if (c.fundo == PlanoCaixa::Opaco) {
        m_p.fillRect(caixa, cor(c.corFundo));
    } else if (c.fundo == PlanoCaixa::Mascara) {
        QPainterPath forma;
        forma.addRect(caixaCm);
        mascara(forma, c.corFundo);
    }
    // Grows with the picture and the text when they are drawn; mascara and fotografar use it to
    // decide whether this box matters to an area.
    QRectF limites = caixaCm;
    if (!c.imagem.isEmpty()) {
        const QRectF area = QRectF(QPointF(c.esquerda, c.topo),
                                   QPointF(c.direita + AcrescimoImagem, c.baixo + AcrescimoImagem)).normalized();
        const QImage figura = imagem(c.imagem, area.size(), c.imagemNoPapel + QSizeF(AcrescimoImagem, AcrescimoImagem));
        if (!figura.isNull() && area.intersects(m_paginaCm)) {
            m_p.save();
            m_p.setRenderHint(QPainter::SmoothPixmapTransform);
            m_p.drawImage(m_cmParaDevice.mapRect(area), figura);
            m_p.restore();
            limites |= area;
        }
    }
    if (c.imprimeTexto && !c.texto.isEmpty()) {
        m_p.setFont(c.fonte);
        m_p.setPen(cor(c.corTexto));
        const QFontMetricsF fm(c.fonte, m_p.device());
        QPointF at = m_cmParaDevice.map(c.posTexto);
        // drawText places the baseline, while posTexto is the top-left corner, so the first line
        // goes down by the ascent.
        at.ry() += fm.ascent();
        for (const QString& linha : linhas(c.texto)) {
            m_p.drawText(at, linha);
            at.ry() += fm.height();
        }
        limites |= QRectF(c.posTexto, c.tamanhoTexto);
    }
    switch (c.codigo) {
    case PlanoCaixa::SemCodigo: break;
    case PlanoCaixa::Ean: CodeSymbol::ean(c.textoCodigo).paint(m_p, caixa); break;
    case PlanoCaixa::Qr: CodeSymbol::qrCode(c.textoCodigo).paint(m_p, caixa); break;
    case PlanoCaixa::EanCobrindo: CodeSymbol::ean(c.textoCodigo).paint(m_p, caixa, true); break;
    }
    if (c.linha) {
        QPen pen(cor(c.corMoldura), std::max(c.larguraLinha, 1.0) * m_porPixel, estilo(c.estiloLinha),
                 c.larguraLinha > 1 ? Qt::RoundCap : Qt::FlatCap);
        tracar(pen, c.linhaMascara, [&] { m_p.drawLine(pt(c.esquerda, c.topo), pt(c.direita, c.baixo)); });
    }
    if (c.moldura) {
        QPen pen(cor(c.corMoldura), m_porPixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        // A frame is ANDed whatever the plan's other flags say, so a white one leaves no mark.
        tracar(pen, true, [&] { m_p.drawRect(caixa); });
    }
    QImage flood;
    if (c.flood) {
        // A replay must not work the flood out again: its picture may cover only part of the page
        // and has another resolution, so the fill could end elsewhere.
        flood = floodFeito ? *floodFeito : calcularFlood(c);
        if (!flood.isNull())
            m_p.drawImage(m_cmParaDevice.mapRect(QRectF(0, 0, flood.width() / PixeisFloodPorCm,
                                                        flood.height() / PixeisFloodPorCm)),
                          flood);
    }
    // Lines and frames reach half their pen beyond the box.
    const double margem = std::max(c.larguraLinha, 1.0) * cmPorPixel() + 0.01;
    // Appended only after the drawing, so that the box's own mask and flood do not find it among
    // the earlier boxes.
    m_desenhadas.append({c, limites.adjusted(-margem, -margem, margem, margem), flood});
}

// `desenho` only issues the drawing calls; pen, brush and composition mode are set around it and
// restored afterwards.
void Superficie::tracar(const QPen& pen, bool mascara, const std::function<void()>& desenho)
{
    if (mascara && branco(pen.color()))
        return;  // ANDed with white, the page stays as it is
    m_p.save();
    m_p.setPen(pen);
    m_p.setBrush(Qt::NoBrush);
    // Over paper and black a plain stroke is what the AND gives; a raster target does the AND itself.
    if (mascara && m_raster)
        m_p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    desenho();
    m_p.restore();
}

// ANDs a shape with the page in one of three ways: directly on a raster target, as a plain fill
// when only paper lies below, or through a picture of what lies below. Yellow FFFF00 under cyan
// 00FFFF gives green 00FF00.
void Superficie::mascara(const QPainterPath& formaCm, quint32 corNumero)
{
    const QColor c = cor(corNumero);
    if (branco(c))
        return;
    const QPainterPath forma = m_cmParaDevice.map(formaCm);
    if (m_raster) {
        m_p.save();
        m_p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        m_p.fillPath(forma, c);
        m_p.restore();
        return;
    }
    const QRectF area = formaCm.boundingRect();
    // A flood counts wherever its box lies, since it can spread far beyond the bounds kept for it.
    const bool algoAbaixo = std::any_of(m_desenhadas.begin(), m_desenhadas.end(), [&](const Desenhada& d) {
        return d.plano.flood || d.limites.intersects(area);
    });
    if (!algoAbaixo) {
        m_p.fillPath(forma, c);  // white paper ANDed with the colour is the colour
        return;
    }
    // The same mask is applied to the copy, which is a raster surface, so this call ends in the
    // direct branch and goes no deeper. The resolution is the target's, but at most 300 dpi.
    const Fotografia foto = fotografar(area, std::min(DpiMascara, m_porCmX * CmPorPolegada),
                                       [&](Superficie& abaixo) { abaixo.mascara(formaCm, corNumero); });
    if (foto.imagem.isNull())
        return;
    m_p.save();
    // Keeps the picture inside the shape, so what surrounds it, such as the corners of a rounded
    // rectangle, stays as first drawn; intersecting respects a clip already set.
    m_p.setClipPath(forma, Qt::IntersectClip);
    m_p.drawImage(m_cmParaDevice.mapRect(foto.areaCm), foto.imagem);
    m_p.restore();
}

// Redraws the earlier boxes that touch the area on white paper, then lets `depois` draw on top. An
// area off the page gives a null picture, which callers must check.
Superficie::Fotografia Superficie::fotografar(const QRectF& areaCm, double dpi,
                                              const std::function<void(Superficie&)>& depois) const
{
    const QRectF area = areaCm.intersected(m_paginaCm);
    const double porCm = dpi / CmPorPolegada;
    const QSize pixeis(std::min(LadoMaximo, int(std::ceil(area.width() * porCm))),
                       std::min(LadoMaximo, int(std::ceil(area.height() * porCm))));
    if (area.isEmpty() || pixeis.isEmpty())
        return {};
    QImage imagem(pixeis, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    // Fonts are sized in points, so the image must state its resolution for text to come out at
    // the right size: 300 dpi is 11811 dots per metre.
    const int pontosPorMetro = int(std::lround(dpi / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    QPainter p(&imagem);
    // The pen pixel is converted through centimetres, so strokes are as wide on the copy as on the
    // target.
    Superficie abaixo(p, area.topLeft(), dpi, cmPorPixel() * porCm, m_imagens);
    for (const Desenhada& d : m_desenhadas)
        if (d.plano.flood || d.limites.intersects(area))
            abaixo.desenharPlano(d.plano, &d.flood);
    if (depois)
        depois(abaixo);
    p.end();
    // The area is worked out again from the whole pixels: rounding up makes it slightly larger
    // than asked, and the side limit can make it smaller. Returning the asked area would stretch
    // the picture.
    return {imagem, QRectF(area.topLeft(), QSizeF(pixeis.width() / porCm, pixeis.height() / porCm))};
}

// The picture starts at the page's corner with 37.8 pixels to the centimetre, so pixelFlood
// indexes it directly: a box at 2 cm by 3 cm starts at pixel (76, 113). The frame colour is the
// border and the background colour the ink.
QImage Superficie::calcularFlood(const PlanoCaixa& c) const
{
    const QRectF pagina(QPointF(0, 0), m_paginaCm.bottomRight());
    const Fotografia foto = fotografar(pagina, PixeisFloodPorCm * CmPorPolegada, {});
    return foto.imagem.isNull() ? QImage() : preencher(foto.imagem, c.pixelFlood, cor(c.corMoldura), cor(c.corFundo));
}

// With a print resolution set, the size comes from the box at 100 %, so it does not change with
// the zoom; otherwise the finer axis of the target decides.
QImage Superficie::imagem(const QString& caminho, QSizeF cm, QSizeF papelCm)
{
    // A document shown before it is printed: the size the printer needs, on the screen too.
    const QSize pixeis = m_imagens.porCmImpressao > 0 ? ImagemAoTamanho::Pixeis(papelCm, m_imagens.porCmImpressao)
                                                      : ImagemAoTamanho::Pixeis(cm, std::max(m_porCmX, m_porCmY));
    return m_imagens.cache.ler(Paths::resolve(caminho), pixeis, ImagemAoTamanho::Forma::Esticada);
}

void Superficie::rectArredondado(double esquerda, double topo, double largura, double altura, double cantos,
                                 double caneta, quint32 corMoldura, quint32 corFundo, bool transparente, bool moldura,
                                 double cmPorUnidade)
{
    const double X = std::nearbyint(esquerda), Y = std::nearbyint(topo);
    const double W = std::nearbyint(largura), H = std::nearbyint(altura), P = std::nearbyint(cantos);
    // The sum is infinite or not a number as soon as one term is, so one test covers all four.
    if (!(P > 0) || !std::isfinite(X + Y + W + H))
        return;
    // The radius is a percentage of the shorter side: 30 on a 40 by 20 rectangle gives 6. A tiny
    // box, or one with reversed edges, would give 0 or less and gets 1.
    double R = std::nearbyint(P * std::min(W, H) / 100);
    if (!(R > 0))
        R = 1;
    QPainterPath fundo;
    fundo.addRect(QRectF(QPointF(X, Y + R), QPointF(X + W, Y + H - R)).normalized());
    QPainterPath outro;
    outro.addRect(QRectF(QPointF(X + R, Y), QPointF(X + W - R, Y + H)).normalized());
    // United rather than just added: under the path's default odd-even rule, overlapping parts
    // would cancel out and leave holes.
    fundo = fundo.united(outro);
    const QPointF centros[] = {{X + R, Y + R}, {X + W - R, Y + R}, {X + R, Y + H - R}, {X + W - R, Y + H - R}};
    for (const QPointF& centro : centros) {
        QPainterPath circulo;
        circulo.addEllipse(centro, R, R);
        fundo = fundo.united(circulo);
    }
    const QTransform paraCm = QTransform::fromScale(cmPorUnidade, cmPorUnidade);
    // mascara takes centimetres and maps them itself, whereas the plain fill needs device
    // coordinates.
    if (transparente)
        mascara(paraCm.map(fundo), corFundo);
    else
        m_p.fillPath(m_cmParaDevice.map(paraCm.map(fundo)), cor(corFundo));
    if (!moldura)
        return;
    QPainterPath borda;
    borda.moveTo(X, Y + R);
    borda.lineTo(X, Y + H - R);
    borda.moveTo(X + R, Y);
    borda.lineTo(X + W - R, Y);
    borda.moveTo(X + R, Y + H);
    borda.lineTo(X + W - R, Y + H);
    borda.moveTo(X + W, Y + R);
    borda.lineTo(X + W, Y + H - R);
    // Quarter arcs, counter-clockwise from the direction of growing x as seen on the page.
    const struct { QPointF centro; double inicio; } arcos[] = {
        {centros[0], 90}, {centros[1], 0}, {centros[2], 180}, {centros[3], 270}};
    for (const auto& a : arcos) {
        const QRectF quadrado(a.centro - QPointF(R, R), QSizeF(2 * R, 2 * R));
        // Moves to the arc's start first; arcTo alone would join it to the previous piece with a
        // straight line.
        borda.arcMoveTo(quadrado, a.inicio);
        borda.arcTo(quadrado, a.inicio, 90);
    }
    const QPen pen(cor(corMoldura), std::max(caneta, 1.0) * m_porPixel);
    // Not ANDed, so a white outline does show here, unlike a box's frame.
    tracar(pen, false, [&] { m_p.drawPath(m_cmParaDevice.map(paraCm.map(borda))); });
}
