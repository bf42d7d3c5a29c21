#include "statistics/model/Leituras.h"

#include "core/dates/ValorDatas.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <cmath>

namespace Estatisticas {

std::optional<qint64> RegistoDe(double codInt)
{
    if (!std::isfinite(codInt) || codInt <= 0 || codInt > 2147483647.0)
        return std::nullopt;
    const qint64 n = qint64(Regional::roundHalfEven(codInt));
    return n >= 1 ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<int> IndiceCodigo(double codigo, int maximo)
{
    if (!std::isfinite(codigo) || codigo < -0.5 || codigo > maximo + 0.5)
        return std::nullopt;
    const int i = int(Regional::roundHalfEven(codigo));
    return i >= 0 && i <= maximo ? std::optional<int>(i) : std::nullopt;
}

EstadosSocios EstadosSocios::Ler()
{
    EstadosSocios e;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    e.m_estados.reserve(size_t(socios.recordCount()));
    socios.scanRecords<FichaSocio>([&](qint64, const FichaSocio& s) {
        e.m_estados.push_back(s.Estado);
        return true;
    });
    return e;
}

double DiasDatas::Dia(const QString& data)
{
    const auto it = m_dias.constFind(data);
    if (it != m_dias.cend())
        return *it;
    const double dia = ValorDatas::ValorData(data);
    m_dias.insert(data, dia);
    return dia;
}

void PercorrerMovimentos(const std::function<void(const MovimentoConta&)>& visitar, const Progresso& progresso)
{
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 total = razao.recordCount();
    razao.scanRecords<MovimentoConta>([&](qint64 n, const MovimentoConta& m) {
        visitar(m);
        if (progresso && (n % PassoProgresso == 0 || n == total))
            progresso(n, total);
        return true;
    });
}

void PercorrerLinhas(const std::function<void(qint64 numero, const LinhaLiquidacao&)>& visitar)
{
    const RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    linhas.scanRecords<LinhaLiquidacao>([&](qint64 n, const LinhaLiquidacao& l) {
        visitar(n, l);
        return true;
    });
}

std::vector<QString> LerDescricoes()
{
    std::vector<QString> d(CodigosDescricao::Maximo + 1);
    const RecordFile f(DescricaoMovimento::fileName, DescricaoMovimento::length);
    for (int c = 1; c <= CodigosDescricao::Maximo; ++c)
        d[size_t(c)] = f.read<DescricaoMovimento>(c).Descricao;
    return d;
}

}  // namespace Estatisticas
