#pragma once
// The register of the issued receipts: the search that lists them (issued or
// annulled, by date, member number and receipt number), the annulment of one
// receipt, the printed list with each receipt's lines, and the receipt value
// a listed row gives the reprint.
//
// Receipt numbers are compared number first: the leading digits as a number,
// then the rest as text, so with the year appended "042/A2026" lies below the
// bound "1000/A2026" while "043/A2025" still lies above "042/A2026". A text
// without leading digits compares as text, so "" stays below every number and
// "zzz" above.
#include "accounts/model/ImpressaoRecibos.h"
#include "core/records/CoresListagem.h"
#include "core/server/Servidor.h"
#include "platform/Failure.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

struct NumeracaoRecibos;

namespace RegistoRecibos {

// The grid's columns (19).
enum Coluna {
    ColCodInt, ColData, ColNumSocio, ColNome, ColPrimLinha, ColUltLinha, ColModo, ColNumRecibo, ColNumCab, ColEstado,
    ColValor, ColSoma, ColNif, ColNumDocPag, ColDia, ColMorada, ColLocalidade, ColEmail, ColContribuinte,
    Colunas
};
inline const QString Cabecalho = QStringLiteral(
    "CodInt|^Data|^NºSócio|<Nome do Sócio|||<Mod.Pagtº|<NºDoc|||>Valor|>Soma||||Morada|Locali|mail|Contrib");
constexpr double Larguras[Colunas] = {0, 1150, 900, 3500, 0, 0, 2000, 1500, 0, 0, 1200, 1200, 0, 0, 0, 0, 0, 0, 0};

constexpr int Emitidos = 1;
constexpr int Anulados = 2;

struct Criterios {
    QString dataDe, dataAte;      // "dd-mm-yyyy"; a text that is no date is the bound 0
    QString socioDe, socioAte;    // member numbers
    QString reciboDe, reciboAte;  // receipt numbers
    int modo = Emitidos;
};

// The criteria the window opens with: this year up to today, every member up
// to `ultimoSocio`, every receipt up to "zzz", or up to the last number issued
// when the numbering appends the year.
Criterios CriteriosIniciais(const QDate& hoje, const QString& ultimoSocio, const NumeracaoRecibos& numeracao);
QString TituloEmitidos(const NumeracaoRecibos& numeracao);
inline const QString TituloAnulados = QStringLiteral("Relação de Recibos Anulados");

// <0, 0, >0 as `a` lies below, at or above `b`.
int CompararRecibos(const QString& a, const QString& b);

// Every header matching the criteria, in the order of the file, as the 19
// texts of a grid row (the running total included). Empty on success; a
// file that cannot be read: the reason, with the rows found before it given.
using Destino = std::function<void(QStringList&& linha)>;
Failure Procurar(const Criterios& c, const Destino& destino);

// Marks the receipt whose header is record `numCab` annulled (Estado 2);
// every other byte of the receipt files stays. All or nothing, under the
// shared-workstation lock, through the posting journal.
[[nodiscard]] Failure Anular(double numCab, Servidor::AvisoEspera* aviso = nullptr);

// A listed row as a receipt to print: its lines read from "SocRecLin.db_" and
// the current title. Raises VbError when the lines cannot be read.
ImpressaoRecibos::Recibo ReciboDaLinha(const QStringList& linha, const QString& titulo);

// A listed row whose amount is damaged ("danificado" in its cell): its
// receipt is never reprinted nor sent, as it would state no amount or a wrong one.
bool ReciboDanificado(const QStringList& linha);

// The receipt of a listed row as the reprint and the e-mail take it, the one
// way both read it: `danificado` names it when its amount or one of its
// lines' amounts is damaged ("043/A2026", "043/A2026 (linha 2)"), and such a
// receipt is neither reprinted nor sent (its lines are then not read when the
// row's own amount is damaged). Raises VbError when the lines cannot be read.
struct ReciboAEmitir {
    ImpressaoRecibos::Recibo recibo;
    QString danificado;
};
ReciboAEmitir LerParaEmitir(const QStringList& linha, const QString& titulo);

// What the reprint or the e-mail tells of the receipts `numeros` it left out
// so (as LerParaEmitir names them); `feito` is what was not done to them
// ("reimpresso", "enviado"). A long list is cut as Saldos::Nomeados cuts it.
QString MensagemDanificados(const QStringList& numeros, const QString& feito);

// The printed list of the rows (with each receipt's lines) under `titulo`;
// returns the last page. Raises VbError when a file cannot be read or the
// spool written.
using Texto = std::function<QString(int linha, int coluna)>;
qint16 ComporListagem(int linhas, const Texto& texto, const QString& titulo, const CoresListagem& cores,
                      const QString& spool);

}  // namespace RegistoRecibos
