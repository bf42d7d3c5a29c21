#pragma once
// The members' current accounts: the movement ledger with its counter, the
// account totals, the settlement lines, the receipts and the movement
// description texts.
#include "core/files/RecordFile.h"
#include "platform/regional/Cents.h"

#include <QString>
#include <algorithm>
#include <cmath>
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

// Where a member's movements lie in the ledger: every record naming him lies
// from `primeiro` to `ultimo`, his last (records of other members between).
struct RegistosDoSocio {
    qint64 primeiro = 0, ultimo = 0;
    bool contem(qint64 n) const { return n >= primeiro && n <= ultimo; }
    bool operator==(const RegistosDoSocio&) const = default;
};

// A member's account totals, at the member's record number.
//
// PrimReg and UltReg say where his movements are, and mean one thing to
// every reader and writer, so each goes through the functions below (a test
// over the source tree keeps it so): UltReg is his last movement, 0 while he
// has none; PrimReg is at or before his first, and 0 reads from the ledger's
// first record, as older folders hold it for members who do have movements.
// PrimReg is set by a member's first movement ever and not changed after (an
// older folder's 0 stays 0), unless a rebuild of his totals finds that it
// does not read all his movements.
struct ContaCorrente {
    static constexpr int length = 34;
    static inline const QString fileName = QStringLiteral("socccr.db_");

    qint16 Reservado = 0;
    double TotalDebitos = 0;
    double TotalCreditos = 0;
    double PrimReg = 0;  // see above: read through movimentos()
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

    // Where his movements are; none when the record marks none (UltReg 0) or
    // marks them by numbers that are no ledger records' (not whole, below 1,
    // beyond the largest number a counter issues, PrimReg past UltReg): the
    // balance source then cannot know his balance either. The one answer
    // every reader that walks a member's movements takes.
    std::optional<RegistosDoSocio> movimentos() const
    {
        constexpr double maior = std::numeric_limits<qint32>::max();
        if (!(UltReg >= 1 && UltReg <= maior) || UltReg != std::floor(UltReg))
            return std::nullopt;
        if (PrimReg == 0)
            return RegistosDoSocio{1, qint64(UltReg)};
        if (!(PrimReg >= 1 && PrimReg <= UltReg))
            return std::nullopt;
        // A PrimReg between two records reads from the next: none of his lies before it.
        return RegistosDoSocio{qint64(std::ceil(PrimReg)), qint64(UltReg)};
    }
    // Whether the record marks no movement of his (UltReg 0).
    bool semMovimentos() const { return UltReg == 0; }
    // The highest ledger number the record names, whether or not it reads
    // as his movements (a range that reads none still names its numbers): a
    // new movement is never given one of them. 0 where it names none.
    qint64 maiorNumeroNomeado() const
    {
        const auto numero = [](double r) {
            return r >= 1 && r <= std::numeric_limits<qint32>::max() && r == std::floor(r) ? qint64(r) : qint64(0);
        };
        return std::max(numero(PrimReg), numero(UltReg));
    }

    // His movement `numReg`, written after every other of his: UltReg is it,
    // and PrimReg too when it is his first movement ever.
    void acrescentarMovimento(double numReg)
    {
        if (semMovimentos() && !(PrimReg > 0))
            PrimReg = numReg;
        UltReg = numReg;
    }
    // His movements as a rebuild from the ledger found them, from `primeiro`
    // to `ultimo` (0 and 0: none). A PrimReg that already reads every one of
    // them (0, or a record at or before his first) stays as it was.
    void refazerMovimentos(qint64 primeiro, qint64 ultimo)
    {
        const bool leTodos = PrimReg == 0 || (PrimReg >= 1 && PrimReg <= double(primeiro));
        if (ultimo == 0 || !leTodos)
            PrimReg = double(primeiro);
        UltReg = double(ultimo);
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
