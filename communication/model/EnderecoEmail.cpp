#include "communication/model/EnderecoEmail.h"

#include <array>

namespace EnderecoEmail {

Verificacao Verificar(QStringView e)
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
        const char16_t u = e[i].unicode();
        if (u >= 128 || Tabela[u] == Outro)
            continue;
        if (Tabela[u] == Proibido)
            return Verificacao::MalFormado;
        if (arroba < 0)
            arroba = i;
    }
    if (arroba < 0)
        return Verificacao::MalFormado;
    return e.indexOf(u'.', arroba + 1) > arroba ? Verificacao::Aceite : Verificacao::SemPonto;
}

QStringView Servidor_mail(QStringView endereco)
{
    const qsizetype arroba = endereco.indexOf(u'@');
    const qsizetype inicio = arroba + 1;  // 0 when there is no "@"
    const qsizetype ponto = endereco.indexOf(u'.', inicio);
    return ponto < 0 ? QStringView() : endereco.sliced(inicio, ponto - inicio);
}

QStringView Servidor_mail2(QStringView endereco)
{
    const qsizetype arroba = endereco.indexOf(u'@');
    const qsizetype ponto = endereco.indexOf(u'.', arroba + 1);
    return ponto < 0 ? endereco.sliced(arroba + 1) : endereco.sliced(ponto + 1);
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
