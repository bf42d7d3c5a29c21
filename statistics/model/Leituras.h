#pragma once
// What the statistics read and how: the movement ledger and the settlement
// lines in one pass each, in large blocks, taking from each record only the
// fields a statistic uses (numbers straight from the bytes, the date from its
// stored bytes); the members' states once, by a block scan, instead of one read
// of the member file per movement (a record beyond the end of the file reads
// as zeros, so its state is 0, as a read of it would give). Where each field
// lies is learnt from the record type's own field list, so no layout is
// written twice. Every scan of a record file goes through here, and each is
// checked: a file that is there but cannot be read to its end throws a
// Failure naming it, before any figure is shown; only a missing file reads as
// empty.
#include "core/records/JuizoDiario.h"
#include "core/records/LedgerRecords.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Estatisticas {

// Told now and then how far a pass has gone: records done of the total.
using Progresso = std::function<void(qint64 feitos, qint64 total)>;
// How many records pass between two reports.
constexpr qint64 PassoProgresso = 4096;

// A CodInt as a record number (rounded as a record number always was, halves
// to even); none when it is not a positive number.
std::optional<qint64> RegistoDe(double codInt);

// A description code as the index of a table of codes 0 to `maximo`; none
// outside it, so such a movement or line is skipped, never written outside
// a table.
std::optional<int> IndiceCodigo(double codigo, int maximo);

// A stored date text ("dd-mm-yyyy", or any form a typed date may take) as a
// date; none when it is no date. The same answer as Regional::parseDate.
std::optional<QDate> DataDe(QByteArrayView guardada);
// Its day number as ValorDatas::ValorData gives it (0 for no date).
double DiaDe(QByteArrayView guardada);

// The state of every member of "socsave.dbf", by record number.
class EstadosSocios {
public:
    static EstadosSocios Ler();
    // FichaSocio::Estado of record n; 0 beyond the end of the file.
    qint16 Estado(qint64 registo) const
    {
        return registo >= 1 && registo <= qint64(m_estados.size()) ? m_estados[size_t(registo - 1)] : 0;
    }

private:
    std::vector<qint16> m_estados;
};

// The fields of a movement the statistics use; the date as stored (10 bytes);
// the amounts also in whole cents, which the statistics add (Cents).
struct Movimento {
    double NumReg = 0, CodInt = 0;
    float CodDescricao = 0;
    double Debito = 0, Credito = 0, PrimLinhaLiq = 0;
    qint64 centimosDebito = 0, centimosCredito = 0;
    float Estado = 0;
    QByteArrayView Data;
    Saldos::Julgado juizo = Saldos::Julgado::Valido;  // how the ledger's one judgement took it
};
// The fields of a settlement line the statistics use.
struct Linha {
    float CodDescricao = 0, Pago = 0;
    double Debito = 0, Credito = 0, RegPagamento = 0;
    qint64 centimosDebito = 0, centimosCredito = 0;
    QByteArrayView Data;
};
// The fields of a member record the evolution of members uses.
struct Socio {
    double CodInt = 0;
    qint16 Estado = 0;
    QByteArrayView DataAdmissao;
};

// A valid movement of an active member (CodInt a positive record number,
// Estado 1, the member's state 0): what the ledger statistics count.
bool DeSocioActivo(const Movimento& m, const EstadosSocios& socios);

// What a pass could not count, by record number: the movements the ledger's
// one judgement leaves out (lost, cut, naming no member, their amount, status
// or date damaged: never visited), and the settlement lines whose amount is
// damaged or that were lost (a record of zeros, a cut last one). A statistic
// names them before it shows a figure.
struct Deixados {
    DeixadosDoDiario movimentos;
    QList<qint64> linhas, linhasPerdidas;
    // The message naming them (the first twenty of each, then how many
    // more); empty when there are none.
    QString Aviso() const;
};

// Every movement of "sochis.db_" that can be judged, valid or annulled, in
// record order; every other one is skipped and goes to `deixados` (a damaged
// amount counted and logged too, ValoresLidos), as do the lines that cannot
// be counted.
// `aoDeixar`, when given, is told of each movement left out as it is met;
// false stops the pass, which then returns false.
bool PercorrerMovimentos(const std::function<void(const Movimento&)>& visitar, const Progresso& progresso,
                         Deixados* deixados = nullptr,
                         const std::function<bool(qint64 numero, const Movimento&)>& aoDeixar = {});
// Every settlement line of "socrec.db_" in record order, with its number.
void PercorrerLinhas(const std::function<void(qint64 numero, const Linha&)>& visitar, Deixados* deixados = nullptr);
// Every record of "socsave.dbf" in record order.
void PercorrerSocios(const std::function<void(const Socio&)>& visitar);
// The cancellation date of every record of "SocNulos.db_", as stored.
void PercorrerAnulacoes(const std::function<void(QByteArrayView data)>& visitar);

// The texts of description codes 1 to 40 ([0] stays empty), right-trimmed.
std::vector<QString> LerDescricoes();

}  // namespace Estatisticas
