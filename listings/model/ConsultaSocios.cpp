#include "listings/model/ConsultaSocios.h"

#include "accounts/model/LedgerRecords.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/records/CategoriaSocio.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"
#include "platform/time/Clock.h"

namespace ConsultaSocios {

double Contexto::saldo(double codInt) const
{
    const qint64 i = qint64(codInt);
    return i >= 0 && i < qint64(saldos.size()) ? saldos[size_t(i)] : 0;
}

double Contexto::cobrador(double codInt) const
{
    const qint64 i = qint64(codInt);
    return i >= 0 && i < qint64(cobradores.size()) ? cobradores[size_t(i)] : 0;
}

double Contexto::dia(const QString& nome) const
{
    auto i = dias.constFind(nome);
    if (i == dias.cend())
        i = dias.insert(nome, ValorDatas::ValorData(valores.value(nome)));
    return *i;
}

namespace {

// The collector code of every member by CodInt (0 without a record).
std::vector<double> CodigosCobradores()
{
    std::vector<double> codigos;
    const RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
    codigos.resize(size_t(f.recordCount()) + 1, 0);
    f.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& c) {
        codigos[size_t(n)] = c.CodCobrador;
        return true;
    });
    return codigos;
}

}  // namespace

std::vector<double> SaldosAte(double dia)
{
    std::vector<double> saldos;
    const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
    f.scanFields<&MovimentoConta::Data, &MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito,
                 &MovimentoConta::Estado>([&](qint64, const MovimentoConta& m) {
        if (m.Estado != MovimentoConta::EstadoValido || !(m.CodInt >= 0) || m.CodInt > 2147483647.0)
            return true;
        if (ValorDatas::ValorData(m.Data) > dia)
            return true;
        const size_t i = size_t(m.CodInt);
        // Sized by the codes met, so a counter left behind never drops a member's balance.
        if (i >= saldos.size())
            saldos.resize(std::max(i + 1, saldos.size() * 2), 0);
        saldos[i] += m.Debito - m.Credito;
        return true;
    });
    return saldos;
}

std::array<QString, 31> NomesCategorias()
{
    std::array<QString, 31> nomes;
    const RecordFile f(CategoriaSocio::fileName, CategoriaSocio::length);
    f.scanRange(1, CategoriaSocio::Maximo, [&](qint64 n, QByteArrayView bytes) {
        nomes[size_t(n)] = recordFromBytes<CategoriaSocio>(bytes).Designacao.trimmed();
        return true;
    });
    return nomes;
}

double Val(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    const int inicio = i;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        ++i;
    while (i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9')
        ++i;
    bool ok = false;
    const double v = QStringView(texto).mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0;
}

std::optional<double> Limite(const QString& texto) { return Regional::parseNumber(texto); }

QString Maiusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        c = Cp1252::toUpper(c);
    return r;
}

QString SemEspacosFinais(QString texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    texto.truncate(n);
    return texto;
}

QString TextoGuardado(QByteArrayView registo, const Projection<FichaSocio>& campo)
{
    const QByteArrayView bytes = registo.sliced(campo.first(), campo.end() - campo.first());
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ')
        --n;
    return Cp1252::decode(bytes.first(n));
}

void Ordenar(Resultado& r, int primeira, int ultima, int metodo)
{
    if (r.linhas.size() < 2)
        return;
    const auto texto = [&](int linha, int coluna) {
        const QStringList& l = r.linhas[size_t(linha)];
        return coluna < l.size() ? l[coluna] : QString();
    };
    std::vector<int> ordem;
    if (metodo == GridRules::SortGenericAscending) {
        // The grid's generic sort with the first column's keys read once: the
        // other columns are compared only between rows equal on it, which
        // keeps a sort of 100,000 rows on twelve columns from reading every cell.
        struct Chave {
            std::optional<double> numero;
            QString dobrado;
        };
        const int n = int(r.linhas.size());
        std::vector<Chave> chaves(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const QString t = texto(i, primeira);
            chaves[size_t(i)].numero = Regional::parseNumber(t);
            if (!chaves[size_t(i)].numero)
                chaves[size_t(i)].dobrado = t.toCaseFolded();
        }
        ordem.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            ordem[size_t(i)] = i;
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            const Chave &ka = chaves[size_t(a)], &kb = chaves[size_t(b)];
            if (ka.numero && kb.numero) {
                if (*ka.numero != *kb.numero)
                    return *ka.numero < *kb.numero;
            } else if (ka.numero || kb.numero) {
                return bool(ka.numero);
            } else if (const int c = ka.dobrado.compare(kb.dobrado)) {
                return c < 0;
            }
            for (int c = ka.numero ? primeira + 1 : primeira; c <= ultima; ++c)
                if (const int d = GridRules::compareGeneric(texto(a, c), texto(b, c)))
                    return d < 0;
            return false;
        });
    } else {
        ordem = GridRules::sortOrder(0, int(r.linhas.size()) - 1, primeira, ultima, metodo, texto);
    }
    std::vector<QStringList> linhas;
    std::vector<char> marcadas;
    linhas.reserve(ordem.size());
    marcadas.reserve(ordem.size());
    for (const int i : ordem) {
        linhas.push_back(std::move(r.linhas[size_t(i)]));
        marcadas.push_back(i < int(r.marcadas.size()) ? r.marcadas[size_t(i)] : 0);
    }
    r.linhas = std::move(linhas);
    r.marcadas = std::move(marcadas);
}

Resultado Consultar(const Listagem& l, const Valores& valores,
                    const std::function<bool(qint64 lidos, qint64 total)>& progresso)
{
    const double hoje = Regional::dayNumber(Clock::today());
    const std::vector<double> saldos = l.comSaldos ? SaldosAte(hoje) : std::vector<double>{};
    const std::vector<double> cobradores = l.comCobradores ? CodigosCobradores() : std::vector<double>{};
    const std::array<QString, 31> categorias = NomesCategorias();
    Contexto contexto{valores, saldos, cobradores, categorias, hoje, {}, {}};

    Resultado r;
    // A missing member file is created empty and lists nobody.
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = f.recordCount();
    FichaSocio s;
    f.scan([&](qint64 n, QByteArrayView bytes) {
        l.campos.apply(bytes, s);
        contexto.registo = bytes;
        r.lidos = n;
        if (s.activo())
            if (std::optional<QStringList> linha = l.linha(s, contexto))
                r.linhas.push_back(std::move(*linha));
        if (progresso && !progresso(n, total)) {
            r.parado = true;
            return false;
        }
        return true;
    });
    r.marcadas.assign(r.linhas.size(), 0);
    if (l.depois)
        l.depois(r);
    return r;
}

}  // namespace ConsultaSocios
