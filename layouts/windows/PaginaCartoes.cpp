/*
 * Paints the card page and its rulers from the model and turns pointer events into signals,
 * leaving the model itself unchanged. Painting and hit testing walk the same order list at the
 * same scale, one forwards and the other backwards, so the item painted last is the first one the
 * pointer finds. A press is remembered either as an item or as the empty page; moves and the
 * release read that state to choose their signal, and the release clears it. Both widgets hold the
 * model by reference, so it must outlive them.
 */
#include "layouts/windows/PaginaCartoes.h"

#include "core/windows/PinturaDesenho.h"
#include "platform/color/OleColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// 15 twips make a pixel here, so at 567 twips to the centimetre this is 37.8 pixels.
constexpr double Px = PaginaCartoes::PixeisPorCm;
const QColor Vermelho(0xFF, 0, 0);

// Packs the buttons into bits: left 1, right 2, both 3. Other buttons give 0, so a drag with the
// middle button counts as a move with none down.
int botoes(Qt::MouseButtons b) { return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0); }

QPen pontilhado() { return QPen(Vermelho, 1, Qt::DotLine); }

}  // namespace

PaginaCartoes::PaginaCartoes(const CartoesDefModelo& modelo, QWidget* parent) : QWidget(parent), m_modelo(modelo)
{
    setObjectName(QStringLiteral("Picture2"));
    // A click on the page takes the focus from the boxes, so the keys that follow are the page's.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // Qt does not clear the background under this attribute, so paintEvent has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Walks the drawing order from the front backwards, so the topmost visible item wins where two
// overlap. An entry whose index lies beyond its list is passed over, and nullopt means the empty
// page.
std::optional<RefItem> PaginaCartoes::itemEm(QPointF pixeis) const
{
    const QList<ObjectoPagina>& ordem = m_modelo.ordem();
    for (auto o = ordem.crbegin(); o != ordem.crend(); ++o) {
        // Outlines and pictures of text items take no pointer: it reaches the label.
        RefItem r;
        if (o->tipo == ObjectoPagina::Rotulo && o->n < m_modelo.textos().size() && m_modelo.textos()[o->n].x.Visible)
            r = {u'T', o->n};
        else if (o->tipo == ObjectoPagina::Foto && o->n < m_modelo.fotos().size() && m_modelo.fotos()[o->n].Visible)
            r = {u'F', o->n};
        else
            continue;
        if (PinturaDesenho::rectangulo(m_modelo.lugar(r), Px).contains(pixeis))
            return r;
    }
    return std::nullopt;
}

// Pixels from the item's top left corner times 15: a pointer 10 pixels to its right gives x = 150.
// The values go negative when a drag leaves the item on the left or the top.
QPointF PaginaCartoes::twipsNoItem(RefItem item, QPointF pixeis) const
{
    return (pixeis - PinturaDesenho::rectangulo(m_modelo.lugar(item), Px).topLeft()) * 15.0;
}

void PaginaCartoes::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), OleColor::toQColor(m_modelo.corPagina()));
    PinturaDesenho::imagem(p, QRectF(rect()), m_modelo.imagemPagina());
    for (const ObjectoPagina& o : m_modelo.ordem()) {
        if (o.tipo == ObjectoPagina::Foto) {
            if (o.n < m_modelo.fotos().size() && m_modelo.fotos()[o.n].Visible) {
                const ItemFoto& f = m_modelo.fotos()[o.n];
                PinturaDesenho::imagem(p, PinturaDesenho::rectangulo(f.lugar, Px), f.imagem);
            }
            continue;
        }
        // An order entry may name a text that the list does not hold; this test must come before
        // the indexing below.
        if (o.n >= m_modelo.textos().size())
            continue;
        const TextoCartao& t = m_modelo.textos()[o.n];
        const QRectF r = PinturaDesenho::rectangulo(t.x.lugar, Px);
        if (o.tipo == ObjectoPagina::Imagem && t.imgCpVisivel && t.x.Visible)
            PinturaDesenho::imagem(p, r, t.imgCp);
        else if (o.tipo == ObjectoPagina::Rotulo && t.x.Visible)
            PinturaDesenho::texto(p, r, t.x);
        else if (o.tipo == ObjectoPagina::Moldura && t.x.molduraVisivel && t.x.Visible)
            PinturaDesenho::moldura(p, PinturaDesenho::rectangulo(t.x.moldura, Px), t.x.molduraCor);
    }
    if (m_modelo.ChBx7()) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so
        // without the -1 they would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(pontilhado());
    p.setBrush(Qt::NoBrush);
    for (int n : {21, 23})
        if (const Guia g = m_modelo.Line(n); g.visivel)
            p.drawLine(QPointF(g.pos * Px, 0), QPointF(g.pos * Px, height()));
    for (int n : {22, 24})
        if (const Guia g = m_modelo.Line(n); g.visivel)
            p.drawLine(QPointF(0, g.pos * Px), QPointF(width(), g.pos * Px));
    if (m_modelo.Shape16Visivel())
        p.drawRect(PinturaDesenho::rectangulo(m_modelo.Shape16(), Px));
    if (m_modelo.SeleccaoVisivel()) {
        const QRectF s = PinturaDesenho::rectangulo(m_modelo.Shape5(), Px);
        p.drawRect(s);
        PinturaDesenho::pegas(p, s, CartoesDefModelo::Pega / 15.0, QColor(0, 0, 0x80), Vermelho);
    }
}

void PaginaCartoes::mousePressEvent(QMouseEvent* event)
{
    // Exactly one of the two states is set by a press, and the later moves and the release depend
    // on that.
    m_premido = itemEm(event->position());
    m_paginaPremida = !m_premido;
    if (m_premido)
        emit MouseDown(*m_premido, botoes(event->button()), twipsNoItem(*m_premido, event->position()));
    else
        emit PaginaDown(botoes(event->button()), centimetros(event->position()));
}

void PaginaCartoes::mouseMoveEvent(QMouseEvent* event)
{
    const int b = botoes(event->buttons());
    if (b && m_paginaPremida) {
        emit PaginaMove(b, centimetros(event->position()));
        return;
    }
    // With a button down the pressed item keeps the moves even when the pointer has left it;
    // otherwise the item under the pointer gets them.
    const std::optional<RefItem> item = b && m_premido ? m_premido : itemEm(event->position());
    if (!item) {
        unsetCursor();
        emit PaginaMove(b, centimetros(event->position()));
        return;
    }
    auto ponteiro = CartoesDefModelo::Ponteiro::Inalterado;
    // The listener answers through the ponteiro reference, so it must run directly within the
    // emit; with no answer the cursor stays as it is.
    emit MouseMove(*item, b, twipsNoItem(*item, event->position()), ponteiro);
    switch (ponteiro) {
    case CartoesDefModelo::Ponteiro::OesteEste: setCursor(Qt::SizeHorCursor); break;
    case CartoesDefModelo::Ponteiro::NorteSul: setCursor(Qt::SizeVerCursor); break;
    case CartoesDefModelo::Ponteiro::Mover: setCursor(Qt::SizeAllCursor); break;
    case CartoesDefModelo::Ponteiro::Inalterado: break;
    }
}

void PaginaCartoes::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is cleared before any signal goes out, so a slot that comes back into this widget
    // finds no press held.
    const std::optional<RefItem> premido = std::exchange(m_premido, std::nullopt);
    const bool pagina = std::exchange(m_paginaPremida, false);
    if (pagina) {
        emit PaginaUp(botoes(event->button()), centimetros(event->position()));
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit PaginaClick();
        return;
    }
    if (premido && event->button() == Qt::LeftButton && itemEm(event->position()) == premido)
        emit Click(*premido);
}

void PaginaCartoes::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here and not in mousePressEvent, so no press is
    // held and the release that follows emits neither Click nor PaginaClick.
    if (const std::optional<RefItem> item = itemEm(event->position()); item && event->button() == Qt::LeftButton)
        emit DblClick(*item);
}

// ---------------------------------------------------------------- rulers

ReguaCartoes::ReguaCartoes(const CartoesDefModelo& modelo, bool horizontal, QWidget* parent)
    : QWidget(parent), m_modelo(modelo), m_horizontal(horizontal)
{
    setObjectName(horizontal ? QStringLiteral("Regua1") : QStringLiteral("Regua2"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReguaCartoes::paintEvent(QPaintEvent*)
{
    constexpr double PxMm = Px / 10;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF5, 0xF5, 0xE9));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(6);
    p.setFont(f);
    p.setPen(Qt::black);
    const double comprimento = (m_horizontal ? width() : height()) / PxMm;
    const auto linha = [&](double m, double a, double b) {
        if (m_horizontal)
            p.drawLine(QPointF(m * PxMm, a * PxMm), QPointF(m * PxMm, b * PxMm));
        else
            p.drawLine(QPointF(a * PxMm, m * PxMm), QPointF(b * PxMm, m * PxMm));
    };
    // The scale's zero stands 4 mm into the ruler, or 5 mm on the vertical one because of the + 1
    // below. At m = 14, desde is 10 and the label reads 1, the centimetre.
    for (int m = 4; m <= comprimento; ++m) {
        const int desde = m - 4;
        if (m_horizontal) {
            linha(m, 2.2, 3.0);
            if (desde % 5 == 0)
                linha(m, 2.2, 3.8);
            if (desde % 10 == 0) {
                linha(m, 2.2, 4.5);
                p.drawText(QPointF((m - 1) * PxMm, 2.0 * PxMm), QString::number(desde / 10));
            }
        } else {
            const double y = m + 1;
            linha(y, 3, 5);
            if (desde % 5 == 0)
                linha(y, 2, 5);
            if (desde % 10 == 0)
                p.drawText(QPointF(0, (y - 1.5) * PxMm + 6), QString::number(desde / 10));
        }
    }
    // The marker's position is scaled by PxMm, so it is in millimetres, while the page's guides
    // are in centimetres.
    const Guia marcador = m_modelo.Line(m_horizontal ? 12 : 13);
    p.setPen(QPen(QColor(0xFF, 0, 0), 1));
    if (m_horizontal)
        p.drawLine(QPointF(marcador.pos * PxMm, 0), QPointF(marcador.pos * PxMm, height()));
    else
        p.drawLine(QPointF(0, marcador.pos * PxMm), QPointF(width(), marcador.pos * PxMm));
}

void ReguaCartoes::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Click();
}
