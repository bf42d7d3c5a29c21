/*
 * Shows a proposed numbering of the members in a grid, lets the user sort, preview and print it,
 * and writes it to the records. One list, m_lista, is loaded when the window is built and feeds
 * all of this: a sort changes the list and mostrarLista() copies it to the grid again, imprimir()
 * composes from its rows and gravar() hands it to the rewrite. Printing and saving each have their
 * own panel over the grid. Both let events through while they work, so each starts with a
 * LoopGuard and leaves at once when that is not entered.
 */
#include "members/windows/Soc841.h"

#include "OCX/frame/PushButton.h"
#include "core/effects/Sombras.h"
#include "core/grid/TeclarMsFlexGrid.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/server/Serv.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowRegistry.h"
#include "members/model/PrevisaoRenumeracao.h"
#include "members/windows/Aparencia.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>

namespace {

using namespace AparenciaSocios;
using namespace RenumeracaoAutomatica;

const QString Nome = QStringLiteral("Soc841");
const QString Legenda = QStringLiteral("Actualizar Números de Sócio Automáticamente");

// Takes the bag by value, so the hidden flag goes into a copy and the caller's own bag keeps its
// look.
PropertyBag escondido(PropertyBag bag)
{
    bag.add(QStringLiteral("Visible"), false);
    return bag;
}

// Places are in twips, relative to the container named in the row. A container stands before the
// rows that name it; keep that order when adding controls. The number after the look is the index:
// -1 for a control on its own, 0 to 2 for the Option1 buttons, which the constructor fetches by
// it.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    const QString grelha = QStringLiteral("MSFlexGridLib.MSFlexGrid"), opcao = QStringLiteral("VB.OptionButton"),
                  barra = QStringLiteral("MSComctlLib.ProgressBar");
    return {
        {Painel, "LB1", {120, 120, 9360, 495}, titulo(Legenda), -1, {}, L::Width},
        {Painel, "Fr1", {120, 720, 9360, 5415}, painel(), -1, {}, L::Width | L::Height},
        {Painel, "Fr2", {120, 6240, 9360, 735}, painel(), -1, {}, L::Top | L::Width},
        {Botao, "Voltar", {7920, 120, 1335, 495}, botao("Voltar"), -1, "Fr2", L::Left},
        {Botao, "Ajuda", {6480, 120, 1335, 495}, botao("Ajuda"), -1, "Fr2", L::Left},
        {Botao, "Imprimir", {4680, 120, 1695, 495}, botao("Imprimir Previsão"), -1, "Fr2", L::Left},
        {Botao, "Gravar", {2640, 120, 1935, 495}, botao("Gravar Nova Numeração"), -1, "Fr2", L::Left},
        {Rotulo, "Sb1", {0, 0, 0, 0}, escondido({}), -1, {}},
        {Painel, "FrImp", {1920, 1560, 5760, 3255}, escondido(painel()), -1, {}},
        {Painel, "LB2", {120, 120, 5520, 375}, tituloPainel("Imprimir Previsão da Renumeração Automática"), -1,
         "FrImp"},
        {Rotulo, "Label1", {240, 600, 2655, 255}, rotulo("Ordem de Impressão", true), -1, "FrImp"},
        {Rotulo, "Label2", {240, 2100, 5280, 255}, escondido(rotulo("A preparar a Listagem. Aguarde...")), -1,
         "FrImp"},
        {Botao, "BtImprimir", {600, 2640, 1455, 495}, botao("Imprimir"), -1, "FrImp"},
        {Botao, "VerAntes", {2160, 2640, 1455, 495}, botao("Ver Antes"), -1, "FrImp"},
        {Botao, "Cancelar", {3720, 2640, 1455, 495}, botao("Cancelar"), -1, "FrImp"},
        {Painel, "FrProg", {1920, 2640, 5760, 1455}, escondido(painel()), -1, {}},
        {Painel, "LB3", {120, 120, 5520, 375}, tituloPainel("Actualização Automática de Nº(s) de Sócio"), -1,
         "FrProg"},
        {Rotulo, "Label3", {240, 600, 5280, 255}, rotulo("A efectuar a actualização de nº(s) de Sócio. Aguarde..."),
         -1, "FrProg"},
        {grelha, "Grid1", {60, 60, 9240, 5295}, {}, -1, "Fr1", L::Width | L::Height},
        {opcao, "Option1", {480, 900, 2655, 315}, {{"Caption", "Ordem Numérica"}}, 0, "FrImp"},
        {opcao, "Option1", {480, 1260, 2655, 315}, {{"Caption", "Ordem Alfabética"}}, 1, "FrImp"},
        {opcao, "Option1", {480, 1620, 2655, 315}, {{"Caption", "Data de Admissão"}}, 2, "FrImp"},
        {barra, "Barra1", {240, 2100, 5280, 375}, escondido({}), -1, "FrImp"},
        {barra, "Barra2", {240, 960, 5280, 375}, {}, -1, "FrProg"},
    };
}

}  // namespace

Soc841::Soc841(QWidget* parent) : WindowBase(Nome, Legenda, QSizeF(9600, 7200), parent)
{
    WaitCursor busy;
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    designLayout().setFirstPanel(Controlo(*this, QStringLiteral("LB1")));
    m_painelImpressao = Controlo(*this, QStringLiteral("FrImp"));
    m_painelGravacao = Controlo(*this, QStringLiteral("FrProg"));
    m_sombra = Controlo<QLabel>(*this, QStringLiteral("Sb1"));

    m_grid = Controlo<MSFlexGrid>(*this, QStringLiteral("Grid1"));
    m_grid->setCols(Colunas);
    m_grid->setFixedCols(0);
    m_grid->setFormatString(Cabecalho);
    // Width 0 hides columns 0, 3, 6 and 7 while their texts stay in the grid. The visible ones add
    // up to 1250 + 1250 + 5000 + 1450 = 8950 twips, inside the 9240 that Grid1 has at its design
    // size.
    const double larguras[Colunas] = {0, 1250, 1250, 0, 5000, 1450, 0, 0};
    for (int c = 0; c < Colunas; ++c)
        m_grid->setColWidth(c, larguras[c]);
    TeclarMsFlexGrid::PintarCabecalhoGrelha(*m_grid);

    for (int i = 0; i < 3; ++i) {
        auto* o = Controlo<QRadioButton>(*this, QStringLiteral("Option1"), i);
        // The index is cast straight to OrdemImpressao, so the Option1 rows in tabela() must keep
        // the order of that enum's values.
        connect(o, &QRadioButton::clicked, this, [this, i] { ordenarImpressao(OrdemImpressao(i)); });
        m_ordens << o;
    }
    m_barraImpressao = Controlo<QProgressBar>(*this, QStringLiteral("Barra1"));
    m_barraGravacao = Controlo<QProgressBar>(*this, QStringLiteral("Barra2"));
    for (QProgressBar* b : {m_barraImpressao, m_barraGravacao})
        b->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00A000; }"));
    // The two panels stay in the middle of the window.
    designLayout().addStep([this](int, int) {
        for (QWidget* p : {m_painelImpressao, m_painelGravacao})
            p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    });

    const auto clique = [this](const char* botao, auto accao) {
        AoClicar(*this, QLatin1String(botao), this, accao);
    };
    clique("Voltar", [this] { unload(); });
    clique("Ajuda", [this] { MostrarAjuda(this, QStringLiteral("renumeracao.rtf")); });
    clique("Gravar", [this] { gravar(); });
    clique("Imprimir", [this] {
        mostrarPainel(m_painelImpressao, true);
        Controlo(*this, QStringLiteral("VerAntes"))->setFocus();
    });
    clique("Cancelar", [this] { mostrarPainel(m_painelImpressao, false); });
    clique("BtImprimir", [this] { imprimir(true); });
    clique("VerAntes", [this] { imprimir(false); });
    connect(m_grid, &MSFlexGrid::Click, this, &Soc841::clicarGrelha);

    // The list is loaded here and nowhere else in the window; the later sorts work on this same
    // copy.
    m_lista = Lista::Carregar();
    mostrarLista();
}

void Soc841::Registar(WindowRegistry& registry)
{
    registry.add(Nome, [] { return new Soc841; });
}

// Cutting the grid to its heading first discards the old member rows. Row 0 is the heading, so
// list item i goes to grid row i + 1: three members make four rows, filled from 1 to 3, and an
// empty list leaves the heading alone.
void Soc841::mostrarLista()
{
    WaitCursor busy;
    m_grid->setRows(1);
    m_grid->setRows(m_lista.size() + 1);
    GridModel* modelo = m_grid->gridModel();
    for (int i = 0; i < m_lista.size(); ++i) {
        const Linha& l = m_lista.linhas()[size_t(i)];
        modelo->setRowTexts(i + 1, QStringList(l.begin(), l.end()));
    }
}

// Clicks below the heading, or on the heading of another column, return before the grid is
// rewritten. The list is sorted and not the grid, so saving and printing work from the order on
// screen.
void Soc841::clicarGrelha()
{
    if (m_grid->MouseRow() != 0)
        return;
    if (m_grid->MouseCol() == ColNumAnterior)
        m_lista.ordenar(Ordem::NumAnterior);
    else if (m_grid->MouseCol() == ColDataAdmissao)
        m_lista.ordenar(Ordem::DataAdmissao);
    else
        return;
    mostrarLista();
}

// Both panels borrow the one m_sombra label, so they must not be open together: hiding either
// takes the shadow away.
void Soc841::mostrarPainel(QWidget* painel, bool mostrar)
{
    painel->setVisible(mostrar);
    if (mostrar) {
        painel->raise();
        Sombras::SombraPainel(*m_sombra, *painel, *this);
    } else {
        m_sombra->hide();
    }
}

// Runs the rewrite with two callbacks: reservar obtains the reservation, then locks the button and
// opens the progress panel; progresso moves the bar. After a success the button stays disabled, so
// the same proposal cannot be saved twice; a failure enables it again for another try.
void Soc841::gravar()
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    auto* botao = Controlo<PushButton>(*this, QStringLiteral("Gravar"));
    ResultadoReescrita r;
    {
        // The block ends before the failure message, so the wait cursor is gone when the box
        // opens.
        WaitCursor busy;
        RenumeracaoAutomatica::NovaNumeracao alteracao(m_lista);
        const auto reservar = [this, botao] {
            // A refusal at this point leaves the button enabled and the panel unopened, so there
            // is nothing to undo.
            if (!Serv::Reservar(this))
                return false;
            botao->writeEnabled(false);
            m_barraGravacao->setValue(0);
            mostrarPainel(m_painelGravacao, true);
            return true;
        };
        const auto progresso = [this](qint64 feitos, qint64 total) {
            // The total arrives with the callback, so the maximum is set here on each call;
            // processEvents() lets the bar repaint during the rewrite.
            m_barraGravacao->setMaximum(int(total));
            m_barraGravacao->setValue(int(feitos));
            QCoreApplication::processEvents();
        };
        r = ReescritaSocios(alteracao, reservar, progresso).executar();
        mostrarPainel(m_painelGravacao, false);
    }
    if (r.estado == ResultadoReescrita::Ocupado)
        return;
    if (r.falha) {
        botao->writeEnabled(true);
        MsgBox::critical(this, r.falha.text);
    }
}

// Sorts m_lista itself, so the grid behind the panel takes the print order too, and the printout
// composed from the same rows matches it.
void Soc841::ordenarImpressao(OrdemImpressao ordem)
{
    m_lista.ordenar(ordem);
    mostrarLista();
}

// Swaps the order choices for a waiting label and a bar, composes the listing into a spool, then
// swaps them back. An exception is covered by repor, the normal endings by fim.
void Soc841::imprimir(bool naImpressora)
{
    const LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    WaitCursor busy;
    auto* preparar = Controlo(*this, QStringLiteral("Label2"));
    RestoreOnThrow repor;  // a print that fails half way gives the order choices back
    for (QRadioButton* o : m_ordens)
        repor.hide(o);
    repor.show(preparar);
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty list still gets a
    // maximum of 1.
    m_barraImpressao->setRange(0, std::max(1, m_lista.size()));
    m_barraImpressao->setValue(0);
    repor.show(m_barraImpressao);
    const auto fim = [&] {
        m_barraImpressao->hide();
        preparar->hide();
        for (QRadioButton* o : m_ordens)
            o->show();
    };
    ImpressaoSpool::Saida saida(!naImpressora, PrevisaoRenumeracao::TituloPrevisao);
    // The same fim is called again at the end of the method; it just sets what is visible, so
    // running twice gives the same result.
    saida.antesDaMensagem = fim;
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            return PrevisaoRenumeracao::Compor(m_lista.linhas(), spool, CoresListagem::Ler(), [this](int i) {
                m_barraImpressao->setValue(i + 1);
                // Events are let through at i = 0, 50, 100 and so on, which keeps the bar moving
                // without the cost on each member.
                if (i % 50 == 0)
                    QCoreApplication::processEvents();
            });
        },
        saida);
    // After any other ending, a preview for example, the panel stays open with the order choices
    // back.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        mostrarPainel(m_painelImpressao, false);
    fim();
}
