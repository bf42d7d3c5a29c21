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
#include <cmath>

namespace ListagemCamposExtra {

namespace {

QString semEspacosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return n == t.size() ? t : t.left(n);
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

// Visits the active members in file order with the value of field n:
// (the member, the value right-trimmed). The member file is scanned once and
// the values file once, both in blocks.
template <class F> void visitar(int n, F&& visita)
{
    struct Socio {
        double codInt;
        QString numSocio, nome, nascimento;
    };
    std::vector<Socio> socios;
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    f.check();
    const bool lido = f.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome,
                                   &FichaSocio::DataNascimento, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (s.activo())
            socios.push_back({s.CodInt, s.NumSocio, s.Nome, s.DataNascimento});
        return true;
    });
    if (!lido)
        f.check();
    // The values by record number, for the members listed.
    qint64 maior = 0;
    for (const Socio& s : socios)
        maior = std::max(maior, qint64(s.codInt));
    std::vector<char> quer(size_t(maior + 1), 0);
    for (const Socio& s : socios)
        quer[size_t(s.codInt)] = 1;
    std::vector<QString> valores(size_t(maior + 1));
    if (n >= 1 && n <= SubFichaSocio::Campos && maior > 0) {
        const RecordFile v(SubFichaSocio::fileName, SubFichaSocio::length);
        v.check();
        const int offset = 2 + 100 * (n - 1);
        const bool lidos = v.scanRange(1, maior, [&](qint64 r, QByteArrayView bytes) {
            if (quer[size_t(r)])
                valores[size_t(r)] = semEspacosFinais(Cp1252::decode(bytes.sliced(offset, 100)));
            return true;
        });
        if (!lidos)
            v.check();
    }
    for (const Socio& s : socios)
        visita(s.codInt, s.numSocio, s.nome, s.nascimento, valores[size_t(s.codInt)]);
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
    visitar(campo.numero, [&](double, const QString&, const QString&, const QString&, const QString& v) {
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

std::vector<Linha> Consultar(const Campo& campo, const QString& desde, const QString& ate, const QDate& hoje)
{
    std::vector<Linha> linhas;
    if (campo.tipo < 0 || campo.tipo > 4)
        return linhas;
    linhas.reserve(size_t(RecordFile(FichaSocio::fileName, FichaSocio::length).recordCount()));
    const QString de = semEspacosFinais(desde).toUpper(), a = semEspacosFinais(ate).toUpper();
    const double diaDe = ValorDatas::ValorData(desde), diaAte = ValorDatas::ValorData(ate);
    const QString horaDe = hora(desde), horaAte = hora(ate);
    const double numDe = numero(desde), numAte = numero(ate);
    // Values and birth dates repeat across members: each text is judged once.
    QHash<QString, bool> julgados;
    QHash<QString, QString> mostrados;
    QHash<QString, QString> idades;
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
    visitar(campo.numero, [&](double codInt, const QString& numSocio, const QString& nome, const QString& nascimento,
                              const QString& v) {
        auto julgado = julgados.constFind(v);
        if (julgado == julgados.cend())
            julgado = julgados.insert(v, avaliar(v));
        if (!*julgado)
            return;
        auto idade = idades.constFind(nascimento);
        if (idade == idades.cend())
            idade = idades.insert(nascimento, QString::number(Idades::IdadeNaData(nascimento, hoje).value_or(0)));
        auto mostrado = mostrados.constFind(v);
        if (mostrado == mostrados.cend())
            mostrado = mostrados.insert(v, campo.tipo == 0 ? v : CamposExtra::Mostrado(campo.tipo, v));
        linhas.push_back(
            {QString::number(qint64(codInt)), semEspacosFinais(numSocio), semEspacosFinais(nome), *mostrado, *idade});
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
