#pragma once
// The boxes of one printed report of the collection listings (documents to
// settle, collection maps, balance sheet), kept a page at a time: a page goes
// to the spool whole, after the folder's page header ("soccab.inf"), when the
// next one begins or the report ends. The same composer also runs only to
// count its pages, the total its footers announce: then nothing is kept.
//
// Paginar lays the rows down the pages: 0.5 cm a row, a page full once the
// place of the next row reaches the report's limit, each page closed by a
// line one empty row below its last row.
#include "core/print/CxTxt.h"

#include <QList>
#include <QString>
#include <functional>

class CaixasRelatorio {
public:
    // `escrever` false: the report is only laid out, to count its pages.
    explicit CaixasRelatorio(QString spool, bool escrever = true);

    // A box of page `pagina`, kept until the page is complete; while only
    // counting, a scratch box that goes nowhere.
    CxTxt& caixa(int pagina, const QString& texto, int alinhamento, double esquerda, double direita, double topo,
                 double baixo);
    // Begins page `pagina`: the page before goes to the spool, then the page header.
    void pagina(int pagina);
    // The boxes kept go to the spool.
    void despejar();

    // Where a report's rows lie, in centimetres below the place of a page's first row.
    struct Descida {
        double primeira = 0;   // the first row of page 1
        double seguintes = 0;  // the first row of every later page
        double limite = 20;    // a page is full once the next row's place reaches it
    };
    // Lays out rows 0..linhas-1: `topo(p)` begins page p; `linha(p, r, y)`
    // writes row r at y (it may move y down, for a group heading); `fecho(p, y,
    // ultima)` closes page p at y, one empty row below its last row. A full page
    // is closed even after the last row, which leaves a last page of headings
    // and its close alone. `progresso` runs after every row; false stops (0 is
    // returned). The pages laid out.
    static int Paginar(int linhas, const Descida& d, const std::function<void(int pagina)>& topo,
                       const std::function<void(int pagina, int linha, double& y)>& linha,
                       const std::function<void(int pagina, double y, bool ultima)>& fecho,
                       const std::function<bool(int feitas)>& progresso);

private:
    QString m_spool;
    bool m_escrever;
    QList<CxTxt> m_lote;
    CxTxt m_rascunho;
};
