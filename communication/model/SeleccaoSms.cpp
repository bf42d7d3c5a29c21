#include "communication/model/SeleccaoSms.h"

#include "communication/model/NumerosSms.h"
#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/records/DadosColectividade.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QHash>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace SeleccaoSms {

namespace {

Linha linhaDe(const FichaSocio& s, const QString& telemovel, bool valido, double saldo)
{
    Linha l;
    l.codInt = s.CodInt;
    l.numSocio = s.NumSocio;
    while (l.numSocio.endsWith(u' '))
        l.numSocio.chop(1);
    l.nome = s.Nome;
    while (l.nome.endsWith(u' '))
        l.nome.chop(1);
    l.telemovel = telemovel;
    l.valido = valido;
    l.saldo = saldo;
    return l;
}

// A member's balance (of his account totals) in euros of whole cents; NaN
// when it cannot be known (shown so, and in no range).
double saldoDe(const Saldos& saldos, double codInt)
{
    const std::optional<qint64> c = saldos.de(codInt).centimos();
    return c ? Cents::euros(*c) : std::numeric_limits<double>::quiet_NaN();
}

bool numeroEntre(const QString& numSocio, double de, double ate)
{
    // Plain digits between blanks, as member numbers are written, read at
    // once; anything else as the regional reading has it.
    qsizetype i = 0, fim = numSocio.size();
    while (i < fim && numSocio[i] == u' ')
        ++i;
    while (fim > i && numSocio[fim - 1] == u' ')
        --fim;
    double valor = 0;
    bool digitos = fim > i && fim - i <= 15;
    for (qsizetype k = i; digitos && k < fim; ++k) {
        const char16_t c = numSocio[k].unicode();
        digitos = c >= u'0' && c <= u'9';
        valor = valor * 10 + (c - u'0');
    }
    if (!digitos) {
        const std::optional<double> n = FichasSocios::ValorNumSocio(numSocio);
        if (!n)
            return false;
        valor = *n;
    }
    return valor >= de && valor <= ate;
}

// The date of a birth date text "dd-mm-yyyy" (the day, month and year only).
std::optional<QDate> dataNascimento(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 10 || t[2] != u'-' || t[5] != u'-')
        return std::nullopt;
    bool okd = false, okm = false, oka = false;
    const int d = t.left(2).toInt(&okd), m = t.mid(3, 2).toInt(&okm), a = t.mid(6, 4).toInt(&oka);
    if (!okd || !okm || !oka || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // 29 February is allowed in any year of birth text only when that year had it.
    const QDate data(a, m, d);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

// CodInt as the grid shows it (no decimals) into `buf` (24 bytes); its length.
int CodIntTexto(double codInt, char* buf)
{
    if (codInt > 0 && codInt < 1e15 && codInt == std::floor(codInt))
        return int(std::to_chars(buf, buf + 24, qint64(codInt)).ptr - buf);
    const QByteArray t = QString::number(codInt, 'f', 0).toLatin1().left(24);
    std::memcpy(buf, t.constData(), size_t(t.size()));
    return int(t.size());
}

QDate noAno(const QDate& nascimento, int ano)
{
    if (nascimento.month() == 2 && nascimento.day() == 29 && !QDate::isLeapYear(ano))
        return QDate(ano, 2, 28);
    return QDate(ano, nascimento.month(), nascimento.day());
}

bool ascii(QByteArrayView t)
{
    const char* p = t.data();
    qsizetype i = 0;
    quint64 altos = 0;
    for (; i + 8 <= t.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        altos |= w;
    }
    for (; i < t.size(); ++i)
        altos |= quint8(p[i]);
    return (altos & 0x8080808080808080ull) == 0;
}

#ifdef __SSE2__
// The sixteen bytes from the start of `t` into `v`, when they all lie
// before `ate` (the end of what holds it) and hold the whole of `t`.
bool bloco(QByteArrayView t, const char* ate, __m128i& v)
{
    if (!ate || t.size() > 16 || ate - t.data() < 16)
        return false;
    v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data()));
    return true;
}
// Bit k set: byte k of `t` lies in it.
unsigned dentro(QByteArrayView t) { return (1u << t.size()) - 1; }
#endif

// NumerosSms::Limpar on a trimmed number of ASCII bytes: `t` without its
// blanks, commas and points, written at `saida` (room for 32 bytes); the
// bytes written. `ate`: as for bloco(), which must leave 32 bytes to read.
qsizetype limpar(QByteArrayView t, const char* ate, char* saida)
{
#ifdef __SSE2__
    if (__m128i v; ate - t.data() >= 32 && bloco(t, ate, v)) {
        // The runs between them copied sixteen bytes at a time, each
        // overwriting what lay beyond the one before.
        const __m128i b = _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), c = _mm_cmpeq_epi8(v, _mm_set1_epi8(',')),
                      p = _mm_cmpeq_epi8(v, _mm_set1_epi8('.'));
        unsigned fora = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(b, c), p))) & dentro(t);
        char* o = saida;
        qsizetype de = 0;
        const auto copiar = [&](qsizetype fim) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + de)));
            o += fim - de;
        };
        for (; fora; fora &= fora - 1) {
            const int k = std::countr_zero(fora);
            copiar(k);
            de = k + 1;
        }
        copiar(t.size());
        return o - saida;
    }
#endif
    char* o = saida;
    for (const char ch : t)
        if (ch != ' ' && ch != ',' && ch != '.')
            *o++ = ch;
    return o - saida;
}

// Whether `t` is digits only. `ate`: as for bloco().
bool soDigitos(QByteArrayView t, const char* ate)
{
#ifdef __SSE2__
    if (__m128i v; bloco(t, ate, v)) {
        const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        const auto digitos = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
        return (~digitos & dentro(t)) == 0;
    }
#endif
    return std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// NumerosSms::Valido on a cleaned number of ASCII bytes: a sign or none, then
// digits only, nine characters at least, a mobile prefix (91, 92, 93, 96) or
// "+", and no more than nine when it starts with 9. `ate`: as for bloco().
bool validoAscii(QByteArrayView t, const char* ate)
{
    if (t.size() < 9)
        return false;
    if (!soDigitos(t.sliced(t[0] == '+' || t[0] == '-' ? 1 : 0), ate))
        return false;
    if (t[0] == '+')
        return true;
    return t[0] == '9' && (t[1] == '1' || t[1] == '2' || t[1] == '3' || t[1] == '6') && t.size() == 9;
}

// The member fields the selection reads, straight from a record's bytes.
struct CamposSocio {
    FieldBytes codInt{&FichaSocio::CodInt}, numSocio{&FichaSocio::NumSocio}, nome{&FichaSocio::Nome},
        categoria{&FichaSocio::Categoria}, telemovel{&FichaSocio::Telemovel}, estado{&FichaSocio::Estado};
};

bool numeroEntre(const CamposSocio& campos, QByteArrayView r, double de, double ate)
{
    const std::optional<double> n = FichasSocios::ValorNumSocioGuardado(campos.numSocio.text(r));
    return n && *n >= de && *n <= ate;
}

// Amounts in euros as Regional::formatCurrency writes them ("-1.234,50 €"):
// the cents written at once; near a half cent, beyond what a whole number
// holds, or for a non-zero amount under half a cent, the general formatter
// decides (its decimal rounding and sign).
class Euros {
public:
    Euros()
    {
        // What follows the amount, as the formatter writes it.
        const QByteArray zero = Regional::formatCurrency(Quantia::zero()).toUtf8();
        m_sufixo = zero.startsWith("0,00") ? zero.mid(4) : QByteArray();
        m_rapido = zero.startsWith("0,00") && m_sufixo.size() <= 16;
    }
    // Into `buf` (48 bytes), else into `reserva`.
    QByteArrayView escrever(double v, char* buf, QByteArray& reserva) const
    {
        const double centimos = std::fabs(v) * 100;
        const double parte = centimos - std::floor(centimos);
        const qint64 c = centimos < 1e15 ? std::llround(centimos) : 0;
        if (!m_rapido || !(centimos < 1e15) || std::fabs(parte - 0.5) < 1e-6 || (c == 0 && v != 0))
            return reserva = MoedaMostrada(v).toUtf8();
        char digitos[24];
        int n = 0;
        qint64 inteiro = c / 100;
        do {
            if (n == 3 || n == 7 || n == 11 || n == 15 || n == 19)
                digitos[n++] = '.';
            digitos[n++] = char('0' + inteiro % 10);
            inteiro /= 10;
        } while (inteiro > 0);
        char* o = buf;
        if (v < 0 && c != 0)
            *o++ = '-';
        while (n > 0)
            *o++ = digitos[--n];
        *o++ = ',';
        *o++ = char('0' + (c % 100) / 10);
        *o++ = char('0' + c % 10);
        std::memcpy(o, m_sufixo.constData(), size_t(m_sufixo.size()));
        return QByteArrayView(buf, o - buf + m_sufixo.size());
    }

private:
    QByteArray m_sufixo;
    bool m_rapido = false;
};

// What the selection knows of each member beyond his record and his balance
// (Saldos, read before), read before the member file: the two per-member files
// are read whole (a few megabytes for a hundred thousand members), one scan
// each instead of a read per member.
struct Tabelas {
    std::vector<double> cobradores;
    // SemEmail, ComEmail or EmailDanificado, by record: bytes, not bits, as
    // parts of it are filled at once.
    std::vector<quint8> comEmail;
};

// A member whose record in "socsave2.dbf" is damaged (the file ends inside it,
// or its texts hold zeros: FichasSocios::SegundasDanificadas): whether he has
// an address cannot be known.
enum : quint8 { SemEmail, ComEmail, EmailDanificado };

// The two files, in the order read.
enum Lateral { Cobradores, Emails, Laterais };

RecordFile abrirLateral(int f)
{
    if (f == Cobradores)
        return RecordFile(CobradorSocio::fileName, CobradorSocio::length);
    return RecordFile(FichaSocio2::fileName, FichaSocio2::length);
}

struct Lido {
    qint64 ultimo = 0;     // the last record read
    bool inteiro = false;  // read to the last record asked
};

// Records `primeiro` to `ultimo` of file `f` into their places in its table,
// which holds them already.
Lido lerParte(Tabelas& t, int f, const RecordFile& ficheiro, qint64 primeiro, qint64 ultimo)
{
    Lido l{primeiro - 1, false};
    bool lido = false;
    if (f == Cobradores) {
        const FieldBytes cobrador(&CobradorSocio::CodCobrador);
        lido = ficheiro.scanRange(primeiro, ultimo, [&](qint64 n, QByteArrayView r) {
            t.cobradores[size_t(n)] = cobrador.f64(r);
            l.ultimo = n;
            return true;
        });
    } else {
        // Only whether an address is there: its bytes are looked at, not decoded.
        const FieldBytes email(&FichaSocio2::Email);
        const FichasSocios::SegundasDanificadas juizo;
        lido = ficheiro.scanRange(primeiro, ultimo, [&](qint64 n, QByteArrayView r) {
            t.comEmail[size_t(n)] = juizo.danificada(n, r)    ? EmailDanificado
                                    : email.text(r).isEmpty() ? SemEmail
                                                              : ComEmail;
            l.ultimo = n;
            return true;
        });
    }
    l.inteiro = lido && l.ultimo == ultimo;
    return l;
}

// One handle on each of the two files (opened on first use: each thread
// reads through its own).
struct Laterais3 {
    std::array<std::optional<RecordFile>, Laterais> f;
    const RecordFile& operator[](int i)
    {
        if (!f[size_t(i)])
            f[size_t(i)].emplace(abrirLateral(i));
        return *f[size_t(i)];
    }
};

// The tables sized to the files' records (0 for each); the records of each
// file, for its parts.
std::array<qint64, Laterais> dimensionar(Tabelas& t, const Criterios& c, Laterais3& ficheiros)
{
    std::array<qint64, Laterais> registos{};
    for (int f = 0; f < Laterais; ++f) {
        if (f == Emails && !c.soSemEmail)
            continue;
        registos[size_t(f)] = std::max<qint64>(0, ficheiros[f].recordCount());
        const size_t tamanho = size_t(registos[size_t(f)]) + 1;
        if (f == Cobradores) {
            t.cobradores.assign(tamanho, 0.0);
        } else {
            t.comEmail.assign(tamanho, SemEmail);
            // The record the file ends inside, past those read.
            if (ficheiros[f].registoCortado() == qint64(tamanho))
                t.comEmail.push_back(EmailDanificado);
        }
    }
    return registos;
}

// A file cut meanwhile, or one that could not be read to its end: its table
// keeps only what was read before the first part that stopped short.
void cortar(Tabelas& t, int f, qint64 ultimo)
{
    const size_t tamanho = size_t(ultimo) + 1;
    if (f == Cobradores)
        t.cobradores.resize(std::min(t.cobradores.size(), tamanho));
    else
        t.comEmail.resize(std::min(t.comEmail.size(), tamanho));
}

Tabelas lerTabelas(const Criterios& c)
{
    Tabelas t;
    Laterais3 ficheiros;
    const std::array<qint64, Laterais> registos = dimensionar(t, c, ficheiros);
    for (int f = 0; f < Laterais; ++f) {
        if (registos[size_t(f)] == 0)
            continue;
        const Lido l = lerParte(t, f, ficheiros[f], 1, registos[size_t(f)]);
        if (!l.inteiro)
            cortar(t, f, l.ultimo);
    }
    return t;
}

// A member's mobile number as the filter found it, for his row.
struct Telemovel {
    bool ascii = false;
    QByteArrayView aparado;  // when ASCII: the bytes without the white space around them
};

// The tests of one member record. Read-only once made, so the threads that
// scan parts of the member file share one.
class Filtro {
public:
    // `qualquerSaldo`: the balance is not tested (who would pass but for it).
    Filtro(const Criterios& c, const Tabelas& t, const Saldos& saldos, bool qualquerSaldo = false)
        : m_c(c), m_t(t), m_saldos(saldos), m_qualquerSaldo(qualquerSaldo), m_saldoDe(Cents::ofSum(c.saldoDe)),
          m_saldoAte(Cents::ofSum(c.saldoAte))
    {}

    // The numbers and the tables first (the e-mail table, a byte a member
    // that turns away the many with an address, before the others); the
    // texts only for who passes them, the member number, which takes the
    // longest, last. The tests read a few fields where they lie; a text is
    // decoded only when it is not plain ASCII.
    bool passa(QByteArrayView r, Telemovel& telemovel) const
    {
        const double codInt = m_campos.codInt.f64(r);
        if (!(codInt > 0 && m_campos.estado.i16(r) == FichaSocio::EstadoActivo))
            return false;
        // A member record whose texts hold zeros is none, as a lost one.
        if (FichasSocios::FichaDanificada(r))
            return false;
        if (m_c.soSemEmail && de(m_t.comEmail, codInt) != SemEmail)
            return false;
        const qint16 categoria = m_campos.categoria.i16(r);
        if (categoria < m_c.categoriaDe || categoria > m_c.categoriaAte)
            return false;
        const double cobrador = de(m_t.cobradores, codInt);
        if (cobrador < m_c.cobradorDe || cobrador > m_c.cobradorAte)
            return false;
        // Compared in cents; a balance that cannot be known is in no range.
        if (!m_qualquerSaldo) {
            const std::optional<qint64> saldo = m_saldos.de(codInt).centimos();
            if (!saldo || *saldo < m_saldoDe || *saldo > m_saldoAte)
                return false;
        }
        const QByteArrayView t = m_campos.telemovel.text(r);
        telemovel.ascii = ascii(t);
        if (telemovel.ascii) {
            telemovel.aparado = Cp1252::trimmed(t);
            if (telemovel.aparado.size() < 9)
                return false;
        } else if (!NumerosSms::Listavel(m_campos.telemovel.decoded(r))) {
            return false;
        }
        return numeroEntre(m_campos, r, m_c.socioDe, m_c.socioAte);
    }
    double saldo(QByteArrayView r) const { return saldoDe(m_saldos, m_campos.codInt.f64(r)); }

private:
    template <class V> static typename V::value_type de(const V& v, double codInt)
    {
        const auto i = size_t(codInt);
        return codInt >= 0 && i < v.size() ? v[i] : typename V::value_type{};
    }

    const Criterios& m_c;
    const Tabelas& m_t;
    const Saldos& m_saldos;
    const bool m_qualquerSaldo;
    const qint64 m_saldoDe, m_saldoAte;  // cents
    const CamposSocio m_campos;
};

// A member file this long is scanned in parts on a few threads at once;
// a shorter one takes a few milliseconds on the calling thread.
constexpr qint64 MinimoEmParalelo = 20000;
// Records in a part: the same for any machine and any load, so the parts, and
// the record counts the progress hears between them, are always the same.
// A multiple of 512, as the windows let events through at such counts.
constexpr qint64 RegistosPorParte = 4096;
// Records in a part of the three smaller files, read before.
constexpr qint64 RegistosPorParteLateral = 8192;
// More threads than this only wait on one another for memory.
constexpr int FiosNoMaximo = 4;

// Every active member that passes the criteria, in file order, as rows of
// `modelo`'s kind: a copy of it per thread makes a part's rows
// (`nova()`, then `aceitar(rows, record bytes, balance, mobile number)` for each
// member in turn; `reservar(rows, tamanho(last part's rows))` makes room for about as
// many as the thread's last part had), and the parts are joined in file
// order (`juntar(rows, part)`).
//
// `progresso` is called on the calling thread only, with the records read so
// far counted from the first without a gap; it returning false stops the
// scan, and the rows of exactly those records come back, as from a scan of
// one record at a time. A part that could not be read to its end (a read
// failure, or a file cut meanwhile) is the last one: what it read comes back,
// as a plain scan would end there. Something thrown while a part was made
// reaches the caller, the first in file order.
// The tables the scan read go to `lidas`.
template <class Construtor> auto Seleccionar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso,
                                             const Construtor& modelo, const Saldos& saldos, Tabelas& lidas)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    const qint64 partes = (total + RegistosPorParte - 1) / RegistosPorParte;
    const int fios = int(std::min<qint64>({partes, QThread::idealThreadCount(), FiosNoMaximo}));
    Tabelas tabelas;
    const Filtro filtro(c, tabelas, saldos);
    const qint64 registos = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    const auto sozinho = [&] {
        tabelas = lerTabelas(c);
        Construtor k = modelo;
        auto linhas = k.nova();
        Telemovel telemovel;
        socios.scan([&](qint64 n, QByteArrayView r) {
            if (filtro.passa(r, telemovel))
                k.aceitar(linhas, r, filtro.saldo(r), telemovel);
            return !progresso || progresso(n, registos);
        });
        lidas = std::move(tabelas);
        return linhas;
    };
    if (total < MinimoEmParalelo || fios < 2)
        return sozinho();

    // First the three smaller files, in parts taken by every thread and the
    // caller's; then the member file's parts, by the threads alone.
    Laterais3 meus;
    const std::array<qint64, Laterais> registosLaterais = dimensionar(tabelas, c, meus);
    struct ParteLateral {
        int ficheiro;
        qint64 primeiro, ultimo;
        Lido lido;
        std::exception_ptr falha;
    };
    std::vector<ParteLateral> laterais;
    for (int f = 0; f < Laterais; ++f)
        for (qint64 p = 1; p <= registosLaterais[size_t(f)]; p += RegistosPorParteLateral)
            laterais.push_back({f, p, std::min(registosLaterais[size_t(f)], p + RegistosPorParteLateral - 1), {}, {}});
    std::atomic<size_t> proximaLateral{0};
    std::atomic<size_t> lateraisFeitas{0};
    const auto lerLaterais = [&](Laterais3& ficheiros) {
        for (size_t i; (i = proximaLateral.fetch_add(1)) < laterais.size();) {
            ParteLateral& p = laterais[i];
            try {
                p.lido = lerParte(tabelas, p.ficheiro, ficheiros[p.ficheiro], p.primeiro, p.ultimo);
            } catch (...) {
                p.falha = std::current_exception();
            }
            lateraisFeitas.fetch_add(1, std::memory_order_release);
        }
    };

    using Linhas = decltype(modelo.nova());
    struct Parte {
        Linhas linhas;
        qint64 lido = 0;       // the last record read
        bool inteira = false;  // read to its last record
        std::exception_ptr falha;
        bool pronta = false;  // under `guarda`
    };
    std::vector<Parte> resultado(static_cast<size_t>(partes));
    std::atomic<qint64> proxima{0};
    // No part from here on is wanted: one before it ended the scan.
    std::atomic<qint64> limite{partes};
    std::atomic<bool> parar{false};
    bool tabelasProntas = false;  // under `guarda`
    std::mutex guarda;
    std::condition_variable feita, podeSeguir;
    const auto ultimoDe = [&](qint64 i) { return std::min(total, (i + 1) * RegistosPorParte); };

    const auto trabalhar = [&] {
        Laterais3 laterais3;
        lerLaterais(laterais3);
        {
            std::unique_lock fecho(guarda);
            podeSeguir.wait(fecho, [&] { return tabelasProntas || parar.load(); });
        }
        laterais3 = {};
        const RecordFile ficheiro(FichaSocio::fileName, FichaSocio::length);
        Construtor k = modelo;
        // The rows of the thread's last part: about what its next one makes,
        // so its store is grown once, not doubled a dozen times.
        typename Construtor::Tamanho anterior{};
        Telemovel telemovel;
        for (;;) {
            const qint64 i = proxima.fetch_add(1);
            if (i >= limite.load() || parar.load())
                return;
            Parte& p = resultado[size_t(i)];
            p.lido = i * RegistosPorParte;
            try {
                p.linhas = k.nova();
                Construtor::reservar(p.linhas, anterior);
                const bool lida = ficheiro.scanRange(p.lido + 1, ultimoDe(i), [&](qint64 n, QByteArrayView r) {
                    if (parar.load(std::memory_order_relaxed))
                        return false;
                    if (filtro.passa(r, telemovel))
                        k.aceitar(p.linhas, r, filtro.saldo(r), telemovel);
                    p.lido = n;
                    return true;
                });
                p.inteira = lida && p.lido == ultimoDe(i);
                anterior = Construtor::tamanho(p.linhas);
            } catch (...) {
                p.falha = std::current_exception();
            }
            if (!p.inteira) {
                qint64 antes = limite.load();
                while (i + 1 < antes && !limite.compare_exchange_weak(antes, i + 1)) {}
            }
            {
                const std::lock_guard fecho(guarda);
                p.pronta = true;
            }
            feita.notify_one();
        }
    };
    // However this ends (a stop, something thrown), no thread outlives the scan.
    struct Trabalhadores {
        std::atomic<bool>& sinal;
        std::mutex& guarda;
        std::condition_variable& acordar;
        std::vector<std::thread> lista;
        ~Trabalhadores() { juntar(); }
        void juntar()
        {
            {
                const std::lock_guard fecho(guarda);
                sinal = true;
            }
            acordar.notify_all();
            for (std::thread& t : lista)
                t.join();
            lista.clear();
        }
    } trabalhadores{parar, guarda, podeSeguir, {}};
    trabalhadores.lista.reserve(size_t(fios));
    try {
        for (int f = 0; f < fios; ++f)
            trabalhadores.lista.emplace_back(trabalhar);
    } catch (const std::system_error&) {
        // No more threads to be had: those started do all the parts.
    }
    if (trabalhadores.lista.empty())
        return sozinho();

    lerLaterais(meus);
    while (lateraisFeitas.load(std::memory_order_acquire) < laterais.size())
        std::this_thread::yield();  // the last parts being read: a fraction of a millisecond
    std::array<bool, Laterais> cortado{};
    for (const ParteLateral& p : laterais) {
        if (p.falha)
            std::rethrow_exception(p.falha);
        if (!p.lido.inteiro && !cortado[size_t(p.ficheiro)]) {
            cortar(tabelas, p.ficheiro, p.lido.ultimo);
            cortado[size_t(p.ficheiro)] = true;
        }
    }
    {
        const std::lock_guard fecho(guarda);
        tabelasProntas = true;
    }
    podeSeguir.notify_all();

    // The parts done without a gap from the first; the caller hears of them
    // as they come, and at least every 50 ms so that a stop is heard at once.
    // Meanwhile it joins them, so that little is left to join at the end.
    qint64 feitas = 0, juntadas = 0;
    Linhas linhas = modelo.nova();
    const auto juntarAte = [&](qint64 fim) {
        for (; juntadas < fim && !resultado[size_t(juntadas)].falha; ++juntadas)
            Construtor::juntar(linhas, std::move(resultado[size_t(juntadas)].linhas));
    };
    {
        std::unique_lock fecho(guarda);
        while (feitas < limite.load()) {
            feita.wait_for(fecho, std::chrono::milliseconds(50), [&] { return resultado[size_t(feitas)].pronta; });
            while (feitas < partes && resultado[size_t(feitas)].pronta)
                ++feitas;
            const qint64 lidos = feitas > 0 ? resultado[size_t(feitas - 1)].lido : 0;
            const qint64 fim = std::min(feitas, limite.load());
            fecho.unlock();
            juntarAte(fim);
            const bool continuar = !progresso || progresso(lidos, registos);
            fecho.lock();
            if (!continuar)
                break;
        }
    }
    trabalhadores.juntar();

    const qint64 fim = std::min(feitas, limite.load());
    for (qint64 i = juntadas; i < fim; ++i)
        if (resultado[size_t(i)].falha)
            std::rethrow_exception(resultado[size_t(i)].falha);
    juntarAte(fim);
    lidas = std::move(tabelas);
    return linhas;
}

// The rows of Consultar.
class Lista {
public:
    QList<Linha> nova() const { return {}; }
    void aceitar(QList<Linha>& linhas, QByteArrayView r, double saldo, const Telemovel&)
    {
        m_listados.apply(r, m_socio);
        const QString limpo = NumerosSms::Limpar(m_socio.Telemovel);
        linhas.append(linhaDe(m_socio, limpo, NumerosSms::Valido(limpo), saldo));
    }
    static void juntar(QList<Linha>& linhas, QList<Linha>&& parte) { linhas.append(std::move(parte)); }
    using Tamanho = qsizetype;
    static Tamanho tamanho(const QList<Linha>& linhas) { return linhas.size(); }
    static void reservar(QList<Linha>& linhas, Tamanho t) { linhas.reserve(t); }

private:
    Projection<FichaSocio> m_listados{&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome,
                                      &FichaSocio::Telemovel};
    FichaSocio m_socio;
};

// The rows of ConsultarGrelha: the cells written as UTF-8 straight from the
// record's bytes into the rows' store, each where it stays.
class Grelha {
public:
    explicit Grelha(const ColunasGrelha& g)
        : m_colunas(g.colunas), m_valido(g.valido.toUtf8()), m_invalido(g.invalido.toUtf8())
    {
        // What each column shows, up to the last one that shows something;
        // where two fall on one column, the later in this list has it.
        const std::pair<int, Celula> postas[] = {{0, NumSocio}, {1, Nome},        {2, Telemovel},        {3, Marca},
                                                 {4, CodInt},   {g.saldo, Saldo}, {g.situacao, Situacao}};
        for (const auto& [coluna, celula] : postas) {
            if (coluna < 0 || coluna >= m_colunas)
                continue;
            if (size_t(coluna) >= m_celulas.size())
                m_celulas.resize(size_t(coluna) + 1, Vazia);
            m_celulas[size_t(coluna)] = celula;
        }
        // The most a row takes: every text three bytes a stored byte, the
        // amounts and marks as long as they come, a length before each.
        m_maximo =
            3 * (m_campos.numSocio.place().width + m_campos.nome.place().width + m_campos.telemovel.place().width) +
            24 + 48 + std::max(m_valido.size(), m_invalido.size()) + 1 + 5 * qsizetype(m_celulas.size());
    }
    PackedRows nova() const
    {
        PackedRows linhas;
        linhas.setCols(m_colunas);
        return linhas;
    }
    void aceitar(PackedRows& linhas, QByteArrayView r, double valor, const Telemovel& lido)
    {
        // The number cleaned as NumerosSms::Limpar does (trimmed, without
        // blanks, commas and points) before any cell: its mark may come first.
        QByteArrayView telemovel;
        bool ok = false;
        const char* ate = nullptr;  // the end of what holds it
        if (lido.ascii) {
            telemovel = QByteArrayView(m_telemovel, limpar(lido.aparado, r.data() + r.size(), m_telemovel));
            ate = std::end(m_telemovel);
            ok = validoAscii(telemovel, ate);
        } else {
            const QString limpo = NumerosSms::Limpar(m_campos.telemovel.decoded(r));
            telemovel = m_telemovelUtf8 = limpo.toUtf8();
            ok = NumerosSms::Valido(limpo);
        }
        PackedRows::RowWriter linha = linhas.appendRowInPlace(m_maximo);
        for (const Celula c : m_celulas) {
            switch (c) {
            case NumSocio: texto(linha, m_campos.numSocio, r); break;
            case Nome: texto(linha, m_campos.nome, r); break;
            case Telemovel: curta(linha, telemovel, ate); break;
            case Marca: curta(linha, ok ? m_valido : m_invalido); break;
            case CodInt: {
                char* const d = linha.room(24);
                linha.done(d + CodIntTexto(m_campos.codInt.f64(r), d));
                break;
            }
            case Saldo: {
                if (std::isnan(valor)) {
                    linha.cell(m_danificado);
                    break;
                }
                char* const d = linha.room(48);
                const QByteArrayView euros = m_euros.escrever(valor, d, m_emEuros);
                if (euros.data() == d)
                    linha.done(d + euros.size());
                else
                    linha.cell(euros);  // the general formatter's, apart
                break;
            }
            case Situacao: {
                char* const d = linha.room(1);
                *d = ok ? '1' : '0';
                linha.done(d + 1);
                break;
            }
            case Vazia: linha.done(linha.room(0)); break;
            }
        }
    }
    static void juntar(PackedRows& linhas, PackedRows&& parte) { linhas.appendRows(std::move(parte)); }
    using Tamanho = std::pair<int, qsizetype>;  // rows, bytes
    static Tamanho tamanho(const PackedRows& linhas) { return {linhas.rows(), linhas.bytesUsed()}; }
    static void reservar(PackedRows& linhas, Tamanho t) { linhas.reserve(t.first, t.second); }

private:
    enum Celula : quint8 { Vazia, NumSocio, Nome, Telemovel, Marca, CodInt, Saldo, Situacao };

    // A text field's cell, written where it stays.
    static void texto(PackedRows::RowWriter& linha, const FieldBytes& campo, QByteArrayView r)
    {
        linha.done(campo.utf8Text(r, linha.room(3 * qsizetype(campo.place().width))));
    }
    // A cell of a few bytes, copied here rather than through the store's own
    // call: a row has up to four of them.
    // `ate`, when known: as for bloco() (none: not known).
    static void curta(PackedRows::RowWriter& linha, QByteArrayView t, const char* ate = nullptr)
    {
#ifdef __SSE2__
        if (__m128i v; bloco(t, ate, v)) {
            char* const d = linha.room(16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
            linha.done(d + t.size());
            return;
        }
#endif
        char* const d = linha.room(t.size());
        for (qsizetype i = 0; i < t.size(); ++i)
            d[i] = t[i];
        linha.done(d + t.size());
    }

    int m_colunas;
    QByteArray m_valido, m_invalido;
    std::vector<Celula> m_celulas;
    qsizetype m_maximo = 0;
    CamposSocio m_campos;
    Euros m_euros;
    char m_telemovel[32];  // the cleaned number, when ASCII (the field holds 20 bytes; see limpar())
    QByteArray m_telemovelUtf8, m_emEuros;
    const QByteArray m_danificado = ValorDanificado.toUtf8();
};

}  // namespace

namespace {

// The members whose balance cannot be known who pass every test but the
// balance: a few records, read one by one.
QStringList deForaSemSaldo(const Criterios& c, const Saldos& saldos)
{
    QStringList numeros;
    const QList<qint64> desconhecidos = saldos.desconhecidos();
    if (desconhecidos.isEmpty())
        return numeros;
    const Tabelas t = lerTabelas(c);
    const Filtro filtro(c, t, saldos, true);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    Telemovel telemovel;
    for (const qint64 k : desconhecidos) {
        if (k > socios.recordCount())
            break;
        const QByteArray r = socios.readRecord(k);
        if (!socios.error() && filtro.passa(r, telemovel))
            numeros << recordFromBytes<FichaSocio>(r).NumSocio.trimmed();
    }
    return numeros;
}

// The members whose record in "socsave2.dbf" is damaged (marked in the
// tables the selection read), when only members without an e-mail are asked
// for and they pass every other test: left out, as their address cannot be
// known, and named. None read again in the usual folder.
QString deForaEmailDanificado(const Criterios& c, const Saldos& saldos, Tabelas& t)
{
    if (!c.soSemEmail)
        return {};
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    FichasSocios::SegundasDanificadas juizo;
    Telemovel telemovel;
    for (size_t k = 1; k < t.comEmail.size(); ++k) {
        if (t.comEmail[k] != EmailDanificado || qint64(k) > socios.recordCount())
            continue;
        // Tested as one without an address; a balance that cannot be known
        // is no reason to say nothing of him.
        t.comEmail[k] = SemEmail;
        const Filtro filtro(c, t, saldos, !saldos.de(double(k)).centimos());
        const QByteArray r = socios.readRecord(qint64(k));
        if (!socios.error() && filtro.passa(r, telemovel))
            juizo.deFora(recordFromBytes<FichaSocio>(r).NumSocio.trimmed(), qint64(k));
        t.comEmail[k] = EmailDanificado;
    }
    return juizo.aviso(QStringLiteral("da selecção"));
}

}  // namespace

QList<Linha> Consultar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso, QStringList* semSaldo,
                       QString* emailCortado)
{
    const Saldos d = Saldos::DasContas();
    Tabelas lidas;
    QList<Linha> linhas = Seleccionar(c, progresso, Lista(), d, lidas);
    if (semSaldo)
        *semSaldo = deForaSemSaldo(c, d);
    if (emailCortado)
        *emailCortado = deForaEmailDanificado(c, d, lidas);
    return linhas;
}

PackedRows ConsultarGrelha(const Criterios& c, const ColunasGrelha& g,
                           const std::function<bool(qint64, qint64)>& progresso, QStringList* semSaldo,
                           QString* emailCortado)
{
    const Saldos d = Saldos::DasContas();
    Tabelas lidas;
    PackedRows linhas = Seleccionar(c, progresso, Grelha(g), d, lidas);
    if (semSaldo)
        *semSaldo = deForaSemSaldo(c, d);
    if (emailCortado)
        *emailCortado = deForaEmailDanificado(c, d, lidas);
    return linhas;
}

std::optional<QDate> ProximoAniversario(const QString& nascimento, const QDate& de, const QDate& ate)
{
    const std::optional<QDate> n = dataNascimento(nascimento);
    if (!n || !de.isValid() || !ate.isValid())
        return std::nullopt;
    for (int ano = de.year(); ano <= ate.year(); ++ano) {
        const QDate d = noAno(*n, ano);
        if (d >= de && d <= ate)
            return d;
        if (d > ate)
            break;
    }
    return std::nullopt;
}

QString Carimbo(const QDate& aniversario, const QDate& hoje)
{
    if (aniversario == hoje)
        return {};
    return aniversario.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("160500");
}

QList<Linha> ConsultarAniversarios(const CriteriosAniversario& c, const QDate& hoje)
{
    QList<Linha> linhas;
    const FicheiroSocios socios;
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Telemovel,
                      &FichaSocio::DataNascimento, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (!s.activo() || !numeroEntre(s.NumSocio, c.socioDe, c.socioAte) || !NumerosSms::Listavel(s.Telemovel))
            return true;
        const std::optional<QDate> dia = ProximoAniversario(s.DataNascimento, c.de, c.ate);
        if (!dia)
            return true;
        const QString limpo = NumerosSms::Limpar(s.Telemovel);
        Linha l = linhaDe(s, limpo, NumerosSms::Valido(limpo), 0);
        l.aniversario = *dia;
        l.nascimento = s.DataNascimento.trimmed();
        l.idade = dia->year() - l.nascimento.mid(6, 4).toInt();
        l.carimbo = Carimbo(*dia, hoje);
        linhas.append(l);
        return true;
    });
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha& a, const Linha& b) { return a.aniversario < b.aniversario; });
    // The balances of those found, read together.
    QList<double> codigos;
    for (const Linha& l : std::as_const(linhas))
        codigos << l.codInt;
    if (!codigos.isEmpty()) {
        const Saldos saldos = Saldos::DasContas(codigos);
        for (Linha& l : linhas)
            l.saldo = saldoDe(saldos, l.codInt);
    }
    return linhas;
}

std::optional<Linha> Manual(double codInt)
{
    if (codInt <= 0)
        return std::nullopt;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const QByteArray registo = socios.readRecord(qint64(codInt));
    const FichaSocio s = recordFromBytes<FichaSocio>(registo);
    // A member record whose texts hold zeros is none, as a lost one.
    if (FichasSocios::FichaDanificada(registo) || !NumerosSms::ValidoManual(s.Telemovel))
        return std::nullopt;
    QString telemovel = s.Telemovel;
    while (telemovel.endsWith(u' '))
        telemovel.chop(1);
    return linhaDe(s, telemovel, true, saldoDe(Saldos::DasContas({codInt}), codInt));
}

std::optional<Correccao> SairData(const QString& caixa, const QDate& hoje)
{
    const std::optional<QDate> d = Regional::parseDate(caixa.trimmed());
    if (d && *d >= hoje)
        return std::nullopt;
    return Correccao{Regional::formatDate(hoje), DataAnterior};
}

std::optional<Correccao> SairDataFinal(const QString& primeira, const QString& segunda, const QDate& hoje)
{
    const std::optional<QDate> a = Regional::parseDate(primeira.trimmed());
    const std::optional<QDate> b = Regional::parseDate(segunda.trimmed());
    if (!a || !b || a->daysTo(*b) <= 30)
        return std::nullopt;
    return Correccao{Regional::formatDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth())), MaisDe30Dias};
}

QString MensagemAniversario()
{
    const RecordFile f(DadosColectividade::fileName, DadosColectividade::length);
    return f.readFields<&DadosColectividade::Nome>(1).Nome.trimmed() +
           QStringLiteral(" deseja-lhe um feliz aniversário.");
}

}  // namespace SeleccaoSms
