#pragma once
// Receipts as print boxes. One receipt value (title, member, amount, payment
// mode and numbers, the documents it settled) is composed in the layouts the
// system prints: after a payment, two copies (original and duplicate) or
// three (with the accounting copy) on a page; and when reprinted from the
// register, one copy (two receipts to a page, optionally with the member's
// address), two copies or three copies. Every layout sits under the receipt
// page header "soccab2.inf" and repeats its top part on each page a receipt
// overflows to, with the carried total at the foot of the page it leaves.
//
// Vertical positions are kept in whole hundredths of a centimetre, so the
// page-break tests hold exactly at their bounds. The sentence is measured on
// the printer (printerMeasurer) in the layout's font.
#include "core/records/CoresListagem.h"

#include <QString>
#include <vector>

namespace ImpressaoRecibos {

inline const QString CabecalhoRecibos = QStringLiteral("soccab2.inf");

struct LinhaDocumento {
    QString Data;
    QString Descricao;
    QString NumDoc;
    double Valor = 0;
};

struct Recibo {
    QString Titulo;      // NumeracaoRecibos.Designacao
    QString NumRecibo;
    QString NumDocPag;   // the payment document number as entered
    QString Data;        // the payment date, "dd-mm-yyyy"
    QString NumSocio;
    QString Nome;
    QString Contribuinte;
    QString Morada;
    QString Localidade;
    QString Modo;        // the payment mode's name
    double Valor = 0;
    std::vector<LinhaDocumento> Linhas;
};

// How the receipt printed at payment and the reprint word the sentence.
struct FormaFrase {
    bool contribuinteSoComNumero = false;  // the taxpayer part only for a number above 0
    bool espacoAposContribuinte = false;   // ", Contribuinte nº " rather than ", Contribuinte nº"
    bool virgulaAntesDeEm = true;          // "), em " rather than ") em "
    bool extensoSoComEuro = false;         // the amount in words only when its currency text has "€"

    static FormaFrase Emissao() { return {}; }
    static FormaFrase Reimpressao(bool tresVias) { return {true, true, tresVias, true}; }
};

// Texts as the receipts read them from records: without trailing blanks; the
// number a text begins with, blanks before it skipped ("12abc" is 12, "abc" 0).
QString SemEspacosFinais(const QString& texto);
double NumeroInicial(const QString& texto);

// "    Recebemos do Sócio nº 007, Ana Silva, ... abaixo discriminados:"
QString Frase(const Recibo& r, const FormaFrase& forma);
// The title: the designation without trailing blanks, " Nº ", the number.
QString Titulo(const Recibo& r);

// The first line of `r` (1 for the first) whose amount is damaged; 0 when
// every line is sound. Such a receipt is neither printed nor sent: its total
// would stand beside a line that holds no amount.
int LinhaDanificada(const Recibo& r);

// The printable area of the paper, cm.
struct Papel {
    double largura = 20;
    double altura = 28.5;
};

// Each composes into the spool and returns the number of the last page.
// Raises VbError when the spool cannot be written.
qint16 ComporDuasVias(const Recibo& r, const CoresListagem& cores, const QString& spool);
qint16 ComporTresVias(const Recibo& r, const CoresListagem& cores, const Papel& papel, const QString& spool);

// Reprints of several receipts into one spool.
qint16 ReimprimirUmaVia(const std::vector<Recibo>& recibos, bool morada, const CoresListagem& cores,
                        const QString& spool);
qint16 ReimprimirDuasVias(const std::vector<Recibo>& recibos, bool morada, const CoresListagem& cores,
                          const QString& spool);
qint16 ReimprimirTresVias(const std::vector<Recibo>& recibos, const CoresListagem& cores, const QString& spool);

}  // namespace ImpressaoRecibos
