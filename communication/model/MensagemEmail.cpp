#include "communication/model/MensagemEmail.h"

#include "accounts/model/LedgerRecords.h"
#include "communication/model/CorpoEmail.h"
#include "members/model/FichaSocio.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace MensagemEmail {

struct FonteValores::Ficheiros {
    RecordFile socios{FichaSocio::fileName, FichaSocio::length};
    RecordFile contas{ContaCorrente::fileName, ContaCorrente::length};
};

FonteValores::FonteValores() : m_ficheiros(std::make_unique<Ficheiros>()) {}
FonteValores::~FonteValores() = default;

PalavrasChave::Valores FonteValores::Valores(double codInt, const QString& numSocio, const QString& nome,
                                             const QDate& hoje)
{
    FichaSocio s;
    double saldo = 0;
    if (codInt > 0) {
        // Only the fields the keywords show.
        m_ficheiros->socios
            .readFields<&FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade,
                        &FichaSocio::DataAdmissao, &FichaSocio::NIF, &FichaSocio::Telefone, &FichaSocio::Telemovel>(
                qint64(codInt), s);
        const ContaCorrente cc =
            m_ficheiros->contas.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(qint64(codInt));
        saldo = cc.TotalDebitos - cc.TotalCreditos;
    } else {
        s.NumSocio = numSocio;
        s.Nome = nome;
    }
    PalavrasChave::Valores usados = PalavrasChave::ValoresSocio(s, saldo, {}, hoje);
    usados.removeIf([](const PalavrasChave::Valor& v) {
        return !CorpoEmail::PalavrasChave().contains(v.palavra, Qt::CaseInsensitive);
    });
    return usados;
}

PalavrasChave::Valores Valores(double codInt, const QString& numSocio, const QString& nome, const QDate& hoje)
{
    return FonteValores().Valores(codInt, numSocio, nome, hoje);
}

namespace {

// The search for the keywords, made again only when they change: compiling it
// costs more than searching one message, and a run uses the same keywords.
const QRegularExpression& procura(const PalavrasChave::Valores& valores)
{
    thread_local QString padrao;
    thread_local QRegularExpression expressao;
    QStringList alternativas;
    for (const PalavrasChave::Valor& v : valores)
        alternativas << QRegularExpression::escape(v.palavra);
    QString novo = alternativas.join(u'|');
    if (novo != padrao) {
        padrao = std::move(novo);
        expressao = QRegularExpression(padrao, QRegularExpression::CaseInsensitiveOption);
    }
    return expressao;
}

}  // namespace

QString Personalizar(const QString& html, const PalavrasChave::Valores& valores)
{
    if (valores.isEmpty())
        return html;
    const QRegularExpression& palavra = procura(valores);
    QString out;
    out.reserve(html.size() + 256);
    qsizetype desde = 0;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(desde, m.capturedStart() - desde);
        const QString achada = m.captured();
        for (const PalavrasChave::Valor& v : valores)
            if (v.palavra.compare(achada, Qt::CaseInsensitive) == 0) {
                out += v.valor.toHtmlEscaped();
                break;
            }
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
