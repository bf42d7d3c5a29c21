#include "core/print/QuebraTexto.h"

#include "core/print/PlanoCaixa.h"

namespace Impressao {

TextoQuebrado QuebrarTexto(const TextMeasurer& medidor, const QString& texto, double largura,
                           PalavraLonga palavraLonga)
{
    TextoQuebrado q;
    QString linha;
    for (const QChar c : texto) {
        if (c == u'\n')
            continue;
        if (c == u'\r') {
            q.linhas << linha;
            linha.clear();
            continue;
        }
        linha += c;
        if (medidor.textWidth(linha).value_or(0) < largura)
            continue;
        // The last space before the character just added.
        const qsizetype espaco = linha.size() >= 2 ? linha.lastIndexOf(u' ', linha.size() - 2) : -1;
        if (espaco >= 0) {
            q.linhas << linha.left(espaco + 1);
            linha = linha.mid(espaco + 1);
        } else if (palavraLonga == PalavraLonga::Cortada && linha.size() >= 2) {
            // The part kept must print inside a box of this width, as the
            // renderer sets a text in it, so it is cut back to that room.
            qsizetype corte = linha.size() - 1;
            while (corte > 1 && medidor.textWidth(linha.left(corte)).value_or(0) + FolgaTexto >= largura)
                --corte;
            q.linhas << linha.left(corte);
            linha = linha.mid(corte);
        } else {
            q.linhas << linha;
            linha.clear();
        }
    }
    q.resto = linha;
    return q;
}

}  // namespace Impressao
