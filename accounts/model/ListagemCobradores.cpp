/*
 * Lays the collectors' rows out as pages of positioned text boxes in a spool file. Compor picks a
 * column set and print size for the listing type, writes the titles at the top of a page, then one
 * line of boxes per row, and closes each page with its number and the total from Paginas. The
 * vertical offset o and the page number p are shared by its page lambdas and must move together,
 * so that the last page written equals the total printed.
 */
#include "accounts/model/ListagemCobradores.h"

#include "accounts/model/CaixasListagem.h"

namespace ListagemCobradores {

namespace {

using namespace CaixasListagem;

// x1 and x2 are the left and right edges of the column on the page; alinhamento applies to the
// data, as titles are centred.
struct Coluna {
    const char* titulo;
    double x1, x2;
    int alinhamento;
};
// The Morada column holds both address lines.
constexpr Coluna Normal[] = {{"Nome", 0, 7.5, Esquerda}, {"Morada", 7.5, 15, Esquerda},
                             {"Localidade", 15, 20.3, Esquerda}};
// Three more columns in the same total width of 20.3, which is why the first three are narrower
// than in Normal.
constexpr Coluna Completa[] = {{"Nome", 0, 5.5, Esquerda},          {"Morada", 5.5, 11, Esquerda},
                               {"Localidade", 11, 15.8, Esquerda},  {"Telefone", 15.8, 17.3, Centro},
                               {"Fax", 17.3, 18.8, Centro},         {"Telemóvel", 18.8, 20.3, Centro}};

// A row shorter than expected gives empty cells instead of an index out of range.
QString celula(const QStringList& linha, int i) { return i < linha.size() ? linha[i] : QString(); }

// The texts of a row by column: name, addresses, locality, phone, fax, mobile.
QString texto(const QStringList& linha, int coluna)
{
    switch (coluna) {
    case 0: return celula(linha, 1);
    case 1: return celula(linha, 2) + u' ' + celula(linha, 4);
    case 2: return celula(linha, 3);
    // Columns 3, 4 and 5 take cells 5, 6 and 7; cell 0, the code, is not printed.
    default: return celula(linha, coluna + 2);
    }
}

}  // namespace

// Division rounded up: 42 rows give 83 / 42 = 1 page, 43 rows give 84 / 42 = 2, and no rows still
// give 1.
qint16 Paginas(int linhas) { return qint16(std::max(1, (linhas + LinhasPorPagina - 1) / LinhasPorPagina)); }

qint16 Compor(const QList<QStringList>& linhas, Tipo tipo, const CoresListagem& cores, const QString& spool)
{
    const Estilo titulo{cores.CorTitulo, Branco, Branco, 14, true, true, true, {}};
    const Estilo cabeca{cores.CorTextoFixo, cores.CorFundoFixo, cores.CorRebordoDados, 10, true, true, true,
                        cores.ImagemFundoFixo};
    const qint16 tamanhoDados = tipo == Tipo::Normal ? 8 : 6;
    const Estilo dados{cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, tamanhoDados, false, false,
                       true, {}};
    const Estilo rodape{cores.CorTextoDados, cores.CorFundoDados, cores.CorRebordoDados, 8, false, true, false, {}};
    const QList<Coluna> colunas = tipo == Tipo::Normal ? QList<Coluna>(std::begin(Normal), std::end(Normal))
                                                       : QList<Coluna>(std::begin(Completa), std::end(Completa));
    // Needed before the first page is closed, because each footer prints the total.
    const qint16 n = Paginas(int(linhas.size()));

    qint16 p = 1;
    double o = 0;
    const auto topoPagina = [&] {
        Cabecalho(spool, p);
        Gravar(spool, p, titulo, {QStringLiteral("Listagem de Cobradores"), Centro, 1, 20, 4, 5});
        for (const Coluna& c : colunas)
            Gravar(spool, p, cabeca, {QString::fromUtf8(c.titulo), Centro, c.x1, c.x2, 5, 5.5});
    };
    const auto fimPagina = [&] {
        // Skips one line before the footer: after 42 rows o goes from 21 to 21.5 and the footer
        // lies at 27 to 27.5.
        o += 0.5;
        Gravar(spool, p, rodape,
               {QStringLiteral("Página Nº%1 de %2").arg(p).arg(n), Direita, 1, 20, 5.5 + o, 6 + o});
    };

    topoPagina();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        for (int c = 0; c < colunas.size(); ++c)
            Gravar(spool, p, dados,
                   {texto(linhas[i], c), colunas[c].alinhamento, colunas[c].x1, colunas[c].x2, 5.5 + o, 6 + o});
        o += 0.5;
        // 42 rows of 0.5 make exactly 21. The second condition keeps a listing that ends on a full
        // page from opening an empty one, which would also disagree with Paginas.
        if (o >= 21 && i + 1 < linhas.size()) {
            fimPagina();
            o = 0;
            ++p;
            topoPagina();
        }
    }
    fimPagina();
    return p;
}

}  // namespace ListagemCobradores
