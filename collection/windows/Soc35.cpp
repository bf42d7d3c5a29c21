/*
 * Adds a statistics panel to the shared balance window: members counted by balance band, for the
 * year and overall, with a chart beside the counts. estatistica() counts from the grid rows and
 * writes the results into the NVA and NVC captions. The chart and the printed report read them
 * back through contagens(), so those captions are the state they share and must be filled first.
 * Both are composed into a spool, which is then drawn into Picture3 or handled by ImpressaoSpool.
 */
#include "collection/windows/Soc35.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/progress/SeeEspera.h"
#include "core/records/CoresListagem.h"
#include "core/records/Saldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "statistics/model/Graficos.h"

#include <QFile>
#include <QLabel>
#include <QPainter>

using namespace WindowParts;

namespace {

constexpr double EstL = 11760, EstA = 6600;
// Top of the first band row and the step to the next: row 2 starts at 1140 + 2 * 270 = 1680. The
// cells are 255 high, which leaves a gap of 15.
constexpr double LinhaTopo = 1140, LinhaPasso = 270;

// The panel comes first, with no parent, and the other entries name it as theirs. An index of -1
// marks a control that stands alone.
QList<ControlDesenho> tabelaEstatistica()
{
    const QString p = QStringLiteral("FrameEst");
    const auto rotulo = [](const char* t, int alinhamento = 0) {
        PropertyBag b = Legenda(QString::fromUtf8(t));
        b.add(QStringLiteral("Alignment"), alinhamento);
        return b;
    };
    PropertyBag oculta = Oculta();
    QList<ControlDesenho> t = {
        {"Dunmar.LabelEscuro", p, {0, 0, EstL, EstA}, Painel(Face), -1, {}},
        {"Dunmar.LabelEscuro",
         "FrameEstTitulo",
         {60, 60, EstL - 120, 390},
         Painel(Escuro, QStringLiteral("Estatística de Saldos"), Branco),
         -1,
         p},
        {"VB.Label", "Label8", {120, 480, 1500, 600}, rotulo("Escalão de Saldo C/Corrente"), -1, p},
        {"VB.Label", "Label9", {1680, 480, 1100, 420}, rotulo("Movimentos do Ano", 2), -1, p},
        {"VB.Label", "Label24", {1680, 870, 1100, 270}, rotulo("Nº Sócios", 2), -1, p},
        {"VB.Label", "Label25", {2840, 480, 1100, 420}, rotulo("Movimentos Gerais", 2), -1, p},
        {"VB.Label", "Label26", {2840, 870, 1100, 270}, rotulo("Nº Sócios", 2), -1, p},
        {"VB.Label",
         "Label27",
         {4080, 480, 7560, 300},
         rotulo("Gráfico de Nº de Sócios por escalão de Saldo C/corrente", 2),
         -1,
         p},
        {"VB.PictureBox", "Picture3", {4080, 840, 7560, 4800}, {}, -1, p},
        {"Kestrin.BtImg", "Botao13", {4080, EstA - 660, 2000, 495}, Botao(QStringLiteral("Ver Antes")), -1, p},
        {"Kestrin.BtImg", "Botao11", {6200, EstA - 660, 2000, 495}, Botao(QStringLiteral("Imprimir")), -1, p},
        {"Kestrin.BtImg", "Botao12", {8320, EstA - 660, 2000, 495}, Botao(QStringLiteral("Voltar")), -1, p},
    };
    // The band number is also the control index, which lets estatistica() and contagens() reach a
    // band's cells by name and i.
    for (int i = 0; i < EstatisticaSaldos::Escaloes; ++i) {
        const double y = LinhaTopo + i * LinhaPasso;
        PropertyBag frase = Legenda(EstatisticaSaldos::Frases()[size_t(i)]);
        t.append({"VB.Label", "Frase", {120, y, 1500, 255}, frase, i, p});
        t.append({"Dunmar.LabelEscuro", "NVA", {1680, y, 1100, 255}, Painel(Branco, QStringLiteral("0"), 0, 1), i, p});
        t.append({"Dunmar.LabelEscuro", "NVC", {2840, y, 1100, 255}, Painel(Branco, QStringLiteral("0"), 0, 1), i, p});
    }
    // The window's own bar pictures, written into the data folder when missing.
    for (int i = 0; i < 3; ++i) {
        // Each image starts from its own copy of the hidden properties, so one Picture is not
        // carried into the next.
        PropertyBag b = oculta;
        b.add(QStringLiteral("Picture"), QPixmap::fromImage(Graficos::Textura(i == 0 ? 1 : i == 1 ? 2 : 3)));
        t.append({"VB.Image", "Image4", {0, 0, 100, 100}, b, i, p});
    }
    return t;
}

// A missing control or a caption that is not a whole number gives 0, since toInt() returns 0 on
// failure.
int numero(const QWidget* c) { return c ? c->property("Caption").toString().toInt() : 0; }

}  // namespace

Soc35::Soc35(QWidget* parent)
    : JanelaSaldos(Tipo::Balancete, QStringLiteral("Soc35"), QStringLiteral("Balancete de Sócios"), parent)
{
    // The controls must exist before the lines below, which look them up by name.
    ConstruirControlos(*this, tabelaEstatistica());
    for (const char* n : {"Label8", "Label9", "Label25"})
        Controlo<QLabel>(*this, QString::fromLatin1(n))->setWordWrap(true);
    QWidget* painel = controlo(QStringLiteral("FrameEst"));
    painel->hide();
    Centrar(*this, *painel);
    addHiddenLabel(QStringLiteral("Label15"));
    // Starts at "0"; imprimirEstatistica() compares this caption with "0" to set up its output.
    addHiddenLabel(QStringLiteral("Label2"), QStringLiteral("0"));
    AoClicar(*this, QStringLiteral("Botao3"), this, [this] { estatistica(); });
    AoClicar(*this, QStringLiteral("Botao12"), this, [this, painel] { EsconderPainel(*sombra(), *painel); });
    ImpressaoSpool::LigarBotoes(*this, QStringLiteral("Botao13"), QStringLiteral("Botao11"), QStringLiteral("Label2"),
                                [this] { imprimirEstatistica(); });
}

void Soc35::Registar(WindowRegistry& registry)
{
    registry.add(QStringLiteral("Soc35"), [] { return new Soc35; });
}

// Reading the captions and not the grid keeps the chart and the report equal to the numbers on the
// panel.
EstatisticaSaldos::Contagens Soc35::contagens() const
{
    EstatisticaSaldos::Contagens c;
    for (int i = 0; i < EstatisticaSaldos::Escaloes; ++i) {
        c.ano[size_t(i)] = numero(controlo(QStringLiteral("NVA"), i));
        c.geral[size_t(i)] = numero(controlo(QStringLiteral("NVC"), i));
    }
    return c;
}

void Soc35::estatistica()
{
    // Declared outside the block so that the list outlives the wait cursor, which is gone before
    // the message opens.
    QStringList semSaldo;
    {
        const WaitCursor busy;
        const int base = primeiraLinha();
        // The lambda shifts the row by the first data row: with base 2, row 0 reads grid row 2.
        const EstatisticaSaldos::Contagens c = EstatisticaSaldos::Contar(
            linhas(), [this, base](int r, int col) { return grelha()->TextMatrix(base + r, col); });
        for (int i = 0; i < EstatisticaSaldos::Escaloes; ++i) {
            legenda(QStringLiteral("NVA"), QString::number(c.ano[size_t(i)]), i);
            legenda(QStringLiteral("NVC"), QString::number(c.geral[size_t(i)]), i);
        }
        semSaldo = c.semSaldo;
    }
    if (!semSaldo.isEmpty())
        MsgBox::info(this, Saldos::MensagemLote(semSaldo, QStringLiteral("da estatística")));
    MostrarPainel(*sombra(), *controlo(QStringLiteral("FrameEst")), *this);
    hiddenLabel(QStringLiteral("Label15"))->setCaption(QStringLiteral("2"));
    desenharGrafico();
}

// Composes the chart into a temporary spool file, then replays that file onto the picture's image.
// Without a file name it stops, leaving the picture cleared.
void Soc35::desenharGrafico()
{
    const WaitCursor busy;
    EstatisticaSaldos::EscreverImagens();
    auto* imagem = Controlo<ProgressPicture>(*this, QStringLiteral("Picture3"));
    imagem->Cls();
    const QString spool = GerirFicheiros::FicheiroTemporario();
    if (spool.isEmpty())
        return;
    try {
        EstatisticaSaldos::ComporPainel(contagens(), spool);
        // The spool is closed before ImprimirCxTxt reads it back by name.
        ImpreCxTxt::closeSpool();
        imagem->image().fill(Qt::white);
        ImpreCxTxt::ImprimirCxTxt(imagem->image(), 1, 1, spool, -1);
    } catch (const VbError&) {
        // The chart stays as far as it was drawn.
        ImpreCxTxt::closeSpool();
    }
    // Reached after a good drawing and after a VbError alike, so the temporary file is removed in
    // both cases.
    if (GerirFicheiros::FicheiroExiste(spool))
        QFile::remove(spool);
    // The drawing went straight into the image, so the widget has to be asked to repaint.
    imagem->update();
}

void Soc35::imprimirEstatistica()
{
    // When the guard is not entered, the request is dropped without a message.
    LoopGuard guarda(*this);
    if (!guarda.entered())
        return;
    const WaitCursor busy;
    EstatisticaSaldos::EscreverImagens();
    const FontePainel f = fonte();
    ImpressaoSpool::Saida saida(hiddenLabel(QStringLiteral("Label2"))->caption() == u"0",
                                QStringLiteral("Imprimir Gráfico do Balancete de Sócios"));
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(
        this,
        [&](const QString& spool) {
            // Runs inside Imprimir, on the spool name it passes in, with the font taken from the
            // print panel beforehand.
            EstatisticaSaldos::ComporRelatorio(contagens(), {f.nome, f.tamanho, f.negrito, f.italico},
                                               CoresListagem::Ler(), spool);
            return 1;
        },
        saida);
    // The panel closes only if the result reports a print; otherwise it stays open with its
    // counts.
    if (r.imprimiu())
        EsconderPainel(*sombra(), *controlo(QStringLiteral("FrameEst")));
}
