#include "communication/model/MensagemEmail.h"

#include "accounts/model/LedgerRecords.h"
#include "communication/model/CorpoEmail.h"
#include "members/model/FichaSocio.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

namespace MensagemEmail {

PalavrasChave::Valores Valores(double codInt, const QString& numSocio, const QString& nome, const QDate& hoje)
{
    FichaSocio s;
    double saldo = 0;
    if (codInt > 0) {
        s = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(qint64(codInt));
        const ContaCorrente cc =
            RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt));
        saldo = cc.TotalDebitos - cc.TotalCreditos;
    } else {
        s.NumSocio = numSocio;
        s.Nome = nome;
    }
    const PalavrasChave::Valores todos = PalavrasChave::ValoresSocio(s, saldo, {}, hoje);
    PalavrasChave::Valores usados;
    for (const PalavrasChave::Valor& v : todos)
        if (CorpoEmail::PalavrasChave().contains(v.palavra, Qt::CaseInsensitive))
            usados << v;
    return usados;
}

QString Personalizar(const QString& html, const PalavrasChave::Valores& valores)
{
    if (valores.isEmpty())
        return html;
    QHash<QString, QString> porPalavra;
    QStringList alternativas;
    for (const PalavrasChave::Valor& v : valores) {
        porPalavra.insert(v.palavra.toUpper(), v.valor.toHtmlEscaped());
        alternativas << QRegularExpression::escape(v.palavra);
    }
    const QRegularExpression procura(alternativas.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size() + 256);
    qsizetype desde = 0;
    for (auto it = procura.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(desde, m.capturedStart() - desde);
        out += porPalavra.value(m.captured().toUpper());
        desde = m.capturedEnd();
    }
    out += QStringView(html).mid(desde);
    return out;
}

QString TextoSimples(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    QString t = d.toPlainText();
    t.replace(QChar::Nbsp, u' ');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

namespace {

// A display name as a header phrase: encoded words, never a raw quote or line break.
QByteArray frase(const QString& nome)
{
    QString limpo;
    for (const QChar c : nome)
        limpo += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u' ') : c;
    limpo = limpo.trimmed();
    if (limpo.isEmpty())
        return {};
    return "=?UTF-8?B?" + limpo.toUtf8().toBase64() + "?= ";
}

}  // namespace

MailMessage::Composed Compor(const Opcoes& o, const QString& para, const QString& assunto, const QString& corpo,
                             const QStringList& anexos, const QDateTime& data)
{
    MailMessage::Message m;
    m.from = o.de;
    m.to = para;
    m.subject = assunto;
    m.html = o.html ? corpo : TextoSimples(corpo);
    m.files = anexos;
    MailMessage::Composed c = MailMessage::compose(m, data);
    if (c.failure)
        return c;
    QByteArray& b = c.bytes;
    const qsizetype fimCabecalho = b.indexOf("\r\n\r\n");
    if (!o.html) {
        const QByteArray html = "Content-Type: text/html; charset=utf-8\r\n";
        const qsizetype i = b.indexOf(html);
        if (i >= 0)
            b.replace(i, html.size(), "Content-Type: text/plain; charset=utf-8\r\n");
    }
    const QByteArray deAntes = "From: <" + o.de.toUtf8() + ">\r\n";
    const qsizetype d = b.indexOf(deAntes);
    if (d >= 0 && d < fimCabecalho)
        b.replace(d, deAntes.size(), "From: " + frase(o.nome) + '<' + o.de.toUtf8() + ">\r\n");
    QByteArray extra;
    if (o.recibo)
        extra += "Disposition-Notification-To: <" + o.de.toUtf8() + ">\r\n";
    if (o.prioridade == Prioridade::Alta)
        extra += "X-Priority: 1\r\nImportance: High\r\n";
    else if (o.prioridade == Prioridade::Baixa)
        extra += "X-Priority: 5\r\nImportance: Low\r\n";
    const qsizetype mime = b.indexOf("MIME-Version: 1.0\r\n");
    if (!extra.isEmpty() && mime >= 0)
        b.insert(mime, extra);
    return c;
}

}  // namespace MensagemEmail
