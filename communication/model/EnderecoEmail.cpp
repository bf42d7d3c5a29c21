#include "communication/model/EnderecoEmail.h"

#include <algorithm>
#include <array>
#include <utility>

namespace EnderecoEmail {

namespace {

unsigned unidade(QChar c) { return c.unicode(); }
unsigned unidade(char c) { return static_cast<unsigned char>(c); }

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
template <class Texto> Verificacao verificar(Texto e)
{
    if (e.isEmpty())
        return Verificacao::Vazio;
    // One pass, by a table of the ASCII characters: a query checks the
    // address of every member.
    enum : quint8 { Outro, Proibido, Arroba };
    static constexpr auto Tabela = [] {
        std::array<quint8, 128> t{};
        for (const char c : {'[', ']', ';', '?', '/', '\\', '|'})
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
            return Verificacao::MalFormado;
        if (arroba < 0)
            arroba = i;
    }
    if (arroba < 0)
        return Verificacao::MalFormado;
    return achar(e, u'.', arroba + 1) > arroba ? Verificacao::Aceite : Verificacao::SemPonto;
}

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

Verificacao Verificar(QStringView e) { return verificar(e); }
Verificacao Verificar(QByteArrayView e) { return verificar(e); }

QStringView Servidor_mail(QStringView endereco) { return servidor(endereco); }
QByteArrayView Servidor_mail(QByteArrayView endereco) { return servidor(endereco); }

QStringView Servidor_mail2(QStringView endereco) { return dominio(endereco); }
QByteArrayView Servidor_mail2(QByteArrayView endereco) { return dominio(endereco); }

std::pair<QByteArrayView, QByteArrayView> Partes(QByteArrayView endereco)
{
    const auto c = cortes(endereco);
    return {servidor(endereco, c), dominio(endereco, c)};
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
