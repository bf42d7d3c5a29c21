// Each shape of damage to the account files, on the readers that state a
// member's balance: the member sheet, the statement, soc331's letter and the
// e-mail's [Saldo]. The members the damage touches get no figure and the
// reason; every other member gets the figure of the sound folder.
#include "accounts/model/ExtractoConta.h"
#include "collection/model/LetterComposer.h"
#include "communication/model/MensagemEmail.h"
#include "core/records/TabelaSaldos.h"
#include "members/model/VisualizarFicha.h"
#include "platform/regional/Cents.h"
#include "tests/support/PastaDanificada.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

QString saldoEmail(int k)
{
    for (const auto& [palavra, valor] :
         MensagemEmail::Valores(k, QString::number(k), QStringLiteral("Sócio %1").arg(k), QDate(2026, 6, 1)))
        if (palavra == u"[Saldo]")
            return valor;
    return QStringLiteral("(sem [Saldo])");
}

}  // namespace

TEST(SaldosDanificados, EveryReaderStatesNoFigureForAMemberTheDamageTouches)
{
    for (const PastaDanificada::Dano& d : PastaDanificada::Danos()) {
        SCOPED_TRACE(d.qual);
        PastaDanificada::Pasta p;
        d.fazer(p);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            const bool tocado = d.tocados.contains(k);
            const QString figura = tocado ? ValorDanificado : MoedaCentimos(PastaDanificada::Deve(k, false));
            const std::optional<VisualizarFicha::Ficha> ficha = VisualizarFicha::LerFicha(k);
            if (ficha) {
                EXPECT_EQ(ficha->Saldo, figura);
            } else {
                EXPECT_TRUE(tocado) << "a member record cut away is no sheet";
            }
            const ExtractoConta::Extracto e =
                ExtractoConta::Construir(k, QStringLiteral("01-01-2000"), QStringLiteral("31-12-2030"));
            EXPECT_EQ(e.motivo.isEmpty(), !tocado) << e.motivo.toStdString();
            if (tocado) {
                EXPECT_EQ(e.Saldos, ValorDanificado);
            }
            EXPECT_EQ(LetterComposer::Recusa(k, QString::number(k)).isEmpty(), !tocado);
            EXPECT_EQ(saldoEmail(k), figura);
        }
    }
}
