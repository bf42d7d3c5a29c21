#pragma once
// Carries out box plans (PlanoCaixa) on an active painter. Everything is drawn
// as vectors (sharp, searchable PDF) except where the result depends on what
// already lies on the page: a fill ANDed over drawn content and a flood fill
// are worked out on a picture of the page so far (the boxes drawn on it,
// replayed) and that picture is drawn. On a raster target the AND is done in
// place. A picture box is decoded at the size it is drawn, at the target's
// resolution, or at the size it is printed for a document shown in the preview
// (ImagensDocumento), which keeps them.
#include "core/print/ImagensDocumento.h"
#include "core/print/PlanoCaixa.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <memory>

class QPainter;
class QPen;

class Superficie {
public:
    // On a paged device (a printer) one pixel of a pen is 1/600 inch; on a
    // picture one of its dots. The pictures go to `documento`'s, or else to
    // the surface's own.
    explicit Superficie(QPainter& painter, ImagensDocumento* documento = nullptr);

    void desenhar(const PlanoCaixa& plano);
    // A new sheet: nothing drawn lies below any more.
    void novaPagina() { m_desenhadas.clear(); }

    // A rounded rectangle in a unit of `cmPorUnidade` centimetres (see ImpreCxTxt::DesenharRectArredondado).
    void rectArredondado(double esquerda, double topo, double largura, double altura, double cantos, double caneta,
                         quint32 corMoldura, quint32 corFundo, bool transparente, bool moldura, double cmPorUnidade);
    double cmPorPixel() const { return m_porPixel / m_porCmX; }

private:
    struct Desenhada {
        PlanoCaixa plano;
        QRectF limites;  // cm
        QImage flood;    // what a flood fill painted, over the whole page
    };
    // A picture of `areaCm` at `dpi` with `desenhadas` replayed on it.
    Superficie(QPainter& painter, QPointF origemCm, double dpi, double porPixel, ImagensDocumento& imagens);
    void desenharPlano(const PlanoCaixa& c, const QImage* floodFeito);
    struct Fotografia {
        QImage imagem;
        QRectF areaCm;
    };
    Fotografia fotografar(const QRectF& areaCm, double dpi, const std::function<void(Superficie&)>& depois) const;
    // Fills `formaCm` with `cor` ANDed with what is below.
    void mascara(const QPainterPath& formaCm, quint32 cor);
    // Strokes with `pen`; ANDed with the page when `mascara`.
    void tracar(const QPen& pen, bool mascara, const std::function<void()>& desenho);
    QImage calcularFlood(const PlanoCaixa& c) const;
    // The picture of `caminho` for a box of `cm` as drawn, `papelCm` as printed.
    QImage imagem(const QString& caminho, QSizeF cm, QSizeF papelCm);
    QPointF pt(double x, double y) const { return m_cmParaDevice.map(QPointF(x, y)); }

    QPainter& m_p;
    double m_porCmX, m_porCmY;
    double m_porPixel;  // device units of a pen pixel
    QTransform m_cmParaDevice;
    QRectF m_paginaCm;
    bool m_raster;
    std::unique_ptr<ImagensDocumento> m_proprias;  // when no document's are given
    ImagensDocumento& m_imagens;
    QList<Desenhada> m_desenhadas;
};
