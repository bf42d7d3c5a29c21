#include "collection/model/HistoricoMovimentos.h"

#include "accounts/model/LedgerRecords.h"
#include "collection/model/SaldosSocios.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/EncriptarTxt.h"
#include "core/records/FichaOperador.h"
#include "listings/model/ConsultaSocios.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QList>
#include <cmath>
#include <optional>

namespace HistoricoMovimentos {

namespace {

constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum { Esquerda = 0, Direita = 1, Centro = 2 };

QString valor(double v) { return SaldosSocios::Valor(v); }
QString inteiro(double v)
{
    if (!std::isfinite(v))
        return {};
    // A whole number is written at once; only a fraction needs the general rounding.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return Regional::formatNumber(v, u"0");
}

// What the history reads of a member, read once per member by record number.
struct Membro {
    QString numSocio, nome;
    double numero = 0;
    qint16 categoria = 0;
};

// A fixed-point amount of four decimals, as the summary's totals are kept.
qint64 moeda(double v) { return std::llround(v * 10000); }

}  // namespace

QString NomeOperador(int numero)
{
    if (numero <= 0)
        return {};
    const RecordFile f(FichaOperador::fileName, FichaOperador::length);
    const FichaOperador o = f.readFields<&FichaOperador::NomeOperador>(numero);
    return EncriptarTxt::NomeOperador(ConsultaSocios::SemEspacosFinais(o.NomeOperador));
}

QStringList EntradasOperadores()
{
    QStringList l{QStringLiteral("00 - N/Def")};
    const RecordFile f(FichaOperador::fileName, FichaOperador::length);
    f.scanRecords<FichaOperador>([&](qint64, const FichaOperador& o) {
        if (o.Activo == 1)
            l << QStringLiteral("%1 - %2")
                     .arg(o.CodOperador, 2, 10, QLatin1Char('0'))
                     .arg(EncriptarTxt::NomeOperador(ConsultaSocios::SemEspacosFinais(o.NomeOperador)));
        return true;
    });
    return l;
}

Resultado Consultar(const Filtro& f, const QStringList& descricoes, const std::function<void(QStringList&&)>& destino,
                    const std::function<bool(qint64 feitos, qint64 total)>& progresso)
{
    Resultado r;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
    std::vector<double> cobradores;
    {
        const RecordFile c(CobradorSocio::fileName, CobradorSocio::length);
        cobradores.assign(size_t(c.recordCount()) + 1, 0);
        c.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& x) {
            cobradores[size_t(n)] = x.CodCobrador;
            return true;
        });
    }
    std::vector<std::optional<Membro>> membros(size_t(socios.recordCount()) + 1);
    const auto membro = [&](double codInt) -> Membro {
        if (!(codInt >= 1) || codInt >= double(membros.size()))
            return {};  // no record: no number, no name, category 0
        std::optional<Membro>& m = membros[size_t(codInt)];
        if (!m) {
            const auto s =
                socios.readFields<&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria>(qint64(codInt));
            m = Membro{ConsultaSocios::SemEspacosFinais(s.NumSocio), ConsultaSocios::SemEspacosFinais(s.Nome), 0,
                       s.Categoria};
            m->numero = ConsultaSocios::Val(m->numSocio);
        }
        return *m;
    };
    QHash<int, QString> operadores;
    const auto operador = [&](int n) {
        if (n <= 0)
            return QString();
        auto i = operadores.constFind(n);
        if (i == operadores.cend())
            i = operadores.insert(n, NomeOperador(n));
        return *i;
    };
    const auto dentro = [](double v, double de, double ate) { return v >= de && v <= ate; };
    SaldosSocios::Dias dias;
    // The dates as shown, kept for the texts already met.
    QHash<QString, QString> datas;
    const auto data = [&](const QString& guardada) {
        auto i = datas.constFind(guardada);
        if (i == datas.cend()) {
            if (datas.size() > 100000)
                datas.clear();
            i = datas.insert(guardada, FichasSocios::DataMostrada(guardada.trimmed()));
        }
        return *i;
    };
    const QString pagos[2] = {QStringLiteral("0"), QStringLiteral("1")};

    std::array<double, 41> liquido{};
    double soma = 0;
    // Register numbers below 1 are no records: the range starts at 1.
    const double primeiro = std::max(1.0, std::floor(f.registo1));
    const double ultimo = std::floor(f.registo2);
    const qint64 total = std::max<qint64>(1, qint64(ultimo - primeiro));
    if (ultimo >= primeiro && ultimo < 4294967296.0)
        ledger.scanRange(qint64(primeiro), qint64(ultimo), [&](qint64, QByteArrayView bytes) {
            const MovimentoConta m = recordFromBytes<MovimentoConta>(bytes);
            if (m.Estado != MovimentoConta::EstadoValido)
                return true;
            ++r.considerados;
            const int codigo = int(m.CodDescricao);
            bool listado = dentro(dias(m.Data), f.dia1, f.dia2) && dentro(m.CodDescricao, f.documento1, f.documento2);
            Membro s;
            if (listado) {
                s = membro(m.CodInt);
                const double cobrador =
                    m.CodInt >= 0 && m.CodInt < double(cobradores.size()) ? cobradores[size_t(m.CodInt)] : 0;
                listado = dentro(s.numero, f.socio1, f.socio2) && dentro(s.categoria, f.tipo1, f.tipo2) &&
                          dentro(cobrador, f.cobrador1, f.cobrador2) && dentro(m.CodOperador, f.operador1, f.operador2);
            }
            if (listado) {
                const double liq = m.Debito - m.Credito;
                soma += liq;
                if (codigo >= 1 && codigo <= 40)
                    liquido[size_t(codigo)] += liq;
                ++r.listados;
                destino({inteiro(m.NumReg), data(m.Data), s.numSocio, ConsultaSocios::SemEspacosFinais(m.NumSocio),
                         s.nome, codigo >= 1 && codigo <= descricoes.size() ? descricoes[codigo - 1] : QString(),
                         m.NumDoc.trimmed(), valor(m.Debito), valor(m.Credito), valor(soma), operador(m.CodOperador),
                         m.DataOp, m.HoraOp, inteiro(m.CodInt),
                         m.Pago == 0 || m.Pago == 1 ? pagos[int(m.Pago)] : QString::number(double(m.Pago))});
            }
            if (progresso && (r.considerados & 255) == 0 && !progresso(r.considerados, total)) {
                r.parado = true;
                return false;
            }
            return true;
        });

    qint64 debitos = 0, creditos = 0;
    for (int c = 1; c <= 40; ++c) {
        const QString entrada =
            c <= descricoes.size() ? ConsultaSocios::SemEspacosFinais(descricoes[c - 1]) : QString();
        const bool comTexto = entrada.size() > 3;
        const double v = liquido[size_t(c)];
        if (v == 0 && !comTexto)
            continue;
        QStringList l{entrada, {}, {}};
        if (v > 0) {
            l[1] = valor(v);
            debitos += moeda(v);
        } else if (v < 0) {
            l[2] = valor(-v);
            creditos += moeda(-v);
        }
        r.resumo.push_back(l);
    }
    r.resumo.push_back({QStringLiteral("Totais"), valor(debitos / 10000.0), valor(creditos / 10000.0)});
    return r;
}

int Paginas(int linhas) { return std::max(1, (linhas + 41) / 42); }

int Compor(int linhas, const GridRules::CellText& texto, int total, const CoresListagem& cores, const QString& spool,
           const std::function<bool(int feitas)>& progresso)
{
    const QString fundo = cores.ImagemFundoFixo.trimmed();
    const QString arial = QStringLiteral("Arial");
    QList<CxTxt> lote;
    const auto caixa = [&](int p, const QString& t, int alinhamento, double e, double d, double a, double b) -> CxTxt& {
        lote.append(CxTxt::Caixa(p, t, alinhamento, e, d, a, b, spool));
        CxTxt& c = lote.back();
        c.FontName = arial;
        c.FontSize = 10;
        return c;
    };
    const auto dados = [&](CxTxt& c) {
        c.ForeColor = cores.CorTextoDados;
        c.BackColor = cores.CorFundoDados;
        c.BorderColor = cores.CorRebordoDados;
    };
    const auto topo = [&](int p) {
        if (!lote.isEmpty())
            ImpreCxTxt::GravarCxTxt(lote);
        lote.clear();
        Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, qint16(p));
        CxTxt& t = caixa(p, QStringLiteral("Histórico de Movimentos"), Centro, 0, 20.5, 4, 5);
        t.FontSize = 14;
        t.FontBold = Sim;
        t.ForeColor = cores.CorTitulo;
        t.BackColor = t.BorderColor = Branco;
        t.Transparente = Sim;
        const struct {
            const char* t;
            double e, d;
        } cabecas[] = {{"NºReg", 0, 1.5},       {"Data", 1.5, 3.5}, {"Nº", 3.5, 5},     {"Nome do Sócio", 5, 11.5},
                       {"Documento", 11.5, 14}, {"NºDoc.", 14, 16}, {"Débito", 16, 18}, {"Crédito", 18, 20}};
        for (const auto& h : cabecas) {
            CxTxt& c = caixa(p, QString::fromUtf8(h.t), Centro, h.e, h.d, 5, 5.5);
            c.FontBold = Sim;
            c.ForeColor = cores.CorTextoFixo;
            c.BackColor = cores.CorFundoFixo;
            c.BorderColor = cores.CorRebordoFixo;
            c.Tipo = fundo;
            c.Borda = Sim;
        }
    };
    const auto linhaPagina = [&](int p, double y) {
        CxTxt& c = caixa(p, QStringLiteral("Página Nº%1 de %2").arg(p).arg(total), Direita, 15, 20, 6.0 + y, 6.5 + y);
        dados(c);
    };
    const struct {
        int coluna;
        int alinhamento;
        double e, d;
    } colunas[] = {{ColNumReg, Centro, 0, 1.5},  {ColData, Centro, 1.5, 3.5},        {ColNumSocio, Centro, 3.5, 5},
                   {ColNome, Esquerda, 5, 11.5}, {ColDocumento, Esquerda, 11.5, 14}, {ColNumDoc, Esquerda, 14, 16},
                   {ColDebito, Direita, 16, 18}, {ColCredito, Direita, 18, 20}};
    int pagina = 1;
    double y = 0;
    topo(pagina);
    for (int r = 0; r < linhas; ++r) {
        for (const auto& col : colunas) {
            QString t = texto(r, col.coluna);
            if (col.coluna == ColDocumento)
                t = t.mid(3);  // the description without its code
            CxTxt& c = caixa(pagina, t, col.alinhamento, col.e, col.d, 5.5 + y, 6.0 + y);
            dados(c);
            c.Borda = Sim;
        }
        y += 0.5;
        if (y >= 21 && r + 1 < linhas) {
            linhaPagina(pagina, y);
            ++pagina;
            y = 0;
            topo(pagina);
        }
        if (progresso && !progresso(r + 1))
            return 0;
    }
    linhaPagina(pagina, y);
    ImpreCxTxt::GravarCxTxt(lote);
    return pagina;
}

}  // namespace HistoricoMovimentos
