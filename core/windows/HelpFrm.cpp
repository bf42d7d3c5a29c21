/*
 * Builds the help index from one table of controls and ties every topic to a single number: its
 * place in Topicos(), which is also the Index of its "Label1" control. The constructor creates the
 * controls, puts itself as event filter on the topic labels and on the book picture, and disables
 * the main window. From then on eventFilter() drives the window: entering a label goes to
 * pairar(), a left click to the help viewer, a click on the book to Voltar(). hideEvent() undoes
 * what the constructor did to the main window.
 */
#include "core/windows/HelpFrm.h"

#include "OCX/frame/CaptionControl.h"
#include "core/effects/Sombras.h"
#include "core/help/Ajudas.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/soc.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// In the same units as the table's rectangles. The third column starts at 120 + 2 * 3780 = 7680
// and is 3600 wide, so it ends at 11280 and leaves the 120 margin of the left side on the right as
// well.
constexpr double Largura = 11400, Altura = 6600;
const QColor Azul(0, 0, 255), Cinzento(64, 64, 64);

// One heading for each list in Colunas, in the same order; tabela() reads both with the same
// column number.
const char* const Seccoes[] = {"Visão Geral", "Configurações", "Contas Correntes"};
// Top to bottom in each column.
const QList<QList<int>> Colunas = {{0, 1, 2, 3, 8}, {4, 5, 6, 7, 14}, {9, 13, 10, 11, 12}};

PropertyBag painel(const QString& legenda)
{
    QFont f(QStringLiteral("Liberation Sans"), 10, QFont::Bold);
    return {{"LinInfDirCor", 0x5C3A1Bu}, {"LinSupEsqCor", 0xE8D8C8u}, {"BackColor", 0x5C3A1Bu},
            {"ForeColor", 0xFFFFFFu},    {"Caption", legenda},        {"BorderSize", qint16(2)},
            {"Alignment", 2},            {"Font", f}};
}

// A closed book: the picture of the index.
QPixmap livro()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1B, 0x3A, 0x5C));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(8, 4, 32, 40, 3, 3);
    g.setBrush(Qt::white);
    g.drawRect(12, 8, 24, 6);
    g.setPen(QPen(QColor(0xF0, 0xB0, 0x50), 2));
    g.drawLine(14, 30, 34, 30);
    return p;
}

// The rows carry the index by which Controlo() finds them later: the column number for "Seccao",
// the topic number for "Label1". Controls looked up by name alone have -1.
QList<ControlDesenho> tabela()
{
    const QFont titulo(QStringLiteral("Liberation Sans"), 14, QFont::Bold);
    const QFont topico(QStringLiteral("Liberation Sans"), 9);
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {120, 120, 720, 720}, {{"Picture", livro()}, {"Stretch", true}}, 0, {}},
        {"VB.Label", "Label2", {960, 240, 6000, 480}, {{"Caption", "Manual de Instruções"}, {"Font", titulo}}, -1, {}},
    };
    for (int c = 0; c < 3; ++c) {
        const double esquerda = 120 + 3780.0 * c;
        t.append({"Dunmar.LabelEscuro", "Seccao", {esquerda, 1080, 3600, 420}, painel(QString::fromUtf8(Seccoes[c])), c,
                  {}});
        for (int linha = 0; linha < 5; ++linha) {
            const int i = Colunas[c][linha];
            t.append({"VB.Label", "Label1", {esquerda + 120, 1680 + 600.0 * linha, 3480, 480},
                      {{"Caption", QString::fromUtf8(HelpFrm::Topicos()[i].legenda)}, {"Font", topico}}, i, {}});
        }
    }
    // Placed from the bottom right corner: left 9840 plus width 1440 ends at 11280, 120 short of
    // the window's edge.
    t.append({"Orbela.Lb", "Voltar", {Largura - 1560, Altura - 660, 1440, 480}, painel(QStringLiteral("Voltar")), -1,
              {}});
    return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// matters: Colunas, the label indexes and the click handler all use positions in this list, so an
// entry inserted in the middle shifts every number after it.
const QList<HelpFrm::Topico>& HelpFrm::Topicos()
{
    static const QList<Topico> t = {
        {"Funcionamento do Sistema", "ajuda\\geral.rtf", "Visão Geral"},
        {"Abertura de Fichas de Sócio", "ajuda\\abrir_ficha.rtf", "Visão Geral"},
        {"Alteração de uma Ficha de Sócio", "ajuda\\alterar_ficha.rtf", "Visão Geral"},
        {"Visualizar uma Ficha de Sócio", "ajuda\\ver_ficha.rtf", "Visão Geral"},
        {"Configurar Cabeçalho da Colectividade", "ajuda\\cabeco.rtf", "Configurações"},
        {"Configurar Cartões de Sócio", "ajuda\\cartoes.rtf", "Configurações"},
        {"Configurar Quotas autocolantes / Outras", "ajuda\\quotas.rtf", "Configurações"},
        {"Configurar Operadores do Sistema", "ajuda\\operadores.rtf", "Configurações"},
        {"Colocação da Foto do Sócio na Ficha", "ajuda\\foto.rtf", "Visão Geral"},
        {"Débitos nas contas correntes", "ajuda\\ccr.rtf", "Contas Correntes"},
        {"Alteração e anulação de Registos na C/Corrente", "ajuda\\anular_registos.rtf", "Contas Correntes"},
        {"Débitos Directos por Conta Bancária", "ajuda\\bancos.rtf", "Contas Correntes"},
        {"Recebimentos via multibanco", "ajuda\\multibanco.rtf", "Contas Correntes"},
        {"Créditos e Pagamentos dos Sócios", "ajuda\\creditos.rtf", "Contas Correntes"},
        {"Pedidos de Liquidação e Extractos de Conta", "ajuda\\liquida.rtf", "Configurações"},
    };
    return t;
}

HelpFrm::HelpFrm(QWidget* parent)
    : WindowBase(QStringLiteral("HelpFrm"), QStringLiteral("Ajuda do Ledora"), QSizeF(Largura, Altura), parent)
{
    auto* fundo = new QLabel(this);  // the screen behind the window, painted into it
    fundo->setObjectName(QStringLiteral("Picture1"));
    fundo->setGeometry(rect());
    ConstruirControlos(*this, tabela());
    // The background covers the whole window, so it has to lie beneath the controls or it would
    // hide them and take their clicks.
    fundo->lower();
    designLayout().setFirstPanel(fundo);
    designLayout().add(fundo, DesignLayout::Width | DesignLayout::Height);
    designLayout().add(Controlo(*this, QStringLiteral("Voltar")), DesignLayout::Left | DesignLayout::Top);

    // Label(i) is used without a null check, which holds as long as Colunas places every topic.
    for (int i = 0; i < Topicos().size(); ++i) {
        QLabel* l = Label(i);
        l->setWordWrap(true);  // the longer captions take two lines
        l->setCursor(Qt::PointingHandCursor);
        // Makes Qt send HoverEnter to the label, one of the two events that eventFilter() takes as
        // the pointer arriving.
        l->setAttribute(Qt::WA_Hover);
        l->installEventFilter(this);
    }
    Controlo(*this, QStringLiteral("Image1"), 0)->installEventFilter(this);
    AoClicar(*this, QStringLiteral("Voltar"), this, [this] { Voltar(); });

    // Opening: the main window waits; the index shows over the screen behind it.
    if (soc* principal = soc::instance())
        principal->setEnabled(false);
    show();
    Sombras::TransparenciaEcra(*fundo, *this);
}

QLabel* HelpFrm::Label(int topico) const { return Controlo<QLabel>(*this, QStringLiteral("Label1"), topico); }

// Only arrivals are handled, so the last topic stays blue after the pointer leaves it, until
// another is entered. Going from topic 0 to topic 3 paints 0 grey, 3 blue and leaves m_anterior at
// 3.
void HelpFrm::pairar(int topico)
{
    auto pintar = [this](int i, const QColor& cor) {
        QLabel* l = Label(i);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, cor);
        l->setPalette(p);
    };
    // One arrival can bring both Enter and HoverEnter; the second finds the same topic and must
    // not paint it grey first.
    if (m_anterior != topico)
        pintar(m_anterior, Cinzento);
    pintar(topico, Azul);
    m_anterior = topico;
}

// Tells the controls apart by object name and topics by their "Index" property. The event always
// goes on to the base class, so the controls still get their own handling.
bool HelpFrm::eventFilter(QObject* watched, QEvent* event)
{
    const QString nome = watched->objectName();
    if (nome == u"Label1") {
        const int i = watched->property("Index").toInt();
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            pairar(i);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Ajudas::MostrarAjuda(QString::fromUtf8(Topicos()[i].ficheiro), this);
    } else if (nome == u"Image1" && event->type() == QEvent::MouseButtonRelease) {
        Voltar();
    }
    return WindowBase::eventFilter(watched, event);
}

// Does not enable the main window itself; that is left to hideEvent(), which also covers the other
// ways of closing.
void HelpFrm::Voltar() { unload(); }

void HelpFrm::hideEvent(QHideEvent* event)
{
    WindowBase::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised. The index
    // is then still open, so the main window must stay disabled.
    if (event->spontaneous())
        return;
    // However it goes: the main window's panel comes back and it is enabled again.
    if (soc* principal = soc::instance()) {
        principal->FRAM1()->show();
        principal->setEnabled(true);
    }
}
