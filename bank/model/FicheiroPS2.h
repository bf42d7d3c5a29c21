#pragma once
// The PS2 file of direct-debit orders handed to the bank: one header "PS21" with
// the association's NIB and the operation, one detail "PS22" for each accepted
// row in the list's order, one trailer "PS29" with their count and total. Every
// line holds exactly 80 characters of Windows-1252 and ends in CR LF; numbers are
// right-aligned and zero-filled, references left-aligned and blank-filled,
// amounts in whole cents.
//
// The file is built whole before anything is written: a refusal or a failed
// write leaves any existing file as it was.
#include "bank/model/LinhaDebito.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace FicheiroPS2 {

// The save dialog of "Exportar Ficheiro".
inline const QString TituloDialogo = QStringLiteral("Indique o nome do ficheiro e onde o guardar.");
inline const QString Extensao = QStringLiteral("ps2");
inline const QString Filtro = QStringLiteral("ps2");
inline const QString NomeProposto = QStringLiteral("Soc_deb.ps2");

inline const QString MensagemCabecalho = QStringLiteral("Verifique os dados da colectividade e da transação");
inline const QString MensagemNIB = QStringLiteral("Nib Inválido");

constexpr int Comprimento = 80;

// The association's fields and the operation, as typed in the window.
struct DadosOperacao {
    QString Operacao;  // "61-Quota": the code is its first two characters
    QString CodBanco;
    QString CodBalcao;
    QString NumConta;
    QString DigitosControlo;
    QString CodMoeda;
    QString DataOperacao;  // a date as typed ("01-03-2026"), written yyyymmdd
    QString RefOperacao;
    // The creditor code the rows' company references were computed from.
    QString CodEntidadeCredora;
};

struct Resultado {
    QByteArray bytes;  // the whole file
    QString recusa;    // when not empty: why there is no file, ready to show
};

// Why no file can be made for the association's settings in `dados`: its
// NIB or the creditor code missing, blank or zeros (DefinicoesPS2::EmFalta),
// named in one message; empty when both are set.
QString SemDefinicoes(const DadosOperacao& dados);

// The file for these rows, or the refusal: the settings SemDefinicoes
// refuses, a header that is not exactly 80
// characters (a field longer or shorter than its width, an operation date that
// is no date), an accepted row whose NIB is not 21 digits or whose amount is
// outside 0,01 to 99.999.999.999,99, or a total beyond 13 digits of cents.
Resultado Construir(const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas);

// "Exportar Ficheiro" once the save dialog has given `nomeFicheiro`: builds the
// file and saves it whole over any file of that name. Returns the message to
// show: empty when the file was written, or when the name is blank (the dialog
// was cancelled) after settings and a header that passed.
QString Exportar(const QString& nomeFicheiro, const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas);

}  // namespace FicheiroPS2
