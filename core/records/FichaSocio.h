#pragma once
// The member master records. A member's internal code CodInt is its record
// number in "socsave.dbf" and in every per-member file; renumbering changes
// NumSocio, never CodInt.
#include "core/files/RecordFile.h"
#include "platform/Failure.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct FichaSocio {
    static constexpr int length = 722;
    static inline const QString fileName = QStringLiteral("socsave.dbf");
    static constexpr qint16 EstadoActivo = 0;
    static constexpr qint16 EstadoAnulado = 2;

    double CodInt = 0;
    QString NumSocio;
    QString Nome;
    QString Morada;
    QString Localidade;  // "dddd-ddd Place"
    QString DataAdmissao;
    qint16 Categoria = 0;
    QString Profissao;
    QString EstadoCivil;
    QString NumBI;
    QString NIF;
    QString Telefone;
    QString TelefoneTrabalho;
    QString DataValidadeBI;
    QString Telemovel;
    QString Nacionalidade;
    QString DataNascimento;
    QString Naturalidade;
    QString Sexo;
    QString EmissorBI;
    QString DataEmissaoBI;
    qint16 Estado = EstadoActivo;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.text(NumSocio, 10);
        io.text(Nome, 100);
        io.text(Morada, 100);
        io.text(Localidade, 100);
        io.text(DataAdmissao, 10);
        io.i16(Categoria);
        io.text(Profissao, 50);
        io.text(EstadoCivil, 30);
        io.text(NumBI, 15);
        io.text(NIF, 15);
        io.text(Telefone, 20);
        io.text(TelefoneTrabalho, 20);
        io.text(DataValidadeBI, 10);
        io.text(Telemovel, 20);
        io.text(Nacionalidade, 50);
        io.text(DataNascimento, 10);
        io.text(Naturalidade, 50);
        io.text(Sexo, 40);
        io.text(EmissorBI, 50);
        io.text(DataEmissaoBI, 10);
        io.i16(Estado);
    }

    // A CodInt of 0 or less is an empty slot.
    bool emUso() const { return CodInt > 0; }
    // What the member lists show: in use and not cancelled.
    bool activo() const { return CodInt > 0 && Estado == EstadoActivo; }
    bool anulado() const { return CodInt > 0 && Estado == EstadoAnulado; }

    bool operator==(const FichaSocio&) const = default;
};

// The member's second record: e-mail and quota periodicity.
struct FichaSocio2 {
    static constexpr int length = 112;
    static inline const QString fileName = QStringLiteral("socsave2.dbf");
    enum : int { Anual = 1, Semestral = 2, Trimestral = 3, Mensal = 4 };

    QString Email;
    float Periodicidade = 0;  // 0 for a member beyond the end of the file: none of the four
    double Reservado = 0;

    template <class IO> void fields(IO& io)
    {
        io.text(Email, 100);
        io.f32(Periodicidade);
        io.f64(Reservado);
    }
    bool operator==(const FichaSocio2&) const = default;
};

// The values of the 15 extra member fields, as their editor left them.
struct SubFichaSocio {
    static constexpr int length = 1502;
    static inline const QString fileName = QStringLiteral("socsub.dbf");
    static constexpr int Campos = 15;
    static constexpr int Largura = 100;

    qint16 Reservado = 0;
    std::array<QString, Campos> Campo;  // Campo[0] is Campo1

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado);
        for (QString& c : Campo)
            io.text(c, Largura);
    }
    bool operator==(const SubFichaSocio&) const = default;
};

// A member's photo: readers go by record number and ignore CodInt.
struct FotoSocio {
    static constexpr int length = 70;
    static inline const QString fileName = QStringLiteral("socfotos.db_");

    double CodInt = 0;
    QString CaminhoFoto;  // blank: no photo
    qint16 Reservado = 0;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.text(CaminhoFoto, 60);
        io.i16(Reservado);
    }
    bool operator==(const FotoSocio&) const = default;
};

// The definition of extra field n, record n of "subficha.par" (128-byte slots of
// which a definition owns the first 50 bytes; a write leaves the rest as it was).
struct CampoSubFicha {
    static constexpr int length = RecordFile::DefaultLength;
    static inline const QString fileName = QStringLiteral("subficha.par");
    enum : qint16 { Texto = 0, Data = 1, Hora = 2, Numero = 3, Moeda = 4 };

    qint16 Reservado1 = 0;
    QString Titulo;
    qint16 Largura = 0;
    qint16 Visivel = 0;  // 1 shown, 0 hidden, other values leave each window's default
    qint16 Reservado2 = 0;
    qint16 TipoCampo = Texto;

    template <class IO> void fields(IO& io)
    {
        io.i16(Reservado1);
        io.text(Titulo, 40);
        io.i16(Largura);
        io.i16(Visivel);
        io.i16(Reservado2);
        io.i16(TipoCampo);
    }
    // The width of the field's box in the member file viewer, in twips:
    // Largura x 46; 0 or less counts as 10, above 1000 is first divided by 46.
    int larguraTwips() const;
    // The caption, or "Campo Livre n" for an unnamed field n (the layout designer's name).
    QString tituloOuCampoLivre(int n) const;
    bool operator==(const CampoSubFicha&) const = default;

    // The width brought within the range every window reads it in. A width of
    // 0 or less is none (each window has its own: 10 units in the viewer, the
    // widest value in the listing); one above 1000 is a width in twips, taken
    // as the viewer takes it (divided by 46, to the nearest whole number). A
    // width still above the 100 characters a value holds is damaged: it reads
    // 100. True when the record held such a width (32767 made the listing's
    // grid a picture of 185 MB). A kind none of the five is left: the windows
    // list such a field as nothing.
    bool Sanear();
};

// The fifteen definitions of "subficha.par" as every reader takes them (a
// missing file: blank text fields), each brought within its ranges; raises
// VbError when the file cannot be read.
struct DefinicoesSubFicha {
    std::array<CampoSubFicha, SubFichaSocio::Campos> campos;
    QList<int> danificados;  // the fields (1 to 15) whose record held a damaged width
    // The one message telling which fields were corrected; empty when none was.
    QString aviso() const;
};
DefinicoesSubFicha LerDefinicoesSubFicha();

// The collector assigned to a member; readers use CodCobrador alone.
struct CobradorSocio {
    static constexpr int length = 20;
    static inline const QString fileName = QStringLiteral("soclccbr.db_");

    double CodInt = 0;
    double CodCobrador = 0;  // 0: the association's office
    float Estado = 1;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.f64(CodCobrador);
        io.f32(Estado);
    }
    bool operator==(const CobradorSocio&) const = default;
};

// The highest internal code in use: a tagged value in record 1 of "soccod.dbf".
namespace ContadorCodInt {
inline const QString fileName = QStringLiteral("soccod.dbf");
// The counter's value; 0 for an empty or missing file. None, with the reason in
// `motivo`, when it is damaged: not a whole number from 0 to 2^31 - 1 (a text
// that is no number included), or behind the member file (a member in use
// beyond it). Readers size and create per-member files from it, so a damaged
// counter must stop them.
std::optional<qint32> UltimoNum(Failure* motivo = nullptr);
[[nodiscard]] bool GravarUltimoNum(double value);
}  // namespace ContadorCodInt

namespace FichasSocios {
// The numeric value of a member number (blanks around it ignored); none when
// the text is not a number.
std::optional<double> ValorNumSocio(const QString& numSocio);
// The same from the field's stored bytes: plain digits (what the member file
// holds) read there, anything else decoded first.
std::optional<double> ValorNumSocioGuardado(QByteArrayView guardado);
// A stored member number of plain digits (up to fifteen, blanks or padding
// around them) read where it lies; none for any other text, which a caller
// reads decoded by its own rule.
std::optional<qint64> DigitosNumSocio(QByteArrayView guardado);
// A date field as shown: a text that reads as a date becomes "dd-mm-yyyy",
// any other text stays as it is.
QString DataMostrada(const QString& text);
// The collector code of a member: 0 when the member has none, lies beyond the
// end of "SocLcCbr.db_" or was never written.
double CodCobradorDoSocio(double codInt);
// What a list of members tells when the member file `socios` ends inside its
// last record: that record, cut, is a damaged member left out of `oQue` ("da
// listagem"), named by its number, never shown with the fields that were cut
// (a number or a name cut short reads as a shorter one). Empty when the file
// ends in a whole record.
QString AvisoRegistoCortado(const RecordFile& socios, const QString& oQue);
// Whether the bytes of a member record are damaged: one of its texts holds
// zero bytes among its other bytes (RegistosSocio::TextosComZeros), as a block
// of zeros from a bad copy or a bad sector leaves the records it starts and
// ends in. Such a member is named at start-up and left out of every list of
// members, as a lost one is, since a zeroed status reads as an active member
// and a number or name cut short as another member's.
bool FichaDanificada(QByteArrayView registo);
// What a list of members tells of the records `danificadas` (FichaDanificada)
// it left out of `oQue` ("da listagem"), named by their numbers; empty when
// there are none.
QString AvisoFichasDanificadas(const QList<qint64>& danificadas, const QString& oQue);
// The same, then the record the member file `socios` ends inside
// (AvisoRegistoCortado): everything a list of members left out.
QString AvisoRegistosDanificados(const RecordFile& socios, const QList<qint64>& danificadas, const QString& oQue);
// The second records ("socsave2.dbf") as a selection or a list of members
// reads them, judged as every reader of a member's record judges one
// (RegistosSocio): a record the file ends inside (cut) or whose texts hold
// zeros is damaged. Its member's e-mail and periodicity cannot be known: no
// row shows his e-mail and nothing is sent to it; where they decide who is
// taken he is left out rather than taken for a member without one, and named.
// Made once per selection (it reads only the file's length); `danificada`
// may be asked from several threads.
class SegundasDanificadas {
public:
    SegundasDanificadas();
    // Whether record `registo`, whose bytes a scan or a read gave (`bytes`,
    // of any length: none for a record beyond the end), is damaged.
    bool danificada(qint64 registo, QByteArrayView bytes) const;
    // Member `numSocio`, whose record `registo` is damaged, left out.
    void deFora(const QString& numSocio, qint64 registo);
    // The message naming every member left out of `oQue` ("da selecção"),
    // each with his record; empty when none was.
    QString aviso(const QString& oQue) const;

private:
    qint64 m_cortada = 0;
    QList<std::pair<QString, qint64>> m_deFora;
};
// The member records lost: a slot of the member file that reads as empty
// (`vazio`, by record number - 1) while the account totals of that member in
// "socccr.db_" hold something, so he existed. A copy or a bad sector zeroed
// it; an unused slot has no totals. Reads the totals only up to the last
// empty slot, and not at all when there is none or no totals file.
QList<qint64> Perdidas(const std::vector<bool>& vazio);
}  // namespace FichasSocios

// The member file as every list, count and lookup of members reads it. A
// record whose texts hold zeros (FichasSocios::FichaDanificada) holds none of
// its members, as a lost one holds none: a zeroed status reads as an active
// member, a number or a name cut short as another member's. Its scans are the
// file's own, less those records, which the start-up names. A read by record
// number is the file's own (`ficheiro()`), for a member already found.
class FicheiroSocios {
public:
    FicheiroSocios() : m_f(FichaSocio::fileName, FichaSocio::length) {}

    const RecordFile& ficheiro() const { return m_f; }
    qint64 recordCount() const { return m_f.recordCount(); }
    template <class F> bool scanRange(qint64 first, qint64 last, F&& visit) const
    {
        return m_f.scanRange(
            first, last, [&](qint64 n, QByteArrayView r) { return FichasSocios::FichaDanificada(r) || visit(n, r); });
    }
    template <class F> bool scan(F&& visit) const { return scanRange(1, 0, std::forward<F>(visit)); }
    template <auto First, auto... Rest, class F> bool scanFields(F&& visit) const
    {
        using Named = Fields<First, Rest...>;
        const typename Named::Places& at = Named::places();
        typename Named::Record r;
        return scan([&](qint64 n, QByteArrayView bytes) {
            Named::apply(at, bytes.data(), 0, r);
            return visit(n, std::as_const(r));
        });
    }
    template <class F> bool scanRecords(F&& visit) const
    {
        return scan([&](qint64 n, QByteArrayView bytes) { return visit(n, recordFromBytes<FichaSocio>(bytes)); });
    }

private:
    RecordFile m_f;
};
