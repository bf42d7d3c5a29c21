#pragma once
// The two files the treasurer imports after a collection, read from their bytes
// into rows or refused line by line: the bank's PS2 return file (the PS2 file
// the association sent, with each debit's return code filled in) and the
// semicolon-separated payroll file of amounts deducted from employees' pay.
//
// Both are outside bytes: a reader takes nothing on trust, never reads past a
// line, and gives either rows or the list of bad lines, each with its number
// (from 1) and why. A caller imports nothing from a file with any bad line.
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace FicheiroRetorno {

constexpr int ComprimentoPS2 = 80;
// Files beyond this size are refused before they are read: a return file of
// 100,000 debits is about 8 MB.
constexpr qint64 TamanhoMaximo = 64LL * 1024 * 1024;

struct LinhaInvalida {
    int linha = 0;
    QString motivo;
    bool operator==(const LinhaInvalida&) const = default;
};

// One "PS22" detail of a return file.
struct DetalheRetorno {
    int linha = 0;
    int Codigo = 0;      // columns 7-8: the return code, 0 collected
    qint64 Valor = 0;    // columns 31-43: cents
    double CodInt = 0;   // columns 45-52: the member's internal code
    QString Referencia;  // columns 64-77: the transfer reference, as written
    bool operator==(const DetalheRetorno&) const = default;
};

struct LeituraPS2 {
    // The operation as the header holds it: the date yyyymmdd (columns
    // 34-41) and the reference (42-61), without the blanks after them.
    QString DataOperacao;
    QString RefOperacao;
    std::vector<DetalheRetorno> detalhes;
    std::vector<LinhaInvalida> invalidas;
};

// Reads a return file, taken whole or not at all. Every line up to the last
// one that is not blank must be an 80-character PS2 record: one header "PS21"
// on the first line, the "PS22" details, and the trailer "PS29" last, whose
// record count (columns 16-29) and total in cents (30-42) are the details'.
// Blank lines and a DOS end-of-file mark (0x1A) after the trailer are passed
// over, as editors and older systems leave them.
// A detail needs a numeric return code, amount and member code above 0, and
// the company reference at columns 44-54 must be the one the export writes
// for that member with `codEntidadeCredora` (its check digits included). A
// file cut at a line's end lacks its trailer and is refused. Any bad line
// leaves no details.
LeituraPS2 LerPS2(QByteArrayView bytes, const QString& codEntidadeCredora);

// One payroll line: the employee number (field 0), the name (1), field 2
// carried along, and the amount (3) in cents without its sign.
struct LinhaFolha {
    int linha = 0;
    QString Funcionario;
    QString Nome;
    QString Campo2;
    QString ValorTexto;  // field 3 as written, trimmed
    qint64 Valor = 0;
    bool operator==(const LinhaFolha&) const = default;
};

struct LeituraFolha {
    std::vector<LinhaFolha> linhas;
    std::vector<LinhaInvalida> invalidas;
    // The first lines with text passed over (their first field is no
    // employee number), and how many there were.
    std::vector<LinhaInvalida> ignoradas;
    int numIgnoradas = 0;
};

// Reads a payroll file: fields split at ";". A line whose first field is not
// a whole number (a heading, an empty line) is passed over; any other line
// needs four fields and a readable amount. A DOS end-of-file mark (0x1A) at
// the end, with or without a line break before it, ends the file.
LeituraFolha LerFolha(QByteArrayView bytes);
// Why a payroll file of no readable line is refused: its first lines passed over.
QString MensagemSemLinhas(const LeituraFolha& lido);

// An amount as the payroll file writes it, in the regional form: optional
// sign, "," before the decimals, "." only between groups of three digits
// ("1.234,56", "1234,5", "-12"). Whole cents, halves to even; none when it
// is no such amount or exceeds 11 digits of euros.
std::optional<qint64> LerValor(QStringView texto);

// A file whose name ends in "csv", in any case, is a payroll file.
bool EFolhaPagamentos(const QString& nomeFicheiro);

// The message that refuses a file, one bad line a row (the first 30 of them).
QString MensagemInvalidas(const std::vector<LinhaInvalida>& invalidas);

}  // namespace FicheiroRetorno
