#include "core/text/TextoGravavel.h"

#include "platform/text/Cp1252.h"

namespace TextoGravavel {

namespace {

bool guardado(char32_t u) { return u <= 0xFFFF && (u == u'?' || Cp1252::encodeChar(QChar(char16_t(u))) != '?'); }

qsizetype caracteres(QStringView texto) { return texto.toUcs4().size(); }

}  // namespace

QList<QString> CaracteresPerdidos(QStringView texto)
{
    QList<QString> r;
    for (const char32_t u : texto.toUcs4()) {
        if (guardado(u))
            continue;
        const QString c = QString::fromUcs4(&u, 1);
        if (!r.contains(c))
            r << c;
    }
    return r;
}

QString ComoGravado(QStringView texto, int largura)
{
    QString r;
    r.reserve(texto.size());
    for (const char32_t u : texto.toUcs4()) {
        if (largura > 0 && r.size() >= largura)
            break;
        r += guardado(u) ? QChar(char16_t(u)) : QChar(u'?');
    }
    return r;
}

QString Aviso(const QList<Campo>& campos)
{
    QList<QString> perdidos;
    QStringList comPerdidos, compridos;
    for (const Campo& c : campos) {
        const QList<QString> aqui = CaracteresPerdidos(c.texto);
        for (const QString& p : aqui)
            if (!perdidos.contains(p))
                perdidos << p;
        if (!aqui.isEmpty())
            comPerdidos << c.nome;
        if (c.cortados) {
            if (*c.cortados == 1)
                compridos << QStringLiteral("%1: 1 ficha ficaria com mais de %2 caracteres").arg(c.nome).arg(c.largura);
            else if (*c.cortados > 1)
                compridos << QStringLiteral("%1: %2 fichas ficariam com mais de %3 caracteres")
                                 .arg(c.nome)
                                 .arg(*c.cortados)
                                 .arg(c.largura);
        } else if (const qsizetype n = caracteres(c.texto); c.largura > 0 && n > c.largura) {
            compridos << QStringLiteral("%1: %2 caracteres, cabem %3").arg(c.nome).arg(n).arg(c.largura);
        }
    }
    if (perdidos.isEmpty() && compridos.isEmpty())
        return {};
    QString m = QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n");
    if (!perdidos.isEmpty())
        m += QStringLiteral("\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\n%1\n"
                            "Em: %2\n")
                 .arg(QStringList(perdidos).join(u' '), comPerdidos.join(QStringLiteral(", ")));
    if (!compridos.isEmpty())
        m += QStringLiteral("\nEstes textos são mais compridos do que o campo e serão cortados:\n%1\n")
                 .arg(compridos.join(u'\n'));
    m += QStringLiteral("\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos.");
    return m;
}

}  // namespace TextoGravavel
