#pragma once
// The rows of a return or payroll import, one per debit: the member they are
// for, the amount and the bank's return code, the totals under the list, and
// what the posting did with each row. The return-import window shows them; the
// posting, the charge and the printed list read them, never the texts shown.
#include "bank/model/FicheiroRetorno.h"
#include "bank/model/FicheirosLancados.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

struct LinhaRetorno {
    // What the posting and the charge did with a row: a row is posted or
    // charged once, and a second "Gravar" passes over it.
    enum Marca : int { PorLancar = 0, Lancada, CreditoExtra, NaoLancada, Debitada };

    double CodInt = 0;  // 0: no member of that code
    QString NumSocio;
    QString Nome;
    QString Referencia;  // the transfer reference; empty on a payroll row
    qint64 Valor = 0;    // cents
    int Codigo = 0;      // the return code, 0 collected
    bool Folha = false;  // a payroll row: no icon, no situation text
    QString TextoSituacao;
    std::optional<qint64> Soma;       // the running total of collected PS2 rows
    std::optional<qint64> Creditado;  // what the posting credited
    QString Telemovel;                // the last 9 characters
    QString Email;
    Marca Lancamento = PorLancar;
    bool Debito = false;  // charged once already
    QString Motivo;       // why the posting passed over the row
    // The file's other lines holding this same detail (member, reference and
    // amount): shown and counted once, flagged.
    QList<int> Repeticoes;

    bool cobrada() const { return Codigo == 0; }
    bool operator==(const LinhaRetorno&) const = default;
};

struct ImportacaoRetorno {
    std::vector<LinhaRetorno> linhas;
    qint64 TotalDebitado = 0;     // collected
    qint64 TotalNaoDebitado = 0;  // refused
    int NumOperacoes = 0;         // collected rows
    int NumNaoEfectuadas = 0;     // refused rows
    // When not empty the file was refused (bad lines, unreadable, too large):
    // no row was imported.
    QString recusa;
    // Payroll lines whose employee is no member, "Funcionário.:" ... one a line.
    QString naoEncontrados;
    // Details repeated in the file, counted once: "Linha 5: Sócio Nº 12 ... (linha 3)", one a line.
    QString repetidos;
    // The members listed without an e-mail as their record in "socsave2.dbf"
    // is damaged (FichasSocios::SegundasDanificadas), named; empty when none.
    QString emailsDanificados;
    // What identifies the file among those posted (FicheirosLancados), and
    // whether a posting of this list landed whole, its record in the register
    // with it: a payroll list's next run then asks nothing.
    FicheiroLancado Ficheiro;
    bool Registado = false;
    // A payroll file's document number as postings carried it before the
    // register (RefFolha): a posting of these bytes then is found by it.
    QString RefAntiga;

    bool operator==(const ImportacaoRetorno&) const = default;
};

namespace ImportacoesRetorno {

inline const QString TituloRepetidos = QStringLiteral("Registos repetidos no ficheiro, contados uma só vez");
// The flag of a row whose detail the file repeats.
QString MarcaRepetida(const LinhaRetorno& l);
// The document number that the postings of a payroll file of these bytes
// carried before the register of posted files: "FP" and the start of the
// SHA-256 of the bytes.
QString RefFolha(QByteArrayView bytes);

inline const QString TituloNaoEncontrados = QStringLiteral("Atenção: Estes sócios não existem no sistema.");

// A return file's bytes against the members of the data folder, with the
// creditor code of record 6 of "Soc814.db_"; `nome`, the file's name.
ImportacaoRetorno ImportarPS2(QByteArrayView bytes, const QString& nome);
// A payroll file's bytes, matched on extra member field 1.
ImportacaoRetorno ImportarFolha(QByteArrayView bytes, const QString& nome);
// The file at `caminho`: a payroll file when its name ends in "csv" (any case),
// a return file otherwise.
ImportacaoRetorno Importar(const QString& caminho);

}  // namespace ImportacoesRetorno
