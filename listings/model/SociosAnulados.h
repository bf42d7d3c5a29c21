#pragma once
// The cancelled members: the ten cancellation reasons ("Soc_Crit.DBF"), a
// member's cancellation record ("SocNulos.db_", read only here), the listing of
// cancelled members with its criteria and print, and the readmission, the one
// write of the special listings to the member file.
//
// Readmission rule: under the shared-workstation lock the member's record is
// read again and written back only while it is still cancelled and the number
// it gets is still free among the active members; the write is one record
// whose bytes differ from the old ones in Estado and NumSocio alone.
#include "core/server/ServerLock.h"
#include "platform/Failure.h"
#include "platform/grid/GridRules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct CriterioAnulacao {
    static constexpr int length = 32;
    static inline const QString fileName = QStringLiteral("soc_crit.dbf");

    static constexpr int Largura = 30;

    qint16 Reservado = 0;
    QString Descricao;

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado);
        io.text(Descricao, Largura);
    }
    bool operator==(const CriterioAnulacao&) const = default;
};

struct AnulacaoSocio {
    static constexpr int length = 20;
    static inline const QString fileName = QStringLiteral("socnulos.db_");

    double CodInt = 0;
    qint16 CodCriterio = 0;  // 1..10; anything else: no reason
    QString DataAnulacao;    // "dd-mm-yyyy"

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.i16(CodCriterio);
        io.text(DataAnulacao, 10);
    }
    bool operator==(const AnulacaoSocio&) const = default;
};

namespace SociosAnulados {

using Criterios = std::array<QString, 10>;

// Reasons 1..10 without trailing blanks; empty past the end of the file.
Criterios LerCriterios();
// The reasons that are not blank, in the text order.
QStringList ListaCriterios();
// The ten reasons as ten records of blanks-padded, cut texts, saved whole
// (beside, then renamed over) under the lock `reservar` takes. The old file
// stays whole on any failure, which comes back in Portuguese.
[[nodiscard]] Failure GravarCriterios(const Criterios& textos, const ServerLock::Take& reservar = {});

struct Filtro {
    bool ignorar = false;
    QString admitidoDe, admitidoAte, demitidoDe, demitidoAte;  // "dd-mm-yyyy"
    QString criterioDe, criterioAte;
};

// Rows Codint, Nº, Nome (as stored), admission date, cancellation date, reason,
// admission day number, cancellation day number, balance "###,##0.00", in
// member-file order.
std::vector<QStringList> Consultar(const Filtro& filtro);

// The caption of Label9 for `n` rows.
QString Contagem(int n);

struct Numero {
    bool tomado = false;  // an active member has that number
    double maior = 0;     // the highest active number
    QString proposto;     // the number itself, or maior + 1 when it is taken
};
Numero ProporNumero(const QString& numero);

inline const QString TextoNumeroTomado = QStringLiteral("O nº de sócio escolhido já está atribuido...");

struct Readmissao {
    Failure falha;                    // empty when written
    std::optional<QString> proposto;  // the next free number, when `numero` was taken meanwhile
};
// Makes member `codInt` active again under `numero`.
Readmissao Readmitir(double codInt, const QString& numero, const ServerLock::Take& reservar = {});

// The print of grid rows 1..linhas whose reason (column 5) lies from
// `criterioDe` to `criterioAte`: 42 rows a page. Returns the pages.
int Imprimir(int linhas, const GridRules::CellText& texto, bool comSaldo, const QString& criterioDe,
             const QString& criterioAte, const QString& spool);

}  // namespace SociosAnulados
