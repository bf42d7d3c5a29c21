#pragma once
// The page Picture2 of the layout designer and its two rulers. The page draws
// what the model holds (its colour and background picture, then the items back
// to front, the frame, guides, the band and the selection) at 567 twips to the
// centimetre, and turns the pointer into the events of the items and of the
// page: over an item a press, moves (held by the pressed item while a button
// is down), a click after the release over the same item and a double click,
// with the pointer in twips from the item's corner; over the empty page a
// press, moves, a release and a click, with the pointer in centimetres.
#include "layouts/model/CartoesDefModelo.h"

#include <QWidget>
#include <optional>

class PaginaCartoes : public QWidget {
    Q_OBJECT
public:
    static constexpr double PixeisPorCm = CartoesDefModelo::TwipsPorCm / 15.0;

    PaginaCartoes(const CartoesDefModelo& modelo, QWidget* parent);

    std::optional<RefItem> itemEm(QPointF pixeis) const;
    QPointF centimetros(QPointF pixeis) const { return pixeis / PixeisPorCm; }

signals:
    void MouseDown(RefItem item, int botao, QPointF twips);
    void MouseMove(RefItem item, int botoes, QPointF twips, CartoesDefModelo::Ponteiro& ponteiro);
    void Click(RefItem item);
    void DblClick(RefItem item);
    void PaginaDown(int botao, QPointF cm);
    void PaginaMove(int botoes, QPointF cm);
    void PaginaUp(int botao, QPointF cm);
    void PaginaClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointF twipsNoItem(RefItem item, QPointF pixeis) const;

    const CartoesDefModelo& m_modelo;
    std::optional<RefItem> m_premido;
    bool m_paginaPremida = false;
};

// A ruler in millimetres beside the page (Regua1 above it, Regua2 left of it),
// with its red marker.
class ReguaCartoes : public QWidget {
    Q_OBJECT
public:
    ReguaCartoes(const CartoesDefModelo& modelo, bool horizontal, QWidget* parent);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const CartoesDefModelo& m_modelo;
    bool m_horizontal;
};
