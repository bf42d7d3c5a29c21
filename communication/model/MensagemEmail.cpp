#include "communication/model/MensagemEmail.h"

#include "communication/model/CorpoEmail.h"
#include "core/records/FichaSocio.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/text/PrimUltNome.h"
#include "platform/regional/Regional.h"

#include <QHash>
#include <QTextDocument>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <bitset>
#include <limits>
#include <optional>
#include <vector>

namespace MensagemEmail {

namespace {

// The composer's keywords in the order the shared keyword rule gives them,
// with the member's field each shows (none for the dates and the balance).
enum Palavra {
    Saldo,
    Nome,
    Morada,
    Localidade,
    DataDia,
    DataLc,
    NSocio,
    Nome2,
    Nome1,
    Admitido,
    Contrib,
    Telefone,
    Telemovel,
    Palavras
};

struct Chave {
    QString texto;
    QString FichaSocio::*campo;
};
const Chave chaves[Palavras] = {
    {QStringLiteral("[Saldo]"), nullptr},
    {QStringLiteral("[Nome]"), &FichaSocio::Nome},
    {QStringLiteral("[Morada]"), &FichaSocio::Morada},
    {QStringLiteral("[Localidade]"), &FichaSocio::Localidade},
    {QStringLiteral("[DataDia]"), nullptr},
    {QStringLiteral("[DataLc]"), nullptr},
    {QStringLiteral("[NSocio]"), &FichaSocio::NumSocio},
    {QStringLiteral("[Nome2]"), &FichaSocio::Nome},
    {QStringLiteral("[Nome1]"), &FichaSocio::Nome},
    {QStringLiteral("[Admitido]"), &FichaSocio::DataAdmissao},
    {QStringLiteral("[Contrib]"), &FichaSocio::NIF},
    {QStringLiteral("[Telefone]"), &FichaSocio::Telefone},
    {QStringLiteral("[Telemovel]"), &FichaSocio::Telemovel},
};

// The member's fields the keywords `usadas` show, to be read together.
Projection<FichaSocio> camposDe(const std::bitset<Palavras>& usadas)
{
    std::vector<FieldPlace> lugares;
    for (int k = 0; k < Palavras; ++k)
        if (usadas[size_t(k)] && chaves[k].campo) {
            const Projection<FichaSocio> campo(chaves[k].campo);
            lugares.insert(lugares.end(), campo.places().begin(), campo.places().end());
        }
    return Projection<FichaSocio>::of(std::move(lugares));
}

}  // namespace

struct FonteValores::Ficheiros {
    explicit Ficheiros(const std::bitset<Palavras>& u) : usadas(u), campos(camposDe(u)) {}

    std::bitset<Palavras> usadas;
    Projection<FichaSocio> campos;
    // The member read last, kept for its texts' buffers. Every field of
    // `campos` is written again for each member (blank where the file holds
    // none or cannot be read), and no other field is ever shown, so nothing of
    // the member before can reach a message.
    FichaSocio ficha;
    RecordFile socios{FichaSocio::fileName, FichaSocio::length};
    // The entries of the member file: a code beyond them names no member.
    qint64 entradas = EntradasPorSocio();
    // The balances, read once for the run (only for "[Saldo]").
    std::optional<Saldos> saldos;
    // The two date texts are the same for every member of a run: written once per day.
    QDate dia;
    QString dataDia, dataLc;
    // The balance texts written so far in the run, by the cents: many members
    // owe the same amount, and the text is the same each time.
    QHash<qint64, QString> textos;

    const Saldos& lerSaldos(const QList<double>& codigos = {})
    {
        if (!saldos)
            saldos = codigos.isEmpty() ? Saldos::DasContas() : Saldos::DasContas(codigos);
        return *saldos;
    }

    QString saldo(double codInt)
    {
        const ::Saldo s = lerSaldos().de(codInt);
        if (!s.conhecido())
            return s.moeda();
        const qint64 c = *s.centimos();
        if (const auto i = textos.constFind(c); i != textos.cend())
            return *i;
        if (textos.size() >= 4096)
            textos.clear();  // a long run keeps only the recent ones
        return *textos.insert(c, s.moeda());
    }
};

FonteValores::FonteValores() : m_ficheiros(std::make_unique<Ficheiros>(std::bitset<Palavras>().set())) {}

FonteValores::FonteValores(const QString& corpo, const QList<double>& codigos)
{
    std::bitset<Palavras> usadas;
    for (const QString& p : CorpoEmail::PalavrasUsadas(corpo))
        for (int k = 0; k < Palavras; ++k)
            if (chaves[k].texto == p)
                usadas.set(size_t(k));
    m_ficheiros = std::make_unique<Ficheiros>(usadas);
    if (usadas[Saldo])
        m_ficheiros->lerSaldos(codigos);
}

FonteValores::~FonteValores() = default;

PalavrasChave::Valores FonteValores::Valores(double codInt, const QString& numSocio, const QString& nome,
                                             const QDate& hoje)
{
    Ficheiros& f = *m_ficheiros;
    const auto usa = [&](Palavra k) { return f.usadas[size_t(k)]; };
    std::optional<FichaSocio> avulsa;
    const FichaSocio* s = &f.ficha;
    if (EntradaDoCodigo(codInt, f.entradas) > 0) {
        if (!f.campos.places().empty())
            f.socios.readFields(qint64(codInt), f.campos, f.ficha);
    } else {
        // A row that names no member of the file: its own number and name.
        avulsa.emplace();
        avulsa->NumSocio = numSocio;
        avulsa->Nome = nome;
        s = &*avulsa;
    }
    if ((usa(DataDia) || usa(DataLc)) && (f.dia != hoje || f.dataDia.isNull())) {
        // The member's values come from the shared keyword rule; only the
        // dates are kept from it, for the rest of the run.
        const PalavrasChave::Valores datas = PalavrasChave::ValoresSocio(FichaSocio(), ::Saldo::Sabido(0), {}, hoje);
        for (const PalavrasChave::Valor& v : datas) {
            if (v.palavra == u"[DataDia]")
                f.dataDia = v.valor;
            else if (v.palavra == u"[DataLc]")
                f.dataLc = v.valor;
        }
        f.dia = hoje;
    }
    // The keywords in the order the shared rule gives them, with the same values.
    QString nomeCompleto = s->Nome.trimmed();
    PalavrasChave::Valores v;
    v.reserve(qsizetype(f.usadas.count()));
    for (int k = 0; k < Palavras; ++k) {
        if (!f.usadas[size_t(k)])
            continue;
        QString valor;
        switch (k) {
        case Saldo: valor = f.saldo(codInt); break;
        case Nome: valor = nomeCompleto; break;
        case DataDia: valor = f.dataDia; break;
        case DataLc: valor = f.dataLc; break;
        case Nome2: valor = PrimUltNome::PrimeiroUltimoNome(nomeCompleto); break;
        case Nome1: valor = PrimUltNome::PrimeiroNome(nomeCompleto); break;
        default: valor = (s->*chaves[k].campo).trimmed(); break;
        }
        v.append({chaves[k].texto, std::move(valor)});
    }
    return v;
}

QString FonteValores::SemSaldo(double codInt)
{
    Ficheiros& f = *m_ficheiros;
    if (!f.usadas[Saldo])
        return {};
    return f.lerSaldos().de(codInt).motivo();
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

// A keyword found in a body: where it starts, and which of the values' keywords it is.
struct Troca {
    qsizetype em;
    qsizetype palavra;
};

std::vector<Troca> procurar(QStringView texto, const PalavrasChave::Valores& valores)
{
    // Every keyword is "[...]" with no "]" inside, so at most one can start at
    // a "[": the text is walked once, each "[" tried against the keywords, and
    // the walk resumes after a keyword found, where its value will be, which
    // is never searched again.
    // A keyword of that form can only match when its length reaches the first
    // "]" after the "[" (no other character is the same as "]" in any case),
    // so the others are passed over without comparing their letters.
    QVarLengthArray<bool, 32> fechada(valores.size());
    for (qsizetype k = 0; k < valores.size(); ++k) {
        const QString& p = valores[k].palavra;
        fechada[k] = p.size() >= 2 && p.front() == u'[' && p.back() == u']' && p.indexOf(u']') == p.size() - 1;
    }
    std::vector<Troca> trocas;
    for (qsizetype i = texto.indexOf(u'['); i >= 0; i = texto.indexOf(u'[', i)) {
        const qsizetype fecho = texto.indexOf(u']', i + 1);
        qsizetype achado = -1;
        for (qsizetype k = 0; k < valores.size(); ++k) {
            const PalavrasChave::Valor& v = valores[k];
            if (v.palavra.isEmpty() || (fechada[k] && (fecho < 0 || v.palavra.size() != fecho - i + 1)))
                continue;
            const Igualdade igual = fechada[k] ? comparar(texto.sliced(i, v.palavra.size()), v.palavra) : Talvez;
            if (igual == Diferente)
                continue;
            if (igual == Igual || texto.sliced(i).startsWith(v.palavra, Qt::CaseInsensitive)) {
                achado = k;
                break;
            }
        }
        if (achado < 0) {
            ++i;
            continue;
        }
        trocas.push_back({i, achado});
        i += valores[achado].palavra.size();
    }
    return trocas;
}

// The keywords of `html`, found again only when the body or the keywords
// change: a run puts each member's values into one body, with the same
// keywords every time, so the places are the same for every message.
const std::vector<Troca>& trocasDe(const QString& html, const PalavrasChave::Valores& valores)
{
    thread_local QString corpo;
    thread_local QStringList palavras;
    thread_local std::vector<Troca> trocas;
    bool iguais = corpo == html && palavras.size() == valores.size();
    for (qsizetype k = 0; iguais && k < valores.size(); ++k)
        iguais = palavras[k] == valores[k].palavra;
    if (!iguais) {
        trocas = procurar(html, valores);
        corpo = html;
        palavras.clear();
        for (const PalavrasChave::Valor& v : valores)
            palavras << v.palavra;
    }
    return trocas;
}

}  // namespace

QString Personalizar(const QString& html, const PalavrasChave::Valores& valores)
{
    if (valores.isEmpty())
        return html;
    const QStringView texto(html);
    QString out;
    out.reserve(html.size() + 512);
    qsizetype desde = 0;
    for (const Troca& t : trocasDe(html, valores)) {
        const PalavrasChave::Valor& v = valores[t.palavra];
        out += texto.sliced(desde, t.em - desde);
        juntarEscapado(out, v.valor);
        desde = t.em + v.palavra.size();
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
