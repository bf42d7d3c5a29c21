/*
 * Builds the browser window from a control table and two Qt widgets placed by hand, then joins
 * them by signals. An address given to the box or typed in it reaches the browser through the
 * caption of m_label4, whose changed signal calls Navigate; only the home page, at opening, goes
 * there directly. The event filter keeps m_tag in step with the box's focus, and Txt1_Change reads
 * it to tell a given address from typing. Progress reports come back to set the bar and the window
 * title.
 */
#include "core/windows/Web.h"

#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/menu/MenuPrincipal.h"
#include "core/print/FicheiroImpresso.h"
#include "core/windows/BotoesImagem.h"
#include "core/windows/ControlTable.h"
#include "platform/net/HttpTransfer.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WebBrowser.h"
#include "platform/widgets/printer/Impressora.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <cmath>

namespace {

constexpr double Largura = 12000, Altura = 9000;
// The order is the button index: it becomes the control's array index in the table and the value
// BtImg1_Click switches on, so a name moved here needs its case moved too.
const char* const Botoes[] = {"Sair", "Imprimir", "Seguinte", "Anterior"};

QRect pixeis(double left, double top, double width, double height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    const PropertyBag faixa{{"Stretch", true}, {"Picture", BotoesImagem::Faixa()}};
    QList<ControlDesenho> t = {
        {"VB.Image", "Image1", {0, 0, Largura, 600}, faixa, 0, {}, L::Width},
        {"VB.Image", "Image1", {0, 8700, Largura, 300}, faixa, 1, {}, L::Width | L::Top},  // keeps to the foot
        {"VB.Label", "Label1", {120, 735, 600, 345}, {{"Caption", "URL:"}}, -1, {}},
        {"Quilla.Txt",
         "Txt1",
         {720, 690, 6240, 420},
         {{"LinInfDirCor", 0xE8D8C8u},
          {"LinSupEsqCor", 0x5C3A1Bu},
          {"CorFoco", 0xD8FFFFu},
          {"CorEnabled", 0x808080u},
          {"BackColor", 0xFFFFFFu},
          {"ForeColorFoco", 0u},
          {"ForeColor", 0u},
          {"Font", QFont(QStringLiteral("Liberation Sans"), 9)},
          {"Texto", MenuPrincipal::PaginaInicial()}},
         -1,
         {},
         L::Width},
    };
    for (int i = 0; i < 4; ++i)
        t.append({"Kestrin.BtImg", "BtImg1", {7080 + 1230.0 * i, 660, 1170, 480},
                  BotoesImagem::Botao(QString::fromUtf8(Botoes[i])), i, {}, L::Left});
    return t;
}

}  // namespace

Web::Web(QWidget* parent)
    : WindowBase(QStringLiteral("Web"), QStringLiteral("Espaço Internet"), QSizeF(Largura, Altura), parent),
      m_label4(addHiddenLabel(QStringLiteral("Label4")))
{
    ConstruirControlos(*this, tabela());
    m_txt1 = Controlo<ControlBase>(*this, QStringLiteral("Txt1"));
    m_caixa = m_txt1->findChild<QLineEdit*>();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(pixeis(120, 1230, 11760, 180));
    m_progress->installEventFilter(this);
    m_web1 = new WebBrowser(this);
    m_web1->setObjectName(QStringLiteral("Web1"));
    m_web1->setGeometry(pixeis(120, 1470, 11760, 7110));

    DesignLayout& l = designLayout();
    QWidget* faixaCima = Controlo(*this, QStringLiteral("Image1"), 0);
    l.setFirstPanel(faixaCima);
    l.add(m_progress, DesignLayout::Width);
    l.add(m_web1, DesignLayout::Width | DesignLayout::Height);

    for (int i = 0; i < 4; ++i)
        AoClicar(*this, QStringLiteral("BtImg1"), this, [this, i] { BtImg1_Click(i); }, i);
    connect(m_txt1, SIGNAL(Change()), this, SLOT(Txt1_Change()), Qt::DirectConnection);
    // Direct, because KeyPress passes its key by reference and the slot must run while the
    // sender's variable is alive. The names are matched at run time, so a renamed slot still
    // compiles but is no longer called.
    connect(m_txt1, SIGNAL(KeyPress(qint16&)), this, SLOT(Txt1_KeyPress(qint16&)), Qt::DirectConnection);
    if (m_caixa)
        m_caixa->installEventFilter(this);
    connect(m_label4, &HiddenLabel::changed, m_web1, &WebBrowser::Navigate);
    connect(m_web1, &WebBrowser::ProgressChange, this, &Web::Web1_ProgressChange);

    // Opening: shown, then to the home page when its site answers.
    m_tag = QStringLiteral("0");
    // m_tag is set before this call because showing the window may give the box the focus, and the
    // event filter then sets it to "1".
    show();
    const QString inicio = MenuPrincipal::PaginaInicial();
    if (inicio.isEmpty())
        return;  // no home page set: the window opens empty
    if (HttpTransfer::Answers(QUrl::fromUserInput(inicio)))
        m_web1->Navigate(inicio);
    else
        MsgBox::exclamation(this, SemLigacao);
}

Web::Progresso Web::progresso(qint32 progress, qint32 maximum)
{
    Progresso r;
    if (progress == -1)
        r.barra = 100;
    // The change to double comes before the multiplication, so a large progress times 100 does not
    // overflow 32 bits.
    const double percentagem = maximum != 0 ? double(progress) * 100 / maximum : 0;
    // Apart from -1, a zero or negative report leaves the bar unset. 45 of 60 gives 75 for bar and
    // title; 300 of 200 gives the bar 100 but the title 150, as only the bar is clamped.
    if (progress > 0 && maximum > 0)
        r.barra = std::clamp(int(percentagem), 0, 100);
    // Rounded down, so 199 of 200 reads 99 and the bar is not hidden before the load is full.
    r.titulo = QString::number(qint64(std::floor(percentagem)));
    return r;
}

void Web::Web1_ProgressChange(qint32 progress, qint32 maximum)
{
    m_progress->show();
    const Progresso p = progresso(progress, maximum);
    if (p.barra)
        m_progress->setValue(*p.barra);
    setWindowTitle(p.titulo);
    if (p.titulo == u"100")
        m_progress->hide();
}

QString Web::endereco() const { return m_txt1->readMember(QStringLiteral("Texto")).toString(); }

void Web::Txt1_Change()
{
    m_txt1->setToolTip(endereco());
    // While the box has the focus m_tag is "1" and typing only updates the tooltip; without this
    // test each key would navigate to a half-typed address.
    if (m_tag == u"0")  // not typed: an address given to the box
        m_label4->setCaption(endereco());
}

void Web::Txt1_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii == 13)
        m_label4->setCaption(endereco());
}

void Web::BtImg1_Click(int index)
{
    if (index == 0) {
        // unload() destroys the window through deleteLater, so this object still exists while the
        // click handler returns.
        unload();
        return;
    }
    const WaitCursor busy;
    switch (index) {
    case 1: {
        FicheiroImpresso ficheiro(currentPrinter());
        m_web1->print(&currentPrinter());
        if (Failure f = ficheiro.concluir())
            MsgBox::critical(this, f.text);
        break;
    }
    case 2: m_web1->GoForward(); break;
    case 3: m_web1->GoBack(); break;
    default: break;
    }
}

bool Web::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_progress && event->type() == QEvent::MouseButtonPress)
        m_progress->hide();
    else if (watched == m_caixa && event->type() == QEvent::FocusIn)
        m_tag = QStringLiteral("1");
    else if (watched == m_caixa && event->type() == QEvent::FocusOut)
        m_tag = QStringLiteral("0");
    // The filter only takes note, before the widget itself sees the event; passing it on lets the
    // box and the bar still handle it.
    return WindowBase::eventFilter(watched, event);
}
