#pragma once
// The canvas Picture2 of the page-header designer: it draws the design the
// model holds (the background picture, then labels, frame rectangles, pictures
// and selection shapes back to front) at its real size, 567 twips to the
// centimetre, and turns the pointer into the items' events: a press, moves
// (captured by the pressed item while a button is held), a click after the
// release over the same item, a double click, and a click on the empty canvas.
// Positions reach the handlers in twips from the item's top-left corner.
#include "core/headers/CabDesignerModelo.h"

#include <QWidget>
#include <optional>

class CabDesignerCanvas : public QWidget {
    Q_OBJECT
public:
    CabDesignerCanvas(const CabDesignerModelo& modelo, QWidget* parent);

    // The item drawn on top at a point of the canvas (pixels), if any.
    std::optional<RefItem> itemEm(QPointF pixeis) const;
    // An item's box on the canvas, in pixels.
    QRectF rectangulo(const LugarCm& lugar) const;

signals:
    void MouseDown(RefItem item, int botao, QPointF twips);
    // The handler answers with the pointer shape the item asks for.
    void MouseMove(RefItem item, int botoes, QPointF twips, CabDesignerModelo::Ponteiro& ponteiro);
    void Click(RefItem item);
    void DblClick(RefItem item);
    void ClickVazio();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointF twipsNoItem(RefItem item, QPointF pixeis) const;

    const CabDesignerModelo& m_modelo;
    std::optional<RefItem> m_premido;  // the item holding the pointer while a button is down
    bool m_vazioPremido = false;
};
