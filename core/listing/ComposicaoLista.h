#pragma once
// The frame every printed list of rows shares, so that each list states only
// its own boxes: the boxes gathered and written to the spool a page at a time;
// every page opened with the association's page header "soccab.inf", then its
// title (14 points, in the title colour on white) and its column headings
// (Arial 10 bold, centred, framed, in the fixed text's colours); rows and
// footers in the data colours and the font chosen in the print panel. A list
// that cannot be written whole never reaches the preview: on a failure the
// spool is closed and deleted before the failure goes on to the caller.
//
//   ComposicaoLista c(cores, letra, spool);
//   return c.compor([&] {
//       Paginador p(regras, [&](int pagina) { c.abrirPagina(pagina); c.titulo(...); c.colunas(...); }, rodape);
//       ... c.celula(p.pagina(), texto, ...) for each row, then p.quebrar(...)
//       return p.terminar();
//   });
#include "core/print/CxTxt.h"
#include "core/records/CoresListagem.h"

#include <QList>
#include <QString>
#include <functional>

class ComposicaoLista {
public:
    enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };
    static constexpr qint16 Sim = -1;  // a box flag set

    // The font of the rows, at a whole size (each list rounds the panel's size its own way).
    struct Letra {
        QString nome;
        qint16 tamanho = 8;
        bool negrito = false;
        bool italico = false;
    };
    struct Coluna {
        QString titulo;
        double esquerda = 0, direita = 0;
    };
    // The headings' frame is the fixed text's border colour over the background
    // picture, save on the lists that name the data's border or no picture.
    struct Cabecalhos {
        double topo = 4.5;
        bool rebordoDados = false;
        bool semFundo = false;
    };

    ComposicaoLista(const CoresListagem& cores, Letra letra, QString spool);

    // A box of page `pagina` in the default font and colours, to be dressed by the caller.
    CxTxt& caixa(int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                 double baixo);
    // `c` in the data colours and the rows' font.
    CxTxt& dados(CxTxt& c) const;
    // A framed box of a row.
    CxTxt& celula(int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                  double baixo);

    // What is gathered goes to the spool; then page `pagina`'s header design.
    void abrirPagina(int pagina);
    // The title, centred, one centimetre high.
    void titulo(int pagina, const QString& t, double esquerda, double direita, double topo, const QString& fonte,
                bool negrito = true);
    // The column headings, half a centimetre high.
    void colunas(int pagina, const QList<Coluna>& colunas, const Cabecalhos& estilo);
    void colunas(int pagina, const QList<Coluna>& colunas);
    // The footer's page line, "Página Nº p de t".
    static QString paginaDe(int pagina, int total);

    // Runs the composition `corpo`, which returns the pages laid out, and
    // writes what it left gathered. Raises VbError when the spool cannot be
    // written; the spool is then deleted.
    int compor(const std::function<int()>& corpo);

private:
    void despejar();

    const CoresListagem& m_cores;
    Letra m_letra;
    QString m_spool;
    QList<CxTxt> m_lote;
};
