/*
 * Maps a file of fixed-length records to the struct's text fields through one table of member
 * pointers, which reading and saving both walk in order. Reading starts from the design values and
 * replaces those the file really holds.
 */
#include "bank/model/DefinicoesPS2.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordIO.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <algorithm>
#include <array>

namespace {

// The order here is the file's layout: entry i lives at byte i × 100, so the creditor code starts
// at 500. Swapping entries would misread existing files.
constexpr std::array<QString DefinicoesPS2::*, DefinicoesPS2::registos> Registos = {
    &DefinicoesPS2::CodBanco,        &DefinicoesPS2::CodBalcao, &DefinicoesPS2::NumConta,
    &DefinicoesPS2::DigitosControlo, &DefinicoesPS2::CodMoeda,  &DefinicoesPS2::CodEntidadeCredora};

// A file that is there but cannot be read raises: read as blank, the
// association's bank and creditor code would be taken for unset.
QByteArray conteudo() { return GerirFicheiros::LerFicheiro(DefinicoesPS2::fileName).bytes; }

}  // namespace

DefinicoesPS2 DefinicoesPS2::Ler()
{
    DefinicoesPS2 d;
    const QByteArray bytes = conteudo();
    for (int i = 0; i < registos; ++i) {
        // A record cut short counts as absent: 250 bytes give two records, and the other four keep
        // their design values.
        if (bytes.size() < qsizetype(i + 1) * length)
            break;
        const QByteArrayView registo = QByteArrayView(bytes).sliced(qsizetype(i) * length, length);
        // Skips just this record; later ones may still hold text.
        if (registo.count('\0') == length)
            continue;
        d.*Registos[size_t(i)] = RecordReader::decodeText(registo);
    }
    return d;
}

bool DefinicoesPS2::Definido(const QString& valor)
{
    return std::any_of(valor.begin(), valor.end(), [](QChar c) { return c != u'0' && !c.isSpace(); });
}

QString DefinicoesPS2::EmFalta(bool nib) const
{
    // The entries leave their parenthesis open, and the endings below close it, for one entry or
    // two.
    QStringList faltam;
    if (nib && !Definido(CodBanco + CodBalcao + NumConta + DigitosControlo))
        faltam << QStringLiteral("o N.I.B. da colectividade (\"N.I.B. da Colectividade\"");
    if (!Definido(CodEntidadeCredora))
        faltam << QStringLiteral("o código da entidade credora (\"Cód. Entidade Cred.:\"");
    if (faltam.size() == 1)
        return faltam.front() + QStringLiteral(", guardado em \"%1\")").arg(fileName);
    if (faltam.isEmpty())
        return {};
    return faltam.join(QStringLiteral(") e ")) + QStringLiteral("), guardados em \"%1\"").arg(fileName);
}

bool DefinicoesPS2::Gravar() const
{
    QByteArray bytes;
    for (QString DefinicoesPS2::*campo : Registos)
        bytes += RecordWriter::encodeText(this->*campo, length);
    // The tail is read from the file as it is now, not as it was at Ler. saveWholeFile returns a
    // failure, hence the negation.
    return !saveWholeFile(fileName, bytes + conteudo().mid(bytes.size()));
}
