#pragma once
// The demo association's designs, written into the current folder by the
// designers' own writers: the page header of listings ("soccab.inf", the
// association's name in a frame), the receipts' header ("soccab2.inf") and the
// letterhead of the payment requests ("soccab3.inf", with the letters'
// settings: a payment-reference entity and the association's account), the
// member sheet ("socficha1.inf", also model 1 of the sheets' mass printing) and
// model 1 of the card, label, envelope and annual-quota sticker printing. Also
// the plain picture the payment requests show beside a payment reference
// (drawn only under a GUI application, which text drawing needs).
#include "core/records/DadosColectividade.h"

namespace DemoData {

// The file names of the card, label, envelope and sticker designs (model 1 of each mode).
inline const QString DesenhoCartao = QStringLiteral("soccrd1.inf");
inline const QString DesenhoEtiqueta = QStringLiteral("soceti1.inf");
inline const QString DesenhoEnvelope = QStringLiteral("socenv1.inf");
inline const QString DesenhoVinheta = QStringLiteral("socquotaanual1.inf");

// False when a file could not be written; `what` then names it.
bool writeDesigns(const DadosColectividade& colectividade, QString* what);

}  // namespace DemoData
