#pragma once
// The counters of the data folder: the last number issued (movements,
// settlement lines, receipts) or the highest in use (internal codes). A stored
// counter is checked before it is used: finite, whole, not negative, below
// 2^31 (record numbers are 32-bit), and never behind the file it numbers. A
// damaged counter gets a clear message and nothing is written.
#include "core/server/FileLock.h"
#include "platform/Failure.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <optional>

class RecordFile;
struct NumeracaoRecibos;

namespace Contadores {

// The stored value as a whole number, checked on the stored double itself,
// before any conversion; none when it is not finite, not whole, negative or
// 2^31 or more.
std::optional<qint32> ValorValido(double guardado);

// "O contador do ficheiro "sochisreg.db_" está danificado (valor guardado: nan). ..."
Failure Danificado(const QString& ficheiro, const QString& guardado);
Failure Danificado(const QString& ficheiro, double guardado);
// The counter says fewer than the records its file already holds.
Failure Atrasado(const QString& ficheiro, qint64 valor, const QString& numerado, qint64 registos);
// The counter has reached the last number a record can have.
Failure Esgotado(const QString& ficheiro);

// Record 1 of a counter file, held under an exclusive operating-system lock on
// that file for the object's lifetime, so that issuing a number (read, check,
// write back) is one step for every process on every workstation.
class ContadorBloqueado {
public:
    explicit ContadorBloqueado(const QString& ficheiro);
    ContadorBloqueado(const ContadorBloqueado&) = delete;
    ContadorBloqueado& operator=(const ContadorBloqueado&) = delete;

    // Why the counter could not be opened or locked (empty when it was).
    const Failure& falha() const { return m_falha; }
    // The first `bytes` bytes of record 1, zeros past the end of the file.
    QByteArray ler(int bytes);
    // Writes `bytes` at the start of record 1 and hands them to the system.
    [[nodiscard]] Failure gravar(QByteArrayView bytes);

private:
    QString m_nome;
    QFile m_file;
    std::optional<FileLock> m_lock;
    Failure m_falha;
};

// What the data folder already holds of the numbers the postings take,
// besides the counters: a new number goes past its counter and past all of
// this, so that it is never one a record already holds or another file
// already names. A counter behind it was lost, damaged or put back older
// than the files.
//
// The files are read back from their ends, in blocks: a posting writes its
// movements, settlement lines and receipts after those of every posting
// before it, with numbers past theirs, so the last numbers given are in the
// last records written. Only the account totals, which name their members'
// movements in no order, are read whole (two fields of each).

// The last record of `f` that is not all zeros, looked for back from its end
// down to the one after record `desde`; `desde` when each of them is zeros
// (slots never written past the counter, free for the next numbers) or the
// file ends at `desde`.
qint64 UltimoEscrito(const RecordFile& f, qint64 desde);

// The highest movement numbers named outside the ledger: by the account
// totals (PrimReg and UltReg of every member) and by the settlement lines
// (the document and the payment of the last line written); and that line's
// payment, whose lines are the last numbered.
struct MovimentosNomeados {
    qint64 totais = 0, linhas = 0;
    qint64 ultimoPagamento = 0;
    qint64 maior() const { return std::max(totais, linhas); }
    // Which of them name movements past `ate`, as a message names them.
    QString quem(qint64 ate) const;
};
MovimentosNomeados NomeadosForaDoDiario();

// The highest settlement line the ledger's payments name (PrimLinhaLiq):
// that of its last payment, looked for back from its end down to the
// movement after `desde` (a payment before the one whose lines were written
// last names lines before them). 0 for none.
qint64 LinhasNomeadasNoDiario(qint64 desde);

// The number of receipt `numero` in the numbering `numeracao`: its digits
// before the series and, where the numbering joins the year, the year, as
// the numbering writes them. None for a number of another series or form.
std::optional<qint64> NumeroDoRecibo(QStringView numero, const NumeracaoRecibos& numeracao);
// The highest number of the numbering `numeracao` that the receipts issued
// ("socreccab.db_") hold: that of the last one of its series. 0 for none.
qint64 UltimoReciboEmitido(const NumeracaoRecibos& numeracao);

}  // namespace Contadores
