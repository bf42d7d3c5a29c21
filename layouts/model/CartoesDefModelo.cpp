// The layout designer's document: the start state, the kind list, the document
// panel and its zoom, adding items, and the file side (loading, saving under
// the lock, importing, the header copy, "Novo Projecto", the test print's view).
#include "layouts/model/CartoesDefModelo.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/RegrasDesenho.h"
#include "core/records/FichaSocio.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

using RegrasDesenho::corGravada;
using RegrasDesenho::corLida;
using RegrasDesenho::dentro;
using RegrasDesenho::lerLugar;
using RegrasDesenho::lugarTomado;

const QString CartoesDefModelo::TituloPorOmissao = QStringLiteral("Definições do Cartão de Sócio com Foto");
const QString CartoesDefModelo::TextoFixo = QStringLiteral("Duplo clique alterar texto");
const QString CartoesDefModelo::TextoQrCode =
    QStringLiteral("CD61 Duplo clique alterar texto do Qr Code - MANTENHA CD61 NO INICIO");
const QString CartoesDefModelo::Pergunta = QStringLiteral("Ainda não gravou o documento. Deseja sair sem gravar?");

// Half points from 2 to 5.5, ones from 6 to 30, twos from 30 to 100, then tens up to 1000. The
// bounds 30 and 100 end one run and begin the next, so each stands twice in the list. The half
// steps are exact in binary, so the first loop does reach 5.5.
const QStringList CartoesDefModelo::TamanhosLetra = [] {
    QStringList t;
    for (double v = 2; v <= 5.5; v += 0.5)
        t << CabDesignerModelo::textoNumero(v);
    for (int i = 6; i <= 30; ++i)
        t << QString::number(i);
    for (int i = 30; i <= 100; i += 2)
        t << QString::number(i);
    for (int i = 100; i <= 1000; i += 10)
        t << QString::number(i);
    return t;
}();

namespace {

// What a file that is not a design of this designer is told not to be.
const QString OQue = QStringLiteral("um modelo de impressão");

using I = ItemModelo;

// The records store true as -1. Readers here mostly test for non-zero, but lerTexto takes
// BackStile as transparent only when it is exactly -1, so a plain 1 would not do for every flag.
qint16 bandeira(bool b) { return b ? -1 : 0; }

// Removes only trailing U+0020 characters. Leading spaces and tabs stay, which is why captions go
// through this and not through trimmed().
QString semEspacosFinais(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Rounds to hundredths, for example 12.346 becomes 1235 / 100 = 12.35. Infinities and NaN are
// passed through as they are.
double duasCasas(double v) { return std::isfinite(v) ? std::round(v * 100) / 100 : v; }

QImage imagemDe(const QString& caminho)
{
    // A blank path gives a null image without touching the disk. A file that Qt cannot read also
    // ends as a null QImage, so callers need no separate error path.
    return caminho.trimmed().isEmpty() ? QImage() : QImage(Paths::resolve(caminho));
}

qint16 inteiro(const QString& texto)
{
    const double v = Regional::parseNumber(texto.trimmed()).value_or(0);
    // The clamp comes before the cast because converting an out-of-range double to qint16 is
    // undefined: 40000 is stored as 32767. With the default rounding mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return qint16(std::clamp(std::nearbyint(std::isfinite(v) ? v : 0), -32768.0, 32767.0));
}

double numeroOuZero(const QString& texto) { return CartoesDefModelo::numero(texto.trimmed()).value_or(0); }

// The place slot n of `itens` has before a record is read into it: its own
// when it exists, else that of element 0, which a new slot copies.
template <class T> const T& vaga(const QList<T>& itens, int n) { return n < itens.size() ? itens[n] : itens[0]; }

// A text item's look, place and tip as a design or header record gives them;
// a value the label cannot take leaves what it had.
template <class R> void lerTexto(ItemTexto& x, const R& r)
{
    if (r.Alinhamento == 0 || r.Alinhamento == 1 || r.Alinhamento == 2)
        x.Alignment = qint16(r.Alinhamento);
    if (const auto cor = corLida(r.Backcolor))
        x.BackColor = *cor;
    // Any value other than -1 makes the label opaque; unlike the fields around it, there is no
    // value here that leaves the old setting.
    x.transparente = r.BackStile == -1;
    if (r.BorderStyle == 0 || r.BorderStyle == 1)
        x.BorderStyle = qint16(r.BorderStyle);
    x.Caption = semEspacosFinais(r.Texto);
    x.FontBold = r.FontBold != 0;
    x.FontItalic = r.FontItalic != 0;
    if (const QString fonte = semEspacosFinais(r.FontName); !fonte.isEmpty())
        x.FontName = fonte;
    // The same upper bound of 2160 is used when Adicionar reads the size from the panel. A size
    // outside the range leaves the one the slot already had.
    if (r.FontSize > 0 && r.FontSize <= 2160)
        x.FontSize = r.FontSize;
    x.FontUnderline = r.FontUnderline != 0;
    if (const auto cor = corLida(r.ForeColor))
        x.ForeColor = *cor;
    lerLugar(x.lugar, r);
    x.ToolTipText = r.ToolTipText.trimmed();
    x.Visible = r.Visible != 0;
}

// The position in the joined list is the kind number that gets stored in a text item's Tag, so
// entries must not be moved or inserted. These 24 take numbers 0 to 23: 0 to 2 are pictures, and 3
// onwards are text items.
const char* const Tipos[] = {
    "Logotipo",        "Foto do Sócio",   "Outra Imagem",     "Texto Fixo",    "NºSócio",       "Nome",
    "Morada",          "Localidade",      "Categoria",        "Data-Admissão", "Nacionalidade", "Naturalidade",
    "Data-Nascimento", "Profissão",       "Ano Actual",       "Ano Seguinte",  "Data Actual",   "Hora Actual",
    "Valor Anual",     "Valor Semestral", "Valor Trimestral", "Valor Mensal",  "Valor 13ºMês",  "Saldo c/c"};
// These follow the 15 free fields, so they start at 24 + 15 = 39 and "QrCode" lands on 61, the
// number Adicionar tests for.
const char* const TiposFinais[] = {"Estado Civil",
                                   "Sexo",
                                   "BI Nº",
                                   "Data B.I",
                                   "BI Emitido por",
                                   "Validade BI",
                                   "Contribuinte",
                                   "Telef.Casa",
                                   "Telef.Trabalho",
                                   "Telemovel",
                                   "Cód.Barras EAN-8",
                                   "Cód.Barras EAN-13",
                                   "Nome 1ºe Ult.",
                                   "Primeiro Nome",
                                   "E-mail",
                                   "Local. S/Postal",
                                   "Cod.Postal",
                                   "Cod.Postal(4)",
                                   "Cod.Postal(3)",
                                   "Dia Actual",
                                   "Mês (Nome)",
                                   "Ano(Inscrição)",
                                   "QrCode"};

QStringList listaTipos()
{
    QStringList l;
    for (const char* t : Tipos)
        l << QString::fromUtf8(t);
    QList<QString> titulos(15);
    if (GerirFicheiros::FicheiroExiste(CampoSubFicha::fileName)) {
        const RecordFile f(CampoSubFicha::fileName, CampoSubFicha::length);
        // Records are numbered from 1, and the size test admits only those that lie wholly inside
        // the file. A shorter file leaves the remaining titles empty, and they get their default
        // names below.
        for (int k = 1; k <= 15 && k * qint64(CampoSubFicha::length) <= f.size(); ++k)
            titulos[k - 1] = semEspacosFinais(f.read<CampoSubFicha>(k).Titulo);
    }
    for (int k = 1; k <= 15; ++k) {
        const QString& t = titulos[k - 1];
        // Titles had their trailing spaces cut, so one made of spaces is empty by now and sorts
        // below a single space. Such a slot still takes its place in the list, as "Campo Livre 7"
        // for k = 7, to keep the later kind numbers fixed.
        l << (t > QStringLiteral(" ") ? t : QStringLiteral("Campo Livre %1").arg(k));
    }
    for (const char* t : TiposFinais)
        l << QString::fromUtf8(t);
    return l;
}

// What every item's record carries: its grid number, kind, place, tag, tooltip and visibility.
I registo(int n, const QString& tipo, const LugarCm& l, const QString& tag, const QString& dica, bool visivel)
{
    I r;
    r.Nreg = n;
    r.Tipo = tipo;
    r.Height = l.Height;
    r.Left = l.Left;
    r.top = l.Top;
    r.Width = l.Width;
    r.Tag = tag;
    r.ToolTipText = dica;
    r.Visible = bandeira(visivel);
    return r;
}

// A picture item's record; its path is the tooltip.
I registoFoto(const ItemFoto& f, int n)
{
    return registo(n, ModelosDesenho::Imagem, f.lugar, f.Tag, f.caminho, f.Visible);
}

// A text item's record: its look and caption too.
I registoTexto(const ItemTexto& x, int n)
{
    I r = registo(n, ModelosDesenho::Texto, x.lugar, x.Tag, x.ToolTipText, x.Visible);
    r.Alinhamento = x.Alignment;
    r.Backcolor = corGravada(x.BackColor);
    r.BackStile = x.transparente ? -1 : 0;
    r.BorderStyle = x.BorderStyle;
    // The colour is filled in whether or not the frame shows. Each caller decides what to do for a
    // hidden frame: bytesGravacao leaves the field unwritten, and itensTeste replaces it with
    // white.
    r.BorderColor = corGravada(x.molduraCor);
    r.Texto = x.Caption;
    r.FontBold = bandeira(x.FontBold);
    r.FontItalic = bandeira(x.FontItalic);
    r.FontName = x.FontName;
    r.FontSize = x.FontSize;
    r.FontUnderline = bandeira(x.FontUnderline);
    r.ForeColor = corGravada(x.ForeColor);
    return r;
}

}  // namespace

CartoesDefModelo::CartoesDefModelo(const QString& pastaDados) : m_pastaDados(pastaDados)
{
    m_combo1Lista = listaTipos();
    // The order starts with the layers of text 0 and photo 0, because element 0 exists even in an
    // empty document. The end of the list is the front.
    m_ordem = {
        {ObjectoPagina::Imagem, 0}, {ObjectoPagina::Rotulo, 0}, {ObjectoPagina::Moldura, 0}, {ObjectoPagina::Foto, 0}};
    for (int t : {6, 7, 8, 9})
        m_medidas[t] = Regional::formatNumber(1, u"0.00");
    m_medidas[10] = QStringLiteral("2");
    m_medidas[12] = QStringLiteral("5");
    m_divT = textoNumero(1.1);
    m_txt1 = textoNumero(AlturaDesenhoNovo);
    m_txt2 = textoNumero(LarguraDesenhoNovo);
    // Has to come after m_txt1 and m_txt2 are set, since it derives the page size in twips and the
    // scroll ranges from those two texts.
    dimensionarPagina();
}

QImage CartoesDefModelo::Image3() { return CabDesignerModelo::ImagemNova(); }

QImage CartoesDefModelo::Image2()
{
    // Drawn once, at the first call, and kept for the life of the program. The QImage returned
    // shares its pixels until somebody changes it, so repeated calls are cheap.
    static const QImage imagem = [] {
        // A head and shoulders: "the member's photo goes here".
        QImage i(300, 380, QImage::Format_RGB32);
        i.fill(QColor(0xE4, 0xEA, 0xF0));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8A, 0x9B, 0xAE));
        p.drawEllipse(QPointF(150, 140), 70, 82);
        QPainterPath ombros;
        ombros.moveTo(20, 380);
        ombros.cubicTo(30, 250, 270, 250, 280, 380);
        ombros.closeSubpath();
        p.drawPath(ombros);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x1B, 0x3A, 0x5C), 6));
        p.drawRect(QRectF(3, 3, 294, 374));
        return i;
    }();
    return imagem;
}

void CartoesDefModelo::escolherCombo1(int k)
{
    // An index outside the list is ignored and the former choice stays. Further down, k >= 3 keeps
    // the picture kinds out of a text item's Tag, and m_campoActual counts from 1 with 0 for none,
    // hence the - 1.
    if (k < 0 || k >= m_combo1Lista.size())
        return;
    m_combo1 = k;
    // A text item current takes the chosen field's number as its kind; its caption stays.
    if (m_seleccaoVisivel && k >= 3 && m_campoActual > 0)
        if (TextoCartao* t = texto(m_campoActual - 1)) {
            t->x.Tag = QString::number(k);
            m_alterado = true;
        }
}

// ---------------------------------------------------------------- the items

TextoCartao* CartoesDefModelo::texto(int n) { return n >= 0 && n < m_textos.size() ? &m_textos[n] : nullptr; }

// The pointer goes into the list itself. criarFoto appends to that list and may move its storage,
// so fetch the pointer after growing the list and do not keep it across a call that adds items.
ItemFoto* CartoesDefModelo::foto(int n) { return n >= 0 && n < m_fotos.size() ? &m_fotos[n] : nullptr; }

bool CartoesDefModelo::ehTexto(int n) const { return n >= 0 && n < m_textos.size(); }

// A reference to an element that does not exist gives a default LugarCm instead of failing. Every
// type letter other than 'T' is looked up among the photos.
LugarCm CartoesDefModelo::lugar(RefItem r) const
{
    if (r.tipo == u'T')
        return ehTexto(r.n) ? m_textos[r.n].x.lugar : LugarCm{};
    return r.n >= 0 && r.n < m_fotos.size() ? m_fotos[r.n].lugar : LugarCm{};
}

// A new element starts as a copy of element 0 of its array, hidden.
void CartoesDefModelo::criarTexto(int n)
{
    // Fills every missing slot up to n, not just n itself, so indexes stay without gaps. Nothing
    // happens when slot n is there already.
    while (m_textos.size() <= n) {
        TextoCartao t = m_textos[0];
        t.x.Visible = false;
        t.x.molduraVisivel = false;
        t.imgCpVisivel = false;
        const int i = int(m_textos.size());
        m_textos.append(t);
        // Three layers per text, back to front: its picture, its label, its frame. The index was
        // taken before the append, so it is the one the new element really has.
        m_ordem.append({ObjectoPagina::Imagem, i});
        m_ordem.append({ObjectoPagina::Rotulo, i});
        m_ordem.append({ObjectoPagina::Moldura, i});
    }
}

void CartoesDefModelo::criarFoto(int n)
{
    while (m_fotos.size() <= n) {
        ItemFoto f = m_fotos[0];
        f.Visible = false;
        // The size is read before the append below, so it equals the index of the new photo.
        // Swapping the two lines would register the wrong layer.
        m_ordem.append({ObjectoPagina::Foto, int(m_fotos.size())});
        m_fotos.append(f);
    }
}

void CartoesDefModelo::trazerFrente(ObjectoPagina o)
{
    // Removing first keeps a single entry per layer. Without it each call would lengthen the list
    // and the layer would be listed twice.
    m_ordem.removeAll(o);
    m_ordem.append(o);
}

int CartoesDefModelo::novoItem(int& contagem, void (CartoesDefModelo::*criar)(int))
{
    const int n = contagem;
    // Element 0 is never removed, so the first item of a kind reuses it and creates nothing. With
    // contagem at 0 the result is 0 and the count becomes 1; with 3, slot 3 is created, 3 is
    // returned and the count becomes 4.
    if (n > 0)
        (this->*criar)(n);
    contagem = n + 1;
    return n;
}

void CartoesDefModelo::lerMoldura(int n, bool visivel, std::optional<quint32> cor)
{
    ItemTexto& x = m_textos[n].x;
    x.molduraVisivel = visivel;
    if (!visivel)
        return;
    // The outline copies the label's place, so this must run after the place has been read. A
    // hidden frame returns earlier and keeps its old rectangle and colour.
    x.moldura = x.lugar;
    if (cor)
        x.molduraCor = *cor;
    trazerFrente({ObjectoPagina::Moldura, n});
}

void CartoesDefModelo::limpar()
{
    // Element 0 survives because criarTexto and criarFoto copy it and vaga falls back on it. Its
    // font, colours and place stay as they were; only its visibility and its picture are reset.
    // Page size, measures and page colour are not touched here.
    m_textos.resize(1);
    m_fotos.resize(1);
    m_textos[0].x.Visible = false;
    m_textos[0].x.molduraVisivel = false;
    m_textos[0].imgCp = QImage();
    m_textos[0].imgCpVisivel = false;
    m_fotos[0].Visible = false;
    // Drops the layers of the removed elements and keeps the four of element 0, in whatever order
    // they stand.
    m_ordem.removeIf([](const ObjectoPagina& o) { return o.n > 0; });
    m_numCampos = m_numFotos = 0;
    m_grelha.clear();
    // The selection named items that are gone.
    m_seleccaoVisivel = false;
    m_campoActual = m_fotoActual = 0;
    m_list1.clear();
    m_list2.clear();
    m_shape16Visivel = false;
    // An empty NCampo does not parse as a number, so the next Adicionar finds no previous item to
    // copy a look from.
    m_painel.NCampo.clear();
}

// ---------------------------------------------------------------- the document panel

void CartoesDefModelo::dimensionarPagina()
{
    // Text that is not a finite number leaves the last good height in force, so the page keeps a
    // usable size while the text is incomplete. The width follows the same rule.
    if (const auto h = numero(m_txt1); h && std::isfinite(*h))
        m_altura = *h * TwipsPorCm;
    if (const auto w = numero(m_txt2); w && std::isfinite(*w))
        m_largura = *w * TwipsPorCm;
    // One scroll step is 100 twips, so a width of 5670 gives a maximum of 57. The clamp keeps the
    // value inside the range of int before the conversion.
    m_maxHS1 = int(std::lround(std::clamp(m_largura / 100, -1e9, 1e9)));
    m_maxVS1 = int(std::lround(std::clamp(m_altura / 100, -1e9, 1e9)));
    pintarPagina();
}

void CartoesDefModelo::pintarPagina() { m_imagemPagina = imagemDe(m_txt5Tag); }

void CartoesDefModelo::escreverTxt1(const QString& t)
{
    // Writing the text already held returns before m_alterado is set, so the document is marked as
    // changed only by a real difference.
    if (t == m_txt1)
        return;
    m_txt1 = t;
    m_alterado = true;
    dimensionarPagina();
}

void CartoesDefModelo::escreverTxt2(const QString& t)
{
    if (t == m_txt2)
        return;
    m_txt2 = t;
    m_alterado = true;
    dimensionarPagina();
}

QString CartoesDefModelo::medida(int txt) const { return txt >= 0 && txt < 13 ? m_medidas[txt] : QString(); }

void CartoesDefModelo::escreverMedida(int txt, const QString& t)
{
    // Only 6 to 10 and 12 can be written, exactly the measures that documento() saves and
    // carregarRegisto restores. The range test must stay ahead of the array access, as it also
    // guards the index.
    if (txt < 6 || txt > 12 || txt == 11 || m_medidas[txt] == t)
        return;
    m_medidas[txt] = t;
    m_alterado = true;
}

void CartoesDefModelo::clicarChBx7(bool premida)
{
    m_chbx7 = premida;
    m_alterado = true;
}

void CartoesDefModelo::escolherTxt4(std::optional<quint32> cor)
{
    if (!cor)
        return;
    m_ultimaCor = *cor;
    m_txt4 = *cor;
    m_alterado = true;
}

void CartoesDefModelo::escolherLabelEscuro1(std::optional<quint32> cor)
{
    if (!cor)
        return;
    m_ultimaCor = *cor;
    // m_corPagina is the colour that gets saved. m_txt5Tag is left alone, so the picture's path is
    // still saved with the page.
    m_labelEscuro1 = m_corPagina = *cor;
    // The colour clears the painting; the picture comes back at the next repaint.
    m_imagemPagina = QImage();
    m_alterado = true;
}

QString CartoesDefModelo::nomeImagem(const QString& caminho) const
{
    const QFileInfo info(caminho);
    const QString pasta = QDir::cleanPath(info.absolutePath());
    // Only the immediate folder counts, without regard to case. With the data folder at C:/dados,
    // C:/Dados/x.jpg becomes x.jpg, while C:/dados/sub/x.jpg keeps its full path.
    const bool naPasta = pasta.compare(QDir::cleanPath(m_pastaDados), Qt::CaseInsensitive) == 0;
    return naPasta ? info.fileName() : QDir::toNativeSeparators(caminho);
}

void CartoesDefModelo::escolherImagem(const QString& caminho)
{
    if (caminho.isEmpty())
        return;
    const QString nome = nomeImagem(caminho);
    if (m_campoActual > 0) {
        int textosListados = 0;
        for (int i : std::as_const(m_list1))
            textosListados += ehTexto(i) ? 1 : 0;
        // With two or more texts in m_list1 the picture goes to all of them; otherwise only to the
        // current text, even if the list names another one. Entries that are not valid text
        // indexes are skipped in the loop.
        const QList<int> itens = textosListados >= 2 ? m_list1 : QList<int>{m_campoActual - 1};
        for (int i : itens) {
            TextoCartao* t = texto(i);
            if (!t)
                continue;
            t->imgCp = imagemDe(nome);
            t->imgCpVisivel = true;
            t->x.ToolTipText = nome;
            t->x.BackColor = 0xFFFFFF;
            // The label lies in front of its picture, so it has to be transparent for the picture
            // to be seen.
            t->x.transparente = true;
            // Each call puts its layer at the very front, so the order of the three calls is the
            // final stacking: picture, then label, then frame. Another order would cover the
            // caption or the outline.
            trazerFrente({ObjectoPagina::Imagem, i});
            trazerFrente({ObjectoPagina::Rotulo, i});
            trazerFrente({ObjectoPagina::Moldura, i});
        }
    } else {
        m_corPagina = m_labelEscuro1 = 0xFFFFFF;
        // pintarPagina reads m_txt5Tag, so the name has to be stored before the repaint.
        m_txt5Tag = nome;
        pintarPagina();
    }
    m_txt5 = nome;
    m_pastaImagens = QFileInfo(caminho).absolutePath();
    m_alterado = true;
}

void CartoesDefModelo::enterTxt5()
{
    if (m_campoActual > 0) {
        if (TextoCartao* t = texto(m_campoActual - 1)) {
            // Unlike escolherImagem, this takes the path as typed, acts on the current text alone
            // and leaves that item's colours and stacking as they are.
            t->imgCp = imagemDe(m_txt5);
            t->imgCpVisivel = true;
            t->x.ToolTipText = m_txt5;
        }
    } else {
        m_corPagina = m_labelEscuro1 = 0xFFFFFF;
        m_txt5Tag = m_txt5;
        pintarPagina();
    }
    m_alterado = true;
}

void CartoesDefModelo::deleteTxt5()
{
    if (m_campoActual > 0) {
        if (TextoCartao* t = texto(m_campoActual - 1)) {
            t->imgCpVisivel = false;
            // The tooltip text is the path that gets saved, so clearing it is what removes the
            // picture from the file. For the page, clearing m_txt5Tag does the same and also stops
            // the next pintarPagina from loading it again.
            t->x.ToolTipText.clear();
        }
    } else {
        m_imagemPagina = QImage();
        m_txt5Tag.clear();
    }
    m_alterado = true;
}

CartoesDefModelo::Zoom CartoesDefModelo::zoom(bool aumentar)
{
    const std::optional<double> lido = numero(m_divT.trimmed());
    if (!lido || !std::isfinite(*lido) || *lido <= 0)
        return Zoom::FactorInvalido;
    // Shrinking multiplies by the reciprocal, so with 1.1 one step out undoes one step in apart
    // from rounding. The test above has already ruled out zero, which would make the division
    // infinite.
    const double f = aumentar ? *lido : 1 / *lido;
    // What the zoom changes, to put back when the result would be read as damaged.
    const bool jaDanificada = gravacaoDanificada();
    const QList<TextoCartao> textos = m_textos;
    const QList<ItemFoto> fotos = m_fotos;
    const double largura = m_largura, altura = m_altura;
    const QString txt1 = m_txt1, txt2 = m_txt2;
    const auto escalar = [f](LugarCm& l) {
        l.Left *= f;
        l.Top *= f;
        l.Width *= f;
        l.Height *= f;
    };
    for (TextoCartao& t : m_textos) {
        t.x.FontSize *= f;
        escalar(t.x.lugar);
        escalar(t.x.moldura);
    }
    for (ItemFoto& ft : m_fotos)
        escalar(ft.lugar);
    m_largura *= f;
    m_altura *= f;
    // gravacaoDanificada goes through documento(), which reads the page size from these texts.
    // They must hold the new size before the check below, or it would judge the old page.
    m_txt1 = textoNumero(m_altura / TwipsPorCm);
    m_txt2 = textoNumero(m_largura / TwipsPorCm);
    // The zoom is undone only when it is what pushed the values out of bounds. A document already
    // in that state can still be zoomed, which may be the way to bring it back.
    if (!jaDanificada && gravacaoDanificada()) {
        m_textos = textos;
        m_fotos = fotos;
        m_largura = largura;
        m_altura = altura;
        m_txt1 = txt1;
        m_txt2 = txt2;
        return Zoom::ForaDosLimites;
    }
    // Works the page size out again from the two texts, so the twips agree with what they show
    // after formatting.
    dimensionarPagina();
    m_alterado = true;
    return Zoom::Feito;
}

// ---------------------------------------------------------------- the scroll bars

// The bars move the page 100 twips a step from its home, where DesenharReguas
// puts it; the rulers are placed beside the page, so their marks stay on it.
void CartoesDefModelo::mudarHS1(int v)
{
    m_hs1 = v;
    // Step 1 is the home position 317, step 4 gives 317 - 300 = 17 and step 5 gives -83, from
    // where lugarNovo starts to shift new items to the right.
    m_posicao.setX(317 - 100.0 * (v - 1));
}

void CartoesDefModelo::mudarVS1(int v)
{
    m_vs1 = v;
    m_posicao.setY(300 - 100.0 * (v - 1));
}

void CartoesDefModelo::DesenharReguas()
{
    m_posicao = {317, 300};
    m_hs1 = m_vs1 = 1;
}

// ---------------------------------------------------------------- adding an item

QPointF CartoesDefModelo::lugarNovo(double extraTopo) const
{
    // Near the top-left corner of the part of the page in view (565, as it always was).
    const double esquerda = m_posicao.x() >= 0 ? 0 : -m_posicao.x() / 565;
    // extraTopo counts only when the page is scrolled past its top. With m_vs1 at 15, y is 300 -
    // 1400 = -1100, so a text with 0.5 extra lands at 0.5 + 1.95 = 2.45; at home it lands at 0.
    const double topo = m_posicao.y() >= 0 ? 0 : extraTopo - m_posicao.y() / 565;
    return {esquerda, topo};
}

void CartoesDefModelo::Adicionar()
{
    const int k = m_combo1;
    if (k >= 3) {
        const int n = m_numCampos;
        if (n > 0)
            criarTexto(n);
        m_textos[n].imgCpVisivel = false;
        m_textos[n].x.Visible = true;
        trazerFrente({ObjectoPagina::Rotulo, n});
        bool temP = false;
        // NCampo still holds the number of the former text here and is overwritten on the next
        // line, so p has to be read first.
        const int p = m_painel.NCampo.toInt(&temP);
        m_painel.NCampo = QString::number(n);
        ItemTexto& x = m_textos[n].x;
        x.Tag = QString::number(k);
        const QPointF onde = lugarNovo(0.5);
        x.lugar.Left = onde.x();
        x.lugar.Top = onde.y();
        x.BackColor = m_painel.Fundo;
        x.ForeColor = m_painel.Letra;
        x.FontName = m_painel.Txt11;
        // A size that cannot be read or is out of range leaves the one the slot brought along from
        // element 0.
        if (const auto tam = numero(m_painel.Combo2); tam && *tam > 0 && *tam <= 2160)
            x.FontSize = *tam;
        x.FontBold = m_painel.ChBx1;
        x.FontItalic = m_painel.ChBx2;
        x.FontUnderline = m_painel.ChBx3;
        const bool anterior = n > 0 && temP && ehTexto(p) && p != n;
        // Replaces the panel's look set above with that of the former text: box, colours, font and
        // alignment. For a QR code legenda is false, so it keeps its own caption.
        const auto aspectoDe = [&](const ItemTexto& de, bool legenda) {
            if (legenda)
                x.Caption = de.Caption;
            x.lugar.Width = de.lugar.Width;
            x.lugar.Height = de.lugar.Height;
            x.BackColor = de.BackColor;
            x.ForeColor = de.ForeColor;
            x.FontName = de.FontName;
            x.FontSize = de.FontSize;
            x.Alignment = de.Alignment;
            x.FontBold = de.FontBold;
            x.FontItalic = de.FontItalic;
            x.FontUnderline = de.FontUnderline;
        };
        // A field that follows a field takes its box: from the current text item, else the one before.
        const auto campoDe = [&](bool legenda) {
            const bool actual = m_campoActual > 0 && ehTexto(m_campoActual - 1);
            // Taken by value, and m_textos[n - 1] is valid only because the caller checks n > 0.
            // Colours are copied just from a current item; otherwise the panel's stay, and the
            // font stays the panel's in both cases.
            const ItemTexto de = actual ? m_textos[m_campoActual - 1].x : m_textos[n - 1].x;
            if (legenda)
                x.Caption = de.Caption;
            x.lugar.Width = de.lugar.Width;
            x.lugar.Height = de.lugar.Height;
            x.Alignment = de.Alignment;
            x.transparente = de.transparente;
            if (actual) {
                x.BackColor = de.BackColor;
                x.ForeColor = de.ForeColor;
            }
        };
        if (k == 3) {
            x.Caption = TextoFixo;
            if (anterior)
                aspectoDe(m_textos[p].x, true);
        } else if (k == 61) {
            x.Caption = TextoQrCode;
            if (anterior)
                aspectoDe(m_textos[p].x, false);
        } else {
            // The code is padded to two digits, so kind 7 gives "CD07".
            x.Caption = QStringLiteral("CD%1").arg(k, 2, 10, QLatin1Char('0'));
            // The item before must still begin with a code for its box to be taken over. Adding
            // kind 7 after a "CD06" item copies the box and keeps "CD07"; kind 4 asks for "CD04"
            // itself.
            const QString prefixo = k == 4 ? QStringLiteral("CD04") : QStringLiteral("CD");
            // A field keeps its own code; only the number field takes the caption before it (the same code).
            if (n > 0 && m_textos[n - 1].x.Caption.startsWith(prefixo))
                campoDe(k == 4);
        }
        x.moldura = x.lugar;
        m_grelha.append({QString::number(m_grelha.size() + 1), n, u'T', {}, {}, true, false});
        // A new slot is a copy of element 0 and may have inherited a picture path from it, so a
        // fresh item can start with a picture.
        if (x.ToolTipText > QStringLiteral(" ")) {
            // A picture that is there keeps its place, readable or not.
            if (GerirFicheiros::Existencia(x.ToolTipText).there()) {
                m_textos[n].imgCp = imagemDe(x.ToolTipText);
                m_textos[n].imgCpVisivel = true;
            } else {
                m_textos[n].imgCpVisivel = false;
            }
        }
        // The callback is optional. The reference x is not used after it, and the element is
        // fetched again from m_textos before the frame is set.
        if (m_processarEventos)
            m_processarEventos();
        Seleccionar({u'T', n});
        m_numCampos = n + 1;
        // The frame as "Com Borda" gives it.
        TextoCartao& t = m_textos[n];
        if (m_painel.ChBx10) {
            // BorderStyle 1 is the value on which loading shows the frame again, so it has to go
            // together with molduraVisivel.
            t.x.BorderStyle = 1;
            t.x.moldura = t.x.lugar;
            t.x.molduraVisivel = true;
            t.x.molduraCor = m_painel.Borda;
            trazerFrente({ObjectoPagina::Moldura, n});
        } else {
            t.x.BorderStyle = 0;
            t.x.molduraVisivel = false;
        }
    } else if (k >= 0) {
        const int n = m_numFotos;
        if (n > 0)
            criarFoto(n);
        ItemFoto& f = m_fotos[n];
        f.Visible = true;
        trazerFrente({ObjectoPagina::Foto, n});
        m_numFotos = n + 1;
        if (k == 0) {
            f.imagem = imagemDe(QStringLiteral("logo.jpg"));
            f.Tag = ModelosDesenho::Logotipo;
            f.caminho = QStringLiteral("Logo.jpg");
        } else {
            f.imagem = k == 1 ? Image2() : Image3();
            f.Tag = k == 1 ? ModelosDesenho::FotoSocio : ModelosDesenho::OutraImagem;
        }
        const QPointF onde = lugarNovo(0);
        f.lugar.Left = onde.x();
        f.lugar.Top = onde.y();
        // From the second photo on, the size comes from the photo before; the first keeps the size
        // element 0 already has.
        if (n > 0) {
            f.lugar.Width = m_fotos[n - 1].lugar.Width;
            f.lugar.Height = m_fotos[n - 1].lugar.Height;
        }
        m_grelha.append({QString::number(m_grelha.size() + 1), n, u'F', {}, {}, true, false});
        Seleccionar({u'F', n});
    }
    m_alterado = true;
}

// ---------------------------------------------------------------- loading

int CartoesDefModelo::mudarOpFile(const QString& nome)
{
    if (nome == m_opFile)
        return 0;
    if (!m_opFile.isEmpty()) {
        // Another design named while one is open: the new one is opened
        // afresh beside this one and takes its place only once it is read
        // whole, so that the title, the file a save writes and the design on
        // screen always agree, and a design that cannot be read changes nothing.
        CartoesDefModelo outro(m_pastaDados);
        // The move below replaces the whole object, so the callbacks set on this one are handed
        // over first or they would be lost.
        outro.m_processarEventos = m_processarEventos;
        outro.m_perguntas = m_perguntas;
        // The fresh object has no file yet, so this inner call skips the present branch and goes
        // straight to reading.
        const int fora = outro.mudarOpFile(nome);
        *this = std::move(outro);
        return fora;
    }
    // A design that cannot be read leaves the document without a file: it
    // is never saved over the design it could not show.
    const auto lido = RegrasDesenho::lerDesenho<I>(nome, OQue);
    m_opFile = nome;
    m_lido = lido.instantaneo;
    // A file that does not exist is not an error: the document takes the name and keeps its
    // starting page, with no items out of bounds to report.
    if (!lido.existia)
        return 0;
    m_primeiraCarga = false;
    return aplicar(lido.registos);
}

int CartoesDefModelo::Carregar()
{
    // The whole file is read before the document changes: one that cannot be
    // read leaves the document as it was.
    const auto lido = RegrasDesenho::lerDesenho<I>(m_opFile, OQue);
    // The new snapshot makes Gravar compare with the file as it was read now, not as it was at the
    // first opening.
    m_lido = lido.instantaneo;
    return aplicar(lido.registos);
}

int CartoesDefModelo::aplicar(const QList<ItemModelo>& registos)
{
    limpar();
    m_medidasDanificadas = false;
    int fora = 0;
    for (I r : registos) {
        // The call stands on the left of the || on purpose: with the flag first, the first damaged
        // record would short-circuit the rest and they would be loaded without being corrected.
        m_medidasDanificadas = ModelosDesenho::SanearModelo(r) || m_medidasDanificadas;
        r.Left = duasCasas(r.Left);
        r.top = duasCasas(r.top);
        r.Width = duasCasas(r.Width);
        r.Height = duasCasas(r.Height);
        carregarRegisto(r, fora);
    }
    return fora;
}

void CartoesDefModelo::carregarRegisto(const ItemModelo& r, int& fora)
{
    const QString tipo = semEspacosFinais(r.Tipo);
    // The limits come from the page as it is at this moment. Saving puts the document record
    // first, so by the time the items are read these texts already hold the file's own page size.
    const auto altura = numero(m_txt1), largura = numero(m_txt2);
    if (tipo == ModelosDesenho::Documento) {
        m_medidas[6] = textoNumero(r.top);
        m_medidas[7] = textoNumero(r.Left);
        m_medidas[8] = textoNumero(r.DistVert);
        m_medidas[9] = textoNumero(r.DistHor);
        m_medidas[10] = QString::number(r.NcardH);
        m_medidas[12] = QString::number(r.NcardV);
        m_txt1 = textoNumero(r.Height);
        m_txt2 = textoNumero(r.Width);
        m_chbx7 = r.BorderStyle != 0;
        if (const auto cor = corLida(r.BorderColor))
            m_txt4 = *cor;
        m_txt5 = m_txt5Tag = semEspacosFinais(r.ToolTipText);
        if (const auto cor = corLida(r.Backcolor))
            m_corPagina = m_labelEscuro1 = *cor;
        // Only now do the texts, the page colour and m_txt5Tag all hold the record's values, which
        // this call turns into the page size and its picture.
        dimensionarPagina();
    } else if (tipo == ModelosDesenho::Imagem) {
        // An item off the document stays (the user scrolls to it) rather than being lost at the next save.
        if (!dentro(lugarTomado(r, vaga(m_fotos, m_numFotos).lugar), altura, largura, 0))
            ++fora;
        // The bounds test above looks at slot m_numFotos while it is still the next free one.
        // novoItem raises that count, so the test cannot be moved below it.
        const int n = novoItem(m_numFotos, &CartoesDefModelo::criarFoto);
        ItemFoto& f = m_fotos[n];
        lerLugar(f.lugar, r);
        f.Visible = r.Visible != 0;
        f.Tag = semEspacosFinais(r.Tag);
        f.caminho = semEspacosFinais(r.ToolTipText);
        // The member's photo shows the drawn placeholder whatever path the record holds; the path
        // is still kept in caminho.
        f.imagem = f.Tag == ModelosDesenho::FotoSocio ? Image2() : imagemDe(f.caminho);
        trazerFrente({ObjectoPagina::Foto, n});
        m_grelha.append({QString::number(m_grelha.size() + 1), n, u'F', semEspacosFinais(r.Texto), f.caminho,
                         r.Visible != 0, false});
    } else if (tipo == ModelosDesenho::Texto) {
        if (!dentro(lugarTomado(r, vaga(m_textos, m_numCampos).x.lugar), altura, largura, 10))
            ++fora;
        const int n = novoItem(m_numCampos, &CartoesDefModelo::criarTexto);
        TextoCartao& t = m_textos[n];
        ItemTexto& x = t.x;
        lerTexto(x, r);
        x.Tag = semEspacosFinais(r.Tag);
        trazerFrente({ObjectoPagina::Rotulo, n});
        t.imgCpVisivel = false;
        if (x.ToolTipText > QStringLiteral(" ")) {
            if (GerirFicheiros::Existencia(x.ToolTipText).there()) {
                t.imgCp = imagemDe(x.ToolTipText);
                t.imgCpVisivel = true;
                trazerFrente({ObjectoPagina::Imagem, n});
                trazerFrente({ObjectoPagina::Rotulo, n});
            } else {
                // A path where nothing exists is dropped from the item, while the grid row below
                // still shows what the record held.
                x.ToolTipText.clear();
            }
        }
        // Comes after lerTexto, which sets the place the frame copies, and after the two calls
        // above, so that a visible frame ends up in front.
        lerMoldura(n, r.BorderStyle == 1, corLida(r.BorderColor));
        m_grelha.append({QString::number(m_grelha.size() + 1), n, u'T', x.Caption, semEspacosFinais(r.ToolTipText),
                         r.Visible != 0, false});
    }
}

int CartoesDefModelo::Importar(const QString& escolhido)
{
    // An empty name changes nothing and does not mark the document. Otherwise the argument to
    // aplicar is read in full before aplicar clears the old items.
    if (escolhido.isEmpty())
        return 0;
    // The document keeps its own file, and the save's check keeps comparing
    // with that file as it was read: the next save writes the imported
    // content there, over nothing changed elsewhere.
    const int fora = aplicar(RegrasDesenho::lerDesenho<I>(escolhido, OQue).registos);
    m_alterado = true;
    return fora;
}

void CartoesDefModelo::AplicarCabecalho()
{
    const QString cabecalho = QStringLiteral("soccab.inf");
    // The whole header is read before the design changes: one that cannot be
    // read adds none of its items and leaves the design unchanged.
    QList<ItemCabecalho> registos;
    if (GerirFicheiros::FicheiroExiste(cabecalho)) {
        const RecordFile ficheiro(cabecalho, ItemCabecalho::length);
        ficheiro.scanRecords<ItemCabecalho>([&](qint64, const ItemCabecalho& r) {
            registos << r;
            return true;
        });
        ficheiro.check();
    }
    m_alterado = true;
    // There is no limpar here: the header's items are added after those already in the design.
    // Each record is copied because SanearMedidas may change it.
    for (ItemCabecalho r : registos) {
        SanearMedidas(r);
        const QString tipo = semEspacosFinais(r.Tipo);
        const auto altura = numero(m_txt1), largura = numero(m_txt2);
        if (tipo == ModelosDesenho::Documento) {
            // Of the header's document record only the page picture is taken; the design keeps its
            // own size, measures and colours.
            m_txt5 = m_txt5Tag = semEspacosFinais(r.ToolTipText);
            pintarPagina();
        } else if (tipo == ModelosDesenho::Imagem) {
            // Unlike carregarRegisto, which keeps and counts them, items outside the page are left
            // out here. The test precedes novoItem, so a skipped record uses up no slot.
            if (!dentro(lugarTomado(r, vaga(m_fotos, m_numFotos).lugar), altura, largura, 0))
                continue;
            const int n = novoItem(m_numFotos, &CartoesDefModelo::criarFoto);
            ItemFoto& f = m_fotos[n];
            lerLugar(f.lugar, r);
            f.Visible = r.Visible != 0;
            f.caminho = semEspacosFinais(r.ToolTipText);
            f.imagem = imagemDe(f.caminho);
            f.Tag = ModelosDesenho::OutraImagem;
            trazerFrente({ObjectoPagina::Foto, n});
            m_grelha.append({QString::number(m_grelha.size() + 1), n, u'F', {}, f.caminho, true, false});
        } else if (tipo == ModelosDesenho::Texto) {
            if (!dentro(lugarTomado(r, vaga(m_textos, m_numCampos).x.lugar), altura, largura, 10))
                continue;
            const int n = novoItem(m_numCampos, &CartoesDefModelo::criarTexto);
            TextoCartao& t = m_textos[n];
            ItemTexto& x = t.x;
            lerTexto(x, r);
            // Kind 3 is "Texto Fixo" in the kind list, so whatever tag the header record carries,
            // its text comes in as fixed text.
            x.Tag = QStringLiteral("3");
            t.imgCpVisivel = false;
            trazerFrente({ObjectoPagina::Rotulo, n});
            lerMoldura(n, r.BorderStyle == 1, corLida(r.BorderColor));
            m_grelha.append({QString::number(m_grelha.size() + 1), n, u'T', x.Caption, {}, true, false});
        }
    }
}

void CartoesDefModelo::NovoProjecto()
{
    // Clears the items but not the file name, the snapshot, the page size or the measures, so the
    // next save writes the emptied design to the same file.
    limpar();
    m_txt5.clear();
    m_txt5Tag.clear();
    m_imagemPagina = QImage();
    m_alterado = true;
}

// ---------------------------------------------------------------- saving

ItemModelo CartoesDefModelo::documento() const
{
    I med;
    med.Tipo = ModelosDesenho::Documento;
    // The pairing of measures and fields must match carregarRegisto: 6 top, 7 Left, 8 DistVert, 9
    // DistHor, 10 NcardH, 12 NcardV. A text that is not a number is saved as 0.
    med.top = numeroOuZero(m_medidas[6]);
    med.Left = numeroOuZero(m_medidas[7]);
    med.DistVert = numeroOuZero(m_medidas[8]);
    med.DistHor = numeroOuZero(m_medidas[9]);
    med.NcardH = inteiro(m_medidas[10]);
    med.NcardV = inteiro(m_medidas[12]);
    med.Height = numeroOuZero(m_txt1);
    med.Width = numeroOuZero(m_txt2);
    med.BorderStyle = m_chbx7 ? -1 : 0;
    med.BorderColor = corGravada(m_txt4);
    // Taken from m_txt5Tag and not from m_txt5, because m_txt5 may be showing the path of a text
    // item's picture.
    med.ToolTipText = m_txt5Tag;
    med.Backcolor = corGravada(m_corPagina);
    return med;
}

QByteArray CartoesDefModelo::bytesGravacao() const
{
    // One writer serves all the records, and a field that is not assigned keeps the value of the
    // record before. The field lists below therefore decide the bytes of the file, not just its
    // contents.
    EscritorDesenho<I> w;
    const I med = documento();
    w.atribuir(med, &I::Tipo, &I::top, &I::Left, &I::DistVert, &I::DistHor, &I::NcardH, &I::NcardV, &I::Height,
               &I::Width, &I::BorderStyle, &I::BorderColor, &I::ToolTipText, &I::Backcolor);
    QByteArray ficheiro = w.registo();
    for (qsizetype linha = 0; linha < m_grelha.size(); ++linha) {
        const LinhaCampos& g = m_grelha[linha];
        if (!g.gravar)
            continue;
        if (g.tipo == u'F') {
            if (g.n < 0 || g.n >= m_fotos.size())
                continue;
            I r = registoFoto(m_fotos[g.n], g.n);
            r.FontName = QStringLiteral("Arial");
            r.FontSize = 10;
            w.atribuir(r, &I::Height, &I::Left, &I::top, &I::Width, &I::Tag, &I::ToolTipText, &I::Visible, &I::Nreg,
                       &I::Tipo, &I::FontName, &I::FontSize);
        } else {
            if (!ehTexto(g.n))
                continue;
            const ItemTexto& x = m_textos[g.n].x;
            I r = registoTexto(x, g.n);
            // Only the saved copy is cut to 200 characters; the caption in the document stays
            // whole.
            r.Texto.truncate(200);
            w.atribuir(r, &I::Alinhamento, &I::Backcolor, &I::BackStile, &I::BorderStyle, &I::Texto, &I::FontBold,
                       &I::FontItalic, &I::FontName, &I::FontSize, &I::FontUnderline, &I::ForeColor, &I::Height,
                       &I::Left, &I::Nreg, &I::Tag, &I::Tipo, &I::ToolTipText, &I::top, &I::Visible, &I::Width);
            // The frame colour only from an outline that shows; otherwise the buffer keeps its value.
            if (x.molduraVisivel)
                w.atribuir(r, &I::BorderColor);
        }
        // Record (row + 2): rows that write nothing leave their record as zero bytes.
        const qsizetype posicao = (linha + 1) * I::length;
        // If row 0 writes nothing and row 1 does, posicao is two records and the file holds one,
        // so one record of zeros is added. Skipped rows at the end add nothing, since padding
        // happens only before a write.
        if (ficheiro.size() < posicao)
            ficheiro.append(QByteArray(posicao - ficheiro.size(), '\0'));
        ficheiro += w.registo();
    }
    return ficheiro;
}

bool CartoesDefModelo::gravacaoDanificada() const
{
    const QByteArray bytes = bytesGravacao();
    for (qsizetype pos = 0; pos + I::length <= bytes.size(); pos += I::length) {
        // Each record is decoded into a copy and passed through the same correction that loading
        // uses. True means that a save made now would come back altered; the document itself is
        // not changed.
        I r = recordFromBytes<I>(QByteArrayView(bytes).sliced(pos, I::length));
        if (ModelosDesenho::SanearModelo(r))
            return true;
    }
    return false;
}

CartoesDefModelo::ResultadoGravacao CartoesDefModelo::Gravar(const ServerLock::Take& reservar)
{
    if (m_opFile.trimmed().isEmpty())
        return {Gravacao::Falhou,
                {0, QStringLiteral("Este documento não tem nome de ficheiro: não foi gravado. Abra-o de novo a "
                                   "partir da janela que o usa.")}};
    // Built before the lock is requested, so the lock is not held while the records are put
    // together.
    const QByteArray bytes = bytesGravacao();
    const ServerLock bloqueio(reservar ? reservar : ServerLock::Take([] { return Servidor::ReservarServidor(); }));
    // Not getting the lock has two outcomes: with an error the save failed, without one the lock
    // is simply busy and the caller can tell the two apart.
    if (!bloqueio.held()) {
        if (const VbError* e = bloqueio.error())
            return {Gravacao::Falhou, {int(e->number), Servidor::TextoFalha(*e)}};
        return {Gravacao::Ocupado, {}};
    }
    // Checked only once the lock is held, so that another program respecting the lock cannot write
    // between this check and the save.
    if (!m_lido.current())
        return {Gravacao::Alterado, ChangedElsewhere(QStringLiteral("o ficheiro ") + m_opFile)};
    if (Failure f = saveWholeFile(m_opFile, bytes))
        return {Gravacao::Falhou, f};
    // Taken while bloqueio is still in scope. Without a new snapshot the next save would take this
    // one's own write for a change made elsewhere.
    m_lido = FileSnapshot::take(m_opFile);
    m_alterado = false;
    return {};
}

QList<ItemModelo> CartoesDefModelo::itensTeste() const
{
    QList<I> itens{documento()};
    // Every row, whatever it says about saving and whatever the item's visibility.
    for (const LinhaCampos& g : m_grelha) {
        if (g.tipo == u'F' && g.n >= 0 && g.n < m_fotos.size()) {
            itens << registoFoto(m_fotos[g.n], g.n);
        } else if (g.tipo == u'T' && ehTexto(g.n)) {
            I r = registoTexto(m_textos[g.n].x, g.n);
            // A hidden frame is handed over as white, where the saved file would leave the field
            // with the writer's earlier value. The caption is not cut to 200 characters here
            // either.
            if (!m_textos[g.n].x.molduraVisivel)
                r.BorderColor = 0xFFFFFF;
            itens << r;
        }
    }
    return itens;
}
