#include "core/print/QuebraTexto.h"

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
            q.linhas << linha.left(linha.size() - 1);
            linha = linha.right(1);
        } else {
            q.linhas << linha;
            linha.clear();
        }
    }
    q.resto = linha;
    return q;
}

}  // namespace Impressao
