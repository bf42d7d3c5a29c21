/*
 * Prints or previews blank direct-debit forms, a given number of them, with one or two to the
 * sheet. Both print buttons leave their destination in the hidden Label4 and run the same handler,
 * so the two outputs are composed alike and differ in the last step. The handler reads the boxes,
 * and ImpressaoSpool calls back to have the forms composed.
 */
#include "layouts/windows/SocAk2.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "core/records/CoresListagem.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/AutorizacaoDebito.h"
#include "layouts/windows/TrabalhoImpressao.h"
#include "platform/ui/BusyPointer.h"

namespace {

using namespace WindowParts;

// Positions are in twips from the corner of the container named last in the row; -1 marks a
// control without an index.
QList<ControlDesenho> tabela()
{
    PropertyBag numero = Caixa(true, 2);
    numero.add(QStringLiteral("FormatarNum"), QStringLiteral("0"));
    return {
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 8760, 420},
         Painel(Escuro, "Impressão de Impressos para Pgtº por Transferência Bancária", Branco), -1, {}},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 8760, 1260}, Painel(Face), -1, {}},
        {"VB.Label", "Label1", {360, 240, 3600, 330}, Legenda("Nº de Impressos a Imprimir............:"), -1, "LB2"},
        {"Quilla.Txt", "Txt1", {4080, 210, 1200, 360}, numero, -1, "LB2"},
        {"VB.Label", "Label2", {360, 720, 3600, 330}, Legenda("Imprimir 2 impressos por folha A-4:"), -1, "LB2"},
        {"Vindal.ChBx", "ChBx1", {4080, 690, 1200, 360}, Marca("Não", false), -1, "LB2"},
        {"Dunmar.LabelEscuro", "LB3", {120, 1980, 8760, 735}, Painel(Face), -1, {}},
        {"Kestrin.BtImg", "Botao1", {120, 120, 1900, 495}, Botao("Voltar"), -1, "LB3"},
        {"Kestrin.BtImg", "Botao3", {4620, 120, 1900, 495}, Botao("Imprimir"), -1, "LB3"},
        {"Kestrin.BtImg", "Botao4", {6720, 120, 1900, 495}, Botao("Ver Antes"), -1, "LB3"},
    };
}

}  // namespace

SocAk2::SocAk2(QWidget* parent)
    : WindowBase(QStringLiteral("SocAk2"),
                 QStringLiteral("Impressão de Impressos para Pgtº por Transferência Bancária"), QSizeF(9000, 2835),
                 parent),
      m_label4(addHiddenLabel(QStringLiteral("Label4"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    Controlo<Txt>(*this, QStringLiteral("Txt1"))->writeTexto(QStringLiteral("1"));
    auto* chbx1 = Controlo<ChBx>(*this, QStringLiteral("ChBx1"));
    // The box shows its state in words, so its caption has to follow each click; it starts as
    // "Não", which matches the unpressed state in the table.
    AoClicar(chbx1, this, [chbx1] {
        chbx1->writeCaption(chbx1->Pressed() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });
    AoClicar(*this, QStringLiteral("Botao1"), this, [this] { unload(); });
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] { imprimir(QStringLiteral("1")); });
    AoClicar(*this, QStringLiteral("Botao4"), this, [this] { imprimir(QStringLiteral("0")); });
}

void SocAk2::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SocAk2"), [] {
        auto* w = new SocAk2;
        w->show();
        return w;
    });
}

// Takes "1" for the printer and "0" for the preview, the value Label4_Click tests.
void SocAk2::imprimir(const QString& onde)
{
    m_label4->setCaption(onde);
    Label4_Click();
}

void SocAk2::Label4_Click()
{
    // Turns away a second request that arrives while the first is still inside this handler.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    // The count and the choice of two to a sheet are read once, before the composition, so they
    // stay the same throughout the job.
    const int quantos = TrabalhoImpressao::Numero(Controlo<Txt>(*this, QStringLiteral("Txt1"))->Texto());
    const bool dois = Controlo<ChBx>(*this, QStringLiteral("ChBx1"))->Pressed();
    // The lambda captures locals by reference, which holds as long as Imprimir calls it before
    // returning.
    ImpressaoSpool::Imprimir(
        this, [&](const QString& s) { return AutorizacaoDebito::Compor(quantos, dois, CoresListagem::Ler(), s); },
        ImpressaoSpool::Saida(m_label4->caption() == u"0", AutorizacaoDebito::TituloPrevisao));
}
