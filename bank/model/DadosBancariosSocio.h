#pragma once
// The rules of the member bank-data window: how a typed NIB is graded, the
// member's direct-debit authorisation reference (ADC), and the creditor
// entity code it is computed from (record 6 of "Soc814.db_", shared with the
// PS2 export, asked for while it was never set).
#include <QString>
#include <optional>

namespace DadosBancariosSocio {

inline const QString PerguntaCredor = QStringLiteral(
    "Indique o código da entidade credora atribuido pelo seu banco aquando a adesão de débitos directos.");
inline const QString TituloCredor = QStringLiteral("Código da Entidade Credora");
inline const QString CredorInvalido = QStringLiteral("O Código fornecido é inválido e o Campo ADC estará incorrecto");
inline const QString NIBCorrecto = QStringLiteral("NIB Correcto");
inline const QString NIBIncorrecto = QStringLiteral("NIB Incorrecto");

// What the window shows for a result of nibS::ValidaNIB: the state label and,
// for an invalid NIB, the message and its title.
struct Graduacao {
    bool correcto = false;
    QString mensagem;
    QString titulo;
};
Graduacao Graduar(int resultadoValidaNIB);

// The creditor code as record 6 holds it (trimmed); none when it was never
// written, is blank or zeros, or is not a number.
std::optional<QString> CodigoCredor();
// An answer to the creditor prompt is a code when it is one to six digits.
bool CodigoCredorValido(const QString& resposta);
// Writes the code into record 6, the other five records kept (a whole-file
// save); false, with the file as it was, when it failed.
[[nodiscard]] bool GravarCodigoCredor(const QString& codigo);

// The member's ADC reference: "1", the code in eight digits, two check digits
// over the creditor code; the reference the PS2 export writes for him.
QString RefADC(const QString& codigoCredor, double codInt);

}  // namespace DadosBancariosSocio
