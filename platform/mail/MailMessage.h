#pragma once
// An HTML e-mail as the bytes an SMTP server receives (RFC 5322 with MIME),
// built here rather than by a mail component, so that what is sent can be
// checked byte for byte.
//
// The listed files whose path occurs in the HTML become related parts: every
// occurrence of the path is replaced by "cid:" + the file's name (the text
// after the last "/" or "\"), and the part carries Content-ID "<name>"; the
// other files are attached. The HTML goes in UTF-8, quoted-printable; files in
// base64. With related parts the body is multipart/related; with attachments
// it sits inside multipart/mixed.
//
// Header texts cannot carry a line break into the header block: an address
// with a control character is refused, and the subject has them turned into
// blanks and is sent as encoded words.
#include "platform/Failure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace MailMessage {

struct Message {
    QString from;
    QString to;
    QString subject;
    QString html;
    QStringList files;  // paths, either separator
};

// Every "€" as "&euro;".
QString euroEntity(QString html);
// Every "<HTML>" (in that case only) as the XHTML opening tag in Portuguese.
QString xhtmlTag(QString html);
// The entries of a ";"-separated list, empty ones left out.
QStringList splitFiles(const QString& list);
// The name of a file: the text after the last "/" or "\".
QString fileName(const QString& path);

// One address of the plain form local@domain.tld, without blanks, control
// characters or the characters that would open a second address or a comment.
bool validAddress(const QString& address);

// The HTML after the related parts' paths were replaced by their "cid:"
// references (what the message carries), and which files are related.
struct Parts {
    QString html;
    QStringList related;
    QStringList attached;
};
Parts split(const QString& html, const QStringList& files);

struct Composed {
    QByteArray bytes;  // empty when `failure`
    Failure failure;
};
// The whole message. A file that cannot be read, or an address that is not
// valid, fails it with the reason: no message goes without a part it lists.
Composed compose(const Message& m, const QDateTime& date);

// Quoted-printable (RFC 2045) of `data`, lines of at most 76 characters,
// a "." opening a line encoded.
QByteArray quotedPrintable(QByteArrayView data);

}  // namespace MailMessage
