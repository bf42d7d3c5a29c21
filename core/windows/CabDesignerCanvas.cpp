/*
 * Paints the designer model's objects and tests the pointer against the same order and the same
 * rectangles, so that hits agree with what is on screen. The model is held by const reference and
 * read afresh at each paint and pointer event; changes to it are left to whoever handles the
 * signals. A press records the item hit, or that nothing was hit, the moves that follow go to that
 * item while a button is held, and the release clears the record before deciding whether there was
 * a click.
 */
#include "core/windows/CabDesignerCanvas.h"

#include "core/windows/PinturaDesenho.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double PixeisPorCm = CabDesignerModelo::TwipsPorCm / Twips::PerPixel;

// Buttons as the controls number them: 1 left, 2 right, 4 middle.
int botoes(Qt::MouseButtons b)
{
    // The values add up: left and right held together give 3, and a move with no button held gives
    // 0.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

CabDesignerCanvas::CabDesignerCanvas(const CabDesignerModelo& modelo, QWidget* parent)
    : QWidget(parent), m_modelo(modelo)
{
    setObjectName(QStringLiteral("Picture2"));
    // Without tracking Qt reports moves only while a button is held, and the pointer shape could
    // not change on hovering.
    setMouseTracking(true);
    // Qt may skip erasing the background because paintEvent fills the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF CabDesignerCanvas::rectangulo(const LugarCm& l) const { return PinturaDesenho::rectangulo(l, PixeisPorCm); }

std::optional<RefItem> CabDesignerCanvas::itemEm(QPointF pixeis) const
{
    // The list runs back to front, so the reverse walk meets the topmost item first. An invisible
    // item is skipped and lets the pointer through to the one below it.
    const QList<ObjectoCanvas>& ordem = m_modelo.ordem();
    for (auto o = ordem.crbegin(); o != ordem.crend(); ++o) {
        // The frame rectangles and selection shapes take no pointer: it reaches what lies below.
        RefItem r;
        if (o->tipo == ObjectoCanvas::Rotulo && o->n < m_modelo.textos().size() && m_modelo.textos()[o->n].Visible)
            r = {u'T', o->n};
        else if (o->tipo == ObjectoCanvas::Foto && o->n < m_modelo.fotos().size() && m_modelo.fotos()[o->n].Visible)
            r = {u'F', o->n};
        else
            continue;
        if (rectangulo(m_modelo.lugar(r)).contains(pixeis))
            return r;
    }
    return std::nullopt;
}

QPointF CabDesignerCanvas::twipsNoItem(RefItem item, QPointF pixeis) const
{
    // A held item keeps receiving moves outside its box, so the offset can be negative or exceed
    // the item's size.
    return (pixeis - rectangulo(m_modelo.lugar(item)).topLeft()) * Twips::PerPixel;
}

void CabDesignerCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_modelo.imagemFundo().isNull())
        p.drawImage(QRectF(rect()), m_modelo.imagemFundo());
    const double pega = CabDesignerModelo::Pega / Twips::PerPixel;
    for (const ObjectoCanvas& o : m_modelo.ordem()) {
        switch (o.tipo) {
        case ObjectoCanvas::Rotulo: {
            if (o.n >= m_modelo.textos().size() || !m_modelo.textos()[o.n].Visible)
                break;
            const ItemTexto& t = m_modelo.textos()[o.n];
            PinturaDesenho::texto(p, rectangulo(t.lugar), t);
            break;
        }
        case ObjectoCanvas::Moldura: {
            if (o.n >= m_modelo.textos().size() || !m_modelo.textos()[o.n].molduraVisivel)
                break;
            const ItemTexto& t = m_modelo.textos()[o.n];
            PinturaDesenho::moldura(p, rectangulo(t.moldura), t.molduraCor);
            break;
        }
        case ObjectoCanvas::Foto: {
            if (o.n >= m_modelo.fotos().size() || !m_modelo.fotos()[o.n].Visible)
                break;
            const ItemFoto& f = m_modelo.fotos()[o.n];
            PinturaDesenho::imagem(p, rectangulo(f.lugar), f.imagem);
            break;
        }
        case ObjectoCanvas::Pega: {
            if (!m_modelo.pegasVisiveis())
                break;
            const QRectF s = rectangulo(m_modelo.seleccao());
            // Number 5 is the dotted outline of the selection; the other numbers are its corner
            // squares.
            if (o.n == 5) {
                p.setPen(QPen(QColor(0x1B, 0x3A, 0x5C), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(s);
                break;
            }
            // Odd numbers lie on the left and even ones on the right, 1 and 2 above and the rest
            // below. Number 3 thus starts at left minus the handle size and at the bottom edge,
            // touching the selection's corner from outside.
            const QPointF canto(o.n % 2 ? s.left() - pega : s.right(), o.n <= 2 ? s.top() - pega : s.bottom());
            p.fillRect(QRectF(canto, QSizeF(pega, pega)), QColor(0x1B, 0x3A, 0x5C));
            break;
        }
        }
    }
}

void CabDesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    m_premido = itemEm(event->position());
    m_vazioPremido = !m_premido;
    if (m_premido)
        emit MouseDown(*m_premido, botoes(event->button()), twipsNoItem(*m_premido, event->position()));
}

void CabDesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // A press on the empty canvas captures nothing, so items passed over during such a drag still
    // get moves, with the button bits set.
    const std::optional<RefItem> item = event->buttons() && m_premido ? m_premido : itemEm(event->position());
    if (!item) {
        unsetCursor();
        return;
    }
    auto ponteiro = CabDesignerModelo::Ponteiro::Inalterado;
    // The answer comes back through the reference, so the handler must run before emit returns, as
    // it does in a direct connection.
    emit MouseMove(*item, botoes(event->buttons()), twipsNoItem(*item, event->position()), ponteiro);
    switch (ponteiro) {
    case CabDesignerModelo::Ponteiro::OesteEste: setCursor(Qt::SizeHorCursor); break;
    case CabDesignerModelo::Ponteiro::NorteSul: setCursor(Qt::SizeVerCursor); break;
    case CabDesignerModelo::Ponteiro::Mover: setCursor(Qt::SizeAllCursor); break;
    case CabDesignerModelo::Ponteiro::Inalterado: break;
    }
}

void CabDesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Both records are cleared for whichever button was released and before any signal goes out,
    // so a handler finds no press pending.
    const std::optional<RefItem> premido = std::exchange(m_premido, std::nullopt);
    const bool vazio = std::exchange(m_vazioPremido, false);
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<RefItem> aqui = itemEm(event->position());
    // A drag that ends elsewhere raises neither click. The test against the canvas rectangle is
    // needed because Qt delivers the release to the pressed widget even when the pointer has left
    // it.
    if (premido && aqui == premido)
        emit Click(*premido);
    else if (vazio && !aqui && rect().contains(event->position().toPoint()))
        emit ClickVazio();
}

// The press record stays empty here, so the release that ends the double click raises no further
// Click.
void CabDesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no new press: only the double click.
    if (const std::optional<RefItem> item = itemEm(event->position()); item && event->button() == Qt::LeftButton)
        emit DblClick(*item);
}
