// The designer's file side: loading a design file into the canvas, saving the
// canvas as a design file, "Abrir", "Novo", "Ver Teste" and the field list.
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/headers/CabDesignerModelo.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/RegrasDesenho.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/fs/Paths.h"
#include "platform/text/Cp1252.h"

#include <cmath>
#include <utility>

// linhaCampos() returns its values in exactly this order, so a column added or moved here must be
// added or moved there too.
const QStringList CabDesignerModelo::ColunasCampos = {
    "Alinhamento", "Backcolor", "BackStile", "BorderColor", "BorderStyle", "Texto",       "DistHor",
    "DistVert",    "FontBold",  "FontItalic", "FontName",   "FontSize",    "FontUnderline", "ForeColor",
    "Height",      "Left",      "NcardH",    "NcardV",      "Nreg",        "Tag",         "Tipo",
    "ToolTipText", "top",       "Visible",   "Width"};

namespace {

// What a file that is not a design of this designer is told not to be.
const QString OQue = QStringLiteral("um cabeçalho");

using I = ItemCabecalho;

using RegrasDesenho::corGravada;
using RegrasDesenho::corLida;
using RegrasDesenho::dentro;
using RegrasDesenho::lerLugar;
using RegrasDesenho::lugarTomado;

// True is stored as -1 with all bits set. Most flags are read back as "not zero", but BackStile
// counts as transparent only when it is exactly -1.
qint16 bandeira(bool b) { return b ? -1 : 0; }

// An empty path, or a picture that cannot be loaded, gives a null image rather than an error.
QImage imagemDe(const QString& caminho)
{
    return caminho.isEmpty() ? QImage() : QImage(Paths::resolve(caminho));
}

// The texts of a record as stored, at their full width with their padding; a
// text never written (NUL characters) shows nothing.
struct TextosGuardados {
    // A view only: the record's bytes must outlive this reader.
    QByteArrayView bytes;
    int pos = 0;
    QStringList textos;
    // Numbers are only stepped over, by their stored size of 2, 4 or 8 bytes, so that pos stands
    // at the start of the next text.
    void i16(qint16&) { pos += 2; }
    void f32(float&) { pos += 4; }
    void f64(double&) { pos += 8; }
    void text(QString&, int largura)
    {
        // The record must be complete, as slicing past its end is not allowed.
        QByteArrayView campo = bytes.sliced(pos, largura);
        if (const qsizetype nul = campo.indexOf('\0'); nul >= 0)
            campo = campo.first(nul);
        textos << Cp1252::decode(campo);
        pos += largura;
    }
};

// A stored number that is none (a damaged file) reads as such, never as "nan" or "inf".
const QString NumeroInvalido = QStringLiteral("inválido");
QString simples(float v)
{
    // Seven significant digits are about what a float holds, so 0.1f shows as "0,1" and not with
    // the noise of its conversion to double. A large value such as 1e10 shows as "1E+10".
    if (!std::isfinite(v))
        return NumeroInvalido;
    return QString::number(double(v), 'g', 7).replace(u'.', u',').replace(u'e', u'E');
}
QString duplo(double v) { return std::isfinite(v) ? CabDesignerModelo::textoNumero(v) : NumeroInvalido; }
QString palavra(qint16 v) { return v ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso"); }

// Reads the record twice: once into an item for its numbers, and once through TextosGuardados for
// the texts with their padding, which the list shows as stored.
QStringList linhaCampos(QByteArrayView bytes)
{
    I r = recordFromBytes<I>(bytes);
    TextosGuardados t{bytes, 0, {}};
    r.fields(t);
    // The positions follow the order in which the item's fields() visits its texts; a text field
    // inserted there shifts them.
    const QString &tipo = t.textos[0], &texto = t.textos[1], &fonte = t.textos[2], &tag = t.textos[3],
                  &dica = t.textos[4];
    const auto d = &duplo;
    return {simples(r.Alinhamento), d(r.Backcolor), simples(r.BackStile), d(r.BorderColor), simples(r.BorderStyle),
            texto, d(r.DistHor), d(r.DistVert), palavra(r.FontBold), palavra(r.FontItalic), fonte, d(r.FontSize),
            palavra(r.FontUnderline), d(r.ForeColor), d(r.Height), d(r.Left), QString::number(r.NcardH),
            QString::number(r.NcardV), d(r.Nreg), tag, tipo, dica, d(r.top), palavra(r.Visible), d(r.Width)};
}

}  // namespace

// ---------------------------------------------------------------- loading

// Element 0 of each family stays (hidden, with what it holds); the others go.
void CabDesignerModelo::limparDesenho()
{
    // Element 0 must survive, because carregarRegisto() creates elements only from 1 on and fills
    // element 0 in place.
    m_textos.resize(1);
    m_fotos.resize(1);
    m_textos[0].Visible = false;
    m_textos[0].molduraVisivel = false;
    m_fotos[0].Visible = false;
    // The stacking order loses the removed elements but keeps the handles and both elements 0.
    m_ordem.removeIf([](const ObjectoCanvas& o) { return o.tipo != ObjectoCanvas::Pega && o.n > 0; });
    // With the counters at zero the next photo and the next text loaded go into element 0 again.
    m_contadorTextos = m_contadorFotos = 0;
    m_lista.clear();
    m_imagemFundo = QImage();
}

// Only the canvas is emptied. The file name, the document's measures and m_gravado stay, so
// alterado() still compares with the design last loaded or saved, and Gravar() would write the
// emptied design to the same file.
void CabDesignerModelo::Novo() { limparDesenho(); }

// Replaces the canvas with these records. It leaves m_lido and m_gravado alone: the caller decides
// whether the design now shown is also the one to compare a save with.
void CabDesignerModelo::aplicar(const QList<ItemCabecalho>& registos)
{
    limparDesenho();
    m_medidasDanificadas = false;
    m_fora = 0;
    int sequencia = 0;
    // The exchange runs only for a "MED" record: the first gets false and passes, a second gets
    // true and is skipped.
    bool documentoLido = false;
    for (I r : registos) {
        // The document is the first "MED" record: a later one (a damaged file)
        // would change the size the items already read were kept against.
        if (r.Tipo == u"MED" && std::exchange(documentoLido, true))
            continue;
        // The call stands first in the "or" so that every record goes through it; the other way
        // round, the first damaged record would end the checking of the rest.
        m_medidasDanificadas = SanearMedidas(r) || m_medidasDanificadas;
        carregarRegisto(r, sequencia);
    }
}

void CabDesignerModelo::Carregar()
{
    // Read whole before the canvas changes: a header that cannot be read
    // leaves the design on screen as it was.
    const auto lido = RegrasDesenho::lerDesenho<I>(m_opFile, OQue);
    aplicar(lido.registos);
    // The snapshot comes from the same reading as the records, so a write by another workstation
    // after that reading is noticed.
    m_lido = lido.instantaneo;
    // Taken from the canvas and not from the file, so values that loading replaced or left out do
    // not count as a change by the user.
    m_gravado = bytesGravacao();
}

// Puts one record on the canvas according to its Tipo; a record of any other kind is passed over.
// The "MED" record has to come before the items, since they are checked against the measures it
// writes into m_txt1 and m_txt2.
void CabDesignerModelo::carregarRegisto(const ItemCabecalho& r, int& sequencia)
{
    if (r.Tipo == u"MED") {
        escreverTxt1(textoNumero(r.Height));
        escreverTxt2(textoNumero(r.Width));
        m_chbx7 = r.BorderStyle != 0;
        // A colour that cannot be read leaves the present one.
        if (const auto cor = corLida(r.BorderColor))
            m_txt4 = *cor;
        m_txt5 = r.ToolTipText;
        if (!m_txt5.isEmpty())
            m_imagemFundo = imagemDe(m_txt5);
    } else if (r.Tipo == u"FOTO") {
        // An item off the document stays (a header made shorter keeps what lay below) and is counted.
        const LugarCm& actual = m_contadorFotos > 0 ? ItemFoto{}.lugar : m_fotos[0].lugar;
        // The second argument is the place the photo has before reading: that of a fresh item, or
        // for the first photo whatever element 0 still holds from the design before.
        if (!dentro(lugarTomado(r, actual), numero(m_txt1), numero(m_txt2), 0))
            ++m_fora;
        ++sequencia;
        // The number n counts within the family, while sequencia counts both families together.
        // Text, photo, text gives the list entries (1, 0, T), (2, 0, F) and (3, 1, T).
        const int n = m_contadorFotos;
        if (n > 0)
            criarFoto(n);
        ItemFoto& f = m_fotos[n];
        lerLugar(f.lugar, r);
        f.Tag = r.Tag;
        f.caminho = r.ToolTipText;
        f.Visible = r.Visible != 0;
        f.imagem = imagemDe(f.caminho);
        // Raised as they are read, items from later records lie over those from earlier ones.
        trazerFrente({ObjectoCanvas::Foto, n});
        m_lista.append({sequencia, n, u'F'});
        ++m_contadorFotos;
    } else if (r.Tipo == u"TEXTO") {
        // As for photos, the first text starts from the place element 0 kept.
        const LugarCm& actual = m_contadorTextos > 0 ? ItemTexto{}.lugar : m_textos[0].lugar;
        if (!dentro(lugarTomado(r, actual), numero(m_txt1), numero(m_txt2), 10))
            ++m_fora;
        ++sequencia;
        const int n = m_contadorTextos;
        if (n > 0)
            criarTexto(n);
        ItemTexto& t = m_textos[n];
        // A value the label cannot take leaves what it had.
        if (r.Alinhamento == 0 || r.Alinhamento == 1 || r.Alinhamento == 2)
            t.Alignment = qint16(r.Alinhamento);
        if (const auto cor = corLida(r.Backcolor))
            t.BackColor = *cor;
        t.transparente = r.BackStile == -1;
        if (r.BorderStyle == 0 || r.BorderStyle == 1)
            t.BorderStyle = qint16(r.BorderStyle);
        definirLegenda(t, r.Texto);
        t.FontBold = r.FontBold != 0;
        t.FontItalic = r.FontItalic != 0;
        if (!r.FontName.isEmpty())
            t.FontName = r.FontName;
        // Zero, negative and oversized values are refused, and so is "not a number", which fails
        // the first comparison.
        if (r.FontSize > 0 && r.FontSize <= 2160)
            t.FontSize = r.FontSize;
        t.FontUnderline = r.FontUnderline != 0;
        if (const auto cor = corLida(r.ForeColor))
            t.ForeColor = *cor;
        lerLugar(t.lugar, r);
        t.Tag = r.Tag;
        t.ToolTipText = r.ToolTipText;
        t.Visible = r.Visible != 0;
        trazerFrente({ObjectoCanvas::Rotulo, n});
        // The frame copies the label's place, so this must follow lerLugar(). It is raised after
        // the label and therefore lies above it.
        if (r.BorderStyle == 1) {
            t.moldura = t.lugar;
            t.molduraVisivel = true;
            if (const auto cor = corLida(r.BorderColor))
                t.molduraCor = *cor;
            trazerFrente({ObjectoCanvas::Moldura, n});
        }
        m_lista.append({sequencia, n, u'T'});
        ++m_contadorTextos;
    }
}

// ---------------------------------------------------------------- which file

void CabDesignerModelo::abrirFicheiro(const QString& nome)
{
    // Asking for the file already open reads nothing, so changes not yet saved stay on the canvas.
    if (nome == m_opFile)
        return;
    // The named header is read whole before it takes the canvas: one that
    // cannot be read leaves the open design, its file and its title.
    const auto lido = RegrasDesenho::lerDesenho<I>(nome, OQue);
    // A fresh opening: whatever "Abrir" took before, this file is now the window's own.
    m_ripa = QStringLiteral("0");
    m_lastFile = QStringLiteral("0");
    // Set only once the reading has succeeded, since from here on Gravar() writes to this file.
    m_opFile = nome;
    aplicar(lido.registos);
    m_lido = lido.instantaneo;
    m_gravado = bytesGravacao();
}

void CabDesignerModelo::Abrir(const QString& escolhido)
{
    // The chosen design fills the window (after a cancel, the window's own
    // again), read whole first: one that cannot be read changes nothing. The
    // window's own file stays the one "Gravar" writes and the save's check
    // compares with.
    const auto lido = RegrasDesenho::lerDesenho<I>(escolhido.isEmpty() ? m_opFile : escolhido, OQue);
    m_lastFile = m_opFile;
    m_caminhoLembrado = m_pastaDados;
    aplicar(lido.registos);
    // Only after a cancel is the window's own file read again, so only then are both references
    // renewed. With another design chosen they stay, and alterado() compares that design with the
    // window's own file as last loaded or saved.
    if (escolhido.isEmpty()) {
        m_lido = lido.instantaneo;
        m_gravado = bytesGravacao();
    }
    m_ripa = QStringLiteral("1");
}

bool CabDesignerModelo::alterado() const
{
    // Text still being typed is not in the item yet and so not in bytesGravacao(); it is compared
    // separately. The pointer is null when no editor is open or its item is gone.
    const ItemTexto* t = m_editor.visivel ? texto(m_editor.n) : nullptr;
    return bytesGravacao() != m_gravado || (t && t->Caption != m_editor.texto);
}

// ---------------------------------------------------------------- saving

QByteArray CabDesignerModelo::bytesGravacao() const
{
    // One record buffer for the whole file: what a kind leaves unassigned carries over.
    EscritorDesenho<I> escritor;
    // Only the fields named in atribuir() reach the shared buffer. A field named there but not set
    // here, such as DistVert, is written with its default, while one left out keeps what the
    // record before had.
    I med;
    med.Tipo = QStringLiteral("MED");
    med.BorderStyle = m_chbx7 ? -1 : 0;
    med.BorderColor = corGravada(m_txt4);
    med.ToolTipText = m_txt5;
    escritor.atribuir(med, &I::Nreg, &I::Tipo, &I::Alinhamento, &I::Backcolor, &I::BackStile, &I::BorderStyle,
                      &I::BorderColor, &I::FontSize, &I::FontBold, &I::FontItalic, &I::FontUnderline, &I::ForeColor,
                      &I::Left, &I::DistVert, &I::DistHor, &I::NcardH, &I::NcardV, &I::top, &I::Visible,
                      &I::ToolTipText);
    // A height that is no number is not assigned, instead of being stored as 0; the width below
    // works alike.
    if (const auto altura = numero(m_txt1)) {
        med.Height = *altura;
        escritor.atribuir(med, &I::Height);
    }
    if (const auto largura = numero(m_txt2)) {
        med.Width = *largura;
        escritor.atribuir(med, &I::Width);
    }
    escritor.acrescentar();

    // The items follow in list order, which for a loaded design is the order of its records.
    for (const LinhaLista& linha : std::as_const(m_lista)) {
        I r;
        r.Nreg = linha.n;
        if (linha.tipo == u'F') {
            const ItemFoto* f = foto(linha.n);
            // Skipped before anything is assigned, so a missing item leaves neither a record nor
            // traces in the buffer.
            if (!f)
                continue;
            r.Tipo = QStringLiteral("FOTO");
            r.FontName = QStringLiteral("Arial");
            r.FontSize = 10;
            r.Height = f->lugar.Height;
            r.Width = f->lugar.Width;
            r.Left = f->lugar.Left;
            r.top = f->lugar.Top;
            r.Tag = f->Tag;
            r.Visible = bandeira(f->Visible);
            r.ToolTipText = f->caminho;
            // Colours, alignment, border and Texto are not named, so a photo that follows a text
            // is stored with that text's values in them.
            escritor.atribuir(r, &I::Nreg, &I::Tipo, &I::FontName, &I::FontSize, &I::Height, &I::Width, &I::Left,
                              &I::DistVert, &I::DistHor, &I::NcardH, &I::NcardV, &I::Tag, &I::top, &I::Visible,
                              &I::ToolTipText);
        } else {
            const ItemTexto* t = texto(linha.n);
            if (!t)
                continue;
            r.Tipo = QStringLiteral("TEXTO");
            r.Alinhamento = t->Alignment;
            r.Backcolor = corGravada(t->BackColor);
            r.BackStile = t->transparente ? -1 : 0;
            r.BorderStyle = t->BorderStyle;
            r.BorderColor = corGravada(t->molduraCor);
            r.Texto = t->Caption;
            r.FontName = t->FontName;
            r.FontSize = t->FontSize;
            r.FontBold = bandeira(t->FontBold);
            r.FontItalic = bandeira(t->FontItalic);
            r.FontUnderline = bandeira(t->FontUnderline);
            r.ForeColor = corGravada(t->ForeColor);
            r.Height = t->lugar.Height;
            r.Width = t->lugar.Width;
            r.Left = t->lugar.Left;
            r.top = t->lugar.Top;
            r.Tag = t->Tag;
            r.Visible = bandeira(t->Visible);
            r.ToolTipText = t->ToolTipText;
            escritor.atribuir(r, &I::Nreg, &I::Tipo, &I::Alinhamento, &I::Backcolor, &I::BackStile, &I::BorderStyle,
                              &I::Texto, &I::FontName, &I::FontSize, &I::FontBold, &I::FontItalic,
                              &I::FontUnderline, &I::ForeColor, &I::Height, &I::Width, &I::Left, &I::DistVert,
                              &I::DistHor, &I::NcardH, &I::NcardV, &I::Tag, &I::top, &I::Visible, &I::ToolTipText);
            // Without a visible frame the colour set above is not written: an unframed text right
            // after the "MED" record carries the document's border colour. Loading reads it only
            // for BorderStyle 1, so it does not show.
            if (t->molduraVisivel)
                escritor.atribuir(r, &I::BorderColor);
        }
        escritor.acrescentar();
    }
    return escritor.bytes();
}

// Writes the canvas to the window's own file. It does not compare m_lido itself, so
// AlteradoNoutroPosto() has to be asked beforehand.
Failure CabDesignerModelo::Gravar()
{
    const QByteArray bytes = bytesGravacao();
    Failure f = saveWholeFile(m_opFile, bytes);
    // After a failure both references stay as they were, so the design still counts as changed.
    // After a success the snapshot is taken anew, or this window's own save would look like
    // another workstation's.
    if (!f) {
        m_lido = FileSnapshot::take(m_opFile);
        m_gravado = bytes;
    }
    return f;
}

// False as long as nothing was loaded, because an empty snapshot always counts as current.
bool CabDesignerModelo::AlteradoNoutroPosto() const { return !m_lido.current(); }

// ---------------------------------------------------------------- "Ver Teste"

void CabDesignerModelo::VerTeste(const QString& spool) const
{
    // Sends the design as it is on the canvas, saved or not, to the spool as print boxes:
    // background, document frame, then the items in list order.
    constexpr double Branco = 0xFFFFFF;
    const auto caixa = [&](double esquerda, double topo, double largura, double altura) {
        CxTxt c;
        c.Alinhamento = 2;
        // A box is stored by its edges: left 2 and width 5 give right 7.
        c.Esquerda = esquerda;
        c.Direita = esquerda + largura;
        c.Baixo = topo + altura;
        c.Topo = topo;
        c.ForeColor = c.BackColor = c.BorderColor = Branco;
        c.FontName = QStringLiteral("Arial");
        c.FontSize = 10;
        c.Pagina = 1;
        c.Ficheiro = spool;
        return c;
    };
    const auto semEspacosFinais = [](QString s) {
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    const auto altura = numero(m_txt1), largura = numero(m_txt2);
    // Background and frame span the whole document, so both need its two measures; the items are
    // sent even without them.
    if (altura && largura) {
        if (const QString imagem = semEspacosFinais(m_txt5); !imagem.isEmpty()) {
            CxTxt fundo = caixa(0, 0, *largura, *altura);
            fundo.Tipo = imagem;
            ImpreCxTxt::GravarCxTxt(fundo);
        }
        if (m_chbx7) {
            CxTxt moldura = caixa(0, 0, *largura, *altura);
            moldura.BorderColor = corGravada(m_txt4);
            moldura.Transparente = moldura.Borda = -1;
            ImpreCxTxt::GravarCxTxt(moldura);
        }
    }
    for (const LinhaLista& linha : m_lista) {
        if (linha.tipo == u'F') {
            const ItemFoto& f = m_fotos.at(linha.n);
            CxTxt c = caixa(f.lugar.Left, f.lugar.Top, f.lugar.Width, f.lugar.Height);
            c.Transparente = -1;
            // For a photo Tipo carries the path of the picture, as it does for the background.
            c.Tipo = f.caminho;
            ImpreCxTxt::GravarCxTxt(c);
            continue;
        }
        const ItemTexto& t = m_textos.at(linha.n);
        CxTxt c = caixa(t.lugar.Left, t.lugar.Top, t.lugar.Width, t.lugar.Height);
        c.Texto = semEspacosFinais(t.Caption);
        c.Alinhamento = t.Alignment;
        c.ForeColor = corGravada(t.ForeColor);
        c.BackColor = corGravada(t.BackColor);
        c.BorderColor = corGravada(t.molduraCor);
        c.FontName = semEspacosFinais(t.FontName);
        // Whole points as printing makes them from a stored size.
        c.FontSize = qint16(std::clamp(std::nearbyint(relidoComPonto(t.FontSize)), -32768.0, 32767.0));
        c.FontBold = bandeira(t.FontBold);
        c.FontItalic = bandeira(t.FontItalic);
        c.FontUnderline = bandeira(t.FontUnderline);
        c.Transparente = bandeira(t.transparente);
        c.Borda = bandeira(t.BorderStyle != 0);
        c.Tipo = semEspacosFinais(t.ToolTipText);
        ImpreCxTxt::GravarCxTxt(c);
    }
}

// ---------------------------------------------------------------- the field list

void CabDesignerModelo::alternarListaCampos()
{
    // Each call switches between hidden and shown, and every showing reads the file again. The
    // list therefore gives the records as stored in m_opFile, without unsaved changes and without
    // a design that Abrir() took from elsewhere.
    if (m_listaCamposVisivel) {
        m_listaCamposVisivel = false;
        return;
    }
    m_listaCampos.clear();
    // With no file name the list is shown empty.
    if (!m_opFile.trimmed().isEmpty()) {
        const RecordFile ficheiro(m_opFile, I::length);
        ficheiro.scan([&](qint64, QByteArrayView bytes) {
            m_listaCampos << linhaCampos(bytes);
            return true;
        });
    }
    m_listaCamposVisivel = true;
}
