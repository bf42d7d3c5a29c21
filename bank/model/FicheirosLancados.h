#pragma once
// The register of the return and payroll files posted into the current
// accounts, "SocBnkLanc.db_" in the data folder: one record a posting, in the
// order they were made. It tells a file posted before from a new one.
//
// A file is known by what it says, not by its bytes or its name: a return
// file by its header (the operation's date and reference), whose details the
// posting then checks one by one against what that operation's postings
// wrote; a payroll file, which holds no period, by its rows (employee number
// and amount). Line endings, blanks after a line, a final line break and the
// order of the lines change neither. A return file of another operation date
// is another operation even when its reference text repeats; a payroll file
// of the same rows may well be next month's (a company deducts the same
// quotas every month), so posting it again is the user's choice.
//
// Each record notes where the ledger ended when its posting began (`Marca`):
// that posting's movements lie after it, up to the next record's mark. Every
// run that posts appends its record through the journal of its first batch
// of writes, under the workstation lock the posting holds: after a kill the
// record and that batch are both there or neither.
//
// The register cannot answer for every posting: folders posted before it
// existed, a register removed or put back from an older copy, one damaged.
// A record is only taken when it reads as the program writes it and fits
// the ledger it speaks of (see Registo); the others are told to the user,
// never read as "nothing posted" or as "all posted". A sound record is
// believed: it vouches for the credits that its own run wrote (after its
// mark, before the next record's, written on its posting day or the next,
// for a run across midnight), so they are never taken for a posting the
// register lacks. A file whose header the register does not hold is compared
// by the posting itself (LancamentoRetorno) with the credits of the ledger,
// registered or not: a return file sent again with its header changed is
// known by its rows.
#include "bank/model/FicheiroRetorno.h"
#include "platform/Failure.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <vector>

class PostingJournal;

struct FicheiroLancado {
    static constexpr int length = 228;
    static inline const QString fileName = QStringLiteral("SocBnkLanc.db_");
    enum : qint16 { Retorno = 1, Folha = 2 };

    qint16 Tipo = 0;
    QString Nome;            // the file's name, without its folder
    QString DataLancamento;  // the day it was posted, "dd-mm-yyyy"
    double Contagem = 0;     // the rows read
    double Total = 0;        // their amounts, in euros
    QString Resumo;          // SHA-256 of the rows as read, 64 hexadecimal digits
    QString DataOperacao;    // a return file's header: the date yyyymmdd
    QString RefOperacao;     // and the reference
    double Marca = 0;        // the ledger's record count when the posting began

    template <class IO> void fields(IO& io)
    {
        io.i16(Tipo);
        io.text(Nome, 100);
        io.text(DataLancamento, 10);
        io.f64(Contagem);
        io.f64(Total);
        io.text(Resumo, 64);
        io.text(DataOperacao, 8);
        io.text(RefOperacao, 20);
        io.f64(Marca);
    }
    bool operator==(const FicheiroLancado&) const = default;
};

namespace FicheirosLancados {

// What identifies a file as read (not yet posted: no date, no mark).
FicheiroLancado DeRetorno(const QString& nome, const FicheiroRetorno::LeituraPS2& lido);
FicheiroLancado DeFolha(const QString& nome, const FicheiroRetorno::LeituraFolha& lido);

// The register as read. A record is sound when it reads as the program
// writes it: a known type, a file name, a posting day that is a date, a
// whole row count, a total in whole cents, a digest of 64 hexadecimal
// digits, a payroll record without an operation, text fields of printable
// characters padded with blanks, and a mark that is a whole ledger count no
// lower than the sound record before it and within the ledger's records
// (a posting began where the ledger ended, and the ledger only grows). Any
// other record, and bytes after the last whole record, are damage: told in
// `dano`, the sound records around them kept.
struct Registo {
    bool existe = false;
    std::vector<FicheiroLancado> registos;  // the sound records, in order
    qint64 inteiros = 0;                    // whole records in the file, sound or not
    QString dano;                           // what is wrong with the file, for the user; empty when sound
};

// The register, checked against a ledger of `movimentos` records; an empty
// one when there is none; nothing, with the reason in `falha`, when it
// cannot be read.
std::optional<Registo> Ler(Failure& falha, qint64 movimentos = std::numeric_limits<qint32>::max());
// Plans `novo` into `diario` as the record after the whole records of
// `registo`, the register as Ler read it under the same lock: bytes cut
// short at the end are written over. A missing register is made by the
// first write.
void Acrescentar(PostingJournal& diario, const Registo& registo, const FicheiroLancado& novo);

// Whether two records are of the same file: return files of one operation
// (its date and reference), payroll files of the same rows.
bool MesmoFicheiro(const FicheiroLancado& a, const FicheiroLancado& b);
// The last record of the same file; none when it was never posted.
std::optional<size_t> Ultimo(const std::vector<FicheiroLancado>& registos, const FicheiroLancado& ficheiro);

// The credits of the ledger that the register vouches for as written by the
// postings it holds: ledger record n written on day `diaOp` (a Julian day,
// the movement's DataOp) after a record's mark, up to the next sound
// record's, on that record's posting day or the next. Every sound record
// vouches, whatever file is posted now: a monthly quota file has last
// month's rows, count and total.
class Contabilizados {
public:
    explicit Contabilizados(const std::vector<FicheiroLancado>& registos);
    bool contem(qint64 n, qint64 diaOp) const { return lancamento(n, diaOp).has_value(); }
    // The record (its index in `registos`) that vouches for ledger record n,
    // if one does.
    std::optional<size_t> lancamento(qint64 n, qint64 diaOp) const;

private:
    struct Lancamento {
        qint64 depois = 0, ate = 0, dia = 0;
    };
    std::vector<Lancamento> m_lancamentos;  // in ledger order
};

// The Julian day of a "dd-mm-yyyy" date as stored, and of a return file's
// operation date "yyyymmdd"; 0 when it is no date.
qint64 Dia(QByteArrayView ddmmaaaa);
qint64 DiaOperacao(const QString& aaaammdd);

// The question before a payroll file of rows posted before is posted again.
QString PerguntaRepetir(const FicheiroLancado& anterior);

// The credits of the file's rows that the ledger holds from postings of
// other files, or that the register cannot vouch for: how many rows they
// match, of how many, the rows' members and the dates of the postings that
// wrote them.
struct Creditadas {
    int linhas = 0;
    int de = 0;
    QStringList datas;   // the payment date "dd-mm-yyyy", one a posting, in the ledger's order
    QStringList socios;  // the matched rows' member numbers, each once, in the file's order
    // Empty when the register holds none of those postings; otherwise, beside
    // each date, the name of the file the register holds for that posting
    // (another file of the same rows), empty for a posting it does not hold.
    QStringList ficheiros;
    // What tells that the rows are those credits: the rows themselves (their
    // references name their operation), or only this file's operation date,
    // `dias` days from that of the operation that credited them, where the
    // references come back from one operation to the next or have been
    // credited by one operation only.
    enum Motivo : int { PelasLinhas, Repetem, UmaOperacao };
    Motivo motivo = PelasLinhas;
    int dias = 0;
    QString dataOperacao;  // this file's, "dd-mm-yyyy", when the date tells
    // Whether `dias` runs to the posting that credited them, not to its
    // operation: a posting the register cannot vouch for, whose operation
    // date the ledger does not keep.
    bool peloLancamento = false;
    bool operator==(const Creditadas&) const = default;
};
// The question before a file whose rows the ledger holds so is posted.
QString PerguntaCreditadas(const Creditadas& c, bool folha);

}  // namespace FicheirosLancados
