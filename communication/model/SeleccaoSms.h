#pragma once
// The recipients of the SMS windows: the selection of "Enviar SMS para o
// Telemóvel dos Sócios" by member number, category, collector, balance and
// e-mail; the birthday selection of "Enviar SMS de Feliz Aniversário"; and a
// member added by hand. Each gives grid rows; nothing is written.
//
// A birthday counts by its next occurrence from the first day of the range,
// so a range over New Year finds January birthdays with next year's date, age
// and stamp; someone born on 29 February has his birthday on 28 February in
// common years (as the birthday listings have it).
#include "platform/text/PackedRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace SeleccaoSms {

struct Linha {
    double codInt = 0;
    QString numSocio;   // right-trimmed
    QString nome;       // right-trimmed
    QString telemovel;  // cleaned (as typed when added by hand)
    bool valido = false;
    double saldo = 0;
    // Birthday rows only.
    QDate aniversario;
    int idade = 0;
    QString nascimento;  // "dd-mm-yyyy"
    QString carimbo;     // "yyyymmdd160500"; empty for today's birthdays
};

struct Criterios {
    double socioDe = 1, socioAte = 0;
    int categoriaDe = 1, categoriaAte = 30;
    int cobradorDe = 0, cobradorAte = 99;
    double saldoDe = 0, saldoAte = 999999;
    bool soSemEmail = true;
};

// Every member that passes, in file order. `progresso` hears (records read,
// records) on the calling thread as the reading goes on: after every record,
// or, for a member file long enough to be read in parts on a few threads,
// as the parts are done (the records read counted from the first without a
// gap). It returns false to stop: the rows of the records it was told of
// come back.
// A member whose balance cannot be known (Saldos, of the account totals) is in no range
// of balances: when he passes every other test his number goes to `semSaldo`,
// for the window to tell. When only members without an e-mail are asked for,
// a member whose record in "socsave2.dbf" is damaged (the file ends inside
// it, or its texts hold zeros: FichasSocios::SegundasDanificadas) is left
// out, his address unknown; when he passes every other test, `emailCortado`
// gets the message that names him. A member record whose texts hold zeros is
// none (FichasSocios::FichaDanificada).
QList<Linha> Consultar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso = {},
                       QStringList* semSaldo = nullptr, QString* emailCortado = nullptr);

// Where the selection window's grid shows a row's values.
struct ColunasGrelha {
    int colunas = 0;              // of the grid
    int saldo = 0, situacao = 0;  // the balance, and "1" (a valid number) or "0"
    QString valido, invalido;     // the mark of a valid number and of another
};
// The rows of Consultar as that grid shows them, packed for the grid to take
// whole: the number, the name, the mobile, its mark, CodInt, the balance in
// euros and the situation; the other cells empty.
PackedRows ConsultarGrelha(const Criterios& c, const ColunasGrelha& g,
                           const std::function<bool(qint64, qint64)>& progresso = {}, QStringList* semSaldo = nullptr,
                           QString* emailCortado = nullptr);

struct CriteriosAniversario {
    QDate de, ate;  // both included
    double socioDe = 1, socioAte = 0;
};

// The next birthday of someone born on `nascimento` ("dd-mm-yyyy") on or after
// `de` and on or before `ate`; none when it falls outside or the text is no date.
std::optional<QDate> ProximoAniversario(const QString& nascimento, const QDate& de, const QDate& ate);
// The delivery stamp of a birthday: empty on `hoje` (the message goes at once).
QString Carimbo(const QDate& aniversario, const QDate& hoje);

// The members with a birthday in the range, by birthday (file order within a day).
QList<Linha> ConsultarAniversarios(const CriteriosAniversario& c, const QDate& hoje);

// The member `codInt` chosen in the member search: none when his number is
// not a usable mobile number (the window then tells RecusaManual).
std::optional<Linha> Manual(double codInt);
inline const QString RecusaManual =
    QStringLiteral("Nº de telemóvel inválidol!\nCorrija a Ficha e Seleccione o Sócio novamente.");

// The date boxes of the birthday window, checked as the user leaves them.
inline const QString DataAnterior =
    QStringLiteral("Não pode enviar mensagens para aniversários anteriores ao dia actual.");
inline const QString MaisDe30Dias = QStringLiteral("Não pode enviar mensagens com mais de 30 dias de antecedência.");
struct Correccao {
    QString texto;     // what the box then holds
    QString mensagem;  // what the user is told
};
// Leaving either box: a text that is no date or a date before today becomes today.
std::optional<Correccao> SairData(const QString& caixa, const QDate& hoje);
// Leaving the second box, after the test above: more than 30 days after the
// first box becomes the last day of the current month.
std::optional<Correccao> SairDataFinal(const QString& primeira, const QString& segunda, const QDate& hoje);

// The first message of the birthday window.
QString MensagemAniversario();

}  // namespace SeleccaoSms
