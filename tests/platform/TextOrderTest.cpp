#include "platform/grid/GridRules.h"
#include "platform/text/PackedRows.h"
#include "platform/text/TextOrder.h"

#include <gtest/gtest.h>

namespace {

// Names as an association holds them, in no order; "Alvaro" and "alvaro" are
// equal but for case: small letter first, or in their order where case does
// not count.
const QStringList Nomes{"Zeca", "Úrsula", "Álvaro", "Zé", "Alvaro", "Çarina", "", "Óscar", "alvaro", "Élio", "Ângela"};
const QStringList EmOrdem{"",     "alvaro", "Alvaro", "Álvaro", "Ângela", "Çarina",
                          "Élio", "Óscar",  "Úrsula", "Zé",     "Zeca"};

QStringList ordenados(const std::vector<int>& ordem, int primeira)
{
    QStringList r;
    for (const int i : ordem)
        r << Nomes[i - primeira];
    return r;
}

}  // namespace

TEST(TextOrder, TheGridsSortPutsAccentedNamesAmongTheirLetters)
{
    const GridRules::CellText coluna = [](int r, int) { return Nomes.value(r - 1); };
    PackedRows linhas;
    linhas.setCols(1);
    for (const QString& n : Nomes)
        linhas.appendRow({n});
    const int ultima = int(Nomes.size()) - 1;
    for (const int metodo : {GridRules::SortGenericAscending, GridRules::SortStringAscending}) {
        EXPECT_EQ(ordenados(GridRules::sortOrder(1, ultima + 1, 0, 0, metodo, coluna), 1), EmOrdem) << metodo;
        EXPECT_EQ(ordenados(GridRules::sortOrder(linhas, 0, ultima, 0, 0, metodo), 0), EmOrdem) << metodo;
    }
    EXPECT_EQ(ordenados(GridRules::sortOrder(linhas, 0, ultima, 0, 0, GridRules::SortGenericDescending), 0),
              QStringList(EmOrdem.rbegin(), EmOrdem.rend()));
    // Where case does not count, "Alvaro" and "alvaro" keep their order.
    QStringList semCaixa = EmOrdem;
    semCaixa.swapItemsAt(1, 2);
    EXPECT_EQ(ordenados(GridRules::sortOrder(1, ultima + 1, 0, 0, GridRules::SortStringNoCaseAscending, coluna), 1),
              semCaixa);
}

TEST(TextOrder, ComparesAsAPortugueseReaderReads)
{
    const struct {
        const char* a;
        const char* b;
        int semCaixa, comCaixa;  // the sign of compare(a, b) without and with regard to case
    } casos[] = {
        {"Álvaro", "Alvaro", 1, 1},   {"alvaro", "ALVARO", 0, -1},
        {"Çarina", "Carlos", -1, -1}, {"Carla", "Çarla", -1, -1},
        {"Zé", "Zeca", -1, -1},       {"Ana Maria", "Anabela", -1, -1},
        {"B", "Ba", -1, -1},          {"", "a", -1, -1},
        {"10", "9", -1, -1},          {"João", "Joao", 1, 1},
        {"Óscar", "zzzzzz", -1, -1},  {"ZZZZZZ", "zzzzzz", 0, 1},
        {"   Zeca", "Ana", -1, -1},   {"Maria-José", "Maria José", 1, 1},
    };
    const auto sinal = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : casos) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(sinal(TextOrder::compare(a, b)), c.semCaixa) << c.a << " / " << c.b;
        EXPECT_EQ(sinal(TextOrder::compare(b, a)), -c.semCaixa) << c.a << " / " << c.b;
        EXPECT_EQ(sinal(TextOrder::compare(a, b, Qt::CaseSensitive)), c.comCaixa) << c.a << " / " << c.b;
        // A key made once compares as the texts do.
        EXPECT_EQ(sinal(TextOrder::key(a).compare(TextOrder::key(b))), c.semCaixa) << c.a << " / " << c.b;
        EXPECT_EQ(sinal(TextOrder::key(a, Qt::CaseSensitive).compare(TextOrder::key(b, Qt::CaseSensitive))), c.comCaixa)
            << c.a << " / " << c.b;
    }
    QStringList nomes = Nomes;
    TextOrder::sort(nomes);
    EXPECT_EQ(nomes.mid(1, 2), (QStringList{"Alvaro", "alvaro"}));
    nomes.swapItemsAt(1, 2);
    EXPECT_EQ(nomes, EmOrdem);
}

TEST(TextOrder, ARangeOfLettersTakesTheirAccentedCapitals)
{
    for (const char* nome : {"Álvaro", "Ângela", "Élio", "Óscar", "Úrsula", "Çarina", "alvaro"})
        EXPECT_TRUE(TextOrder::within(QString::fromUtf8(nome), u"A", u"Z")) << nome;
    // Bounds included, whatever their case; a longer name lies past its bound.
    EXPECT_TRUE(TextOrder::within(u"b", u"A", u"B"));
    EXPECT_FALSE(TextOrder::within(u"Ba", u"A", u"B"));
    EXPECT_FALSE(TextOrder::within(u"Zeca", u"A", u"Z"));
    EXPECT_TRUE(TextOrder::within(u"ZÉ", u"", u"zzzzzz"));
    EXPECT_FALSE(TextOrder::within(u"", u"A", u"Z"));
}
