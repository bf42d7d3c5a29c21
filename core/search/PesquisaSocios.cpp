#include "core/search/PesquisaSocios.h"

#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/grid/GridRules.h"
#include "core/print/Impressao.h"
#include "core/search/ProcurarTextos.h"
#include "core/text/PrimUltNome.h"
#include "members/model/FichaSocio.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"

#include <QFileInfo>
#include <QHash>
#include <array>
#include <cmath>

namespace PesquisaSocios {

namespace {

// Skips the measure of a text that cannot be wider than its column: its width
// is at most the sum of its characters' widths (kerning only narrows a text),
// taken with a margin.
class Medidor {
public:
    explicit Medidor(const Medida& medida) : m_medida(medida) { m_latin.fill(-1); }

    // The text's width when it could exceed `largura`; otherwise 0.
    double medirSeMaisLargo(const QString& texto, double largura)
    {
        if (texto.isEmpty() || limite(texto) <= largura)
            return 0;
        return m_medida(texto);
    }

private:
    double limite(const QString& texto)
    {
        double soma = 0;
        for (QChar c : texto)
            soma += larguraDe(c);
        return soma * 1.02 + 15;
    }
    double larguraDe(QChar c)
    {
        if (c.unicode() < m_latin.size()) {
            double& w = m_latin[c.unicode()];
            if (w < 0)
                w = m_medida(QString(c));
            return w;
        }
        auto it = m_outros.find(c);
        if (it == m_outros.end())
            it = m_outros.insert(c, m_medida(QString(c)));
        return *it;
    }

    const Medida& m_medida;
    std::array<double, 256> m_latin;
    QHash<QChar, double> m_outros;
};

qint64 numeroRegisto(double codInt) { return qint64(std::nearbyint(codInt)); }

}  // namespace

QString VerData()
{
    const QFileInfo f(Paths::resolve(FichaSocio::fileName));
    if (!f.exists())
        return {};
    return f.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss.zzz")) + u' ' + QString::number(f.size());
}

Medida MedidaImpressora()
{
    return [](const QString& texto) {
        return Impressao::LarguraTextoImpressora(texto, QStringLiteral("Arial"), 10, 0) * 567;
    };
}

void LerSocios(Larguras& larguras, const Medida& medida, const std::function<void(const QStringList&)>& linha)
{
    std::vector<QString> emails;
    {
        const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
        emails.reserve(size_t(std::max<qint64>(0, f2.recordCount())));
        static const FieldBytes email(&FichaSocio2::Email);
        f2.scan([&](qint64, QByteArrayView r) {
            emails.push_back(email.decoded(r).trimmed());
            return true;
        });
    }
    Medidor medidor(medida);
    auto alargar = [&](const QString& texto, double& largura) {
        if (const double m = medidor.medirSeMaisLargo(texto, largura); largura < m)
            largura = m;
    };
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    // Each text decoded straight from the record's bytes into a string of its
    // own and trimmed in place: decoding into one record's fields again and
    // again copied every text the row before still shared.
    static const FieldBytes codIntCampo(&FichaSocio::CodInt), estado(&FichaSocio::Estado),
        numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome), morada(&FichaSocio::Morada),
        localidade(&FichaSocio::Localidade);
    QStringList textos(ColunasLista);  // one list for every row: the sink copies what it keeps
    f.scan([&](qint64, QByteArrayView r) {
        const double cod = codIntCampo.f64(r);
        if (!(cod > 0 && estado.i16(r) == FichaSocio::EstadoActivo))
            return true;
        const qint64 codInt = numeroRegisto(cod);
        const QString email = codInt >= 1 && size_t(codInt) <= emails.size() ? emails[size_t(codInt) - 1] : QString();
        textos[ColNumero] = numSocio.decoded(r).trimmed();
        textos[ColNome] = nome.decoded(r).trimmed();
        textos[ColMorada] = morada.decoded(r).trimmed();
        textos[ColLocalidade] = localidade.decoded(r).trimmed();
        textos[ColCodInt] = double(codInt) == cod ? QString::number(codInt) : QString::number(cod, 'f', 0);
        textos[ColEmail] = email;
        alargar(textos[ColNome], larguras.nome);
        alargar(textos[ColMorada], larguras.morada);
        alargar(textos[ColLocalidade], larguras.localidade);
        if (const double m = medidor.medirSeMaisLargo(email, larguras.emailResultados); larguras.emailResultados < m) {
            larguras.emailLista = m;
            larguras.emailResultados = m + 500;
        }
        linha(textos);
        return true;
    });
}

bool ConsultaValida(const QString& consulta) { return consulta > QStringLiteral(" "); }

std::optional<quint32> Resultado::cor(Campo campo) const
{
    if (!inicio)
        return std::nullopt;
    return campo == Campo::Nome && pontuacao == 1 ? CorInicioFraca : CorInicio;
}

std::vector<Resultado> Procurar(Campo campo, const QString& consulta, const TextosMaiusculos& maiusculas,
                                const std::function<QString(int)>& texto)
{
    std::vector<Resultado> achados;
    if (!ConsultaValida(consulta))
        return achados;
    const QString pergunta = ProcurarTextos::Maiusculas(consulta);
    const QString primeiraPalavra = PrimUltNome::PrimeiroNome(pergunta);
    for (size_t i = 0; i < maiusculas.size(); ++i) {
        const QString& t = maiusculas[i];
        const int pontuacao = ProcurarTextos::PontuacaoMaiusculas(pergunta, t);
        if (pontuacao <= 0)
            continue;
        const bool inicio = campo == Campo::Nome ? PrimUltNome::PrimeiroNome(t).startsWith(primeiraPalavra)
                                                 : t.startsWith(pergunta);
        const int bonus = inicio && campo != Campo::Nome ? 10 : 0;
        const int linha = int(i) + 1;
        achados.push_back({linha, pontuacao + bonus, inicio, (inicio ? QStringLiteral("   ") : QString()) + texto(linha)});
    }
    // The order the grid's generic sort gives the rank key and the tie-break text together.
    std::vector<QString> chaves(achados.size());
    for (size_t i = 0; i < achados.size(); ++i)
        chaves[i] = achados[i].chave();
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(achados.size()) - 1, 0, 1, GridRules::SortGenericAscending,
                             [&](int r, int c) { return c == 0 ? chaves[size_t(r)] : achados[size_t(r)].desempate; });
    std::vector<Resultado> ordenados;
    ordenados.reserve(achados.size());
    for (int i : ordem)
        ordenados.push_back(std::move(achados[size_t(i)]));
    return ordenados;
}

bool NumeroValido(const QString& numero)
{
    const std::optional<double> v = Regional::parseNumber(numero);
    return v && *v > 0;
}

int LinhaDoNumero(const QString& numero, int linhas, const std::function<QString(int)>& numeroDaLinha)
{
    for (int i = 1; i <= linhas; ++i)
        if (numeroDaLinha(i) == numero)
            return i;
    return 0;
}

}  // namespace PesquisaSocios
