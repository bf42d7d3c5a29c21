/*
 * Builds a whole e-mail as bytes, headers and MIME body, for one sender and one recipient; it
 * sends nothing. compose drives the work: it checks both addresses, lets split tell pictures named
 * in the HTML from plain attachments, then wraps the HTML part in a multipart/related and a
 * multipart/mixed layer, each only when it has files. Files are read while their layer is built,
 * and the first failure is returned with no message bytes. No state is kept between calls.
 */
#include "platform/mail/MailMessage.h"

#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace MailMessage {

namespace {

const QByteArray Crlf = "\r\n";

// Every line, the last too, ends in CRLF, so a boundary can follow directly. 100 bytes give 136
// characters, in lines of 76 and 60: 140 bytes with their ends. Empty data gives nothing.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + Crlf;
    return out;
}

bool ascii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047 encoded words, each of at most 45 bytes before encoding, folded.
QByteArray encodedWords(const QString& text)
{
    // Plain text goes out as it is only when short enough for one header line and without "=?",
    // which a mail reader would take for the start of an encoded word.
    if (ascii(text) && text.size() < 900 && !text.contains(QStringLiteral("=?")))
        return text.toLatin1();
    QByteArray out;
    QString piece;
    const auto flush = [&] {
        if (piece.isEmpty())
            return;
        // Readers drop the white space between two encoded words, so the fold adds nothing to the
        // text.
        if (!out.isEmpty())
            out += Crlf + ' ';
        out += "=?UTF-8?B?" + piece.toUtf8().toBase64() + "?=";
        piece.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        piece += text[i];
        // Never split a surrogate pair between two words.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            piece += text[++i];
        // The piece holds at most 41 bytes before a character joins it, and a character takes at
        // most 4, so a word never passes 45 bytes: 60 characters in base64, 72 with its frame.
        if (piece.toUtf8().size() >= 42)
            flush();
    }
    flush();
    return out;
}

// A file name as a MIME parameter: quoted ASCII, or RFC 2231 UTF-8.
QByteArray nameParameter(const char* parameter, const QString& name)
{
    QString limpo = name;
    // A quote or backslash would end or escape the quoted form below.
    limpo.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f\"\\\\]")));
    if (ascii(limpo))
        return QByteArray(parameter) + "=\"" + limpo.toLatin1() + '"';
    // "ação.pdf" becomes a%C3%A7%C3%A3o.pdf.
    return QByteArray(parameter) + "*=UTF-8''" + limpo.toUtf8().toPercentEncoding();
}

QByteArray contentType(const QString& name)
{
    const QString s = QFileInfo(name).suffix().toLower();
    if (s == u"jpg" || s == u"jpeg")
        return "image/jpeg";
    if (s == u"png")
        return "image/png";
    if (s == u"gif")
        return "image/gif";
    if (s == u"bmp")
        return "image/bmp";
    if (s == u"pdf")
        return "application/pdf";
    if (s == u"htm" || s == u"html")
        return "text/html";
    if (s == u"txt")
        return "text/plain";
    return "application/octet-stream";
}

// "=_" cannot occur in quoted-printable or base64 text, so no encoded body can hold a boundary by
// chance. The fresh id keeps the nested layers' boundaries apart.
QByteArray boundary() { return "=_Ledora_" + QUuid::createUuid().toByteArray(QUuid::Id128); }

struct FileRead {
    QByteArray data;
    Failure failure;
};

FileRead readFile(const QString& path)
{
    FileRead r;
    FileAccess::Content c;
    r.failure = failureOf([&] { c = FileAccess::read(Paths::resolve(Paths::normalized(path)), path); });
    // A file that does not exist is not a failure of the read itself, so it is made one here; a
    // failure already found is kept.
    if (!r.failure && !c.existed)
        r.failure = FileAccess::missing(path);
    r.data = c.bytes;
    return r;
}

// One space for each control character. A line break left in a header value would begin a new
// header.
QString stripControls(QString s)
{
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return s;
}

}  // namespace

QString euroEntity(QString html) { return html.replace(QStringLiteral("€"), QStringLiteral("&euro;")); }

// Only the bare tag in capitals matches; the result is in small letters, so a second pass changes
// nothing.
QString xhtmlTag(QString html)
{
    return html.replace(
        QStringLiteral("<HTML>"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-br\" lang=\"pt-br\">"),
        Qt::CaseSensitive);
}

QStringList splitFiles(const QString& list) { return list.split(u';', Qt::SkipEmptyParts); }

// Takes both kinds of slash. Without one lastIndexOf gives -1, and the whole text is the name.
QString fileName(const QString& path)
{
    const qsizetype i = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(i + 1);
}

bool validAddress(const QString& address)
{
    static const QRegularExpression forma(
        QStringLiteral("^[^\\s@<>(),;:\"\\[\\]\\\\]+@[^\\s@<>(),;:\"\\[\\]\\\\.]+(\\.[^\\s@<>(),;:\"\\[\\]\\\\.]+)+$"));
    // The pattern alone is not enough: its "$" also matches before a final line feed, and "\s"
    // leaves out controls such as NUL.
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return forma.match(address).hasMatch();
}

Parts split(const QString& html, const QStringList& files)
{
    Parts p;
    p.html = html;
    for (const QString& f : files) {
        if (f.isEmpty())
            continue;
        // The path must stand in the HTML exactly as listed, case included; every occurrence is
        // replaced.
        if (p.html.contains(f)) {
            p.html.replace(f, QStringLiteral("cid:") + fileName(f));
            p.related << f;
        } else {
            p.attached << f;
        }
    }
    return p;
}

QByteArray quotedPrintable(QByteArrayView data)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(data.size() * 3 / 2);
    int coluna = 0;
    // A piece is written whole, so an escape is never torn: at column 73 its three characters
    // would reach 76, and the break comes first.
    const auto put = [&](QByteArrayView piece) {
        // A soft break keeps every line within 76 characters, "=" included.
        if (coluna + piece.size() > 75) {
            out += "=\r\n";
            coluna = 0;
        }
        out += piece;
        coluna += int(piece.size());
    };
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // Only the pair CR LF is a line break; either one alone is escaped as data.
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            out += Crlf;
            coluna = 0;
            ++i;
            continue;
        }
        // A blank at a line's end may be stripped on the way, so it is escaped there.
        const bool fimDeLinha = i + 1 == data.size() || data[i + 1] == '\r';
        const bool literal =
            (c >= 33 && c <= 126 && c != '=' && !(c == '.' && coluna == 0)) || ((c == ' ' || c == '\t') && !fimDeLinha);
        if (literal) {
            const char ch = char(c);
            put(QByteArrayView(&ch, 1));
        } else {
            const char e[3] = {'=', Hex[c >> 4], Hex[c & 15]};
            put(QByteArrayView(e, 3));
        }
    }
    return out;
}

Composed compose(const Message& m, const QDateTime& date)
{
    if (!validAddress(m.from))
        return {{},
                {0, QStringLiteral("O endereço de envio \"%1\" não é um endereço de e-mail válido.")
                        .arg(stripControls(m.from))}};
    if (!validAddress(m.to))
        return {{},
                {0, QStringLiteral("O endereço \"%1\" não é um endereço de e-mail válido.").arg(stripControls(m.to))}};
    const Parts parts = split(m.html, m.files);

    // The body carries its own Content-Type header, so each later layer can take it in unchanged
    // as its first part.
    QByteArray corpo = "Content-Type: text/html; charset=utf-8" + Crlf + "Content-Transfer-Encoding: quoted-printable" +
                       Crlf + Crlf + quotedPrintable(parts.html.toUtf8()) + Crlf;
    if (!parts.related.isEmpty()) {
        const QByteArray b = boundary();
        QByteArray rel =
            "Content-Type: multipart/related; type=\"text/html\";" + Crlf + " boundary=\"" + b + '"' + Crlf + Crlf;
        rel += "--" + b + Crlf + corpo;
        for (const QString& f : parts.related) {
            const FileRead r = readFile(f);
            if (r.failure)
                return {{}, r.failure};
            QString nome = fileName(f);
            nome.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20\\x7f<>]")));
            rel += "--" + b + Crlf + "Content-Type: " + contentType(nome) + "; " + nameParameter("name", nome) + Crlf +
                   "Content-Transfer-Encoding: base64" + Crlf + "Content-ID: <" + nome.toUtf8() + '>' + Crlf +
                   "Content-Disposition: inline; " + nameParameter("filename", nome) + Crlf + Crlf +
                   base64Lines(r.data);
        }
        // The trailing "--" marks the last boundary of the layer.
        rel += "--" + b + "--" + Crlf;
        corpo = rel;
    }
    if (!parts.attached.isEmpty()) {
        const QByteArray b = boundary();
        QByteArray mix = "Content-Type: multipart/mixed;" + Crlf + " boundary=\"" + b + '"' + Crlf + Crlf;
        mix += "--" + b + Crlf + corpo;
        for (const QString& f : parts.attached) {
            const FileRead r = readFile(f);
            if (r.failure)
                return {{}, r.failure};
            const QString nome = fileName(f);
            mix += "--" + b + Crlf + "Content-Type: " + contentType(nome) + "; " + nameParameter("name", nome) + Crlf +
                   "Content-Transfer-Encoding: base64" + Crlf + "Content-Disposition: attachment; " +
                   nameParameter("filename", nome) + Crlf + Crlf + base64Lines(r.data);
        }
        mix += "--" + b + "--" + Crlf;
        corpo = mix;
    }

    // The address passed validAddress, so there is an "@" with a domain after it.
    const QString dominio = m.from.mid(m.from.lastIndexOf(u'@') + 1);
    QByteArray cabecalho;
    cabecalho += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + Crlf;
    cabecalho += "From: <" + m.from.toUtf8() + '>' + Crlf;
    cabecalho += "To: <" + m.to.toUtf8() + '>' + Crlf;
    // Controls go first, so a subject whose only oddity is a tab still passes as plain ASCII.
    cabecalho += "Subject: " + encodedWords(stripControls(m.subject)) + Crlf;
    cabecalho += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + dominio.toUtf8() + '>' + Crlf;
    cabecalho += "MIME-Version: 1.0" + Crlf;
    // No blank line goes between the two: the body opens with its own header lines, which complete
    // the message's, and brings the blank line that ends them.
    return {cabecalho + corpo, {}};
}

}  // namespace MailMessage
