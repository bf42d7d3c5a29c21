#pragma once
// Laying a layout design out on paper, document after document: the first at
// the design's Left and top, NcardH documents a row with DistHor between
// them, NcardV rows a page with DistVert between rows. Every item becomes one
// print box placed relative to its document; later items lie over earlier
// ones. Three settings differ in what the items print (Modo), and the card
// backs run mirrored: from a start at the right, leftwards.
//
// A page is begun only by a document placed on it: the job's pages are the
// page of the last document placed (1 when none was placed).
//
// Given the sheet of paper, a document whose centre is off it (a design
// whose cards run off the paper) is not placed: it gets no box, the
// slot still advances, and the job counts it as not placed, so that only the
// documents placed count as printed. A document placed that runs past the
// paper's edge prints cut: the job counts those too, so that the user is told
// before the cards are wasted.
//
// A card model is one run over two sides: its front and its back, printed in
// two jobs (or the back after each front). When either side states the
// member's balance ("Saldo c/c"), no side places a document for a member whose
// balance cannot be known (Saldos::DasContas, read once a job): he takes no
// slot in the front job, the back job or the test sheet, so that every back
// stays behind its own front, and the job names him for the window to tell.
//
// Every picture a document prints is read before it is placed
// (ImagensDoTrabalho): a member whose card on either side would go out
// without a picture or photo that is there but cannot be read takes no slot
// and is named with the file; a missing picture prints nothing, as before.
//
// A failure to read a file or to append a box raises VbError; the spool
// append has then deleted the partial spool.
#include "core/print/CxTxt.h"
#include "core/sheets/CodigosCampo.h"
#include "core/sheets/ItemModelo.h"
#include "layouts/model/ContadorImpressao.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace ComposicaoModelos {

enum class Modo {
    Impressao,  // mass printing: codes replaced (500 passes), the card colour printed
    Teste,      // the designer's test sheet: 100 passes, dates trimmed, kinds trimmed at both ends
    Proposta,   // blank proposals: texts as designed, no card colour, no member photo
};

// The document's place on the paper, as the "MED" record gives it.
struct Geometria {
    double Left = 0, top = 0, Width = 0, Height = 0, DistHor = 0, DistVert = 0;
    qint16 NcardH = 0, NcardV = 0;
};

// The sheet of paper in centimetres, as boxes are placed: from the top-left
// corner of the printable area, so that its left and top are minus the margins.
using PapelCm = std::optional<QRectF>;

class Folha {
public:
    // `x0` is where each row starts; `espelhada` runs the rows leftwards;
    // `papel` the sheet the documents must lie on (none: every one is placed).
    Folha(const QString& spool, Modo modo, double x0 = 0, bool espelhada = false, PapelCm papel = {});

    // Places the design in the current slot for `socio` (none for proposals);
    // false when it would not lie on the sheet, and nothing was written. A
    // "MED" record sets the geometry the next advance uses.
    bool colocar(const QList<ItemModelo>& itens, const CodigosCampo::Socio* socio = nullptr);
    // The next slot, by the geometry of the design placed last.
    void avancar();
    // The boxes `colocar` would write for the design in the current slot.
    QList<CxTxt> caixas(const QList<ItemModelo>& itens, const CodigosCampo::Socio* socio = nullptr) const;

    int pagina() const { return m_pagina; }
    int colocados() const { return m_colocados; }
    int naoColocados() const { return m_naoColocados; }
    // Of the documents placed, those the paper's edge cuts.
    int cortados() const { return m_cortados; }
    // The page of the last document placed; 1 when none was.
    int paginas() const { return m_ultimaPagina; }

private:
    bool noPapel(const ItemModelo& documento) const;
    bool cortadoPeloPapel(const ItemModelo& documento) const;

    QString m_spool;
    Modo m_modo;
    double m_x0;
    bool m_espelhada;
    PapelCm m_papel;
    Geometria m_g;
    double m_x, m_y = 0;
    int m_noRegisto = 0, m_linhas = 0, m_pagina = 1, m_ultimaPagina = 1, m_colocados = 0, m_naoColocados = 0,
        m_cortados = 0;
};

// The back of the cards lies behind its front when the sheet is turned over:
// each row starts at the printable width less the card and both margins.
double InicioEspelhado(double larguraImprimivel, const Geometria& g);
// The geometry a design's "MED" record gives (zeros without one).
Geometria GeometriaDe(const QList<ItemModelo>& itens);
// Whether a text item of the design states the member's balance.
bool DizSaldo(const QList<ItemModelo>& itens);

// The two sides of one model: the front (the mode's design) and the card's
// back (empty for a mode without one, or a back not yet drawn).
struct Modelo {
    Modelo(QList<ItemModelo> daFrente = {}, QList<ItemModelo> doVerso = {})
        : frente(std::move(daFrente)), verso(std::move(doVerso))
    {}
    QList<ItemModelo> frente, verso;
};
// The design file of the other side of a card model ("SocCrd3.inf" and
// "SocCardVerso3.inf" each give the other); empty for a design of no card.
QString OutroLado(const QString& ficheiro);
// The design of the other side of design file `ficheiro`; empty for none.
QList<ItemModelo> LerOutroLado(const QString& ficheiro);

// A mass-printing job on the sheet `papel`: the members by CodInt in the
// selection's order, each `copias` times; a member cancelled or with a CodInt
// below 1 takes no slot, nor does one whose balance either side of the model
// would state and cannot be known. Returns what to count for each document
// placed on the sheet (to be applied only when the printer took the job), how
// many could not be placed, how many of those placed the paper's edge cuts,
// the pages, and who was left out for his balance.
struct Trabalho {
    int paginas = 1;
    ContadoresImpressao::Contagens contagens;
    int naoColocados = 0;
    int cortados = 0;
    QStringList semSaldo;  // member numbers, in the selection's order
    // Members left out as a picture or photo of their documents cannot be
    // read: each member's number with the failure that names the file.
    QList<std::pair<QString, QString>> semImagem;
    // The members whose documents took slots, once each, in order: the back
    // job of this front places exactly these (ComporVersoDaFrente).
    QList<qint64> naFolha;
};
// The one message of the members `semImagem` left out: each failure with the
// members it left out, the first MaximoNomeados (Saldos) named, then how many
// more. Empty when none was.
QString MensagemSemImagem(const QList<std::pair<QString, QString>>& semImagem);
using Progresso = std::function<void(qint64 feitos, qint64 total)>;

// Front job: the model's front for each member and, `comVerso`, its back in
// the next slot after it; a member counts when his front was placed.
Trabalho ComporFrente(const QList<qint64>& codigos, int copias, const Modelo& modelo, bool comVerso,
                      const QString& spool, const Progresso& progresso = {}, const PapelCm& papel = {});
// Back job: the model's backs mirrored from the printable width.
Trabalho ComporVerso(const QList<qint64>& codigos, int copias, const Modelo& modelo, double larguraImprimivel,
                     const QString& spool, const Progresso& progresso = {}, const PapelCm& papel = {});
// The back job of the front job `frente`, each member `copias` times as the
// front had them: exactly the members it placed, in its order, so every back
// lies behind its own front. A member the front placed whose documents could
// not be placed now (his balance, a picture, his file changed) refuses the
// whole job, naming him and why: every back after his would lie behind
// another member's front. One the front left out stays out, told no more.
Trabalho ComporVersoDaFrente(const Trabalho& frente, int copias, const Modelo& modelo, double larguraImprimivel,
                             const QString& spool, const Progresso& progresso = {}, const PapelCm& papel = {});
// The designer's test sheet of `itens`, one side of a model whose other side
// is `outroLado` (`itens` must hold the document's "MED" first): the first
// valid members of the member file (when either side states the balance,
// those whose balance can be known), one sheet at most.
int ComporTeste(const QList<ItemModelo>& itens, const QList<ItemModelo>& outroLado, const QString& spool);
// `quantas` blank proposals (none for 0 or less); `progresso` gets (placed, quantas) after each.
int ComporPropostas(const QList<ItemModelo>& itens, int quantas, const QString& spool, const Progresso& progresso = {});

}  // namespace ComposicaoModelos
