#include "communication/model/ConsultaEmail.h"

#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimparEndereco.h"
#include "members/model/FichaSocio.h"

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
    // The second records and the collectors as they lie on disk, read in
    // blocks; a member's fields are decoded only once he is in the ranges.
    const auto todo = [](const QString& nome, int comprimento) {
        QByteArray bytes;
        const RecordFile f(nome, comprimento);
        bytes.reserve(f.recordCount() * comprimento);
        f.scan([&](qint64, QByteArrayView registo) {
            bytes.append(registo);
            return true;
        });
        return bytes;
    };
    const QByteArray segundas = todo(FichaSocio2::fileName, FichaSocio2::length);
    const QByteArray cobradores = todo(CobradorSocio::fileName, CobradorSocio::length);
    const auto registo = [](const QByteArray& bytes, int comprimento, double cod) -> QByteArrayView {
        const qint64 n = qint64(cod);
        if (n < 1 || double(n) != cod || n * comprimento > bytes.size())
            return {};  // beyond the end: an empty record
        return QByteArrayView(bytes).sliced((n - 1) * comprimento, comprimento);
    };

    using Cobrador = Fields<&CobradorSocio::CodCobrador>;
    using Email = Fields<&FichaSocio2::Email>;
    CobradorSocio cobrador;
    FichaSocio2 segunda;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    r.linhas.reserve(total);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                      &FichaSocio::Estado>([&](qint64 n, const FichaSocio& s) {
        const auto seguir = [&] { return !progresso || progresso(n, total); };
        if (!s.activo())
            return seguir();
        if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
            return seguir();
        const std::optional<double> numero = numeroSocio(s.NumSocio);
        if (!numero || *numero < c.desdeNumero || *numero > c.ateNumero)
            return seguir();
        const QByteArrayView rc = registo(cobradores, CobradorSocio::length, s.CodInt);
        if (!rc.isEmpty())
            Cobrador::apply(Cobrador::places(), rc.data(), 0, cobrador);
        else
            cobrador.CodCobrador = 0;
        if (cobrador.CodCobrador < c.cobradorDe || cobrador.CodCobrador > c.cobradorAte)
            return seguir();
        const QByteArrayView r2 = registo(segundas, FichaSocio2::length, s.CodInt);
        if (!r2.isEmpty())
            Email::apply(Email::places(), r2.data(), 0, segunda);
        else
            segunda.Email.clear();
        const QString limpo = LimparEndereco(segunda.Email);
        std::optional<QString> endereco;
        if (c.comEmail)
            endereco = enderecoListado(s, limpo, correccao, r.falhas);
        else if (limpo.isEmpty())
            endereco = QString();
        if (endereco)
            r.linhas.append({s.NumSocio.trimmed(), s.Nome.trimmed(), endereco->trimmed(), s.CodInt});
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
