/*
 * Gives windows a common look and builds the controls that their control table does not make. One
 * group of functions returns property bags with shared colours and fonts, for the caller to put in
 * its table. Another creates grids, radio buttons and progress pictures by hand, placed in twips
 * inside a named container that must already exist. The rest shows, hides and centres floating
 * panels with their shadow, and opens the print preview on a finished spool.
 */
#include "accounts/windows/WindowParts.h"

#include "core/effects/Sombras.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowRegistry.h"
#include "OCX/frame/ControlBase.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <stdexcept>

namespace WindowParts {

namespace {

const QString Fonte = QStringLiteral("Liberation Sans");

// The pictures of the image buttons: white above, the colour below.
QPixmap gradiente(const QColor& cor)
{
    QPixmap imagem(120, 33);
    QPainter p(&imagem);
    QLinearGradient g(0, 0, 0, imagem.height());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, cor);
    p.fillRect(imagem.rect(), g);
    p.setPen(cor.darker(150));
    // A one-pixel pen draws one pixel beyond the width and height given, so both shrink by one: on
    // 120 x 33 the frame runs from 0 to 119 and from 0 to 32, inside the picture.
    p.drawRect(imagem.rect().adjusted(0, 0, -1, -1));
    return imagem;
}

// Converts the width and height themselves rather than the right and bottom edges, so two controls
// of equal size in twips get equal pixels wherever they stand.
QRect pixeis(const QRectF& twips)
{
    return QRect(Twips::toPixels(twips.left()), Twips::toPixels(twips.top()), Twips::toPixels(twips.width()),
                 Twips::toPixels(twips.height()));
}

// Places a control made by hand the way the control table places its own.
template <class T> T* colocar(WindowBase& janela, T* c, const QString& nome, const QRectF& lugar, int redimensionar)
{
    c->setObjectName(nome);
    c->setGeometry(pixeis(lugar));
    // With flags of 0 the control is not given to the layout and keeps the place and size set
    // above.
    if (redimensionar)
        janela.designLayout().add(c, redimensionar);
    return c;
}

// An empty name means the window itself. A named container must have been built before; otherwise
// this throws, so that the new control does not end up without a parent.
QWidget* contentorDe(WindowBase& janela, const QString& contentor)
{
    QWidget* pai = contentor.isEmpty() ? &janela : Controlo(janela, contentor);
    if (!pai)
        throw std::logic_error(("container not built yet: " + contentor).toStdString());
    return pai;
}

}  // namespace

PropertyBag Painel(quint32 face, const QString& legenda, quint32 texto, int alinhamento)
{
    QFont fonte(Fonte, 10);
    fonte.setBold(true);
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", face},
            {"ForeColor", texto},        {"Caption", legenda},        {"BorderSize", qint16(2)},
            {"Alignment", alinhamento},  {"Font", fonte}};
}

PropertyBag Botao(const QString& legenda)
{
    // Static, so the three pictures are painted at the first call and shared by later buttons.
    // They cannot be globals of the file, because a QPixmap needs the application object to exist
    // first.
    static const QPixmap normal = gradiente(QColor(0xD8, 0xC3, 0xA5)), foco = gradiente(QColor(0xF0, 0xB0, 0x50)),
                         desligado = gradiente(QColor(0xD0, 0xD0, 0xD0));
    return {{"BackColor", Face},     {"ForeColor", 0x1B3A5Cu}, {"ForeColorFoco", 0x000000u},
            {"CorEnabled", 0x808080u}, {"Caption", legenda},     {"ImgNrm", normal},
            {"ImgFoc", foco},        {"ImgEna", desligado},    {"Font", QFont(Fonte, 8)}};
}

PropertyBag Caixa(bool soNumero, int alinhamento)
{
    return {{"LinInfDirCor", 0xE8D8C8u}, {"LinSupEsqCor", 0x808080u}, {"BackColor", Branco},
            {"CorFoco", 0xC0FFFFu},      {"CorEnabled", 0x808080u},   {"Alinhamento", alinhamento},
            {"ForeColorFoco", 0u},       {"ForeColor", 0u},           {"AplicarFoco", true},
            {"SoNumero", soNumero},      {"Texto", QString()},        {"BorderSize", 1},
            {"Font", QFont(Fonte, 9)}};
}

PropertyBag Legenda(const QString& texto, int tamanho)
{
    return {{"Caption", texto}, {"Font", QFont(Fonte, tamanho)}};
}

PropertyBag Marca(const QString& legenda, bool ligada)
{
    return {{"BackColor", Face},         {"ForeColor", 0x1B3A5Cu},    {"Caption", legenda},
            {"Pressed", ligada},         {"LinInfDirCor", 0x808080u}, {"LinSupEsqCor", 0xFFFFFFu},
            {"BorderSize", 1},           {"Font", QFont(Fonte, 8)}};
}

PropertyBag Oculta() { return {{"Visible", false}}; }

MSFlexGrid* Grelha(WindowBase& janela, const QString& nome, const QRectF& lugar, const QString& contentor,
                   int redimensionar)
{
    return colocar(janela, new MSFlexGrid(contentorDe(janela, contentor)), nome, lugar, redimensionar);
}

// Qt makes radio buttons with the same parent exclusive, so options that belong together need the
// same container, and separate groups need different ones.
QRadioButton* Opcao(WindowBase& janela, const QString& nome, const QString& legenda, const QRectF& lugar,
                    const QString& contentor)
{
    auto* o = colocar(janela, new QRadioButton(legenda, contentorDe(janela, contentor)), nome, lugar, 0);
    o->setFont(QFont(Fonte, 9));
    return o;
}

ProgressPicture* ImagemProgresso(WindowBase& janela, const QString& nome, const QRectF& lugar,
                                 const QString& contentor)
{
    return colocar(janela, new ProgressPicture(contentorDe(janela, contentor)), nome, lugar, 0);
}

void MostrarPainel(QLabel& sombra, QWidget& painel, WindowBase& janela)
{
    Sombras::SombraPainel(sombra, painel, janela);
    painel.show();
    // Raised last, so the panel stands above its shadow and the controls it floats over.
    painel.raise();
}

void EsconderPainel(QLabel& sombra, QWidget& painel)
{
    // The shadow goes whichever panel it was drawn for, so two panels open together need a label
    // each.
    sombra.hide();
    painel.hide();
}

void Centrar(WindowBase& janela, QWidget& painel)
{
    // The step keeps the addresses of window and panel, so both must live as long as the layout.
    // It uses the sizes of the moment: a window 800 wide and a panel 480 wide give x = 160.
    janela.designLayout().addStep([&janela, p = &painel](int, int) {
        p->move((janela.width() - p->width()) / 2, (janela.height() - p->height()) / 2);
    });
}

void Previsao(const QString& spool, int paginas, const QString& info)
{
    auto* previsao = static_cast<VaCrv*>(WindowRegistry::instance().load(QStringLiteral("VaCrv")));
    // With no preview window to fill there is nothing to show, and the caller is not told.
    if (!previsao)
        return;
    previsao->Directorio()->setCaption(spool);
    if (!info.isEmpty())
        previsao->Info()->writeMember(QStringLiteral("Caption"), info);
    for (int p = 1; p <= paginas; ++p)
        previsao->Combo1()->addItem(QString::number(p));
    previsao->Combo1()->setCurrentText(QStringLiteral("1"));
    WindowRegistry::instance().show(QStringLiteral("VaCrv"));
}

}  // namespace WindowParts
