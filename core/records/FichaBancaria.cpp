/*
 * Reads, writes and converts the members' bank records, which may lie in either of two record
 * lengths. FicheiroBancario::Abrir settles the layout first, by the file's length and, where that
 * is not enough, by its contents; the reads then use the record length it found. Gravar asks the
 * same object whether writing is refused before it opens the file for itself. The conversion
 * writes a separate file, so the layout of the one in use does not change under its readers.
 */
#include "core/records/FichaBancaria.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/TextOrder.h"

#include "platform/VbError.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

QString FichaBancaria::NIB() const { return CodBanco + CodBalcao + NumConta + DigitosControlo; }

namespace FichasBancarias {

namespace {

constexpr int Actual = FichaBancaria::length;        // 317
constexpr int Antigo = FichaBancariaAntiga::length;  // 313
constexpr int Situacao = Antigo;                     // where the current record keeps its situation code

// How one layout's records read: each is never written (all zeros), sound, or
// spoilt by zeros among its texts, or it is of no record of this layout.
struct Provas {
    bool todosSaos = true;
    bool outro = false;
    int comZeros = 0;
    // One block of zeros can spoil the end of one record and the start of a later one, with only
    // all-zero records between. So two spoilt records are still one block unless a sound one came
    // between them (`soDepois`); a third makes the damage scattered.
    bool soDepois = false, espalhados = false;
    void juntar(QByteArrayView r, bool actual)
    {
        if (std::all_of(r.begin(), r.end(), [](char c) { return c == '\0'; }))
            return;
        // The first two bytes are the binary CodInt, where a zero byte is normal, so the search
        // for zeros starts after them.
        const QByteArrayView textos = r.sliced(2, Situacao - 2);
        if (actual) {
            const float situacao = qFromLittleEndian<float>(r.data() + Situacao);
            // Written as a negated range so that a NaN, which fails every comparison, is refused
            // as well.
            if (!(situacao >= 0 && situacao <= 99 && situacao == std::floor(situacao))) {
                todosSaos = false;
                outro = true;
                return;
            }
        }
        if (!textos.contains('\0')) {
            soDepois = soDepois || comZeros > 0;
            return;
        }
        todosSaos = false;
        espalhados = espalhados || comZeros >= 2 || (comZeros == 1 && soDepois);
        ++comZeros;
    }
    bool quaseSaos() const { return !outro && !espalhados; }
};

Provas provas(QByteArrayView file, int comprimento)
{
    Provas p;
    // A short piece at the end of the file is left unjudged.
    for (qsizetype r = 0; r + comprimento <= file.size(); r += comprimento)
        p.juntar(file.sliced(r, comprimento), comprimento == Actual);
    return p;
}

}  // namespace

// Both lengths are primes, so both divide a non-empty file only at multiples of 313 * 317 = 99221
// bytes. A file of 634 bytes is two current records and is settled by its length alone.
Layout LayoutDoFicheiro(QByteArrayView file)
{
    const bool inteiroAntigo = file.size() % Antigo == 0, inteiroActual = file.size() % Actual == 0;
    if (file.isEmpty() || (inteiroActual && !inteiroAntigo))
        return Layout::Actual;
    if (inteiroAntigo && !inteiroActual)
        return Layout::Antigo;
    const Provas antigo = provas(file, Antigo), actual = provas(file, Actual);
    if (inteiroAntigo) {  // and current: both divide it
        bool a = antigo.todosSaos, b = actual.todosSaos;
        // The tolerant test runs only when neither layout is wholly sound; otherwise a nearly
        // sound layout could tie with a sound one and leave the file undecided.
        if (!a && !b) {
            a = antigo.quaseSaos();
            b = actual.quaseSaos();
        }
        return a == b ? Layout::Indeterminado : a ? Layout::Antigo : Layout::Actual;
    }
    // Neither divides it: a file cut inside its last record. It is taken for
    // the current layout, as it always was, unless only the older layout's
    // records read as sound.
    return antigo.quaseSaos() && !actual.quaseSaos() ? Layout::Antigo : Layout::Actual;
}

FicheiroBancario FicheiroBancario::Abrir()
{
    FicheiroBancario f;
    f.m_existe = GerirFicheiros::FicheiroExiste(FichaBancaria::fileName);
    if (!f.m_existe)
        return f;
    auto registos = std::make_shared<const RecordFile>(FichaBancaria::fileName, Actual);
    f.m_tamanho = registos->size();
    registos->check();
    // Only a length the two record lengths both divide, or neither, needs the
    // records read: a sound file of either layout is told by its length.
    const bool antigo = f.m_tamanho % Antigo == 0, actual = f.m_tamanho % Actual == 0;
    // An empty file is divided by both lengths and has no contents to judge, so it keeps the
    // default, the current layout.
    if (antigo != actual)
        f.m_layout = antigo ? Layout::Antigo : Layout::Actual;
    else if (f.m_tamanho > 0)
        f.m_layout = LayoutDoFicheiro(GerirFicheiros::LerFicheiro(FichaBancaria::fileName).bytes);
    // The file was opened with the current length, so the older layout needs it opened again with
    // 313; otherwise the first one is kept.
    f.m_registos =
        f.m_layout == Layout::Antigo ? std::make_shared<const RecordFile>(f.registos()) : std::move(registos);
    return f;
}

// An undecided layout counts as the current one here, which fixes how its records are read.
int FicheiroBancario::comprimento() const { return m_layout == Layout::Antigo ? Antigo : Actual; }

qint64 FicheiroBancario::registoCortado() const
{
    // A file whose layout cannot be told is judged as the start-up always
    // judged it: whole when it holds whole records of the older layout.
    if (m_layout == Layout::Indeterminado && m_tamanho % Antigo == 0)
        return 0;
    // In the current layout 700 bytes hold two whole records and 66 bytes more, so the answer is
    // 3.
    return m_tamanho % comprimento() ? m_tamanho / comprimento() + 1 : 0;
}

RecordFile FicheiroBancario::registos() const { return RecordFile(FichaBancaria::fileName, comprimento()); }

FichaBancaria FicheiroBancario::ler(qint64 n) const
{
    if (!m_existe || n < 1)
        return {};
    return ler(*m_registos, n);
}

// `f` must have been opened with comprimento(), as registos() does; with the other length the
// records would start at the wrong offsets.
FichaBancaria FicheiroBancario::ler(const RecordFile& f, qint64 n) const
{
    if (n < 1)
        return {};
    // The older reader does not touch SituacaoUltMov, which keeps its initial 0.
    if (m_layout == Layout::Antigo)
        return f.read<FichaBancariaAntiga>(n).ficha;
    return f.read<FichaBancaria>(n);
}

RecordSnapshot FicheiroBancario::instantaneo(qint64 n) const
{
    return RecordSnapshot::take(FichaBancaria::fileName, comprimento(), n);
}

Failure FicheiroBancario::recusaEscrita() const
{
    switch (m_layout) {
    case Layout::Actual: return {};
    case Layout::Antigo:
        return {VbErrors::BadRecordLength,
                QStringLiteral("O ficheiro \"%1\" ainda está no formato antigo (registos de %2 bytes) e não se grava "
                               "nele até ser convertido: na janela dos dados bancários de um sócio, prima F12 e depois "
                               "«Actualizar Base», que faz o ficheiro \"%3\" no formato actual; com o programa fechado "
                               "em todos os postos, ponha esse ficheiro no lugar de \"%1\".")
                    .arg(FichaBancaria::fileName)
                    .arg(Antigo)
                    .arg(ficheiroNovo)};
    case Layout::Indeterminado: break;
    }
    return {
        VbErrors::BadRecordLength,
        QStringLiteral("Não se sabe em que formato está o ficheiro \"%1\" (o actual, de registos de %2 bytes, ou o "
                       "antigo, de %3), e gravar no formato errado estragaria os registos de outros sócios. Reponha "
                       "uma cópia de segurança do ficheiro.")
            .arg(FichaBancaria::fileName)
            .arg(Actual)
            .arg(Antigo)};
}

FichaBancaria Ler(double codInt)
{
    if (codInt < 1)
        return {};
    return FicheiroBancario::Abrir().ler(qint64(codInt));
}

bool Gravar(double codInt, FichaBancaria ficha)
{
    // The refusal is asked for before the file is opened below with the current length, since a
    // 317-byte record written among 313-byte ones would overwrite parts of its neighbours.
    if (codInt < 1 || FicheiroBancario::Abrir().recusaEscrita())
        return false;
    // Code 40000 is above 32767, so the field gets 0, but the record still goes to number 40000.
    ficha.CodInt = codInt <= std::numeric_limits<qint16>::max() ? qint16(codInt) : 0;
    RecordFile f(FichaBancaria::fileName, Actual);
    return f.write(qint64(codInt), ficha) && f.flush();
}

QString ConverterLayoutAntigo()
{
    QByteArray antigo;
    if (const Failure f = failureOf([&] { antigo = GerirFicheiros::LerFicheiro(FichaBancaria::fileName).bytes; }); f)
        return f.text;
    // A short last record counts when it holds at least half a record, as the
    // record count always was; it reads padded with zeros.
    const qint64 registos = std::max(0, GerirFicheiros::ProximoRegisto(antigo.size(), FichaBancariaAntiga::length) - 1);
    // Pads only a last record that was counted while short. When the leftover was too short to
    // count, the difference is negative, nothing is added and the loop does not reach those bytes.
    antigo.append(QByteArray(std::max<qint64>(0, registos * FichaBancariaAntiga::length - antigo.size()), '\0'));

    QByteArray novo;
    novo.reserve(registos * FichaBancaria::length);
    // Records are copied in order with none skipped, blank ones included, which keeps each member
    // at the same number.
    for (qint64 n = 0; n < registos; ++n) {
        const QByteArrayView registo = QByteArrayView(antigo).sliced(n * FichaBancariaAntiga::length, FichaBancariaAntiga::length);
        FichaBancaria ficha = recordFromBytes<FichaBancariaAntiga>(registo).ficha;
        ficha.SituacaoUltMov = 0;
        novo += recordBytes(ficha);
    }
    if (const Failure f = saveWholeFile(ficheiroNovo, novo); f)
        return f.text + QStringLiteral(" Nada foi alterado.");
    return Finalizado;
}

QStringList NomesDosBancos()
{
    QSet<QString> vistos;
    QStringList nomes;
    const FicheiroBancario ficheiro = FicheiroBancario::Abrir();
    if (!ficheiro.existe())
        return nomes;
    const RecordFile f = ficheiro.registos();
    // The bank name lies at the same offset in both layouts, so the current record type serves for
    // either once the file is opened with its own length.
    f.scanFields<&FichaBancaria::NomeBanco>([&](qint64, const FichaBancaria& b) {
        QString nome = b.NomeBanco;
        while (nome.endsWith(u' '))
            nome.chop(1);
        // Only trailing spaces are cut from the name; leading ones stay, and the trimmed copy just
        // detects a blank name.
        if (!nome.trimmed().isEmpty() && !vistos.contains(nome)) {
            vistos.insert(nome);
            nomes << nome;
        }
        return true;
    });
    f.check();
    TextOrder::sort(nomes);
    return nomes;
}

}  // namespace FichasBancarias
