#include "communication/model/MensagemEmail.h"

#include "accounts/model/LedgerRecords.h"
#include "core/text/PrimUltNome.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QTextDocument>
#include <QVarLengthArray>
#include <bit>

namespace MensagemEmail {

struct FonteValores::Ficheiros {
    RecordFile socios{FichaSocio::fileName, FichaSocio::length};
    RecordFile contas{ContaCorrente::fileName, ContaCorrente::length};
    // The two date texts are the same for every member of a run: written once per day.
    QDate dia;
    QString dataDia, dataLc;
    // The balance texts written so far in the run, by the balance's bits:
    // many members owe the same amount, and the text is the same each time.
    QHash<quint64, QString> saldos;

    const QString& saldo(double valor)
    {
        const quint64 chave = std::bit_cast<quint64>(valor);
        if (const auto i = saldos.constFind(chave); i != saldos.cend())
            return *i;
        if (saldos.size() >= 4096)
            saldos.clear();  // a long run keeps only the recent ones
        return *saldos.insert(chave, Regional::formatCurrency(valor));
    }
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
    Ficheiros& f = *m_ficheiros;
    if (f.dia != hoje || f.dataDia.isNull()) {
        // The member's values come from the shared keyword rule; only the
        // dates are kept from it, for the rest of the run.
        const PalavrasChave::Valores datas = PalavrasChave::ValoresSocio(FichaSocio(), 0, {}, hoje);
        for (const PalavrasChave::Valor& v : datas) {
            if (v.palavra == u"[DataDia]")
                f.dataDia = v.valor;
            else if (v.palavra == u"[DataLc]")
                f.dataLc = v.valor;
        }
        f.dia = hoje;
    }
    // The composer's keywords in the order the shared rule gives them, with the same values.
    QString nomeCompleto = s.Nome.trimmed();
    const QString nome1 = PrimUltNome::PrimeiroNome(nomeCompleto);
    const QString nome2 = PrimUltNome::PrimeiroUltimoNome(nomeCompleto);
    return {
        {QStringLiteral("[Saldo]"), f.saldo(saldo)},
        {QStringLiteral("[Nome]"), nomeCompleto},
        {QStringLiteral("[Morada]"), s.Morada.trimmed()},
        {QStringLiteral("[Localidade]"), s.Localidade.trimmed()},
        {QStringLiteral("[DataDia]"), f.dataDia},
        {QStringLiteral("[DataLc]"), f.dataLc},
        {QStringLiteral("[NSocio]"), s.NumSocio.trimmed()},
        {QStringLiteral("[Nome2]"), nome2},
        {QStringLiteral("[Nome1]"), nome1},
        {QStringLiteral("[Admitido]"), s.DataAdmissao.trimmed()},
        {QStringLiteral("[Contrib]"), s.NIF.trimmed()},
        {QStringLiteral("[Telefone]"), s.Telefone.trimmed()},
        {QStringLiteral("[Telemovel]"), s.Telemovel.trimmed()},
    };
}

PalavrasChave::Valores Valores(double codInt, const QString& numSocio, const QString& nome, const QDate& hoje)
{
    return FonteValores().Valores(codInt, numSocio, nome, hoje);
}

namespace {

// `valor` put into HTML text: what toHtmlEscaped writes, without a string of its own.
void juntarEscapado(QString& out, QStringView valor)
{
    qsizetype desde = 0;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        QLatin1StringView entidade;
        switch (valor[i].unicode()) {
        case u'<': entidade = QLatin1StringView("&lt;"); break;
        case u'>': entidade = QLatin1StringView("&gt;"); break;
        case u'&': entidade = QLatin1StringView("&amp;"); break;
        case u'"': entidade = QLatin1StringView("&quot;"); break;
        default: continue;
        }
        out += valor.sliced(desde, i - desde);
        out += entidade;
        desde = i + 1;
    }
    out += valor.sliced(desde);
}

enum Igualdade { Diferente, Igual, Talvez };

// Two texts of one length compared in any letter case while both are ASCII,
// which tells them apart or equal for certain; a pair with any other
// character is left to the full comparison, whose case folding takes some
// other characters to ASCII letters.
Igualdade comparar(QStringView a, QStringView b)
{
    const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return Talvez;
        if (x != y && minuscula(x) != minuscula(y))
            return Diferente;
    }
    return Igual;
}

}  // namespace

QString Personalizar(const QString& html, const PalavrasChave::Valores& valores)
{
    if (valores.isEmpty())
        return html;
    // Every keyword is "[...]" with no "]" inside, so at most one can start at
    // a "[": the text is walked once, each "[" tried against the keywords, and
    // the copy resumes after a value put in, which is never searched again.
    // A keyword of that form can only match when its length reaches the first
    // "]" after the "[" (no other character is the same as "]" in any case),
    // so the others are passed over without comparing their letters.
    QVarLengthArray<bool, 32> fechada(valores.size());
    for (qsizetype k = 0; k < valores.size(); ++k) {
        const QString& p = valores[k].palavra;
        fechada[k] = p.size() >= 2 && p.front() == u'[' && p.back() == u']' && p.indexOf(u']') == p.size() - 1;
    }
    const QStringView texto(html);
    QString out;
    out.reserve(html.size() + 512);
    qsizetype desde = 0;
    for (qsizetype i = texto.indexOf(u'['); i >= 0; i = texto.indexOf(u'[', i)) {
        const qsizetype fecho = texto.indexOf(u']', i + 1);
        const PalavrasChave::Valor* achado = nullptr;
        for (qsizetype k = 0; k < valores.size(); ++k) {
            const PalavrasChave::Valor& v = valores[k];
            if (v.palavra.isEmpty() || (fechada[k] && (fecho < 0 || v.palavra.size() != fecho - i + 1)))
                continue;
            const Igualdade igual = fechada[k] ? comparar(texto.sliced(i, v.palavra.size()), v.palavra) : Talvez;
            if (igual == Diferente)
                continue;
            if (igual == Igual || texto.sliced(i).startsWith(v.palavra, Qt::CaseInsensitive)) {
                achado = &v;
                break;
            }
        }
        if (!achado) {
            ++i;
            continue;
        }
        out += texto.sliced(desde, i - desde);
        juntarEscapado(out, achado->valor);
        i += achado->palavra.size();
        desde = i;
    }
    out += texto.sliced(desde);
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
