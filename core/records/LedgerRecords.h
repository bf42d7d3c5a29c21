#pragma once
// The members' current accounts: the movement ledger with its counter, the
// account totals, the settlement lines, the receipts and the movement
// description texts.
#include "core/files/RecordFile.h"
#include "platform/regional/Cents.h"

#include <QString>
#include <limits>
#include <optional>

// Description codes: 1 to 20 debits, 21 to 30 credits, 31 to 40 payment modes.
namespace CodigosDescricao {
constexpr int Maximo = 40;
inline bool Debito(double c) { return c >= 1 && c <= 20; }
inline bool Credito(double c) { return c >= 21 && c <= 30; }
inline bool Documento(double c) { return c >= 1 && c <= 30; }
inline bool Pagamento(double c) { return c >= 31 && c <= 40; }
}  // namespace CodigosDescricao

// The text of description code n, record n of "socdscr.dbf" (128-byte slots of
// which a description owns the first 52 bytes; a write leaves the rest as it was).
struct DescricaoMovimento {
    static constexpr int length = RecordFile::DefaultLength;
    static inline const QString fileName = QStringLiteral("socdscr.dbf");

    qint16 Reservado = 0;
    QString Descricao;

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado);
        io.text(Descricao, 50);
    }
    bool operator==(const DescricaoMovimento&) const = default;
};

// A document as the ledger holds it, from its date to its credit: a movement's
// own, and copied into the settlement line that settles it, in the same layout.
template <class IO, class R> void camposDocumento(IO& io, R& r)
{
    io.text(r.Data, 10);
    io.f64(r.CodInt);
    io.text(r.NumSocio, 10);
    io.f32(r.CodDescricao);
    io.text(r.NumDoc, 18);
    io.f64(r.Debito);
    io.f64(r.Credito);
}

struct MovimentoConta {
    static constexpr int length = 118;
    static inline const QString fileName = QStringLiteral("sochis.db_");
    static constexpr float EstadoValido = 1;
    static constexpr float EstadoAnulado = 2;
    static inline const QString AcertoCC = QStringLiteral("Acerto c/c");

    double NumReg = 0;
    QString Data;
    double CodInt = 0;
    QString NumSocio;
    float CodDescricao = 0;
    QString NumDoc;
    double Debito = 0;
    double Credito = 0;
    double RegPagamento = 0;
    double PrimLinhaLiq = 0;
    float Pago = 0;
    qint16 CodOperador = 0;
    QString DataOp;
    QString HoraOp;
    float Estado = EstadoValido;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumReg);
        camposDocumento(io, *this);
        io.f64(RegPagamento);
        io.f64(PrimLinhaLiq);
        io.f32(Pago);
        io.i16(CodOperador);
        io.text(DataOp, 10);
        io.text(HoraOp, 8);
        io.f32(Estado);
    }

    bool valido() const { return Estado == EstadoValido; }
    bool documento() const { return CodigosDescricao::Documento(CodDescricao); }
    bool pagamento() const { return CodigosDescricao::Pagamento(CodDescricao); }
    // A valid document not yet settled.
    bool pendente() const { return valido() && Pago == 0 && CodDescricao < 31; }
    // Negative for a credit.
    double valorEmAberto() const { return Debito - Credito; }
    bool operator==(const MovimentoConta&) const = default;
};

// A member's account totals, at the member's record number.
struct ContaCorrente {
    static constexpr int length = 34;
    static inline const QString fileName = QStringLiteral("socccr.db_");

    qint16 Reservado = 0;
    double TotalDebitos = 0;
    double TotalCreditos = 0;
    double PrimReg = 0;  // 0 until the member has a movement
    double UltReg = 0;

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado);
        io.f64(TotalDebitos);
        io.f64(TotalCreditos);
        io.f64(PrimReg);
        io.f64(UltReg);
    }
    // For the postings that write these totals: the balance in whole cents,
    // positive when owed by the member; none when a total is damaged (judged
    // by a total's own bound, Cents::ofTotal). A balance to state comes from
    // core/records/Saldos, never from here.
    std::optional<qint64> saldoCentimos() const
    {
        const std::optional<qint64> d = Cents::ofTotal(TotalDebitos), c = Cents::ofTotal(TotalCreditos);
        return d && c ? std::optional<qint64>(*d - *c) : std::nullopt;
    }
    bool operator==(const ContaCorrente&) const = default;
};

// The last number issued, record 1 of a counter file.
struct ContadorRegistos {
    static constexpr int length = 8;
    static inline const QString ficheiroMovimentos = QStringLiteral("sochisreg.db_");
    static inline const QString ficheiroLinhas = QStringLiteral("socrecreg.db_");

    double UltimoNum = 0;

    template <class IO> void fields(IO& io) { io.f64(UltimoNum); }
    bool operator==(const ContadorRegistos&) const = default;
};

// One document settled by a payment; fields from Data to Credito copy the
// document as it stood when settled.
struct LinhaLiquidacao {
    static constexpr int length = 94;
    static inline const QString fileName = QStringLiteral("socrec.db_");

    double NumLinha = 0;
    QString Data;
    double CodInt = 0;
    QString NumSocio;
    float CodDescricao = 0;
    QString NumDoc;
    double Debito = 0;
    double Credito = 0;
    double RegDocumento = 0;
    double RegPagamento = 0;
    float Pago = 1;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumLinha);
        camposDocumento(io, *this);
        io.f64(RegDocumento);
        io.f64(RegPagamento);
        io.f32(Pago);
    }
    bool operator==(const LinhaLiquidacao&) const = default;
};

// The receipt numbering, record 1 of "SocNotaNr.dbf".
struct NumeracaoRecibos {
    static constexpr int length = 120;
    static inline const QString fileName = QStringLiteral("socnotanr.dbf");

    QString Designacao;
    double UltimoNum = 0;
    QString Serie;
    qint16 JuntarAno = 0;  // -1: the year follows the series

    template <class IO> void fields(IO& io)
    {
        io.text(Designacao, 100);
        io.f64(UltimoNum);
        io.text(Serie, 10);
        io.i16(JuntarAno);
    }
    bool operator==(const NumeracaoRecibos&) const = default;
};

// One issued receipt, at the next free record when written.
struct CabecalhoRecibo {
    static constexpr int length = 84;
    static inline const QString fileName = QStringLiteral("socreccab.db_");
    static constexpr float EstadoEmitido = 1;
    static constexpr float EstadoAnulado = 2;

    double NumCab = 0;
    double CodInt = 0;
    QString Data;
    QString NumRecibo;
    double Valor = 0;
    QString ModoPagamento;
    double PrimLinha = 0;
    double UltLinha = 0;
    float Estado = EstadoEmitido;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumCab);
        io.f64(CodInt);
        io.text(Data, 10);
        io.text(NumRecibo, 10);
        io.f64(Valor);
        io.text(ModoPagamento, 20);
        io.f64(PrimLinha);
        io.f64(UltLinha);
        io.f32(Estado);
    }
    bool operator==(const CabecalhoRecibo&) const = default;
};

// The payment document number of a receipt, at the receipt's NumCab.
struct DocPagamentoRecibo {
    static constexpr int length = 10;
    static inline const QString fileName = QStringLiteral("socreccab2.db_");

    QString NumDocPag;

    template <class IO> void fields(IO& io) { io.text(NumDocPag, 10); }
    bool operator==(const DocPagamentoRecibo&) const = default;
};

// One printed line of a receipt, at the next free record when written.
struct LinhaRecibo {
    static constexpr int length = 180;
    static inline const QString fileName = QStringLiteral("socreclin.db_");

    double NumLinha = 0;
    QString Data;
    QString Descricao;
    QString NumDoc;
    double Valor = 0;  // the document's open amount, to two decimal places
    float Estado = 1;

    template <class IO> void fields(IO& io)
    {
        io.f64(NumLinha);
        io.text(Data, 10);
        io.text(Descricao, 100);
        io.text(NumDoc, 50);
        io.f64(Valor);
        io.f32(Estado);
    }
    bool operator==(const LinhaRecibo&) const = default;
};
