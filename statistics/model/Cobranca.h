#pragma once
// Debits collected and credits used (soc367a, soc367B): the documents of one
// range of dates, and the part of them settled by the payments of a second
// range, by description code. A payment's settlement lines follow one another
// from its PrimLinhaLiq; the walk over them takes every line that passes the
// line test (settled, dated in the documents' range) until the first such line
// of another payment, passing over the lines that fail the test.
//
// The lines are read once into an index of the lines that pass the test, so a
// payment costs one look-up plus the lines it adds, with exactly the result of
// walking the file line by line.
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"
#include "statistics/model/Leituras.h"

#include <QStringList>
#include <vector>

namespace Cobranca {

enum class Tipo {
    Debitos,  // soc367a: codes 1 to 20, Debito
    Creditos  // soc367B: codes 21 to 30, Credito
};

struct Intervalos {  // day numbers, both bounds included
    double documentosDesde = 0, documentosAte = 0, recebimentosDesde = 0, recebimentosAte = 0;
};

struct Figuras {  // by description code, 0 to 50 (soc367a) or 0 to 40 (soc367B)
    std::vector<double> valorDocumentos, registosDocumentos, valorCobrado, registosCobrado;
    Estatisticas::Deixados deixados;  // what could not be counted, named before the figures are shown
};

// `anulados`: the members' state is not looked at (Check1 ticked).
Figuras Calcular(Tipo tipo, const Intervalos& intervalos, bool anulados, const Estatisticas::Progresso& progresso = {});

// The grid's texts: 22 rows, 9 columns (soc367a) or 8 (soc367B), as opened.
QList<QStringList> GrelhaInicial(Tipo tipo, const std::vector<QString>& descricoes);
// The grid after a query: the figures, the percentages, the totals row, and
// without the rows whose description is blank.
QList<QStringList> Grelha(Tipo tipo, const std::vector<QString>& descricoes, const Figuras& figuras);

struct Datas {  // Txt1 to Txt4 as typed
    QString documentosDesde, documentosAte, recebimentosDesde, recebimentosAte;
};
// The one-page report of the grid's texts, without the rows that hold neither
// an amount nor a count.
Estatisticas::Documento Relatorio(Tipo tipo, const QList<QStringList>& grelha, const QString& titulo,
                                  const Datas& datas, const CoresListagem& cores);

}  // namespace Cobranca
