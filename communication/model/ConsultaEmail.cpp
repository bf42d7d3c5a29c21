#include "communication/model/ConsultaEmail.h"

#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimparEndereco.h"
#include "core/files/FieldBytes.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "platform/text/Cp1252.h"

#include <QVarLengthArray>

#include <array>
#include <cmath>

namespace ConsultaEmail {

namespace {

// The outcome of the address rules for one member with cleaned address `limpo`.
std::optional<QString> enderecoListado(const FichaSocio& s, const QString& limpo, const Correccao& correccao,
                                       QList<Failure>& falhas)
{
    switch (EnderecoEmail::Verificar(limpo)) {
    case EnderecoEmail::Verificacao::Vazio:
    case EnderecoEmail::Verificacao::SemPonto: return std::nullopt;
    case EnderecoEmail::Verificacao::Aceite: return limpo;
    case EnderecoEmail::Verificacao::MalFormado: break;
    }
    std::optional<QString> resposta = correccao ? correccao(s.NumSocio, s.Nome, limpo) : std::nullopt;
    const QString r = resposta.value_or(QString()).left(100);
    if (!r.isEmpty())
        if (Failure f = GravarEndereco(s.CodInt, r); f)
            falhas << f;
    // Listed with the answer as typed, without a second check.
    return r;
}

// The longest text inteiro writes.
constexpr qsizetype MaisLongoInteiro = 16;

// The text QString::number(x, 'f', 0) gives for a whole number within 15
// digits (what a CodInt is), written at `d`: its end. None for any other
// value (a damaged record's, up to 310 characters).
char* inteiro(double x, char* d)
{
    if (!(x > -1e15 && x < 1e15 && double(qint64(x)) == x && !(x == 0 && std::signbit(x))))
        return nullptr;
    if (x < 0)
        *d++ = '-';
    quint64 u = quint64(x < 0 ? -qint64(x) : qint64(x));
    char digitos[20];
    int n = 0;
    do {
        digitos[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *d++ = digitos[--n];
    return d;
}

// The grid's row numbers as text, counted up in place: 1, 2, ... 10, ...
class NumeroLinha {
public:
    // The next number's text.
    QByteArrayView seguinte()
    {
        qsizetype i = Casas;
        while (i > m_inicio && m_digitos[i - 1] == '9')
            m_digitos[--i] = '0';
        if (i == m_inicio)
            m_digitos[--m_inicio] = '1';
        else
            ++m_digitos[i - 1];
        return QByteArrayView(m_digitos.data() + m_inicio, Casas - m_inicio);
    }

private:
    static constexpr qsizetype Casas = 12;
    std::array<char, Casas> m_digitos{};
    qsizetype m_inicio = Casas;
};

// The records of a file as the member scan needs them, by CodInt (the record
// number). Members come in the order of their CodInt, so the file is read a
// block at a time, each block once; a record far from the block in hand is
// read alone. A record beyond the end of the file is empty.
class Blocos {
public:
    Blocos(const QString& nome, int comprimento)
        : m_ficheiro(nome, comprimento), m_comprimento(comprimento), m_total(m_ficheiro.recordCount())
    {
        m_bytes.reserve(Registos * comprimento);
    }

    QByteArrayView registo(double cod)
    {
        const qint64 n = qint64(cod);
        if (n < 1 || double(n) != cod || n > m_total)
            return {};
        if (n < m_primeiro || n >= m_primeiro + m_contados)
            ler(n, n >= m_primeiro && n < m_primeiro + m_contados + Registos ? Registos : 1);
        if (n >= m_primeiro + m_contados)
            return {};  // could not be read: as beyond the end
        return QByteArrayView(m_bytes).sliced((n - m_primeiro) * m_comprimento, m_comprimento);
    }

private:
    static constexpr qint64 Registos = 2048;

    void ler(qint64 n, qint64 quantos)
    {
        // Read straight into the buffer, sized once per block.
        m_bytes.resize(quantos * m_comprimento);
        m_primeiro = n;
        m_contados = std::max<qint64>(0, m_ficheiro.readRecords(n, quantos, m_bytes.data()));
    }

    RecordFile m_ficheiro;
    int m_comprimento;
    qint64 m_total;
    QByteArray m_bytes;
    qint64 m_primeiro = 1, m_contados = 0;
};

}  // namespace

Failure GravarEndereco(double codInt, const QString& endereco)
{
    const RecordFile f(FichaSocio2::fileName, FichaSocio2::length);
    FichaSocio2 r = recordFromBytes<FichaSocio2>(f.readRecord(qint64(codInt)));
    if (f.error())
        return {f.error(), QStringLiteral("O e-mail corrigido não foi gravado: a ficha do sócio não pôde ser lida (") +
                               f.errorDescription() + u')'};
    r.Email = endereco.left(100);
    // Never over a record cut at the file's end or whose texts hold zeros.
    return RegistosSocio::GravarRegisto(qint64(codInt), r, QStringLiteral("o e-mail corrigido"));
}

Resultado Consultar(const Criterios& c, const Correccao& correccao,
                    const std::function<bool(qint64, qint64)>& progresso)
{
    Resultado r;
    // The second records and the collectors, read in blocks beside the member
    // file; a member's fields are looked at only once he is in the ranges.
    Blocos segundas(FichaSocio2::fileName, FichaSocio2::length);
    Blocos cobradores(CobradorSocio::fileName, CobradorSocio::length);

    using Cobrador = Fields<&CobradorSocio::CodCobrador>;
    CobradorSocio cobrador;
    const FieldBytes email(&FichaSocio2::Email);
    const FicheiroSocios socios;
    const qint64 total = socios.recordCount();
    r.linhas.setCols(Colunas);
    // Room for a row of every member, of about the length most rows have: the
    // store is not copied as it grows (memory not written to costs nothing).
    r.linhas.reserve(int(std::min<qint64>(total, 1 << 24)), std::min<qint64>(total, 1 << 24) * 96);
    // The texts are taken from the stored bytes and written as the grid keeps
    // them (UTF-8) straight into its store: no string per field or cell.
    using Filtro = Fields<&FichaSocio::CodInt, &FichaSocio::Categoria, &FichaSocio::Estado>;
    using Texto = Fields<&FichaSocio::NumSocio, &FichaSocio::Nome>;
    const FieldBytes numero(Texto::places()[0]), nome(Texto::places()[1]);
    // Room made for a row at once: every stored byte of its texts as three
    // bytes of UTF-8, and the numbers.
    const qsizetype BytesLinha = 3 * (numero.place().width + nome.place().width + 2 * email.place().width) + 64;
    NumeroLinha linhas;
    // A number range narrower than the member file's records leaves members
    // out before their second records need reading: it is tested first.
    const bool numeroPrimeiro = c.desdeNumero > 1 || c.ateNumero < double(total);
    QByteArray corrigido;    // an answer to the correction box, as the grid keeps it
    QVarLengthArray<char, 300> enderecoUtf8(3 * qsizetype(email.place().width));
    FichasSocios::SegundasDanificadas juizo;
    FichaSocio s;
    // The rows written where the grid keeps them, each stored text turned
    // into UTF-8 there; room is made for many rows at a time.
    PackedRows::RowWriter linha = r.linhas.appendRowsInPlace();
    socios.scan([&](qint64 n, QByteArrayView bytes) {
        const auto seguir = [&] { return !progresso || progresso(n, total); };
        Filtro::apply(Filtro::places(), bytes.data(), 0, s);
        if (!s.activo())
            return seguir();
        if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
            return seguir();
        // A member number in the range (the text of one that is no number never is).
        const QByteArrayView numeroGuardado = numero.text(bytes);
        const auto numeroNoIntervalo = [&] {
            const std::optional<double> valor = FichasSocios::ValorNumSocioGuardado(numeroGuardado);
            return valor && !(*valor < c.desdeNumero || *valor > c.ateNumero);
        };
        if (numeroPrimeiro && !numeroNoIntervalo())
            return seguir();
        // Otherwise the member's address decides for most members, and is
        // tested before his number. A malformed one is offered for correction
        // only once all the ranges hold.
        const QByteArrayView r2 = segundas.registo(s.CodInt);
        // A damaged record (cut at the file's end, or its texts holding zeros)
        // gives no address: the member is in neither selection.
        const bool desconhecido = juizo.danificada(qint64(s.CodInt), r2);
        const QByteArrayView limpo = LimparEndereco(r2.isEmpty() || desconhecido ? QByteArrayView() : email.text(r2));
        EnderecoEmail::Verificado cortes;
        if (desconhecido) {
            // Neither with an address nor without one: tested on, then told.
        } else if (c.comEmail) {
            cortes = EnderecoEmail::VerificarComCortes(limpo);
            if (cortes.verificacao == EnderecoEmail::Verificacao::Vazio ||
                cortes.verificacao == EnderecoEmail::Verificacao::SemPonto)
                return seguir();
        } else if (!limpo.isEmpty()) {
            return seguir();
        }
        if (!numeroPrimeiro && !numeroNoIntervalo())
            return seguir();
        const QByteArrayView rc = cobradores.registo(s.CodInt);
        if (!rc.isEmpty())
            Cobrador::apply(Cobrador::places(), rc.data(), 0, cobrador);
        else
            cobrador.CodCobrador = 0;
        if (cobrador.CodCobrador < c.cobradorDe || cobrador.CodCobrador > c.cobradorAte)
            return seguir();
        if (desconhecido) {
            Texto::apply(Texto::places(), bytes.data(), 0, s);
            juizo.deFora(s.NumSocio.trimmed(), qint64(s.CodInt));
            return seguir();
        }
        // The listed address as the grid keeps it (UTF-8), and its parts.
        QByteArrayView endereco;
        std::pair<QByteArrayView, QByteArrayView> partes;
        if (cortes.verificacao == EnderecoEmail::Verificacao::Aceite) {
            const QByteArrayView aceite = Cp1252::trimmed(limpo);
            endereco = QByteArrayView(enderecoUtf8.data(), Cp1252::toUtf8(aceite, enderecoUtf8.data()));
            // Cut at ASCII "@" and ".", the parts are pieces of the address's
            // UTF-8: where every byte was ASCII, at the same places as in the
            // stored bytes (the blanks trimmed hold neither).
            const qsizetype antes = aceite.data() - limpo.data();
            partes = endereco.size() == aceite.size()
                         ? EnderecoEmail::Partes(endereco, cortes.arroba - antes, cortes.ponto - antes)
                         : EnderecoEmail::Partes(endereco);
        } else {
            if (cortes.verificacao == EnderecoEmail::Verificacao::MalFormado) {
                Texto::apply(Texto::places(), bytes.data(), 0, s);
                corrigido = enderecoListado(s, Cp1252::decode(limpo), correccao, r.falhas)->trimmed().toUtf8();
            } else {
                corrigido.clear();
            }
            endereco = corrigido;
            partes = EnderecoEmail::Partes(endereco);
        }
        linha.nextRow(BytesLinha);
        linha.cellFromCp1252(Cp1252::trimmed(numeroGuardado));
        linha.cellFromCp1252(nome.trimmed(bytes));
        linha.cell(endereco);
        char* const codigo = linha.room(MaisLongoInteiro);
        if (char* fim = inteiro(s.CodInt, codigo))
            linha.done(fim);
        else
            linha.cell(QString::number(s.CodInt, 'f', 0).toLatin1());
        linha.cell({});  // Status
        linha.cell({});  // Mensagem
        linha.cell(linhas.seguinte());
        linha.cell(partes.first);
        linha.cell(partes.second);
        return seguir();
    });
    linha.finish();
    r.cortado = juizo.aviso(QStringLiteral("da selecção"));
    return r;
}

std::optional<Linha> Socio(double codInt, const Correccao& correccao, Failure& falha)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const QByteArray registo = socios.readRecord(qint64(codInt));
    const FichaSocio s = recordFromBytes<FichaSocio>(registo);
    // A member record whose texts hold zeros is none, as a lost one.
    if (!s.emUso() || FichasSocios::FichaDanificada(registo))
        return std::nullopt;
    const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
    const QByteArray segunda = f2.readRecord(qint64(codInt));
    f2.check();
    // A damaged record gives no address to list him with: it is named.
    if (const Failure d = RegistosSocio::Danificado<FichaSocio2>(
            f2, qint64(codInt), segunda,
            QStringLiteral("não se sabe se o sócio Nº %1 tem e-mail").arg(s.NumSocio.trimmed()));
        d) {
        falha = d;
        return std::nullopt;
    }
    const QString limpo = LimparEndereco(recordFromBytes<FichaSocio2>(segunda).Email);
    QList<Failure> falhas;
    const std::optional<QString> endereco = enderecoListado(s, limpo, correccao, falhas);
    if (!falhas.isEmpty())
        falha = falhas.first();
    if (!endereco)
        return std::nullopt;
    return Linha{s.NumSocio.trimmed(), s.Nome.trimmed(), endereco->trimmed(), s.CodInt};
}

}  // namespace ConsultaEmail
