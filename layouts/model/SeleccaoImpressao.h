#pragma once
// The member selection of the mass printing: what each row shows, the five
// exact lookups, the member's balance to today and last payment from the
// movement ledger, and the filter that replaces the selection by every member
// who passes it. A row is the grid's texts, column 0 the member's CodInt.
//
// Missing per-member records read as zeros and blanks: collector 0, no photo,
// never printed. The ledger tables reach the highest code met in the ledger.
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/Failure.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace SeleccaoImpressao {

enum Coluna {
    ColCodInt, ColNumSocio, ColNome, ColMorada, ColLocalidade, ColSaldo, ColCobrador, ColUltImpressao,
    ColNumImpressoes, ColFoto, ColUltPagamento, ColCaminhoFoto, ColTelemovel, ColEmail, Colunas
};
inline const QString Formato = QStringLiteral(
    "|^Nº Sócio|<Nome do Sócio|<Morada|<Localidade|>Saldo C/c|Cobra|^Ult.Impressão|>NºImpressões|<Foto|Ult.Pgto|"
    "<Localização da Foto|<NºTelemóvel|<E-mail");
constexpr double Larguras[Colunas] = {0, 1200, 5000, 4750, 4500, 1200, 0, 1450, 1450, 1450, 1200, 5000, 1500, 5000};

// The members' balances of the ledger's valid movements dated today or
// earlier (Saldos::DoDiario: a member with a damaged amount among them has
// none, and his row's balance reads ValorDanificado), and their last payment
// date ("yyyy-mm-dd").
class TabelasConta {
public:
    // Every member, or only `codInt` when above 0.
    static TabelasConta Ler(const QDate& hoje, qint64 codInt = 0);
    Saldo saldo(qint64 codInt) const { return m_saldos.de(double(codInt)); }
    QString ultimoPagamento(qint64 codInt) const;

private:
    TabelaPorSocio<QString> m_ultimos;
    Saldos m_saldos;
};

// The five exact lookups among active members, by the trimmed field.
enum class Procura { NumSocio, BI, NIF, Telefone, Telemovel };
QString NaoEncontrado(Procura p);
std::optional<FichaSocio> Procurar(Procura p, const QString& texto);

// The row of member `codInt` in the mode (counter file of `fileInf`); the
// texts trimmed at both ends, column 13 blank; the balance ValorDanificado
// when it cannot be known.
QStringList Linha(qint64 codInt, const QString& fileInf, const TabelasConta& tabelas);

// The counter columns (7 and 8) as a counter record shows them.
QString TextoUltImpressao(const QString& ultImpressao);

// The quota periodicity of a mode (1 annual .. 4 monthly), 0 outside the quota modes.
int Periodicidade(const QString& fileInf);
// The notice of a quota mode in which no member was found.
QString SemQuota(const QString& fileInf);

struct Filtro {
    double socioDe = 0, socioAte = 0;
    int categoriaDe = 0, categoriaAte = 0;
    double saldoDe = 0, saldoAte = 0;
    int cobradorDe = 0, cobradorAte = 0;
    bool semEmail = false, comFoto = false;
};
// Every active member who passes the filter, in member file order, texts of
// columns 1 to 4 with trailing blanks removed, column 13 the e-mail.
// `progresso` gets records read and the member file's record count.
// A member whose balance cannot be known (TabelasConta) is in no range
// of balances: when he passes every other test his number goes to `semSaldo`,
// for the window to tell. A member whose record in "socsave2.dbf" is damaged
// (the file ends inside it, or its texts hold zeros: FichasSocios::
// SegundasDanificadas) has no e-mail in his row; where the quota periodicity
// or the lack of an e-mail decides he is left out, as neither can be known,
// and when he passes every other test `segundaCortada` gets the message that
// names him. A member record whose texts hold zeros is none (FicheiroSocios).
using Progresso = std::function<void(qint64 lidos, qint64 total)>;
QList<QStringList> Todos(const Filtro& f, const QString& fileInf, const QDate& hoje, const Progresso& progresso = {},
                         QStringList* semSaldo = nullptr, QString* segundaCortada = nullptr);

// The rows of a selection file's codes, each member once (a member met again
// is skipped), in file order.
QList<QStringList> DoFicheiro(const QList<qint64>& codigos, const QString& fileInf, const QDate& hoje);

}  // namespace SeleccaoImpressao
