#pragma once
// What the payment receiving window shows and computes: the members with a
// balance, a member's open documents, the payment modes, the member found by
// the first extra field, the running total of the ticked documents and the
// receipt number proposed. Rows come as the texts of the window's grids.
#include "accounts/model/PaymentPosting.h"
#include "platform/Failure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Recebimentos {

// Columns of the members grid (Grid2) and of the documents grids (GridDoc1, Grid1).
enum ColunaSocio { SocioNumero, SocioNome, SocioMorada, SocioLocalidade, SocioCodInt, SocioNIF, SocioSaldo,
                   SocioPrimReg, SocioUltReg, ColunasSocio };
enum ColunaDocumento { DocNumReg, DocCodInt, DocData, DocDescricao, DocNumDoc, DocValor, DocNso, DocCodigo,
                       DocNumReg2, DocDia, DocPagar, DocSel, ColunasDocumento };

inline const QString FormatoTotal = QStringLiteral("###,##0.00");
inline const QString TotalNegativo = QStringLiteral("O total a receber não pode ser negativo.");

// An amount as the grids show it ("0.00": "12,50").
QString TextoValor(double valor);

// Active members numbered above 0 with a balance of their account totals
// other than 0,00 (Saldos::DasContas), in file order: number, name, address,
// locality, CodInt, taxpayer number, balance ("danificado" when it cannot be
// known: damaged totals or a damaged movement), where his movements lie
// (ContaCorrente::movimentos: the first and the last record, 0 for none). A member
// file cut inside its last record leaves that record out, and so does a member
// record whose texts hold zeros, told in `aviso`
// (FichasSocios::AvisoRegistosDanificados), which is empty otherwise.
QList<QStringList> SociosComSaldo(QString* aviso = nullptr);

// The member's open documents, by date (then by NumReg), columns 0 to 11 of
// the documents grid with column 10 (the tick) empty and 11 "0". Where the
// source cannot know his balance (Saldos: his documents may lie beyond what
// his totals record marks), why goes to `semSaldo` (empty when it can).
QList<QStringList> DocumentosEmAberto(double codInt, QString* semSaldo = nullptr);

// A row of the documents grids as the posting takes it: NumReg, date,
// description, number and the shown amount.
PedidoPagamento::Documento DocumentoDaLinha(const QStringList& linha);

// "31-Numerário" for every payment mode 31 to 40 with a description.
QStringList ModosPagamento();
// The code and the name of a payment mode entry; code 0 when it has none.
int CodigoModo(const QString& entrada);
QString NomeModo(const QString& entrada);

// The trimmed member number of the first member whose first extra field is
// not empty and equals `texto` without regard to case; none when none does.
std::optional<QString> NumSocioPorCampo1(const QString& texto);

// The total after ticking (somar) or unticking a document of the shown
// amount `valor`, read and written as "###,##0.00"; none when the total or
// the amount is no number.
std::optional<QString> SomarAoTotal(const QString& total, const QString& valor, bool somar);

// Why a document whose amount is damaged ("danificado" in its row) cannot be
// ticked for payment: record `numReg` of the ledger.
QString DocumentoDanificado(const QString& numReg);

// The receipt number the next receipt will get (the counter is not advanced):
// past every receipt of the numbering issued, as the posting gives it.
QString NumeroReciboProposto();

}  // namespace Recebimentos
