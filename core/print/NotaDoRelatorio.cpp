#include "core/print/NotaDoRelatorio.h"

#include <algorithm>

namespace NotaDoRelatorio {

namespace {

// Characters of such text that a centimetre of Arial 8 bold holds, a little
// short of the widest lines, so that a line is seldom printed smaller.
constexpr double CaracteresPorCm = 6.4;

}  // namespace

QStringList Linhas(const QString& nota, double largura)
{
    const qsizetype cabem = std::max<qsizetype>(10, qsizetype(largura * CaracteresPorCm));
    QStringList linhas;
    for (const QString& paragrafo : nota.split(u'\n', Qt::SkipEmptyParts)) {
        QString linha;
        for (const QString& palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            if (!linha.isEmpty() && linha.size() + 1 + palavra.size() > cabem) {
                linhas << linha;
                linha.clear();
            }
            linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
        }
        if (!linha.isEmpty())
            linhas << linha;
    }
    return linhas;
}

int Escrever(const QString& nota, const Lugar& lugar, const NovaPagina& novaPagina, const Linha& linha)
{
    const QStringList linhas = Linhas(nota, lugar.direita - lugar.esquerda);
    int pagina = lugar.pagina;
    double topo = lugar.topo;
    // The note whole where it fits; else from the top of the next page.
    const bool cabe = topo + double(linhas.size()) * Altura <= lugar.fundo + 1e-9;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if ((i == 0 && !cabe) || topo + Altura > lugar.fundo + 1e-9) {
            ++pagina;
            const double seguinte = novaPagina(pagina);
            // A page with no room for one line still takes one, rather than none ever.
            topo = std::min(seguinte, lugar.fundo - Altura);
        }
        linha(pagina, linhas[i], topo, topo + Altura);
        topo += Altura;
    }
    return pagina;
}

int PaginasAMais(const QString& nota, const Lugar& lugar, double topoSeguinte)
{
    return Escrever(
               nota, lugar, [&](int) { return topoSeguinte; }, [](int, const QString&, double, double) {}) -
           lugar.pagina;
}

}  // namespace NotaDoRelatorio
