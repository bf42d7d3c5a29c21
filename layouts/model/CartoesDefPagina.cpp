// The layout designer's page gestures: making an item current, the Shift
// multi-selection and the rubber band, moving and resizing items and groups,
// and what the page shows meanwhile (handles, frames, guides, ruler markers).
// Text items move exactly 0.1 cm per move event whatever the pointer did, so a
// drag lands on the tenth-of-a-centimetre grid the printed cards are laid on.
#include "layouts/model/CartoesDefModelo.h"

#include "platform/regional/Regional.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Zona = 0.1;      // cm: the edge zones of a text item
constexpr double ZonaFoto = 0.2;  // cm: the right and bottom zones of a picture

double cm(double twips) { return twips / CartoesDefModelo::TwipsPorCm; }

// Two decimal places, a half away from zero (the tiny nudge keeps 1.005 from reading 1.00499...).
double Dec2(double v)
{
    if (!std::isfinite(v))
        return v;
    return std::round(v * 100 + (v >= 0 ? 1e-9 : -1e-9)) / 100;
}

double passo(double v) { return v > 0 ? 0.1 : v < 0 ? -0.1 : 0; }

QString duasCasas(double v) { return Regional::formatNumber(v, u"0.00"); }

}  // namespace

Guia CartoesDefModelo::Line(int n) const
{
    switch (n) {
    case 12: return m_line12;
    case 13: return m_line13;
    case 21: return m_line21;
    case 22: return m_line22;
    case 23: return m_line23;
    case 24: return m_line24;
    case 25: return m_line25;
    case 29: return m_line29;
    default: return {};
    }
}

void CartoesDefModelo::Seleccionar(RefItem r)
{
    m_seleccaoVisivel = true;
    m_objSeleccionado = r.tipo == u'T' ? QStringLiteral("XCampo") : QStringLiteral("Foto");
    m_shape5 = lugar(r);
}

void CartoesDefModelo::SeleccionarGrupo()
{
    m_seleccaoVisivel = true;
    m_objSeleccionado = QStringLiteral("Shape16");
    m_shape5 = m_shape16;
}

// The outline and the picture of a text item lie on its label's bounds.
void CartoesDefModelo::seguirTexto(int n)
{
    if (TextoCartao* t = texto(n))
        t->x.moldura = t->x.lugar;
}

void CartoesDefModelo::moverTexto(TextoCartao& t, double dx, double dy)
{
    t.x.lugar.Left = Dec2(t.x.lugar.Left + dx);
    t.x.lugar.Top = Dec2(t.x.lugar.Top + dy);
    t.x.moldura = t.x.lugar;
}

void CartoesDefModelo::marcarLinha(int n, QChar tipo, bool rolar)
{
    for (qsizetype r = 0; r < m_grelha.size(); ++r) {
        LinhaCampos& g = m_grelha[r];
        if (g.n != n || g.tipo != tipo || g.marcada)
            continue;
        g.marcada = true;
        if (rolar)
            m_grelhaTopo = int(r);
        (tipo == u'T' ? m_list1 : m_list2).append(n);
        return;
    }
}

void CartoesDefModelo::calcularGrupo()
{
    double esquerda = 10000, topo = 10000, direita = 0, baixo = 0;
    const auto incluir = [&](const LugarCm& l) {
        esquerda = std::min(esquerda, l.Left);
        topo = std::min(topo, l.Top);
        direita = std::max(direita, l.Left + l.Width);
        baixo = std::max(baixo, l.Top + l.Height);
    };
    for (int i : std::as_const(m_list1))
        if (ehTexto(i))
            incluir(m_textos[i].x.lugar);
    for (int j : std::as_const(m_list2))
        if (j >= 0 && j < m_fotos.size())
            incluir(m_fotos[j].lugar);
    m_shape16 = {esquerda, topo, direita - esquerda, baixo - topo};
    m_shape16Visivel = true;
}

// ---------------------------------------------------------------- items

void CartoesDefModelo::premir(RefItem r, Botao, QPointF twips)
{
    const double x = cm(twips.x()), y = cm(twips.y());
    m_xInicial = twips.x();
    m_yInicial = twips.y();
    if (r.tipo == u'T') {
        const TextoCartao* t = texto(r.n);
        if (!t)
            return;
        m_painel.Caption2 = t->x.Caption;
        m_painel.Caption2Tag = r.n;
        m_painel.NCampo = QString::number(r.n);
        const LugarCm& l = t->x.lugar;
        m_redimensionar = x <= Zona || y <= Zona || x >= l.Width - Zona || y >= l.Height - Zona;
        return;
    }
    const ItemFoto* f = foto(r.n);
    if (!f)
        return;
    m_fotoActual = r.n + 1;
    if (f->Tag == ModelosDesenho::Logotipo)
        m_combo1 = 0;
    else if (f->Tag == ModelosDesenho::FotoSocio)
        m_combo1 = 1;
    else if (f->Tag >= ModelosDesenho::OutraImagem)
        m_combo1 = 2;
    m_painel.NCampo = QString::number(r.n);
    // Writing the boxes sets the picture to the nearest hundredth, as they show it.
    escreverCaixa(Topo, duasCasas(f->lugar.Top));
    escreverCaixa(Esq, duasCasas(f->lugar.Left));
    escreverCaixa(Comp, duasCasas(f->lugar.Width));
    escreverCaixa(Alt, duasCasas(f->lugar.Height));
    m_redimensionar = x > f->lugar.Width - ZonaFoto || y > f->lugar.Height - ZonaFoto;
    Seleccionar(r);
}

CartoesDefModelo::Ponteiro CartoesDefModelo::mover(RefItem r, int botoes, QPointF twips)
{
    const double x = cm(twips.x()), y = cm(twips.y());
    Ponteiro ponteiro = Ponteiro::Inalterado;
    const bool esquerdo = botoes == 1;
    if (r.tipo == u'F') {
        ItemFoto* f = foto(r.n);
        if (!f)
            return ponteiro;
        LugarCm& l = f->lugar;
        m_line12 = {l.Left * 10 + twips.x() / 56 + 3.1, true};
        m_line13 = {l.Top * 10 + twips.y() / 56 + 5, true};
        if (!esquerdo) {
            if (x > l.Width - ZonaFoto)
                ponteiro = Ponteiro::OesteEste;
            if (y > l.Height - ZonaFoto)
                ponteiro = Ponteiro::NorteSul;
            if (x < l.Width - ZonaFoto && y < l.Height - ZonaFoto)
                ponteiro = Ponteiro::Mover;
            m_line21.visivel = m_line22.visivel = m_line23.visivel = m_line24.visivel = false;
            return ponteiro;
        }
        if (m_redimensionar && x > l.Width - ZonaFoto) {
            m_line23 = {l.Left + l.Width - 0.025, true};
            m_line24 = {l.Top + l.Height - 0.025, true};
            if (x >= 0)
                l.Width = x;
            m_painel.Comp = duasCasas(l.Width);
            Seleccionar(r);
        } else if (m_redimensionar && y > l.Height - ZonaFoto) {
            m_line23 = {l.Left + l.Width - 0.025, true};
            m_line24 = {l.Top + l.Height - 0.025, true};
            if (y >= 0)
                l.Height = y;
            m_painel.Alt = duasCasas(l.Height);
            Seleccionar(r);
        } else if (!m_redimensionar) {
            double dx = cm(twips.x() - m_xInicial), dy = cm(twips.y() - m_yInicial);
            if (m_list1.size() >= 2 || m_list2.size() >= 2) {
                if (!m_list1.isEmpty()) {
                    dx = std::clamp(dx, -0.1, 0.1);
                    dy = std::clamp(dy, -0.1, 0.1);
                }
                for (int i : std::as_const(m_list1))
                    if (TextoCartao* t = texto(i)) {
                        t->x.lugar.Left += dx;
                        t->x.lugar.Top += dy;
                        seguirTexto(i);
                    }
                // Without a text item to hold the group back, a big jump of one axis is taken as a slip.
                const double px = std::abs(dx) > 0.3 ? 0 : dx, py = std::abs(dy) > 0.3 ? 0 : dy;
                for (int j : std::as_const(m_list2))
                    if (ItemFoto* g = foto(j)) {
                        g->lugar.Left += px;
                        g->lugar.Top += py;
                    }
                m_shape16.Left += px;
                m_shape16.Top += py;
                SeleccionarGrupo();
                if (m_processarEventos)
                    m_processarEventos();
            } else {
                l.Left += std::clamp(dx, -0.1, 0.1);
                l.Top += std::clamp(dy, -0.1, 0.1);
                Seleccionar(r);
            }
        }
        m_line21 = {l.Left - 0.025, true};
        m_line22 = {l.Top - 0.025, true};
        m_line12 = {l.Left * 10 + 4, true};
        m_line13 = {l.Top * 10 + 5, true};
        return ponteiro;
    }

    TextoCartao* t = texto(r.n);
    if (!t)
        return ponteiro;
    LugarCm& l = t->x.lugar;
    if (botoes == 0) {
        if (x >= l.Width - Zona)
            ponteiro = Ponteiro::OesteEste;
        if (y >= l.Height - Zona)
            ponteiro = Ponteiro::NorteSul;
        if (x < l.Width - 2 * Zona && y < l.Height - 2 * Zona) {
            ponteiro = Ponteiro::Mover;
            m_line23.visivel = m_line24.visivel = false;
        }
        if (x <= Zona)
            ponteiro = Ponteiro::OesteEste;
        if (y <= Zona)
            ponteiro = Ponteiro::NorteSul;
    }
    bool guiasFeitas = false;
    if (esquerdo && m_redimensionar && x <= Zona) {
        const double d = x < 0 ? 0.1 : x > 0 ? -0.1 : 0;
        // The size cannot go below zero: a step that would is not taken.
        if (Dec2(l.Width + d) >= 0) {
            l.Width = Dec2(l.Width + d);
            l.Left = Dec2(l.Left - d);
        }
        seguirTexto(r.n);
        m_line21 = {l.Left, true};
        m_line12 = {l.Left * 10 + 4.3, true};
        Seleccionar(r);
        guiasFeitas = true;
    } else if (esquerdo && m_redimensionar && y <= Zona) {
        const double d = y < 0 ? 0.1 : y > 0 ? -0.1 : 0;
        if (Dec2(l.Height + d) >= 0) {
            l.Height = Dec2(l.Height + d);
            l.Top = Dec2(l.Top - d);
        }
        seguirTexto(r.n);
        m_line22 = {l.Top - 0.1, true};
        m_line13 = {(l.Top - 0.1) * 10 + 5.3, true};
        Seleccionar(r);
        guiasFeitas = true;
    } else if (esquerdo && m_redimensionar && x > l.Width - 2 * Zona) {
        if (Dec2(x) >= 0)
            l.Width = Dec2(x);
        m_line23 = {l.Left + l.Width, true};
        m_painel.Comp = duasCasas(l.Width);
        seguirTexto(r.n);
        Seleccionar(r);
        guiasFeitas = true;
    } else if (esquerdo && m_redimensionar && y > l.Height - 2 * Zona) {
        if (y >= 0)
            l.Height = y;
        m_painel.Alt = duasCasas(l.Height);
        seguirTexto(r.n);
        m_line23 = {l.Left + l.Width - 0.025, true};
        m_line24 = {l.Top + l.Height - 0.025, true};
        Seleccionar(r);
        guiasFeitas = true;
    } else if (esquerdo && !m_redimensionar) {
        const double dx = passo(cm(twips.x() - m_xInicial)), dy = passo(cm(twips.y() - m_yInicial));
        if (m_processarEventos)
            m_processarEventos();
        m_line21.visivel = m_line22.visivel = true;
        if (m_list1.size() >= 2) {
            // The group moves; the dragged item only when it belongs to it.
            for (int i : std::as_const(m_list1))
                if (TextoCartao* g = texto(i))
                    moverTexto(*g, dx, dy);
            m_shape16.Left += Dec2(dx);
            m_shape16.Top += Dec2(dy);
            for (int j : std::as_const(m_list2))
                if (ItemFoto* g = foto(j)) {
                    g->lugar.Left = Dec2(g->lugar.Left + dx);
                    g->lugar.Top = Dec2(g->lugar.Top + dy);
                }
            if (m_processarEventos)
                m_processarEventos();
        } else {
            moverTexto(*t, dx, dy);
            Seleccionar(r);
        }
    }
    if (guiasFeitas)
        return ponteiro;
    const auto semBotao = [&] {
        m_line12 = {l.Left * 10 + twips.x() / 56 + 3.1, true};
        m_line13 = {l.Top * 10 + twips.y() / 56 + 5, true};
    };
    if (esquerdo) {
        m_line21.pos = l.Left - 0.02;
        m_line22.pos = l.Top - 0.03;
        m_line12 = {m_line21.pos * 10 + 4.2, true};
        m_line13 = {m_line22.pos * 10 + 5.3, true};
    } else {
        m_line21.visivel = m_line22.visivel = false;
        semBotao();
    }
    if (m_line21.visivel) {
        m_line25 = {m_line21.pos * TwipsPorCm + 315, true};
        m_line29 = {m_line22.pos * TwipsPorCm + m_posicao.y(), true};
    } else {
        m_line25.visivel = m_line29.visivel = false;
        semBotao();
    }
    return ponteiro;
}

void CartoesDefModelo::clicar(RefItem r)
{
    m_alterado = true;
    if (r.tipo == u'F') {
        m_campoActual = 0;
        if (m_modoShift && foto(r.n)) {
            marcarLinha(r.n, u'F', true);
            calcularGrupo();
            SeleccionarGrupo();
        }
        return;
    }
    const TextoCartao* t = texto(r.n);
    if (!t)
        return;
    m_painel.Caption2 = t->x.Caption;
    m_painel.Caption2Tag = r.n;
    Seleccionar(r);
    if (m_modoShift) {
        marcarLinha(r.n, u'T', true);
        calcularGrupo();
        SeleccionarGrupo();
        return;
    }
    const ItemTexto& x = t->x;
    m_painel.NCampo = QString::number(r.n);
    m_campoActual = r.n + 1;
    m_fotoActual = 0;
    m_txt5 = x.ToolTipText;
    bool ok = false;
    if (const int k = x.Tag.toInt(&ok); ok && k >= 0 && k < m_combo1Lista.size())
        m_combo1 = k;
    // A text item whose tag names no text kind still shows as a text, so the panel acts on it.
    if (m_combo1 < 3)
        m_combo1 = 3;
    // Writing the boxes sets the item to the nearest hundredth, as they show it.
    escreverCaixa(Esq, duasCasas(x.lugar.Left));
    escreverCaixa(Topo, duasCasas(x.lugar.Top));
    escreverCaixa(Alt, duasCasas(x.lugar.Height));
    escreverCaixa(Comp, duasCasas(x.lugar.Width));
    m_painel.Fundo = x.BackColor;
    m_painel.Letra = x.ForeColor;
    m_painel.ChBx9 = x.transparente;
    m_painel.ChBx10 = x.BorderStyle != 0;
    if (m_painel.ChBx10)
        m_painel.Borda = x.molduraCor;
    m_painel.ChBx1 = x.FontBold;
    m_painel.ChBx2 = x.FontItalic;
    m_painel.ChBx3 = x.FontUnderline;
    m_painel.ChBx4 = x.Alignment == 0;
    m_painel.ChBx5 = x.Alignment == 2;
    m_painel.ChBx6 = x.Alignment == 1;
    m_painel.Txt11 = x.FontName;
}

void CartoesDefModelo::duploCliqueShift(RefItem r)
{
    if (!m_modoShift)
        return;
    for (qsizetype i = 0; i < m_grelha.size(); ++i) {
        LinhaCampos& g = m_grelha[i];
        if (g.n != r.n || g.tipo != r.tipo || !g.marcada)
            continue;
        g.marcada = false;
        m_grelhaTopo = int(i);
        (r.tipo == u'T' ? m_list1 : m_list2).removeOne(r.n);
        break;
    }
    calcularGrupo();
    SeleccionarGrupo();
}

// ---------------------------------------------------------------- the page

void CartoesDefModelo::premirPagina(Botao b, QPointF ponto)
{
    if (b != Botao::Esquerdo)
        return;
    m_modoShift = false;
    m_shape16Visivel = false;
    m_shape16 = {100, 100, 0, 0};
    for (LinhaCampos& g : m_grelha)
        g.marcada = false;
    m_list1.clear();
    m_list2.clear();
    m_bandaEsq = ponto.x();
    m_bandaTopo = ponto.y();
    m_xInicial = ponto.x() * TwipsPorCm;
    m_yInicial = ponto.y() * TwipsPorCm;
}

void CartoesDefModelo::moverPagina(int botoes, QPointF ponto)
{
    m_line12 = {ponto.x() * 10 + 4.2, true};
    m_line13 = {ponto.y() * 10 + 5, true};
    if (botoes != 1)
        return;
    m_shape16Visivel = false;
    // A line level with the start in either axis is no band.
    if (ponto.x() == m_bandaEsq || ponto.y() == m_bandaTopo)
        return;
    const double esquerda = std::min(ponto.x(), m_bandaEsq), topo = std::min(ponto.y(), m_bandaTopo);
    m_shape16 = {esquerda, topo, std::abs(ponto.x() - m_bandaEsq), std::abs(ponto.y() - m_bandaTopo)};
    m_shape16Visivel = true;
}

void CartoesDefModelo::soltarPagina(Botao b, QPointF ponto)
{
    if (b == Botao::Direito) {
        if (!m_line21.visivel) {
            m_line21 = {ponto.x(), true};
            m_line22 = {ponto.y(), true};
        } else {
            m_line21.visivel = m_line22.visivel = false;
        }
        return;
    }
    if (b != Botao::Esquerdo)
        return;
    m_list1.clear();
    if (!m_shape16Visivel)
        return;
    const LugarCm& s = m_shape16;
    const auto dentroBanda = [&s](const LugarCm& l) {
        return l.Left >= s.Left && l.Left <= s.Left + s.Width && l.Top >= s.Top && l.Top <= s.Top + s.Height;
    };
    for (int i = 0; i < m_numCampos && i < m_textos.size(); ++i)
        if (m_textos[i].x.Visible && dentroBanda(m_textos[i].x.lugar))
            marcarLinha(i, u'T', true);
    for (int j = 0; j < m_numFotos && j < m_fotos.size(); ++j)
        if (m_fotos[j].Visible && dentroBanda(m_fotos[j].lugar))
            marcarLinha(j, u'F', false);
}

void CartoesDefModelo::clicarPagina()
{
    fecharEditor();
    m_line21.visivel = m_line22.visivel = false;
    m_seleccaoVisivel = false;
    m_campoActual = 0;
    m_fotoActual = 0;
    m_txt5 = m_txt5Tag;
    pintarPagina();
}

void CartoesDefModelo::clicarLB2()
{
    m_grid1Tag = QStringLiteral("0");
    m_seleccaoVisivel = false;
    m_campoActual = 0;
    m_fotoActual = 0;
    m_txt5 = m_txt5Tag;
    m_shape16Visivel = false;
    m_shape16 = {100, 100, 0, 0};
    for (LinhaCampos& g : m_grelha)
        g.marcada = false;
    m_list1.clear();
    m_list2.clear();
    m_xInicial = m_yInicial = m_bandaEsq = m_bandaTopo = 0;
}
