#pragma once
// The listing engine: one listing is a Listagem row (its grid, the fields it
// reads, its record filter and row builder, what it does with the rows after
// the query, its print page), and one query serves them all. The query reads
// the member file once with only the listing's fields, the balances once
// (Saldos::DoDiario, the ledger up to today) when the listing shows or selects
// by them, the category names once, and reports progress after every record,
// when the caller may stop it.
#include "core/files/RecordFields.h"
#include "core/listing/ImpressaoListagem.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "platform/grid/GridRules.h"
#include "platform/text/PackedRows.h"

#include <QDate>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ConsultaSocios {

// The texts of a window's query and print controls by control name (options
// and check boxes "True"/"False"; the marker its caption).
using Valores = QHash<QString, QString>;

// Texts by position kept end to end in one buffer, in UTF-8 as the row store
// keeps them: a query's 100,000 photo paths without a string each.
class TextosSeguidos {
public:
    // A text field's stored bytes (the code page), as the record's decoding gives them.
    void acrescentarGuardado(QByteArrayView guardado);
    size_t size() const { return m_fins.size(); }
    QByteArrayView operator[](size_t i) const
    {
        const size_t inicio = i == 0 ? 0 : m_fins[i - 1];
        return QByteArrayView(m_textos.data() + inicio, qsizetype(m_fins[i] - inicio));
    }

private:
    std::vector<char> m_textos;
    std::vector<size_t> m_fins;
};

// What the query hands each listing's row builder besides the record.
struct Contexto {
    const Valores& valores;
    const Saldos& saldos;  // from the ledger up to today; none read unless the listing asks
    // Where a row builder notes the number of a member it left out because a
    // balance range asks a balance that cannot be known (Resultado::semSaldo).
    QStringList& semSaldo;
    const std::vector<double>& cobradores;  // collector codes by CodInt; empty unless asked
    const TextosSeguidos& fotos;            // photo paths as stored, by CodInt, UTF-8; empty unless asked
    const std::array<QString, 31>& categorias;  // names of categories 1..30 ([0] empty)
    double hoje;
    QDate data;              // today
    QByteArrayView registo;  // the record's bytes, for a field whose padding matters
    Saldo saldo(double codInt) const { return saldos.de(codInt); }
    double cobrador(double codInt) const;
    QByteArrayView foto(double codInt) const;  // UTF-8
    // Empty outside 1..30.
    const QString& categoria(int numero) const { return categorias[size_t(numero >= 1 && numero <= 30 ? numero : 0)]; }
    QString valor(const QString& nome) const { return valores.value(nome); }
    // The day number of a control's date, read once per query.
    double dia(const QString& nome) const;
    // A control's typed bound (Limite) and its leading number (Val), read once per query.
    std::optional<double> limite(const QString& nome) const;
    double val(const QString& nome) const;
    // A control's typed balance bound, read as money (MoneyText) in cents once
    // per query; none when it is no amount (the bound then lets every balance pass).
    std::optional<qint64> limiteCentimos(const QString& nome) const;
    mutable QHash<QString, double> dias;
    mutable QHash<QString, std::optional<double>> limites;
    mutable QHash<QString, std::optional<qint64>> limitesCentimos;
    mutable QHash<QString, double> vals;
};

// A whole number in decimal digits, as QString::number writes it, into `buffer`.
QStringView EscreverInteiro(qint64 numero, char16_t (&buffer)[24]);

// One row as a listing's builder writes it, handed to the row store as it
// stands: a cell is a view over a text that outlives the row (a field of the
// record, a text of the query's own tables) or a text of the row's own, whose
// buffer is kept from row to row. A query over 100,000 members so makes no
// string a cell. A builder that reads the record's bytes gives its cells in
// UTF-8, the row store's own form, and skips decoding them to UTF-16 and back.
class Celulas {
public:
    explicit Celulas(int colunas)
        : m_celulas(size_t(colunas)), m_bytes(size_t(colunas)), m_tipos(size_t(colunas), Utf16),
          m_textos(size_t(colunas)), m_curtos(size_t(colunas)), m_curtosUtf8(size_t(colunas))
    {}
    // The cell shows `texto`, which must outlive the row.
    void poe(int coluna, QStringView texto)
    {
        m_celulas[size_t(coluna)] = texto;
        m_tipos[size_t(coluna)] = Utf16;
    }
    // The cell shows a text made for this row.
    void poeTexto(int coluna, QStringView texto);
    // The cell shows a whole number, in decimal digits.
    void poeNumero(int coluna, qint64 numero);
    // The same without trailing spaces.
    void poeSemEspacosFinais(int coluna, QStringView texto);
    // The cell shows UTF-8 bytes that outlive the row.
    void poeUtf8(int coluna, QByteArrayView utf8) { poeBytes(coluna, utf8, Utf8); }
    // The cell shows stored bytes of the code page that outlive the row, as
    // their decoding gives them: they go into the store without a text in between.
    void poeGuardado(int coluna, QByteArrayView guardado) { poeBytes(coluna, guardado, Cp1252); }
    // Room for a short text of the row's own in UTF-8 (at most 24 bytes: a
    // number, a date), written there; then the cell shows the `n` bytes written.
    char* espaco(int coluna) { return m_curtosUtf8[size_t(coluna)].data(); }
    void feito(int coluna, qsizetype n) { poeUtf8(coluna, QByteArrayView(espaco(coluna), n)); }
    // A whole number in decimal digits, so written.
    void poeNumeroUtf8(int coluna, qint64 numero);
    // Every cell empty, for the next row.
    void limpar();
    // A cell given in UTF-16 (empty for one given in bytes).
    QStringView celula(int coluna) const { return m_celulas[size_t(coluna)]; }
    // The row as the store's new last row.
    void acrescentarA(PackedRows& linhas) const;

private:
    enum Tipo : char { Utf16, Utf8, Cp1252 };
    void poeBytes(int coluna, QByteArrayView bytes, Tipo tipo)
    {
        m_bytes[size_t(coluna)] = bytes;
        m_celulas[size_t(coluna)] = {};
        m_tipos[size_t(coluna)] = tipo;
        m_emBytes = true;
    }
    std::vector<QStringView> m_celulas;
    std::vector<QByteArrayView> m_bytes;  // by column: a cell given in bytes
    std::vector<Tipo> m_tipos;            // by column: which of the two, and in what form
    bool m_emBytes = false;               // some cell of the row is given in bytes
    std::vector<QString> m_textos;        // by column, their capacity kept
    // By column, for a short text (a number, a date): copied without a call into the string class.
    std::vector<std::array<char16_t, 24>> m_curtos;
    std::vector<std::array<char, 24>> m_curtosUtf8;  // the same for the row in bytes
};

struct Resultado {
    PackedRows linhas;           // as many columns as the listing's grid
    std::vector<char> marcadas;  // by row: its marked cells show in red
    // The member numbers left out by a balance range as their balance cannot
    // be known, for the one message that names them (Saldos::MensagemLote).
    QStringList semSaldo;
    // What the listing tells of the member records it left out, the member
    // file's cut last record and those whose texts hold zeros, named by their
    // numbers (FichasSocios::AvisoRegistosDanificados); empty when there are none.
    QString cortado;
    qint64 lidos = 0;
    bool parado = false;
};

// Writes the row of a member whose record is in use and active into `linha`
// (its cells empty) and tells whether he is listed; false when the filters leave him out.
using Construtor = std::function<bool(const FichaSocio&, Celulas& linha)>;

struct Listagem {
    QString janela;
    QString titulo;
    QSizeF desenho;  // design client size, twips
    QString formato;
    std::vector<double> larguras;
    int colunaNumero = 0;
    int colunaCodInt = 0;
    QString etiquetaImpressao;
    QString etiquetaFicha;  // Botao7's tag; empty without a member sheet
    bool comSaldos = false;
    bool comCobradores = false;
    bool comFotos = false;
    Projection<FichaSocio> campos;
    // The row builder of one query, made from its context: what its filters
    // need of the query's values is read there once, not at every member.
    std::function<Construtor(const Contexto&)> linha;
    // Sorts, numbering and marking once the query has read what it read.
    std::function<void(Resultado&)> depois;
    std::vector<int> colunasMarcadas;
    bool marcaFundo = false;  // the marked cells get a red background, not red text
    // The heading click sorts case-sensitively; the click on one column sorts from another.
    std::function<int(int coluna)> colunaOrdenada;
    // Grid columns sorted in turn, one by one, before printing.
    std::function<std::vector<int>(const Valores&)> ordemImpressao;
    std::function<ImpressaoListagem::FolhaListagem(const Valores&, const GridRules::CellText&)> folha;
    QString tituloPrevisao;
};

// Reads the member file and builds the listing's rows; `progresso` runs after
// every record (records read, record count) and stops the query when it
// returns false: the rows read so far are kept and finished like a full result.
Resultado Consultar(const Listagem& l, const Valores& valores,
                    const std::function<bool(qint64 lidos, qint64 total)>& progresso = {});

// The names of categories 1..30, trimmed.
std::array<QString, 31> NomesCategorias();

// The numeric value of a text read as VB's Val does: the leading number, 0 when there is none.
double Val(const QString& texto);
// A text read as a number the Portuguese way (Regional::parseNumber).
std::optional<double> Numero(QStringView texto);
// A typed range bound in the Portuguese way; none when it is no number.
std::optional<double> Limite(const QString& texto);
// Capitals per character, in the code page.
QString Maiusculas(const QString& texto);
QString SemEspacosFinais(QString texto);
// A text field of the record's bytes as stored, without its trailing spaces only
// (a field of NULs stays a text of NULs).
QString TextoGuardado(QByteArrayView registo, const Projection<FichaSocio>& campo);

// A new listing row: its window, titles, grid and buttons; the rest is set by the caller.
Listagem NovaListagem(const char* janela, const char* titulo, QSizeF desenho, const char* formato,
                      std::vector<double> larguras, int colunaNumero, int colunaCodInt, const char* etiqueta,
                      const char* ficha, const char* previsao);

// The printed columns number, name, address and locality of grid columns
// desde..desde + 3, and with `saldo` the balance of column desde + 4.
std::vector<ImpressaoListagem::Coluna> ColunasMorada(bool saldo, int desde);

// The member's number, name, address and locality without trailing spaces into
// cells desde..desde + 3 (they must outlive the row), and his CodInt into `codInt`.
void PoeMorada(Celulas& linha, const FichaSocio& s, int desde, int codInt);

// Rows sorted ascending on columns first..last in turn (the grid's generic sort).
void Ordenar(Resultado& r, int primeira, int ultima, int metodo = GridRules::SortGenericAscending);

}  // namespace ConsultaSocios
