/*
 * Lets the user edit one CoresListagens::Definicao, seven colours and a background picture, and
 * see the effect at once. The controls come from a table built by tabela(), and the constructor
 * wires them by array index to the handlers. Each choice changes m_definicao first and then calls
 * desenharAmostra, which composes the sample into a temporary spool and plays it back onto an
 * image. Colour choices also refresh the swatches through mostrarCores. The colours and the
 * picture's name stay in memory until Gravar hands m_definicao to CoresListagens::Gravar.
 */
#include "core/windows/Cores2010.h"

#include "OCX/frame/CaptionControl.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFields.h"
#include "core/images/SaveAsJPG.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/records/CoresListagem.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "platform/VbError.h"
#include "platform/color/OleColor.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Twips, at 1440 to the inch. The sample picture starts at 4800 and is 6000 wide, so it ends at
// 10800, just inside this width.
constexpr double Largura = 10920, Altura = 8160;
// The order is that of m_definicao.cores: entry i labels swatch Cor(i), so moving a line here
// without moving the colour would mislabel it.
const char* const Legendas[] = {"1 - Cor do Nome da Listagem",
                                "2 - Cor de Fundo dos Textos Fixos",
                                "3 - Cor do Texto Fixo",
                                "4 - Cor da Linha de Rebordo Texto Fixo",
                                "5 - Cor de Fundo do Texto de Dados",
                                "6 - Cor do Texto de Dados automáticos",
                                "7 - Cor das Linhas de Rebordo do Texto de dados"};
// The position is the button's index, which the constructor pairs with its accoes array; both must
// keep the same order.
const char* const Botoes[] = {"Outra Imagem", "Não usar imagem", "Gravar", "Voltar"};

// Shared by every window of this class. An empty function in it means that the Qt dialog is used
// instead.
Cores2010::Dialogos g_dialogos;

// The look shared by the swatches and the buttons. Swatches are built with background 0 and no
// caption; mostrarCores gives them their real colour once the definition is loaded.
PropertyBag face(quint32 fundo, const QString& legenda = {})
{
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", fundo},
            {"ForeColor", 0x5C3A1Bu},    {"Caption", legenda},        {"BorderSize", qint16(1)},
            {"Alignment", 2},            {"Font", QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold)}};
}

// Builds the description of the controls in twips. Lone labels have index -1, while members of an
// array count from 0, the index by which Cor, Image1 and botao find them again.
QList<ControlDesenho> tabela()
{
    const QFont texto(QStringLiteral("Liberation Sans"), 8);
    QList<ControlDesenho> t = {
        {"VB.Label", "Label1", {120, 120, 4800, 300}, {{"Caption", "Clique sobre a cor a alterar"}, {"Font", texto}}, -1,
         {}},
        {"VB.Label", "Label2", {4800, 120, 4800, 300}, {{"Caption", "Definições actuais"}, {"Font", texto}}, -1, {}},
        {"VB.Label", "Label3", {4800, 5100, 2400, 300}, {{"Caption", "Texto Fixo"}, {"Font", texto}}, -1, {}},
        {"VB.Label", "Label4", {7320, 5100, 2400, 300}, {{"Caption", "Texto de Dados"}, {"Font", texto}}, -1, {}},
        {"VB.Label", "Label5", {120, 5400, 6000, 300},
         {{"Caption", "Usar imagem de fundo nos campos fixos"}, {"Font", texto}}, -1, {}},
    };
    // Swatch and caption share a row every 600 twips: index 6 puts its swatch at 540 + 3600 =
    // 4140.
    for (int i = 0; i < 7; ++i) {
        t.append({"Dunmar.LabelEscuro", "Cor", {120, 540 + 600.0 * i, 600, 480}, face(0), i, {}});
        t.append({"VB.Label", "Legenda", {840, 600 + 600.0 * i, 4200, 360},
                  {{"Caption", QString::fromUtf8(Legendas[i])}, {"Font", texto}}, i, {}});
    }
    // Two rows of fifteen. Texture 17 is column 2 of row 1, so its left is 120 + 708 = 828 and its
    // top 5820 + 420 = 6240.
    for (int i = 0; i < Cores2010::Texturas; ++i)
        t.append({"VB.Image", "Image1", {120 + 354.0 * (i % 15), 5820 + 420.0 * (i / 15), 330, 360},
                  {{"Stretch", true}, {"Picture", QPixmap::fromImage(Cores2010::textura(i))}}, i, {}});
    // The buttons go down the left column first, then the right: 0 and 1 at 5640, 2 and 3 at 8160,
    // each moved 120 to the right.
    const double esquerda[] = {5640, 5640, 8160, 8160};
    const double topo[] = {5820, 6420, 5820, 6420};
    for (int i = 0; i < 4; ++i)
        t.append({"Orbela.Lb", "Botao", {esquerda[i] + 120, topo[i], 2400, 480}, face(0xF6F1EC, QString::fromUtf8(Botoes[i])),
                  i, {}});
    return t;
}

QColor qcor(int r, int g, int b) { return QColor(r, g, b); }

}  // namespace

// The last digit of the index picks the hue and the tens pick the style: 17 is hue 7 in style 1,
// lighter at both edges. The index must not be negative; the window uses 0 to Texturas - 1.
QImage Cores2010::textura(int index)
{
    // Small bars for headings: a gradient of one of ten hues in three styles.
    static const QColor Tons[] = {qcor(67, 152, 222), qcor(224, 247, 254), qcor(0, 0, 128),    qcor(46, 107, 138),
                                  qcor(240, 176, 80), qcor(160, 200, 120), qcor(200, 80, 80),  qcor(190, 190, 190),
                                  qcor(120, 90, 170), qcor(250, 230, 150)};
    const QColor tom = Tons[index % 10];
    QImage imagem(64, 24, QImage::Format_RGB32);
    QPainter p(&imagem);
    // The gradient runs from top to bottom only, so the bar looks the same along its whole width.
    QLinearGradient g(0, 0, 0, imagem.height());
    switch (index / 10) {
    case 0:
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, tom);
        break;
    case 1:
        g.setColorAt(0, tom.lighter(150));
        g.setColorAt(0.5, tom);
        g.setColorAt(1, tom.lighter(150));
        break;
    default:
        g.setColorAt(0, tom);
        g.setColorAt(1, tom.darker(140));
        break;
    }
    p.fillRect(imagem.rect(), g);
    return imagem;
}

void Cores2010::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

// The order matters: the table's controls must exist before Cor, Image1 and the buttons are looked
// up for wiring, and both m_picture and m_definicao must be ready before the first sample is
// drawn.
Cores2010::Cores2010(QWidget* parent)
    : WindowBase(QStringLiteral("Cores2010"), Titulo, QSizeF(Largura, Altura), parent)
{
    const WaitCursor busy;
    ConstruirControlos(*this, tabela());
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    // Room for the sample listing: 10.3 cm by 7.5 cm at least.
    m_picture->setGeometry(Twips::toPixels(4800), Twips::toPixels(480), Twips::toPixels(6000), Twips::toPixels(4560));
    m_picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (int i = 0; i < 7; ++i)
        AoClicar(Cor(i), this, [this, i] { escolherCor(i); });
    // A QLabel has no click signal, so the textures report theirs through eventFilter.
    for (int i = 0; i < Texturas; ++i) {
        Image1(i)->installEventFilter(this);
        Image1(i)->setCursor(Qt::PointingHandCursor);
    }
    const std::function<void()> accoes[] = {[this] { OutraImagem(); }, [this] { NaoUsarImagem(); },
                                            [this] { Gravar(); }, [this] { Voltar(); }};
    for (int i = 0; i < 4; ++i)
        AoClicar(*this, QStringLiteral("Botao"), this, accoes[i], i);

    // Opening: the saved choice, or the built-in colours.
    m_definicao = CoresListagens::Ler();
    mostrarCores();
    desenharAmostra();
}

ControlBase* Cores2010::Cor(int index) const { return Controlo<ControlBase>(*this, QStringLiteral("Cor"), index); }

QLabel* Cores2010::Image1(int index) const { return Controlo<QLabel>(*this, QStringLiteral("Image1"), index); }

// Compares the caption as it is now. After a successful save the third button answers to "Gravado"
// and no longer to "Gravar".
ControlBase* Cores2010::botao(const QString& legenda) const
{
    for (int i = 0; i < 4; ++i) {
        auto* b = Controlo<ControlBase>(*this, QStringLiteral("Botao"), i);
        if (b && b->readMember(QStringLiteral("Caption")).toString() == legenda)
            return b;
    }
    return nullptr;
}

// Copies one way, from m_definicao to the swatches; nothing is ever read back from a swatch.
void Cores2010::mostrarCores()
{
    for (int i = 0; i < 7; ++i)
        Cor(i)->writeMember(QStringLiteral("Backcolor"), m_definicao.cores[i]);
}

// Redraws the whole sample from m_definicao. Without a temporary file name the picture is simply
// left white.
void Cores2010::desenharAmostra()
{
    const WaitCursor busy;
    const QString spool = GerirFicheiros::FicheiroTemporario();
    // A new image each time, so nothing of the previous sample shows through.
    m_amostra = QImage(m_picture->size(), QImage::Format_RGB32);
    // 96 / 0.0254 is 3779.5, rounded up. Without it, lengths measured in centimetres or points
    // could come out at another scale.
    m_amostra.setDotsPerMeterX(3780);  // 96 dots to the inch, as the screen
    m_amostra.setDotsPerMeterY(3780);
    m_amostra.fill(Qt::white);
    if (!spool.isEmpty()) {
        try {
            CoresListagens::ComporAmostra(m_definicao, spool);
            ImpreCxTxt::ImprimirCxTxt(m_amostra, 1, 1, spool, -1);
        } catch (const VbError& e) {
            qWarning("Cores2010: %s", qPrintable(e.description));  // the sample stays as far as it was drawn
        }
        // Reached after a failure too. The spool is closed before it is removed, because Windows
        // refuses to delete a file that is held open.
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
    }
    m_picture->setPixmap(QPixmap::fromImage(m_amostra));
}

// The index is that of the swatch and of the colour alike, 0 to 6.
void Cores2010::escolherCor(int index)
{
    const quint32 inicial = m_definicao.cores[index];
    std::optional<quint32> escolhida;
    if (g_dialogos.cor) {
        escolhida = g_dialogos.cor(this, inicial);
    } else {
        const QColor c = QColorDialog::getColor(OleColor::toQColor(inicial), this);
        // QColorDialog answers a cancel with an invalid colour, which leaves escolhida empty, just
        // as a cancelled replacement dialog does.
        if (c.isValid())
            escolhida = OleColor::fromQColor(c);
    }
    if (!escolhida)
        return;
    m_definicao.cores[index] = *escolhida;
    mostrarCores();
    desenharAmostra();
}

// All textures are written under the same file name, so the definition doesn't record which one
// was chosen: only the file's contents tell. The name enters m_definicao after the write has
// succeeded.
void Cores2010::escolherTextura(int index)
{
    try {
        SaveAsJPG::GravarJPG(textura(index), CoresListagens::Textura, 80);  // in the data folder, the current one
    } catch (const VbError& e) {
        // The picture stays as it was.
        MsgBox::critical(this,
                         QStringLiteral("Não foi possível gravar a imagem \"%1\".\n").arg(CoresListagens::Textura) +
                             ErrosNomes::Texto(e));
        return;
    }
    m_definicao.imagem = CoresListagens::Textura;
    desenharAmostra();
}

void Cores2010::OutraImagem()
{
    // A file dialog can change the program's current folder, on which relative paths depend. It is
    // put back after a cancel as well.
    const QString antes = QDir::currentPath();
    // Qt separates the patterns of a filter with spaces, so the semicolons are replaced when the
    // filter is built: "Imagens (*.bmp *.gif *.jpg *.wmf)".
    const QString filtro = QStringLiteral("*.bmp;*.gif;*.jpg;*.wmf");
    const QString escolhida =
        g_dialogos.ficheiro ? g_dialogos.ficheiro(this)
                            : QFileDialog::getOpenFileName(
                                  this, {}, filtro, QStringLiteral("Imagens (") + filtro.split(u';').join(u' ') + u')');
    Paths::setCurrent(antes);
    if (escolhida.isEmpty())
        return;
    // Stored as a full path, so it doesn't depend on the current folder when the listing is
    // printed later.
    m_definicao.imagem = QDir::toNativeSeparators(QFileInfo(escolhida).absoluteFilePath());
    desenharAmostra();
}

// An empty name is how the definition says that there is no picture.
void Cores2010::NaoUsarImagem()
{
    m_definicao.imagem.clear();
    desenharAmostra();
}

void Cores2010::Gravar()
{
    ControlBase* b = botao(QStringLiteral("Gravar"));
    // Sets both the widget's own state, which decides whether clicks arrive, and the control's
    // "Enabled" member.
    auto activar = [b](bool sim) {
        b->setEnabled(sim);
        b->writeMember(QStringLiteral("Enabled"), sim);  // the caption shows it
    };
    // The picture's path goes along with the width of the record field that will hold it. A
    // refusal returns before the button or any file is touched.
    if (!ConfirmarGravacao(this, {TextoGravavel::Inteiro(QStringLiteral("Imagem de fundo"), m_definicao.imagem,
                                                         Fields<&CoresListagem::ImagemFundoFixo>::places()[0].width)}))
        return;
    activar(false);
    // Called on the spot so that the wait cursor ends with the write and isn't showing over the
    // error message.
    const Failure f = [this] {
        const WaitCursor busy;
        return CoresListagens::Gravar(m_definicao);
    }();
    if (f) {
        activar(true);  // nothing was saved: the user may try again
        MsgBox::critical(this, ErrosNomes::Texto(f));
        return;
    }
    // The button stays disabled from here on, so the focus moves to "Voltar".
    b->writeMember(QStringLiteral("Caption"), QStringLiteral("Gravado"));
    if (ControlBase* voltar = botao(QStringLiteral("Voltar")))
        voltar->setFocus();
}

// Acts on the release of the left button over a texture, then passes the event on to the base
// class in every case, so normal handling continues.
bool Cores2010::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == u"Image1" && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        escolherTextura(watched->property("Index").toInt());
    return WindowBase::eventFilter(watched, event);
}

void Cores2010::Voltar()
{
    ImpreCxTxt::closeSpool();  // every file the program holds open
    unload();
}
