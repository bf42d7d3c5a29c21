#pragma once
// The one-page form with which an account holder authorises the bank to pay
// the association's direct debits: holder and bank details, the authorisation
// text, the NIB and the ADC reference in digit boxes, and spaces for the bank's
// confirmation and the holder's signature. Composed as print boxes from the
// texts the bank-data window shows, saved or not.
#include "core/records/CoresListagem.h"

#include <QString>

namespace AutorizacaoDebito {

inline const QString Titulo = QStringLiteral("Autorização de Débito em Conta - Quotas");

struct Dados {
    QString Titular, TitMora, TitLoca;
    QString Banco, Agencia, BnkPostal;
    QString CodBanco, CodBalcao, NumConta;
    QString Referencia;  // the ADC reference
};

// Composes the form into a new spool (page 1). Raises VbError when the spool
// cannot be written; the spool is then deleted.
void Compor(const Dados& dados, const CoresListagem& cores, const QString& spool);

}  // namespace AutorizacaoDebito
