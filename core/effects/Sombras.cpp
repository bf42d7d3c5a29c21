#include "core/effects/Sombras.h"

#include "core/effects/OpcoesEfeitos.h"
#include "platform/Failure.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace {

const int Desvio = Twips::toPixels(100);  // the shadow's offset

// The switch; when its file cannot be read the user is told why over the
// window, which goes on without the effect: a shadow states no figure, and a
// query panel that could not be shown for it would leave the window unusable.
bool ligados(QWidget& janela)
{
    try {
        return OpcoesEfeitos::Ler().efeitosLigados();
    } catch (const RaisedFailure& e) {
        MsgBox::critical(&janela, e.failure.text);
        return false;
    }
}

QImage paraTamanho(const QImage& img, QSize size)
{
    return img.size() == size ? img : img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Paints `captura`, stretched to `esticada`, into the box with its origin at
// `origem` (in the box), combined with the box's colour when `misturar`.
void pintar(QLabel& caixa, const QImage& captura, QPoint origem, QSize esticada, bool misturar)
{
    QImage fundo(caixa.size(), QImage::Format_RGB32);
    fundo.fill(caixa.palette().color(QPalette::Window));
    {
        QPainter p(&fundo);
        p.drawImage(QRect(origem, esticada), captura);
    }
    if (misturar)
        fundo = Efeitos::MisturarCopia(fundo, caixa.palette().color(QPalette::Window).rgb());
    caixa.setPixmap(QPixmap::fromImage(fundo));
}

void sombra(QLabel& caixa, QWidget& alvo, QWidget& janela, QPoint posicao, bool processar, bool misturar)
{
    caixa.setGeometry(QRect(posicao, alvo.size()));
    caixa.hide();
    if (processar)
        QCoreApplication::processEvents();
    const QImage captura = Cap_Pictures_Screen_Mod::CapturarJanela(janela);
    pintar(caixa, captura, -caixa.pos(), janela.size(), misturar);
    caixa.show();
    caixa.raise();
    alvo.raise();
    if (processar)
        QCoreApplication::processEvents();
}

// Keeps a panel's shadow under it: wherever the panel moves or grows (a
// window's resize rule centres its panels) the shadow goes along and is
// painted again from what then lies behind it; when the panel hides, so does
// its shadow. One per shadow box, watching the panel it last shadowed.
class Seguidor : public QObject {
public:
    Seguidor(QLabel& caixa, QWidget& janela) : QObject(&caixa), m_caixa(caixa), m_janela(&janela)
    {
        setObjectName(QStringLiteral("SeguidorSombra"));
    }

    static void seguir(QLabel& caixa, QWidget& painel, QWidget& janela)
    {
        auto* s = caixa.findChild<Seguidor*>(QStringLiteral("SeguidorSombra"), Qt::FindDirectChildrenOnly);
        if (!s)
            s = new Seguidor(caixa, janela);
        if (s->m_painel)
            s->m_painel->removeEventFilter(s);
        s->m_painel = &painel;
        s->m_janela = &janela;
        painel.installEventFilter(s);
        caixa.setProperty("shadowOf", QVariant::fromValue(static_cast<QWidget*>(&painel)));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_painel)
            return false;
        if (e->type() == QEvent::Hide) {
            m_caixa.hide();
        } else if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !m_caixa.isHidden()) {
            m_caixa.setGeometry(QRect(m_painel->pos() + QPoint(-Desvio, Desvio), m_painel->size()));
            if (!m_pendente) {  // painted again once the resize has placed everything
                m_pendente = true;
                QTimer::singleShot(0, this, [this] {
                    m_pendente = false;
                    if (m_painel && m_janela && !m_caixa.isHidden() && !m_painel->isHidden())
                        repintar();
                });
            }
        }
        return false;
    }

private:
    void repintar()
    {
        m_caixa.hide();
        pintar(m_caixa, Cap_Pictures_Screen_Mod::CapturarJanela(*m_janela), -m_caixa.pos(), m_janela->size(), true);
        m_caixa.show();
        m_caixa.raise();
        m_painel->raise();
    }

    QLabel& m_caixa;
    QPointer<QWidget> m_painel, m_janela;
    bool m_pendente = false;
};

// A frame painted over its window, letting clicks through.
class Moldura : public QWidget {
public:
    Moldura(QWidget& janela, QColor clara, QColor escura, int largura)
        : QWidget(&janela), m_clara(clara), m_escura(escura), m_largura(largura)
    {
        setObjectName(QStringLiteral("Moldura3D"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        janela.installEventFilter(this);
        setGeometry(janela.rect());
        show();
        raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height(), k = m_largura;
        p.fillRect(0, 0, w, k, m_clara);
        p.fillRect(0, 0, k, h, m_clara);
        p.fillRect(w - k, 0, k, h, m_escura);
        p.fillRect(0, h - k, w, k, m_escura);
    }

private:
    QColor m_clara, m_escura;
    int m_largura;
};

QColor corOle(double valor)
{
    const quint32 v = static_cast<quint32>(valor);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

}  // namespace

namespace Sombras {

void SombraPainel(QLabel& caixa, QWidget& painel, QWidget& janela)
{
    if (!ligados(janela))
        return;
    sombra(caixa, painel, janela, painel.pos() + QPoint(-Desvio, Desvio), false, true);
    Seguidor::seguir(caixa, painel, janela);
}

void SombraJanela(QLabel& caixa, QWidget& filha, QWidget& dona)
{
    // A child window is shown as designed or not at all: the switch's failure
    // reaches the owner, which takes the child back.
    if (!OpcoesEfeitos::Ler().efeitosLigados())
        return;
    const QPoint relativa = filha.frameGeometry().topLeft() - dona.frameGeometry().topLeft();
    sombra(caixa, filha, dona, relativa + QPoint(-Desvio, Desvio), true, true);
    filha.raise();
}

void FundoPainel(QLabel& caixa, QWidget& painel, QWidget& janela)
{
    if (!ligados(janela))
        return;
    sombra(caixa, painel, janela, painel.pos(), true, true);
}

void JanelaArredondada(QWidget& objecto)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, objecto.width(), objecto.height()), 10, 10);
    objecto.setMask(QRegion(path.toFillPolygon().toPolygon()));
    objecto.update();
}

void TransparenciaEcra(QLabel& caixa, QWidget& janela)
{
    if (!ligados(janela))
        return;
    const QPoint noEcra = janela.geometry().topLeft() + caixa.pos();
    const QImage ecra = Cap_Pictures_Screen_Mod::CapturarEcra();
    pintar(caixa, ecra, -noEcra, ecra.size(), false);
    QCoreApplication::processEvents();
}

void TransparenciaFormulario(QLabel& caixa, QWidget& contentor, QWidget& janela)
{
    if (!ligados(janela))
        return;
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize ecra = s ? s->size() : janela.size();
    pintar(caixa, Cap_Pictures_Screen_Mod::CapturarJanela(janela), -contentor.pos(), ecra, false);
    QCoreApplication::processEvents();
}

void TransparenciaQuadro(QLabel& caixa, QWidget& quadro, QWidget& janela)
{
    if (!ligados(janela))
        return;
    const QPoint origem = quadro.pos() + caixa.pos();
    const QSize esticada = janela.size() + QSize(Twips::toPixels(50), Twips::toPixels(700));
    pintar(caixa, Cap_Pictures_Screen_Mod::CapturarJanela(janela), -origem, esticada, false);
    QCoreApplication::processEvents();
}

}  // namespace Sombras

namespace Cap_Pictures_Screen_Mod {

QImage CapturarArea(QWidget& janela, bool, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return paraTamanho(janela.grab(QRect(left, top, width, height)).toImage(), QSize(width, height));
}

QImage CapturarJanela(QWidget& janela) { return CapturarArea(janela, false, 0, 0, janela.width(), janela.height()); }

QImage CapturarCliente(QWidget& janela) { return CapturarArea(janela, true, 0, 0, janela.width(), janela.height()); }

QImage CapturarEcra()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->grabWindow(0).toImage() : QImage();
}

QImage CapturarJanelaActiva()
{
    QWidget* activa = QApplication::activeWindow();
    return activa ? CapturarJanela(*activa) : QImage();
}

void ImprimirImagemAjustada(QPrinter& printer, const QImage& picture)
{
    if (picture.isNull())
        return;
    // A caller that already prints on this printer holds its painter: draw with
    // it, on the page as it is (a page's orientation is fixed once it is begun).
    // Otherwise the job starts here, turned to suit the picture.
    QPainter* activo = printer.paintingActive() ? printer.paintEngine()->painter() : nullptr;
    std::optional<QPainter> proprio;
    if (!activo) {
        printer.setPageOrientation(Efeitos::Paisagem(picture.size()) ? QPageLayout::Landscape : QPageLayout::Portrait);
        activo = &proprio.emplace(&printer);
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size = Efeitos::TamanhoAjustado(picture.size(), page.size());
    activo->drawImage(QRectF(QPointF(0, 0), size), picture);
}

void Moldura3D(QWidget& janela, double clara, double escura, qint16 largura)
{
    delete janela.findChild<QWidget*>(QStringLiteral("Moldura3D"), Qt::FindDirectChildrenOnly);
    new Moldura(janela, corOle(clara), corOle(escura), std::max<int>(1, largura));
    QCoreApplication::processEvents();
}

}  // namespace Cap_Pictures_Screen_Mod
