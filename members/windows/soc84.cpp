/*
 * Builds the window from a table of controls, fills the grid with the active members and hands a
 * save to ReescritaSocios, with the change made from the texts of the three boxes. The constructor
 * looks the controls up by the names given in the table, so the two must agree. A save that
 * succeeds shows its count, reloads the grid and leaves Gravar off until the first-number box is
 * clicked. m_lista follows the grid without its heading, so line i of the list is grid row i + 1.
 */
#include "members/windows/soc84.h"

#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/records/Ultimosocio.h"
#include "core/server/Serv.h"
#include "core/text/TextoUtil.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "members/model/RenumeracaoSocios.h"
#include "members/windows/Aparencia.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QLabel>
#include <QTextEdit>

namespace {

using namespace AparenciaSocios;

const QString Nome = QStringLiteral("soc84");
const QString Legenda = QStringLiteral("Alterar Números de Sócio");
// Used by the table and again by prepararNovaExecucao, so the button gets back the caption it
// started with after showing Concluido.
const QString Gravar = QStringLiteral("Gravar");
const QString Concluido = QStringLiteral("Concluido");

QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    // A control with a parent name is placed relative to that parent: socio1 at 2760, 120 inside
    // Fr1 at 120, 720 lies at 2880, 840 on the form. The help box (3120 + 3015) and the grid (1095
    // + 5040) both end at 6135, just above Fr3 at 6240.
    return {
        {Painel, "LB1", {120, 120, 9360, 495}, titulo(Legenda), -1, {}, L::Width},
        {Painel, "Fr1", {120, 720, 4455, 1335}, painel(), -1, {}},
        {Rotulo, "Label1", {120, 120, 2535, 315}, rotulo("Nº do 1º Sócio.:"), -1, "Fr1"},
        {Caixa, "socio1", {2760, 120, 1455, 315}, caixa(), -1, "Fr1"},
        {Rotulo, "Label2", {120, 510, 2535, 315}, rotulo("Nº do último Sócio.:"), -1, "Fr1"},
        {Caixa, "socio2", {2760, 510, 1455, 315}, caixa(), -1, "Fr1"},
        {Rotulo, "Label3", {120, 900, 2535, 315}, rotulo("Valor a reduzir no nº.:"), -1, "Fr1"},
        {Caixa, "menos", {2760, 900, 1455, 315}, caixa("1"), -1, "Fr1"},
        {Painel, "Fr2", {120, 2160, 4455, 855}, painel(), -1, {}},
        {Rotulo, "Label4", {120, 90, 4215, 255}, rotulo("Relação do processamento", true), -1, "Fr2"},
        {Rotulo, "Label5", {120, 435, 3255, 315}, rotulo("Nº de Sócios actualizados.............:"), -1, "Fr2"},
        {Rotulo, "feito", {3360, 435, 855, 315}, rotulo("0", true), -1, "Fr2"},
        {Painel, "LB3", {4695, 720, 4785, 375}, titulo("Relação de Sócios"), -1, {}, L::Width},
        {Painel, "Fr3", {120, 6240, 9360, 735}, painel(), -1, {}, L::Top | L::Width},
        {Botao, "Gravar", {120, 120, 1455, 495}, botao(Gravar), -1, "Fr3"},
        {Botao, "Voltar", {7785, 120, 1455, 495}, botao("Voltar"), -1, "Fr3", L::Left},
        {"RichTextLib.RichTextBox", "RichTextBox1", {120, 3120, 4455, 3015}, {{"Locked", true}}, -1, {}, L::Height},
        {"MSFlexGridLib.MSFlexGrid", "Grid1", {4695, 1095, 4785, 5040}, {}, -1, {}, L::Width | L::Height},
    };
}

// The help: with the first member 100, the last 1000 and the value 2, 100
// becomes 98 and 1000 becomes 998; the value -2 moves them up by two.
QString textoAjuda()
{
    // pre-wrap keeps the five leading spaces of each paragraph as its indent; plain HTML would
    // collapse them.
    const QString paragrafo = QStringLiteral(
        "<p align=\"justify\" style=\"font-family:Arial; font-size:10pt; white-space:pre-wrap; margin-top:6px\">%1</p>");
    return QStringLiteral("<p align=\"center\"><b>&nbsp;</b></p>") +
           paragrafo.arg(QStringLiteral(
               "     Esta opção altera os números dos sócios de um intervalo, reduzindo-os do valor indicado. Por "
               "exemplo, com o nº do 1º sócio 100, o nº do último sócio 1000 e o valor a reduzir 2, o sócio nº 100 "
               "passa a ter o nº 98, o sócio nº 1000 passa a ter o nº 998 e todos os sócios entre eles descem dois "
               "números. Os sócios anulados do intervalo também são renumerados.")) +
           paragrafo.arg(QStringLiteral(
               "     Com o valor -2 os números sobem: o sócio nº 100 passa a ter o nº 102 e todos os sócios até ao "
               "nº 1000 sobem dois números. Antes de gravar é guardada uma cópia do ficheiro de sócios "
               "(SocSave_NumAnt_ e quatro algarismos); a alteração não é feita quando daria a um sócio o número "
               "de outro sócio fora do intervalo, ou um número igual ou menor que 0."));
}

}  // namespace

soc84::soc84(QWidget* parent) : WindowBase(Nome, Legenda, QSizeF(9600, 7095), parent)
{
    WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_socio1 = Controlo<Txt>(*this, QStringLiteral("socio1"));
    m_socio2 = Controlo<Txt>(*this, QStringLiteral("socio2"));
    m_menos = Controlo<Txt>(*this, QStringLiteral("menos"));
    m_feito = Controlo<QLabel>(*this, QStringLiteral("feito"));
    m_gravar = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    m_voltar = Controlo<PushButton>(*this, QStringLiteral("Voltar"));

    Controlo<QTextEdit>(*this, QStringLiteral("RichTextBox1"))->setHtml(textoAjuda());
    m_grid = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_grid->setCols(2);
    m_grid->setFixedCols(0);
    m_grid->setFormatString(QStringLiteral("NºSócio|Nome do Sócio"));
    m_grid->setColWidth(0, 700);
    m_grid->setColWidth(1, 3300);

    connect(m_socio1, &Txt::Click, this, &soc84::prepararNovaExecucao, Qt::DirectConnection);
    connect(m_gravar, &PushButton::Click, this, &soc84::gravar, Qt::DirectConnection);
    connect(m_voltar, &PushButton::Click, this, &soc84::voltar, Qt::DirectConnection);
    // The key comes by reference, so the connection must be direct for a change made by
    // TeclaNumerica to reach the box. It is given the text outside the selection because a typed
    // key replaces what is selected.
    connect(
        m_menos, &Txt::KeyPress, this,
        [this](qint16& tecla) { NumeroTextoBox::TeclaNumerica(tecla, m_menos->textOutsideSelection()); },
        Qt::DirectConnection);

    // The main window waits while this one is open.
    if (soc* principal = soc::instance())
        principal->openChild(this);
    // The range offered at first runs from 1 to the last member; the value to subtract starts as
    // the 1 set in the table.
    m_socio2->writeTexto(Ultimosocio::UltimoSocio());
    m_socio1->writeTexto(QStringLiteral("1"));
    preencherLista();
}

void soc84::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new soc84; });
}

void soc84::preencherLista()
{
    WaitCursor busy;
    const std::vector<RenumeracaoSocios::LinhaLista> lista = RenumeracaoSocios::ListaActivos();
    // Going down to the heading row first drops the rows of the previous list. With no members
    // only the heading remains.
    m_grid->setRows(1);
    m_grid->setRows(int(lista.size()) + 1);
    for (size_t i = 0; i < lista.size(); ++i)
        m_grid->gridModel()->setRowTexts(int(i) + 1, {lista[i][0], lista[i][1]});
    m_lista = lista;
}

// Runs on a click in the first-number box and undoes what a finished save left: the Concluido
// caption, the disabled button and the count.
void soc84::prepararNovaExecucao()
{
    m_gravar->writeCaption(Gravar);
    m_gravar->writeEnabled(true);
    m_feito->setText(QStringLiteral("0"));
}

void soc84::gravar()
{
    // A click that arrives while an earlier call is still running ends here, before anything is
    // read or written.
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    WaitCursor busy;
    RenumeracaoSocios::PorValor alteracao(m_socio1->Texto(), m_socio2->Texto(), m_menos->Texto());
    m_gravar->writeEnabled(false);
    m_voltar->writeEnabled(false);
    // The reservation is passed as a function, so ReescritaSocios decides when to ask for it; this
    // window is handed to Serv::Reservar.
    const ResultadoReescrita r = ReescritaSocios(alteracao, [this] { return Serv::Reservar(this); }).executar();
    // Both buttons come back before the result is looked at, so a busy or failed run leaves the
    // window open to another try with the same values.
    m_voltar->writeEnabled(true);
    m_gravar->writeEnabled(true);
    if (r.estado == ResultadoReescrita::Ocupado)
        return;
    if (r.falha) {
        MsgBox::critical(this, r.falha.text);
        return;
    }
    m_feito->setText(QString::number(r.contados));
    m_gravar->writeCaption(Concluido);
    // Stays off so that a second click does not move the numbers again: after 100 to 1000 went
    // down by 2, another run would take the member now at 100 to 98.
    m_gravar->writeEnabled(false);
    preencherLista();
    // Needs the m_lista just reloaded by preencherLista. Index 4 selects grid row 5, because row 0
    // is the heading; when no line is found the grid stays where it is.
    if (const auto linha = RenumeracaoSocios::LinhaDesde(m_lista, RenumeracaoSocios::ValorNumero(m_socio1->Texto()))) {
        m_grid->setRow(*linha + 1);
        m_grid->setTopRow(*linha + 1);
    }
    // The last number may itself have moved, for example from 1000 to 998, so the box is read
    // afresh.
    m_socio2->writeTexto(Ultimosocio::UltimoSocio());
}

void soc84::voltar()
{
    // Off before unloading, so a second click cannot ask for it again.
    m_voltar->writeEnabled(false);
    unload();
}
