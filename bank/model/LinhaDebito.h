#pragma once
// One member of a direct-debit operation as the PS2 window lists him, in the
// list's order: the export writes the accepted rows, the debit list prints
// them, and both read the amounts from here (whole cents), never from the
// texts shown.
#include <QString>
#include <optional>
#include <vector>

struct LinhaDebito {
    enum : int { Aceite = 1, Recusado = 2 };

    double CodInt = 0;
    QString NumSocio;
    QString Nome;
    QString NIB;
    QString BancoOuMotivo;  // the bank name; on a refused row the reason
    QString RefEmpresa;
    QString RefTransferencia;
    qint64 Valor = 0;  // cents
    int EstadoDebito = Aceite;

    bool aceite() const { return EstadoDebito == Aceite; }
    bool operator==(const LinhaDebito&) const = default;
};

namespace DebitosDirectos {

// The amounts a PS2 amount field (13 digits of cents) can carry.
constexpr qint64 ValorMinimo = 1;                  // 0,01
constexpr qint64 ValorMaximo = 9'999'999'999'999;  // 99.999.999.999,99

// "1", the internal code in eight digits and their two check digits computed with
// the creditor entity code (the number the typed code starts with): 11 characters.
QString RefEmpresa(const QString& codEntidadeCredora, double codInt);

// The first 10 characters of the operation reference, "N" and the member number
// with at least four digits ("0007"); a member number that is no number is used
// as it stands.
QString RefTransferencia(const QString& refOperacao, const QString& numSocio);

// The number of accepted rows and the sum of their amounts.
struct Totais {
    qint64 NumMovimentos = 0;
    qint64 ValorTotal = 0;
    // An accepted row counted in.
    void contar(const LinhaDebito& l)
    {
        ++NumMovimentos;
        ValorTotal += l.Valor;
    }
    bool operator==(const Totais&) const = default;
};
Totais Somar(const std::vector<LinhaDebito>& linhas);

// Down the rows in their order, the running total of the accepted amounts at each
// accepted row; nothing at a refused row.
std::vector<std::optional<qint64>> SomasCorridas(const std::vector<LinhaDebito>& linhas);

}  // namespace DebitosDirectos
