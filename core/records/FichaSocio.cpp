/*
 * Holds the rules for reading member data that may be damaged: the counter of member codes, the
 * settings of the extra fields, member numbers as stored, and records that are cut or hold zeros.
 * Doubtful data is reported rather than passed over: the counter comes back empty with a reason,
 * over-wide fields are noted by number, and records left out are named in Portuguese warnings.
 * Callers gather the damaged records while they read and ask for the warning text afterwards,
 * passing in `oQue` the words that say what the records were left out of.
 */
#include "core/records/FichaSocio.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/KeptRecordFiles.h"
#include "core/records/Contadores.h"
#include "core/records/LedgerRecords.h"
#include "core/records/RegistoSocio.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ContadorCodInt {

// Gives the last member code issued, or nothing when the stored value is invalid or lower than a
// record in use. The reason goes to `motivo`, which may be null.
std::optional<qint32> UltimoNum(Failure* motivo)
{
    auto falhou = [&](const Failure& f) -> std::optional<qint32> {
        if (motivo)
            *motivo = f;
        return std::nullopt;
    };
    const TaggedValue stored = RecordFile(fileName).readTagged(1);
    std::optional<qint32> valor;
    QString shown;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // No stored value at all counts as 0, not as damage; the check against the member
                // file below still applies to it.
                valor = 0;
            } else if constexpr (std::is_same_v<T, QString>) {
                shown = u'"' + v + u'"';
                if (const auto n = Regional::parseNumber(v.trimmed()))
                    valor = Contadores::ValorValido(*n);
            } else {
                // Seventeen significant digits identify a double exactly, so the message shows the
                // very value that was refused.
                shown = QString::number(double(v), 'g', 17);
                valor = Contadores::ValorValido(double(v));
            }
        },
        stored);
    if (!valor)
        return falhou(Contadores::Danificado(fileName, shown));
    // Members in use beyond the counter: it is behind the member file.
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = socios.recordCount();
    // The records are scanned only when the file holds more of them than the counter says.
    if (registos > *valor) {
        qint64 emUso = 0;
        socios.scan([&](qint64 n, QByteArrayView bytes) {
            double codInt = 0;
            RecordReader(bytes).f64(codInt);
            // Only a code above zero counts as in use. With the counter at 120, empty slots from
            // 121 on are accepted, but a member in record 125 makes the counter refused.
            if (n > *valor && codInt > 0)
                emUso = n;
            return true;
        });
        if (emUso > 0)
            return falhou(Contadores::Atrasado(fileName, *valor, FichaSocio::fileName, emUso));
    }
    return valor;
}

bool GravarUltimoNum(double value)
{
    RecordFile f(fileName);
    return f.writeTagged(1, value);
}

}  // namespace ContadorCodInt

// A width is counted in characters of 46 twips, but one above 1000 is taken as already in twips.
// So 0 gives the default 10 characters, 460 twips, and 1380 gives 30 characters, 1380 twips again.
int CampoSubFicha::larguraTwips() const
{
    int units = Largura;
    if (units <= 0)
        units = 10;
    else if (units > 1000)
        units = int(std::lround(units / 46.0));
    return units * 46;
}

bool CampoSubFicha::Sanear()
{
    bool danificado = false;
    // Conversion comes before the limit, so a width kept in twips, such as 1380 for 30 characters,
    // is judged by its characters and not reported just for its unit.
    if (Largura > 1000)
        Largura = qint16(std::lround(Largura / 46.0));
    if (Largura > SubFichaSocio::Largura) {
        Largura = SubFichaSocio::Largura;
        danificado = true;
    }
    // A negative width becomes 0 without being reported; larguraTwips then shows it as 10
    // characters.
    Largura = std::max<qint16>(Largura, 0);
    return danificado;
}

DefinicoesSubFicha LerDefinicoesSubFicha()
{
    DefinicoesSubFicha d;
    // Opening would create the file, which only its own editor writes.
    if (!GerirFicheiros::FicheiroExiste(CampoSubFicha::fileName))
        return d;
    const RecordFile f(CampoSubFicha::fileName, CampoSubFicha::length);
    for (int n = 1; n <= SubFichaSocio::Campos; ++n) {
        // Field numbers start at 1 and the array at 0. The reference lets Sanear correct the
        // definition in place, so callers get the corrected width along with the list of damaged
        // fields.
        CampoSubFicha& c = d.campos[size_t(n) - 1];
        c = f.read<CampoSubFicha>(n);
        if (c.Sanear())
            d.danificados << n;
    }
    f.check();
    return d;
}

QString DefinicoesSubFicha::aviso() const
{
    if (danificados.isEmpty())
        return {};
    QStringList numeros;
    for (int n : danificados)
        numeros << QString::number(n);
    // The last number is taken off to be joined by "e": fields 2, 5 and 7 read "2, 5 e 7". A
    // single number leaves the list empty, which selects the singular text.
    const QString ultimo = numeros.takeLast();
    const QString quais = numeros.isEmpty() ? QStringLiteral("uma largura inválida no campo extra %1, lida").arg(ultimo)
                                            : QStringLiteral("larguras inválidas nos campos extra %1 e %2, lidas")
                                                  .arg(numeros.join(QStringLiteral(", ")), ultimo);
    return QStringLiteral("O ficheiro \"%1\" tinha %2 como %3 caracteres, a largura de um valor.")
        .arg(CampoSubFicha::fileName, quais)
        .arg(SubFichaSocio::Largura);
}

QString CampoSubFicha::tituloOuCampoLivre(int n) const
{
    QString t = Titulo;
    while (t.endsWith(u' '))
        t.chop(1);
    // The comparison goes by character code, so a title left empty by the trimming, or one that
    // starts with a control character, sorts below a space and gives "Campo Livre 3" for field 3.
    return t > QStringLiteral(" ") ? t : QStringLiteral("Campo Livre %1").arg(n);
}

namespace FichasSocios {

QString DataMostrada(const QString& text)
{
    const auto date = Regional::parseDate(text);
    // Text that is no date is shown as it stands, so a bad value stays visible.
    return date ? Regional::formatDate(*date) : text;
}

std::optional<double> ValorNumSocio(const QString& numSocio)
{
    return Regional::parseNumber(numSocio.trimmed());
}

// Reads a stored number straight from its bytes: "  0042 " gives 42. A sign, a decimal mark or a
// space between digits gives nothing, as does a blank field.
std::optional<qint64> DigitosNumSocio(QByteArrayView guardado)
{
    qsizetype i = 0, fim = guardado.size();
    while (i < fim && guardado[i] == ' ')
        ++i;
    while (fim > i && (guardado[fim - 1] == ' ' || guardado[fim - 1] == '\0'))
        --fim;
    // Fifteen digits at most: exact as a whole number and as a double.
    if (fim == i || fim - i > 15)
        return std::nullopt;
    qint64 n = 0;
    for (qsizetype k = i; k < fim; ++k) {
        if (guardado[k] < '0' || guardado[k] > '9')
            return std::nullopt;
        n = n * 10 + (guardado[k] - '0');
    }
    return n;
}

std::optional<double> ValorNumSocioGuardado(QByteArrayView guardado)
{
    // The plain digits are tried first, without decoding the text; whatever they do not cover goes
    // through the regional number parser.
    if (const std::optional<qint64> n = DigitosNumSocio(guardado))
        return double(*n);
    return ValorNumSocio(RecordReader::decodeText(guardado));
}

double CodCobradorDoSocio(double codInt)
{
    // Record numbers start at 1, so a code below that gives 0 without the file being opened.
    if (codInt < 1)
        return 0;
    return KeptRecordFiles::with(CobradorSocio::fileName, CobradorSocio::length, [&](const RecordFile& f) {
        return f.readFields<&CobradorSocio::CodCobrador>(static_cast<qint64>(codInt)).CodCobrador;
    });
}

QString AvisoRegistoCortado(const RecordFile& socios, const QString& oQue)
{
    const qint64 n = socios.registoCortado();
    if (n == 0)
        return {};
    return QStringLiteral("Ficou de fora %1 o registo nº %2 do ficheiro \"%3\": está cortado a meio (o ficheiro não "
                          "termina num registo inteiro), e o sócio que guardava não pode ser mostrado. Reponha uma "
                          "cópia de segurança do ficheiro.")
        .arg(oQue)
        .arg(n)
        .arg(FichaSocio::fileName);
}

bool FichaDanificada(QByteArrayView registo) { return RegistosSocio::TextosComZeros<FichaSocio>(registo); }

QString AvisoFichasDanificadas(const QList<qint64>& danificadas, const QString& oQue)
{
    if (danificadas.isEmpty())
        return {};
    QStringList numeros;
    for (const qint64 n : danificadas)
        numeros << QString::number(n);
    const bool um = numeros.size() == 1;
    // The texts go in through a single arg call, so a "%" inside one of them is not taken for a
    // placeholder.
    return QStringLiteral("Ficou de fora %1 %2 %3 do ficheiro \"%4\": %5, e %6. Reponha uma cópia de segurança do "
                          "ficheiro.")
        .arg(oQue, um ? QStringLiteral("o registo nº") : QStringLiteral("os registos nº"),
             numeros.join(QStringLiteral(", ")), FichaSocio::fileName, RegistosSocio::ZerosNoMeio,
             um ? QStringLiteral("o sócio que guardava não pode ser mostrado")
                : QStringLiteral("os sócios que guardavam não podem ser mostrados"));
}

// Puts the records with zeros first and the cut one after, a blank line between; empty when there
// is neither.
QString AvisoRegistosDanificados(const RecordFile& socios, const QList<qint64>& danificadas, const QString& oQue)
{
    QStringList avisos;
    if (const QString d = AvisoFichasDanificadas(danificadas, oQue); !d.isEmpty())
        avisos << d;
    if (const QString cortado = AvisoRegistoCortado(socios, oQue); !cortado.isEmpty())
        avisos << cortado;
    return avisos.join(QStringLiteral("\n\n"));
}

SegundasDanificadas::SegundasDanificadas()
{
    bool existe = false;
    Paths::resolve(FichaSocio2::fileName, &existe);
    // The cut record is found once, here, so an object kept while the file changes goes on judging
    // by the old length.
    if (existe)
        m_cortada = RecordFile(FichaSocio2::fileName, FichaSocio2::length).registoCortado();
}

bool SegundasDanificadas::danificada(qint64 registo, QByteArrayView bytes) const
{
    // The cut record is known by its number, whatever its bytes hold; the test for above zero
    // keeps 0, "none cut", from matching a record.
    return (m_cortada > 0 && registo == m_cortada) || RegistosSocio::TextosComZeros<FichaSocio2>(bytes);
}

void SegundasDanificadas::deFora(const QString& numSocio, qint64 registo)
{
    // The same member and record may be reported several times in one run; each pair is kept once,
    // in order of arrival.
    if (std::find(m_deFora.cbegin(), m_deFora.cend(), std::pair(numSocio, registo)) == m_deFora.cend())
        m_deFora.append({numSocio, registo});
}

QString SegundasDanificadas::aviso(const QString& oQue) const
{
    QStringList avisos, comZeros;
    const std::pair<QString, qint64>* umComZeros = nullptr;
    for (const auto& s : m_deFora) {
        // A cut record gets its own message, while those with zeros are gathered into one that is
        // put in front.
        if (s.second == m_cortada) {
            avisos << QStringLiteral("Ficou de fora %1 o sócio Nº %2: o seu registo nº %3 do ficheiro \"%4\" está "
                                     "cortado a meio (o ficheiro não termina num registo inteiro), e não se sabe se "
                                     "tem e-mail. Reponha uma cópia de segurança do ficheiro.")
                          .arg(oQue, s.first)
                          .arg(s.second)
                          .arg(FichaSocio2::fileName);
        } else {
            comZeros << QStringLiteral("Nº %1 (registo nº %2)").arg(s.first).arg(s.second);
            // Points into m_deFora, which this method does not change. It is used only when a
            // single member was gathered, so it is that member.
            umComZeros = &s;
        }
    }
    if (comZeros.size() == 1)
        avisos.prepend(QStringLiteral("Ficou de fora %1 o sócio Nº %2: o seu registo nº %3 do ficheiro \"%4\" está "
                                      "danificado: %5, e não se sabe se tem e-mail. Reponha uma cópia de segurança do "
                                      "ficheiro.")
                           .arg(oQue, umComZeros->first)
                           .arg(umComZeros->second)
                           .arg(FichaSocio2::fileName, RegistosSocio::ZerosNoMeio));
    else if (comZeros.size() > 1)
        avisos.prepend(
            QStringLiteral("Ficaram de fora %1 os sócios %2: os seus registos do ficheiro \"%3\" estão "
                           "danificados: %4, e não se sabe se têm e-mail. Reponha uma cópia de segurança "
                           "do ficheiro.")
                .arg(oQue, comZeros.join(QStringLiteral(", ")), FichaSocio2::fileName, RegistosSocio::ZerosNoMeio));
    return avisos.join(QStringLiteral("\n\n"));
}

// Lists the empty member slots whose account totals are not all zeros: a sign that a member was
// there. `vazio[n - 1]` tells whether record n is empty.
QList<qint64> Perdidas(const std::vector<bool>& vazio)
{
    QList<qint64> out;
    const auto ultimo = std::find(vazio.rbegin(), vazio.rend(), true);
    if (ultimo == vazio.rend())
        return out;  // the usual folder: no empty slot, no read of the totals
    // The distance from the reverse end is already the record number: with only the second of
    // three slots empty it is 2. Nothing beyond it can qualify.
    const qint64 ate = qint64(vazio.rend() - ultimo);
    bool contas = false;
    Paths::resolve(ContaCorrente::fileName, &contas);
    if (!contas)
        return out;
    const RecordFile totais = RecordFile::tolerant(ContaCorrente::fileName, ContaCorrente::length);
    // The upper limit keeps the scan inside both the totals file and `vazio`, which is indexed by
    // record number.
    totais.scanRange(1, std::min(ate, totais.recordCount()), [&](qint64 n, QByteArrayView r) {
        if (vazio[size_t(n - 1)] && std::any_of(r.begin(), r.end(), [](char c) { return c != 0; }))
            out.push_back(n);
        return true;
    });
    return out;
}

}  // namespace FichasSocios
