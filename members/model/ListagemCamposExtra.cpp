#include "members/model/ListagemCamposExtra.h"

#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Paginador.h"
#include "members/model/CamposExtra.h"
#include "members/model/FichaSocio.h"
#include "members/model/Idade.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QCollator>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace ListagemCamposExtra {

namespace {

QString semEspacosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return n == t.size() ? t : t.left(n);
}

QStringView semEspacosFinais(QStringView t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return t.first(n);
}

// What QString::number gives for `x`, written into `buffer`.
QStringView inteiro(qint64 x, std::array<char16_t, 24>& buffer)
{
    quint64 u = x < 0 ? 0 - quint64(x) : quint64(x);
    qsizetype i = qsizetype(buffer.size());
    do {
        buffer[size_t(--i)] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (x < 0)
        buffer[size_t(--i)] = u'-';
    return QStringView(buffer.data() + i, qsizetype(buffer.size()) - i);
}

const QCollator& colador()
{
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::Portuguese, QLocale::Portugal));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// The values of field n in the values file, each distinct text decoded once:
// `id[r]` is the index in `textos` of record r's value, right-trimmed; 0 (the
// empty text) for a record the file does not hold.
struct TabelaValores {
    std::vector<quint32> id;
    std::vector<QString> textos{QString()};
    quint32 de(double codInt) const
    {
        const qint64 r = qint64(codInt);
        return r >= 1 && r < qint64(id.size()) ? id[size_t(r)] : 0;
    }
};

TabelaValores lerValores(int n)
{
    TabelaValores t;
    if (n < 1 || n > SubFichaSocio::Campos)
        return t;
    const RecordFile v(SubFichaSocio::fileName, SubFichaSocio::length);
    v.check();
    t.id.assign(size_t(v.recordCount() + 1), 0);
    const int offset = 2 + 100 * (n - 1);
    // The values repeat (a place, a club, a date): each is found by its bytes.
    QHash<QByteArray, quint32> porBytes;
    porBytes.insert(QByteArray(), 0);
    const bool lidos = v.scan([&](qint64 r, QByteArrayView bytes) {
        QByteArrayView b = bytes.sliced(offset, 100);
        while (!b.isEmpty() && (b.back() == ' ' || b.back() == '\0'))
            b.chop(1);
        const QByteArray chave = QByteArray::fromRawData(b.data(), b.size());
        auto i = porBytes.constFind(chave);
        if (i == porBytes.cend()) {
            i = porBytes.insert(b.toByteArray(), quint32(t.textos.size()));
            t.textos.push_back(Cp1252::decode(b));
        }
        if (r < qint64(t.id.size()))
            t.id[size_t(r)] = *i;
        return true;
    });
    if (!lidos)
        v.check();
    return t;
}

// Visits the active members in file order with the value of field n:
// (the member, the value right-trimmed, its index among the distinct values).
// The values file is scanned once, then the member file once, both in blocks.
template <class F> void visitar(int n, F&& visita)
{
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.check();
    const TabelaValores valores = lerValores(n);
    const bool lido = f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome,
                                   &FichaSocio::DataNascimento, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (s.activo()) {
            const quint32 id = valores.de(s.CodInt);
            visita(s.CodInt, s.NumSocio, s.Nome, s.DataNascimento, valores.textos[id], id);
        }
        return true;
    });
    if (!lido)
        f.check();
}

double numero(const QString& t) { return CamposExtra::LerNumero(t).value_or(0); }

QString hora(const QString& t) { return CamposExtra::LerHora(t).value_or(t); }

}  // namespace

Campo LerCampo(int n)
{
    const CampoSubFicha c = CamposExtra::Definicao(n);
    return {n, c.Titulo, c.TipoCampo, c.Largura};
}

bool TextoAteOuIgual(const QString& a, const QString& b) { return colador().compare(a, b) <= 0; }

Preparacao Preparar(const Campo& campo, const QDateTime& agora)
{
    Preparacao p;
    double menor = 0, maior = 0;
    QString hoje = Regional::formatDate(agora.date()), desdeHora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    QStringList textos;
    QSet<QString> chaves;  // the texts in capitals, to find a value once
    visitar(campo.numero, [&](double, const QString&, const QString&, const QString&, const QString& v, quint32) {
        if (v.isEmpty() || v.trimmed().isEmpty())
            return;
        switch (campo.tipo) {
        case 0: {
            const QString chave = v.toUpper();
            if (!chaves.contains(chave)) {
                chaves.insert(chave);
                textos << v;
            }
            break;
        }
        case 1:
            if (const double d = ValorDatas::ValorData(v); d > 0 && d < ValorDatas::ValorData(hoje))
                hoje = Regional::formatDate(Regional::dateFromDayNumber(d));
            break;
        case 2:
            if (const QString h = hora(v); h < desdeHora)
                desdeHora = h;
            break;
        case 3:
        case 4:
            if (const std::optional<double> x = CamposExtra::LerNumero(v)) {
                menor = std::min(menor, *x);
                maior = std::max(maior, *x);
            }
            break;
        default: break;
        }
    });
    switch (campo.tipo) {
    case 0:
        std::sort(textos.begin(), textos.end(),
                  [](const QString& a, const QString& b) { return colador().compare(a, b) < 0; });
        p.valores = QStringList{QString()} + textos;
        break;
    case 1:
        p.desde = hoje;
        p.ate = Regional::formatDate(agora.date());
        break;
    case 2:
        p.desde = desdeHora;
        p.ate = agora.time().toString(QStringLiteral("HH:mm:ss"));
        break;
    case 3:
        p.desde = CamposExtra::FormatarNumero(menor);
        p.ate = CamposExtra::FormatarNumero(maior);
        break;
    case 4:
        p.desde = CamposExtra::FormatarMoeda(menor);
        p.ate = CamposExtra::FormatarMoeda(maior);
        break;
    default: break;
    }
    return p;
}

PackedRows Consultar(const Campo& campo, const QString& desde, const QString& ate, const QDate& hoje)
{
    PackedRows linhas;
    linhas.setCols(Colunas);
    if (campo.tipo < 0 || campo.tipo > 4)
        return linhas;
    const QString de = semEspacosFinais(desde).toUpper(), a = semEspacosFinais(ate).toUpper();
    const double diaDe = ValorDatas::ValorData(desde), diaAte = ValorDatas::ValorData(ate);
    const QString horaDe = hora(desde), horaAte = hora(ate);
    const double numDe = numero(desde), numAte = numero(ate);
    const auto avaliar = [&](const QString& v) {
        switch (campo.tipo) {
        case 0: {
            const QString x = v.toUpper();
            return TextoAteOuIgual(de, x) && TextoAteOuIgual(x, a);
        }
        case 1: {
            const double d = ValorDatas::ValorData(v);
            return d > 0 && diaDe <= d && d <= diaAte;
        }
        case 2: {
            const QString h = hora(v);
            return horaDe <= h && h <= horaAte;
        }
        default: {
            const std::optional<double> x = CamposExtra::LerNumero(v);
            return x && numDe <= *x && *x <= numAte;
        }
        }
    };
    // Values and birth dates repeat across members: each is judged, shown and
    // aged once. A value by its index; a birth date in the stored form
    // "dd-mm-yyyy" by a number made of its digits, another text by itself.
    std::vector<qint8> julgados;  // -1 not yet judged
    std::vector<QString> mostrados;
    std::unordered_map<quint32, QString> idadesPorDigitos;
    QHash<QString, QString> idades;
    const auto idade = [&](const QString& nascimento) -> const QString& {
        const QString* feita = nullptr;
        quint32 k = 0;
        bool digitos = nascimento.size() == 10 && nascimento[2] == u'-' && nascimento[5] == u'-';
        for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            if (!digitos)
                break;
            const char16_t c = nascimento[i].unicode();
            digitos = c >= u'0' && c <= u'9';
            k = k * 10 + quint32(c - u'0');
        }
        if (digitos) {
            auto i = idadesPorDigitos.find(k);
            if (i == idadesPorDigitos.end())
                i = idadesPorDigitos.emplace(k, QString::number(Idades::IdadeNaData(nascimento, hoje).value_or(0)))
                        .first;
            feita = &i->second;
        } else {
            auto i = idades.constFind(nascimento);
            if (i == idades.cend())
                i = idades.insert(nascimento, QString::number(Idades::IdadeNaData(nascimento, hoje).value_or(0)));
            feita = &*i;
        }
        return *feita;
    };
    std::array<QStringView, Colunas> celulas;
    std::array<char16_t, 24> codigo;
    visitar(campo.numero, [&](double codInt, const QString& numSocio, const QString& nome, const QString& nascimento,
                              const QString& v, quint32 id) {
        if (id >= julgados.size()) {
            julgados.resize(id + 1, -1);
            mostrados.resize(id + 1);
        }
        if (julgados[id] < 0) {
            julgados[id] = avaliar(v) ? 1 : 0;
            if (julgados[id])
                mostrados[id] = campo.tipo == 0 ? v : CamposExtra::Mostrado(campo.tipo, v);
        }
        if (!julgados[id])
            return;
        celulas[ColCodInt] = inteiro(qint64(codInt), codigo);
        celulas[ColNumero] = semEspacosFinais(QStringView(numSocio));
        celulas[ColNome] = semEspacosFinais(QStringView(nome));
        celulas[ColValor] = mostrados[id];
        celulas[ColIdade] = idade(nascimento);
        linhas.appendRowViews(celulas);
    });
    return linhas;
}

Medidas Larguras(int largura, double grelhaCm, bool idade)
{
    constexpr double Folha = 20.3;
    const double fixas = 7.5 + (idade ? 1.5 : 0);
    double w = largura / 10.0;
    if (w < grelhaCm)
        w = grelhaCm;
    // The row ends within the sheet: with the age column the value column
    // gives it room rather than push it off the paper.
    if (w + fixas > Folha)
        w = Folha - fixas;
    const double m = w + fixas < Folha ? (Folha - (w + fixas)) / 2 : 0;
    return {w, m};
}

namespace {

constexpr double Branco = 16777215;
constexpr double PrimeiraLinha = 6;
constexpr double Passo = 0.5;
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");
enum Alinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

}  // namespace

int Compor(int linhas, const std::function<QString(int, int)>& texto, const Impressao& imp, const CoresListagem& cores,
           const QString& spool)
{
    const double m = imp.medidas.m, w = imp.medidas.w;
    const QString fundoFixo = cores.ImagemFundoFixo.trimmed();
    const int total = (linhas + 1 + LinhasPagina - 1) / LinhasPagina;
    QList<CxTxt> lote;
    const auto caixa = [&](int pagina, const QString& t, int alinhamento, double esquerda, double direita, double topo,
                           double baixo) -> CxTxt& {
        lote.append(CxTxt::Caixa(pagina, t, alinhamento, esquerda, direita, topo, baixo, spool));
        CxTxt& c = lote.back();
        c.FontName = Arial;
        return c;
    };
    const auto dados = [&](CxTxt& c, qint16 tamanho, bool moldura) {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
        c.FontSize = tamanho;
        c.Borda = moldura ? Sim : 0;
    };
    const auto despejar = [&] {
        ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
    };
    const auto inicio = [&](int pagina) {
        despejar();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(pagina));
        CxTxt& t = caixa(pagina, imp.titulo, Centro, 0, 20.3, 4, 5);
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.FontSize = 14;
        t.FontBold = Sim;
        t.Transparente = Sim;
        const auto cabeca = [&](const QString& titulo, double esquerda, double direita) {
            CxTxt& c = caixa(pagina, titulo, Centro, esquerda, direita, 5.3, 5.8);
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.FontSize = 10;
            c.FontBold = Sim;
            c.Borda = Sim;
            c.Tipo = fundoFixo;
        };
        cabeca(QStringLiteral("Nº"), m, m + 1.5);
        cabeca(QStringLiteral("Nome do Sócio"), m + 1.5, m + 7.5);
        cabeca(imp.cabecalho, m + 7.5, m + 7.5 + w);
        if (imp.idade)
            cabeca(QStringLiteral("Idade"), m + 7.5 + w, m + 9 + w);
    };
    bool ultimo = false;
    const auto rodape = [&](int pagina, double y) {
        CxTxt& c = caixa(pagina, QStringLiteral("Página Nº %1 de %2").arg(pagina).arg(total), Direita, 15, 20,
                         PrimeiraLinha + y, PrimeiraLinha + y + 0.5);
        dados(c, ultimo ? 8 : 10, false);
    };
    Paginador p({LinhasPagina, Passo, true}, inicio, rodape);
    p.comecar();
    for (int i = 1; i <= linhas; ++i) {
        const double topo = PrimeiraLinha + p.linha();
        const auto celula = [&](int coluna, int alinhamento, double esquerda, double direita) {
            dados(caixa(p.pagina(), texto(i, coluna), alinhamento, esquerda, direita, topo, topo + Passo), 8, true);
        };
        celula(ColNumero, Centro, m, m + 1.5);
        celula(ColNome, Esquerda, m + 1.5, m + 7.5);
        celula(ColValor, Esquerda, m + 7.5, m + 7.5 + w);
        if (imp.idade)
            celula(ColIdade, Centro, m + 7.5 + w, m + 9 + w);
        p.quebrar(i < linhas);
    }
    ultimo = true;
    const int paginas = p.terminar();
    despejar();
    return paginas;
}

}  // namespace ListagemCamposExtra
