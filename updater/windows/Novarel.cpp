/*
 * Draws the updater's window and drives one installation from it. A table of property bags
 * describes the controls; the constructor builds them from it and then finds them by name to
 * colour the labels and connect the clicks. Form_Load must follow construction, since it fills in
 * those controls from the archive's state before showing the window. A click on BtImg2 runs the
 * installer on the calling thread, which reports back through estado, and the outcome decides
 * whether the window stays or unloads.
 */
#include "updater/windows/Novarel.h"

#include "OCX/frame/CaptionControl.h"
#include "core/effects/Sombras.h"
#include "core/windows/ControlTable.h"
#include "platform/color/OleColor.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// OLE colours keep red in the lowest byte and blue in the third: 8388608 is 0x800000, a dark blue,
// and 255 is pure red. They need OleColor::toQColor before Qt can use them.
constexpr quint32 Fundo = 13690604, TextoAzul = 8388608, FaceTitulo = 16443094, Vermelho = 255;

QFont fonte(const char* familia, double pontos, bool negrito = false)
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The buttons' pictures: a blue that darkens downwards, under a white caption.
QPixmap imagemBotao(const QColor& cima, const QColor& baixo)
{
    QPixmap imagem(97, 43);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, imagem.height());
    g.setColorAt(0, cima);
    g.setColorAt(1, baixo);
    p.setBrush(g);
    p.setPen(baixo.darker(130));
    // The half-pixel inset keeps the one-pixel outline wholly inside the pixmap; on the bare
    // rectangle its outer half would be cut off.
    p.drawRoundedRect(QRectF(imagem.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return imagem;
}

PropertyBag botao(const QString& legenda)
{
    // Drawn on the first call and shared by both buttons afterwards. A QPixmap needs the
    // application object, so this must not run before that exists.
    static const QPixmap normal = imagemBotao(QColor(0x5A, 0x7F, 0xC0), QColor(0x10, 0x2A, 0x6A)),
                         foco = imagemBotao(QColor(0x7A, 0x9F, 0xE0), QColor(0x20, 0x40, 0x90)),
                         inactivo = imagemBotao(QColor(0xC8, 0xC8, 0xC8), QColor(0x98, 0x98, 0x98));
    return {{"BackColor", Fundo},   {"ForeColor", 0xFFFFFFu}, {"ForeColorFoco", 0xFFFFFFu},
            {"CorEnabled", 0xF0F0F0u}, {"Caption", legenda},  {"Font", fonte("MS Sans Serif", 8.25, true)},
            {"ImgNrm", normal},     {"ImgFoc", foco},         {"ImgEna", inactivo},
            {"ImgPas", foco},       {"Alignment", 2}};
}

PropertyBag rotulo(const QString& legenda, bool visivel = true)
{
    return {{"Caption", legenda}, {"Font", fonte("Verdana", 9.75)}, {"Visible", visivel}};
}

QList<ControlDesenho> tabela()
{
    const PropertyBag titulo{{"ForeColor", TextoAzul}, {"BackColor", FaceTitulo},
                             {"Caption", QStringLiteral("Actualizar Programa de Sócios")},
                             {"BorderSize", qint16(1)}, {"Alignment", 2}, {"Font", fonte("Verdana", 14.25)}};
    const QString escuro = QStringLiteral("Dunmar.LabelEscuro"), rotuloVb = QStringLiteral("VB.Label"),
                  bt = QStringLiteral("Kestrin.BtImg");
    // The names are the keys for every later lookup, so renaming one here means changing its users
    // too. Buttons measure 1455 by 645, which at 15 units a pixel is the 97 by 43 of imagemBotao;
    // resize both together.
    return {
        {escuro, "LabelEscuro1", {120, 120, 6615, 375}, titulo, -1, {}},
        {rotuloVb, "Label1", {360, 720, 5655, 255}, rotulo("Ficheiro a descompactar..: " + UpdateInstaller::NomeArquivo()),
         -1, {}},
        {rotuloVb, "Label2", {360, 1080, 5655, 255}, rotulo("Tamanho do Ficheiro.......:"), -1, {}},
        {rotuloVb, "Label3", {360, 1560, 6135, 255}, rotulo("Aguarde..", false), -1, {}},
        {bt, "BtImg1", {1800, 2040, 1455, 645}, botao("Cancelar"), -1, {}},
        {bt, "BtImg2", {3480, 2040, 1455, 645}, botao("Iniciar "), -1, {}},
    };
}

void corDoTexto(QLabel& rotulo, quint32 cor)
{
    QPalette p = rotulo.palette();
    p.setColor(QPalette::WindowText, OleColor::toQColor(cor));
    rotulo.setPalette(p);
}

}  // namespace

Novarel::Novarel(const QString& currentFolder, const UpdateInstaller::Roots& roots, QWidget* parent)
    : WindowBase(QStringLiteral("Novarel"), QStringLiteral("Actualizar Programa de Sócios"), QSizeF(6855, 3090),
                 parent),
      m_pasta(currentFolder), m_raizes(roots)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, OleColor::toQColor(Fundo));
    setPalette(fundo);
    setAutoFillBackground(true);
    ConstruirControlos(*this, tabela());
    // The labels exist only once ConstruirControlos has run, so colours, alignment and click
    // handlers come after it.
    for (const char* nome : {"Label1", "Label2", "Label3"})
        corDoTexto(*Controlo<QLabel>(*this, QString::fromLatin1(nome)), TextoAzul);
    Controlo<QLabel>(*this, QStringLiteral("Label3"))->setAlignment(Qt::AlignCenter);
    AoClicar(*this, QStringLiteral("BtImg1"), this, [this] { unload(); });
    AoClicar(*this, QStringLiteral("BtImg2"), this, [this] { Iniciar(); });
}

void Novarel::Form_Load()
{
    // Without a screen the window keeps its position. Subtracting the window's own centre gives
    // its top left corner: a 457 by 206 window on a 1920 by 1040 area at the origin goes to (959,
    // 519) - (228, 102) = (731, 417).
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
    Sombras::JanelaArredondada(*this);
    const UpdateInstaller::Arquivo arquivo = UpdateInstaller::EstadoArquivo(m_pasta);
    auto* tamanho = Controlo<QLabel>(*this, QStringLiteral("Label2"));
    tamanho->setText(arquivo.linhaTamanho);
    if (!arquivo.existe) {
        Controlo<ControlBase>(*this, QStringLiteral("BtImg2"))->writeMember(QStringLiteral("Enabled"), false);
        corDoTexto(*tamanho, Vermelho);
    }
    show();
    if (!arquivo.existe)
        MsgBox::info(this, QStringLiteral("Não existe o download de actualização!"));
}

void Novarel::estado(const QString& texto)
{
    auto* rotulo = Controlo<QLabel>(*this, QStringLiteral("Label3"));
    rotulo->setText(texto);
    rotulo->show();
    // The installer occupies the event loop's thread, so without this the new text would not be
    // painted until it finished. Clicks can be delivered here too, which is why Iniciar guards
    // against re-entry.
    QCoreApplication::processEvents();
}

void Novarel::Iniciar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;  // already installing
    UpdateInstaller::Outcome feito;
    {
        // The inner block ends the wait cursor's life before any message box opens; feito is
        // declared outside it to outlive it.
        const WaitCursor busy;
        feito = UpdateInstaller::install(m_pasta, m_raizes, {[this](const QString& t) { estado(t); }, {}});
    }
    switch (feito.kind) {
    case UpdateInstaller::Outcome::NoArchive:
        MsgBox::show(this, QMessageBox::NoIcon, feito.text);
        // Returning skips unload, so the window stays open; the other two outcomes fall through to
        // it.
        return;
    case UpdateInstaller::Outcome::Failed:
        MsgBox::critical(this, feito.text);
        break;
    case UpdateInstaller::Outcome::Installed:
        MsgBox::info(this, feito.text);
        // The condition holds when there is a reason for not starting. The window unloads even
        // then, as the program is already installed.
        if (const Failure f = UpdateInstaller::start(feito.program); f)
            MsgBox::critical(this, f.text);
        break;
    }
    unload();
}
