/*
 * Lays the e-mail recipients out as a paged list in a spool, and turns the same rows into text
 * bytes and back. For paper, the page count is worked out first because each footer states it; the
 * paginator then calls back to open and close pages while the row loop draws the cells. The text
 * form has no quoting, so the reader finds its fields by counting from both ends of a line.
 */
#include "communication/model/ListaEmail.h"

#include "core/listing/ComposicaoLista.h"
#include "core/listing/Paginador.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

namespace ListaEmail {

namespace {

using C = ComposicaoLista;
constexpr double PrimeiraLinha = 5.0;
constexpr double Passo = 0.5;

// Shared by the page count and the composing, so the total announced in the footers follows the
// same rules as the page breaks.
Paginador::Regras regras() { return {LinhasPagina, Passo, false}; }

}  // namespace

int Paginas(qsizetype linhas) { return Paginador::paginas(int(linhas), regras()); }

int Compor(const QList<Linha>& linhas, const Opcoes& o, const QString& spool,
           const std::function<void(qsizetype, qsizetype, int)>& progresso)
{
    const int total = Paginas(linhas.size());
    const QList<C::Coluna> colunas = {{QStringLiteral("Nº"), 1, 3},
                                      {QStringLiteral("Nome do Sócio"), 3, 11},
                                      {QStringLiteral("Endereço de Email"), 11, 20}};
    C c(o.cores, {o.fonte, qint16(Regional::roundHalfEven(o.tamanho)), o.negrito, o.italico}, spool);
    const auto inicio = [&](int pagina) {
        c.abrirPagina(pagina);
        c.titulo(pagina, Titulo, 1, 20, 3.5, QStringLiteral("Arial"));
        c.colunas(pagina, colunas);
    };
    const auto rodape = [&](int pagina, double y) {
        // The offset y is counted from the first row's top: after a full page of 42 rows it is 21,
        // which puts the footer at 26 cm.
        const double topo = PrimeiraLinha + y;
        c.dados(c.caixa(pagina, C::paginaDe(pagina, total), C::Direita, 15, 20, topo, topo + Passo));
    };

    return c.compor([&] {
        Paginador pag(regras(), inicio, rodape);
        pag.comecar();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            const double topo = PrimeiraLinha + pag.linha(), baixo = topo + Passo;
            const int p = pag.pagina();
            c.celula(p, l.numSocio.trimmed(), C::Centro, 1, 3, topo, baixo);
            c.celula(p, l.nome.trimmed(), C::Esquerda, 3, 11, topo, baixo);
            c.celula(p, l.email.trimmed(), C::Esquerda, 11, 20, topo, baixo);
            // Comes after the row's cells are drawn, since it may close the page. It is told
            // whether another row follows, so a list of exactly 42 rows stays on one page.
            pag.quebrar(i + 1 < linhas.size());
            if (progresso)
                progresso(i + 1, linhas.size(), pag.pagina());
        }
        return pag.terminar();
    });
}

QByteArray Exportar(const QList<Linha>& linhas)
{
    QByteArray out;
    for (const Linha& l : linhas)
        out += Cp1252::encode(QStringList{l.numSocio, l.nome, l.email, l.codInt, l.status}.join(u';')) + "\r\n";
    return out;
}

QList<Linha> Importar(const QByteArray& bytes)
{
    QList<Linha> linhas;
    QString texto = Cp1252::decode(bytes);
    texto.remove(u'\r');
    for (const QString& linha : texto.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = linha.split(u';');
        const qsizetype n = f.size();
        if (n < 5)
            continue;
        linhas.append({f[0].trimmed(), f.mid(1, n - 4).join(u';').trimmed(), f[n - 3].trimmed(), f[n - 2].trimmed(),
                       f[n - 1].trimmed()});
    }
    return linhas;
}

}  // namespace ListaEmail
