#include "accounts/model/RegistoRecibos.h"

#include "accounts/model/CaixasListagem.h"
#include "accounts/model/FormatosRapidos.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "accounts/model/ReservaServidor.h"
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/PedirLinha.h"
#include "core/files/RecordFile.h"
#include "core/files/StoredDate.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace RegistoRecibos {

namespace {

const QString NadaAnulado = QStringLiteral(" O recibo não foi anulado.");

using ImpressaoRecibos::NumeroInicial;
using ImpressaoRecibos::SemEspacosFinais;

// The currency form of a value (Regional::formatCurrency): two texts a row for
// up to a few hundred thousand rows, written at once where the value lies on
// the cent grid, the general way otherwise, with the same text.
QString moeda(double valor) { return FormatosRapidos::Valor(valor, true, u" €"); }

// RecordReader::decodeText in a text of exactly its length: growing an empty
// text rounds its allocation up, and a row holds a dozen decoded texts.
QString decodificar(QByteArrayView bytes)
{
    const QByteArrayView texto = RecordReader::unpadded(bytes);
    QString s(texto.size(), Qt::Uninitialized);
    RecordReader::decodeTextInto(s, texto);
    return s;
}

// The bytes of records looked up by number again and again (the member,
// e-mail and payment document of every listed receipt), from the first to the
// last field a row shows: read for the whole file in large blocks at the first
// lookup, instead of one positioned read a lookup. A number outside what was
// read goes to the file, as every lookup did, with its zeros or its failure.
class Consulta {
public:
    Consulta(const RecordFile& f, const FieldPlace& primeiro, const FieldPlace& ultimo)
        : m_ficheiro(f), m_inicio(primeiro.offset), m_largura(ultimo.offset + ultimo.width - primeiro.offset)
    {}

    // False when the file could not be read; f.error() tells why.
    bool ler(qint64 n)
    {
        if (!m_lido) {
            m_lido = true;
            // Each record's bytes copied into its place: appending them one
            // by one cost more than the copy. A file that grew meanwhile is
            // read up to what it held; one that shrank, up to what was read.
            const qint64 registos = m_ficheiro.recordCount();
            m_bytes.resize(registos * m_largura);
            qint64 lidos = 0;
            const bool lido = m_ficheiro.scan([&](qint64 k, QByteArrayView r) {
                if (k > registos)
                    return false;
                std::memcpy(m_bytes.data() + (k - 1) * m_largura, r.data() + m_inicio, size_t(m_largura));
                lidos = k;
                return true;
            });
            m_bytes.truncate(lidos * m_largura);
            if (!lido)
                return false;
        }
        if (n >= 1 && n <= m_bytes.size() / m_largura) {
            m_registo = QByteArrayView(m_bytes.constData() + (n - 1) * m_largura, m_largura);
            return true;
        }
        m_fora = m_ficheiro.readBytes(n, m_inicio, m_largura);
        m_registo = m_fora;
        return !m_ficheiro.error();
    }
    // Asks the processor for the bytes of record n ahead of its lookup, once
    // the file has been read: the members of the listed receipts come in no
    // order, and waiting for each of their bytes took most of a search.
    void antecipar(qint64 n) const
    {
        if (!m_lido || n < 1 || n > m_bytes.size() / m_largura)
            return;
        const char* p = m_bytes.constData() + (n - 1) * m_largura;
        for (int i = 0; i < m_largura; i += 64)
            pedirLinha(p + i);
        pedirLinha(p + m_largura - 1);
    }
    // A text field of the record last read, as the record's decoding gives it.
    // The bytes kept of the record last read.
    QByteArrayView bytes() const { return m_registo; }
    QString texto(const FieldBytes& campo) const
    {
        return decodificar(m_registo.sliced(campo.place().offset - m_inicio, campo.place().width));
    }

private:
    const RecordFile& m_ficheiro;
    int m_inicio, m_largura;
    bool m_lido = false;
    QByteArray m_bytes, m_fora;
    QByteArrayView m_registo;
};

// QString::number(x, 'f', 0), written the short way for a whole number: its
// digits straight into the text (four numbers a row, each its own).
QString semDecimais(double x)
{
    if (!(x > -1e15 && x < 1e15 && double(qint64(x)) == x && !(x == 0 && std::signbit(x))))
        return QString::number(x, 'f', 0);
    const qint64 n = qint64(x);
    quint64 resto = n < 0 ? quint64(-n) : quint64(n);
    char16_t digitos[20];
    char16_t* p = std::end(digitos);
    do {
        *--p = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto);
    if (n < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), std::end(digitos) - p);
}

// SemEspacosFinais of a freshly decoded text, without copying it when nothing is cut.
QString semEspacosFinais(QString&& s)
{
    qsizetype fim = s.size();
    while (fim > 0 && s[fim - 1].isSpace())
        --fim;
    s.truncate(fim);
    return std::move(s);
}

double valorMoeda(const QString& s)
{
    QString t = s;
    t.remove(u'€');
    return Regional::parseNumber(t.trimmed()).value_or(0);
}

Failure falhaDe(const RecordFile& f, const QString& depois = {}) { return {f.error(), f.failure().text + depois}; }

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
    // the bytes. Of a header that passes them, and of its member, e-mail and
    // payment document, only the fields the row shows are decoded, each
    // straight into the row's text.
    static const FieldBytes estadoCab(&Cab::Estado), codIntCab(&Cab::CodInt), dataCab(&Cab::Data), numCab(&Cab::NumCab),
        reciboCab(&Cab::NumRecibo), valorCab(&Cab::Valor), modoCab(&Cab::ModoPagamento), primLinha(&Cab::PrimLinha),
        ultLinha(&Cab::UltLinha);
    static const FieldBytes numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome), morada(&FichaSocio::Morada),
        localidade(&FichaSocio::Localidade), nif(&FichaSocio::NIF), email(&FichaSocio2::Email),
        documento(&DocPagamentoRecibo::NumDocPag);
    Consulta fichas(socios, numSocio.place(), nif.place());
    Consulta fichas2(socios2, email.place(), email.place());
    // The e-mail lies at the start of its record, so the bytes kept of it are
    // those the judgement reads: a damaged record shows no address.
    Q_ASSERT(email.place().offset == 0);
    const FichasSocios::SegundasDanificadas segundas;
    Consulta documentos(pagamentos, documento.place(), documento.place());
    qint64 soma = 0;  // cents; a damaged amount is shown as such and adds nothing
    ValoresLidos lidos;
    // Texts that repeat from row to row are made once and shared: the state
    // (every listed header has the state searched for), the amounts, which
    // are a handful of quotas over and over, and the payment modes.
    const QString estado = QString::number(float(c.modo));
    QHash<double, QString> valores;
    const auto valor = [&](double v) {
        auto i = valores.constFind(v);
        if (i == valores.cend())
            i = valores.insert(v, moeda(v));
        return *i;
    };
    // The headers come by date: a date as stored is read, and its texts made,
    // once for the run of headers that share it.
    struct Data {
        QByteArray guardada;
        double dia = 0;
        QString texto, diaTexto;
    } data;
    const auto dia = [&](QByteArrayView bytes) {
        const QByteArrayView guardada = dataCab.stored(bytes);
        if (guardada != data.guardada) {
            data.guardada = guardada.toByteArray();
            data.dia = storedDayNumber(guardada);
            data.texto = RecordReader::decodeText(guardada);
            data.diaTexto = QString::number(qint64(data.dia));
        }
        return data.dia;
    };
    std::vector<std::pair<QByteArray, QString>> modos;
    const auto modo = [&](QByteArrayView guardado) {
        for (const auto& [bytes, texto] : modos)
            if (bytes == guardado)
                return texto;
        QString texto = semEspacosFinais(RecordReader::decodeText(guardado));
        if (modos.size() < 16)
            modos.emplace_back(guardado.toByteArray(), texto);
        return texto;
    };
    const RecordFile* falhou = nullptr;
    // A header that passes the state and the dates, made into its row.
    const auto listar = [&](QByteArrayView bytes) {
        const double codInt = codIntCab.f64(bytes);
        if (!fichas.ler(qint64(codInt))) {
            falhou = &socios;
            return false;
        }
        QString numero = semEspacosFinais(fichas.texto(numSocio));
        const double n = NumeroInicial(numero);
        if (n < socio1 || n > socio2)
            return true;
        QString recibo = semEspacosFinais(decodificar(reciboCab.stored(bytes)));
        if (CompararRecibos(recibo, c.reciboDe) < 0 || CompararRecibos(recibo, c.reciboAte) > 0)
            return true;
        if (!fichas2.ler(qint64(codInt))) {
            falhou = &socios2;
            return false;
        }
        const double cab = numCab.f64(bytes);
        if (!documentos.ler(qint64(cab))) {
            falhou = &pagamentos;
            return false;
        }
        const double v = valorCab.f64(bytes);
        const std::optional<qint64> centimos = lidos.centimos(v);
        soma += centimos.value_or(0);
        // Each text moved into its column: a row's texts are made once.
        QStringList l(Colunas);
        l[ColCodInt] = semDecimais(codInt);
        dia(bytes);
        l[ColData] = data.texto;
        l[ColNumSocio] = std::move(numero);
        l[ColNome] = semEspacosFinais(fichas.texto(nome));
        l[ColPrimLinha] = semDecimais(primLinha.f64(bytes));
        l[ColUltLinha] = semDecimais(ultLinha.f64(bytes));
        l[ColModo] = modo(modoCab.stored(bytes));
        l[ColNumRecibo] = std::move(recibo);
        l[ColNumCab] = semDecimais(cab);
        l[ColEstado] = estado;
        l[ColValor] = centimos ? valor(v) : ValorDanificado;
        l[ColSoma] = moeda(Cents::euros(soma));
        l[ColContribuinte] = fichas.texto(nif);
        l[ColNif] = SemEspacosFinais(l[ColContribuinte]);
        l[ColContribuinte] = std::move(l[ColContribuinte]).trimmed();
        l[ColNumDocPag] = semEspacosFinais(documentos.texto(documento));
        l[ColDia] = data.diaTexto;
        l[ColMorada] = fichas.texto(morada).trimmed();
        l[ColLocalidade] = fichas.texto(localidade).trimmed();
        if (!segundas.danificada(qint64(codInt), fichas2.bytes()))
            l[ColEmail] = fichas2.texto(email).trimmed();
        destino(std::move(l));
        return true;
    };
    // The headers that pass are kept a batch at a time, so that the records
    // they look up can be asked for a few headers ahead.
    constexpr qsizetype Lote = 256, Adiante = 8;
    QByteArray lote;
    lote.reserve(Lote * Cab::length);
    const auto despejar = [&] {
        const qsizetype quantos = lote.size() / Cab::length;
        const auto cabecalho = [&](qsizetype i) { return QByteArrayView(lote).sliced(i * Cab::length, Cab::length); };
        const auto antecipar = [&](qsizetype i) {
            const QByteArrayView h = cabecalho(i);
            fichas.antecipar(qint64(codIntCab.f64(h)));
            fichas2.antecipar(qint64(codIntCab.f64(h)));
            documentos.antecipar(qint64(numCab.f64(h)));
        };
        for (qsizetype i = 0; i < std::min<qsizetype>(Adiante, quantos); ++i)
            antecipar(i);
        bool seguir = true;
        for (qsizetype i = 0; i < quantos && seguir; ++i) {
            if (i + Adiante < quantos)
                antecipar(i + Adiante);
            seguir = listar(cabecalho(i));
        }
        lote.resize(0);  // keeps the buffer: clear() gave it back, a large allocation a batch
        return seguir;
    };
    const bool lido = cabecalhos.scan([&](qint64, QByteArrayView bytes) {
        if (qFromLittleEndian<float>(bytes.data() + estadoCab.place().offset) != float(c.modo))
            return true;
        const double d = dia(bytes);
        if (d < dia1 || d > dia2 || !(codIntCab.f64(bytes) > 0))
            return true;
        lote.append(bytes);
        return lote.size() < Lote * Cab::length || despejar();
    });
    if (!falhou)
        despejar();
    lidos.registar(Cab::fileName);
    if (falhou)
        return falhaDe(*falhou);
    if (!lido)
        return falhaDe(cabecalhos);
    // A header cut at the end of the file is a receipt issued whose record
    // cannot be read whole: it is named, never lost from the list in silence.
    if (const qint64 n = cabecalhos.registoCortado())
        return {VbErrors::DeviceIO,
                QStringLiteral("O registo nº %1, o último do ficheiro \"%2\", está cortado a meio (o ficheiro não "
                               "termina num registo inteiro): o recibo que guardava não é listado. Reponha uma cópia "
                               "de segurança do ficheiro.")
                    .arg(n)
                    .arg(Cab::fileName)};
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
    // A receipts file that ends cut is written over by no one.
    try {
        if (const Failure f = PaymentPosting::ContasGravaveis({}, {CabecalhoRecibo::fileName}); f)
            return {f.number, f.text + NadaAnulado};
    } catch (const VbError& e) {
        return {e.number, ErrosNomes::Texto(e) + NadaAnulado};
    }
    const qint64 n = qint64(numCab);
    QByteArray registo;
    {
        // Each read is checked: a failure returns the reason with nothing annulled.
        const RecordFile f = RecordFile::tolerant(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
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

bool ReciboDanificado(const QStringList& l) { return ColValor >= l.size() || !Cents::ofShown(l[ColValor]); }

ReciboAEmitir LerParaEmitir(const QStringList& l, const QString& titulo)
{
    ReciboAEmitir r;
    const QString numero = ColNumRecibo < l.size() ? l[ColNumRecibo].trimmed() : QString();
    if (ReciboDanificado(l)) {
        r.danificado = numero;
        return r;
    }
    r.recibo = ReciboDaLinha(l, titulo);
    if (const int linha = ImpressaoRecibos::LinhaDanificada(r.recibo))
        r.danificado = QStringLiteral("%1 (linha %2)").arg(numero).arg(linha);
    return r;
}

QString MensagemDanificados(const QStringList& numeros, const QString& feito)
{
    return (numeros.size() == 1 ? QStringLiteral("O recibo nº %1 tem o valor danificado: não foi %2.")
                                : QStringLiteral("Os recibos nº %1 têm o valor danificado: não foram %2s."))
        .arg(Saldos::Nomeados(numeros), feito);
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
                caixa(dados, MoedaMostrada(l.Valor), Direita, 1600, 1800, 550 + y, 600 + y);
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
