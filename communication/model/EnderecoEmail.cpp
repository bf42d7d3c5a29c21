#include "communication/model/EnderecoEmail.h"

namespace EnderecoEmail {

Verificacao Verificar(const QString& e)
{
    if (e.isEmpty())
        return Verificacao::Vazio;
    const qsizetype arroba = e.indexOf(u'@');
    static const QString Proibidos = QStringLiteral("[];?/\\|");
    bool bem = arroba >= 0;
    for (const QChar c : e)
        bem = bem && !Proibidos.contains(c);
    if (!bem)
        return Verificacao::MalFormado;
    return e.indexOf(u'.', arroba + 1) > arroba ? Verificacao::Aceite : Verificacao::SemPonto;
}

QString Servidor_mail(const QString& endereco)
{
    const qsizetype arroba = endereco.indexOf(u'@');
    const qsizetype inicio = arroba + 1;  // 0 when there is no "@"
    const qsizetype ponto = endereco.indexOf(u'.', inicio);
    return ponto < 0 ? QString() : endereco.mid(inicio, ponto - inicio);
}

QString Servidor_mail2(const QString& endereco)
{
    const qsizetype arroba = endereco.indexOf(u'@');
    const qsizetype ponto = endereco.indexOf(u'.', arroba + 1);
    return ponto < 0 ? endereco.mid(arroba + 1) : endereco.mid(ponto + 1);
}

QString PedidoCorreccao(const QString& numSocio, const QString& nome)
{
    return QStringLiteral("E-mail errado! Corrija e clique ok.\n\nSócio Nº") + numSocio.trimmed() +
           QStringLiteral("\n\n") + nome.trimmed();
}

QString DoisDigitos(const QString& texto) { return texto.size() == 1 ? u'0' + texto : texto; }

}  // namespace EnderecoEmail
