#include "communication/model/EnderecoEmail.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace EnderecoEmail {

namespace {

unsigned unidade(QChar c) { return c.unicode(); }
[[maybe_unused]] unsigned unidade(char c) { return static_cast<unsigned char>(c); }

// The characters that make an address malformed.
constexpr char Proibidos[] = {'[', ']', ';', '?', '/', '\\', '|'};

qsizetype achar(QStringView t, char16_t c, qsizetype from) { return t.indexOf(QChar(c), from); }
// An address is short: a plain loop beats a call to the library's search.
qsizetype achar(QByteArrayView t, char16_t c, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < t.size(); ++i)
        if (t[i] == char(c))
            return i;
    return -1;
}

// The rules on characters or on bytes alike: the characters that matter are
// ASCII, and a byte of 128 or more (a character of the code page, or part of
// a UTF-8 sequence) never is one of them.
template <class Texto> Verificado verificar(Texto e)
{
    if (e.isEmpty())
        return {};
    // One pass, by a table of the ASCII characters: a query checks the
    // address of every member.
    enum : quint8 { Outro, Proibido, Arroba };
    static constexpr auto Tabela = [] {
        std::array<quint8, 128> t{};
        for (const char c : Proibidos)
            t[static_cast<unsigned char>(c)] = Proibido;
        t[size_t('@')] = Arroba;
        return t;
    }();
    qsizetype arroba = -1;
    for (qsizetype i = 0; i < e.size(); ++i) {
        const auto u = unidade(e[i]);
        if (u >= 128 || Tabela[u] == Outro)
            continue;
        if (Tabela[u] == Proibido)
            return {Verificacao::MalFormado};
        if (arroba < 0)
            arroba = i;
    }
    if (arroba < 0)
        return {Verificacao::MalFormado};
    const qsizetype ponto = achar(e, u'.', arroba + 1);
    return {ponto > arroba ? Verificacao::Aceite : Verificacao::SemPonto, arroba, ponto};
}

#ifdef __SSE2__
// The bytes of `v` equal to any of the forbidden characters: one compare each,
// unrolled, with its constant made by the compiler.
template <size_t... K> __m128i proibidosEm(__m128i v, std::index_sequence<K...>)
{
    return (_mm_setzero_si128() | ... | _mm_cmpeq_epi8(v, _mm_set1_epi8(Proibidos[K])));
}

// The same on bytes, sixteen at a time: each step gives a mask of its
// forbidden characters, of its "@" and of its "." (bit k for byte k).
Verificado verificarBytes(QByteArrayView e)
{
    const qsizetype n = e.size();
    if (n == 0)
        return {};
    const auto mascaras = [](__m128i v, unsigned& proibido, unsigned& arroba, unsigned& ponto) {
        proibido = unsigned(_mm_movemask_epi8(proibidosEm(v, std::make_index_sequence<std::size(Proibidos)>())));
        arroba = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('@'))));
        ponto = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
    };
    const auto passo = [&](const char* p, unsigned& proibido, unsigned& arroba, unsigned& ponto) {
        mascaras(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), proibido, arroba, ponto);
    };
    if (n >= 4 && n < 16) {
        // A short address: its first and last eight (or four) bytes in one
        // step, whose masks are then laid out by the bytes' places.
        const char* p = e.data();
        const int metade = n >= 8 ? 8 : 4;
        __m128i v;
        if (metade == 8) {
            v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8)));
        } else {
            quint32 inicio, fim;
            std::memcpy(&inicio, p, 4);
            std::memcpy(&fim, p + n - 4, 4);
            v = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(inicio)), _mm_cvtsi32_si128(int(fim)));
        }
        unsigned proibido, arroba, ponto;
        mascaras(v, proibido, arroba, ponto);
        const unsigned primeiros = (1u << metade) - 1;
        const auto nosLugares = [&](unsigned m) {
            return (m & primeiros) | (((m >> metade) & primeiros) << (n - metade));
        };
        if (proibido & (primeiros | primeiros << metade))
            return {Verificacao::MalFormado};
        arroba = nosLugares(arroba);
        if (!arroba)
            return {Verificacao::MalFormado};
        const int a = std::countr_zero(arroba);
        ponto = nosLugares(ponto) & (~0u << (a + 1));
        if (!ponto)
            return {Verificacao::SemPonto, a, -1};
        return {Verificacao::Aceite, a, std::countr_zero(ponto)};
    }
    Verificado v{Verificacao::MalFormado};
    for (qsizetype i = 0; i < n; i += 16) {
        unsigned proibido, arroba, ponto;
        if (i + 16 <= n) {
            passo(e.data() + i, proibido, arroba, ponto);
        } else if (n >= 16) {
            // The last bytes: the step that ends with them, its bytes already seen dropped.
            passo(e.data() + n - 16, proibido, arroba, ponto);
            const int vistos = int(i - (n - 16));
            proibido >>= vistos;
            arroba >>= vistos;
            ponto >>= vistos;
        } else {
            // Under four bytes: in a step of NULs, none of which counts.
            char curto[16] = {};
            std::memcpy(curto, e.data(), size_t(n));
            passo(curto, proibido, arroba, ponto);
        }
        if (proibido)
            return {Verificacao::MalFormado};
        if (v.arroba < 0 && arroba) {
            v.arroba = i + std::countr_zero(arroba);
            ponto &= ~0u << (v.arroba - i + 1);
        }
        if (v.arroba >= 0 && v.ponto < 0 && ponto)
            v.ponto = i + std::countr_zero(ponto);
    }
    if (v.arroba >= 0)
        v.verificacao = v.ponto >= 0 ? Verificacao::Aceite : Verificacao::SemPonto;
    return v;
}
#else
Verificado verificarBytes(QByteArrayView e) { return verificar(e); }
#endif

// The first "@" and the first "." after it (-1 when none): both parts are cut at them.
template <class Texto> std::pair<qsizetype, qsizetype> cortes(Texto endereco)
{
    const qsizetype arroba = achar(endereco, u'@', 0);
    return {arroba, achar(endereco, u'.', arroba + 1)};
}

template <class Texto> Texto servidor(Texto endereco, std::pair<qsizetype, qsizetype> c)
{
    const auto [arroba, ponto] = c;
    const qsizetype inicio = arroba + 1;  // 0 when there is no "@"
    return ponto < 0 ? Texto() : endereco.sliced(inicio, ponto - inicio);
}

template <class Texto> Texto dominio(Texto endereco, std::pair<qsizetype, qsizetype> c)
{
    const auto [arroba, ponto] = c;
    return ponto < 0 ? endereco.sliced(arroba + 1) : endereco.sliced(ponto + 1);
}

template <class Texto> Texto servidor(Texto endereco) { return servidor(endereco, cortes(endereco)); }

template <class Texto> Texto dominio(Texto endereco) { return dominio(endereco, cortes(endereco)); }

}  // namespace

Verificacao Verificar(QStringView e) { return verificar(e).verificacao; }
Verificacao Verificar(QByteArrayView e) { return verificarBytes(e).verificacao; }
Verificado VerificarComCortes(QByteArrayView e) { return verificarBytes(e); }

QStringView Servidor_mail(QStringView endereco) { return servidor(endereco); }
QByteArrayView Servidor_mail(QByteArrayView endereco) { return servidor(endereco); }

QStringView Servidor_mail2(QStringView endereco) { return dominio(endereco); }
QByteArrayView Servidor_mail2(QByteArrayView endereco) { return dominio(endereco); }

std::pair<QByteArrayView, QByteArrayView> Partes(QByteArrayView endereco)
{
    const auto c = cortes(endereco);
    return {servidor(endereco, c), dominio(endereco, c)};
}

std::pair<QByteArrayView, QByteArrayView> Partes(QByteArrayView endereco, qsizetype arroba, qsizetype ponto)
{
    return {servidor(endereco, {arroba, ponto}), dominio(endereco, {arroba, ponto})};
}

QString Servidor_mail(const QString& endereco) { return Servidor_mail(QStringView(endereco)).toString(); }

QString Servidor_mail2(const QString& endereco) { return Servidor_mail2(QStringView(endereco)).toString(); }

QString PedidoCorreccao(const QString& numSocio, const QString& nome)
{
    return QStringLiteral("E-mail errado! Corrija e clique ok.\n\nSócio Nº") + numSocio.trimmed() +
           QStringLiteral("\n\n") + nome.trimmed();
}

QString DoisDigitos(const QString& texto) { return texto.size() == 1 ? u'0' + texto : texto; }

}  // namespace EnderecoEmail
