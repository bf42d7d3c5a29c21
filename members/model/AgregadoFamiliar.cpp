#include "members/model/AgregadoFamiliar.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordIO.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace AgregadosFamiliares {
namespace {

constexpr int Antigo = AgregadoFamiliarAntigo::length;  // 650
constexpr int Actual = AgregadoFamiliar::length;        // 2600
constexpr int Reservado = 1600;                          // where the current layout's unused bytes begin

bool allNul(QByteArrayView v) { return std::all_of(v.begin(), v.end(), [](char c) { return c == '\0'; }); }

// A date as both family windows store it: "dd-mm-yyyy" (or with "/" or ".").
bool pareceData(QByteArrayView f)
{
    auto digit = [&](int i) { return f[i] >= '0' && f[i] <= '9'; };
    auto separator = [&](int i) { return f[i] == '-' || f[i] == '/' || f[i] == '.'; };
    return digit(0) && digit(1) && separator(2) && digit(3) && digit(4) && separator(5) && digit(6) && digit(7) &&
           digit(8) && digit(9);
}

// Where each layout keeps its ten birth dates.
bool dataAntiga(qint64 at) { return at % Antigo >= 400 && at % Antigo < 500 && (at % Antigo - 400) % 10 == 0; }
bool dataActual(qint64 at) { return at % Actual >= 1000 && at % Actual < 1100 && (at % Actual - 1000) % 10 == 0; }

// Whether the bytes can be records of the layout at all. Both writers pad texts
// with spaces, so zero bytes appear only in a record never written (all zero)
// and, in the current layout, in its unused last 1000 bytes, which the family
// window writes as zeros and the conversion as spaces, never anything else.
bool cabeNoAntigo(QByteArrayView file)
{
    if (file.size() % Antigo != 0)
        return false;
    for (qsizetype r = 0; r < file.size(); r += Antigo) {
        const QByteArrayView rec = file.sliced(r, Antigo);
        if (!allNul(rec) && rec.contains('\0'))
            return false;
    }
    return true;
}

bool cabeNoActual(QByteArrayView file)
{
    if (file.size() % Actual != 0)
        return false;
    for (qsizetype r = 0; r < file.size(); r += Actual) {
        const QByteArrayView rec = file.sliced(r, Actual);
        if (allNul(rec))
            continue;
        if (rec.first(Reservado).contains('\0'))
            return false;
        for (char c : rec.sliced(Reservado))
            if (c != '\0' && c != ' ')
                return false;
    }
    return true;
}

// What the conversion writes: the current layout with every unused area
// blank. Read as the old layout, that area is the last quarter of every
// fourth record, so an old file looks so only when every fourth member has no
// family at all.
bool escritoPelaConversao(QByteArrayView file)
{
    if (file.isEmpty() || file.size() % Actual != 0)
        return false;
    for (qsizetype r = 0; r < file.size(); r += Actual)
        for (char c : file.sliced(r + Reservado, Actual - Reservado))
            if (c != ' ')
                return false;
    return true;
}

// Dates found where only that layout keeps a date: in the other layout those
// bytes are a name, a relationship or the unused area. (Five of the ten date
// fields of every fourth old record coincide with current date fields; they
// tell nothing and are not counted.)
int datasSoDoAntigo(QByteArrayView file)
{
    int n = 0;
    for (qint64 r = 0; r + Antigo <= file.size(); r += Antigo)
        for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
            const qint64 at = r + 400 + 10 * qint64(i);
            n += pareceData(file.sliced(at, 10)) && !dataActual(at);
        }
    return n;
}

int datasSoDoActual(QByteArrayView file)
{
    int n = 0;
    for (qint64 r = 0; r + 1100 <= file.size(); r += Actual)
        for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
            const qint64 at = r + 1000 + 10 * qint64(i);
            n += pareceData(file.sliced(at, 10)) && !dataAntiga(at);
        }
    return n;
}

QString ficheiro() { return AgregadoFamiliar::fileName; }

Resultado resultado(Conversao estado, const QString& mensagem) { return {estado, mensagem}; }

}  // namespace

Layout LayoutDoFicheiro(QByteArrayView file)
{
    bool antigo = cabeNoAntigo(file), actual = cabeNoActual(file);
    // In a file the conversion wrote, a date where only the old layout keeps one
    // lies in a name or a relationship (a date typed as a name): it must not
    // have the file converted a second time, which would scramble it.
    const int votosAntigo = escritoPelaConversao(file) ? 0 : datasSoDoAntigo(file);
    const int votosActual = datasSoDoActual(file);
    // A layout that fits is still dropped when only the other one's dates are found.
    if (antigo && votosAntigo == 0 && votosActual > 0)
        antigo = false;
    if (actual && votosActual == 0 && votosAntigo > 0)
        actual = false;
    if (antigo && actual) {
        // Both fit (no zero bytes, a blank unused area): only dates on one side tell.
        antigo = votosAntigo > 0 && votosActual == 0;
        actual = votosActual > 0 && votosAntigo == 0;
    }
    return antigo == actual ? Layout::Indeterminado : antigo ? Layout::Antigo : Layout::Actual;
}

Resultado ConverterLayoutAntigo()
{
    QByteArray old;
    if (const Failure f = failureOf([&] { old = GerirFicheiros::LerFicheiro(ficheiro()).bytes; }); f)
        return resultado(Conversao::Falhou, f.text);
    if (old.isEmpty())
        return resultado(Conversao::NadaAConverter,
                         QStringLiteral("Não há ficheiro \"%1\" para converter.").arg(ficheiro()));

    switch (LayoutDoFicheiro(old)) {
    case Layout::Actual:
        return resultado(Conversao::NadaAConverter,
                         QStringLiteral("O ficheiro \"%1\" já está no formato actual. Nada foi convertido.").arg(ficheiro()));
    case Layout::Indeterminado:
        return resultado(Conversao::FormatoDesconhecido,
                         QStringLiteral("Não foi possível saber em que formato está o ficheiro \"%1\". Nada foi convertido.")
                             .arg(ficheiro()));
    case Layout::Antigo: break;
    }

    QByteArray converted;
    converted.reserve(old.size() / Antigo * Actual);
    for (qsizetype r = 0; r < old.size(); r += Antigo) {
        const auto antigo = recordFromBytes<AgregadoFamiliarAntigo>(QByteArrayView(old).sliced(r, Antigo));
        AgregadoFamiliar novo;
        novo.NomeFamiliar = antigo.NomeFamiliar;
        novo.DataNascFamiliar = antigo.DataNascFamiliar;
        novo.Parentesco = antigo.Parentesco;
        novo.Reservado = QByteArray(1000, ' ');
        converted += recordBytes(novo);
    }
    // The new file first, then the family file itself; each replaces its name
    // only when written whole, so a failure leaves "socfam.dbf" as it was.
    for (const QString& name : {ficheiroNovo, ficheiro()})
        if (const Failure f = saveWholeFile(name, converted); f)
            return resultado(Conversao::Falhou,
                             f.text + QStringLiteral(" O ficheiro \"%1\" ficou como estava.").arg(ficheiro()));
    return resultado(Conversao::Convertido, QStringLiteral("Finalizado"));
}

}  // namespace AgregadosFamiliares
