#include "communication/model/ConsultaEmail.h"

#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimparEndereco.h"
#include "members/model/FichaSocio.h"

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

// The member number as a number: plain digits directly (what the member file
// holds), anything else through the regional reading.
std::optional<double> numeroSocio(const QString& numSocio)
{
    const QStringView t = QStringView(numSocio).trimmed();
    if (t.isEmpty() || t.size() > 15)
        return FichasSocios::ValorNumSocio(numSocio);
    double n = 0;
    for (const QChar ch : t) {
        if (ch < u'0' || ch > u'9')
            return FichasSocios::ValorNumSocio(numSocio);
        n = n * 10 + (ch.unicode() - u'0');
    }
    return n;
}

// The text without the blanks around it; most have none.
QStringView aparado(QStringView t)
{
    if (t.isEmpty() || (!t.front().isSpace() && !t.back().isSpace()))
        return t;
    return t.trimmed();
}

// The text QString::number(x, 'f', 0) gives, written into `buffer` for a
// whole number (what CodInt and row numbers are), else into `outro`.
QStringView inteiro(double x, std::array<char16_t, 24>& buffer, QString& outro)
{
    const bool exacto = x > -1e15 && x < 1e15 && double(qint64(x)) == x && !(x == 0 && std::signbit(x));
    if (!exacto) {
        outro = QString::number(x, 'f', 0);
        return outro;
    }
    const bool negativo = x < 0;
    quint64 u = quint64(negativo ? -qint64(x) : qint64(x));
    qsizetype i = qsizetype(buffer.size());
    do {
        buffer[size_t(--i)] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo)
        buffer[size_t(--i)] = u'-';
    return QStringView(buffer.data() + i, qsizetype(buffer.size()) - i);
}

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
        m_bytes.resize(0);
        m_primeiro = n;
        m_contados = 0;
        m_ficheiro.scanRange(
            n, n + quantos - 1,
            [&](qint64, QByteArrayView bytes) {
                m_bytes.append(bytes);
                ++m_contados;
                return true;
            },
            quantos * m_comprimento);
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
    RecordFile f(FichaSocio2::fileName, FichaSocio2::length);
    FichaSocio2 r = f.read<FichaSocio2>(qint64(codInt));
    if (f.error())
        return {f.error(), QStringLiteral("O e-mail corrigido não foi gravado: a ficha do sócio não pôde ser lida (") +
                               f.errorDescription() + u')'};
    r.Email = endereco.left(100);
    if (!f.write(qint64(codInt), r) || !f.flush())
        return {f.error(),
                QStringLiteral("O e-mail corrigido não foi gravado na ficha do sócio: ") + f.errorDescription()};
    return {};
}

Resultado Consultar(const Criterios& c, const Correccao& correccao,
                    const std::function<bool(qint64, qint64)>& progresso)
{
    Resultado r;
    // The second records and the collectors, read in blocks beside the member
    // file; a member's fields are decoded only once he is in the ranges.
    Blocos segundas(FichaSocio2::fileName, FichaSocio2::length);
    Blocos cobradores(CobradorSocio::fileName, CobradorSocio::length);

    using Cobrador = Fields<&CobradorSocio::CodCobrador>;
    using Email = Fields<&FichaSocio2::Email>;
    CobradorSocio cobrador;
    FichaSocio2 segunda;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    r.linhas.setCols(Colunas);
    // A row's cells go into the grid's store from views: no string per cell.
    std::array<QStringView, Colunas> celulas;
    std::array<char16_t, 24> codigo, linha;
    QString codigoOutro, linhaOutro;
    // A member's fields are decoded as the ranges need them: the name only
    // for a member who is listed.
    using Filtro = Fields<&FichaSocio::CodInt, &FichaSocio::Categoria, &FichaSocio::Estado>;
    using Numero = Fields<&FichaSocio::NumSocio>;
    using Nome = Fields<&FichaSocio::Nome>;
    FichaSocio s;
    socios.scan([&](qint64 n, QByteArrayView bytes) {
        const auto seguir = [&] { return !progresso || progresso(n, total); };
        Filtro::apply(Filtro::places(), bytes.data(), 0, s);
        if (!s.activo())
            return seguir();
        if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
            return seguir();
        Numero::apply(Numero::places(), bytes.data(), 0, s);
        const std::optional<double> numero = numeroSocio(s.NumSocio);
        if (!numero || *numero < c.desdeNumero || *numero > c.ateNumero)
            return seguir();
        const QByteArrayView rc = cobradores.registo(s.CodInt);
        if (!rc.isEmpty())
            Cobrador::apply(Cobrador::places(), rc.data(), 0, cobrador);
        else
            cobrador.CodCobrador = 0;
        if (cobrador.CodCobrador < c.cobradorDe || cobrador.CodCobrador > c.cobradorAte)
            return seguir();
        const QByteArrayView r2 = segundas.registo(s.CodInt);
        if (!r2.isEmpty())
            Email::apply(Email::places(), r2.data(), 0, segunda);
        else
            segunda.Email.clear();
        const QStringView limpo = LimparEndereco(QStringView(segunda.Email));
        Nome::apply(Nome::places(), bytes.data(), 0, s);
        QString corrigido;  // an answer to the correction box
        QStringView endereco;
        if (c.comEmail) {
            switch (EnderecoEmail::Verificar(limpo)) {
            case EnderecoEmail::Verificacao::Vazio:
            case EnderecoEmail::Verificacao::SemPonto: return seguir();
            case EnderecoEmail::Verificacao::Aceite: endereco = limpo; break;
            case EnderecoEmail::Verificacao::MalFormado:
                corrigido = *enderecoListado(s, limpo.toString(), correccao, r.falhas);
                endereco = corrigido;
                break;
            }
        } else if (!limpo.isEmpty()) {
            return seguir();
        }
        endereco = aparado(endereco);
        const int linhaGrelha = r.linhas.rows() + 1;
        celulas[ColNumero] = aparado(s.NumSocio);
        celulas[ColNome] = aparado(s.Nome);
        celulas[ColEmail] = endereco;
        celulas[ColCodInt] = inteiro(s.CodInt, codigo, codigoOutro);
        celulas[ColLinha] = inteiro(linhaGrelha, linha, linhaOutro);
        celulas[ColServidor] = EnderecoEmail::Servidor_mail(endereco);
        celulas[ColDominio] = EnderecoEmail::Servidor_mail2(endereco);
        r.linhas.appendRowViews(celulas);
        return seguir();
    });
    return r;
}

std::optional<Linha> Socio(double codInt, const Correccao& correccao, Failure& falha)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const FichaSocio s =
        socios.readFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Estado>(
            qint64(codInt));
    if (!s.emUso())
        return std::nullopt;
    const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
    const QString limpo = LimparEndereco(f2.readFields<&FichaSocio2::Email>(qint64(codInt)).Email);
    QList<Failure> falhas;
    const std::optional<QString> endereco = enderecoListado(s, limpo, correccao, falhas);
    if (!falhas.isEmpty())
        falha = falhas.first();
    if (!endereco)
        return std::nullopt;
    return Linha{s.NumSocio.trimmed(), s.Nome.trimmed(), endereco->trimmed(), s.CodInt};
}

}  // namespace ConsultaEmail
