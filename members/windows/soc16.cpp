/*
 * Lays out a fixed set of caption and box pairs, then fits them to their definitions: title,
 * width, visibility and kind. The constructor reads the definitions once; a change of the hidden
 * member label loads the values and a snapshot of the record. The kind of a field governs which
 * keys its box takes and how its text is rewritten on leaving. The save sends all boxes together,
 * and only over the record as it was loaded.
 */
#include "members/windows/soc16.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/listing/ConsultaSocios.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "core/text/TextoUtil.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/GravarSobreOLido.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/time/Clock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace WindowParts;

namespace {

const QString Nome = QStringLiteral("soc16");
const QString Titulo = QStringLiteral("Sub-Ficha de Sócio");
constexpr double W = 9600, H = 7800;
constexpr double Topo = 240, Passo = 420, AlturaLinha = 345;
constexpr double AlturaBarra = 660;
// An inch is 1440 twips or 25.4 mm, which makes about 56.7 twips to the millimetre.
constexpr double TwipsPorMm = 1440.0 / 25.4;

QList<ControlDesenho> tabela()
{
    QList<ControlDesenho> t;
    // Every pair is created, shown or not, and caption and box share the index i. "Por Definir"
    // stands until the constructor writes the defined title.
    for (int i = 0; i < CamposExtra::Campos; ++i) {
        const double y = Topo + i * Passo;
        t.append({"VB.Label", "CAMPO1", {120, y + 30, 3000, 285}, Legenda(QStringLiteral("Por Definir")), i, {}});
        t.append({"Quilla.Txt", "TEXTO", {3240, y, 6000, AlturaLinha}, Caixa(), i, {}});
    }
    t += {{"Dunmar.LabelEscuro", "Frame1", {120, H - AlturaBarra - 120, W - 240, AlturaBarra}, Painel(Face), -1, {}},
          {"Kestrin.BtImg",
           "Gravar",
           {W - 3960, 90, 1800, 480},
           Botao(QStringLiteral("Gravar")),
           -1,
           QStringLiteral("Frame1")},
          {"Kestrin.BtImg",
           "Voltar",
           {W - 2100, 90, 1800, 480},
           Botao(QStringLiteral("Voltar")),
           -1,
           QStringLiteral("Frame1")}};
    return t;
}

}  // namespace

soc16::soc16(QWidget* parent) : WindowBase(Nome, Titulo, QSizeF(W, H), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    m_interno = addHiddenLabel(QStringLiteral("interno"), QStringLiteral("0"));
    for (int i = 0; i < CamposExtra::Campos; ++i) {
        m_texto[size_t(i)] = Controlo<Txt>(*this, QStringLiteral("TEXTO"), i);
        m_campo[size_t(i)] = Controlo<QLabel>(*this, QStringLiteral("CAMPO1"), i);
        // Direct, because enter hands its change of the key back through the reference.
        connect(
            m_texto[size_t(i)], &TextBox::KeyPress, this, [this, i](qint16& tecla) { enter(i, tecla); },
            Qt::DirectConnection);
    }
    // Leaving a box writes its value by the field's kind.
    onFocusChange([this](QWidget* antes, QWidget* agora) {
        for (int i = 0; i < CamposExtra::Campos; ++i) {
            Txt* caixa = m_texto[size_t(i)];
            const auto dentro = [caixa](QWidget* w) { return w && (w == caixa || caixa->isAncestorOf(w)); };
            if (dentro(antes) && !dentro(agora))
                sair(i);
        }
    });
    AoClicar(*this, QStringLiteral("Gravar"), this, [this] { gravar(); });
    AoClicar(*this, QStringLiteral("Voltar"), this, [this] { unload(); });
    // Connected after the label has its "0", so the load waits for the opener to write a code; by
    // then the constructor has set the kinds and sizes.
    connect(m_interno, &HiddenLabel::changed, this, [this] { carregar(); });

    // Load: the fields as "subficha.par" defines them.
    const WaitCursor busy;
    int ultimo = 0;
    const auto definicoes = CamposExtra::Definicoes();
    for (int n = 1; n <= CamposExtra::Campos; ++n) {
        const size_t i = size_t(n - 1);
        const CampoSubFicha& c = definicoes[i];
        m_campo[i]->setText(c.Titulo);
        Txt* caixa = m_texto[i];
        // In millimetres, by the viewer's rule: a width of 0 or less (a field
        // never defined) is 10, one above 1000 is first divided by 46.
        const int milimetros = c.larguraTwips() / 46;
        caixa->resize(Twips::toPixels(milimetros * TwipsPorMm), caixa->height());
        // A value other than 0 or 1 leaves the pair as it was built.
        if (c.Visivel == 1 || c.Visivel == 0) {
            m_campo[i]->setVisible(c.Visivel == 1);
            caixa->setVisible(c.Visivel == 1);
        }
        m_tipo[i] = c.TipoCampo;
        // isHidden is asked, not isVisible: the window itself is not on screen yet, so isVisible
        // would be false for every caption. If all are hidden, ultimo stays 0 and room for one row
        // remains.
        if (!m_campo[i]->isHidden())
            ultimo = n - 1;
    }
    // The window ends below the last caption shown, the button bar at its foot.
    const double topo = Topo + ultimo * Passo + 30;
    const double altura = topo + 285 + 120 + AlturaBarra + 120;
    QWidget* barra = Controlo(*this, QStringLiteral("Frame1"));
    resize(width(), Twips::toPixels(altura));
    barra->move(barra->x(), Twips::toPixels(altura - (AlturaBarra + 120)));
}

void soc16::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new soc16; });
}

// Hidden boxes are filled too. The save reads every box, so the values of fields not shown go back
// as they were read.
void soc16::carregar()
{
    const CamposExtra::Valores v = CamposExtra::Ler(ConsultaSocios::Val(m_interno->caption()), &m_lido);
    for (int i = 0; i < CamposExtra::Campos; ++i)
        m_texto[size_t(i)]->writeTexto(v[size_t(i)]);
}

// AoSair gives the text for the field's kind, with today's date at hand; the box is written only
// if that text differs.
void soc16::sair(int i)
{
    Txt* caixa = m_texto[size_t(i)];
    const QString texto = CamposExtra::AoSair(m_tipo[size_t(i)], caixa->Texto(), Clock::today());
    if (texto != caixa->Texto())
        caixa->writeTexto(texto);
}

// Enter is swallowed in either case, but the focus moves only if the very next box is shown. For
// kinds above Hora other keys pass a numeric filter, which gets the text outside the selection
// because the typed key replaces what is selected.
void soc16::enter(int i, qint16& tecla)
{
    if (tecla == 13) {
        tecla = 0;
        if (i + 1 < CamposExtra::Campos && !m_texto[size_t(i) + 1]->isHidden())
            m_texto[size_t(i) + 1]->setFocus();
        return;
    }
    if (m_tipo[size_t(i)] > CampoSubFicha::Hora)
        NumeroTextoBox::TeclaNumerica(tecla, m_texto[size_t(i)]->textOutsideSelection());
}

void soc16::gravar()
{
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    // Off before the confirmation opens; a refusal, or any result other than a completed save,
    // turns it on again.
    botao->writeEnabled(false);
    CamposExtra::Valores v;
    QList<TextoGravavel::Campo> campos;
    for (int i = 0; i < CamposExtra::Campos; ++i) {
        v[size_t(i)] = m_texto[size_t(i)]->Texto();
        campos.append({m_campo[size_t(i)]->text(), v[size_t(i)], SubFichaSocio::Largura});
    }
    if (!ConfirmarGravacao(this, campos)) {
        botao->writeEnabled(true);
        return;
    }
    // The fifteen values are written whole: only over what the boxes show.
    using GravarSobreOLido::Fim;
    const GravarSobreOLido::Resultado r = GravarSobreOLido::Gravar(
        this, [this] { return m_lido.current(); },
        [&] { return CamposExtra::Gravar(ConsultaSocios::Val(m_interno->caption()), v); });
    if (r.fim == Fim::Gravado)
        return;  // the button stays disabled while the window is open
    botao->writeEnabled(true);
    // Accepting loads the boxes and m_lido afresh; declining keeps the typed values and the old
    // snapshot.
    if (r.fim == Fim::Alterado &&
        GravarSobreOLido::LerDeNovo(this, QStringLiteral("os campos extra deste sócio"),
                                    QStringLiteral("Deseja ler os campos extra como ficaram gravados? As alterações "
                                                   "feitas aqui perdem-se.")))
        carregar();
    if (r.fim == Fim::Falhou)
        MsgBox::critical(this, r.falha.text);
}
