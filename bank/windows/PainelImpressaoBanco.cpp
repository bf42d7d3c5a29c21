/*
 * Keeps the choices of a print panel in the window's own controls and hidden labels, and sends a
 * composed list to the preview or the printer as they say. ligar has to run first, because it
 * stores the panel pointers and adds the labels that the other methods read. A button then writes
 * its destination into the m_destino label and runs the window's action, which ends in imprimir.
 */
#include "bank/windows/PainelImpressaoBanco.h"

#include "core/windows/ControlTable.h"
#include "core/windows/EscolhaFonte.h"
#include "core/windows/ImpressaoSpool.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowParts.h"
#include "platform/regional/Regional.h"
#include "platform/widgets/printer/Impressora.h"

#include <QLabel>
#include <QPrinter>
#include <optional>

namespace {

// The hidden labels hold text, and negrito and italico compare it with exactly this spelling;
// writer and readers share the constants so they cannot drift apart.
const QString Verdadeiro = QStringLiteral("True"), Falso = QStringLiteral("False");

}  // namespace

PainelImpressaoBanco::PainelImpressaoBanco(WindowBase& janela, QString destino)
    : m_janela(janela), m_destino(std::move(destino))
{}

void PainelImpressaoBanco::ligar(QLabel* sombra, QWidget* painel, const QString& ver, const QString& imprimir,
                                 const std::function<void()>& accao)
{
    m_sombra = sombra;
    m_painel = painel;
    m_janela.addHiddenLabel(QStringLiteral("tBold"), Falso);
    m_janela.addHiddenLabel(QStringLiteral("tItalic"), Falso);
    m_janela.addHiddenLabel(m_destino, QStringLiteral("0"));
    // Builds a button's handler. The destination is written before the action runs, because
    // imprimir reads it back from the label.
    const auto destino = [this, accao](const QString& valor) {
        return [this, accao, valor] {
            m_janela.hiddenLabel(m_destino)->setCaption(valor);
            accao();
        };
    };
    AoClicar(m_janela, ver, &m_janela, destino(QStringLiteral("0")));
    AoClicar(m_janela, imprimir, &m_janela, destino(QStringLiteral("1")));
    for (const QString& nome : {QStringLiteral("Letra"), QStringLiteral("TLetra")})
        AoClicar(m_janela, nome, &m_janela, [this] { escolherFonte(); });
}

void PainelImpressaoBanco::abrir()
{
    EscreverMostrado(Controlo(m_janela, QStringLiteral("Impre")), currentPrinter().printerName());
    WindowParts::MostrarPainel(*m_sombra, *m_painel, m_janela);
}

void PainelImpressaoBanco::escolherFonte()
{
    const std::optional<QFont> escolhida = EscolhaFonte::Escolher(
        &m_janela, EscolhaFonte::DoPainel(familia(), TextoMostrado(Controlo(m_janela, QStringLiteral("TLetra"))), 8,
                                          m_fonteDialogo.bold(), m_fonteDialogo.italic()));
    // A cancelled dialogue leaves the shown font, the hidden labels and m_fonteDialogo as they
    // were.
    if (!escolhida)
        return;
    const QFont f = *escolhida;
    m_fonteDialogo = f;
    EscreverMostrado(Controlo(m_janela, QStringLiteral("Letra")), f.family());
    EscreverMostrado(Controlo(m_janela, QStringLiteral("TLetra")), EscolhaFonte::TextoTamanho(f.pointSizeF()));
    m_janela.hiddenLabel(QStringLiteral("tBold"))->setCaption(f.bold() ? Verdadeiro : Falso);
    m_janela.hiddenLabel(QStringLiteral("tItalic"))->setCaption(f.italic() ? Verdadeiro : Falso);
}

QString PainelImpressaoBanco::familia() const { return TextoMostrado(Controlo(m_janela, QStringLiteral("Letra"))); }

double PainelImpressaoBanco::tamanho() const
{
    // A size that does not read as a number prints at 8 points.
    return Regional::parseNumber(TextoMostrado(Controlo(m_janela, QStringLiteral("TLetra")))).value_or(8);
}

bool PainelImpressaoBanco::negrito() const
{
    return m_janela.hiddenLabel(QStringLiteral("tBold"))->caption() == Verdadeiro;
}

bool PainelImpressaoBanco::italico() const
{
    return m_janela.hiddenLabel(QStringLiteral("tItalic"))->caption() == Verdadeiro;
}

void PainelImpressaoBanco::imprimir(const std::function<int(const QString& spool)>& compor, const QString& titulo,
                                    QPageLayout::Orientation orientacao)
{
    ImpressaoSpool::Saida saida(m_janela.hiddenLabel(m_destino)->caption() == u"0", titulo);
    saida.falha = ImpressaoSpool::FalhaListagem;
    saida.orientacao = orientacao;
    // The panel closes only once the list went to the printer; after a preview or a failure it
    // stays open for another try.
    if (ImpressaoSpool::Imprimir(&m_janela, compor, saida).fim == ImpressaoSpool::Fim::Impressora)
        WindowParts::EsconderPainel(*m_sombra, *m_painel);
}
