#include "members/windows/SocFt.h"

#include "core/files/GerirFicheiros.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/FotografiaSocio.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

constexpr double Largura = 2250, Altura = 2700, Margem = 120;

QList<ControlDesenho> tabela()
{
    return {
        {"VB.Image", "Image2", {30, 30, Largura - 60, Altura - 60}, {{"Stretch", true}}, -1, {}},
        {"VB.Image", "Foto", {90, 90, Largura - 180, Altura - 180}, {}, -1, {}},
    };
}

}  // namespace

SocFt::SocFt(QWidget* parent)
    : WindowBase(QStringLiteral("SocFt"), QStringLiteral("Fotografia do Sócio"), QSizeF(Largura, Altura), parent),
      m_socint(addHiddenLabel(QStringLiteral("Socint"), QStringLiteral("0")))
{
    // A pop-up beside the caller's grid: it must not take the mouse or the
    // focus the caller is holding.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(Twips::toPixels(Largura), Twips::toPixels(Altura));
    ConstruirControlos(*this, tabela());
    m_foto = Controlo<QLabel>(*this, QStringLiteral("Foto"));
    m_foto->setAlignment(Qt::AlignCenter);
    Controlo<QLabel>(*this, QStringLiteral("Image2"))->setStyleSheet(QStringLiteral("background: #ECF1F6"));
    connect(m_socint, &HiddenLabel::changed, this, &SocFt::mostrarFoto);

    // At the top right of the screen, then shown.
    if (const QScreen* ecra = QGuiApplication::primaryScreen()) {
        const QRect r = ecra->geometry();
        const int margem = Twips::toPixels(Margem);
        move(r.right() + 1 - margem - width(), r.top() + margem);
    }
    show();
}

void SocFt::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SocFt"), [] { return new SocFt; });
}

QPixmap SocFt::fotografia() const { return m_foto->pixmap(); }

void SocFt::mostrarFoto(const QString& codigo)
{
    const double codInt = codigo.trimmed().toDouble();
    if (!(codInt > 0))
        return;
    const QString caminho = FotografiaSocio::Caminho(codInt).trimmed();
    if (!(caminho > QStringLiteral(" ")))
        return;  // no photo: the window stays as it is
    if (!GerirFicheiros::FicheiroExiste(caminho)) {
        hide();
        return;
    }
    // A file that is no picture shows nothing rather than the last member's photo.
    const QImage imagem = FotografiaSocio::Carregar(caminho, m_foto->size() * m_foto->devicePixelRatio());
    if (imagem.isNull())
        m_foto->clear();
    else
        m_foto->setPixmap(
            QPixmap::fromImage(imagem).scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    show();
}

void SocFt::paintEvent(QPaintEvent* event)
{
    WindowBase::paintEvent(event);
    // The frame: a dark outer line and a light inner one on each side.
    QPainter p(this);
    p.setPen(QColor(0x1B, 0x3A, 0x5C));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0xE8, 0xD8, 0xC8));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}
