/*
 * Prints or previews a number of blank proposals composed from one design file. The buttons write
 * where the output goes into the hidden Label2 and then run its handler, which reads the count,
 * shows the progress panel and hands a composing function to ImpressaoSpool. The composition
 * reports back through a callback that paints the bar while the handler is still running. A
 * missing design ends the request before the panel is shown.
 */
#include "layouts/windows/SOC591.h"

#include "OCX/Quilla/Txt.h"
#include "core/files/GerirFicheiros.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/ComposicaoModelos.h"
#include "layouts/windows/TrabalhoImpressao.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

using namespace WindowParts;

const QString SemModelo = QStringLiteral(
    "Ainda não foi definido o modelo da propósta. Defina o modelo da propósta e volte a tentar a impressão...");

// A row gives the control's class and name, its left, top, width and height in twips, its
// properties, an index (-1 for none) and its container. Positions count from the container's
// corner, and a container's row stands before the rows of its contents.
QList<ControlDesenho> tabela()
{
    PropertyBag numero = Caixa(true, 2);
    numero.add(QStringLiteral("FormatarNum"), QStringLiteral("0"));
    PropertyBag progresso = Painel(Face);
    // The progress panel starts hidden; Label2_Click shows it for the length of a print.
    progresso.add(QStringLiteral("Visible"), false);
    return {
        {"Dunmar.LabelEscuro", "LB1", {120, 120, 7560, 420}, Painel(Escuro, "Imprimir Propostas de Sócio", Branco),
         -1, {}},
        {"Dunmar.LabelEscuro", "LB2", {120, 660, 7560, 1560}, Painel(Face), -1, {}},
        {"VB.Label", "Label1", {360, 300, 3000, 330}, Legenda("Nº de Propóstas a Imprimir.:"), -1, "LB2"},
        {"Quilla.Txt", "Txt1", {3480, 270, 1200, 360}, numero, -1, "LB2"},
        {"Dunmar.LabelEscuro", "FR1", {360, 840, 6840, 540}, progresso, -1, "LB2"},
        {"Dunmar.LabelEscuro", "LB3", {120, 2280, 7560, 735}, Painel(Face), -1, {}},
        {"Kestrin.BtImg", "BOtao1", {120, 120, 1700, 495}, Botao("Voltar"), -1, "LB3"},
        {"Kestrin.BtImg", "Botao2", {1920, 120, 1700, 495}, Botao("Imprimir"), -1, "LB3"},
        {"Kestrin.BtImg", "Botao3", {3720, 120, 1700, 495}, Botao("Ver Antes"), -1, "LB3"},
        {"Kestrin.BtImg", "Botao4", {5520, 120, 1900, 495}, Botao("Definir modelo de impressão"), -1, "LB3"},
    };
}

}  // namespace

SOC591::SOC591(QWidget* parent)
    : WindowBase(QStringLiteral("SOC591"), QStringLiteral("Imprimir Propostas de Sócio"), QSizeF(7800, 3135), parent),
      m_label2(addHiddenLabel(QStringLiteral("Label2"), QStringLiteral("0")))
{
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ConstruirControlos(*this, tabela());
    Controlo<Txt>(*this, QStringLiteral("Txt1"))->writeTexto(QStringLiteral("1"));
    // The bar is built apart from the table but placed inside FR1, so showing or hiding FR1 takes
    // it along.
    m_picture1 = ImagemProgresso(*this, QStringLiteral("Picture1"), {60, 60, 6720, 420}, QStringLiteral("FR1"));
    AoClicar(*this, QStringLiteral("BOtao1"), this, [this] { unload(); });
    AoClicar(*this, QStringLiteral("Botao2"), this, [this] { imprimir(QStringLiteral("1")); });
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] { imprimir(QStringLiteral("0")); });
    AoClicar(*this, QStringLiteral("Botao4"), this, [] {
        TrabalhoImpressao::AbrirDesenhador(
            ModelosDesenho::FicheiroProposta,
            {{"InfMed", "Medidas de distribuição por Proposta"},
             {"Lb6", "Definir proposta de Sócio"},
             {"Label20", "Distãncia entre o Topo do Papel e a prop."},
             {"Label21", "Distãncia da Margem esquerda a prop."},
             {"Label22", "Distãncia entre prop. na Vertical"},
             {"Label23", "Distãncia entre prop. na Horizontal"},
             {"Label24", "Nº de prop. na Horizontal"},
             {"Label25", "Nº de prop. na Vertical"}},
            true);
    });
    // The button is created for everyone and hidden here when the access level does not reach the
    // designer.
    Controlo(*this, QStringLiteral("Botao4"))->setVisible(TrabalhoImpressao::NivelTotal());
}

void SOC591::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("SOC591"), [] {
        auto* w = new SOC591;
        w->show();
        return w;
    });
}

// The texts are "1" for the printer and "0" for the preview; Label2_Click compares the caption
// with "0".
void SOC591::imprimir(const QString& onde)
{
    m_label2->setCaption(onde);
    Label2_Click();
}

void SOC591::Label2_Click()
{
    // The processEvents call below can deliver another click on a print button while this one is
    // at work; the guard turns that second entry away.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    if (!GerirFicheiros::FicheiroExiste(ModelosDesenho::FicheiroProposta)) {
        MsgBox::show(this, QMessageBox::NoIcon, SemModelo);
        return;
    }
    const int quantas = TrabalhoImpressao::Numero(Controlo<Txt>(*this, QStringLiteral("Txt1"))->Texto());
    QWidget* fr1 = Controlo(*this, QStringLiteral("FR1"));
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(fr1);
    m_picture1->Cls();
    // Lets the panel that was just shown appear before the composition keeps the thread busy.
    QCoreApplication::processEvents();
    // The bar's scale is the number asked: proposal k fills it from the left to k.
    int preenchido = 0;
    const auto progresso = [&](qint64 feitas, qint64 total) {
        QImage& barra = m_picture1->image();
        // Integer share of the width: 3 of 10 on a bar 448 pixels wide gives 134. The product is a
        // qint64, as feitas is, and a total of zero gives 0 instead of a division by zero.
        const int ate = total > 0 ? int(barra.width() * feitas / total) : 0;
        if (ate <= preenchido)
            return;  // no visible step: no repaint
        preenchido = ate;
        QPainter(&barra).fillRect(QRect(0, 0, ate, barra.height()), QColor(0, 255, 0));
        // Painted at once, without running other events: no other window may
        // compose into the spool appends while these are gathered.
        m_picture1->repaint();
    };
    ImpressaoSpool::Imprimir(
        this,
        [&](const QString& s) {
            // The design is read when the spool is composed, so a design saved from the designer
            // just before is the one printed.
            const QList<ItemModelo> itens = ModelosDesenho::LerModelo(ModelosDesenho::FicheiroProposta);
            return ComposicaoModelos::ComporPropostas(itens, quantas, s, progresso);
        },
        ImpressaoSpool::Saida(m_label2->caption() == u"0", QStringLiteral("Impressão de propóstas de Sócio")));
    // The guard above acts on an exception; on the normal way out the panel has to be hidden here.
    fr1->hide();
}
