/*
 * Composes blank direct-debit forms as a run of print boxes appended to a spool. A constant table
 * gives each box its place in centimetres on a single-form page; formulario() expands it once,
 * adding the cell ticks, and Compor walks the expanded list for each form, shifts the boxes
 * vertically, turns colour roles into the caller's colours and passes each box to
 * ImpreCxTxt::GravarCxTxt. The page number and the vertical offset carry over from one form to the
 * next. For each form the page header is printed first, then the boxes in table order.
 */
#include "layouts/model/AutorizacaoDebito.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"

#include <vector>

namespace AutorizacaoDebito {

namespace {

// Colour roles, not values: the table is constant, while the scheme is known only when Compor runs
// and cor() looks the role up.
enum class Cor { Preto, Branco, Titulo, TextoDados, RebordoDados, TextoFixo, FundoFixo };
enum class Tipo { Nenhum, Linha, ImagemFundoFixo };
// How far above its single-form place a part of the form lies when two share a sheet.
enum Subida : int { Topo = 0, Saudacao = 75, Texto = 110, Tabela = 150 };  // hundredths of a cm

// The four numbers are absolute edges in cm, not a width and a height. A horizontal line has equal
// topo and baixo, a tick has equal esquerda and direita.
struct Caixa {
    const char* texto;
    double esquerda, topo, direita, baixo;
    int alinhamento, tamanho;
    bool negrito;
    Cor frente, fundo, moldura;
    bool borda;
    Tipo tipo;
    Subida subida;
    double marcas = 0;  // the top of the twenty cell ticks that follow this box (none: 0)
};

constexpr Cor P = Cor::Preto, B = Cor::Branco, TD = Cor::TextoDados, RD = Cor::RebordoDados, TF = Cor::TextoFixo,
              FF = Cor::FundoFixo;
constexpr Tipo N = Tipo::Nenhum, L = Tipo::Linha, I = Tipo::ImagemFundoFixo;

// The form's boxes in writing order; the ticks of the two digit rows follow the boxes they divide.
const Caixa Caixas[] = {
    {"Autorização de Débito em Conta - Quotas", 1, 4, 20, 5, 2, 14, true, Cor::Titulo, B, P, false, N, Topo},
    {"Nome:", 1, 5, 9.5, 6, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 1.2, 5.8, 9.5, 5.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"Morada:", 1, 6, 9, 7, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 1.2, 6.8, 9.5, 6.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"Localidade:", 1, 7, 9, 8, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 1.2, 7.8, 9.5, 7.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"", 10, 5, 20, 8, 0, 10, false, P, B, RD, true, N, Topo},
    {"Banco:", 10, 5, 20, 6, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 10.2, 5.8, 19.5, 5.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"Dependência:", 10, 6, 20, 7, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 10.2, 6.8, 19.5, 6.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"Localidade:", 10, 7, 20, 8, 0, 10, false, TD, B, P, false, N, Topo},
    {"", 10.2, 7.8, 19.5, 7.8, 0, 10, false, P, B, RD, false, L, Topo},
    {"Exmº(s) Sr.(s)", 1, 8.5, 20, 9, 0, 10, false, TD, B, P, false, N, Saudacao},
    {"     Por débito na conta abaixo indicada, queiram proceder ao pagamento das importâncias que lhes forem "
     "apresentadas",
     1, 9.4, 20, 9.8, 0, 10, false, TD, B, P, false, N, Texto},
    {"pela associação acima referida, relativas às informações apostas no campo \"Referência da Colectividade\".", 1,
     9.8, 20, 10.2, 0, 10, false, TD, B, P, false, N, Texto},
    {"     Fica desde já acordado que o  Banco  não se responsabiliza pela  execução dos pagamentos se a conta "
     "apresentar saldo",
     1, 10.2, 20, 10.6, 0, 10, false, TD, B, P, false, N, Texto},
    {"insuficiente.", 1, 10.6, 20, 11, 0, 10, false, TD, B, P, false, N, Texto},
    {"Banco", 1, 11.5, 2.368, 12, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"Balcão", 2.368, 11.5, 3.736, 12, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"Nº de Conta", 3.736, 11.5, 7.5, 12, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"", 1, 12, 2.368, 12.7, 2, 7, false, P, B, RD, true, N, Tabela},
    {"", 2.368, 12, 3.736, 12.7, 2, 7, false, P, B, RD, true, N, Tabela},
    {"", 3.736, 12, 7.5, 12.7, 2, 7, false, P, B, RD, true, N, Tabela, 12.35},
    {"REFERÊNCIA DA COLECTIVIDADE", 1, 12.9, 7.5, 13.4, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"", 1, 13.4, 7.5, 14.1, 2, 7, false, P, B, RD, true, N, Tabela, 13.75},
    {"CONFIRMAÇÃO DO BANCO", 7.7, 11.5, 13.8, 12, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"", 7.7, 12, 13.8, 14.1, 2, 7, false, P, B, RD, true, N, Tabela},
    {"TITULAR DA CONTA", 14, 11.5, 20, 12, 2, 7, true, TF, FF, RD, true, I, Tabela},
    {"", 14, 12, 20, 14.1, 2, 7, false, P, B, RD, true, N, Tabela},
    {"______/ ______/ ______", 7.7, 12, 13.8, 13, 2, 10, false, TD, B, P, false, N, Tabela},
    {"______/ ______/ ______", 14, 12, 20, 13, 2, 10, false, TD, B, P, false, N, Tabela},
    {"", 8, 13.8, 13.5, 13.8, 2, 10, false, P, B, RD, false, L, Tabela},
    {"", 14.3, 13.8, 19.7, 13.8, 2, 10, false, P, B, RD, false, L, Tabela},
    {"Assinatura Conforme Consta no Banco", 14, 13.8, 20, 14.1, 2, 6, false, TD, B, P, false, N, Tabela},
};

// The twenty cell ticks of a digit row: 4 + 4 + 11 cells of 0.342 cm from x = 1.
void marcas(std::vector<Caixa>& l, const Caixa& dividida)
{
    // Cells of 0.342 cm make the ticks meet the column borders above: k = 4 gives 2.368 and k = 8
    // gives 3.736. The last, k = 19, gives 7.498, just inside the right edge at 7.5.
    for (int k = 0; k < 20; ++k) {
        const double x = 1 + 0.342 * k;
        // A tick runs from the `marcas` height to the bottom of its box, for instance 12.35 to
        // 12.7, so it marks only the lower half. It takes the Tabela rise, like the boxes it
        // divides; another rise would pull the two apart when two forms share a sheet.
        l.push_back({"", x, dividida.marcas, x, dividida.baixo, 2, 7, false, P, B, RD, false, L, Tabela});
    }
}

const std::vector<Caixa>& formulario()
{
    // Built on the first call and kept, so the returned reference stays valid for later forms.
    static const std::vector<Caixa> l = [] {
        std::vector<Caixa> r;
        for (const Caixa& c : Caixas) {
            r.push_back(c);
            if (c.marcas > 0)
                marcas(r, c);
        }
        return r;
    }();
    return l;
}

double cor(Cor c, const CoresListagem& cores)
{
    switch (c) {
    case Cor::Preto: return 0;
    case Cor::Branco: return 0xFFFFFF;
    case Cor::Titulo: return cores.CorTitulo;
    case Cor::TextoDados: return cores.CorTextoDados;
    case Cor::RebordoDados: return cores.CorRebordoDados;
    case Cor::TextoFixo: return cores.CorTextoFixo;
    case Cor::FundoFixo: return cores.CorFundoFixo;
    }
    // Reached only by a value outside the enumeration; it prints black.
    return 0;
}

}  // namespace

// With three forms, two a sheet, the first goes to page 1 at offset 0, the second to page 1 at
// 14.85 and the third to page 2 at 0; the result is 2. For 0 or less nothing is written and the
// result is 1.
int Compor(int quantos, bool doisPorFolha, const CoresListagem& cores, const QString& spool)
{
    int pagina = 1, ultima = 1;
    double desloc = 0;
    bool segundo = false;
    for (int f = 1; f <= quantos; ++f) {
        // Noted before the page advances below; `pagina` itself ends one too high whenever the
        // last form completed its sheet.
        ultima = pagina;
        // The header gets the plain offset; the rise of the form's parts does not apply to it.
        Cabecos_Func::ImprimirCabecalhoDesloc(Cabecalho, spool, qint16(pagina), desloc);
        for (const Caixa& c : formulario()) {
            // The rise applies to both forms of a shared sheet. The table's top edge at 11.5
            // becomes 10 in the first form and 24.85 in the second (11.5 + 14.85 - 1.5).
            const double y = desloc - (doisPorFolha ? int(c.subida) / 100.0 : 0);
            CxTxt x;
            x.Texto = QString::fromUtf8(c.texto);
            x.Alinhamento = float(c.alinhamento);
            x.Esquerda = c.esquerda;
            x.Direita = c.direita;
            x.Topo = c.topo + y;
            x.Baixo = c.baixo + y;
            x.ForeColor = cor(c.frente, cores);
            x.BackColor = cor(c.fundo, cores);
            x.BorderColor = cor(c.moldura, cores);
            x.FontName = QStringLiteral("Arial");
            x.FontSize = qint16(c.tamanho);
            // The record's flags are numbers, with -1 for true and 0 for false.
            x.FontBold = c.negrito ? -1 : 0;
            x.Transparente = -1;
            x.Borda = c.borda ? -1 : 0;
            x.Pagina = qint16(pagina);
            x.Ficheiro = spool;
            // An ordinary box leaves Tipo as the record was created; a fixed-background box
            // carries the scheme's image name there, cut to 100 characters.
            if (c.tipo == Tipo::Linha)
                x.Tipo = QStringLiteral("Linha");
            else if (c.tipo == Tipo::ImagemFundoFixo)
                x.Tipo = cores.ImagemFundoFixo.left(100);
            ImpreCxTxt::GravarCxTxt(x);
        }
        if (!doisPorFolha) {
            ++pagina;
        } else if (!segundo) {
            desloc = MeiaFolha;
            segundo = true;
        } else {
            desloc = 0;
            segundo = false;
            ++pagina;
        }
    }
    return ultima;
}

}  // namespace AutorizacaoDebito
