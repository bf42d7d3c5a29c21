/*
 * Keeps the state of a header design and turns each gesture or panel event into a change of it.
 * m_combo1 (the kind) and m_nCampo (the number) together name the item the position boxes act on,
 * so premir and clicar set them from the item before any box is written. A written box goes
 * through escreverCaixa to aplicarCaixa, which changes the item and calls Seleccionar to bring the
 * outline up to date. A press stores the press point and the resize mode that the following calls
 * of mover rely on. Adicionar fills new items from the panel values, and the stacking methods
 * reorder m_ordem and m_lista together.
 */
#include "core/headers/CabDesignerModelo.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/Impressao.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/regional/StrictNumber.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

const QString CabDesignerModelo::TituloPorOmissao = QStringLiteral("Definições do Cabeçalho nas Listagens");
const QString CabDesignerModelo::DicaTextoFixo =
    QStringLiteral("Faça duplo clique sobre o texto e escreva o que quizer... Esse texto será fixo em todos os "
                   "cartões...");
// The order matters: index 0 means a text wherever m_combo1 is tested, and the index itself goes
// into the items' Tags, as "0" for a text and "F1" for a picture.
const QStringList CabDesignerModelo::TiposCampo = {QStringLiteral("Texto Fixo"), QStringLiteral("Imagem")};

// The ranges meet at 30 and 100, so those two sizes stand in the list twice. Sizes between the
// steps, such as 31 or 105, are not in it, and definirCombo2 refuses them.
const QStringList CabDesignerModelo::TamanhosLetra = [] {
    QStringList t;
    for (int i = 6; i <= 30; ++i)
        t << QString::number(i);
    for (int i = 30; i <= 100; i += 2)
        t << QString::number(i);
    for (int i = 100; i <= 1000; i += 10)
        t << QString::number(i);
    return t;
}();

namespace {

QString duasCasas(double v) { return Regional::formatNumber(v, u"0.00"); }

// Twips to centimetres: 1134 twips give 2 cm.
double cm(double twips) { return twips / CabDesignerModelo::TwipsPorCm; }

// The resize band test of a press or a move; a comparison that cannot be made counts as inside.
bool naFaixa(double twips, double tamanho) { return !(cm(twips) <= tamanho - CabDesignerModelo::Faixa); }

}  // namespace

CabDesignerModelo::CabDesignerModelo(const QString& pastaDados) : m_pastaDados(pastaDados)
{
    // Back to front. Element 0 of each kind exists from the start, hidden, so it gets its place in
    // the order here; criarTexto and criarFoto do the same for later numbers.
    m_ordem = {{ObjectoCanvas::Rotulo, 0}, {ObjectoCanvas::Moldura, 0}, {ObjectoCanvas::Foto, 0}};
    for (int i = 1; i <= 5; ++i)
        m_ordem.append({ObjectoCanvas::Pega, i});
    m_combo2 = QStringLiteral("10");
    // Written through the setters, so that the canvas size and the scroll maxima follow from the
    // two texts.
    escreverTxt1(textoNumero(AlturaDesenhoNovo));
    escreverTxt2(textoNumero(LarguraDesenhoNovo));
    actualizarCanvas();
}

QImage CabDesignerModelo::ImagemNova()
{
    // Drawn once, at the first call; later calls share the same pixels, since QImage copies only
    // on change.
    static const QImage imagem = desenharImagemNova();
    return imagem;
}

QImage CabDesignerModelo::desenharImagemNova()
{
    // A framed landscape with a sun: "a picture goes here".
    QImage imagem(410, 498, QImage::Format_RGB32);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ceu(0, 0, 0, imagem.height());
    ceu.setColorAt(0, QColor(0xC8, 0xDC, 0xF0));
    ceu.setColorAt(1, QColor(0xF4, 0xF7, 0xFA));
    p.fillRect(imagem.rect(), ceu);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xB0, 0x40));
    p.drawEllipse(QPointF(300, 140), 45, 45);
    QPainterPath montes;
    montes.moveTo(0, 400);
    montes.lineTo(130, 230);
    montes.lineTo(230, 340);
    montes.lineTo(300, 270);
    montes.lineTo(410, 390);
    montes.lineTo(410, 498);
    montes.lineTo(0, 498);
    montes.closeSubpath();
    p.setBrush(QColor(0x5C, 0x7A, 0x52));
    p.drawPath(montes);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1B, 0x3A, 0x5C), 8));
    // The pen is 8 wide and centred on the line, so a rectangle set in by 4 on each side covers
    // exactly the outer 8 pixels: 4 + 402 + 4 = 410 across and 4 + 490 + 4 = 498 down.
    p.drawRect(QRectF(4, 4, 402, 490));
    return imagem;
}

QString CabDesignerModelo::textoNumero(double v)
{
    // Up to 15 significant digits without trailing zeros, so 5.40 becomes "5,4" where the decimal
    // separator is a comma. The text must stay readable by numero, which takes it back from the
    // boxes.
    return QString::number(v, 'g', 15).replace(u'.', Regional::decimalSeparator()).replace(u'e', u'E');
}

std::optional<double> CabDesignerModelo::numero(const QString& texto) { return StrictNumber::readMeasure(texto); }

// Null for a number outside the list. The pointer lasts only until the list is resized, which
// criarTexto does.
ItemTexto* CabDesignerModelo::texto(int n) { return n >= 0 && n < m_textos.size() ? &m_textos[n] : nullptr; }

ItemFoto* CabDesignerModelo::foto(int n) { return n >= 0 && n < m_fotos.size() ? &m_fotos[n] : nullptr; }

const ItemTexto* CabDesignerModelo::texto(int n) const
{
    return n >= 0 && n < m_textos.size() ? &m_textos[n] : nullptr;
}

const ItemFoto* CabDesignerModelo::foto(int n) const { return n >= 0 && n < m_fotos.size() ? &m_fotos[n] : nullptr; }

bool CabDesignerModelo::existe(RefItem r) const
{
    // Any kind other than 'T' is looked up among the pictures. A hidden item still exists here,
    // because deleting does not take it out of its list.
    return r.n >= 0 && r.n < (r.tipo == u'T' ? m_textos.size() : m_fotos.size());
}

LugarCm CabDesignerModelo::lugar(RefItem r) const
{
    if (!existe(r))
        return {};
    return r.tipo == u'T' ? m_textos[r.n].lugar : m_fotos[r.n].lugar;
}

// ---------------------------------------------------------------- canvas

void CabDesignerModelo::escreverTxt1(const QString& t)
{
    m_txt1 = t;
    // A text that is no number stays in the box as typed, while the canvas keeps its last size.
    if (const auto v = numero(t)) {
        m_canvas.setHeight(*v * TwipsPorCm);
        actualizarCanvas();
    }
}

void CabDesignerModelo::escreverTxt2(const QString& t)
{
    m_txt2 = t;
    if (const auto v = numero(t)) {
        m_canvas.setWidth(*v * TwipsPorCm);
        actualizarCanvas();
    }
}

void CabDesignerModelo::actualizarCanvas()
{
    // One step of a bar is 100 twips: a canvas 10 cm wide is 5670 twips and gives 56.7, so a
    // maximum of 57. A negative size gives a negative maximum, and the value then stops at 0.
    m_maxHS1 = int(Regional::roundHalfEven(m_canvas.width() / 100));
    m_maxVS1 = int(Regional::roundHalfEven(m_canvas.height() / 100));
    // A lower maximum pulls the bar's value with it, and the bar then moves the canvas.
    if (m_valorHS1 > m_maxHS1)
        mudarHS1(std::max(0, m_maxHS1));
    if (m_valorVS1 > m_maxVS1)
        mudarVS1(std::max(0, m_maxVS1));
}

void CabDesignerModelo::mudarHS1(int valor)
{
    m_valorHS1 = valor;
    // Value 0 puts the canvas 200 twips inside its frame, and each step takes it 100 to the left:
    // value 5 gives -300.
    m_posicaoCanvas.setX(200 - 100.0 * valor);
}

void CabDesignerModelo::mudarVS1(int valor)
{
    m_valorVS1 = valor;
    m_posicaoCanvas.setY(200 - 100.0 * valor);
}

// The canvas point showing at the frame's top-left corner, in cm.
QPointF CabDesignerModelo::lugarNovo() const
{
    // A canvas that starts inside the frame shows its own edge, so the place is 0. At -300 twips
    // the first visible point is 300 / 567, about 0.53 cm.
    return {m_posicaoCanvas.x() >= 0 ? 0 : cm(-m_posicaoCanvas.x()),
            m_posicaoCanvas.y() >= 0 ? 0 : cm(-m_posicaoCanvas.y())};
}

void CabDesignerModelo::trazerFrente(ObjectoCanvas o)
{
    // Taking the object out first keeps it in the order once. An object not yet there is simply
    // added, which criarTexto and criarFoto rely on.
    m_ordem.removeAll(o);
    m_ordem.append(o);
}

void CabDesignerModelo::enviarTras(ObjectoCanvas o)
{
    m_ordem.removeAll(o);
    m_ordem.prepend(o);
}

// ---------------------------------------------------------------- selection and gestures

void CabDesignerModelo::Seleccionar(RefItem r)
{
    if (!existe(r))
        return;
    m_seleccionado = true;
    m_pegas = true;
    // A copy of the place: the outline follows a later change only when Seleccionar is called
    // again, as aplicarCaixa and mover do.
    m_seleccao = lugar(r);
    // Raised one by one, so the handles lie above the items and the outline, number 5, ends on
    // top.
    for (int i = 1; i <= 5; ++i)
        trazerFrente({ObjectoCanvas::Pega, i});
}

void CabDesignerModelo::definirCombo1PorTag(const QString& tag)
{
    // The entry whose index is the Tag; a Tag that names no entry leaves the list as it is.
    if (const auto i = numero(tag); i && *i == std::floor(*i) && *i >= 0 && *i < TiposCampo.size())
        m_combo1 = int(*i);
}

void CabDesignerModelo::premir(RefItem r, int botao, QPointF twips)
{
    Q_UNUSED(botao);  // the right button's menu is the window's
    if (!existe(r))
        return;
    // Taken before any box is written. Writing a box may round the item, and the resize test below
    // must use the size the user pressed on.
    const LugarCm l = lugar(r);
    if (r.tipo == u'T') {
        m_premido = twips;
        Seleccionar(r);
        m_nCampo = r.n;
        m_marcadorFoto = 0;
        definirCombo1PorTag(m_textos[r.n].Tag);
        m_fra2 = true;
        // The press decides between resizing and moving for the whole drag; mover only reads this
        // flag. On a text 5 cm wide the band begins at 4.8 cm from its left edge.
        m_redimensionar = naFaixa(twips.x(), l.Width) || naFaixa(twips.y(), l.Height);
        return;
    }
    // The picture's number plus 1, so that 0 can mean that no picture is marked. Eliminar chooses
    // the kind to delete by this.
    m_marcadorFoto = r.n + 1;
    m_fra2 = false;
    if (m_fotos[r.n].Tag == u"F1")
        m_combo1 = 1;
    m_premido = twips;
    // Must come before the boxes: aplicarCaixa writes to the item that NCampo and Combo1 name, and
    // with the old number the previous item would take this one's place.
    m_nCampo = r.n;
    escreverCaixa(Topo, duasCasas(l.Top));
    escreverCaixa(Esq, duasCasas(l.Left));
    escreverCaixa(Comp, duasCasas(l.Width));
    escreverCaixa(Alt, duasCasas(l.Height));
    m_redimensionar = naFaixa(twips.x(), l.Width) || naFaixa(twips.y(), l.Height);
    Seleccionar(r);
}

void CabDesignerModelo::clicar(RefItem r)
{
    if (r.tipo != u'T' || !existe(r))
        return;
    Seleccionar(r);
    m_nCampo = r.n;
    m_marcadorFoto = 0;
    mostrarPainelTexto(r.n);
}

// What a click on a text item shows of it in both panels; writing the boxes applies them, rounded.
void CabDesignerModelo::mostrarPainelTexto(int n)
{
    // Before the boxes, because aplicarCaixa looks at Combo1 to choose between texts and pictures.
    definirCombo1PorTag(m_textos[n].Tag);
    const LugarCm l = m_textos[n].lugar;
    escreverCaixa(Esq, duasCasas(l.Left));
    escreverCaixa(Topo, duasCasas(l.Top));
    escreverCaixa(Alt, duasCasas(l.Height));
    escreverCaixa(Comp, duasCasas(l.Width));
    const ItemTexto& t = m_textos[n];
    m_fundo = t.BackColor;
    m_letra = t.ForeColor;
    m_chbx9 = t.transparente;
    m_chbx10 = t.BorderStyle != 0;
    if (m_chbx10)
        m_borda = t.molduraCor;
    m_chbx[1] = t.FontBold;
    m_chbx[2] = t.FontItalic;
    m_chbx[3] = t.FontUnderline;
    // Boxes 4, 5 and 6 stand for left, centre and right, while Alignment counts left, right,
    // centre; hence 2 for box 5 and 1 for box 6.
    m_chbx[4] = t.Alignment == 0;
    m_chbx[5] = t.Alignment == 2;
    m_chbx[6] = t.Alignment == 1;
    m_txt11 = t.FontName;
    // Sets only the list, not the item's font. A size the list does not hold leaves the former one
    // showing.
    definirCombo2(Regional::formatNumber(t.FontSize, u"0"));
}

CabDesignerModelo::Ponteiro CabDesignerModelo::mover(RefItem r, int botoes, QPointF twips)
{
    if (!existe(r))
        return Ponteiro::Inalterado;
    LugarCm& l = r.tipo == u'T' ? m_textos[r.n].lugar : m_fotos[r.n].lugar;
    // Measured against the present size, so the band moves along with the edge during a drag.
    const bool direita = cm(twips.x()) > l.Width - Faixa;
    const bool baixo = cm(twips.y()) > l.Height - Faixa;
    Ponteiro p = Ponteiro::Inalterado;
    if (botoes == 0 && direita)
        p = Ponteiro::OesteEste;
    // Tested after the right edge, so at the bottom right corner the vertical pointer wins.
    if (baixo)
        p = Ponteiro::NorteSul;
    if (botoes == 0 && !direita && !baixo)
        p = Ponteiro::Mover;
    // The left button alone drags. Left and right together give 3 and end here.
    if (botoes != 1)
        return p;
    // After a change of place, a text's frame rectangle takes the new place and the outline is set
    // again.
    const auto depois = [&] {
        if (r.tipo == u'T')
            ajustarMoldura(r.n);
        Seleccionar(r);
    };
    // The right edge is tried first, so a drag from the corner changes the width. The pointer
    // position counts from the item's left edge and is therefore the new width itself.
    if (m_redimensionar && direita) {
        // An item narrower than 0.2 cm has a band that reaches beyond its left edge, where the
        // pointer position is negative; such a width is refused.
        if (const double w = cm(twips.x()); w >= 0)
            l.Width = w;
        escreverCaixa(Comp, duasCasas(lugar(r).Width));
        depois();
    } else if (m_redimensionar && baixo) {
        if (const double h = cm(twips.y()); h >= 0)
            l.Height = h;
        escreverCaixa(Alt, duasCasas(lugar(r).Height));
        depois();
    } else if (!m_redimensionar) {
        // The press point stays as it was, because positions count from the item's own corner.
        // Pressed at 200 and moved to 767, the item shifts 567 twips, 1 cm, and the pointer then
        // reads 200 again.
        l.Left += cm(twips.x() - m_premido.x());
        l.Top += cm(twips.y() - m_premido.y());
        depois();
    }
    return p;
}

void CabDesignerModelo::clicarCanvas()
{
    m_pegas = false;
    m_fra2 = false;
    // A click outside the items ends the editing and keeps the typed text.
    if (m_editor.visivel) {
        m_editor.visivel = false;
        editorPerdeuFoco();
    }
    m_marcadorFoto = 0;
    m_seleccionado = false;
}

void CabDesignerModelo::clicarMoldura()
{
    m_pegas = false;
    m_fra2 = false;
    m_editor.visivel = false;
    m_marcadorFoto = 0;
    m_seleccionado = false;
}

bool CabDesignerModelo::duploClique(RefItem r)
{
    if (!existe(r))
        return false;
    // True asks the window for the file dialog; its answer comes back through escolherImagem.
    if (r.tipo == u'F')
        return m_fotos[r.n].Tag == u"F1";
    const ItemTexto& t = m_textos[r.n];
    // Only a fixed text, its Tag read as a number being 0 (an empty or wordy Tag reads as 0).
    const QString tag = t.Tag.trimmed();
    // Reads only the leading sign and digits: "12a" gives 12 and opens no editor, while "F1" gives
    // an empty text, which counts as 0.
    qsizetype fim = 0;
    while (fim < tag.size() && (tag[fim].isDigit() || (fim == 0 && (tag[fim] == u'-' || tag[fim] == u'+'))))
        ++fim;
    if (numero(tag.left(fim)).value_or(0) != 0)
        return false;
    m_editor.visivel = true;
    ++m_editor.aberturas;
    m_editor.n = r.n;
    // A copy of the item as it looks now; later changes to the item do not reach the open editor.
    m_editor.aspecto = t;
    m_editor.texto = t.Caption;
    return false;
}

void CabDesignerModelo::editorPerdeuFoco()
{
    // Writes to the item the editor was opened on, whatever NCampo holds now; the frame rule below
    // goes by NCampo.
    if (ItemTexto* t = texto(m_editor.n))
        definirLegenda(*t, m_editor.texto);
    regraMoldura();
}

void CabDesignerModelo::duploCliqueEditor()
{
    // Hidden, the editor loses the focus and writes its text.
    m_editor.visivel = false;
    editorPerdeuFoco();
}

void CabDesignerModelo::definirLegenda(ItemTexto& t, const QString& legenda)
{
    // An unchanged caption leaves the Tag alone too, so a second loss of focus with the same text
    // changes neither.
    if (t.Caption == legenda)
        return;
    t.Caption = legenda;
    t.Tag = QString::number(m_combo1);
}

// ---------------------------------------------------------------- adding, deleting, stacking

// A new element n of XCampo and SBorda from their templates, on top of the canvas, hidden.
void CabDesignerModelo::criarTexto(int n)
{
    // A number already in the list is reused: its old contents are replaced by the template below.
    if (n >= m_textos.size())
        m_textos.resize(n + 1);
    m_textos[n] = ItemTexto{};
    trazerFrente({ObjectoCanvas::Rotulo, n});
    trazerFrente({ObjectoCanvas::Moldura, n});
}

void CabDesignerModelo::criarFoto(int n)
{
    if (n >= m_fotos.size())
        m_fotos.resize(n + 1);
    m_fotos[n] = ItemFoto{};
    trazerFrente({ObjectoCanvas::Foto, n});
}

void CabDesignerModelo::Adicionar()
{
    const QPointF onde = lugarNovo();
    if (m_combo1 == 0) {
        // The counter gives the next free number. Element 0 is there from the start, so only later
        // ones are created.
        const int n = m_contadorTextos;
        if (n > 0)
            criarTexto(n);
        // Taken after criarTexto, since growing the list may move its elements and leave an
        // earlier reference dangling.
        ItemTexto& t = m_textos[n];
        t.Visible = true;
        trazerFrente({ObjectoCanvas::Rotulo, n});
        m_nCampo = n;
        m_marcadorFoto = 0;  // the new text is what the handles show and Delete removes
        t.Tag = QStringLiteral("0");
        t.lugar.Left = onde.x();
        t.lugar.Top = onde.y();
        t.BackColor = m_fundo;
        t.ForeColor = m_letra;
        t.FontName = m_txt11;
        t.FontSize = numero(m_combo2).value_or(t.FontSize);
        t.FontBold = m_chbx[1];
        t.FontItalic = m_chbx[2];
        t.FontUnderline = m_chbx[3];
        const ItemTexto* anterior = n > 0 ? &m_textos[n - 1] : nullptr;
        // The new text repeats the caption and size of the one numbered just before it, even a
        // deleted one, unless that caption starts with "CD".
        if (anterior && !anterior->Caption.startsWith(u"CD")) {
            definirLegenda(t, anterior->Caption);
            t.lugar.Width = anterior->lugar.Width;
            t.lugar.Height = anterior->lugar.Height;
        } else {
            definirLegenda(t, QStringLiteral("Escreva o Texto"));
        }
        t.moldura = t.lugar;
        t.BorderStyle = m_chbx10 ? 1 : 0;
        t.molduraVisivel = m_chbx10;
        if (m_chbx10) {
            t.molduraCor = m_borda;
            trazerFrente({ObjectoCanvas::Moldura, n});
        }
        m_lista.append({int(m_lista.size()) + 1, n, u'T'});
        // Nothing below uses t or anterior, which would dangle if an event made the list grow; the
        // number n stays good.
        if (m_processarEventos)
            m_processarEventos();
        Seleccionar({u'T', n});
        ++m_contadorTextos;
    } else {
        const int n = m_contadorFotos;
        if (n >= 1)
            criarFoto(n);
        ItemFoto& f = m_fotos[n];
        f.Visible = true;
        trazerFrente({ObjectoCanvas::Foto, n});
        ++m_contadorFotos;
        f.imagem = ImagemNova();
        f.caminho.clear();
        // Gives "F1", the Tag that premir and duploClique look for in a picture.
        f.Tag = QStringLiteral("F") + QString::number(m_combo1);
        f.lugar = {onde.x(), onde.y(), 2.5, 2.8};
        m_lista.append({int(m_lista.size()) + 1, n, u'F'});
        m_nCampo = n;  // the new picture is what the handles show and Delete removes
        m_marcadorFoto = n + 1;
        Seleccionar({u'F', n});
    }
    regraMoldura();
}

void CabDesignerModelo::removerLinha(int n, QChar tipo)
{
    // Both kinds count from 0, so text 2 and picture 2 can stand in the list together; number and
    // kind must both match.
    for (qsizetype i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].n == n && m_lista[i].tipo == tipo) {
            m_lista.removeAt(i);
            return;
        }
}

void CabDesignerModelo::Eliminar()
{
    // The item is hidden but keeps its number, so the others need no renumbering; only its row
    // leaves the list.
    if (m_marcadorFoto > 0) {
        if (ItemFoto* f = foto(m_marcadorFoto - 1))
            f->Visible = false;
        removerLinha(m_nCampo, u'F');
    } else {
        if (ItemTexto* t = texto(m_nCampo)) {
            t->Visible = false;
            t->molduraVisivel = false;
        }
        removerLinha(m_nCampo, u'T');
    }
}

void CabDesignerModelo::moverLinha(int n, QChar tipo, bool paraOFim)
{
    for (qsizetype i = 0; i < m_lista.size(); ++i) {
        if (m_lista[i].n != n || m_lista[i].tipo != tipo)
            continue;
        // Taking the row out shifts the rows after it, so the loop must not go on and the method
        // returns below.
        const LinhaLista linha = m_lista.takeAt(i);
        paraOFim ? m_lista.append(linha) : m_lista.prepend(linha);
        // The rows are ranked from 1 again, since moving one changes the position of others.
        for (qsizetype r = 0; r < m_lista.size(); ++r)
            m_lista[r].rank = int(r) + 1;
        return;
    }
}

void CabDesignerModelo::EnviarFrente()
{
    const QChar tipo = m_combo1 == 0 ? u'T' : u'F';
    if (!existe({tipo, m_nCampo}))
        return;
    if (tipo == u'T') {
        // The frame goes first, so the label ends above it. A hidden frame stays where it was in
        // the order.
        if (m_textos[m_nCampo].molduraVisivel)
            trazerFrente({ObjectoCanvas::Moldura, m_nCampo});
        trazerFrente({ObjectoCanvas::Rotulo, m_nCampo});
    } else {
        trazerFrente({ObjectoCanvas::Foto, m_nCampo});
    }
    moverLinha(m_nCampo, tipo, true);
}

void CabDesignerModelo::EnviarTras()
{
    const QChar tipo = m_combo1 == 0 ? u'T' : u'F';
    if (!existe({tipo, m_nCampo}))
        return;
    if (tipo == u'T') {
        // Of two objects sent to the back, the later one lies lowest: the label ends at the very
        // back with its frame just above it.
        if (m_textos[m_nCampo].molduraVisivel)
            enviarTras({ObjectoCanvas::Moldura, m_nCampo});
        enviarTras({ObjectoCanvas::Rotulo, m_nCampo});
    } else {
        enviarTras({ObjectoCanvas::Foto, m_nCampo});
    }
    moverLinha(m_nCampo, tipo, false);
}

void CabDesignerModelo::tecla(int codigo)
{
    // While the editor is open, Delete belongs to the text being typed and must not remove the
    // item.
    if (codigo == TeclaDelete && m_seleccionado && !m_editor.visivel)
        Eliminar();
    else if (codigo == TeclaF12)
        alternarListaCampos();
}

// ---------------------------------------------------------------- the item panel

void CabDesignerModelo::escreverCaixa(Caixa c, const QString& t)
{
    // Keeps an unchanged text from touching the item: with "2,35" already showing, an item 2.347
    // cm wide keeps that width.
    if (m_caixas[c] == t)
        return;
    m_caixas[c] = t;
    if (const auto v = numero(t))
        aplicarCaixa(c, *v);
}

void CabDesignerModelo::aplicarCaixa(Caixa c, double v)
{
    const RefItem r{m_combo1 == 0 ? u'T' : u'F', m_nCampo};
    if (!existe(r))
        return;
    LugarCm& l = r.tipo == u'T' ? m_textos[r.n].lugar : m_fotos[r.n].lugar;
    switch (c) {
    case Topo: l.Top = v; break;
    case Esq: l.Left = v; break;
    case Comp:
        if (v >= 0)  // a negative size is refused
            l.Width = v;
        break;
    case Alt:
        if (v >= 0)
            l.Height = v;
        break;
    }
    if (r.tipo == u'T' && m_textos[r.n].molduraVisivel)
        ajustarMoldura(r.n);
    // Moves the outline to the new place. It also means that a value typed in a box selects the
    // item.
    Seleccionar(r);
}

// The text item the item panel acts on: the one numbered in NCampo, while the kind is "Texto Fixo".
ItemTexto* CabDesignerModelo::textoDoPainel() { return m_combo1 == 0 ? texto(m_nCampo) : nullptr; }

void CabDesignerModelo::ajustarMoldura(int n)
{
    if (ItemTexto* t = texto(n))
        t->moldura = t->lugar;
}

void CabDesignerModelo::escolherLetra(quint32 cor)
{
    // Kept even when no text item takes it, because Adicionar gives the panel's colours to the
    // next text. The border and background colours work the same way.
    m_letra = cor;
    if (ItemTexto* t = textoDoPainel())
        t->ForeColor = cor;
}

void CabDesignerModelo::escolherBorda(quint32 cor)
{
    m_borda = cor;
    if (ItemTexto* t = textoDoPainel())
        t->molduraCor = cor;
}

void CabDesignerModelo::escolherFundo(quint32 cor)
{
    m_fundo = cor;
    if (ItemTexto* t = textoDoPainel())
        t->BackColor = cor;
}

void CabDesignerModelo::clicarChBx9(bool marcada)
{
    m_chbx9 = marcada;
    if (ItemTexto* t = textoDoPainel())
        t->transparente = marcada;
}

void CabDesignerModelo::clicarChBx10(bool marcada)
{
    m_chbx10 = marcada;
    regraMoldura();
}

// The frame rule of ChBx10, for the text item numbered in NCampo while the kind is "Texto Fixo".
void CabDesignerModelo::regraMoldura()
{
    ItemTexto* t = textoDoPainel();
    if (!t)
        return;
    if (m_chbx10) {
        t->BorderStyle = 1;
        t->molduraVisivel = true;
        t->molduraCor = m_borda;
        // aplicarCaixa does not move a hidden frame, so its place may be out of date and is taken
        // anew when it is shown.
        t->moldura = t->lugar;
        trazerFrente({ObjectoCanvas::Moldura, m_nCampo});
    } else {
        t->BorderStyle = 0;
        t->molduraVisivel = false;
    }
}

void CabDesignerModelo::escolherCombo1(int indice)
{
    if (indice < 0 || indice >= TiposCampo.size())
        return;
    m_combo1 = indice;
    // Choosing "Imagem" changes no item: it decides what Adicionar creates and which kind the
    // position boxes and stacking methods act on.
    if (indice != 0 || !m_seleccionado)
        return;
    if (ItemTexto* t = texto(m_nCampo)) {
        t->Tag = QStringLiteral("0");
        t->ToolTipText = DicaTextoFixo;
    }
}

// ---------------------------------------------------------------- the font panel

void CabDesignerModelo::enterTxt11()
{
    if (ItemTexto* t = m_seleccionado ? texto(m_nCampo) : nullptr)
        t->FontName = m_txt11;
}

void CabDesignerModelo::definirCombo2(const QString& tamanho)
{
    // A list without typing: a size it does not hold is refused.
    if (TamanhosLetra.contains(tamanho))
        m_combo2 = tamanho;
}

void CabDesignerModelo::escolherCombo2(const QString& tamanho)
{
    definirCombo2(tamanho);
    if (!m_seleccionado)
        return;
    if (ItemTexto* t = texto(m_nCampo)) {
        // Reads the list's value, not the argument: after a refused size the item gets the one
        // still showing. A value that cannot be read leaves the item's size alone.
        t->FontSize = numero(m_combo2).value_or(t->FontSize);
        Seleccionar({u'T', m_nCampo});
    }
}

void CabDesignerModelo::clicarChBx(int i, bool marcada)
{
    // The index is the box's own number, so element 0 of m_chbx stays unused and 6 is the last.
    if (i < 1 || i > 6)
        return;
    m_chbx[i] = marcada;
    ItemTexto* t = texto(m_nCampo);
    switch (i) {
    case 1:
        if (t && m_seleccionado)
            t->FontBold = marcada;
        break;
    case 2:
        if (t)
            t->FontItalic = marcada;
        break;
    case 3:
        if (t)
            t->FontUnderline = marcada;
        break;
    default: {
        if (!marcada)
            return;  // unticking changes nothing
        // Indexed by box number: 4 gives 0 (left), 5 gives 2 (centre), 6 gives 1 (right).
        static constexpr qint16 alinhamento[] = {0, 0, 0, 0, 0, 2, 1};
        if (t)
            t->Alignment = alinhamento[i];
        // The three alignment boxes exclude one another: ticking one clears the other two.
        for (int outra = 4; outra <= 6; ++outra)
            if (outra != i)
                m_chbx[outra] = false;
    }
    }
}

CabDesignerModelo::Fonte CabDesignerModelo::fonteDoPainel() const
{
    // Filled by position, so the values must keep the order of the fields in Fonte.
    return {m_txt11, numero(m_combo2).value_or(10), m_chbx[1], m_chbx[2], m_chbx[3]};
}

void CabDesignerModelo::escolherFonte(const Fonte& f)
{
    m_txt11 = f.nome;
    m_chbx[1] = f.negrito;
    m_chbx[2] = f.italico;
    // Only sizes in the list are taken: 12 is, while 10.5 leaves Combo2 as it was, and
    // AlterarFonteTexto then applies the former size.
    definirCombo2(textoNumero(f.tamanho));
    m_chbx[3] = f.sublinhado;
    AlterarFonteTexto();
}

void CabDesignerModelo::AlterarFonteTexto()
{
    ItemTexto* t = texto(m_nCampo);
    if (!t)
        return;
    t->FontName = m_txt11;
    t->FontSize = numero(m_combo2).value_or(t->FontSize);
    t->FontBold = m_chbx[1];
    t->FontItalic = m_chbx[2];
    t->FontUnderline = m_chbx[3];
    // Without a measurer the font still changes, but the item keeps its size.
    if (!m_medidor)
        return;
    QFont fonte(t->FontName);
    fonte.setPointSizeF(t->FontSize);
    fonte.setBold(t->FontBold);
    fonte.setItalic(t->FontItalic);
    // The item is fitted to its caption in the new font, replacing a width or height set by hand.
    t->lugar.Width = Impressao::LarguraTexto(*m_medidor, fonte, t->Caption);
    t->lugar.Height = Impressao::AlturaTexto(*m_medidor, fonte, t->Caption);
}

// ---------------------------------------------------------------- pictures

void CabDesignerModelo::escolherImagemFundo(const QString& caminho)
{
    if (caminho.isEmpty())
        return;  // cancelled: the background stays as it was
    // A file that cannot be read as a picture gives an empty image, which replaces the old
    // background; the path is kept all the same.
    m_imagemFundo = QImage(Paths::resolve(caminho));
    m_txt5 = caminho;
    m_caminhoLembrado = caminho;
}

void CabDesignerModelo::escolherImagem(int n, const QString& caminho)
{
    ItemFoto* f = foto(n);
    if (!f || caminho.isEmpty())
        return;
    // Loaded through the full path, before the folder may be dropped from the stored one.
    f->imagem = QImage(Paths::resolve(caminho));
    m_caminhoLembrado = caminho;
    // A picture in the data folder is kept by its bare name, so the design moves with the folder.
    QString pasta = Paths::normalized(GerirFicheiros::PastaDoCaminho(caminho));
    // A closing slash on one side only would make two equal folders compare as different.
    if (pasta.endsWith(u'/'))
        pasta.chop(1);
    const bool naPastaDados = pasta.compare(Paths::normalized(m_pastaDados), Qt::CaseInsensitive) == 0;
    // A picture directly in the data folder, such as its "logo.png", is stored as "logo.png". One
    // in a subfolder has another parent folder and keeps its whole path.
    f->caminho = naPastaDados ? GerirFicheiros::NomeDoFicheiro(caminho) : caminho;
}
