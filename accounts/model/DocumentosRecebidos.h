#pragma once
// The documents-received report: the payments received in a period, chosen by
// member category, member number, collector, payment mode and payment date,
// each followed by the documents it settled that fall within the document
// bounds (description and date), with the days each document was paid late.
// The ledger is read in record order; a payment's documents are its
// settlement lines from PrimLinhaLiq on, for as long as they name it.
//
// A payment with documents gives a payment row holding its first document,
// a document row for each further one and an empty separator row; a payment
// without listed documents gives its payment row alone.
#include "core/records/JuizoDiario.h"
#include "platform/grid/GridRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace DocumentosRecebidos {

// The texts of the query panel, as the user left them.
struct Pedido {
    QString modo1, modo2;            // Combo1, Combo2: payment modes 31 to 40
    QString desde1, ate1;            // payment dates
    QString socio1, socio2;          // member numbers
    QString categoria1, categoria2;  // Combo7, Combo8
    QString cobrador1, cobrador2;    // Combo5, Combo6
    QString descricao1, descricao2;  // Combo3, Combo4: document descriptions 1 to 30
    QString desde2, ate2;            // document dates
};

// The bounds of a query; each pair includes both ends.
struct Limites {
    double d1 = 0, d2 = 0;  // payment dates (day numbers)
    int m1 = 0, m2 = 0;     // payment modes
    double e1 = 0, e2 = 0;  // document dates
    int c1 = 0, c2 = 0;     // document descriptions
    int k1 = 0, k2 = 0;     // member categories
    int r1 = 0, r2 = 0;     // collectors
    double s1 = 0, s2 = 0;  // member numbers
};
// A date that is no date is day 0; a combo or number text that is no number gives 0.
Limites LimitesDe(const Pedido& pedido);

// The texts of the query panel when the window opens on `hoje`: payments from
// 1 January to today, documents from 1 January fifteen years back to 31
// December; member numbers from 1 to `ultimoSocio`. The combos are left empty.
Pedido PedidoInicial(const QDate& hoje, const QString& ultimoSocio);

// A date box's text on leaving it, as "dd-mm-yyyy": a text that is no date
// becomes 1 January of this year in a "Desde" box, today in an "Até" box.
QString DataCorrigida(const QString& texto, bool desde, const QDate& hoje);

// Raises a RaisedFailure naming the data file and the reason when it is there
// but cannot be opened (a missing one reads as empty): the window's load tells
// the user, and makes no query without it.
void ExigirFicheiro(const QString& nome);

struct Pagamento {
    QString data, numSocio, nome, modo, numDoc;
    double valor = 0;         // NaN when damaged (shown so, summed nowhere)
    double somaRecebida = 0;  // of the payments listed so far, this one included
    int codigo = 0;
};
struct Documento {
    QString data, descricao, numDoc;
    double valor = 0;                  // Debito - Credito; NaN when either is damaged
    std::optional<qint32> diasAtraso;  // none when the document's date is no date
    double somaDocumentos = 0;  // of the payment's documents listed so far
    int codigo = 0;
};
struct Linha {
    std::optional<Pagamento> pagamento;  // a payment row
    std::optional<Documento> documento;  // the payment row's first document, or a document row
    std::optional<double> acumulado;     // the running total of every payment's documents, on its last row
};

// The sixteen grid columns of a row.
constexpr int Colunas = 16;
QStringList TextosLinha(const Linha& linha);

// The same for the rows of one report, one after another. Amounts and days
// late repeat from row to row (a quota's value, a payment's), so the texts
// made lately are kept and shared instead of written out again.
class TextosLinhas {
public:
    // A row given as an rvalue gives its texts up instead of sharing them.
    QStringList operator()(Linha linha);

private:
    QString valor(double v, bool milhares);
    QString dias(qint32 d);
    struct Valor {
        quint64 bits = 0;
        bool milhares = false;
        QString texto;  // empty while unused
    };
    std::array<Valor, 512> m_valores;  // by the value's bits
    std::vector<QString> m_dias;       // by the number of days, from 0
};

// A listed payment whose amount is damaged shows "danificado" in its row and
// is left out of every figure of the totals alike, with the documents it
// settled: the count, the amount received, the average, the documents and
// their amount, the sums of its payment mode and of its documents'
// descriptions, the accumulated total. Such payments are counted apart, for
// the one message that tells them.
struct Totais {
    qint64 cobrancas = 0;   // T1
    double recebido = 0;    // T2
    qint64 documentos = 0;  // T3
    double abatido = 0;     // T4
    // By description code: the documents listed (1 to 30) and the payments (31 to 40).
    std::array<double, 41> porCodigo{};
    double media() const { return cobrancas ? recebido / double(cobrancas) : 0; }  // T5
    qint64 danificados = 0;  // listed payments whose amount is damaged
    // The movements the ledger's one judgement leaves out that may be
    // payments of the period: lost, cut or beyond the ledger's end, naming no
    // member, or with a payment's code and a status or date that cannot be
    // judged. Whether they were payments cannot be told, so they are not
    // listed; they are named by number.
    DeixadosDoDiario deixados;
};
// What the window tells of the `danificados` payments; empty for none.
QString MensagemDanificados(qint64 danificados);
// What the window tells of the movements left out; empty for none.
QString MensagemDeixados(const Totais& t);

// Receives the rows of one payment at a time, in report order; they are the
// receiver's to take (the query does not look at them again).
using Destino = std::function<void(std::vector<Linha>& linhas)>;
// Called every few thousand ledger records and at the end; false stops the query.
using Progresso = std::function<bool(qint64 lidos, qint64 total)>;

// Reads the descriptions, the member file, the collector assignments, the
// ledger and the settlement lines (missing files read as empty) and hands the
// rows over as they are found.
Totais Consultar(const Limites& limites, const Destino& destino, const Progresso& progresso = {});

// The description texts of codes 1 to 40 of "socdscr.dbf" (index 0 unused).
std::array<QString, 41> Descricoes();

// The list entries of the query panel: categories with a name ("01 - Efectivo"),
// and descriptions `primeiro` to `ultimo` whether named or not ("31-Numerário").
QStringList EntradasCategorias();
QStringList EntradasDescricoes(const std::array<QString, 41>& descricoes, int primeiro, int ultimo);

// The background of columns 7 to 12 of data rows 1 to `linhas` - 1: a colour
// that turns at every payment row (first 16443094, then 14545136, in turn),
// on every second row; none elsewhere.
constexpr quint32 CorA = 16443094, CorB = 14545136;
std::vector<std::optional<quint32>> CoresDocumentos(int linhas, const GridRules::CellText& texto);

// The totals of the summary panel from the summary grid: the debit
// descriptions (rows 1 to 20, column 1), the credits (rows 1 to 10, column 3)
// and the payment modes (rows 11 to 20, column 3); cells that are no number
// add nothing.
struct Resumo {
    double debitos = 0, creditos = 0, recebimentos = 0;
};
Resumo Resumir(const GridRules::CellText& grid2);

}  // namespace DocumentosRecebidos
