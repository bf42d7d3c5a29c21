#include "core/headers/ItemCabecalho.h"

#include <QString>
#include <cmath>

double relidoComPonto(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    // As the value was written: up to 15 significant digits, the comma as decimal separator.
    const QString escrito = QString::number(valor, 'g', 15).replace(u'.', u',');
    // Read back: a sign, digits, a full stop and more digits, an exponent; the comma ends the number.
    qsizetype fim = 0;
    auto digitos = [&] {
        while (fim < escrito.size() && escrito[fim].isDigit())
            ++fim;
    };
    if (fim < escrito.size() && (escrito[fim] == u'-' || escrito[fim] == u'+'))
        ++fim;
    digitos();
    if (fim < escrito.size() && escrito[fim] == u'.') {
        ++fim;
        digitos();
    }
    if (fim < escrito.size() && (escrito[fim] == u'e' || escrito[fim] == u'E')) {
        qsizetype expoente = fim + 1;
        if (expoente < escrito.size() && (escrito[expoente] == u'-' || escrito[expoente] == u'+'))
            ++expoente;
        if (expoente < escrito.size() && escrito[expoente].isDigit()) {
            fim = expoente;
            digitos();
        }
    }
    return escrito.left(fim).toDouble();
}

QString AvisoMedidasDanificadas(const QString& ficheiro)
{
    return QStringLiteral("O modelo \"%1\" tinha medidas ou tamanhos de letra inválidos, que foram corrigidos. "
                          "Confira o modelo antes de o gravar.")
        .arg(ficheiro);
}
