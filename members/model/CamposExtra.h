#pragma once
// The fifteen extra member fields: their definitions in "subficha.par", each
// member's values in "SOCSUB.DBF", and one rule per kind of field (text, date,
// time, number, currency) for how a value is written when its box is left,
// how it is shown in a listing and how it is read back as a number. Numbers
// and amounts follow the regional profile: "1.234,50" and "1.234,50 €".
#include "core/files/Snapshot.h"
#include "core/records/FichaSocio.h"
#include "platform/Failure.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace CamposExtra {

constexpr int Campos = SubFichaSocio::Campos;
using Valores = std::array<QString, Campos>;

// The fifteen definitions within their ranges (LerDefinicoesSubFicha), their
// titles without trailing blanks; a missing file or record reads as a blank
// text field.
std::array<CampoSubFicha, Campos> Definicoes();

// A number as the boxes hold it, in the number or the currency form; none for
// any other text.
std::optional<double> LerNumero(const QString& texto);
// The time of day of a text that reads as a time (or a date and time) as
// "hh:mm:ss"; none for any other text.
std::optional<QString> LerHora(const QString& texto);

QString FormatarNumero(double valor);  // "1.234,50"
QString FormatarMoeda(double valor);   // "1.234,50 €"

// What a box of kind `tipo` holds once the user leaves it: a date that is no
// date becomes `hoje`; a time stays unless it reads as one; a number or an
// amount that is no number becomes 0 in the number form.
QString AoSair(int tipo, const QString& texto, const QDate& hoje);

// The value as a listing shows it: text as stored; a date "dd-mm-yyyy"; a time
// "hh:mm:ss"; a number and an amount in their forms; otherwise as stored.
QString Mostrado(int tipo, const QString& valor);

// The member's values, trailing blanks removed. The record as read goes to
// `lido`, for the save to check that no other workstation changed it meanwhile.
// A damaged record (cut, or its texts with zeros) raises, naming it
// (RegistosSocio::Danificado).
Valores Ler(double codInt, RecordSnapshot* lido = nullptr);

// Writes the member's record: Reservado 0 and the values cut to 100
// characters. A member code of 0 or less is refused; a failed write leaves the
// file as it was; either way the reason comes back.
[[nodiscard]] Failure Gravar(double codInt, const Valores& valores);

}  // namespace CamposExtra
