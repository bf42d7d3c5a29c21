/*
 * Prints the rows of the report grid in one of two layouts, on paper or in the preview. The window
 * must have built the controls of `Tabela` before the constructor runs, as it finds each by name.
 * `Abrir` lists the printers and shows the panel; a button then goes through `imprimir`, which
 * notes the destination in a hidden label, to `listar`, which reads it back, composes the spool
 * and hands it on. The bounds for the subtitles are asked of the window at each print, so they
 * follow its last query.
 */
#include "accounts/windows/FrImp1.h"

#include "OCX/Vindal/ChBx.h"
#include "accounts/model/CaixasListagem.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/RestoreOnThrow.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowParts.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>

namespace {

using namespace WindowParts;

constexpr int Segmentos = 31;

}  // namespace

// Only the panel and the wait panel `Ins` are marked hidden: the other controls sit inside one of
// them and appear and vanish with it.
QList<ControlDesenho> FrImp1::Tabela()
{
    PropertyBag painel = Painel(Face);
    painel.add(QStringLiteral("Visible"), false);
    PropertyBag espera = Painel(Face);
    espera.add(QStringLiteral("Visible"), false);
    return {
        {"Dunmar.LabelEscuro", "FrImp1", {2100, 2100, 7800, 3780}, painel, -1, {}},
        {"Dunmar.LabelEscuro", "LbFrImp1", {60, 60, 7680, 390}, Painel(Escuro, "Imprimir Relação", Branco), -1,
         "FrImp1"},
        {"Vindal.ChBx", "ChBx1", {240, 600, 7320, 420},
         Marca("Imprimir só recebimentos s/discriminar documentos.", true), -1, "FrImp1"},
        {"Vindal.ChBx", "ChBx2", {240, 1080, 7320, 420},
         Marca("Imprimir recebimentos e também documentos pagos.", false), -1, "FrImp1"},
        {"VB.Label", "Label16", {240, 1650, 1500, 315}, Legenda("Impressora.....:"), -1, "FrImp1"},
        {"VB.ComboBox", "Combo9", {1800, 1620, 5760, 345}, {}, -1, "FrImp1"},
        {"Kestrin.BtImg", "Botao6", {240, 2160, 2300, 495}, Botao("Imprimir"), -1, "FrImp1"},
        {"Kestrin.BtImg", "Botao5", {2750, 2160, 2300, 495}, Botao("Ver Antes"), -1, "FrImp1"},
        {"Kestrin.BtImg", "Botao7", {5260, 2160, 2300, 495}, Botao("Cancelar"), -1, "FrImp1"},
        {"Dunmar.LabelEscuro", "Ins", {240, 2760, 7320, 900}, espera, -1, "FrImp1"},
        {"VB.Label", "Label17", {120, 60, 7080, 300}, Legenda("A enviar dados necessários... Aguarde..."), -1, "Ins"},
        {"VB.PictureBox", "Picture3", {120, 420, 7080, 420}, {}, -1, "Ins"},
    };
}

FrImp1::FrImp1(WindowBase& janela, MSFlexGrid& grid1, QLabel& sb1,
               std::function<ImpressaoRecebimentos::Subtitulo()> limites)
    : QObject(&janela),
      m_janela(janela),
      m_grid1(grid1),
      m_sb1(sb1),
      m_limites(std::move(limites)),
      m_painel(Controlo(janela, QStringLiteral("FrImp1"))),
      m_ins(Controlo(janela, QStringLiteral("Ins"))),
      m_label17(Controlo<QLabel>(janela, QStringLiteral("Label17"))),
      m_combo9(Controlo<QComboBox>(janela, QStringLiteral("Combo9"))),
      m_picture3(Controlo<ProgressPicture>(janela, QStringLiteral("Picture3"))),
      m_label12(janela.addHiddenLabel(QStringLiteral("Label12"), QStringLiteral("0"))),
      m_label3(janela.addHiddenLabel(QStringLiteral("Label3"), QStringLiteral("0")))
{
    Centrar(janela, *m_painel);
    auto* chbx1 = Controlo<ChBx>(janela, QStringLiteral("ChBx1"));
    auto* chbx2 = Controlo<ChBx>(janela, QStringLiteral("ChBx2"));
    // Each handler inverts the other box instead of copying the state of the one clicked, so the
    // pair relies on `Tabela` starting ChBx1 ticked and ChBx2 clear.
    connect(chbx1, &CaptionControl::Click, this, [chbx2] { chbx2->writePressed(!chbx2->Pressed()); },
            Qt::DirectConnection);
    connect(chbx2, &CaptionControl::Click, this, [chbx1] { chbx1->writePressed(!chbx1->Pressed()); },
            Qt::DirectConnection);
    connect(m_combo9, &QComboBox::textActivated, this, &FrImp1::escolherImpressora);
    const auto botao = [&](const char* nome) { return Controlo(janela, QString::fromLatin1(nome)); };
    // "1" and "0" travel as a label's caption to `listar`, where "0" becomes the true that opens
    // the preview.
    AoClicar(botao("Botao6"), this, [this] { imprimir(QStringLiteral("1")); });
    AoClicar(botao("Botao5"), this, [this] { imprimir(QStringLiteral("0")); });
    AoClicar(botao("Botao7"), this, [this] {
        EsconderPainel(m_sb1, *m_painel);
        if (QWidget* voltar = Controlo(m_janela, QStringLiteral("Voltar")))
            voltar->setFocus();
    });
}

void FrImp1::Abrir()
{
    // The list is rebuilt at each opening, so it shows the printers installed now. Setting the
    // text from code does not emit `textActivated`, so `escolherImpressora` runs only for a choice
    // the user makes.
    m_combo9->clear();
    m_combo9->addItems(installedPrinters());
    m_combo9->setCurrentText(currentPrinter().printerName());
    MostrarPainel(m_sb1, *m_painel, m_janela);
    Controlo(m_janela, QStringLiteral("Botao5"))->setFocus();
}

void FrImp1::escolherImpressora(const QString& nome)
{
    // A name that is not among the installed printers leaves the current one in place. The choice
    // changes the shared printer, whose page `listar` measures later.
    const QString instalada = findPrinter(installedPrinters(), nome, Qt::CaseSensitive);
    if (!instalada.isEmpty() && instalada != currentPrinter().printerName())
        currentPrinter().setPrinterName(instalada);
}

void FrImp1::imprimir(const QString& onde)
{
    // ChBx1 alone decides the layout; ChBx2 is not read, being its opposite.
    const bool documentos = !Controlo<ChBx>(m_janela, QStringLiteral("ChBx1"))->Pressed();
    HiddenLabel* etiqueta = documentos ? m_label3 : m_label12;
    etiqueta->setCaption(onde);
    listar(etiqueta, documentos);
}

void FrImp1::listar(HiddenLabel* etiqueta, bool documentos)
{
    // The calls to `processEvents` below let a second click arrive while a listing is still being
    // composed; the guard turns it away.
    WindowBase::LoopGuard guarda(m_janela);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    RestoreOnThrow repor;  // a print that fails half way takes its wait panel away
    repor.show(m_ins);
    QCoreApplication::processEvents();
    m_picture3->Cls();
    // No real segment count is -1, so the first report draws the bar even at 0 segments.
    int desenhados = -1;
    const ImpressaoRecebimentos::Progresso progresso = [&](int linha, int linhas) {
        // With 100 rows, row 50 gives 31 * 50 / 100 = 15 segments, row 51 still 15 and row 52
        // gives 16, so the bar is redrawn only when it grows. The product is taken in 64 bits so a
        // huge row number cannot overflow it, and an empty list divides by 1.
        const int segmentos = int(qint64(Segmentos) * linha / std::max(linhas, 1));
        if (segmentos == desenhados)
            return;
        desenhados = segmentos;
        BarraProgresso::DesenharBarra(*m_picture3, qint16(segmentos), 2, 6, 172, 0, 0);
        QCoreApplication::processEvents();
    };
    const ImpressaoRecebimentos::Grelha grelha{m_grid1.Rows(),
                                               [this](int r, int c) { return m_grid1.TextMatrix(r, c); }};
    ImpressaoSpool::Saida saida(etiqueta->caption() == u"0", QStringLiteral("Recebimentos aos Sócios"));
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        &m_janela,
        [&](const QString& spool) {
            const CoresListagem cores = CaixasListagem::LerCores();
            // Millimetres to centimetres: a printable height of 277 mm becomes 27.7. Only the
            // layout with documents takes it.
            const double altura = currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).height() / 10;
            return documentos
                       ? ImpressaoRecebimentos::ComporDocumentos(grelha, m_limites(), cores, altura, spool, progresso)
                       : ImpressaoRecebimentos::ComporRecebimentos(grelha, m_limites(), cores, spool, progresso);
        },
        saida);
    // The panel closes only after printing on paper; after any other end it stays open for another
    // choice.
    if (r.fim == ImpressaoSpool::Fim::Impressora)
        EsconderPainel(m_sb1, *m_painel);
    // On the normal way out the wait panel must be hidden here, even when the whole panel has
    // closed, or it would show at the next opening.
    m_ins->hide();
}
