/*
 * A window that shows a help topic in a rich text box and lets the user format and save it. The
 * constructor builds the controls from a table and makes the window the event filter of its
 * labels. Abrir loads a topic and disables the window that asked for it. The event filter turns
 * mouse events into tool presses, the font choice, margin steps or closing. Edits set m_alterado,
 * which makes closeEvent offer to save before it enables the callers again.
 */
#include "core/windows/Ajudar2.h"

#include "core/effects/Sombras.h"
#include "core/richtext/RichTextAlign.h"
#include "core/windows/ControlTable.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr double Largura = 10200, Altura = 7800;
// An inch is 1440 twips and 2.54 cm, so one centimetre is about 567 twips and half of it 283.5.
constexpr double MeioCm = 283.5;  // twips
constexpr int Cor = 9, Justificar = 11;
const QColor Marinho(0, 0, 128), Azul(0, 0, 255);

// One set for all windows of this class. An empty member means that Qt's own dialog is used.
Ajudar2::Dialogos g_dialogos;

struct Ferramenta {
    int indice;
    const char* dica;
};
// This list drives the pictures, the tooltips and the release of the tools. A new entry also needs
// its drawing in icone and its action in premir. No tool has the index 10.
constexpr Ferramenta Ferramentas[] = {
    {0, "Clique para mudara letra para Bold"},
    {1, "Clique para mudara letra para modo Italico"},
    {2, "Clique para modo Sublinhado"},
    {3, "Alinhamento à esquerda"},
    {4, "Alinhamento ao centro"},
    {5, "Alinhamento à direita"},
    {6, "Avanço com ponto"},
    {7, "Avançar 0,5 cm para a direita"},
    {8, "Recuar 0,5 cm para a esquerda"},
    {9, "Clique para alterar a cor da letra"},
    {11, "Alinhamento Justificado"},
};

// The tool pictures, drawn: letters for the character formats, lines for the alignments and indents.
QPixmap icone(int indice)
{
    // At 96 dots per inch these 24 pixels are the 360 twips that tabela gives each picture.
    QPixmap p(24, 24);
    // A new pixmap holds undefined pixels until it is filled.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The lambda below holds this font by reference, so the cases can set bold, italic or
    // underline before they call it.
    QFont f(QStringLiteral("Liberation Serif"), 13);
    auto letra = [&](const QString& t) {
        g.setFont(f);
        g.drawText(p.rect(), Qt::AlignCenter, t);
    };
    // Each pair is the start and end of one line, from top to bottom at heights 5, 10, 15 and 20.
    auto linhas = [&](const QList<std::pair<int, int>>& xs) {
        g.setPen(QPen(Qt::black, 2));
        int y = 5;
        for (const auto& [a, b] : xs) {
            g.drawLine(a, y, b, y);
            y += 5;
        }
    };
    switch (indice) {
    case 0: f.setBold(true); letra("B"); break;
    case 1: f.setItalic(true); letra("I"); break;
    case 2: f.setUnderline(true); letra("U"); break;
    case 3: linhas({{3, 21}, {3, 15}, {3, 21}, {3, 13}}); break;
    case 4: linhas({{3, 21}, {6, 18}, {3, 21}, {7, 17}}); break;
    case 5: linhas({{3, 21}, {9, 21}, {3, 21}, {11, 21}}); break;
    case 6:
        g.setBrush(Qt::black);
        for (int y : {6, 12, 18})
            g.drawEllipse(QPointF(5, y), 2, 2);
        g.setPen(QPen(Qt::black, 2));
        for (int y : {6, 12, 18})
            g.drawLine(10, y, 21, y);
        break;
    case 7: linhas({{3, 21}, {10, 21}, {10, 21}, {3, 21}}); break;
    case 8: linhas({{10, 21}, {3, 21}, {3, 21}, {10, 21}}); break;
    case 9:
        letra("A");
        g.fillRect(3, 20, 18, 3, Qt::red);
        break;
    case 11: linhas({{3, 21}, {3, 21}, {3, 21}, {3, 21}}); break;
    default: break;
    }
    return p;
}

QPixmap cruz()
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(160, 0, 0), 3));
    g.drawLine(5, 5, 19, 19);
    g.drawLine(19, 5, 5, 19);
    return p;
}

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    const QFont letra(QStringLiteral("Liberation Sans"), 9, QFont::Bold);
    QList<ControlDesenho> t;
    for (const Ferramenta& f : Ferramentas) {
        // Places are 420 twips apart: 360 for the picture and 60 between. Tool 11 takes the free
        // place 10, at 120 + 4200 = 4320.
        const double esquerda = 120 + 420.0 * (f.indice == Justificar ? 10 : f.indice);
        t.append({"VB.Image", "IMB", {esquerda, 120, 360, 360}, {{"Picture", icone(f.indice)}}, f.indice, {}});
    }
    t.append({"VB.Label", "t", {4380, 150, 300, 300}, {{"Caption", "t"}, {"Font", letra}}, -1, {}});
    t.append({"VB.Label", "Label2", {4800, 150, 360, 300}, {{"Caption", "<-"}, {"Font", letra}}, -1, {}});
    t.append({"VB.Label", "Label3", {5220, 150, 360, 300}, {{"Caption", "->"}, {"Font", letra}}, -1, {}});
    // Ends 120 twips from the right edge (10200 - 480 + 360 = 10080), the same margin as on the
    // left.
    t.append({"VB.Image", "Fechar", {Largura - 480, 120, 360, 360}, {{"Picture", cruz()}}, -1, {}, L::Left});
    t.append({"VB.Label", "Label1", {120, Altura - 420, 3600, 300},
              {{"Caption", "Fechar Ajuda Para Continuar"}, {"Font", letra}}, -1, {}, L::Top});
    return t;
}

}  // namespace

Ajudar2::Ajudar2(QWidget* parent) : WindowBase(QStringLiteral("Ajudar2"), Titulo, QSizeF(Largura, Altura), parent)
{
    m_fundo = new QLabel(this);  // the screen behind the window, painted into it
    m_fundo->setObjectName(QStringLiteral("Picture1"));
    m_fundo->setGeometry(rect());
    // Without tracking, moves arrive only while a button is down, and the closing label would not
    // get its navy colour back.
    m_fundo->setMouseTracking(true);
    m_fundo->installEventFilter(this);
    // Has to run before the lookups by name below, which find the controls made here.
    ConstruirControlos(*this, tabela());
    m_rtf1 = new RichTextBox(this);
    m_rtf1->setObjectName(QStringLiteral("RTF1"));
    m_rtf1->setGeometry(Twips::toPixels(120), Twips::toPixels(600), Twips::toPixels(Largura - 240),
                        Twips::toPixels(Altura - 1200));

    for (const Ferramenta& f : Ferramentas) {
        QLabel* imagem = IMB(f.indice);
        imagem->setToolTip(QString::fromUtf8(f.dica));
        imagem->setAlignment(Qt::AlignCenter);
        // A QLabel has no click signal, so its mouse events are caught in eventFilter.
        imagem->installEventFilter(this);
    }
    // The names must be those given in tabela; eventFilter chooses the action by the same names.
    const struct {
        const char* nome;
        const char* dica;
    } rotulos[] = {{"t", "Alterar tipo e tamanho da letra"},
                   {"Label2", "Avançar margem direita para a esquerda 0,5cm"},
                   {"Label3", "Avançar margem direita para a direita 0,5cm"},
                   {"Fechar", "Clique para fechar a janela de ajuda."},
                   {"Label1", ""}};
    for (const auto& r : rotulos) {
        QLabel* l = Controlo<QLabel>(*this, QLatin1String(r.nome));
        l->setToolTip(QString::fromUtf8(r.dica));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    m_fechar = Controlo<QLabel>(*this, QStringLiteral("Label1"));
    QPalette p = m_fechar->palette();
    p.setColor(QPalette::WindowText, Marinho);
    m_fechar->setPalette(p);

    DesignLayout& l = designLayout();
    l.setFirstPanel(m_fundo);
    l.add(m_fundo, DesignLayout::Width | DesignLayout::Height);
    l.add(m_rtf1, DesignLayout::Width | DesignLayout::Height);
    m_fundo->lower();

    // Typing counts as a change, and closeEvent then asks whether to save.
    connect(m_rtf1, &RichTextBox::KeyPress, this, [this] { m_alterado = true; });
    // A click can move to text with another format, so the tool frames are brought up to date.
    connect(m_rtf1, &RichTextBox::Click, this, &Ajudar2::mostrarFormatos);
}

// Takes effect at the next use of a dialog, in windows already open as well.
void Ajudar2::setDialogos(Dialogos dialogos) { g_dialogos = std::move(dialogos); }

QLabel* Ajudar2::IMB(int index) const { return Controlo<QLabel>(*this, QStringLiteral("IMB"), index); }

bool Ajudar2::pressionada(int index) const
{
    const QLabel* l = IMB(index);
    // The frame itself is the state: there is no separate flag, so what mostrarPremida draws is
    // what is read here. An index without a tool counts as not pressed.
    return l && l->frameShape() != QFrame::NoFrame;
}

void Ajudar2::mostrarPremida(int index, bool premida)
{
    if (QLabel* l = IMB(index))
        l->setFrameStyle(premida ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

void Ajudar2::Abrir(const QString& topico, QWidget* chamador)
{
    m_alterado = false;
    // A caller is noted once even if it opens several topics, and it stays disabled until
    // closeEvent. The window must not count as its own caller, or it would disable itself.
    if (chamador && chamador != this && !m_chamadores.contains(chamador)) {
        m_chamadores << chamador;
        chamador->setEnabled(false);
    }
    // The centre of the free screen area less half the window's size gives the top left corner.
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // The background depends on where the window stands, so this comes after the move.
    Sombras::TransparenciaEcra(*m_fundo, *this);

    m_rtf1->clear();
    m_rtf1->document()->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    RichTextAlign::AlinharParagrafo(*m_rtf1, RichTextAlign::PFA_JUSTIFY);
    // Kept because closeEvent saves the text back to this topic.
    m_topico = topico;
    m_rtf1->LoadFile(topico);  // a topic that cannot be read leaves the box empty
    m_rtf1->viewport()->update();
}

void Ajudar2::premir(int index)
{
    // Set before the tool acts, so a colour dialog that is cancelled still counts as a change.
    m_alterado = true;
    RichTextBox& t = *m_rtf1;
    switch (index) {
    case 0:
    case 1:
    case 2: {
        // Pressed look on: the attribute goes off; otherwise on.
        const bool ligar = !pressionada(index);
        // After a click on bold text mostrarFormatos has sunk tool 0, so `ligar` is false and the
        // press takes the bold off.
        mostrarPremida(index, ligar);
        if (index == 0)
            t.setSelBold(ligar);
        else if (index == 1)
            t.setSelItalic(ligar);
        else
            t.setSelUnderline(ligar);
        return;
    }
    default: mostrarPremida(index, true); break;
    }
    switch (index) {
    case 3: t.setSelAlignment(Qt::AlignLeft); break;
    case 4: t.setSelAlignment(Qt::AlignHCenter); break;
    case 5: t.setSelAlignment(Qt::AlignRight); break;
    case 6:
        t.setSelBullet(true);
        // The step is added to the present indent: from 0, two presses give 567 twips.
        t.setSelIndent(t.SelIndent() + MeioCm);
        break;
    case 7:
        // Indenting with tool 7 or 8 also takes off the bullet that tool 6 sets.
        t.setSelBullet(false);
        t.setSelIndent(t.SelIndent() + MeioCm);
        break;
    case 8:
        t.setSelBullet(false);
        t.setSelIndent(t.SelIndent() - MeioCm);
        break;
    case Cor: {
        // The lambda runs only when no dialog has been supplied. Qt reports a cancelled choice as
        // an invalid colour, which becomes an empty result, as the supplied function must give
        // too.
        const std::optional<QColor> cor =
            g_dialogos.cor ? g_dialogos.cor(this) : [this]() -> std::optional<QColor> {
                const QColor c = QColorDialog::getColor(m_rtf1->SelColor(), this);
                return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
            }();
        // The mouse release may go to the dialog instead of the tool, so largar cannot be relied
        // on to raise it.
        mostrarPremida(Cor, false);
        if (cor)
            t.setSelColor(*cor);
        break;
    }
    case Justificar: RichTextAlign::AlinharParagrafo(t, RichTextAlign::PFA_JUSTIFY); break;
    default: break;
    }
}

void Ajudar2::largar()
{
    // Raises all the tools, bold, italic and underline included; those three show the format again
    // after the next click in the text.
    for (const Ferramenta& f : Ferramentas)
        mostrarPremida(f.indice, false);
}

void Ajudar2::mostrarFormatos()
{
    mostrarPremida(0, m_rtf1->SelBold());
    mostrarPremida(1, m_rtf1->SelItalic());
    mostrarPremida(2, m_rtf1->SelUnderline());
}

void Ajudar2::escolherFonte()
{
    QFont inicial(m_rtf1->SelFontName());
    inicial.setPointSizeF(m_rtf1->SelFontSize());
    // Family and size come from the selection, but these three come from the tool frames.
    inicial.setBold(pressionada(0));
    inicial.setItalic(pressionada(1));
    inicial.setUnderline(pressionada(2));
    std::optional<QFont> escolhida;
    if (g_dialogos.fonte) {
        escolhida = g_dialogos.fonte(this, inicial);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, inicial, this);
        if (ok)
            escolhida = f;
    }
    // A cancelled dialog leaves the selection as it was.
    if (!escolhida)
        return;
    m_rtf1->setSelFontName(escolhida->family());
    // The chosen font must be sized in points: for one sized in pixels Qt gives -1 here.
    m_rtf1->setSelFontSize(escolhida->pointSizeF());
    m_rtf1->setSelBold(escolhida->bold());
    m_rtf1->setSelItalic(escolhida->italic());
    m_rtf1->setSelUnderline(escolhida->underline());
}

bool Ajudar2::eventFilter(QObject* watched, QEvent* event)
{
    const QString nome = watched->objectName();
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (nome == u"IMB") {
            // The tools share one name, so the index tells them apart. They act on the press, and
            // the frame stays sunk while the button is held.
            premir(watched->property("Index").toInt());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Checked before the button is: the release of another button raises the tools too.
        if (nome == u"IMB") {
            largar();
            return true;
        }
        // The text labels and the closing cross act on release. "<-" makes the right indent
        // larger, which moves the right margin to the left, and "->" makes it smaller.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (nome == u"t")
                escolherFonte();
            else if (nome == u"Label2")
                m_rtf1->setSelRightIndent(m_rtf1->SelRightIndent() + MeioCm);
            else if (nome == u"Label3")
                m_rtf1->setSelRightIndent(m_rtf1->SelRightIndent() - MeioCm);
            else if (nome == u"Label1" || nome == u"Fechar")
                close();
        }
    } else if (event->type() == QEvent::Enter && watched == m_fechar) {
        // Blue while the mouse is on the label. No leave event is handled: the navy colour returns
        // with the next move over the background.
        QPalette p = m_fechar->palette();
        p.setColor(QPalette::WindowText, Azul);
        m_fechar->setPalette(p);
    } else if (event->type() == QEvent::MouseMove && watched == m_fundo) {
        QPalette p = m_fechar->palette();
        p.setColor(QPalette::WindowText, Marinho);
        m_fechar->setPalette(p);
    }
    // Events of the tools handled above end there; the others go on to the base class, including
    // those of the labels that have just acted.
    return WindowBase::eventFilter(watched, event);
}

void Ajudar2::closeEvent(QCloseEvent* event)
{
    // Without changes there is no question; answering no closes the window and drops them.
    if (m_alterado && MsgBox::yesNo(this, PerguntaGravar)) {
        if (const Failure f = m_rtf1->SaveFile(m_topico); f) {
            // The topic on disk stays as it was, and the user's text stays
            // open to be saved again or left.
            MsgBox::critical(this, f.text);
            // Returning here leaves m_alterado set and the callers disabled, so the next attempt
            // to close asks again.
            event->ignore();
            return;
        }
    }
    m_alterado = false;
    // A caller may have been destroyed while the help was open; its QPointer is then null and is
    // passed over.
    for (const QPointer<QWidget>& c : std::as_const(m_chamadores))
        if (c)
            c->setEnabled(true);
    // Abrir disables only callers that are not in this list, so it must be empty for the next
    // opening.
    m_chamadores.clear();
    WindowBase::closeEvent(event);
}
