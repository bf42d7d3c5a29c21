// Breaking a text into lines by measuring it as it grows.
#include "core/print/QuebraTexto.h"
#include "tests/core/print/FakeMeasurer.h"

#include <gtest/gtest.h>

using namespace Impressao;

TEST(QuebraTexto, LinesEndAtTheLastSpaceBeforeTheWidth)
{
    FakeMeasurer medidor;  // 0.2 a character at 10 points: 10 characters reach 2.0
    // What follows the last full line comes back in resto, so "curto", 5 characters against the 10
    // that fill a line, gives no lines at all.
    const struct {
        QString texto;
        PalavraLonga palavra;
        QStringList linhas;
        QString resto;
    } casos[] = {
        {"curto", PalavraLonga::Inteira, {}, "curto"},
        {"um dois tres quatro", PalavraLonga::Inteira, {"um dois ", "tres "}, "quatro"},
        {"abcdefghijklm no", PalavraLonga::Inteira, {"abcdefghij"}, "klm no"},
        {"abcdefghijklm no", PalavraLonga::Cortada, {"abcdefghi"}, "jklm no"},
        {"um\rdois\ntres", PalavraLonga::Inteira, {"um"}, "doistres"},
        {"", PalavraLonga::Inteira, {}, ""},
    };
    // With a word longer than the width, Inteira leaves the tenth character, the one that reaches
    // 2.0, on the line, and Cortada moves it to the next. A carriage return ends a line; a line
    // feed is dropped, which joins "dois" to "tres".
    for (const auto& c : casos) {
        const TextoQuebrado q = QuebrarTexto(medidor, c.texto, 2.0, c.palavra);
        EXPECT_EQ(q.linhas, c.linhas) << c.texto.toStdString();
        EXPECT_EQ(q.resto, c.resto) << c.texto.toStdString();
    }
    medidor.broken = true;  // nothing measures: one line
    EXPECT_EQ(QuebrarTexto(medidor, "um dois tres quatro", 2.0, PalavraLonga::Inteira).resto, "um dois tres quatro");
}
