#include "communication/model/ConsultaEmail.h"

#include "communication/model/EnderecoEmail.h"
#include "communication/model/LimparEndereco.h"
#include "members/model/FichaSocio.h"

#include <vector>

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
    // The addresses and collectors by internal code, read in blocks.
    std::vector<QString> emails;
    std::vector<double> cobradores;
    {
        const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
        emails.resize(size_t(f2.recordCount()) + 1);
        f2.scanFields<&FichaSocio2::Email>([&](qint64 n, const FichaSocio2& s2) {
            emails[size_t(n)] = s2.Email;
            return true;
        });
        const RecordFile fc(CobradorSocio::fileName, CobradorSocio::length);
        cobradores.resize(size_t(fc.recordCount()) + 1);
        fc.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& cs) {
            cobradores[size_t(n)] = cs.CodCobrador;
            return true;
        });
    }
    const auto porCodigo = [](const auto& v, double cod, auto vazio) {
        return cod >= 0 && cod < double(v.size()) ? v[size_t(cod)] : vazio;
    };

    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                      &FichaSocio::Estado>([&](qint64 n, const FichaSocio& s) {
        const auto seguir = [&] { return !progresso || progresso(n, total); };
        if (!s.activo())
            return seguir();
        const std::optional<double> numero = FichasSocios::ValorNumSocio(s.NumSocio);
        if (!numero || *numero < c.desdeNumero || *numero > c.ateNumero)
            return seguir();
        if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
            return seguir();
        const double cobrador = porCodigo(cobradores, s.CodInt, 0.0);
        if (cobrador < c.cobradorDe || cobrador > c.cobradorAte)
            return seguir();
        const QString limpo = LimparEndereco(porCodigo(emails, s.CodInt, QString()));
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
