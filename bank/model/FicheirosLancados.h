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
#include "bank/model/FicheiroRetorno.h"
#include "platform/Failure.h"

#include <QString>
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

// The register's records, none when there is no register; nothing, with the
// reason in `falha`, when it cannot be read. A record cut short at the end is
// left out.
std::optional<std::vector<FicheiroLancado>> Ler(Failure& falha);
// Plans `novo` into `diario` as the record after `registos`, the register as
// Ler read it under the same lock: a record cut short at the end is written
// over. A missing register is made by the first write.
void Acrescentar(PostingJournal& diario, const std::vector<FicheiroLancado>& registos, const FicheiroLancado& novo);

// Whether two records are of the same file: return files of one operation
// (its date and reference), payroll files of the same rows.
bool MesmoFicheiro(const FicheiroLancado& a, const FicheiroLancado& b);
// The last record of the same file; none when it was never posted.
std::optional<size_t> Ultimo(const std::vector<FicheiroLancado>& registos, const FicheiroLancado& ficheiro);

// The question before a payroll file of rows posted before is posted again.
QString PerguntaRepetir(const FicheiroLancado& anterior);

}  // namespace FicheirosLancados
