#pragma once
// A receipt of the register sent to the member as an HTML e-mail: the
// association's letterhead and logo, the title, the date in words, the
// receipt's sentence (the amount always in words) and its lines.
//
// Every text taken from the records (association, member, descriptions,
// numbers) is escaped, so a name with "&" or "<" shows as typed and cannot
// open an element. The head declares UTF-8, the charset the message is sent in.
//
// The typed address is checked before anything is sent or stored: one
// address of the plain form, no control characters, at most 100 characters
// (the width of FichaSocio2.Email).
#include "accounts/model/ImpressaoRecibos.h"
#include "core/records/DadosColectividade.h"
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QString>

namespace ReciboEmail {

inline const QString LogoMail = QStringLiteral("LOGOMAIL.JPG");
inline const QString Logo = QStringLiteral("Logo.JPG");
constexpr int MaxEndereco = 100;

// Record 1 of "socent.dbf", every text trimmed; empty texts when the file or
// the record is missing.
DadosColectividade LerColectividade();

// "&", "<", ">" and '"' as entities.
QString Escapar(const QString& texto);

// The receipt's sentence as the e-mail words it (no comma before "em").
QString Frase(const ImpressaoRecibos::Recibo& r);
// The designation without trailing blanks, " Nº ", the receipt number.
QString Assunto(const ImpressaoRecibos::Recibo& r);
// The whole HTML message; `logo` is the logo's path, or empty to leave the
// picture out. The path is put as it is: the sending replaces it with its
// "cid:" reference.
QString Mensagem(const ImpressaoRecibos::Recibo& r, const DadosColectividade& d, const QString& logo);

// The logo to embed: "LOGOMAIL.JPG" of the data folder, made once as a copy
// of "Logo.JPG" and never refreshed. The path is the current folder, a
// separator and "LOGOMAIL.JPG"; empty when neither picture exists.
QString CaminhoLogo();

// Trimmed and lower-cased, as the address is sent and stored.
QString Normalizar(const QString& endereco);
// Empty when `endereco` (normalised) may be sent; else why not.
Failure ValidarEndereco(const QString& endereco);
// The member's stored address, normalised; empty when there is no record.
// Empty too when his record of "socsave2.dbf" is damaged (cut at the file's
// end, or its texts hold zeros: RegistosSocio::Danificado): `danificado` then
// gets the message naming it.
QString EmailDaFicha(double codInt, QString* danificado = nullptr);
// Stores `endereco` in the member's FichaSocio2 (the whole record rewritten,
// its other fields as they were), under the shared-workstation lock, through
// RegistosSocio::GravarRegisto: a damaged record is not written over. A
// refusal names the file and the reason; nothing is written then.
[[nodiscard]] Failure GuardarEmail(double codInt, const QString& endereco, Servidor::AvisoEspera* aviso = nullptr);

}  // namespace ReciboEmail
