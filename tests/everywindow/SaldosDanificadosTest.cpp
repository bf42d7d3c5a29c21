// Each shape of damage to the account files, on the readers that state a
// member's balance: the member sheet, the statement, soc331's letter and the
// e-mail's [Saldo], the payment window's members. The members the damage
// touches get no figure and the reason; every other member gets the figure of
// the sound folder. A member record cut is named by the lists of members.
#include "accounts/model/ExtractoConta.h"
#include "accounts/model/Recebimentos.h"
#include "collection/model/LetterComposer.h"
#include "communication/model/MensagemEmail.h"
#include "core/records/TabelaSaldos.h"
#include "listings/model/Listagens.h"
#include "members/model/VisualizarFicha.h"
#include "platform/regional/Cents.h"
#include "tests/support/PastaDanificada.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Picks the value paired with [Saldo] out of the words an e-mail can use. If the word is not
// there, the text returned matches neither an amount nor the damaged mark, so the caller's
// comparison fails.
QString saldoEmail(int k)
{
    for (const auto& [palavra, valor] :
         MensagemEmail::Valores(k, QString::number(k), QStringLiteral("Sócio %1").arg(k), QDate(2026, 6, 1)))
        if (palavra == u"[Saldo]")
            return valor;
    return QStringLiteral("(sem [Saldo])");
}

}  // namespace

// Crosses every shape of damage with members 1 to 8 and asks four readers about each. The list of
// touched members that comes with the damage decides which answer is right.
TEST(SaldosDanificados, EveryReaderStatesNoFigureForAMemberTheDamageTouches)
{
    for (const PastaDanificada::Dano& d : PastaDanificada::Danos()) {
        SCOPED_TRACE(d.qual);
        // A new folder for each shape, so that one damage never adds to another.
        PastaDanificada::Pasta p;
        d.fazer(p);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            const bool tocado = d.tocados.contains(k);
            // The expected amount comes from what the test folder says the member owes, in cents,
            // and not from one of the readers being checked.
            const QString figura = tocado ? ValorDanificado : MoedaCentimos(PastaDanificada::Deve(k, false));
            const std::optional<VisualizarFicha::Ficha> ficha = VisualizarFicha::LerFicha(k);
            // No sheet at all is accepted just for a touched member, whose record may have been
            // cut away. If there is a sheet, it must carry the expected figure or the damaged
            // mark.
            if (ficha) {
                EXPECT_EQ(ficha->Saldo, figura);
            } else {
                EXPECT_TRUE(tocado) << "a member record cut away is no sheet";
            }
            const ExtractoConta::Extracto e =
                ExtractoConta::Construir(k, QStringLiteral("01-01-2000"), QStringLiteral("31-12-2030"));
            // Holds both ways: a touched member must have a reason, and an untouched one must have
            // none.
            EXPECT_EQ(e.motivo.isEmpty(), !tocado) << e.motivo.toStdString();
            if (tocado) {
                EXPECT_EQ(e.Saldos, ValorDanificado);
            }
            // An empty refusal means that the letter may be written for this member.
            EXPECT_EQ(LetterComposer::Recusa(k, QString::number(k)).isEmpty(), !tocado);
            EXPECT_EQ(saldoEmail(k), figura);
        }
    }
}

// The list leaves out members who owe nothing, so absence has two meanings here: a zero balance
// for an untouched member, a cut record for a touched one. The two are checked apart.
TEST(SaldosDanificados, ThePaymentWindowListsEveryOtherMemberExactAndNamesTheRest)
{
    using namespace Recebimentos;
    for (const PastaDanificada::Dano& d : PastaDanificada::Danos()) {
        SCOPED_TRACE(d.qual);
        PastaDanificada::Pasta p;
        d.fazer(p);
        QString cortado;
        // Besides the rows, the call fills cortado with the text naming records that could not be
        // read.
        const QList<QStringList> linhas = SociosComSaldo(&cortado);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                            [&](const QStringList& l) { return l[SocioCodInt] == QString::number(k); });
            const bool listado = linha != linhas.end();
            if (d.tocados.contains(k)) {
                // No figure: shown as damaged, or, his record cut, named by it.
                if (listado) {
                    // The row stays in the list, but with the mark in place of an amount.
                    EXPECT_EQ((*linha)[SocioSaldo], ValorDanificado);
                } else {
                    EXPECT_TRUE(cortado.contains(QStringLiteral("registo nº %1 do ficheiro \"socsave.dbf\"").arg(k)))
                        << cortado.toStdString();
                }
                continue;
            }
            const qint64 deve = PastaDanificada::Deve(k, false);
            // Listed exactly when the balance is not zero, so a sound member who drops out because
            // of another's damage is caught.
            ASSERT_EQ(listado, deve != 0);
            if (listado) {
                // Deve is in cents while the window's text is made from euros, hence the
                // conversion first.
                EXPECT_EQ((*linha)[SocioSaldo], TextoValor(Cents::euros(deve)));
            }
        }
    }
}

TEST(SaldosDanificados, AMemberRecordCutIsNamedByTheListingAndNeverShown)
{
    const ConsultaSocios::Listagem* soc311 = Listagens::DaJanela(QStringLiteral("soc311"));
    ASSERT_NE(soc311, nullptr);
    // Limits wide enough to let all eight members through, as the pass without the cut proves. A
    // number missing from the second pass is then due to the cut.
    const ConsultaSocios::Valores abertura{{"Txt1", "1"},
                                           {"Txt2", "99999"},
                                           {"Combo2", ""},
                                           {"Combo3", "zzz"},
                                           {"Combo6", "00 - Secretaria"},
                                           {"Combo7", "99 - Último"},
                                           {"Txt9", "-999,00"},
                                           {"Txt10", "999,99"}};
    // The sound pass runs first, with the same limits and a folder of its own.
    for (const bool cortar : {false, true}) {
        SCOPED_TRACE(cortar);
        PastaDanificada::Pasta p;
        if (cortar)
            p.cortar(FichaSocio::fileName, -100);
        const ConsultaSocios::Resultado r = ConsultaSocios::Consultar(*soc311, abertura);
        QStringList numeros;
        for (int i = 0; i < r.linhas.rows(); ++i)
            numeros << r.linhas.text(i, soc311->colunaNumero);
        const QStringList todos{"1", "2", "3", "4", "5", "6", "7", "8"};
        // Taking 100 bytes off the end of the file damages the last record alone, so members 1 to
        // 7 remain and number 8 must not appear, not even with part of its data.
        EXPECT_EQ(numeros, cortar ? todos.first(7) : todos);
        EXPECT_EQ(r.cortado.isEmpty(), !cortar);
        if (cortar) {
            // The member left out is still reported, by record number and file, so the shorter
            // list does not pass for a complete one.
            EXPECT_TRUE(r.cortado.contains(u"o registo nº 8 do ficheiro \"socsave.dbf\": está cortado"))
                << r.cortado.toStdString();
        }
    }
}
