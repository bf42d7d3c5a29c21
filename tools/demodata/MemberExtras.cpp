/*
 * Reads the member records back from the current folder and adds families, observations and event
 * attendance for them. The member file must therefore be complete before writeMemberExtras runs.
 * One random generator passes through the three writers in a fixed order, so adding, removing or
 * moving a draw changes what comes after it. Families and observations are stored under the
 * member's own record number, while attendance goes through Eventos.
 */
#include "tools/demodata/MemberExtras.h"

#include "communication/model/Eventos.h"
#include "core/dates/Idade.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "members/model/FamiliaresSocio.h"
#include "members/model/ObservacoesEdicao.h"
#include "platform/regional/Regional.h"
#include "tools/demodata/Rng.h"

#include <QList>
#include <algorithm>
#include <span>
#include <vector>

namespace DemoData {
namespace {

struct Member {
    qint32 codInt = 0;
    QString nome;
    bool female = false;
    bool married = false;
    QDate birth;  // invalid for a company
    QDate admission;
    bool active = false;
};

std::vector<Member> readMembers()
{
    std::vector<Member> members;
    RecordFile(FichaSocio::fileName, FichaSocio::length).scanRecords<FichaSocio>([&](qint64 n, const FichaSocio& s) {
        Member m;
        m.codInt = qint32(n);
        m.nome = s.Nome.trimmed();
        m.female = s.Sexo.trimmed() == u"Feminino";
        // The prefixes match both genders, Casado and Casada, Viúvo and Viúva; either state sets
        // the flag.
        m.married = s.EstadoCivil.startsWith(u"Casad") || s.EstadoCivil.startsWith(u"Viúv");
        // A date that cannot be parsed becomes an invalid QDate, which the writers below test for
        // before they rely on it.
        m.birth = Regional::parseDate(s.DataNascimento).value_or(QDate());
        m.admission = Regional::parseDate(s.DataAdmissao).value_or(QDate());
        m.active = s.activo();
        members.push_back(m);
        return true;
    });
    return members;
}

QString firstName(Rng& rng, bool female)
{
    return QString::fromUtf8(female ? rng.pick(femaleNames) : rng.pick(maleNames));
}

// A birthday in the year `year`, never after `until`.
QDate bornIn(Rng& rng, int year, const QDate& until)
{
    // An offset of 364 days ends on 31 December, or on 30 December in a leap year, so the date
    // does not leave the year.
    const QDate d = QDate(year, 1, 1).addDays(rng.between(0, 364));
    return std::min(d, until);
}

// The member's household: a spouse, children or parents, and grandchildren of
// the eldest. Children carry the member's last surname.
AgregadosFamiliares::Linhas household(Rng& rng, const Member& m, const QDate& until)
{
    AgregadosFamiliares::Linhas linhas;
    size_t n = 0;
    const QString last = m.nome.section(u' ', -1);
    const int age = Idades::IdadeNaData(Regional::formatDate(m.birth), until).value_or(40);
    // Lines beyond the fixed size of the record are dropped without notice. Their names and dates
    // have already been drawn by then, so the random sequence does not depend on the room left.
    auto add = [&](const QString& nome, const QDate& nascimento, const QString& parentesco) {
        if (n < linhas.size())
            linhas[n++] = {nome, Regional::formatDate(nascimento), parentesco};
    };
    // Under 25 the household is the parents and, half the time, one brother or sister; the return
    // keeps spouse and children out. Father and sibling end in the member's last surname, the
    // mother does not.
    if (age < 25) {
        add(firstName(rng, false) + u' ' + QString::fromUtf8(rng.pick(surnames)) + u' ' + last,
            bornIn(rng, m.birth.year() - rng.between(24, 38), until), QStringLiteral("Pai"));
        add(firstName(rng, true) + u' ' + QString::fromUtf8(rng.pick(surnames)),
            bornIn(rng, m.birth.year() - rng.between(22, 36), until), QStringLiteral("Mãe"));
        if (rng.chance(0.5)) {
            const bool sister = rng.chance(0.5);
            add(firstName(rng, sister) + u' ' + last, bornIn(rng, m.birth.year() + rng.between(-6, 6), until),
                sister ? QStringLiteral("Irmã") : QStringLiteral("Irmão"));
        }
        return linhas;
    }
    if (m.married)
        add(firstName(rng, !m.female) + u' ' + QString::fromUtf8(rng.pick(surnames)) + u' ' +
                QString::fromUtf8(rng.pick(surnames)),
            bornIn(rng, m.birth.year() + rng.between(-5, 5), until),
            m.female ? QStringLiteral("Marido") : QStringLiteral("Esposa"));
    // Under 28 there is at most one child; from 28 on at least one is tried, though the year test
    // below may still refuse it.
    const int children = age < 28 ? rng.between(0, 1) : rng.between(1, 3);
    for (int i = 0; i < children; ++i) {
        const int year = m.birth.year() + rng.between(22, 40);
        // Ends the loop instead of trying another year, so a young parent may have fewer children
        // than drawn, or none. For a member born in 2000 and a ledger ending in 2026, a draw of 30
        // gives 2030 and stops here.
        if (year > until.year())
            break;
        const bool daughter = rng.chance(0.5);
        add(firstName(rng, daughter) + u' ' + QString::fromUtf8(rng.pick(surnames)) + u' ' + last,
            bornIn(rng, year, until), daughter ? QStringLiteral("Filha") : QStringLiteral("Filho"));
        // Tried for each child of a member over 65, not for the first alone, and listed right
        // after that child. The birth year counts from the child's and is held to the ledger's
        // last year.
        if (age > 65 && rng.chance(0.6)) {
            const bool neta = rng.chance(0.5);
            add(firstName(rng, neta) + u' ' + QString::fromUtf8(rng.pick(surnames)) + u' ' + last,
                bornIn(rng, std::min(until.year(), year + rng.between(25, 35)), until),
                neta ? QStringLiteral("Neta") : QStringLiteral("Neto"));
        }
    }
    return linhas;
}

// Families and observations are for trying their windows: they go to the
// first members only, so a folder made for measuring (100,000 members) does
// not carry files of hundreds of megabytes that no measure reads.
constexpr size_t ComExtras = 5000;

// A view without a copy, valid while the vector lives. The minimum is needed because first() may
// not ask for more elements than there are.
std::span<const Member> primeiros(const std::vector<Member>& members)
{
    return std::span(members).first(std::min(members.size(), ComExtras));
}

bool writeFamilies(Rng& rng, const std::vector<Member>& members, const QDate& until)
{
    RecordFile file(AgregadoFamiliar::fileName, AgregadoFamiliar::length);
    for (const Member& m : primeiros(members)) {
        // Companies have no birth date and are passed over before the draw, so they use up no
        // random number. About one person in ten gets a family.
        if (!m.birth.isValid() || !rng.chance(0.1))
            continue;
        const AgregadosFamiliares::Linhas linhas = household(rng, m, until);
        // No line was added, as happens with an unmarried member without children; no record is
        // written for him.
        if (linhas[0].nome.isEmpty())
            continue;
        if (!file.write(m.codInt, AgregadosFamiliares::Registo(linhas)))
            return false;
    }
    return file.flush();
}

const char* const louvores[] = {
    "Louvor da Direcção pela dedicação na organização da festa de São Vicente.",
    "Louvor pela colaboração na angariação de novos sócios.",
    "Medalha de prata pelos 25 anos de sócio.",
    "Voto de louvor aprovado em Assembleia Geral pelo trabalho na recuperação da sede.",
};
const char* const cargos[] = {
    "Vogal da Direcção",
    "Tesoureiro da Direcção",
    "Secretário da Mesa da Assembleia Geral",
    "Presidente do Conselho Fiscal",
    "Responsável pela secção de teatro",
    "Coordenador da equipa de veteranos",
};
const char* const castigos[] = {
    "Advertência escrita por comportamento incorrecto durante o jantar de aniversário.",
    "Suspensão por 30 dias, por decisão da Direcção.",
};
const char* const outras[] = {
    "Prefere ser contactado por correio electrónico.",
    "Ofereceu à biblioteca da associação a colecção de livros do pai.",
    "Disponível para ajudar no bar aos fins-de-semana.",
    "Antigo atleta da secção de atletismo.",
};

// A long observation, over several lines, as the staff write them over the years.
QString longNote(Rng& rng, const Member& m)
{
    // A member admitted in 1975 counts from 1990, and so does one without a valid admission date,
    // whose year is 0.
    const QString ano = QString::number(std::max(m.admission.year(), 1990) + rng.between(0, 5));
    return QStringLiteral("Sócio muito activo desde a admissão. Em %1 integrou a comissão de festas e desde então "
                          "tem participado na organização de todos os eventos da associação.\n"
                          "Colaborou na recolha de fundos para as obras da sede, tendo angariado vários donativos "
                          "junto do comércio local.\n"
                          "Tem disponibilidade às terças e quintas-feiras à noite. Pediu para ser avisado das "
                          "reuniões da Direcção por telefone.\n"
                          "Nota: a família esteve ligada à fundação da associação.")
        .arg(ano);
}

bool writeObservations(Rng& rng, const std::vector<Member>& members)
{
    RecordFile file(ObservacoesSocio::fileName, ObservacoesSocio::length);
    int longOnes = 0;
    for (const Member& m : primeiros(members)) {
        if (!rng.chance(0.08))
            continue;
        ObservacoesSocio o;
        o.CodInt = m.codInt;
        if (rng.chance(0.4))
            o.Louvores = QString::fromUtf8(rng.pick(louvores));
        // Offices go to persons only, and their term follows the admission: 2010 gives
        // (2012-2015).
        if (m.birth.isValid() && rng.chance(0.35))
            o.Cargos = QString::fromUtf8(rng.pick(cargos)) +
                       QStringLiteral(" (%1-%2)").arg(m.admission.year() + 2).arg(m.admission.year() + 5);
        if (rng.chance(0.06))
            o.Castigos = QString::fromUtf8(rng.pick(castigos));
        if (longOnes < 5 && rng.chance(0.2)) {
            o.OutrasObservacoes = longNote(rng, m);
            // Counts the long notes, which stop at five for the whole folder. Once the limit is
            // reached, the test above no longer draws a number.
            ++longOnes;
        } else if (o.Louvores.isEmpty() && o.Cargos.isEmpty() && o.Castigos.isEmpty()) {
            // Fills a record that would otherwise be blank, so each record written has at least
            // one text.
            o.OutrasObservacoes = QString::fromUtf8(rng.pick(outras));
        }
        // The pointers let the loop change the four fields in place. The cut follows the
        // conversion, so the width limits the text as it is stored.
        for (QString* t : {&o.OutrasObservacoes, &o.Louvores, &o.Castigos, &o.Cargos})
            *t = ObservacoesSocios::ParaFicheiro(*t).left(ObservacoesSocio::Largura);
        if (!file.write(m.codInt, o))
            return false;
    }
    return file.flush();
}

// The association's usual events of the last twelve months, each attended by
// some of the members admitted before it.
bool writeEvents(Rng& rng, const std::vector<Member>& members, const QDate& until)
{
    struct Evento {
        int month, day;
        const char* nome;
        double share;
    };
    const Evento eventos[] = {{1, 22, "Festa de São Vicente", 0.35},
                              {3, 28, "Assembleia Geral Ordinária", 0.15},
                              {6, 14, "Passeio Anual ao Gerês", 0.2},
                              {11, 11, "Magusto", 0.3}};
    QList<std::pair<QDate, const Evento*>> dias;
    for (const Evento& e : eventos) {
        QDate d(until.year(), e.month, e.day);
        // An event still to come moves to the year before. With the ledger ending on 1 June 2026,
        // the January and March events stay in 2026 while those of June and November go to 2025;
        // an event on the last day itself stays.
        if (d > until)
            d = d.addYears(-1);
        dias.append({d, &e});
    }
    // Moving some events back a year breaks the order of the table, so they are sorted in order to
    // be created from the oldest to the newest.
    std::sort(dias.begin(), dias.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const qint32 ultimo = qint32(members.size());
    for (const auto& [dia, e] : dias) {
        const Eventos::Criacao c = Eventos::Criar(dia, QString::fromUtf8(e->nome), ultimo);
        if (c.falha)
            return false;
        QList<qint64> presentes;
        // Goes over the whole list, not just the first members. Someone admitted on the day of the
        // event does not attend, and a member no longer active is left out even of events held
        // while he was. The draw comes last, so only those who qualify use up a number.
        for (const Member& m : members)
            if (m.active && m.admission.isValid() && m.admission < dia && rng.chance(e->share))
                presentes.append(m.codInt);
        // Attendance is stored under the text that Criar returned for this event, so the creation
        // has to come first.
        if (Eventos::Gravar(c.texto, presentes))
            return false;
    }
    return true;
}

}  // namespace

bool writeMemberExtras(quint64 seed, const QDate& until, QString* what)
{
    const std::vector<Member> members = readMembers();
    // Mixing in a constant gives this step a different sequence from a generator started with the
    // plain seed, while the same seed still repeats it.
    Rng rng(seed ^ 0xfa3117e7ULL);
    if (!writeFamilies(rng, members, until)) {
        *what = AgregadoFamiliar::fileName;
        return false;
    }
    if (!writeObservations(rng, members)) {
        *what = ObservacoesSocio::fileName;
        return false;
    }
    if (!writeEvents(rng, members, until)) {
        *what = Eventos::Ficheiro;
        return false;
    }
    return true;
}

}  // namespace DemoData
