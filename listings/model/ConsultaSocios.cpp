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

std::optional<double> Contexto::limite(const QString& nome) const
{
    auto i = limites.constFind(nome);
    if (i == limites.cend())
        i = limites.insert(nome, Limite(valores.value(nome)));
    return *i;
}

double Contexto::val(const QString& nome) const
{
    auto i = vals.constFind(nome);
    if (i == vals.cend())
        i = vals.insert(nome, Val(valores.value(nome)));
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
    const bool negativo = i < texto.size() && texto[i] == u'-';
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        ++i;
    const int digitos = i;
    qint64 inteiro = 0;
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i)
        if (i - digitos < 16)
            inteiro = inteiro * 10 + (texto[i].unicode() - u'0');
    // Up to 15 digits a double holds exactly: no need of the general reading.
    if (i - digitos <= 15)
        return double(negativo ? -inteiro : inteiro);
    bool ok = false;
    const double v = QStringView(texto).mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0;
}

std::optional<double> Numero(QStringView texto)
{
    // Up to 15 digits are a whole number a double holds exactly: what the general reading gives.
    if (!texto.isEmpty() && texto.size() <= 15) {
        qint64 v = 0;
        bool digitos = true;
        for (const QChar c : texto) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                digitos = false;
                break;
            }
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digitos)
            return double(v);
    }
    // A sort key is asked of every cell: what cannot be a number (a letter, a sign
    // between digits, as in a date) is told without the general reading.
    const QStringView t = texto.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sinal = (c == u'-' || c == u'+') && (i == 0 || i == t.size() - 1);
        if (!(c.isDigit() || c.isSpace() || sinal || c == Regional::decimalSeparator() ||
              c == Regional::groupSeparator()))
            return std::nullopt;
    }
    return Regional::parseNumber(texto);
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

namespace {

// A cell as the grid's generic sort compares it (GridRules::compareGeneric):
// numbers before texts, numbers by value, texts without case and then with it.
struct Chave {
    std::optional<double> numero;
    QString dobrado, texto;
    // The folded text's first eight code units, packed so that comparing two
    // of them orders as comparing the texts does, up to a tie: a sort of
    // 100,000 texts (dates "yyyy-mm-dd" among them) then rarely reads the
    // texts themselves.
    std::array<quint64, 2> prefixo{};
};

Chave ChaveDe(const QString& texto)
{
    Chave k;
    k.numero = Numero(texto);
    if (!k.numero) {
        k.dobrado = texto.toCaseFolded();
        k.texto = texto;
        for (qsizetype i = 0; i < 8; ++i) {
            quint64& parte = k.prefixo[size_t(i / 4)];
            parte = parte << 16 | (i < k.dobrado.size() ? k.dobrado[i].unicode() : 0u);
        }
    }
    return k;
}

int Comparar(const Chave& a, const Chave& b)
{
    if (a.numero && b.numero)
        return *a.numero < *b.numero ? -1 : (*a.numero > *b.numero ? 1 : 0);
    if (a.numero || b.numero)
        return a.numero ? -1 : 1;
    if (a.prefixo != b.prefixo)
        return a.prefixo < b.prefixo ? -1 : 1;
    if (const int c = a.dobrado.compare(b.dobrado))
        return c;
    return a.texto.compare(b.texto);
}

}  // namespace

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
        // The grid's generic sort with each cell's key worked out once, when it
        // is first compared: the first column's for every row, another's only
        // for rows equal on the columns before it. A sort of 100,000 rows on
        // twelve columns then reads few cells beyond the first column.
        const int n = int(r.linhas.size());
        const int colunas = std::max(1, ultima - primeira + 1);
        std::vector<std::vector<Chave>> chaves(static_cast<size_t>(colunas));
        std::vector<std::vector<char>> prontas(static_cast<size_t>(colunas));
        const auto chave = [&](int linha, int c) -> const Chave& {
            std::vector<Chave>& coluna = chaves[size_t(c)];
            std::vector<char>& pronta = prontas[size_t(c)];
            if (coluna.empty()) {
                coluna.resize(size_t(n));
                pronta.assign(size_t(n), 0);
            }
            if (!pronta[size_t(linha)]) {
                coluna[size_t(linha)] = ChaveDe(texto(linha, primeira + c));
                pronta[size_t(linha)] = 1;
            }
            return coluna[size_t(linha)];
        };
        ordem.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            ordem[size_t(i)] = i;
            chave(i, 0);
        }
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            for (int c = 0; c < colunas; ++c)
                if (const int d = Comparar(chave(a, c), chave(b, c)))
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
    Contexto contexto{valores, saldos, cobradores, categorias, hoje, {}, {}, {}, {}};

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
