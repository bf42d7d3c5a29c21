#pragma once
// The mail merge of a circular letter: for each recipient a fresh copy of the
// letter with its keywords is given that member's values and printed, the
// association's page header over its first page when asked. The letter with
// its keywords stays in memory the whole run, so no member's values can reach
// another's letter and two workstations merging at once share no file; the
// working copy "circular.rtf" is written for the user and never read back.
//
// Printing goes one job per letter, in the order of the list; when the
// printer writes one file (PDF) the run is one job, each letter from a new
// page, since separate jobs would overwrite the file.
#include "communication/model/PalavrasChave.h"
#include "core/richtext/PaginasTexto.h"
#include "platform/Failure.h"

#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

namespace ImpressaoCircular {

inline const QString Circular = QStringLiteral("circular.rtf");

// Writes the letter as "circular.rtf" in the data folder.
Failure GravarCircular(const QTextDocument& carta);

// Where the letters go: the device of each print job; with `umDocumento` the
// whole run is one job on one device.
struct Destino {
    std::function<QPagedPaintDevice*()> trabalho;
    bool umDocumento = false;
};

struct Resultado {
    int cartas = 0;           // letters printed
    QStringList naoImpressas; // member numbers whose letter did not print
    QStringList semSaldo;     // member numbers left out: the letter states a balance theirs cannot be known
    QString avisoSemSocio;    // the ledger's movements of no member left out of the balances (Saldos)
    Failure falha;            // why the run stopped (the printer, the margins, its file not written whole)
};

// Merges and prints one letter per code of the list (a code of 0 or less gives
// none); a letter that states the balance (summed from the ledger up to
// `hoje`, Saldos::DoDiario) goes to no member whose balance cannot be known,
// who is named in semSaldo. A ledger, a letterhead or a picture of the
// letterhead that cannot be read throws before anything is printed; the ledger's movements of no member are handed to
// `avisar` before anything is printed too. `progresso` gets (rows done, rows)
// after each row and returns false to stop the run.
Resultado Imprimir(const QTextDocument& carta, const QList<double>& codigos, const PaginasTexto::Margens& margens,
                   bool cabecalho, const Destino& destino, const QDate& hoje,
                   const std::function<bool(int, int)>& progresso = {},
                   const std::function<void(const QString&)>& avisar = {});

// The preview's values: those of the member in record 1, the balance from his
// account totals.
PalavrasChave::Valores ValoresPrevisao(const QDate& hoje);

// The letter states the member's balance ("[Saldo]", any letter case).
bool DizSaldo(const QTextDocument& carta);
// What the user is told of the members left out as their balance cannot be known.
QString MensagemSemSaldo(const QStringList& numeros);

// What the user is told of the members whose letter did not print.
QString MensagemNaoImpressas(const QStringList& numeros);

}  // namespace ImpressaoCircular
