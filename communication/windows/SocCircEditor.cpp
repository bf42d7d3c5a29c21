// SocCirc's letter editor: the page within the margins, ruler and indent
// markers, the toolbar, the keywords, the file menu and the preview.
#include "communication/model/ImpressaoCircular.h"
#include "communication/model/PalavrasChave.h"
#include "communication/windows/SocCirc.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "core/files/GerirFicheiros.h"
#include "core/help/Ajudas.h"
#include "core/richtext/RichTextAlign.h"
#include "core/richtext/RichTextSubst.h"
#include "core/windows/ControlTable.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace SocCircDialogos {
// Defined in SocCirc.cpp, beside the object it returns. SocCirc.h does not declare it, so this
// declaration has to be kept equal to the definition by hand.
const SocCirc::Dialogos& dialogos();
}

namespace {

// Half a centimetre in twips: 1440 / 2.54 is about 567 to the centimetre. It is the step of the
// indent tools.
constexpr double MeioCm = 283.5;
// The width of an A4 sheet in twips, 21 cm at 567 each.
constexpr double PaginaA4 = 11907;
const QString SemModelo = QStringLiteral("Não foi encontrado o Modelo1 na pasta Circulares ");
const QString AvisoPrevisao = QStringLiteral("Em seguida clique fechar previsão para voltar ao ponto de edição.");

// Document measures here are in twips and widget places in whole pixels; these two convert between
// them. A value taken to pixels and back can lose a fraction, so indents are kept in twips.
int px(double twips) { return Twips::toPixels(twips); }
double tw(int pixeis) { return Twips::fromPixels(pixeis); }

QString abrirFicheiro(QWidget* dono, const QString& pasta, const QString& filtro)
{
    // A function set through setDialogos answers in place of the platform's dialog. Either way an
    // empty name means that the user cancelled, and the callers test for it.
    const auto& d = SocCircDialogos::dialogos();
    if (d.abrir)
        return d.abrir(dono, pasta, filtro);
    return QFileDialog::getOpenFileName(dono, {}, pasta, filtro);
}

QString gravarFicheiro(QWidget* dono, const QString& pasta, const QString& filtro, const QString& extensao,
                       const QString& titulo = {})
{
    const auto& d = SocCircDialogos::dialogos();
    QString nome = d.gravar ? d.gravar(dono, pasta, filtro, titulo)
                            : QFileDialog::getSaveFileName(dono, titulo, pasta, filtro);
    // The extension is added only to a name that has none: "carta" becomes "carta.rtf", while
    // "carta.doc" stays as typed. A blank name is left alone, so a cancelled dialog does not turn
    // into a file called ".rtf".
    if (!nome.trimmed().isEmpty() && QFileInfo(nome).suffix().isEmpty())
        nome += u'.' + extensao;
    return nome;
}

// Remembers the current folder and puts it back, whatever way the routine ends.
struct PastaLembrada {
    // Read when the object is made, so the local must be declared before the dialog opens. A file
    // dialog can change the process's current folder, and this editor builds the paths of
    // Circulares and of the model letter from it.
    QString antes = QDir::currentPath();
    ~PastaLembrada() { Paths::setCurrent(antes); }
};

}  // namespace

void SocCirc::ligarEditor()
{
    // Closing and confirming do the same thing: the editor is hidden and the letter stays in
    // m_texto. Neither of them writes a file.
    AoClicar(*this, "Fechar", this, [this] { Controlo(*this, "Editor")->hide(); });
    AoClicar(*this, "ConfirmarTexto", this, [this] { Controlo(*this, "Editor")->hide(); });
    AoClicar(*this, "Margens", this, [this] { mostrarPainel("PainelMargens"); });
    AoClicar(*this, "BtMargens", this, [this] { ConfirmarMargens(); });
    AoClicar(*this, "Ficheiro", this, [this] {
        QWidget* menu = Controlo(*this, "MenuFicheiro");
        menu->setVisible(!menu->isVisible());
        menu->raise();
    });
    AoClicar(*this, "BtPrevisao", this, [this] { Previsao(); });
    AoClicar(*this, "GravarTexto", this, [this] { GravarTexto(); });
    AoClicar(*this, "Ajuda3", this, [this] { Ajudas::MostrarAjuda(QStringLiteral("ajuda\\soccirc1.rtf"), this); });
    for (int i = 0; i < PalavrasChave::Lista().size(); ++i)
        AoClicar(
            *this, "Palavra", this,
            [this, i] {
                // The keyword takes the place of the selected text, or goes in at the cursor, with
                // a space after it so that typing can go on. The list is read again at the click,
                // by the index captured here.
                m_texto->setSelText(PalavrasChave::Lista()[i].texto + u' ');
                m_texto->setFocus();  // the labels take no focus from the letter
            },
            i);
    for (int i = 0; i < 14; ++i) {
        auto* f = Controlo<CaptionControl>(*this, "Ferramenta", i);
        // A tool works in two stages. Tools 0 to 2 act on the press, in ferramentaPremida; the
        // others are only coloured then and act on the click. The test i > 2 below keeps bold,
        // italic and underline out of the second stage.
        connect(f, &CaptionControl::MouseDown, this, [this, i](qint16& botao, qint16&, float&, float&) {
            if (botao == 1)
                ferramentaPremida(i);
        });
        connect(f, &CaptionControl::MouseUp, this, [this, i](qint16& botao, qint16&, float&, float&) {
            if (botao == 1)
                ferramentaLargada(i);
        });
        AoClicar(f, this, [this, i] {
            if (i > 2)
                ferramenta(i);
            // Returns the keyboard to the letter, so that the next key typed goes into the text
            // and not to the toolbar.
            m_texto->setFocus();
        });
    }
    for (int i = 0; i < 4; ++i) {
        auto* item = Controlo<CaptionControl>(*this, "ItemMenu", i);
        AoClicar(item, this, [this, i] { itemMenu(i); });
        connect(item, &CaptionControl::MouseMove, this, [this, i](qint16&, qint16&, float&, float&) { sobreItemMenu(i); });
    }
    connect(m_texto, &RichTextBox::Click, this, [this] { cliqueTexto(); });
    // Qt reports pointer moves without a button held only to widgets that track the mouse. Without
    // this line the event filter would not see the pointer come over the page, and the file menu
    // would stay open.
    m_texto->viewport()->setMouseTracking(true);
    m_texto->viewport()->installEventFilter(this);
    m_marcaEsq->installEventFilter(this);
    m_marcaDir->installEventFilter(this);
    auto* fonte = Controlo<TextBox>(*this, "Fonte");
    connect(fonte, &TextBox::Click, this, [this] { escolherFonte(); });
    auto* tamanho = Controlo<TextBox>(*this, "Tamanho");
    connect(tamanho, &TextBox::KeyPress, this, [this](qint16& tecla) {
        // Enter is set to 0 so that the box does not handle it as well. Moving the focus away then
        // fires the event filter, which applies the same size a second time with no further
        // effect.
        if (tecla == 13) {
            tecla = 0;
            tamanhoFonte();
            m_texto->setFocus();
        }
    });
    tamanho->box()->installEventFilter(this);
}

int SocCirc::margemTwips(int indice) const
{
    // Text that does not read as a number counts as a margin of zero. For example, 2 cm gives 1134
    // twips and 5 cm gives 2835, rounded to the nearest whole twip.
    const std::optional<double> cm = Regional::parseNumber(TextoMostrado(Controlo(*this, "Margem", indice)));
    return cm ? int(std::lround(*cm * Twips::PerCentimetre)) : 0;
}

void SocCirc::definirImpressora()
{
    m_texto->setSelFontName(QStringLiteral("Arial"));
    m_texto->setSelFontSize(10);
    qint32 largura = 0, altura = 0;
    // The margins are passed as left, right, top and bottom, while the boxes are numbered top,
    // left, right, bottom; hence the indexes 1, 2, 0, 3. The width that comes back is the length
    // of a text line, which the right marker and the check at the end of a drag depend on.
    RichTextSubst::DefinirImpressoraAlvo(*m_texto, margemTwips(1), margemTwips(2), margemTwips(0), margemTwips(3),
                                         largura, altura);
    m_largura = largura;
}

void SocCirc::AbrirEditor()
{
    QWidget* editor = Controlo(*this, "Editor");
    QWidget* menu = Controlo(*this, "MenuFicheiro");
    menu->move(px(360), menu->y());
    // Has to come before the placing of the right marker, which needs the new m_largura.
    definirImpressora();
    QWidget* area = Controlo(*this, "AreaPagina");
    double largura = PaginaA4;
    // The page takes the full A4 width if the area can hold it, otherwise the area's width less
    // 240 twips. At the design size the area is 7500, so the page becomes 7260 and centring leaves
    // 120 on each side.
    if (px(largura) > area->width())
        largura = tw(area->width()) - 240;
    m_texto->resize(px(largura), m_texto->height());
    m_texto->move((area->width() - m_texto->width()) / 2, m_texto->y());
    m_marcaDir->move(m_texto->x() + px(m_largura + 20), m_marcaDir->y());
    // Puts the cursor after the first character, or at 0 in an empty letter, so that the
    // justification falls on the first paragraph.
    m_texto->setSelStart(std::min(1, m_texto->TextLength()));
    RichTextAlign::AlinharParagrafo(*m_texto, RichTextAlign::PFA_JUSTIFY);
    // The ruler and the margin strip are worked out from the page's place and size, so they are
    // drawn only after the page has been resized and centred.
    desenharRegua();
    faixaMargem();
    editor->move(px(120), editor->y());
    editor->show();
    editor->raise();
}

void SocCirc::ConfirmarMargens()
{
    // Reads the four boxes again and refreshes m_largura, which the marker below uses. The page is
    // then set to the A4 width and centred, and the strip and ruler follow from its new place.
    definirImpressora();
    currentPrinter().setPageOrientation(QPageLayout::Portrait);
    QWidget* area = Controlo(*this, "AreaPagina");
    m_texto->resize(px(PaginaA4), m_texto->height());
    m_texto->move((area->width() - m_texto->width()) / 2, m_texto->y());
    m_marcaDir->move(m_texto->x() + px(m_largura + 20), m_marcaDir->y());
    faixaMargem();
    esconderPainel("PainelMargens");
    desenharRegua();
}

void SocCirc::faixaMargem()
{
    // The strip lies just outside the page's left edge and is as wide as the left margin: with 1
    // cm it begins 567 twips before the page. Lowering it keeps it under the page and the markers.
    m_faixa->setGeometry(m_texto->x() - px(margemTwips(1)), m_texto->y(), px(margemTwips(1)), m_texto->height());
    m_faixa->lower();
}

void SocCirc::colocarMarcadores(int deslocDireita, int deslocEsquerda)
{
    // The left marker follows the left indent and the right one is counted back from the end of
    // the line. With a line of 9000 twips, a right indent of 283.5 and the offset of 20, the right
    // marker stands 8736.5 twips from the page's edge. The offsets only shift the markers on
    // screen and do not touch the indents. Call this after changing an indent.
    m_marcaEsq->move(m_texto->x() + px(m_texto->SelIndent() - deslocEsquerda), m_marcaEsq->y());
    m_marcaDir->move(m_texto->x() + px(m_largura - m_texto->SelRightIndent() + deslocDireita), m_marcaDir->y());
    m_marcaEsq->raise();
    m_marcaDir->raise();
}

void SocCirc::desenharRegua()
{
    // The ruler's scale is in millimetres; its 4 mm is the paper's left edge.
    const double margem = margemTwips(1);
    const double mm = Twips::PerCentimetre / 10;
    // 227 twips are 4 mm, so the ruler begins that much before the paper's edge, and the edge
    // itself falls on the mark at 4 mm where the numbering starts.
    const int esquerda = m_texto->x() - px(margem + 227);
    const int largura = m_texto->width() + px(margem);
    // At least one pixel wide, because the picture below takes the label's size and a painter
    // cannot draw on an empty one.
    m_regua->setGeometry(esquerda, px(20), std::max(1, largura), px(5 * mm));
    QPixmap imagem(m_regua->size());
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setPen(Qt::black);
    const auto x = [&](double milimetros) { return px(milimetros * mm); };
    const auto traco = [&](double em, double de, double ate) { p.drawLine(x(em), x(de), x(em), x(ate)); };
    // The ruler's length in millimetres. A page of 7260 twips with a margin of 567 gives about
    // 138, so the last number drawn is 13, at 4 + 130 = 134 mm.
    const double total = tw(largura) / mm;
    for (int m = 4; m <= total; ++m)
        traco(m, 2.2, 3.0);
    QFont f(QStringLiteral("ARial"), 6);
    p.setFont(f);
    // Centimetre marks are the longest, half-centimetre marks shorter and millimetre marks the
    // shortest, all starting at 2.2 mm from the top. The number is drawn 1 mm to the left of its
    // mark, which roughly centres a single digit over it.
    for (int k = 0; 4 + 10 * k <= total; ++k) {
        traco(4 + 10 * k, 2.2, 4.5);
        p.drawText(QPointF(x(4 + 10 * k - 1), x(2.0)), QString::number(k));
    }
    for (int k = 0; 4 + 5 * k <= total; ++k)
        traco(4 + 5 * k, 2.2, 3.8);
    // The painter has to let go of the picture before it is handed to the label.
    p.end();
    m_regua->setPixmap(imagem);
}

void SocCirc::ferramentaPremida(int i)
{
    auto* f = Controlo<ControlBase>(*this, "Ferramenta", i);
    // Changes the stored state and the colour together, since escolherFonte later reads m_borda
    // and not the colour.
    const auto borda = [&](bool on) {
        m_borda[size_t(i)] = on;
        f->writeMember(QStringLiteral("Backcolor"), on ? 0x80C0FFu : 0xFFFFFFu);
    };
    if (i <= 2) {
        // The new state is the opposite of the one stored, which cliqueTexto fills from the
        // letter. After a click on bold text, pressing "N" therefore takes the bold away.
        const bool ligar = !m_borda[size_t(i)];
        borda(ligar);
        if (i == 0)
            m_texto->setSelBold(ligar);
        else if (i == 1)
            m_texto->setSelItalic(ligar);
        else
            m_texto->setSelUnderline(ligar);
    } else if (i != 10) {
        borda(true);
    }
}

void SocCirc::ferramentaLargada(int i)
{
    m_borda[size_t(i)] = false;
    Controlo<ControlBase>(*this, "Ferramenta", i)->writeMember(QStringLiteral("Backcolor"), 0xFFFFFFu);
}

void SocCirc::ferramenta(int i)
{
    switch (i) {
    case 3: m_texto->setSelAlignment(Qt::AlignLeft); break;
    case 4: m_texto->setSelAlignment(Qt::AlignHCenter); break;
    case 5: m_texto->setSelAlignment(Qt::AlignRight); break;
    case 6:
        // Each click makes the paragraph a bullet and moves it another half centimetre in, while
        // tools 7 and 8 take the bullet off before shifting the indent.
        m_texto->setSelBullet(true);
        m_texto->setSelIndent(m_texto->SelIndent() + MeioCm);
        break;
    case 7:
    case 8:
        m_texto->setSelBullet(false);
        m_texto->setSelIndent(m_texto->SelIndent() + (i == 7 ? MeioCm : -MeioCm));
        colocarMarcadores();
        break;
    case 9: {
        // Declared before the dialog opens, so the current folder is put back even if the user
        // cancels. A cancelled dialog gives an invalid colour and the text keeps its own.
        PastaLembrada pasta;
        const auto& d = SocCircDialogos::dialogos();
        const QColor cor = d.cor ? d.cor(this, m_texto->SelColor()) : QColorDialog::getColor(m_texto->SelColor(), this);
        if (cor.isValid())
            m_texto->setSelColor(cor);
        // Cleared here as well, so the tool is white again once the dialog has closed, whether or
        // not the button's release has been handled.
        ferramentaLargada(9);
        break;
    }
    case 10: {
        PastaLembrada pasta;
        const QString nome = abrirFicheiro(this, QDir::currentPath(), QStringLiteral("*.jpg;*.bmp;*.gif;*.wmf;*.ico"));
        QImage imagem;
        // A cancelled dialog, a missing file or a picture that Qt cannot read leaves the letter as
        // it was, without a message.
        if (!nome.isEmpty() && GerirFicheiros::FicheiroExiste(nome) && imagem.load(nome))
            RichTextSubst::ColarImagem(*m_texto, imagem);
        break;
    }
    case 11: RichTextAlign::AlinharParagrafo(*m_texto, RichTextAlign::PFA_JUSTIFY); break;
    case 12:
    case 13:
        // Tool 12 raises the right indent, which shortens the line, and tool 13 lowers it. The
        // markers are then placed from the new indent.
        m_texto->setSelRightIndent(m_texto->SelRightIndent() + (i == 12 ? MeioCm : -MeioCm));
        colocarMarcadores(20, 0);
        break;
    default: break;
    }
}

void SocCirc::cliqueTexto()
{
    // Brings the toolbar into line with the text at the cursor: font, size and the three style
    // tools. A whole size such as 10 is shown as "10", while 10.5 is written with one decimal in
    // the regional format, which is also the format tamanhoFonte reads.
    EscreverMostrado(Controlo(*this, "Fonte"), m_texto->SelFontName());
    const double tamanho = m_texto->SelFontSize();
    EscreverMostrado(Controlo(*this, "Tamanho"), tamanho == std::floor(tamanho)
                                                     ? QString::number(int(tamanho))
                                                     : Regional::formatNumber(tamanho, u"0.0"));
    const bool estados[] = {m_texto->SelBold(), m_texto->SelItalic(), m_texto->SelUnderline()};
    for (int i = 0; i < 3; ++i) {
        m_borda[size_t(i)] = estados[i];
        Controlo<ControlBase>(*this, "Ferramenta", i)->writeMember(QStringLiteral("Backcolor"),
                                                                   estados[i] ? 0x80C0FFu : 0xFFFFFFu);
    }
    colocarMarcadores(30);
}

void SocCirc::escolherFonte()
{
    QFont inicial(TextoMostrado(Controlo(*this, "Fonte")));
    // The dialog opens on what the toolbar shows. A size that is unreadable or not above zero is
    // skipped, because Qt accepts only a positive point size, and the font keeps its default one.
    if (const auto tamanho = Regional::parseNumber(TextoMostrado(Controlo(*this, "Tamanho"))); tamanho && *tamanho > 0)
        inicial.setPointSizeF(*tamanho);
    inicial.setBold(m_borda[0]);
    inicial.setItalic(m_borda[1]);
    inicial.setUnderline(m_borda[2]);
    const auto& d = SocCircDialogos::dialogos();
    std::optional<QFont> escolhida;
    if (d.fonte) {
        escolhida = d.fonte(this, inicial);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, inicial, this);
        if (ok)
            escolhida = f;
    }
    // A cancelled dialog changes neither the boxes nor the letter. Otherwise the choice goes to
    // both, so that the toolbar and the selected text agree.
    if (!escolhida)
        return;
    EscreverMostrado(Controlo(*this, "Fonte"), escolhida->family());
    EscreverMostrado(Controlo(*this, "Tamanho"), QString::number(escolhida->pointSizeF()));
    m_texto->setSelFontName(escolhida->family());
    m_texto->setSelFontSize(escolhida->pointSizeF());
    m_texto->setSelBold(escolhida->bold());
    m_texto->setSelItalic(escolhida->italic());
    m_texto->setSelUnderline(escolhida->underline());
}

void SocCirc::tamanhoFonte()
{
    const auto tamanho = Regional::parseNumber(TextoMostrado(Controlo(*this, "Tamanho")));
    // A size outside 0 to 1638, or text that is not a number, leaves the letter unchanged and the
    // box as typed. Runs on Enter and again whenever the box loses the focus.
    if (tamanho && *tamanho > 0 && *tamanho <= 1638)
        m_texto->setSelFontSize(*tamanho);
}

void SocCirc::sobreItemMenu(int indice)
{
    for (int i = 0; i < 4; ++i) {
        auto* item = Controlo<CaptionBase>(*this, "ItemMenu", i);
        QFont f = item->Font();
        // Setting the weight on all four items, not only on the one under the pointer, is what
        // takes the bold off the item the pointer has just left.
        f.setBold(i == indice);
        item->writeFont(f);
    }
    QWidget* ponteiro = Controlo(*this, "Ponteiro");
    ponteiro->move(ponteiro->x(), Controlo(*this, "ItemMenu", indice)->y());
}

namespace {
// The letters' folder, made as every folder the program makes (the group's on a
// shared data folder). Where it cannot be made, the save that needs it says why.
void fazerPastaCartas()
{
    (void)FileMaking::makeFolder(QDir::currentPath(), QStringLiteral("Circulares"), QStringLiteral("Circulares"));
}
}  // namespace

QString SocCirc::pastaCartas()
{
    // Starts at Circulares under the folder current at the first call and is then kept, so later
    // changes of the current folder do not move it. itemMenu replaces it with the folder of the
    // file last chosen.
    if (m_pastaCartas.isEmpty())
        m_pastaCartas = QDir::currentPath() + QStringLiteral("/Circulares/");
    return m_pastaCartas;
}

Failure SocCirc::gravarCarta(const QString& nome)
{
    // Shows no message itself: the failure goes back to the caller, which does. Errors other than
    // 76 are returned at once, and after the second try the result is that try's, so a folder that
    // could not be made still reaches the user as a failed save.
    Failure f = m_texto->SaveFile(nome);
    if (f.number == 76) {  // the folder is missing: made, then tried once more
        fazerPastaCartas();
        f = m_texto->SaveFile(nome);
    }
    return f;
}

void SocCirc::itemMenu(int indice)
{
    {
        // The inner block ends the wait pointer before the menu is hidden and the ruler redrawn.
        const WaitCursor ampulheta;
        const QString pasta = pastaCartas();
        if (FileAccess::entry(pasta).missing())  // the dialogs would start elsewhere: the folder is made first
            fazerPastaCartas();
        if (indice == 0 || indice == 1) {
            PastaLembrada lembrada;
            QString nome;
            if (indice == 0) {
                nome = abrirFicheiro(this, pasta, QStringLiteral("*.rtf"));
                // A name equal to the filter itself is treated like an empty one: nothing was
                // chosen, so the letter on the page stays.
                if (!nome.isEmpty() && nome != u"*.rtf") {
                    // The page is emptied before the file is read, so when reading fails the user
                    // sees the message over an empty letter.
                    m_texto->clear();
                    if (const Failure f = m_texto->LoadFile(nome))
                        MsgBox::critical(this, f.text);
                }
            } else {
                nome = gravarFicheiro(this, pasta, QStringLiteral("*.rtf"), QStringLiteral("rtf"));
                if (!nome.isEmpty())
                    if (const Failure f = gravarCarta(nome))
                        MsgBox::critical(this, f.text);
            }
            m_pastaCartas = GerirFicheiros::PastaDoCaminho(QDir::toNativeSeparators(nome));
        } else if (indice == 2) {
            // The model is looked up under the current folder, not in the folder last used for
            // letters, so opening a letter elsewhere does not change where the model comes from.
            const QString modelo = QDir::currentPath() + QStringLiteral("/circulares/modelo1.rtf");
            if (GerirFicheiros::FicheiroExiste(modelo)) {
                m_texto->clear();
                if (const Failure f = m_texto->LoadFile(modelo))
                    MsgBox::critical(this, f.text);
            } else {
                MsgBox::info(this, SemModelo + QDir::toNativeSeparators(modelo));
            }
            m_texto->setSelFontName(QStringLiteral("Arial"));
            m_texto->setSelFontSize(10);
        } else {
            // Besides the text, both indents go back to zero, so the new letter starts at the full
            // line width and colocarMarcadores puts the markers at the two ends of the line.
            m_texto->clear();
            m_texto->setSelIndent(0);
            m_texto->setSelRightIndent(0);
            m_texto->setSelFontName(QStringLiteral("Arial"));
            m_texto->setSelFontSize(10);
        }
    }
    Controlo(*this, "MenuFicheiro")->hide();
    // The text now on the page can have other indents than the last one, so the markers are placed
    // again from it.
    colocarMarcadores();
    desenharRegua();
}

void SocCirc::GravarTexto()
{
    PastaLembrada lembrada;
    // Made before the dialog, which is to start in this folder. Unlike the file menu, this button
    // proposes Circulares under the current folder each time, wherever the last letter was opened.
    fazerPastaCartas();
    const QString nome =
        gravarFicheiro(this, QDir::current().filePath(QStringLiteral("Circulares")), QStringLiteral("*.rtf"),
                       QStringLiteral("rtf"));
    if (!nome.isEmpty())
        if (const Failure f = gravarCarta(nome))
            MsgBox::critical(this, f.text);  // the old file is left whole
}

void SocCirc::Previsao()
{
    const WaitCursor ampulheta;
    auto* botao = Controlo<CaptionBase>(*this, "BtPrevisao");
    // The button's caption is the state: it tells whether a preview is showing. The text has to
    // match the one in the window's control table and the ones written here and in fecharPrevisao,
    // or the button would stop switching.
    if (botao->Caption() != u"Ver Previsão") {
        fecharPrevisao();
        return;
    }
    // Taken before the merge, because Juntar puts the sample values in place of the keywords in
    // this same document. It is what fecharPrevisao restores.
    m_cartaPrevisao = m_texto->TextRTF();
    (void)ImpressaoCircular::GravarCircular(*m_texto->document());  // a copy for the user; never read back
    PalavrasChave::Juntar(*m_texto->document(), ImpressaoCircular::ValoresPrevisao(Clock::today()));
    botao->writeCaption(QStringLiteral("Fechar Previsão"));
    // Anything typed during the preview would be lost when the kept letter comes back, so the page
    // is locked until then.
    m_texto->setReadOnly(true);
    // The wait pointer would otherwise last until the method ends and stay on while the message
    // waits for an answer.
    BusyPointer::clear();
    MsgBox::info(this, AvisoPrevisao);
}

void SocCirc::fecharPrevisao()
{
    auto* botao = Controlo<CaptionBase>(*this, "BtPrevisao");
    // Without a preview showing there is no kept letter, and restoring would put empty text over
    // the user's work. The check makes the call harmless at any time.
    if (botao->Caption() == u"Ver Previsão")
        return;
    m_texto->setTextRTF(m_cartaPrevisao);
    m_cartaPrevisao.clear();
    botao->writeCaption(QStringLiteral("Ver Previsão"));
    m_texto->setReadOnly(false);
}

bool SocCirc::arrastarMarcador(QLabel* marca, QEvent* evento)
{
    const bool esquerda = marca == m_marcaEsq;
    // The cast holds because eventFilter passes on only presses, moves and releases of the mouse.
    auto* rato = static_cast<QMouseEvent*>(evento);
    // The pointer's place is taken in the parent's coordinates: the marker moves under the pointer
    // during the drag, so a place measured inside the marker would shift along with it.
    const double x = tw(int(marca->mapToParent(rato->position().toPoint()).x()));
    const double lugar = tw(marca->x());
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (rato->button() != Qt::LeftButton)
            return false;
        m_arrastoInicio = x;
        m_arrastoMarca = lugar;
        // Keeps the link between marker and indent for the whole drag. On the left, a marker at
        // 600 with an indent of 283.5 gives -316.5; dragged to 700, the indent becomes 383.5. The
        // right indent grows as its marker goes left, so there the sum is kept: 9000 with indent
        // 0, dragged to 8700, gives 300.
        m_arrastoDesvio = esquerda ? m_texto->SelIndent() - lugar : m_texto->SelRightIndent() + lugar;
        return true;
    case QEvent::MouseMove: {
        // No press was recorded, so no drag is under way and the move is left to normal handling.
        // The release below makes the same test.
        if (!m_arrastoInicio)
            return false;
        const double novo = m_arrastoMarca + (x - *m_arrastoInicio);
        marca->move(px(novo), marca->y());
        if (esquerda)
            m_texto->setSelIndent(novo + m_arrastoDesvio);
        else
            m_texto->setSelRightIndent(m_arrastoDesvio - novo);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_arrastoInicio)
            return false;
        m_arrastoInicio.reset();
        m_arrastoDesvio = 0;
        const double indent = esquerda ? m_texto->SelIndent() : m_texto->SelRightIndent();
        // An indent that ends up negative or longer than the text line is set back to zero. The
        // check waits for the release, so the marker follows the pointer freely until then.
        if (indent < 0 || indent > m_largura) {
            if (esquerda)
                m_texto->setSelIndent(0);
            else
                m_texto->setSelRightIndent(0);
        }
        return true;
    }
    default:
        return false;
    }
}

bool SocCirc::eventFilter(QObject* objecto, QEvent* evento)
{
    if (objecto == m_marcaEsq || objecto == m_marcaDir) {
        // Only these three events go to the drag; others, such as painting, carry on to the base
        // class.
        if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseMove ||
            evento->type() == QEvent::MouseButtonRelease)
            return arrastarMarcador(static_cast<QLabel*>(objecto), evento);
    } else if (objecto == m_texto->viewport()) {
        if (evento->type() == QEvent::MouseMove)
            Controlo(*this, "MenuFicheiro")->hide();
    } else if (objecto == m_grelha) {
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            m_grelha->setFocusRect(evento->type() == QEvent::FocusIn ? 0 : 1);
    } else if (evento->type() == QEvent::FocusOut) {
        // Leaving the size box by a click or by Tab applies the size just as Enter does.
        if (objecto == Controlo<TextBox>(*this, "Tamanho")->box()) {
            tamanhoFonte();
            QCoreApplication::processEvents();
        } else {
            for (const char* nome : {"Desde", "Ate"}) {
                auto* caixa = Controlo<TextBox>(*this, nome);
                // In the two member number boxes of the criteria, text that is not a number is
                // replaced by the value kept in Tag as soon as the box loses the focus, so the
                // range goes on holding numbers.
                if (objecto == caixa->box() && !Regional::parseNumber(caixa->Texto()))
                    caixa->writeTexto(caixa->property("Tag").toString());  // the value it had at the opening
            }
        }
    }
    // Apart from the marker drags, the events seen here are only watched: they still reach the
    // base class and then their own widget.
    return WindowBase::eventFilter(objecto, evento);
}
