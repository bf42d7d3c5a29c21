/*
 * Builds a one-page form as a list of print boxes in memory and hands the list over in one call at
 * the end, after the page header has gone to the same spool. Small lambdas do the drawing: one
 * makes a plain text box with the common font and colours, and the others call it and override
 * what a rule, a bordered cell or a caption needs. Positions are fixed numbers, so frames,
 * captions and digit cells agree only while their coordinates are changed together. A VbError on
 * the way deletes the spool and goes on to the caller.
 */
#include "bank/model/AutorizacaoDebito.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/VbError.h"

#include <QFile>
#include <QList>
#include <tuple>

namespace AutorizacaoDebito {
namespace {

// Visual Basic's True, the value the flag fields of a box are given here.
constexpr qint16 Sim = -1;
constexpr double Branco = 16777215;
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };
constexpr double Passo = 0.342;
// Counts the lines, not the digits: twenty lines enclose nineteen cells, and the last one falls at
// 1 + 19 × 0.342 = 7.498, on the frame's right side at 7.5.
constexpr int Casas = 20;

}  // namespace

void Compor(const Dados& d, const CoresListagem& cores, const QString& spool)
{
    QList<CxTxt> lote;
    // The returned reference points into the list and may dangle once another box is appended, so
    // finish setting up one box before asking for the next.
    const auto caixa = [&](const QString& t, double esquerda, double direita, double topo, double baixo,
                           int tamanho = 10, int alinhamento = Esquerda) -> CxTxt& {
        CxTxt c = CxTxt::Caixa(1, t, alinhamento, esquerda, direita, topo, baixo, spool);
        c.FontName = QStringLiteral("Arial");
        c.FontSize = qint16(tamanho);
        c.ForeColor = cores.CorTextoDados;
        // Transparent boxes are ANDed with the page: a white fill leaves it as it is.
        c.BackColor = Branco;
        c.Transparente = Sim;
        lote.append(c);
        return lote.back();
    };
    // Equal top and bottom make the box a horizontal line; the digit cells use equal left and
    // right for a vertical one.
    const auto linha = [&](double esquerda, double direita, double altura) {
        CxTxt& l = caixa({}, esquerda, direita, altura, altura);
        l.Tipo = QStringLiteral("Linha");
        l.ForeColor = l.BorderColor = cores.CorRebordoDados;
    };
    const auto celula = [&](double esquerda, double direita, double topo, double baixo) {
        CxTxt& c = caixa({}, esquerda, direita, topo, baixo);
        c.Borda = Sim;
        c.BorderColor = cores.CorRebordoDados;
    };
    const auto fixo = [&](const QString& t, double esquerda, double direita, double topo, double baixo) {
        CxTxt& c = caixa(t, esquerda, direita, topo, baixo, 7, Centro);
        c.FontBold = Sim;
        c.ForeColor = cores.CorTextoFixo;
        c.BackColor = cores.CorFundoFixo;
        c.BorderColor = cores.CorRebordoFixo;
        c.Borda = Sim;
        c.Tipo = cores.ImagemFundoFixo.trimmed();
    };
    try {
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
        CxTxt& t = caixa(Titulo, 1, 20, 3, 4, 14, Centro);
        t.FontBold = Sim;
        t.ForeColor = cores.CorTitulo;
        caixa(QStringLiteral("Nome:") + d.Titular, 1, 9.5, 4, 5);
        linha(1.2, 9.5, 4.8);
        caixa(QStringLiteral("Morada:") + d.TitMora, 1, 9, 5, 6);
        linha(1.2, 9.5, 5.8);
        caixa(QStringLiteral("Localidade:") + d.TitLoca, 1, 9, 6, 7);
        linha(1.2, 9.5, 6.8);
        celula(10, 20, 4, 7);
        caixa(QStringLiteral("Banco:") + d.Banco, 10, 20, 4, 5);
        linha(10.2, 19.5, 4.8);
        caixa(QStringLiteral("Dependência:") + d.Agencia, 10, 20, 5, 6);
        linha(10.2, 19.5, 5.8);
        caixa(QStringLiteral("Localidade:") + d.BnkPostal, 10, 20, 6, 7);
        linha(10.2, 19.5, 6.8);
        caixa(QStringLiteral("Exmº(s) Sr.(s)"), 1, 20, 8, 8.5);
        caixa(QStringLiteral("     Por débito na conta abaixo indicada, queiram proceder ao pagamento das importâncias "
                             "que lhes forem apresentadas"),
              1, 20, 9, 9.4);
        caixa(QStringLiteral("pela associação acima referida, relativas às informações apostas no campo \"Referência "
                             "da Empresa\"."),
              1, 20, 9.4, 9.8);
        caixa(QStringLiteral("     Fica desde já acordado que o  Banco  não se responsabiliza pela  execução dos "
                             "pagamentos se a conta apresentar saldo"),
              1, 20, 9.8, 10.2);
        caixa(QStringLiteral("insuficiente."), 1, 20, 10.2, 10.6);
        fixo(QStringLiteral("Banco"), 1, 2.368, 11, 11.5);
        fixo(QStringLiteral("Balcão"), 2.368, 3.736, 11, 11.5);
        fixo(QStringLiteral("Nº de Conta"), 3.736, 7.5, 11, 11.5);
        celula(1, 2.368, 11.5, 12.2);
        celula(2.368, 3.736, 11.5, 12.2);
        celula(3.736, 7.5, 11.5, 12.2);
        fixo(QStringLiteral("REFERÊNCIA"), 1, 7.5, 12.4, 12.9);
        celula(1, 7.5, 12.9, 13.6);
        // The digit boxes: one cell a digit, a line at each cell's left edge.
        const QString nib = d.CodBanco + d.CodBalcao + d.NumConta;
        for (int k = 0; k < Casas; ++k) {
            const double dx = k * Passo;
            // A digit's box is wider than its cell but centred on it: for the first NIB digit (0.5
            // + 1.842) / 2 = 1.171, the middle of 1 to 1.342.
            for (const auto& [texto, topo, largura] :
                 {std::tuple{nib, 11.85, 1.842}, std::tuple{d.Referencia, 13.25, 1.9}}) {
                CxTxt& v = caixa({}, 1 + dx, 1 + dx, topo, topo + 0.35);
                v.Tipo = QStringLiteral("Linha");
                v.ForeColor = v.BorderColor = cores.CorRebordoDados;
                // The lines are drawn for the whole row, so a short or empty text just leaves the
                // remaining cells blank.
                if (k < texto.size()) {
                    CxTxt& c = caixa(texto.mid(k, 1), 0.5 + dx, largura + dx, topo, topo + 0.35, 10, Centro);
                    c.FontBold = Sim;
                    c.ForeColor = 0;
                }
            }
        }
        fixo(QStringLiteral("CONFIRMAÇÃO DO BANCO"), 7.7, 13.8, 11, 11.5);
        celula(7.7, 13.8, 11.5, 13.6);
        caixa(QStringLiteral("______/ ______/ ______"), 7.7, 13.8, 11.5, 12.5, 10, Centro);
        linha(8, 13.5, 13.3);
        fixo(QStringLiteral("TITULAR DA CONTA"), 14, 20, 11, 11.5);
        celula(14, 20, 11.5, 13.6);
        caixa(QStringLiteral("______/ ______/ ______"), 14, 20, 11.5, 12.5, 10, Centro);
        linha(14.3, 19.7, 13.3);
        caixa(QStringLiteral("Assinatura Conforme Consta no Banco"), 14, 20, 13.3, 13.6, 6, Centro);
        ImpreCxTxt::GravarCxTxt(lote);
    } catch (const VbError&) {
        // Closed before the removal, because Windows can refuse to delete a file that is still
        // open.
        ImpreCxTxt::closeSpool();
        QFile::remove(spool);
        throw;
    }
}

}  // namespace AutorizacaoDebito
