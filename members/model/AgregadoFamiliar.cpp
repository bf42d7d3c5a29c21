#include "members/model/AgregadoFamiliar.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/files/RecordIO.h"
#include "core/records/RegistoSocio.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

// A record as one layout reads it. Both writers pad texts with spaces, so zero
// bytes appear only in a record never written (all zero) and, in the current
// layout, in its unused last 1000 bytes, which the family window writes as
// zeros and the conversion as spaces, never anything else. A record holding
// zeros elsewhere is either of the other layout or damaged by a block of
// zeros; one whose unused area holds anything else is of the other layout.
enum class Registo { Vazio, Sao, ComZeros, Outro };

Registo registoAntigo(QByteArrayView rec)
{
    if (!rec.contains('\0'))
        return Registo::Sao;
    return allNul(rec) ? Registo::Vazio : Registo::ComZeros;
}

Registo registoActual(QByteArrayView rec)
{
    for (char c : rec.sliced(Reservado))
        if (c != '\0' && c != ' ')
            return Registo::Outro;
    if (!rec.first(Reservado).contains('\0'))
        return Registo::Sao;
    return allNul(rec) ? Registo::Vazio : Registo::ComZeros;
}

// What the records of one layout showed, in file order.
struct Provas {
    bool todosSaos = true;    // every record sound or never written
    bool outro = false;       // a record only the other layout explains
    int comZeros = 0;         // records spoilt by zeros
    bool soDepois = false;    // a sound record after the first spoilt one
    bool espalhados = false;  // spoilt records no single block of zeros explains
    void juntar(Registo r)
    {
        switch (r) {
        case Registo::Vazio: break;
        case Registo::Sao: soDepois = soDepois || comZeros > 0; break;
        case Registo::ComZeros:
            todosSaos = false;
            espalhados = espalhados || comZeros >= 2 || (comZeros == 1 && soDepois);
            ++comZeros;
            break;
        case Registo::Outro:
            todosSaos = false;
            outro = true;
            break;
        }
    }
    // The records sound but for one block of zeros.
    bool quaseSaos() const { return !outro && !espalhados; }
};

// The evidence one pass over a family file gathers: each layout's records,
// the conversion's blank unused areas, and the dates where only one layout
// keeps a date. Fed the file's bytes in order, in whole current records and
// then what is left.
class Juizo {
public:
    void juntar(QByteArrayView bytes)
    {
        qsizetype r = 0;
        for (; r + Actual <= bytes.size(); r += Actual) {
            const QByteArrayView rec = bytes.sliced(r, Actual);
            const Registo a = registoActual(rec);
            m_actual.juntar(a);
            m_conversao =
                m_conversao && std::all_of(rec.begin() + Reservado, rec.end(), [](char c) { return c == ' '; });
            datasActuais(rec, m_tamanho + r);
            antigos(rec, m_tamanho + r);
        }
        // A file's last bytes, short of a current record.
        const QByteArrayView resto = bytes.sliced(r);
        if (resto.size() >= 1100)
            datasActuais(resto, m_tamanho + r);
        antigos(resto, m_tamanho + r);
        m_tamanho += bytes.size();
    }

    Formato formato() const
    {
        const bool inteiroAntigo = m_tamanho % Antigo == 0, inteiroActual = m_tamanho % Actual == 0;
        const bool antigo = inteiroAntigo && m_antigo.todosSaos, actual = inteiroActual && m_actual.todosSaos;
        if (antigo || actual)
            return {decidir(antigo, actual), false, false};
        // Damage: a layout still whole but for one block of zeros, or for the
        // record it ends inside. The conversion's spaces are never taken for
        // the older layout.
        const Layout l = decidir(m_antigo.quaseSaos() && !escritoPelaConversao(), m_actual.quaseSaos());
        if (l == Layout::Indeterminado && m_tamanho % Antigo != 0)
            return {Layout::Actual, true, true};
        return {l, true, false};
    }

private:
    // What the conversion writes: the current layout with every unused area
    // blank. Read as the old layout, that area is the last quarter of every
    // fourth record, so an old file looks so only when every fourth member has
    // no family at all.
    bool escritoPelaConversao() const { return m_tamanho > 0 && m_tamanho % Actual == 0 && m_conversao; }

    // Dates found where only that layout keeps a date: in the other layout those
    // bytes are a name, a relationship or the unused area. (Five of the ten date
    // fields of every fourth old record coincide with current date fields; they
    // tell nothing and are not counted.)
    void datasActuais(QByteArrayView rec, qint64 em)
    {
        for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
            const qint64 at = em + 1000 + 10 * qint64(i);
            m_datasActuais += pareceData(rec.sliced(1000 + 10 * i, 10)) && !dataAntiga(at);
        }
    }
    void antigos(QByteArrayView bytes, qint64 em)
    {
        for (qsizetype r = 0; r + Antigo <= bytes.size(); r += Antigo) {
            const QByteArrayView rec = bytes.sliced(r, Antigo);
            m_antigo.juntar(registoAntigo(rec));
            for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
                const qint64 at = em + r + 400 + 10 * qint64(i);
                m_datasAntigas += pareceData(rec.sliced(400 + 10 * i, 10)) && !dataActual(at);
            }
        }
    }

    Layout decidir(bool antigo, bool actual) const
    {
        // In a file the conversion wrote, a date where only the old layout keeps one
        // lies in a name or a relationship (a date typed as a name): it must not
        // have the file converted a second time, which would scramble it.
        const qint64 votosAntigo = escritoPelaConversao() ? 0 : m_datasAntigas;
        const qint64 votosActual = m_datasActuais;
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

    qint64 m_tamanho = 0;
    Provas m_antigo, m_actual;
    bool m_conversao = true;
    qint64 m_datasAntigas = 0, m_datasActuais = 0;
};

QString ficheiro() { return AgregadoFamiliar::fileName; }

// The last judgement of the file, kept while the file is the one judged (the
// same place, length and time of its last change): the family window opens
// the file at every load and save, and a hundred thousand members' families
// are 260 MB to read each time, more over a shared folder. A conversion
// replaces the file; a save of this program's own keeps the layout it was
// judged in, and is taken in after the write.
struct Julgado {
    QString caminho;
    qint64 tamanho = -1;
    QDateTime alterado;
    Formato formato;
};

Julgado& ultimoJulgado()
{
    static Julgado j;
    return j;
}

QDateTime alteradoEm(const QString& caminho) { return QFileInfo(caminho).lastModified(); }

Resultado resultado(Conversao estado, const QString& mensagem) { return {estado, mensagem}; }

}  // namespace

Formato FormatoDoFicheiro(QByteArrayView file)
{
    Juizo j;
    j.juntar(file);
    return j.formato();
}

Layout LayoutDoFicheiro(QByteArrayView file)
{
    const Formato f = FormatoDoFicheiro(file);
    return f.danificado ? Layout::Indeterminado : f.layout;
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

FicheiroFamilias FicheiroFamilias::Abrir()
{
    FicheiroFamilias f;
    f.m_existe = GerirFicheiros::FicheiroExiste(ficheiro());
    if (!f.m_existe)
        return f;
    // One pass in large blocks: the judgement needs every record, and a file of
    // a hundred thousand members is not held in memory for it.
    const RecordFile registos(ficheiro(), Actual);
    f.m_tamanho = registos.size();
    registos.check();
    if (f.m_tamanho == 0)
        return f;
    const QDateTime alterado = alteradoEm(registos.path());
    Julgado& julgado = ultimoJulgado();
    if (julgado.caminho == registos.path() && julgado.tamanho == f.m_tamanho && julgado.alterado == alterado &&
        alterado.isValid()) {
        f.m_formato = julgado.formato;
        return f;
    }
    Juizo juizo;
    constexpr qint64 PorBloco = 400;
    QByteArray bloco(PorBloco * Actual, Qt::Uninitialized);
    for (qint64 primeiro = 1, falta = f.m_tamanho; falta > 0; primeiro += PorBloco) {
        const qint64 bytes = std::min<qint64>(falta, PorBloco * Actual);
        registos.readRecords(primeiro, PorBloco, bloco.data());
        registos.check();
        juizo.juntar(QByteArrayView(bloco.constData(), bytes));
        falta -= bytes;
    }
    f.m_formato = juizo.formato();
    julgado = {registos.path(), f.m_tamanho, alterado, f.m_formato};
    return f;
}

qint64 FicheiroFamilias::RegistoCortado()
{
    if (!GerirFicheiros::FicheiroExiste(ficheiro()))
        return 0;
    const qint64 tamanho = RecordFile(ficheiro(), Actual).size();
    if (tamanho % Actual == 0)
        return 0;
    const FicheiroFamilias f = Abrir();
    if (f.layout() == Layout::Indeterminado && tamanho % Antigo == 0)
        return 0;
    return tamanho % f.comprimento() ? tamanho / f.comprimento() + 1 : 0;
}

int FicheiroFamilias::comprimento() const { return layout() == Layout::Antigo ? Antigo : Actual; }

const std::vector<FieldPlace>& FicheiroFamilias::campos() const
{
    return layout() == Layout::Antigo ? fieldPlaces<AgregadoFamiliarAntigo>() : fieldPlaces<AgregadoFamiliar>();
}

Failure FicheiroFamilias::ilegivel(const QString& consequencia) const
{
    if (layout() != Layout::Indeterminado)
        return {};
    return {VbErrors::BadRecordLength,
            QStringLiteral("Não foi possível saber em que formato está o ficheiro \"%1\" (o actual, de registos de %2 "
                           "bytes, ou o antigo, de %3): %4. Reponha uma cópia de segurança do ficheiro.")
                .arg(ficheiro())
                .arg(Actual)
                .arg(Antigo)
                .arg(consequencia)};
}

Failure FicheiroFamilias::recusaEscrita(const QString& oQue) const
{
    switch (m_formato.presumido ? Layout::Indeterminado : layout()) {
    case Layout::Actual: return {};
    case Layout::Antigo:
        return {
            VbErrors::BadRecordLength,
            QStringLiteral("Não foi possível gravar %1: o ficheiro \"%2\" ainda está no formato antigo (registos de "
                           "%3 bytes) e tem de ser convertido primeiro. Na janela dos agregados familiares, prima F12 "
                           "e depois «CORRIGIR BASE». Nada foi gravado.")
                .arg(oQue, ficheiro())
                .arg(Antigo)};
    case Layout::Indeterminado: break;
    }
    return {
        VbErrors::BadRecordLength,
        QStringLiteral("Não foi possível gravar %1: não se sabe em que formato está o ficheiro \"%2\" (o actual, de "
                       "registos de %3 bytes, ou o antigo, de %4), e gravar no formato errado estragaria os registos "
                       "de outros sócios. Nada foi gravado.")
            .arg(oQue, ficheiro())
            .arg(Actual)
            .arg(Antigo)};
}

RecordFile FicheiroFamilias::registos() const { return RecordFile(ficheiro(), comprimento()); }

RecordSnapshot FicheiroFamilias::instantaneo(qint64 n) const
{
    return RecordSnapshot::take(ficheiro(), comprimento(), n);
}

AgregadoFamiliar FicheiroFamilias::registo(QByteArrayView bytes) const
{
    if (layout() != Layout::Antigo)
        return recordFromBytes<AgregadoFamiliar>(bytes);
    const auto antigo = recordFromBytes<AgregadoFamiliarAntigo>(bytes);
    AgregadoFamiliar r;
    r.NomeFamiliar = antigo.NomeFamiliar;
    r.DataNascFamiliar = antigo.DataNascFamiliar;
    r.Parentesco = antigo.Parentesco;
    return r;
}

Failure FicheiroFamilias::gravar(qint64 n, const AgregadoFamiliar& r, const QString& oQue) const
{
    if (Failure f = recusaEscrita(oQue); f)
        return f;
    if (Failure f = RegistosSocio::GravarRegisto(n, r, oQue); f)
        return f;
    // A record written in the layout the file was judged in leaves that
    // judgement standing.
    const RecordFile escrito(ficheiro(), comprimento());
    Julgado& julgado = ultimoJulgado();
    julgado = {escrito.path(), escrito.size(), alteradoEm(escrito.path()), m_formato};
    return {};
}

}  // namespace AgregadosFamiliares
