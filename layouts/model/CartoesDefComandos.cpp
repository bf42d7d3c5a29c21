// The layout designer's commands: the keys the window sees before its controls
// (Del, F3, Shift, Ctrl+V), the positioning menu, the in-place editor, the item
// panel (geometry, colours, transparency, border, replacements, inserts,
// delete), the text format panel and the fields grid.
//
// The fields grid's row order is the order a save writes and a load stacks, so
// every command that restacks items on the page moves their rows too and
// numbers the rows 1 to n again: what is saved and printed lies as the screen
// shows it.
#include "layouts/model/CartoesDefModelo.h"

#include "platform/regional/Regional.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

const QString CartoesDefModelo::PerguntaDescer = QStringLiteral("Descer todos os objectos quantos centimetros?");
const QString CartoesDefModelo::AvisoCopia =
    QStringLiteral("Foi efectuada uma cópia da selecção. Arraste para destapar a cópia.");
// The position in this list is the `entrada` that Posicionamento switches on, so reordering the
// texts means reordering its cases too.
const QStringList CartoesDefModelo::EntradasPx = {QStringLiteral("Enviar para a Frente"),
                                                  QStringLiteral("Enviar Para Tráz"), QStringLiteral("Eliminar")};
const QString CartoesDefModelo::TextoLivre = QStringLiteral("Duplo clique -> alterar texto");

namespace {

// Empty for text that is not a number and for infinities and NaN, so that none of these reaches an
// item's geometry or font size.
std::optional<double> numeroFinito(const QString& t)
{
    const auto v = CartoesDefModelo::numero(t.trimmed());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

}  // namespace

// ---------------------------------------------------------------- helpers

bool CartoesDefModelo::vivo(RefItem r) const
{
    // An item exists as long as the fields grid has a row with its number and kind. eliminar()
    // only hides the entry in m_textos or m_fotos, so a valid index alone does not prove that the
    // item is still on the page.
    return std::any_of(m_grelha.cbegin(), m_grelha.cend(),
                       [&r](const LinhaCampos& g) { return g.n == r.n && g.tipo == r.tipo; });
}

TextoCartao* CartoesDefModelo::textoActual()
{
    // NCampo holds a bare number that tornarFotoActual also writes for pictures, and here it is
    // read as a text index. Callers such as enterTxt11 therefore check first that a text is
    // selected.
    bool ok = false;
    const int n = m_painel.NCampo.toInt(&ok);
    return ok && vivo({u'T', n}) ? texto(n) : nullptr;
}

// The text items a panel command acts on: the listed ones when two or more are listed, else the current one.
QList<int> CartoesDefModelo::alvosTexto() const
{
    QList<int> alvos;
    // A list of one is not a group and falls through to the current item. A group whose items have
    // all been deleted gives an empty result and does not fall back to the current item.
    if (m_list1.size() >= 2) {
        for (int i : m_list1)
            if (vivo({u'T', i}))
                alvos << i;
        return alvos;
    }
    bool ok = false;
    const int n = m_painel.NCampo.toInt(&ok);
    if (ok && vivo({u'T', n}))
        alvos << n;
    return alvos;
}

// A caption that changes takes the kind the kind box shows (a text kind; a picture kind would lock the editor out).
void CartoesDefModelo::definirLegenda(int n, const QString& legenda)
{
    TextoCartao* t = texto(n);
    // An unchanged caption returns before the kind is touched, so the item keeps its Tag and is
    // not marked as altered here.
    if (!t || t->x.Caption == legenda)
        return;
    t->x.Caption = legenda;
    if (m_combo1 >= 3)
        t->x.Tag = QString::number(m_combo1);
    m_alterado = true;
    legendaMudou(n);
}

// Copies the caption to the two places that repeat it: the item's grid row and, while it is bound
// to this item, the Caption2 box. Call it after the caption is stored, with an index that exists
// in m_textos.
void CartoesDefModelo::legendaMudou(int n)
{
    const QString& legenda = m_textos[n].x.Caption;
    for (LinhaCampos& g : m_grelha)
        if (g.tipo == u'T' && g.n == n)
            g.texto = legenda;
    if (m_painel.Caption2Tag == n)
        m_painel.Caption2 = legenda;
}

// m_ordem runs from back to front. Removing the object first keeps it in the list once; of several
// objects sent in turn, the last one lies lowest.
void CartoesDefModelo::enviarTras(ObjectoPagina o)
{
    m_ordem.removeAll(o);
    m_ordem.prepend(o);
}

// The items from back to front, each text represented by its label alone: outlines and pictures of
// texts are skipped, or a text would appear up to three times. Items without a grid row are left
// out.
QList<RefItem> CartoesDefModelo::ordemEcra() const
{
    QList<RefItem> r;
    for (const ObjectoPagina& o : m_ordem) {
        RefItem item;
        if (o.tipo == ObjectoPagina::Rotulo)
            item = {u'T', o.n};
        else if (o.tipo == ObjectoPagina::Foto)
            item = {u'F', o.n};
        else
            continue;
        if (vivo(item))
            r << item;
    }
    return r;
}

// The item's row goes last (front) or first (back) and the rows are numbered 1 to n in order.
void CartoesDefModelo::numerar(RefItem r, bool frente)
{
    const auto linha = std::find_if(m_grelha.begin(), m_grelha.end(),
                                    [&r](const LinhaCampos& g) { return g.n == r.n && g.tipo == r.tipo; });
    if (linha != m_grelha.end()) {
        // Copied before the erase, which invalidates the iterator.
        const LinhaCampos g = *linha;
        m_grelha.erase(linha);
        if (frente)
            m_grelha.append(g);
        else
            m_grelha.prepend(g);
    }
    // Numbers are rewritten for the whole grid, since moving one row shifts the others: with rows
    // A, B, C, sending C to the back gives C 1, A 2, B 3.
    for (qsizetype i = 0; i < m_grelha.size(); ++i)
        m_grelha[i].obj = QString::number(i + 1);
}

// Hidden with its outline and picture, its row removed, out of the lists; its index is not given again.
void CartoesDefModelo::eliminar(RefItem r)
{
    if (r.tipo == u'T') {
        if (TextoCartao* t = texto(r.n)) {
            t->x.Visible = false;
            t->x.molduraVisivel = false;
            t->imgCpVisivel = false;
        }
        m_list1.removeAll(r.n);
        // m_campoActual and m_fotoActual hold the index plus one, with 0 for none: deleting text 3
        // clears the current text only when the field holds 4.
        if (m_campoActual == r.n + 1)
            m_campoActual = 0;
        // A negative tag unbinds the Caption2 box, so that later typing there does not reach the
        // deleted item.
        if (m_painel.Caption2Tag == r.n)
            m_painel.Caption2Tag = -2;
    } else {
        if (ItemFoto* f = foto(r.n))
            f->Visible = false;
        m_list2.removeAll(r.n);
        if (m_fotoActual == r.n + 1)
            m_fotoActual = 0;
    }
    const qsizetype antes = m_grelha.size();
    m_grelha.removeIf([&r](const LinhaCampos& g) { return g.n == r.n && g.tipo == r.tipo; });
    // Only a row really removed counts as a change; deleting the same item twice leaves the state
    // alone the second time.
    if (m_grelha.size() != antes) {
        m_alterado = true;
        // The handles stood on it.
        m_seleccaoVisivel = false;
    }
}

// ---------------------------------------------------------------- keys

void CartoesDefModelo::teclaAbaixo(int codigo, int mascara, bool doControlo)
{
    // One Delete does one thing: in the fields grid or a text box it is theirs, and the editor's text is the editor's.
    const bool del = codigo == TeclaDel && !doControlo && m_grid1Tag == QStringLiteral("0") && !m_editor.visivel;
    // The two delete steps exclude each other. With fewer than two items of each kind listed,
    // EliminarCampo removes the one under the handles and EliminarGrupo below merely empties the
    // lists; with two or more of a kind, this step is skipped and EliminarGrupo does the deleting.
    if (del && m_seleccaoVisivel && m_list1.size() < 2 && m_list2.size() < 2)
        EliminarCampo();
    if (codigo == TeclaF3 && m_perguntas.entrada)
        Descer(m_perguntas.entrada(PerguntaDescer, {}, QStringLiteral("0")));
    // Set anew on each key, and true only for a mask of exactly 1; duploClique reads it later to
    // choose its Shift behaviour.
    m_modoShift = mascara == 1;
    if (del)
        EliminarGrupo();
    if (codigo == TeclaV && mascara == 2)
        CopiarSeleccao();
}

void CartoesDefModelo::Descer(const QString& resposta)
{
    // The answer may be negative, which raises the items: -1.5 takes a Top of 4 to 2.5. Zero or an
    // unreadable answer returns before the model is marked as altered.
    const auto d = numeroFinito(resposta);
    if (!d || *d == 0)
        return;
    // The outline has its own place and must move by the same amount, or it would come away from
    // its text.
    for (TextoCartao& t : m_textos) {
        t.x.lugar.Top += *d;
        t.x.moldura.Top += *d;
    }
    for (ItemFoto& f : m_fotos)
        f.lugar.Top += *d;
    if (m_seleccaoVisivel && m_objSeleccionado != QStringLiteral("Shape16"))
        m_shape5.Top += *d;
    m_alterado = true;
}

void CartoesDefModelo::EliminarGrupo()
{
    bool feito = false;
    for (QList<int>* lista : {&m_list1, &m_list2}) {
        const QChar tipo = lista == &m_list1 ? u'T' : u'F';
        // A copy, because eliminar() takes each item out of the very list being walked.
        const QList<int> itens = *lista;
        // Each kind is judged separately: with three texts and one picture listed, the texts are
        // deleted and the picture is only taken off its list.
        if (itens.size() >= 2) {
            for (int n : itens)
                eliminar({tipo, n});
            feito = true;
        }
        lista->clear();
        for (LinhaCampos& g : m_grelha)
            if (g.tipo == tipo)
                g.marcada = false;
    }
    if (feito) {
        m_shape16Visivel = false;
        m_shape16 = {100, 100, 0, 0};
        m_seleccaoVisivel = false;
    }
}

void CartoesDefModelo::CopiarSeleccao()
{
    // At least two live texts are needed for a copy. Listed pictures are copied along with them,
    // even a single one, but pictures alone do not start it.
    QList<int> textos;
    for (int i : std::as_const(m_list1))
        if (vivo({u'T', i}))
            textos << i;
    if (textos.size() < 2)
        return;
    if (m_perguntas.aviso)
        m_perguntas.aviso(AvisoCopia);
    for (int i : std::as_const(textos)) {
        const int n = m_numCampos;
        criarTexto(n);
        // The whole item is assigned over the new place, geometry included, so the copy lies
        // exactly on its original; hence the notice telling the user to drag.
        m_textos[n] = m_textos[i];
        m_textos[n].x.Visible = true;
        // Behind every other item: outline, label, then picture sent back, so the picture lies lowest.
        enviarTras({ObjectoPagina::Moldura, n});
        enviarTras({ObjectoPagina::Rotulo, n});
        enviarTras({ObjectoPagina::Imagem, n});
        // The row is added without a number; numerar() then moves it to the top, matching the
        // copy's place at the back, and numbers all rows.
        m_grelha.append({{}, n, u'T', {}, {}, true, false});
        numerar({u'T', n}, false);
        m_numCampos = n + 1;
    }
    for (int j : QList<int>(m_list2)) {
        if (!vivo({u'F', j}))
            continue;
        const int n = m_numFotos;
        criarFoto(n);
        m_fotos[n] = m_fotos[j];
        // Unlike copied texts, a copied picture goes to the front, and so its row goes last.
        trazerFrente({ObjectoPagina::Foto, n});
        m_grelha.append({{}, n, u'F', {}, {}, true, false});
        numerar({u'F', n}, true);
        m_numFotos = n + 1;
    }
    m_alterado = true;
}

// ---------------------------------------------------------------- the positioning menu

void CartoesDefModelo::Posicionamento(int entrada, RefItem item)
{
    switch (entrada) {
    case 0: EnviarFrente(item); break;
    case 1: EnviarTras(item); break;
    // With anything listed, the command takes the Delete key's path, including its conditions on
    // the grid and the open editor. Otherwise it deletes just the item it was called for.
    case 2:
        if (!m_list1.isEmpty() || !m_list2.isEmpty())
            teclaAbaixo(TeclaDel, 0);
        else
            eliminar(item);
        break;
    default: break;
    }
}

void CartoesDefModelo::EnviarFrente(RefItem item)
{
    // A list with even one entry takes precedence over `item`. Texts are moved before pictures, so
    // listed pictures end up in front of listed texts.
    if (!m_list1.isEmpty() || !m_list2.isEmpty()) {
        for (int i : std::as_const(m_list1)) {
            if (!vivo({u'T', i}))
                continue;
            // Each call puts its object on top of the previous one, so the outline must come last
            // to lie over the label and the picture.
            trazerFrente({ObjectoPagina::Imagem, i});
            trazerFrente({ObjectoPagina::Rotulo, i});
            trazerFrente({ObjectoPagina::Moldura, i});
            numerar({u'T', i}, true);
        }
        for (int j : std::as_const(m_list2))
            if (vivo({u'F', j})) {
                trazerFrente({ObjectoPagina::Foto, j});
                numerar({u'F', j}, true);
            }
    } else {
        if (!vivo(item))
            return;
        if (item.tipo == u'T') {
            trazerFrente({ObjectoPagina::Imagem, item.n});
            trazerFrente({ObjectoPagina::Rotulo, item.n});
            trazerFrente({ObjectoPagina::Moldura, item.n});
        } else {
            trazerFrente({ObjectoPagina::Foto, item.n});
        }
        numerar(item, true);
    }
    m_alterado = true;
}

void CartoesDefModelo::EnviarTras(RefItem item)
{
    if (!m_list1.isEmpty() || !m_list2.isEmpty()) {
        for (int i : std::as_const(m_list1)) {
            if (!vivo({u'T', i}))
                continue;
            // The reverse of the order in EnviarFrente, because each object goes beneath the one
            // before: the result is again picture lowest, then label, then outline.
            enviarTras({ObjectoPagina::Moldura, i});
            enviarTras({ObjectoPagina::Rotulo, i});
            enviarTras({ObjectoPagina::Imagem, i});
            numerar({u'T', i}, false);
        }
        for (int j : std::as_const(m_list2))
            if (vivo({u'F', j})) {
                enviarTras({ObjectoPagina::Foto, j});
                numerar({u'F', j}, false);
            }
    } else {
        if (!vivo(item))
            return;
        if (item.tipo == u'T') {
            enviarTras({ObjectoPagina::Moldura, item.n});
            enviarTras({ObjectoPagina::Rotulo, item.n});
            enviarTras({ObjectoPagina::Imagem, item.n});
        } else {
            enviarTras({ObjectoPagina::Foto, item.n});
        }
        numerar(item, false);
    }
    m_alterado = true;
}

// ---------------------------------------------------------------- the in-place editor and picture files

bool CartoesDefModelo::duploClique(RefItem r)
{
    // Returns true only for a live picture of the OutraImagem kind with at most one picture
    // listed, the case in which a file can be chosen for it. For a text the editor is opened here
    // and the result is false.
    if (m_modoShift) {
        duploCliqueShift(r);
        return false;
    }
    if (!vivo(r))
        return false;
    if (r.tipo == u'F')
        return m_fotos[r.n].Tag == ModelosDesenho::OutraImagem && m_list2.size() <= 1;
    const ItemTexto& x = m_textos[r.n].x;
    bool ok = false;
    const int k = x.Tag.toInt(&ok);
    // Only a numeric kind of 3 or more can be edited, and not while several texts are listed.
    if (!ok || k < 3 || m_list1.size() > 1)
        return false;
    m_editor.visivel = true;
    // Grows with each opening, so that opening the editor again on the same item can still be told
    // apart.
    ++m_editor.aberturas;
    m_editor.n = r.n;
    m_editor.lugar = {x.lugar.Left, x.lugar.Top, x.lugar.Width + 0.1, x.lugar.Height + 0.1};
    m_editor.aspecto = x;
    // The editor works on its own copy of the caption; the item gets the text only in
    // editorPerdeuFoco.
    m_editor.texto = x.Caption;
    return false;
}

void CartoesDefModelo::editorPerdeuFoco()
{
    if (!m_editor.visivel)
        return;
    const int n = m_editor.n;
    // The item may have been deleted while its editor was open; its text is then dropped.
    if (!vivo({u'T', n}))
        return;
    definirLegenda(n, m_editor.texto);
    TextoCartao& t = m_textos[n];
    t.x.Visible = true;
    clicarChBx10(m_painel.ChBx10);
    // An item left beyond the page comes back to its edge.
    if (const auto largura = numero(m_txt2); largura && t.x.lugar.Left >= *largura)
        t.x.lugar.Left = 0;
    // An item exactly on the edge counts as beyond it: with a height of 5.4, a Top of 5.4 becomes
    // 0, while 5.3 stays even if the item hangs over. An unreadable page size moves nothing.
    if (const auto altura = numero(m_txt1); altura && t.x.lugar.Top >= *altura)
        t.x.lugar.Top = 0;
    // Comes after the position is settled, since the corrections above may have changed it.
    seguirTexto(n);
    m_alterado = true;
}

bool CartoesDefModelo::alterado() const
{
    // Text typed in the open editor but not yet stored counts as a change too.
    return m_alterado ||
           (m_editor.visivel && vivo({u'T', m_editor.n}) && m_textos[m_editor.n].x.Caption != m_editor.texto);
}

void CartoesDefModelo::fecharEditor()
{
    if (!m_editor.visivel)
        return;
    // The text must be stored while the editor is still marked visible; editorPerdeuFoco does
    // nothing once it is hidden.
    editorPerdeuFoco();
    m_editor.visivel = false;
}

void CartoesDefModelo::escolherFicheiroFoto(int n, const QString& caminho)
{
    ItemFoto* f = foto(n);
    if (caminho.isEmpty() || !f)
        return;
    // A picture that does not load leaves the item without one; the name is kept.
    f->imagem = QImage(caminho);
    f->caminho = nomeImagem(caminho);
    // The folder is remembered even when the picture did not load.
    m_pastaImagens = QFileInfo(caminho).absolutePath();
    m_alterado = true;
}

// ---------------------------------------------------------------- the item panel

QString CartoesDefModelo::caixa(Caixa c) const
{
    switch (c) {
    case Topo: return m_painel.Topo;
    case Esq: return m_painel.Esq;
    case Comp: return m_painel.Comp;
    case Alt: return m_painel.Alt;
    }
    return {};
}

void CartoesDefModelo::escreverCaixa(Caixa c, const QString& t)
{
    // Indexed by the Caixa value, so the order here must stay that of the enumeration: Topo, Esq,
    // Comp, Alt.
    QString* caixas[] = {&m_painel.Topo, &m_painel.Esq, &m_painel.Comp, &m_painel.Alt};
    if (*caixas[c] == t)
        return;
    *caixas[c] = t;
    aplicarCaixa(c);
}

namespace {

// Sets one measure and says whether it was accepted; callers mark the model as altered only then.
// Positions may be negative, sizes may not, though a size of zero is accepted.
bool porValor(LugarCm& l, CartoesDefModelo::Caixa c, double v)
{
    switch (c) {
    case CartoesDefModelo::Topo: l.Top = v; return true;
    case CartoesDefModelo::Esq: l.Left = v; return true;
    case CartoesDefModelo::Comp:
        if (v < 0)
            return false;
        l.Width = v;
        return true;
    case CartoesDefModelo::Alt:
        if (v < 0)
            return false;
        l.Height = v;
        return true;
    }
    return false;
}

}  // namespace

void CartoesDefModelo::aplicarCaixa(Caixa c)
{
    const auto v = numeroFinito(caixa(c));
    bool ok = false;
    const int n = m_painel.NCampo.toInt(&ok);
    if (!v || !ok)
        return;
    // m_combo1 decides which kind of item the number in NCampo means: 3 or more is a text, less is
    // a picture. It must therefore agree with NCampo before a box is written.
    if (m_combo1 >= 3) {
        // With a group listed, a changed box moves nothing yet; enterCaixa applies the value to
        // the group.
        if (m_list1.size() >= 2 || !vivo({u'T', n}))
            return;
        if (porValor(m_textos[n].x.lugar, c, *v)) {
            seguirTexto(n);
            m_alterado = true;
        }
        Seleccionar({u'T', n});
    } else {
        if (m_list2.size() >= 2 || !vivo({u'F', n}))
            return;
        if (porValor(m_fotos[n].lugar, c, *v))
            m_alterado = true;
        Seleccionar({u'F', n});
    }
}

void CartoesDefModelo::enterCaixa(Caixa c)
{
    const auto v = numeroFinito(caixa(c));
    if (!v)
        return;
    // Each listed item receives the same absolute value, not a shift: a Topo of 2 lines up all
    // their tops at 2 cm. Groups of texts and of pictures are handled independently, and a list of
    // one is left alone.
    if (m_list1.size() >= 2)
        for (int i : std::as_const(m_list1))
            if (vivo({u'T', i}) && porValor(m_textos[i].x.lugar, c, *v)) {
                seguirTexto(i);
                m_alterado = true;
            }
    if (m_list2.size() >= 2)
        for (int j : std::as_const(m_list2))
            if (vivo({u'F', j}) && porValor(m_fotos[j].lugar, c, *v))
                m_alterado = true;
}

void CartoesDefModelo::escolherAmostra(Amostra a, std::optional<quint32> cor)
{
    if (!cor)
        return;
    // Kept as the colour from which the next colour question in SubstituirCor starts.
    m_ultimaCor = *cor;
    (a == Amostra::Fundo ? m_painel.Fundo : a == Amostra::Borda ? m_painel.Borda : m_painel.Letra) = *cor;
    // Only text items take these colours; a picture current changes the swatch alone.
    const QList<int> alvos = m_list1.size() >= 2 || m_combo1 >= 3 ? alvosTexto() : QList<int>{};
    for (int i : alvos) {
        ItemTexto& x = m_textos[i].x;
        (a == Amostra::Fundo ? x.BackColor : a == Amostra::Borda ? x.molduraCor : x.ForeColor) = *cor;
        m_alterado = true;
    }
}

void CartoesDefModelo::clicarChBx9(bool premida)
{
    m_painel.ChBx9 = premida;
    // The panel keeps the new state whatever is selected; items change only when the selection is
    // a text.
    if (m_objSeleccionado != QStringLiteral("XCampo"))
        return;
    for (int i : alvosTexto()) {
        m_textos[i].x.transparente = premida;
        m_alterado = true;
    }
}

void CartoesDefModelo::aplicarBorda(int n, bool premida)
{
    // Indexes without a check, so `n` must be a live text. The outline takes the text's present
    // place and the panel's border colour, and goes to the very front of the page.
    TextoCartao& t = m_textos[n];
    if (premida) {
        t.x.BorderStyle = 1;
        t.x.moldura = t.x.lugar;
        t.x.molduraVisivel = true;
        t.x.molduraCor = m_painel.Borda;
        trazerFrente({ObjectoPagina::Moldura, n});
    } else {
        t.x.BorderStyle = 0;
        t.x.molduraVisivel = false;
    }
}

void CartoesDefModelo::clicarChBx10(bool premida)
{
    m_painel.ChBx10 = premida;
    if (m_combo1 < 3)
        return;
    for (int i : alvosTexto()) {
        aplicarBorda(i, premida);
        m_alterado = true;
    }
}

void CartoesDefModelo::SubstituirTexto()
{
    if (!m_perguntas.entrada)
        return;
    const QString cr(QChar(13));
    const QString a = m_perguntas.entrada(QStringLiteral("Texto a Substituir?"),
                                          QStringLiteral("Escreva o Texto a Substituir"), QStringLiteral("1"));
    const QString b =
        m_perguntas.entrada(QStringLiteral("Substituir:") + cr + cr + a + cr + cr + QStringLiteral("Por:"),
                            QStringLiteral("Substituir Texto Por:"), {});
    int n = 0;
    QList<int> mudados;
    if (!a.isEmpty())
        for (const LinhaCampos& g : std::as_const(m_grelha)) {
            if (g.tipo != u'T' || !ehTexto(g.n))
                continue;
            ItemTexto& x = m_textos[g.n].x;
            // The whole caption must match, ignoring case: searching for "nome" finds "NOME" but
            // not "Nome:". An empty search text replaces nothing and reports 0.
            if (x.Caption.compare(a, Qt::CaseInsensitive) != 0)
                continue;
            x.Caption = b;
            mudados << g.n;
            ++n;
        }
    // Done after the walk over m_grelha has ended, because legendaMudou writes to the rows of that
    // same list.
    for (const int m : std::as_const(mudados))
        legendaMudou(m);
    if (n > 0)
        m_alterado = true;
    if (m_perguntas.aviso)
        m_perguntas.aviso(QStringLiteral("Foram substituidos %1 textos").arg(n));
}

void CartoesDefModelo::SubstituirCor(bool fundo)
{
    if (!m_perguntas.cor)
        return;
    const auto aviso = [this](const QString& t) {
        if (m_perguntas.aviso)
            m_perguntas.aviso(t);
    };
    // Either dialog cancelled ends the replacement: nothing is replaced nor counted.
    aviso(QStringLiteral("Indique a cor a ser substituida."));
    const std::optional<quint32> antiga = m_perguntas.cor(m_ultimaCor);
    if (!antiga)
        return;
    m_ultimaCor = *antiga;
    aviso(QStringLiteral("Indique a cor a aplicar."));
    // The second question starts from the colour just chosen as the old one.
    const std::optional<quint32> nova = m_perguntas.cor(m_ultimaCor);
    if (!nova)
        return;
    m_ultimaCor = *nova;
    int n = 0;
    for (const LinhaCampos& g : std::as_const(m_grelha)) {
        if (g.tipo != u'T' || !ehTexto(g.n))
            continue;
        // A reference, so one loop serves both the background and the letter colour. Only an
        // exactly equal colour is replaced.
        quint32& cor = fundo ? m_textos[g.n].x.BackColor : m_textos[g.n].x.ForeColor;
        if (cor != *antiga)
            continue;
        cor = *nova;
        ++n;
    }
    if (n > 0)
        m_alterado = true;
    aviso(QStringLiteral("Foram substituidos %1 campos.").arg(n));
}

void CartoesDefModelo::InserirTextoLivre()
{
    // The kind and the panel's boxes are set before Adicionar runs; the new text is then the one
    // at m_numCampos - 1, where its caption and size are set.
    m_combo1 = 3;
    m_painel.ChBx9 = true;
    m_painel.ChBx10 = false;
    m_painel.Fundo = 0xFFFFFF;
    Adicionar();
    const int n = m_numCampos - 1;
    ItemTexto& x = m_textos[n].x;
    x.Caption = TextoLivre;
    x.lugar.Width = 5;
    x.lugar.Height = 0.5;
    seguirTexto(n);
    Seleccionar({u'T', n});
}

void CartoesDefModelo::InserirRectangulo()
{
    m_combo1 = 3;
    m_painel.Borda = 0;
    m_painel.ChBx10 = true;
    m_painel.Fundo = 0xFFFFFF;
    Adicionar();
    const int n = m_numCampos - 1;
    ItemTexto& x = m_textos[n].x;
    // A rectangle is a text item with an empty caption and a border, so texts and rectangles share
    // the same commands.
    x.Caption.clear();
    x.lugar.Width = 2;
    x.lugar.Height = 2;
    seguirTexto(n);
    Seleccionar({u'T', n});
}

void CartoesDefModelo::InserirImagem()
{
    m_combo1 = 2;
    Adicionar();
}

void CartoesDefModelo::EliminarCampo()
{
    if (m_list1.size() >= 2 || m_list2.size() >= 2) {
        EliminarGrupo();
        return;
    }
    // Only what carries the handles: with nothing selected the button deletes nothing.
    if (!m_seleccaoVisivel)
        return;
    bool ok = false;
    const int n = m_painel.NCampo.toInt(&ok);
    // A current picture takes precedence over NCampo; the 1 is subtracted because m_fotoActual
    // holds the index plus one.
    if (m_fotoActual > 0)
        eliminar({u'F', m_fotoActual - 1});
    else if (ok)
        eliminar({u'T', n});
}

// ---------------------------------------------------------------- the text format panel

void CartoesDefModelo::enterTxt11()
{
    if (!m_seleccaoVisivel || m_objSeleccionado != QStringLiteral("XCampo"))
        return;
    if (TextoCartao* t = textoActual(); t && !m_painel.Txt11.isEmpty()) {
        t->x.FontName = m_painel.Txt11;
        m_alterado = true;
    }
}

void CartoesDefModelo::escolherCombo2(const QString& t)
{
    m_painel.Combo2 = t;
    // For a group the chosen size goes no further than the panel, and the handles are hidden.
    if (m_list1.size() >= 2) {
        m_seleccaoVisivel = false;
        return;
    }
    if (!m_seleccaoVisivel || m_objSeleccionado != QStringLiteral("XCampo"))
        return;
    const auto v = numeroFinito(t);
    if (TextoCartao* x = textoActual(); x && v && *v > 0 && *v <= 2160) {
        x->x.FontSize = *v;
        m_alterado = true;
    }
}

void CartoesDefModelo::AlterarFonteTexto()
{
    TextoCartao* t = textoActual();
    if (!t)
        return;
    ItemTexto& x = t->x;
    // An empty font name or a size outside the accepted range keeps the item's own value, while
    // the three style boxes are applied as they stand.
    if (!m_painel.Txt11.isEmpty())
        x.FontName = m_painel.Txt11;
    if (const auto v = numeroFinito(m_painel.Combo2); v && *v > 0 && *v <= 2160)
        x.FontSize = *v;
    x.FontBold = m_painel.ChBx1;
    x.FontItalic = m_painel.ChBx2;
    x.FontUnderline = m_painel.ChBx3;
    m_alterado = true;
}

void CartoesDefModelo::escolherFonte(std::optional<Fonte> f)
{
    // A cancelled dialog leaves the panel and the items as they were.
    if (!f || m_objSeleccionado != QStringLiteral("XCampo"))
        return;
    m_painel.Txt11 = f->nome;
    m_painel.ChBx1 = f->negrito;
    m_painel.ChBx2 = f->italico;
    m_painel.ChBx3 = f->sublinhado;
    m_painel.Combo2 = textoNumero(f->tamanho);
    // Only an empty list leads to the current item; here one listed text is already handled as a
    // list, unlike in alvosTexto.
    if (m_list1.isEmpty()) {
        AlterarFonteTexto();
        return;
    }
    for (int i : std::as_const(m_list1)) {
        if (!vivo({u'T', i}))
            continue;
        ItemTexto& x = m_textos[i].x;
        x.FontName = f->nome;
        if (f->tamanho > 0 && f->tamanho <= 2160)
            x.FontSize = f->tamanho;
        x.FontBold = f->negrito;
        x.FontItalic = f->italico;
        x.FontUnderline = f->sublinhado;
        m_alterado = true;
    }
}

void CartoesDefModelo::clicarChBx(int i, bool premida)
{
    // The null at index 0 lets box numbers 1 to 6 index directly; the range check below keeps it
    // from being dereferenced.
    bool* caixas[] = {nullptr,         &m_painel.ChBx1, &m_painel.ChBx2, &m_painel.ChBx3,
                      &m_painel.ChBx4, &m_painel.ChBx5, &m_painel.ChBx6};
    if (i < 1 || i > 6)
        return;
    *caixas[i] = premida;
    if (m_objSeleccionado != QStringLiteral("XCampo"))
        return;
    const bool grupo = m_list1.size() >= 2;
    QList<int> listados;
    if (grupo)
        for (int n : std::as_const(m_list1))
            if (vivo({u'T', n}))
                listados << n;
    TextoCartao* actual = textoActual();
    // Sets one style flag on the listed texts and, when `noActual` is true, on the current text as
    // well. `listados` is empty unless two or more are listed.
    const auto estilo = [&](bool ItemTexto::*campo, bool noActual) {
        if (noActual && actual)
            actual->x.*campo = premida;
        for (int n : std::as_const(listados))
            m_textos[n].x.*campo = premida;
        m_alterado = true;
    };
    switch (i) {
    case 1: estilo(&ItemTexto::FontBold, m_seleccaoVisivel); return;
    case 2: estilo(&ItemTexto::FontItalic, true); return;
    case 3: estilo(&ItemTexto::FontUnderline, !grupo); return;
    default: break;
    }
    // A click that releases an alignment box changes nothing.
    if (!premida)
        return;
    // The stored values do not follow the order of the boxes: box 4 stores 0, box 5 stores 2 and
    // box 6 stores 1.
    const qint16 alinhamento = i == 4 ? 0 : i == 5 ? 2 : 1;
    for (int n : grupo ? listados : alvosTexto())
        m_textos[n].x.Alignment = alinhamento;
    // The three alignment boxes exclude one another, so pressing one releases the other two in the
    // panel.
    for (int b = 4; b <= 6; ++b)
        if (b != i)
            *caixas[b] = false;
    m_alterado = true;
}

void CartoesDefModelo::teclaCaption2(const QString& antes)
{
    m_painel.Caption2 = antes;
    if (m_painel.Caption2Tag >= 0 && vivo({u'T', m_painel.Caption2Tag}))
        definirLegenda(m_painel.Caption2Tag, antes);
}

void CartoesDefModelo::caption2PerdeuFoco(const QString& t)
{
    m_painel.Caption2 = t;
    if (m_painel.Caption2Tag < 0)
        return;
    if (vivo({u'T', m_painel.Caption2Tag}))
        definirLegenda(m_painel.Caption2Tag, t);
    // Unbound once the text is stored; later typing in the box changes no item until a text is
    // bound to it again.
    m_painel.Caption2Tag = -2;
}

// ---------------------------------------------------------------- the fields grid

void CartoesDefModelo::focoGrelha(bool ganhou) { m_grid1Tag = ganhou ? QStringLiteral("1") : QStringLiteral("0"); }

// A picture chosen in the grid becomes current as its press makes it, so Del and the panel act on what is selected.
void CartoesDefModelo::tornarFotoActual(int n)
{
    const ItemFoto* f = foto(n);
    if (!f)
        return;
    // Only one item is current at a time, so choosing a picture clears the current text.
    m_campoActual = 0;
    m_fotoActual = n + 1;
    if (f->Tag == ModelosDesenho::Logotipo)
        m_combo1 = 0;
    else if (f->Tag == ModelosDesenho::FotoSocio)
        m_combo1 = 1;
    else
        m_combo1 = 2;
    // NCampo and m_combo1 must be set before the boxes are written: escreverCaixa applies each
    // changed value to the item these two name, which would otherwise still be the previous one.
    m_painel.NCampo = QString::number(n);
    const auto duas = [](double v) { return Regional::formatNumber(v, u"0.00"); };
    escreverCaixa(Topo, duas(f->lugar.Top));
    escreverCaixa(Esq, duas(f->lugar.Left));
    escreverCaixa(Comp, duas(f->lugar.Width));
    escreverCaixa(Alt, duas(f->lugar.Height));
    Seleccionar({u'F', n});
}

void CartoesDefModelo::clicarGrelha(int linha)
{
    if (linha < 0 || linha >= m_grelha.size())
        return;
    // A copy of the row, so it stays valid whatever the selection does to the grid.
    const LinhaCampos g = m_grelha[linha];
    if (g.tipo == u'F')
        tornarFotoActual(g.n);
    else if (g.tipo == u'T')
        clicar({u'T', g.n});
}

void CartoesDefModelo::entrarCelula(int linha)
{
    // Moving to a cell selects its item only while the tag is "1", set when the grid gains focus.
    if (m_grid1Tag == QStringLiteral("1"))
        clicarGrelha(linha);
}

void CartoesDefModelo::teclaGrelha(int linha, int codigo, int mascara)
{
    if (codigo == TeclaDel) {
        if (linha < 0 || linha >= m_grelha.size())
            return;
        // The first item of each kind stays.
        const LinhaCampos g = m_grelha[linha];
        if (g.n > 0)
            eliminar({g.tipo, g.n});
        return;
    }
    // With "2", moving through the cells no longer selects items, and Delete still does not reach
    // the page, since teclaAbaixo asks for "0".
    if (mascara == 1)
        m_grid1Tag = QStringLiteral("2");
}
