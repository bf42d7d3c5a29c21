#include "accounts/model/DocumentosRecebidos.h"

#include "accounts/model/FormatosRapidos.h"
#include "core/dates/ValorDatas.h"
#include "core/files/FieldBytes.h"
#include "core/files/PedirLinha.h"
#include "core/files/PorBytes.h"
#include "core/files/RecordFile.h"
#include "core/files/StoredDate.h"
#include "core/records/CategoriaSocio.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DocumentosRecebidos {

namespace {

constexpr qint64 PassoProgresso = 4096;  // ledger records between two progress calls

QString semEspacosDireita(const QString& s)
{
    qsizetype fim = s.size();
    while (fim > 0 && s[fim - 1].isSpace())
        --fim;
    return s.left(fim);
}

double numero(const QString& s) { return Regional::parseNumber(s).value_or(0); }

// Sums kept in whole cents (Cents), as the labels show them: the total is
// always a whole number of cents; an amount that is none adds nothing.
double somar(double total, std::optional<qint64> centimos)
{
    return Cents::euros(std::llround(total * 100) + centimos.value_or(0));
}

int codigoValido(double codigo) { return codigo >= 1 && codigo <= 40 ? int(codigo) : 0; }

// What the query needs of a member, read once for the whole file.
struct Membro {
    qint16 categoria = 0;
    double numero = 0;
    QString numSocio, nome;
};

std::vector<Membro> lerMembros()
{
    std::vector<Membro> membros;
    const RecordFile ficheiro(FichaSocio::fileName, FichaSocio::length);
    membros.reserve(size_t(ficheiro.recordCount()) + 1);
    membros.emplace_back();  // record 0 does not exist
    const FieldBytes categoria(&FichaSocio::Categoria), numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome);
    ficheiro.scan([&](qint64, QByteArrayView bytes) {
        const QString n = semEspacosDireita(numSocio.decoded(bytes));
        membros.push_back({categoria.i16(bytes), numero(n.trimmed()), n, semEspacosDireita(nome.decoded(bytes))});
        return true;
    });
    return membros;
}

std::vector<double> lerCobradores()
{
    std::vector<double> cobradores(1, 0);
    const RecordFile ficheiro(CobradorSocio::fileName, CobradorSocio::length);
    cobradores.reserve(size_t(ficheiro.recordCount()) + 1);
    ficheiro.scanRecords<CobradorSocio>([&](qint64, const CobradorSocio& c) {
        cobradores.push_back(c.CodCobrador);
        return true;
    });
    return cobradores;
}

// The settlement lines, read a large block at a time: a payment's lines follow
// each other, and the payments of a period settle lines that mostly follow
// each other too, so each block is read once.
class LinhasEmBlocos {
public:
    LinhasEmBlocos()
        : m_ficheiro(LinhaLiquidacao::fileName, LinhaLiquidacao::length), m_total(m_ficheiro.recordCount())
    {
    }
    qint64 total() const { return m_total; }
    // The bytes of line n, good until the next call.
    QByteArrayView ler(qint64 n)
    {
        if (n < m_primeira || n >= m_primeira + m_quantas) {
            m_primeira = n;
            m_quantas = std::min<qint64>(PorBloco, m_total - n + 1);
            m_bloco.resize(0);
            m_ficheiro.scanRange(n, n + m_quantas - 1, [this](qint64, QByteArrayView registo) {
                m_bloco.append(registo);
                return true;
            });
            // What could not be read reads as zeros, as a read past the end does.
            m_bloco.resize(m_quantas * LinhaLiquidacao::length, '\0');
        }
        return QByteArrayView(m_bloco).sliced((n - m_primeira) * LinhaLiquidacao::length, LinhaLiquidacao::length);
    }

private:
    static constexpr qint64 PorBloco = (4 << 20) / LinhaLiquidacao::length;
    RecordFile m_ficheiro;
    qint64 m_total;
    QByteArray m_bloco;
    qint64 m_primeira = 0, m_quantas = 0;
};

bool entre(double v, double a, double b) { return v >= a && v <= b; }

// A stored date's text (the field's decoding) and its day as ValorData reads it.
struct DataVista {
    QString texto;
    double dia = 0;
};

// Kept by a date's stored bytes: a ledger's payments come in runs of one date
// and a payment's documents share a few dates, and decoding each again cost
// an allocation a row.
class DatasVistas {
public:
    const DataVista& operator()(QByteArrayView campo)
    {
        return m_datas(campo, [&] { return DataVista{RecordReader::decodeText(campo), storedDayNumber(campo)}; });
    }

private:
    PorBytes<DataVista> m_datas;
};

}  // namespace

Limites LimitesDe(const Pedido& p)
{
    Limites l;
    l.d1 = ValorDatas::ValorData(p.desde1);
    l.d2 = ValorDatas::ValorData(p.ate1);
    l.m1 = EntradasCodigo::Codigo(p.modo1);
    l.m2 = EntradasCodigo::Codigo(p.modo2);
    l.e1 = ValorDatas::ValorData(p.desde2);
    l.e2 = ValorDatas::ValorData(p.ate2);
    l.c1 = EntradasCodigo::Codigo(p.descricao1);
    l.c2 = EntradasCodigo::Codigo(p.descricao2);
    l.k1 = EntradasCodigo::Codigo(p.categoria1);
    l.k2 = EntradasCodigo::Codigo(p.categoria2);
    l.r1 = EntradasCodigo::Codigo(p.cobrador1);
    l.r2 = EntradasCodigo::Codigo(p.cobrador2);
    l.s1 = numero(p.socio1.trimmed());
    l.s2 = numero(p.socio2.trimmed());
    return l;
}

Pedido PedidoInicial(const QDate& hoje, const QString& ultimoSocio)
{
    Pedido p;
    p.desde1 = QStringLiteral("01-01-%1").arg(hoje.year());
    p.ate1 = Regional::formatDate(hoje);
    p.desde2 = QStringLiteral("01-01-%1").arg(hoje.year() - 15);
    p.ate2 = QStringLiteral("31-12-%1").arg(hoje.year());
    p.socio1 = QStringLiteral("1");
    p.socio2 = ultimoSocio;
    return p;
}

QString DataCorrigida(const QString& texto, bool desde, const QDate& hoje)
{
    if (const auto data = Regional::parseDate(texto.trimmed()))
        return Regional::formatDate(*data);
    return desde ? QStringLiteral("01-01-%1").arg(hoje.year()) : Regional::formatDate(hoje);
}

void ExigirFicheiro(const QString& nome) { RecordFile(nome).check(); }

QStringList TextosLinha(const Linha& linha) { return TextosLinhas()(linha); }

QStringList TextosLinhas::operator()(Linha linha)
{
    // The description codes, written once.
    static const auto codigos = [] {
        std::array<QString, CodigosDescricao::Maximo + 1> c;
        for (int i = 0; i <= CodigosDescricao::Maximo; ++i)
            c[size_t(i)] = QString::number(i);
        return c;
    }();
    const auto codigo = [&](int c) {
        return c >= 0 && c <= CodigosDescricao::Maximo ? codigos[size_t(c)] : QString::number(c);
    };
    // Running totals seldom repeat: they are written out, not kept.
    using FormatosRapidos::Valor;
    QStringList t(Colunas);
    if (auto& p = linha.pagamento) {
        t[0] = std::move(p->data);
        t[1] = std::move(p->numSocio);
        t[2] = std::move(p->nome);
        t[3] = std::move(p->modo);
        t[4] = std::move(p->numDoc);
        t[5] = std::isnan(p->valor) ? ValorDanificado : valor(p->valor, false);
        t[6] = Valor(p->somaRecebida, false);
        t[14] = codigo(p->codigo);
    }
    if (auto& d = linha.documento) {
        t[7] = std::move(d->data);
        t[8] = std::move(d->descricao);
        t[9] = std::move(d->numDoc);
        t[10] = std::isnan(d->valor) ? ValorDanificado : valor(d->valor, true);
        if (d->diasAtraso)
            t[11] = dias(*d->diasAtraso);
        t[12] = valor(d->somaDocumentos, true);
        t[15] = codigo(d->codigo);
    }
    if (linha.acumulado)
        t[13] = Valor(*linha.acumulado, true);
    return t;
}

QString TextosLinhas::valor(double v, bool milhares)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Valor& e = m_valores[size_t((bits ^ (bits >> 31) ^ quint64(milhares)) * 0x9E3779B97F4A7C15ULL >> 55)];
    if (e.texto.isEmpty() || e.bits != bits || e.milhares != milhares)
        e = {bits, milhares, FormatosRapidos::Valor(v, milhares)};
    return e.texto;
}

QString TextosLinhas::dias(qint32 d)
{
    constexpr qint32 Guardados = 4096;
    if (d < 0 || d >= Guardados)
        return QString::number(d);
    if (size_t(d) >= m_dias.size())
        m_dias.resize(size_t(d) + 1);
    QString& texto = m_dias[size_t(d)];
    if (texto.isEmpty())
        texto = QString::number(d);
    return texto;
}

std::array<QString, 41> Descricoes()
{
    std::array<QString, 41> d;
    const RecordFile ficheiro(DescricaoMovimento::fileName, DescricaoMovimento::length);
    for (int codigo = 1; codigo <= CodigosDescricao::Maximo; ++codigo)
        d[size_t(codigo)] = ficheiro.read<DescricaoMovimento>(codigo).Descricao;
    return d;
}

QStringList EntradasCategorias()
{
    QStringList entradas;
    const RecordFile ficheiro(CategoriaSocio::fileName, CategoriaSocio::length);
    for (int n = 1; n <= CategoriaSocio::Maximo; ++n) {
        const QString nome = semEspacosDireita(ficheiro.read<CategoriaSocio>(n).Designacao);
        if (!nome.isEmpty())
            entradas << EntradasCodigo::Entrada(n, nome);
    }
    return entradas;
}

QStringList EntradasDescricoes(const std::array<QString, 41>& descricoes, int primeiro, int ultimo)
{
    QStringList entradas;
    for (int codigo = primeiro; codigo <= ultimo; ++codigo)
        entradas << EntradasCodigo::Entrada(codigo, descricoes[size_t(codigo)], u"-");
    return entradas;
}

Totais Consultar(const Limites& l, const Destino& destino, const Progresso& progresso)
{
    std::array<QString, 41> descricoes = Descricoes();
    for (QString& d : descricoes)
        d = semEspacosDireita(d);
    const std::vector<Membro> membros = lerMembros();
    const std::vector<double> cobradores = lerCobradores();
    LinhasEmBlocos linhas;
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 total = razao.recordCount();

    Totais t;
    ValoresLidos valores, valoresLinhas;
    double recebido = 0;   // column 6
    double acumulado = 0;  // column 13
    bool continuar = true;
    const Membro semFicha;
    // Whether a payment's member is chosen by category, number and collector,
    // known before the ledger is read: looking the member and the collector
    // up at every payment cost a cache miss each.
    const auto escolhido = [&](const Membro& s, double cobrador) {
        return entre(s.categoria, l.k1, l.k2) && entre(s.numero, l.s1, l.s2) && entre(cobrador, l.r1, l.r2);
    };
    std::vector<bool> escolhidos(std::max(membros.size(), cobradores.size()));
    for (size_t i = 1; i < escolhidos.size(); ++i)
        escolhidos[i] =
            escolhido(i < membros.size() ? membros[i] : semFicha, i < cobradores.size() ? cobradores[i] : 0);
    const bool semFichaEscolhido = escolhido(semFicha, 0);
    const FieldBytes estado(&MovimentoConta::Estado), tipo(&MovimentoConta::CodDescricao);
    const FieldBytes dataPagamento(&MovimentoConta::Data), numDocPagamento(&MovimentoConta::NumDoc);
    const FieldBytes pagamentoDaLinha(&LinhaLiquidacao::RegPagamento), tipoDaLinha(&LinhaLiquidacao::CodDescricao),
        dataDaLinha(&LinhaLiquidacao::Data), numDocDaLinha(&LinhaLiquidacao::NumDoc),
        debitoDaLinha(&LinhaLiquidacao::Debito), creditoDaLinha(&LinhaLiquidacao::Credito);
    StoredDayOfLast diaDoPagamento;
    DatasVistas datasPagamentos, datasDocumentos;
    // A payment's rows wait for the next two listed payments before they are
    // handed over: its member's entry and texts lie far apart in memory and
    // seldom in cache, and are asked for (pedirLinha) at each of those steps,
    // to be there when taken instead of costing a wait each.
    struct Pendente {
        std::vector<Linha> linhas;
        const Membro* membro = nullptr;
    };
    std::array<Pendente, 3> pendentes;
    qint64 listados = 0;
    const auto pendente = [&](qint64 n) -> Pendente& { return pendentes[size_t(n % qint64(pendentes.size()))]; };
    const auto entregar = [&](Pendente& p) {
        Pagamento& pagamento = *p.linhas.front().pagamento;
        pagamento.numSocio = p.membro->numSocio;
        pagamento.nome = p.membro->nome;
        if (destino)
            destino(p.linhas);
    };
    JuizoDiario juizo(t.deixados);
    razao.scan([&](qint64 i, QByteArrayView bytes) {
        if (progresso && i % PassoProgresso == 0 && !progresso(i, total))
            return continuar = false;
        // Most movements are no payment: two numbers tell.
        const float e = estado.f32(bytes);
        if ((e == MovimentoConta::EstadoValido || e == MovimentoConta::EstadoAnulado) && tipo.f32(bytes) < 31)
            return true;
        // What may be a payment is judged (the lost and the member-less are noted so).
        using J = Saldos::Julgado;
        const J julgado = juizo(i, bytes);
        if (julgado == J::Estado || julgado == J::Data) {
            // A payment's code under a status or date that cannot be judged,
            // within the period (or with no date to tell): named, never dropped.
            const double dia = diaDoPagamento(dataPagamento.stored(bytes));
            if (tipo.f32(bytes) >= 31 && (!(dia > 0) || entre(dia, l.d1, l.d2)))
                t.deixados.deixar(i, julgado);
            return true;
        }
        if ((julgado != J::Valido && julgado != J::Valor) || tipo.f32(bytes) < 31)
            return true;
        // Most payments are of other periods: the date's bytes tell, and the
        // payment's texts are decoded only for the payments listed.
        const double dia = diaDoPagamento(dataPagamento.stored(bytes));
        if (!entre(dia, l.d1, l.d2))
            return true;
        using Numeros = Fields<&MovimentoConta::NumReg, &MovimentoConta::CodInt, &MovimentoConta::CodDescricao,
                               &MovimentoConta::Credito, &MovimentoConta::PrimLinhaLiq>;
        MovimentoConta m;
        Numeros::apply(Numeros::places(), bytes.data(), 0, m);
        const bool conhecido = m.CodInt >= 1 && m.CodInt < double(escolhidos.size());
        if (!(conhecido ? escolhidos[size_t(m.CodInt)] : semFichaEscolhido) || !entre(m.CodDescricao, l.m1, l.m2))
            return true;
        Pendente& este = pendente(listados);
        este.membro = m.CodInt >= 1 && m.CodInt < double(membros.size()) ? &membros[size_t(m.CodInt)] : &semFicha;
        pedirLinha(reinterpret_cast<const char*>(este.membro));
        m.Data = datasPagamentos(dataPagamento.stored(bytes)).texto;
        m.NumDoc = numDocPagamento.decoded(bytes);

        // A damaged amount is listed as such, and counted and summed nowhere.
        const std::optional<qint64> credito = valores.centimos(m.Credito);
        ++(credito ? t.cobrancas : t.danificados);
        t.recebido = somar(t.recebido, credito);
        const int modo = codigoValido(m.CodDescricao);
        t.porCodigo[size_t(modo)] = somar(t.porCodigo[size_t(modo)], credito);
        recebido = somar(recebido, credito);
        std::vector<Linha>& doPagamento = este.linhas;
        doPagamento.clear();
        doPagamento.push_back({Pagamento{m.Data,
                                         {},
                                         {},
                                         descricoes[size_t(modo)],
                                         m.NumDoc.trimmed(),
                                         credito ? m.Credito : std::numeric_limits<double>::quiet_NaN(),
                                         recebido,
                                         int(m.CodDescricao)},
                               {},
                               {}});
        if (m.PrimLinhaLiq > 0) {
            double soma = 0;
            // A first line beyond the file (a damaged number) has no lines to walk.
            const qint64 primeira = m.PrimLinhaLiq <= double(linhas.total()) ? qint64(m.PrimLinhaLiq) : 0;
            for (qint64 j = primeira; primeira > 0 && j <= linhas.total(); ++j) {
                const QByteArrayView d = linhas.ler(j);
                if (pagamentoDaLinha.f64(d) != m.NumReg)
                    break;
                const float codDescricao = tipoDaLinha.f32(d);
                const DataVista& data = datasDocumentos(dataDaLinha.stored(d));
                const double diaDocumento = data.dia;
                if (!entre(codDescricao, l.c1, l.c2) || !entre(diaDocumento, l.e1, l.e2))
                    continue;
                qint64 deb = 0, cred = 0;
                const bool sao = valoresLinhas.centimos(debitoDaLinha.f64(d), creditoDaLinha.f64(d), deb, cred);
                const std::optional<qint64> c = sao ? std::optional<qint64>(deb - cred) : std::nullopt;
                const double v = c ? Cents::euros(*c) : std::numeric_limits<double>::quiet_NaN();
                const int codigo = codigoValido(codDescricao);
                // A damaged payment's documents are listed, and left out of the totals with it.
                if (credito)
                    t.porCodigo[size_t(codigo)] = somar(t.porCodigo[size_t(codigo)], c);
                soma = somar(soma, c);
                std::optional<qint32> dias;
                if (diaDocumento != 0)
                    dias = qint32(dia - diaDocumento);
                doPagamento.back().documento = Documento{
                    data.texto, descricoes[size_t(codigo)], semEspacosDireita(numDocDaLinha.decoded(d)), v, dias,
                    soma,       int(codDescricao)};
                doPagamento.emplace_back();
                if (credito) {
                    ++t.documentos;
                    t.abatido = somar(t.abatido, c);
                }
            }
            if (credito)
                acumulado = somar(acumulado, std::llround(soma * 100));
            // On the last listed document's row; the empty row after it is the separator.
            const size_t ultima = doPagamento.size() > 1 ? doPagamento.size() - 2 : 0;
            doPagamento[ultima].acumulado = acumulado;
        }
        ++listados;
        if (listados >= 2)
            for (const Membro* s = pendente(listados - 2).membro; const QString* texto : {&s->numSocio, &s->nome})
                pedirLinha(reinterpret_cast<const char*>(texto->constData()));
        if (listados >= 3)
            entregar(pendente(listados - 3));
        return true;
    });
    for (qint64 n = std::max<qint64>(listados - 2, 0); n < listados; ++n)
        entregar(pendente(n));
    if (continuar)
        juizo.fim(razao);
    if (progresso && continuar)
        progresso(total, total);
    valores.registar(MovimentoConta::fileName);
    valoresLinhas.registar(LinhaLiquidacao::fileName);
    return t;
}

QString MensagemDeixados(const Totais& t) { return t.deixados.Aviso(QStringLiteral("da relação e dos totais")); }

QString MensagemDanificados(qint64 danificados)
{
    if (danificados <= 0)
        return {};
    return (danificados == 1
                ? QStringLiteral("1 pagamento da relação tem o valor danificado: aparece como \"danificado\" e ficou "
                                 "fora do número de cobranças, da média e dos totais.")
                : QStringLiteral("%1 pagamentos da relação têm o valor danificado: aparecem como \"danificado\" e "
                                 "ficaram fora do número de cobranças, da média e dos totais.")
                      .arg(danificados));
}

std::vector<std::optional<quint32>> CoresDocumentos(int linhas, const GridRules::CellText& texto)
{
    std::vector<std::optional<quint32>> cores(size_t(std::max(linhas, 1)));
    quint32 c = 0;
    for (int r = 1; r < linhas; ++r) {
        if (!texto(r, 1).isEmpty())
            c = c == CorA ? CorB : CorA;
        if (r % 2 == 0 && c != 0)
            cores[size_t(r)] = c;
    }
    return cores;
}

Resumo Resumir(const GridRules::CellText& grid2)
{
    Resumo r;
    const auto mais = [&](double& total, int linha, int coluna) {
        total = somar(total, Cents::ofShown(grid2(linha, coluna)));
    };
    for (int linha = 1; linha <= 20; ++linha) {
        mais(r.debitos, linha, 1);
        mais(linha <= 10 ? r.creditos : r.recebimentos, linha, 3);
    }
    return r;
}

}  // namespace DocumentosRecebidos
