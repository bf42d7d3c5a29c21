#include "accounts/model/ExtractoConta.h"

#include "core/records/LedgerRecords.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace ExtractoConta;

QStringList linha(const Extracto& e, size_t i, std::initializer_list<int> colunas)
{
    QStringList out;
    for (int c : colunas)
        out << e.linhas.at(i).value(c);
    return out;
}

}  // namespace

TEST(ExtractoConta, BroughtForwardRangeAndRunningBalance)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana Silva"));
    const int rui = b.member(QStringLiteral("Rui Conceição"));
    b.debit(ana, QStringLiteral("01-12-2024"), 10.0);
    b.credit(ana, QStringLiteral("15-12-2024"), 25.5);                                // in credit by 15,50 before the range
    const int late = b.debit(ana, QStringLiteral("31-03-2025"), 7.0, 3, QStringLiteral("S-1"));  // posted first, dated last
    b.debit(rui, QStringLiteral("01-02-2025"), 99.0);                                 // another member's
    const int first = b.debit(ana, QStringLiteral("01-01-2025"), 5.0, 1, QStringLiteral(" Q1 "));  // on Desde
    const int annulled = b.debit(ana, QStringLiteral("02-01-2025"), 40.0);
    b.annul(annulled);
    const int credit = b.credit(ana, QStringLiteral("01-01-2025"), 2.0);  // same day, later register
    b.debit(ana, QStringLiteral("01-04-2025"), 1000.0);                   // after Ate
    b.write();

    const Extracto e = Construir(ana, QStringLiteral("01-01-2025"), QStringLiteral("31-03-2025"));
    ASSERT_EQ(e.linhas.size(), 4u);
    EXPECT_EQ(linha(e, 0, {ColNumReg, ColDescricao, ColDebito, ColCredito, ColSaldo, ColDia}),
              (QStringList{"", "Saldo Anterior", "-15,50", "", "-15,50", ""}));
    EXPECT_EQ(linha(e, 1, {ColNumReg, ColData, ColDescricao, ColNumDoc, ColDebito, ColCredito, ColSaldo, ColCodigo, ColPago}),
              (QStringList{QString::number(first), "01-01-2025", "Quota", "Q1", "5,00", "0,00", "-10,50", "1", "0"}));
    EXPECT_EQ(linha(e, 2, {ColNumReg, ColDescricao, ColSaldo}),
              (QStringList{QString::number(credit), "Nota de Crédito", "-12,50"}));
    EXPECT_EQ(linha(e, 3, {ColNumReg, ColData, ColDescricao, ColNumDoc, ColSaldo}),
              (QStringList{QString::number(late), "31-03-2025", "Seguro Desportivo", "S-1", "-5,50"}));
    // The totals hold every valid movement up to Ate, those before Desde too.
    EXPECT_EQ((QStringList{e.DebitoT, e.CreditoT, e.Saldos}), (QStringList{"22,00", "27,50", "-5,50"}));

    // No movement in the range and nothing before: no rows, zeros.
    const Extracto vazio = Construir(ana, QStringLiteral("01-01-2020"), QStringLiteral("31-12-2020"));
    EXPECT_TRUE(vazio.linhas.empty());
    EXPECT_EQ((QStringList{vazio.DebitoT, vazio.CreditoT, vazio.Saldos}), (QStringList{"0,00", "0,00", "0,00"}));
}

TEST(ExtractoConta, MembersByNumberListAndNeighbours)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int sete = b.member(QStringLiteral("Sete"), QStringLiteral("7"));
    const int dez = b.member(QStringLiteral("Dez"), QStringLiteral("10"));
    const int nove = b.member(QStringLiteral("Nove"), QStringLiteral("9"));
    const int anulado = b.member(QStringLiteral("Anulado"), QStringLiteral("8"));
    b.cancel(anulado);
    b.write();

    struct Caso {
        const char* numero;
        int codInt;  // 0: not found
    };
    for (const Caso& c : {Caso{"7", sete}, Caso{"007", 0}, Caso{" 7", 0}, Caso{"10", dez}, Caso{"8", 0}, Caso{"", 0}}) {
        const std::optional<FichaSocio> s = SocioPorNumero(QString::fromLatin1(c.numero));
        EXPECT_EQ(s ? int(s->CodInt) : 0, c.codInt) << c.numero;
    }
    // Handed in, a cancelled member is shown all the same.
    ASSERT_TRUE(Socio(anulado));
    EXPECT_EQ(Socio(anulado)->Nome.trimmed(), QStringLiteral("Anulado"));
    EXPECT_FALSE(Socio(99));

    const std::vector<SocioLista> lista = ListaSocios();
    QStringList numeros;
    for (const SocioLista& s : lista)
        numeros << s.NumSocio;
    EXPECT_EQ(numeros, (QStringList{"7", "9", "10"}));
    EXPECT_EQ(Vizinho(lista, QStringLiteral("9"), 1)->CodInt, dez);
    EXPECT_EQ(Vizinho(lista, QStringLiteral("9"), -1)->CodInt, sete);
    EXPECT_FALSE(Vizinho(lista, QStringLiteral("10"), 1));
    EXPECT_FALSE(Vizinho(lista, QStringLiteral("7"), -1));
    EXPECT_FALSE(Vizinho(lista, QStringLiteral("8"), 1));
    (void)nove;
}

TEST(ExtractoConta, DescriptionsWithNulsAreRepairedAndListed)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.description(2, QString()).description(30, QStringLiteral("Acerto"));
    b.write();
    QByteArray bytes = folder.bytes(DescricaoMovimento::fileName);
    // Description 1: "Quota" then NULs; description 4: NULs around a word.
    bytes.replace(2, 50, QByteArray("Quota").leftJustified(50, '\0'));
    bytes.replace(3 * 128 + 2, 50, (QByteArray(3, '\0') + " Festa " + QByteArray(4, '\0')).leftJustified(50, ' '));
    const QByteArray depoisDe4 = bytes.mid(3 * 128 + 52);
    folder.writeBytes(DescricaoMovimento::fileName, bytes);

    const QStringList lista = RepararDescricoes();
    EXPECT_EQ(lista, (QStringList{"01 - Quota", "03 - Seguro Desportivo", "04 - Festa", "21 - Nota de Crédito",
                                  "22 - Crédito Extra", "30 - Acerto"}));
    const QByteArray depois = folder.bytes(DescricaoMovimento::fileName);
    EXPECT_EQ(depois.mid(2, 50), QByteArray("Quota").leftJustified(50, ' '));
    EXPECT_EQ(depois.mid(3 * 128 + 2, 50), QByteArray("Festa").leftJustified(50, ' '));
    EXPECT_EQ(depois.mid(3 * 128 + 52), depoisDe4);
}
