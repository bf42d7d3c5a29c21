#include "accounts/model/RegistoRecibos.h"

#include "accounts/model/CaixasListagem.h"
#include "accounts/model/FormatosRapidos.h"
#include "accounts/model/LedgerRecords.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/ReservaServidor.h"
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/files/StoredDate.h"
#include "core/text/ErrosNomes.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>

namespace RegistoRecibos {

namespace {

const QString NadaAnulado = QStringLiteral(" O recibo não foi anulado.");

using ImpressaoRecibos::NumeroInicial;
using ImpressaoRecibos::SemEspacosFinais;

// The currency form of a value (Regional::formatCurrency): two texts a row for
// up to a few hundred thousand rows, written at once where the value lies on
// the cent grid, the general way otherwise, with the same text.
QString moeda(double valor) { return FormatosRapidos::Valor(valor, true) + QStringLiteral(" €"); }

// The named fields of records looked up by number again and again (the
// member, e-mail and payment document of every listed receipt): the bytes
// they span are read for the whole file in large blocks at the first lookup,
// instead of one positioned read a lookup. A number outside what was read
// goes to the file, as every lookup did, with its zeros or its failure.
template <class R> class Consulta {
public:
    Consulta(const RecordFile& f, const Projection<R>& campos) : m_ficheiro(f), m_campos(campos) {}

    // False when the file could not be read; f.error() tells why.
    bool ler(qint64 n, R& into)
    {
        if (!m_lido) {
            m_lido = true;
            const int largura = m_campos.end() - m_campos.first();
            m_bytes.reserve(m_ficheiro.recordCount() * largura);
            if (!m_ficheiro.scan([&](qint64, QByteArrayView r) {
                    m_bytes.append(r.sliced(m_campos.first(), largura));
                    return true;
                }))
                return false;
        }
        const int largura = m_campos.end() - m_campos.first();
        if (n >= 1 && n <= m_bytes.size() / largura) {
            m_campos.apply(QByteArrayView(m_bytes.constData() + (n - 1) * largura, largura), into, m_campos.first());
            return true;
        }
        m_ficheiro.readFields(n, m_campos, into);
        return !m_ficheiro.error();
    }

private:
    const RecordFile& m_ficheiro;
    const Projection<R>& m_campos;
    bool m_lido = false;
    QByteArray m_bytes;
};

double valorMoeda(const QString& s)
{
    QString t = s;
    t.remove(u'€');
    return Regional::parseNumber(t.trimmed()).value_or(0);
}

Failure falhaDe(const RecordFile& f, const QString& depois = {})
{
    return {f.error(), ErrosNomes::NomeErro(qint16(f.error()), f.errorDescription()) + depois};
}

// The lines of a receipt, at most as many as the file holds.
std::vector<ImpressaoRecibos::LinhaDocumento> linhasDoRecibo(const RecordFile& f, double primeira, double ultima)
{
    std::vector<ImpressaoRecibos::LinhaDocumento> linhas;
    const qint64 p = qint64(std::max(1.0, primeira));
    const qint64 u = qint64(std::min(ultima, double(f.recordCount())));
    if (!(primeira >= 1) || u < p)
        return linhas;
    const bool lido = f.scanRange(p, u, [&](qint64, QByteArrayView bytes) {
        const LinhaRecibo l = recordFromBytes<LinhaRecibo>(bytes);
        linhas.push_back({l.Data, l.Descricao, l.NumDoc, l.Valor});
        return true;
    });
    if (!lido)
        f.check();
    return linhas;
}

}  // namespace

Criterios CriteriosIniciais(const QDate& hoje, const QString& ultimoSocio, const NumeracaoRecibos& n)
{
    Criterios c;
    c.dataDe = Regional::formatDate(QDate(hoje.year(), 1, 1));
    c.dataAte = Regional::formatDate(hoje);
    c.socioDe = QStringLiteral("1");
    c.socioAte = ultimoSocio;
    c.reciboAte = QStringLiteral("zzz");
    if (n.JuntarAno == -1)
        c.reciboAte = Regional::formatNumber(n.UltimoNum, u"000") + SemEspacosFinais(n.Serie) +
                      QString::number(hoje.year());
    return c;
}

QString TituloEmitidos(const NumeracaoRecibos& n)
{
    return QStringLiteral("Relação da emissão de ") + n.Designacao.trimmed();
}

int CompararRecibos(const QString& a, const QString& b)
{
    const auto digitos = [](const QString& s) {
        qsizetype n = 0;
        while (n < s.size() && s[n].isDigit())
            ++n;
        return n;
    };
    const qsizetype da = digitos(a), db = digitos(b);
    if (da > 0 && db > 0) {
        // Leading zeros aside, a longer run of digits is the larger number.
        const QStringView na = QStringView(a).left(da), nb = QStringView(b).left(db);
        const auto semZeros = [](QStringView s) {
            while (s.size() > 1 && s.front() == u'0')
                s = s.mid(1);
            return s;
        };
        const QStringView za = semZeros(na), zb = semZeros(nb);
        if (za.size() != zb.size())
            return za.size() < zb.size() ? -1 : 1;
        if (const int c = za.compare(zb); c != 0)
            return c;
        return QStringView(a).mid(da).compare(QStringView(b).mid(db));
    }
    return a.compare(b);
}

Failure Procurar(const Criterios& c, const Destino& destino)
{
    using Cab = CabecalhoRecibo;
    const double dia1 = ValorDatas::ValorData(c.dataDe), dia2 = ValorDatas::ValorData(c.dataAte);
    const double socio1 = NumeroInicial(c.socioDe), socio2 = NumeroInicial(c.socioAte);
    const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile pagamentos(DocPagamentoRecibo::fileName, DocPagamentoRecibo::length);
    const RecordFile cabecalhos(Cab::fileName, Cab::length);
    // Most headers fail the state or the dates: those are read straight from
    // the bytes, and a header is decoded, its member's fields looked up, only
    // when it passes them. Of the member record only the fields the row shows.
    static const int emEstado = Fields<&Cab::Estado>::first(), emCodInt = Fields<&Cab::CodInt>::first(),
                     emData = Fields<&Cab::Data>::first();
    static const Projection<Cab> cabecalho = Projection<Cab>::all();
    static const Projection<FichaSocio> doSocio(&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                                                &FichaSocio::Localidade, &FichaSocio::NIF);
    static const Projection<FichaSocio2> email(&FichaSocio2::Email);
    static const Projection<DocPagamentoRecibo> documento(&DocPagamentoRecibo::NumDocPag);
    Consulta<FichaSocio> fichas(socios, doSocio);
    Consulta<FichaSocio2> fichas2(socios2, email);
    Consulta<DocPagamentoRecibo> documentos(pagamentos, documento);
    Cab h;
    FichaSocio f;
    FichaSocio2 f2;
    DocPagamentoRecibo pagamento;
    double soma = 0;
    // Texts that repeat from row to row are made once and shared: the state
    // (every listed header has the state searched for) and the amounts, which
    // are a handful of quotas over and over.
    const QString estado = QString::number(float(c.modo));
    QHash<double, QString> valores;
    const auto valor = [&](double v) {
        auto i = valores.constFind(v);
        if (i == valores.cend())
            i = valores.insert(v, moeda(v));
        return *i;
    };
    const RecordFile* falhou = nullptr;
    const bool lido = cabecalhos.scan([&](qint64, QByteArrayView bytes) {
        if (qFromLittleEndian<float>(bytes.data() + emEstado) != float(c.modo))
            return true;
        const double dia = storedDayNumber(bytes.sliced(emData, Fields<&Cab::Data>::end() - emData));
        const double codInt = qFromLittleEndian<double>(bytes.data() + emCodInt);
        if (dia < dia1 || dia > dia2 || !(codInt > 0))
            return true;
        if (!fichas.ler(qint64(codInt), f)) {
            falhou = &socios;
            return false;
        }
        const double numero = NumeroInicial(f.NumSocio);
        if (numero < socio1 || numero > socio2)
            return true;
        cabecalho.apply(bytes, h);
        const QString recibo = SemEspacosFinais(h.NumRecibo);
        if (CompararRecibos(recibo, c.reciboDe) < 0 || CompararRecibos(recibo, c.reciboAte) > 0)
            return true;
        if (!fichas2.ler(qint64(h.CodInt), f2)) {
            falhou = &socios2;
            return false;
        }
        if (!documentos.ler(qint64(h.NumCab), pagamento)) {
            falhou = &pagamentos;
            return false;
        }
        soma += h.Valor;
        destino({QString::number(h.CodInt, 'f', 0), h.Data, SemEspacosFinais(f.NumSocio), SemEspacosFinais(f.Nome),
                 QString::number(h.PrimLinha, 'f', 0), QString::number(h.UltLinha, 'f', 0),
                 SemEspacosFinais(h.ModoPagamento), recibo, QString::number(h.NumCab, 'f', 0), estado, valor(h.Valor),
                 moeda(soma), SemEspacosFinais(f.NIF), SemEspacosFinais(pagamento.NumDocPag),
                 QString::number(qint64(dia)), f.Morada.trimmed(), f.Localidade.trimmed(), f2.Email.trimmed(),
                 f.NIF.trimmed()});
        return true;
    });
    if (falhou)
        return falhaDe(*falhou);
    if (!lido)
        return falhaDe(cabecalhos);
    return {};
}

Failure Anular(double numCab, Servidor::AvisoEspera* aviso)
{
    if (!(numCab > 0))
        return {};
    const ReservaServidor reserva(aviso);
    if (const Failure f = reserva.falha(); f)
        return {f.number, f.text + NadaAnulado};
    if (const Failure f = PostingJournal::recover(); f)
        return {f.number,
                QStringLiteral("Um recebimento anterior ficou por concluir e não foi possível completá-lo: ") + f.text +
                    NadaAnulado};
    const qint64 n = qint64(numCab);
    QByteArray registo;
    {
        const RecordFile f(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
        if (n > f.recordCount() || f.error())
            return f.error() ? falhaDe(f, NadaAnulado)
                             : Failure{0, QStringLiteral("O recibo já não existe no ficheiro de recibos.") + NadaAnulado};
        registo = f.readRecord(n);
        if (f.error())
            return falhaDe(f, NadaAnulado);
    }
    qToLittleEndian(float(CabecalhoRecibo::EstadoAnulado), registo.data() + Fields<&CabecalhoRecibo::Estado>::first());
    PostingJournal diario;
    diario.add(CabecalhoRecibo::fileName, CabecalhoRecibo::length, n, registo);
    bool depois = false;
    if (const Failure f = diario.run(&depois); f)
        return {f.number, f.text + (depois ? QStringLiteral(" A anulação será completada no próximo recebimento ou "
                                                             "quando o programa voltar a arrancar.")
                                           : NadaAnulado)};
    return {};
}

ImpressaoRecibos::Recibo ReciboDaLinha(const QStringList& l, const QString& titulo)
{
    const auto col = [&](int c) { return c < l.size() ? l[c] : QString(); };
    ImpressaoRecibos::Recibo r;
    r.Titulo = titulo;
    r.Data = col(ColData);
    r.NumSocio = col(ColNumSocio);
    r.Nome = col(ColNome);
    r.Modo = col(ColModo);
    r.NumRecibo = col(ColNumRecibo);
    r.Valor = valorMoeda(col(ColValor));
    r.Contribuinte = col(ColNif);
    r.NumDocPag = col(ColNumDocPag);
    r.Morada = col(ColMorada);
    r.Localidade = col(ColLocalidade);
    const RecordFile linhas(LinhaRecibo::fileName, LinhaRecibo::length);
    r.Linhas = linhasDoRecibo(linhas, col(ColPrimLinha).toDouble(), col(ColUltLinha).toDouble());
    return r;
}

qint16 ComporListagem(int linhas, const Texto& texto, const QString& titulo, const CoresListagem& c,
                      const QString& spool)
{
    using namespace CaixasListagem;
    const Estilo estiloTitulo{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 14, true, true, false, {}};
    const Estilo cabeca{c.CorTextoFixo, c.CorFundoFixo, c.CorRebordoFixo, 10, true, false, true,
                        c.ImagemFundoFixo.trimmed()};
    const Estilo dados{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, false, false, true, {}};
    const Estilo rodape{c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados, 8, false, true, false, {}};
    struct Col {
        const char* cabeca;
        int coluna;
        int x1, x2, alinhamento;
    };
    constexpr Col Cols[] = {
        {"Data", ColData, 50, 225, Centro},           {"NºSócio", ColNumSocio, 225, 400, Centro},
        {"Nome do Sócio", ColNome, 400, 1000, Esquerda}, {"NºContrib.", ColContribuinte, 1000, 1150, Esquerda},
        {"Modo Pagtº", ColModo, 1150, 1400, Esquerda}, {"NºDoc.", ColNumRecibo, 1400, 1600, Esquerda},
        {"Valor Rec.", ColValor, 1600, 1800, Direita}, {"Soma", ColSoma, 1800, 2030, Direita},
    };
    const RecordFile ficheiroLinhas(LinhaRecibo::fileName, LinhaRecibo::length);
    std::vector<std::vector<ImpressaoRecibos::LinhaDocumento>> porRecibo;
    for (int i = 1; i < linhas; ++i)
        porRecibo.push_back(linhasDoRecibo(ficheiroLinhas, texto(i, ColPrimLinha).toDouble(),
                                           texto(i, ColUltLinha).toDouble()));

    // Run once to count the pages, once to write them.
    const auto compor = [&](bool escrever, qint16 paginas) {
        qint16 p = 1;
        int y = 0;
        const auto caixa = [&](const Estilo& e, const QString& t, int alinhamento, int x1, int x2, int topo,
                               int baixo) {
            if (escrever)
                Gravar(spool, p, e, {t, alinhamento, x1 / 100.0, x2 / 100.0, topo / 100.0, baixo / 100.0});
        };
        const auto topo = [&] {
            if (escrever)
                CaixasListagem::Cabecalho(spool, p);
            caixa(estiloTitulo, titulo, Centro, 0, 2030, 400, 500);
            for (const Col& k : Cols)
                caixa(cabeca, QString::fromUtf8(k.cabeca), Centro, k.x1, k.x2, 500, 550);
        };
        const auto fimPagina = [&] {
            caixa(rodape, QStringLiteral("Página Nº%1 de %2").arg(p).arg(paginas), Direita, 100, 2030, 600 + y,
                  650 + y);
        };
        topo();
        for (int i = 1; i < linhas; ++i) {
            for (const Col& k : Cols)
                caixa(dados, texto(i, k.coluna), k.alinhamento, k.x1, k.x2, 550 + y, 600 + y);
            y += 50;
            for (const ImpressaoRecibos::LinhaDocumento& l : porRecibo[size_t(i - 1)]) {
                caixa(dados, l.Descricao, Esquerda, 1000, 1400, 550 + y, 600 + y);
                caixa(dados, l.NumDoc, Esquerda, 1400, 1600, 550 + y, 600 + y);
                caixa(dados, Regional::formatCurrency(l.Valor), Direita, 1600, 1800, 550 + y, 600 + y);
                y += 50;
            }
            if (y >= 2100) {
                fimPagina();
                y = 0;
                ++p;
                topo();
            }
        }
        fimPagina();
        return p;
    };
    return compor(true, compor(false, 0));
}

}  // namespace RegistoRecibos
