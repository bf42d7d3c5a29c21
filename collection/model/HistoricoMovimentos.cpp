#include "collection/model/HistoricoMovimentos.h"

#include "collection/model/SociosBalancete.h"
#include "core/dates/ValorDatas.h"
#include "core/files/PedirLinha.h"
#include "core/files/PorBytes.h"
#include "core/files/RecordFields.h"
#include "core/files/RecordFile.h"
#include "core/headers/Cabecos_Func.h"
#include "core/listing/ConsultaSocios.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/NotaDoRelatorio.h"
#include "core/records/EncriptarTxt.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/JuizoDiario.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QList>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>

namespace HistoricoMovimentos {

namespace {

constexpr double Branco = 16777215;
constexpr qint16 Sim = -1;
enum { Esquerda = 0, Direita = 1, Centro = 2 };

// The cells of a row are written as UTF-8 bytes: into `buf` (24 bytes) when
// the quick way applies, else into `reserva`; the view returned holds them.

// A whole number as its digits; a fraction rounded by the general formatter.
QByteArrayView inteiro(double v, char* buf, QByteArray& reserva)
{
    if (!std::isfinite(v))
        return {};
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        const auto fim = std::to_chars(buf, buf + 24, qint64(v)).ptr;
        return QByteArrayView(buf, fim - buf);
    }
    return reserva = Regional::formatNumber(v, u"0").toUtf8();
}

// An amount as the balances show it ("1.234,50", "-0,05"): the cents written
// at once, and the general formatter where its decimal rounding decides.
QByteArrayView valor(double v, char* buf, QByteArray& reserva)
{
    const double centimos = std::fabs(v) * 100;
    const double parte = centimos - std::floor(centimos);
    const qint64 c = centimos < 1e15 ? std::llround(centimos) : 0;
    if (!(centimos < 1e15) || std::fabs(parte - 0.5) < 1e-6 || (c == 0 && v != 0))
        return reserva = SociosBalancete::Valor(v).toUtf8();
    char digitos[24];
    int n = 0;
    qint64 parteInteira = c / 100;
    do {
        if (n == 3 || n == 7 || n == 11 || n == 15 || n == 19)
            digitos[n++] = '.';
        digitos[n++] = char('0' + parteInteira % 10);
        parteInteira /= 10;
    } while (parteInteira > 0);
    char* o = buf;
    if (v < 0 && c != 0)
        *o++ = '-';
    while (n > 0)
        *o++ = digitos[--n];
    *o++ = ',';
    *o++ = char('0' + (c % 100) / 10);
    *o++ = char('0' + c % 10);
    return QByteArrayView(buf, o - buf);
}

bool espaco(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A text field as the record's decoding gives it (without its trailing blanks
// and NULs), trimmed of white space at both ends when `aparar`: the bytes
// themselves when they are all ASCII, as they nearly always are.
QByteArrayView texto(QByteArrayView campo, bool aparar, QByteArray& reserva)
{
    qsizetype inicio = 0, fim = campo.size();
    while (fim > 0 && (campo[fim - 1] == ' ' || campo[fim - 1] == '\0'))
        --fim;
    for (qsizetype i = 0; i < fim; ++i)
        if (quint8(campo[i]) >= 0x80) {
            const QString t = RecordReader::decodeText(campo);
            return reserva = (aparar ? t.trimmed() : t).toUtf8();
        }
    if (aparar) {
        while (inicio < fim && espaco(campo[inicio]))
            ++inicio;
        while (fim > inicio && espaco(campo[fim - 1]))
            --fim;
    }
    return campo.sliced(inicio, fim - inicio);
}

// Where a field of a movement lies in its bytes, to read it from them directly.
class Campo {
public:
    template <class T> explicit Campo(T MovimentoConta::*membro)
        : m_lugar(Projection<MovimentoConta>(membro).places().front())
    {}
    double f64(QByteArrayView r) const { return qFromLittleEndian<double>(r.data() + m_lugar.offset); }
    float f32(QByteArrayView r) const { return qFromLittleEndian<float>(r.data() + m_lugar.offset); }
    qint16 i16(QByteArrayView r) const { return qFromLittleEndian<qint16>(r.data() + m_lugar.offset); }
    QByteArrayView bytes(QByteArrayView r) const { return r.sliced(m_lugar.offset, m_lugar.width); }

private:
    FieldPlace m_lugar;
};

// What the history reads of a member, read once per member by record number:
// one cache line each, the number and name (UTF-8, as the cells take them) in
// it when they fit, as they nearly always do. The rows meet their members at
// random, and a member's parts apart cost a wait each.
class alignas(64) Membro {
public:
    Membro() = default;
    Membro(QByteArrayView numSocio, QByteArrayView nome, double valorNumero, qint16 suaCategoria,
           std::vector<QByteArray>& longos)
        : numero(valorNumero), categoria(suaCategoria), lido(true), m_numSocio(quint16(numSocio.size())),
          m_nome(quint16(nome.size()))
    {
        if (numSocio.size() + nome.size() <= qsizetype(sizeof m_textos)) {
            std::memcpy(m_textos, numSocio.data(), size_t(numSocio.size()));
            std::memcpy(m_textos + numSocio.size(), nome.data(), size_t(nome.size()));
        } else {
            longos.push_back(numSocio.toByteArray() + nome.toByteArray());
            m_longo = quint32(longos.size());
        }
    }
    QByteArrayView numSocio(const std::vector<QByteArray>& longos) const
    {
        return QByteArrayView(textos(longos), m_numSocio);
    }
    QByteArrayView nome(const std::vector<QByteArray>& longos) const
    {
        return QByteArrayView(textos(longos) + m_numSocio, m_nome);
    }

    double numero = 0;
    qint16 categoria = 0;
    bool lido = false;

private:
    const char* textos(const std::vector<QByteArray>& longos) const
    {
        return m_longo ? longos[m_longo - 1].constData() : m_textos;
    }
    quint16 m_numSocio = 0, m_nome = 0;  // their bytes
    quint32 m_longo = 0;                 // 1 + where in `longos` both are, when they do not fit
    char m_textos[44] = {};
};
static_assert(sizeof(Membro) == 64);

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

Resultado Consultar(const Filtro& f, const QStringList& descricoes,
                    const std::function<bool(qint64 feitos, qint64 total)>& progresso)
{
    Resultado r;
    r.linhas.setCols(Colunas);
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
    std::vector<Membro> membros(size_t(socios.recordCount()) + 1);
    std::vector<QByteArray> longos;
    const auto guardar = [&](qint64 n, const FichaSocio& s) {
        const QString numSocio = ConsultaSocios::SemEspacosFinais(s.NumSocio);
        membros[size_t(n)] = Membro(numSocio.toUtf8(), ConsultaSocios::SemEspacosFinais(s.Nome).toUtf8(),
                                    ConsultaSocios::Val(numSocio), s.Categoria, longos);
    };
    // A range of more movements than there are members is read with every
    // member in hand (one scan of the member file instead of a read each).
    if (std::floor(f.registo2) - std::floor(f.registo1) >= double(membros.size()))
        socios.scanFields<&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria>(
            [&](qint64 n, const FichaSocio& s) {
                if (size_t(n) < membros.size())
                    guardar(n, s);
                return true;
            });
    const Membro semFicha;  // no record: no number, no name, category 0
    const auto membro = [&](double codInt) -> const Membro& {
        if (!(codInt >= 1) || codInt >= double(membros.size()))
            return semFicha;
        const Membro& m = membros[size_t(codInt)];
        if (!m.lido)
            guardar(qint64(codInt), socios.readFields<&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria>(
                                        qint64(codInt)));
        return m;
    };
    QHash<int, QByteArray> operadores;
    const auto operador = [&](int n) -> QByteArrayView {
        if (n <= 0)
            return {};
        auto i = operadores.constFind(n);
        if (i == operadores.cend())
            i = operadores.insert(n, NomeOperador(n).toUtf8());
        return *i;
    };
    const auto dentro = [](double v, double de, double ate) { return v >= de && v <= ate; };
    // The day number and the date as shown, kept for the stored texts already
    // met (a ledger holds a few thousand distinct dates).
    struct Dia {
        double numero = 0;
        QByteArray mostrada;
    };
    PorBytes<Dia> dias;
    const auto dia = [&](QByteArrayView guardada) -> const Dia& {
        return dias(guardada, [&] {
            const QString t = RecordReader::decodeText(guardada);
            return Dia{ValorDatas::ValorData(t), FichasSocios::DataMostrada(t.trimmed()).toUtf8()};
        });
    };
    std::vector<QByteArray> documentos(size_t(descricoes.size()) + 1);
    for (qsizetype c = 1; c <= descricoes.size(); ++c)
        documentos[size_t(c)] = descricoes[c - 1].toUtf8();

    const Campo numReg(&MovimentoConta::NumReg), data(&MovimentoConta::Data), codInt(&MovimentoConta::CodInt),
        numSocio(&MovimentoConta::NumSocio), codDescricao(&MovimentoConta::CodDescricao),
        numDoc(&MovimentoConta::NumDoc), debito(&MovimentoConta::Debito), credito(&MovimentoConta::Credito),
        pago(&MovimentoConta::Pago), codOperador(&MovimentoConta::CodOperador), dataOp(&MovimentoConta::DataOp),
        horaOp(&MovimentoConta::HoraOp), estado(&MovimentoConta::Estado);
    // Room for the cells written here: the numbers, and texts that are not
    // plain ASCII in the record (rare).
    char numeros[Colunas][24];
    QByteArray reservas[Colunas];
    std::array<QByteArrayView, Colunas> celulas;

    // Cents; a movement with a damaged amount is shown as such and adds nothing.
    std::array<qint64, 41> liquido{};
    qint64 soma = 0;
    ValoresLidos valores;
    static const QByteArray danificado = ValorDanificado.toUtf8();
    // Register numbers below 1 are no records: the range starts at 1.
    const double primeiro = std::max(1.0, std::floor(f.registo1));
    const double ultimo = std::floor(f.registo2);
    const qint64 total = std::max<qint64>(1, qint64(ultimo - primeiro));
    // Room for a row of every movement in the range, of the length most rows
    // have, made once: the store is not regrown (each step copying and
    // freeing what it held) while the rows come. Room never written to takes
    // no memory.
    {
        const qint64 movimentos = std::min<qint64>(total + 1, std::max<qint64>(0, ledger.recordCount()));
        r.linhas.reserve(int(std::min<qint64>(movimentos, 1 << 24)), std::min<qint64>(movimentos, 1 << 24) * 160);
    }
    // A movement's row, false to stop.
    JuizoDiario juizo(r.deixados);
    // Whether the member and operator of a movement are within the ranges.
    const auto doFiltro = [&](double cod, qint16 op, const Membro*& s) {
        s = &membro(cod);
        const double cobrador = cod >= 0 && cod < double(cobradores.size()) ? cobradores[size_t(cod)] : 0;
        return dentro(s->numero, f.socio1, f.socio2) && dentro(s->categoria, f.tipo1, f.tipo2) &&
               dentro(cobrador, f.cobrador1, f.cobrador2) && dentro(op, f.operador1, f.operador2);
    };
    const auto tratar =
        [&](QByteArrayView bytes, qint64 n) {
            using J = Saldos::Julgado;
            const J j = juizo(n, bytes);  // the lost and the member-less are noted by it
            const Membro* s = &semFicha;
            const double cod = codInt.f64(bytes);
            const qint16 op = codOperador.i16(bytes);
            if (j == J::Estado || j == J::Data) {
                // Neither listed nor summed: named, when it is of the members asked for.
                if (doFiltro(cod, op, s))
                    r.deixados.deixar(n, j);
                return true;
            }
            if (j != J::Valido && j != J::Valor)
                return true;
            ++r.considerados;
            const float descricao = codDescricao.f32(bytes);
            const int codigo = int(descricao);
            const Dia& d = dia(data.bytes(bytes));
            bool listado = dentro(d.numero, f.dia1, f.dia2) && dentro(descricao, f.documento1, f.documento2);
            if (listado)
                listado = doFiltro(cod, op, s);
            if (listado) {
                if (j == J::Valor)
                    r.deixados.deixar(n, j);  // listed as damaged, and out of the sums
                const double deb = debito.f64(bytes), cred = credito.f64(bytes);
                qint64 dc = 0, cc = 0;
                valores.centimos(deb, cred, dc, cc);  // both 0 when damaged
                soma += dc - cc;
                if (codigo >= 1 && codigo <= 40)
                    liquido[size_t(codigo)] += dc - cc;
                ++r.listados;
                const float p = pago.f32(bytes);
                celulas[ColNumReg] = inteiro(numReg.f64(bytes), numeros[ColNumReg], reservas[ColNumReg]);
                celulas[ColData] = d.mostrada;
                celulas[ColNumSocio] = s->numSocio(longos);
                celulas[ColNumAntigo] = texto(numSocio.bytes(bytes), false, reservas[ColNumAntigo]);
                celulas[ColNome] = s->nome(longos);
                celulas[ColDocumento] =
                    codigo >= 1 && codigo <= descricoes.size() ? QByteArrayView(documentos[size_t(codigo)]) : "";
                celulas[ColNumDoc] = texto(numDoc.bytes(bytes), true, reservas[ColNumDoc]);
                celulas[ColDebito] =
                    Cents::of(deb) ? valor(deb, numeros[ColDebito], reservas[ColDebito]) : QByteArrayView(danificado);
                celulas[ColCredito] = Cents::of(cred) ? valor(cred, numeros[ColCredito], reservas[ColCredito])
                                                      : QByteArrayView(danificado);
                celulas[ColSoma] = valor(Cents::euros(soma), numeros[ColSoma], reservas[ColSoma]);
                celulas[ColOperador] = operador(op);
                celulas[ColDataOp] = texto(dataOp.bytes(bytes), false, reservas[ColDataOp]);
                celulas[ColHoraOp] = texto(horaOp.bytes(bytes), false, reservas[ColHoraOp]);
                celulas[ColCodInt] = inteiro(cod, numeros[ColCodInt], reservas[ColCodInt]);
                if (p == 0 || p == 1)
                    celulas[ColPago] = p == 0 ? "0" : "1";
                else
                    celulas[ColPago] = reservas[ColPago] = QString::number(double(p)).toUtf8();
                r.linhas.appendRowUtf8(celulas.data(), Colunas);
            }
            if (progresso && (r.considerados & 255) == 0 && !progresso(r.considerados, total)) {
                r.parado = true;
                return false;
            }
            return true;
        };
    // A ledger in date order meets its members at random, and waiting for a
    // member's entry took most of the rows' time. The movements read are kept
    // in a queue and made into rows `Adiante` movements later, in the same
    // order: the member's entry is asked for as a movement arrives.
    constexpr qint64 Adiante = 16;
    std::array<std::array<char, MovimentoConta::length>, Adiante> fila;
    std::array<qint64, Adiante> numerosFila{};
    const auto emFila = [&](qint64 i) {
        return tratar(QByteArrayView(fila[size_t(i % Adiante)].data(), MovimentoConta::length),
                      numerosFila[size_t(i % Adiante)]);
    };
    const auto pedirMembro = [&](QByteArrayView bytes) {
        const double cod = codInt.f64(bytes);
        if (!(cod >= 1) || cod >= double(membros.size()))
            return;
        pedirLinha(reinterpret_cast<const char*>(&membros[size_t(cod)]));
        if (cod < double(cobradores.size()))
            pedirLinha(reinterpret_cast<const char*>(&cobradores[size_t(cod)]));
    };
    qint64 lidos = 0;
    bool seguir = true;
    if (ultimo >= primeiro && ultimo < 4294967296.0)
        ledger.scanRange(qint64(primeiro), qint64(ultimo), [&](qint64 n, QByteArrayView bytes) {
            if (lidos >= Adiante && !emFila(lidos - Adiante)) {
                seguir = false;
                return false;
            }
            std::memcpy(fila[size_t(lidos % Adiante)].data(), bytes.data(), MovimentoConta::length);
            numerosFila[size_t(lidos % Adiante)] = n;
            pedirMembro(bytes);
            ++lidos;
            return true;
        });
    for (qint64 i = std::max<qint64>(0, lidos - Adiante); seguir && i < lidos; ++i)
        seguir = emFila(i);
    valores.registar(MovimentoConta::fileName);
    if (seguir && ultimo >= primeiro && ultimo < 4294967296.0)
        juizo.fim(ledger, qint64(ultimo));

    qint64 debitos = 0, creditos = 0;
    for (int c = 1; c <= 40; ++c) {
        const QString entrada =
            c <= descricoes.size() ? ConsultaSocios::SemEspacosFinais(descricoes[c - 1]) : QString();
        const bool comTexto = entrada.size() > 3;
        const qint64 v = liquido[size_t(c)];
        if (v == 0 && !comTexto)
            continue;
        QStringList l{entrada, {}, {}};
        if (v > 0) {
            l[1] = SociosBalancete::ValorCentimos(v);
            debitos += v;
        } else if (v < 0) {
            l[2] = SociosBalancete::ValorCentimos(-v);
            creditos -= v;
        }
        r.resumo.push_back(l);
    }
    r.resumo.push_back(
        {QStringLiteral("Totais"), SociosBalancete::ValorCentimos(debitos), SociosBalancete::ValorCentimos(creditos)});
    if (const qsizetype fora = r.deixados.movimentos().size(); fora > 0)
        r.resumo.push_back({QStringLiteral("Sem %1 movimento(s) que não puderam ser julgados").arg(fora), {}, {}});
    return r;
}

namespace {

// The note of what the query left out begins below the last page's page line;
// on a page of its own, below that page's page line.
constexpr double ComecoNota = 6.6;

}  // namespace

int Paginas(int linhas, const QString& nota)
{
    const int paginas = std::max(1, (linhas + 41) / 42);
    const double y = 0.5 * (linhas - 42 * (paginas - 1));  // below the last row
    return paginas + NotaDoRelatorio::PaginasAMais(nota, {paginas, ComecoNota + std::max(0.0, y), 0, 20}, ComecoNota);
}

int Compor(int linhas, const GridRules::CellText& texto, int total, const CoresListagem& cores, const QString& spool,
           const std::function<bool(int feitas)>& progresso, const QString& nota)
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
    pagina = NotaDoRelatorio::Escrever(
        nota, {pagina, ComecoNota + y, 0, 20},
        [&](int nova) {
            topo(nova);
            linhaPagina(nova, 0);
            return ComecoNota;
        },
        [&](int p, const QString& t, double a, double b) {
            CxTxt& c = caixa(p, t, Esquerda, 0, 20, a, b);
            dados(c);
            c.FontSize = 8;
            c.FontBold = Sim;
            c.Transparente = Sim;
        });
    ImpreCxTxt::GravarCxTxt(lote);
    return pagina;
}

}  // namespace HistoricoMovimentos
