/*
 * Offers two bulk corrections of the members' texts: a conversion of letter case, and a search and
 * replace in one chosen field. Each Confirmar button reads its controls, builds the matching
 * CorreccaoTextos change and passes it to executar(), which runs the rewrite under a reservation
 * and turns the outcome into a count or nothing. The replacement has a step before that: a
 * forecast of its effects, which goes to the user for confirmation. The combo boxes pass their
 * positions on as codes, so the order of their items matters.
 */
#include "members/windows/Soc85.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/server/Serv.h"
#include "core/windows/ConfirmarGravacao.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/CorreccaoTextos.h"
#include "members/windows/Aparencia.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QComboBox>
#include <QLabel>

namespace {

using namespace AparenciaSocios;

const QString Nome = QStringLiteral("Soc85");
const QString Legenda = QStringLiteral("Alterar Palavras na Base de Dados");

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    return {
        {Painel, "LB1", {120, 120, 7560, 495}, titulo(Legenda), -1, {}, L::Width},
        {Painel, "Fr1", {120, 720, 7560, 1455}, painel(), -1, {}, L::Width},
        {Rotulo, "Label1", {120, 105, 7320, 615},
         rotulo("     Esta opção permite alterar os nomes, moradas, localidades e outras palavras na base de dados "
                "dos sócios de modo a que todos fiquem com a mesma formatação."),
         -1, "Fr1"},
        {Rotulo, "Label2", {120, 840, 3495, 315}, rotulo("Converter Palavras na Base de Dados Para:", true), -1,
         "Fr1"},
        {"VB.ComboBox", "Combo1", {3660, 840, 2295, 315}, {}, -1, "Fr1"},
        {Botao, "BtImg1", {6120, 750, 1335, 495}, botao("Confirmar"), -1, "Fr1", L::Left},
        {Painel, "Fr2", {120, 2280, 7560, 2175}, painel(), -1, {}, L::Width},
        {Rotulo, "Label3", {120, 105, 7320, 375},
         rotulo("     Esta outra opção permite corrigir textos nos nomes, na morada e localidade dos sócios."), -1,
         "Fr2"},
        {Rotulo, "Label4", {120, 585, 1455, 315}, rotulo("Corrigir onde.....:"), -1, "Fr2"},
        {"VB.ComboBox", "Combo2", {1680, 585, 2535, 315}, {}, -1, "Fr2"},
        {Rotulo, "Label5", {120, 1065, 1455, 315}, rotulo("Texto a Corrigir..:"), -1, "Fr2"},
        {Caixa, "Txt1", {1680, 1065, 4215, 315}, caixa(), -1, "Fr2", L::Width},
        {Rotulo, "Label6", {120, 1545, 1455, 315}, rotulo("Texto Correcto..:"), -1, "Fr2"},
        {Caixa, "Txt2", {1680, 1545, 4215, 315}, caixa(), -1, "Fr2", L::Width},
        {Botao, "BtImg3", {6120, 1455, 1335, 495}, botao("Confirmar"), -1, "Fr2", L::Left},
        {Painel, "Fr3", {120, 4560, 7560, 735}, painel(), -1, {}, L::Top | L::Width},
        {Botao, "Ajuda", {4680, 120, 1335, 495}, botao("Ajuda"), -1, "Fr3", L::Left},
        {Botao, "Voltar", {6120, 120, 1335, 495}, botao("Voltar"), -1, "Fr3", L::Left},
    };
}

}  // namespace

Soc85::Soc85(QWidget* parent) : WindowBase(Nome, Legenda, QSizeF(7800, 5415), parent)
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    // Each explanation is one long string; without word wrap a QLabel would keep it on a single
    // line and cut it at its width.
    for (const char* explicacao : {"Label1", "Label3"})
        Controlo<QLabel>(*this, QLatin1String(explicacao))->setWordWrap(true);
    Controlo<QComboBox>(*this, QStringLiteral("Combo1"))->addItems(CorreccaoTextos::Modos);
    Controlo<QComboBox>(*this, QStringLiteral("Combo2"))->addItems(CorreccaoTextos::Campos);

    const auto clique = [this](const char* botao, auto accao) {
        AoClicar(*this, QLatin1String(botao), this, accao);
    };
    clique("BtImg1", [this] { converter(); });
    clique("BtImg3", [this] { substituir(); });
    clique("Ajuda", [this] { MostrarAjuda(this, QStringLiteral("caracters.rtf")); });
    clique("Voltar", [this] { unload(); });
}

void Soc85::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new Soc85; });
}

// A refused reservation and a failed rewrite both give nullopt, but this method opens a message
// box just for the failure. A returned 0 is a success that counted nothing, so callers must test
// the optional and not the number.
std::optional<qint64> Soc85::executar(AlteracaoSocios& alteracao)
{
    const ResultadoReescrita r = ReescritaSocios(alteracao, [this] { return Serv::Reservar(this); }).executar();
    if (r.estado == ResultadoReescrita::Ocupado)
        return std::nullopt;
    if (r.falha) {
        MsgBox::critical(this, r.falha.text);
        return std::nullopt;
    }
    return r.contados;
}

// The button is locked for the run. When nothing was done it comes back for another try; after a
// success it stays disabled and reads "Concluido", so the conversion runs once per opening of the
// window.
void Soc85::converter()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("BtImg1"));
    botao->writeEnabled(false);
    std::optional<qint64> contados;
    {
        WaitCursor busy;
        // Modes count from 1 and combo positions from 0: the first item, index 0, gives mode 1.
        CorreccaoTextos::Conversao conversao(qint16(Controlo<QComboBox>(*this, QStringLiteral("Combo1"))->currentIndex() + 1));
        contados = executar(conversao);
    }
    if (!contados) {
        botao->writeEnabled(true);
        return;
    }
    botao->writeCaption(QStringLiteral("Concluido"));
    MsgBox::show(this, QMessageBox::NoIcon, QStringLiteral("Foram alteradas %1 fichas").arg(*contados));
}

// Forecast, confirmation and rewrite use the same three values read at the start, so what the user
// agreed to is what gets applied. Unlike converter(), this leaves its button enabled, and another
// replacement can follow.
void Soc85::substituir()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    // The position is used as it stands, without the + 1 of converter(): the first item is
    // Campo(0).
    const auto campo = CorreccaoTextos::Campo(Controlo<QComboBox>(*this, QStringLiteral("Combo2"))->currentIndex());
    const QString procurar = Controlo<Txt>(*this, QStringLiteral("Txt1"))->Texto();
    const QString substituir = Controlo<Txt>(*this, QStringLiteral("Txt2"))->Texto();
    // What the replacement would cut or turn into "?" is told before anything is written.
    CorreccaoTextos::Previsao previsao;
    {
        // Each wait cursor has its own block, so the normal pointer is back while the confirmation
        // is open.
        WaitCursor busy;
        previsao = CorreccaoTextos::Prever(campo, procurar, substituir);
    }
    if (!ConfirmarGravacao(this, CorreccaoTextos::AConfirmar(campo, substituir, previsao)))
        return;
    std::optional<qint64> contados;
    {
        WaitCursor busy;
        // The forecast's cortadas go into the change, so it must be the forecast made for this
        // same field and these texts.
        CorreccaoTextos::Substituicao substituicao(campo, procurar, substituir, previsao.cortadas);
        contados = executar(substituicao);
    }
    if (contados)
        MsgBox::show(this, QMessageBox::NoIcon,
                     QStringLiteral("Foram encontradas e substituídas %1 ocorrências.").arg(*contados));
}
