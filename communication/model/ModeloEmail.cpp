#include "communication/model/ModeloEmail.h"

#include "core/files/GerirFicheiros.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ModeloEmail {

namespace {

const QByteArray Crlf = "\r\n";

bool noCodigo(char32_t u)
{
    if (u > 0xFFFF)
        return false;
    const QChar c{char16_t(u)};
    return c == u'?' || Cp1252::encodeChar(c) != '?';
}

struct Lido {
    QByteArray bytes;
    Failure falha;
    bool existe = false;
    Failure danificado;
};

// The bytes the writer never makes are told and what can be read is kept: a
// NUL byte is dropped, a torn end is shown as it is.
void conferir(Lido& l, const QString& caminho)
{
    if (l.bytes.isEmpty() || (!l.bytes.contains('\0') && l.bytes.endsWith(Crlf)))
        return;
    l.bytes.replace('\0', QByteArray());
    l.danificado = {52, QStringLiteral("O ficheiro \"%1\" do modelo de e-mail está danificado: mostra-se só o que "
                                       "pôde ser lido. Confira a mensagem e os anexos antes de gravar o modelo.")
                            .arg(QFileInfo(caminho).fileName())};
}

Lido ler(const QString& caminho)
{
    FileAccess::Content lido;
    if (const Failure f = failureOf([&] { lido = GerirFicheiros::LerFicheiro(caminho); }); f)
        return {{}, f, true, {}};
    if (!lido.existed)
        return {};
    Lido l{lido.bytes, {}, true, {}};
    conferir(l, caminho);
    return l;
}

}  // namespace

QByteArray Codificar(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const char32_t u : texto.toUcs4()) {
        if (noCodigo(u))
            out += Cp1252::encodeChar(QChar(char16_t(u)));
        else
            out += "&#" + QByteArray::number(quint32(u)) + ';';
    }
    return out;
}

QString Descodificar(const QByteArray& bytes)
{
    QString t = Cp1252::decode(bytes);
    static const QRegularExpression referencia(QStringLiteral("&#([0-9]{1,7});"));
    QString out;
    qsizetype desde = 0;
    for (auto it = referencia.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const uint u = m.captured(1).toUInt();
        // Only what the writer makes: a character the code page lacks.
        if (u > 0x10FFFF || noCodigo(u) || (u >= 0xD800 && u <= 0xDFFF))
            continue;
        out += QStringView(t).mid(desde, m.capturedStart() - desde);
        const char32_t c = u;
        out += QString::fromUcs4(&c, 1);
        desde = m.capturedEnd();
    }
    out += QStringView(t).mid(desde);
    return out;
}

QString CaminhoAnexos(const QString& caminho) { return caminho + QStringLiteral(".atc"); }

Failure Gravar(const QString& caminho, const QString& html, const QString& anexos)
{
    // The list is asked before the model is written: a list this account may
    // neither replace nor remove leaves both files as they were.
    const QString atc = CaminhoAnexos(caminho);
    if (Failure f = WholeFiles::mayReplace(atc, atc); f)
        return f;
    if (Failure f = saveWholeFile(caminho, Codificar(html) + Crlf); f)
        return f;
    if (!anexos.trimmed().isEmpty())
        return saveWholeFile(atc, Codificar(anexos) + Crlf);
    return WholeFiles::remove(atc, atc);
}

Modelo Abrir(const QString& caminho)
{
    Modelo m;
    const Lido mensagem = ler(caminho);
    if (mensagem.falha)
        return {{}, {}, mensagem.falha, {}};
    m.html = Cp1252::decode(mensagem.bytes);
    m.danificado = mensagem.danificado;
    const Lido anexos = ler(CaminhoAnexos(caminho));
    if (anexos.falha) {
        m.falha = anexos.falha;
        return m;
    }
    if (!m.danificado)
        m.danificado = anexos.danificado;
    // Its lines, joined without separator.
    QString t = Descodificar(anexos.bytes);
    t.remove(u'\r');
    m.anexos = t.split(u'\n').join(QString());
    return m;
}

}  // namespace ModeloEmail
