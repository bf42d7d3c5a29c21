/*
 * Builds a made-up association and writes its data files into the current folder. Members are
 * drawn at random from a seed, sorted by admission and numbered; what the later steps need of them
 * stays in memory as timelines and member numbers. From the timelines come the cancellation
 * records and a ledger of documents and payments, planned member by member and then merged into
 * date order. The members must therefore be written before the cancellations and the ledger, and
 * the order of the random draws is part of the result. The folder variant runs the same work in a
 * temporary folder and renames it once complete.
 */
#include "tools/demodata/DemoGenerator.h"

#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/NotaSocio.h"
#include "core/records/SituacaoMovimento.h"
#include "core/records/nibS.h"
#include "listings/model/SociosAnulados.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tools/demodata/CodeTables.h"
#include "tools/demodata/DemoDesigns.h"
#include "tools/demodata/LedgerPlan.h"
#include "tools/demodata/MemberExtras.h"
#include "tools/demodata/Rng.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <random>

namespace DemoData {
namespace {

// The zone is the first half of the postal code and the phone prefix belongs to the same place, so
// an address and a landline taken from one entry agree.
struct Locality {
    const char* zone;
    const char* place;
    const char* phone;
    // A relative share, not a percentage: localityIndex() adds the weights up itself, so entries
    // can be added without rebalancing the others.
    int weight;
};

// The association's own town first: most members live near it.
const Locality localities[] = {
    {"4700", "Braga", "253", 300}, {"4710", "Braga", "253", 250}, {"4715", "Braga", "253", 80},
    {"4705", "Braga", "253", 60}, {"4730", "Vila Verde", "253", 40}, {"4720", "Amares", "253", 30},
    {"4800", "Guimarães", "253", 40}, {"4760", "Vila Nova de Famalicão", "252", 30},
    {"4750", "Barcelos", "253", 30}, {"4830", "Póvoa de Lanhoso", "253", 20},
    {"4000", "Porto", "22", 30}, {"4400", "Vila Nova de Gaia", "22", 15}, {"4450", "Matosinhos", "22", 10},
    {"4900", "Viana do Castelo", "258", 10}, {"1000", "Lisboa", "21", 15}, {"1100", "Lisboa", "21", 10},
    {"2750", "Cascais", "21", 5}, {"2800", "Almada", "21", 5}, {"3000", "Coimbra", "239", 8},
    {"3800", "Aveiro", "234", 6}, {"3500", "Viseu", "232", 5}, {"5300", "Bragança", "273", 4},
    {"5000", "Vila Real", "259", 5}, {"2400", "Leiria", "244", 4}, {"2000", "Santarém", "243", 3},
    {"7000", "Évora", "266", 3}, {"8000", "Faro", "289", 3}, {"8200", "Albufeira", "289", 2},
    {"9000", "Funchal", "291", 2}, {"9500", "Ponta Delgada", "296", 2},
};

// Fictional banks with their NIB codes, and a few branches of each.
struct Banco {
    // Padded to four digits where a NIB is composed: 35 becomes "0035".
    qint16 code;
    const char* name;
};
const Banco bancos[] = {{35, "Banco do Minho"}, {10, "Caixa Popular de Braga"}, {33, "Banco Atlântico"},
                        {45, "Caixa de Crédito Agrícola do Cávado"}, {7, "Banco Lusitano"}};
// A branch's code is its position here plus one, the same for each bank; writeBankTables() and
// bankRecord() both count on that.
const char* balcoes[] = {"Sede", "Avenida Central", "Maximinos", "São Vicente", "Gualtar"};
// The bank's return situations, code 0 first.
const char* situacoes[] = {"Cobrado", "Saldo insuficiente", "Conta inexistente", "Autorização inexistente",
                           "Autorização cancelada pelo devedor"};

const char* streets[] = {"Rua de Santo António", "Avenida da República", "Rua do Comércio", "Travessa da Fonte",
                         "Largo do Rossio", "Rua Dr. Manuel de Arriaga", "Rua 25 de Abril", "Avenida da Liberdade",
                         "Rua das Flores", "Rua da Igreja", "Rua Nova", "Rua do Sol", "Rua de São Vicente",
                         "Rua Dom Afonso Henriques", "Rua da Boavista", "Rua dos Bombeiros Voluntários",
                         "Avenida Central", "Rua do Souto", "Praceta Gil Vicente", "Rua Camilo Castelo Branco",
                         "Rua Padre António Vieira", "Bairro da Misericórdia", "Rua do Campo", "Rua da Escola"};
// The entries bring their own comma, so an empty one leaves the address ending at the door number.
// Repeating the empty one makes such addresses more frequent.
const char* floors[] = {"", "", "", ", R/C", ", 1º Esq.", ", 1º Dto.", ", 2º Esq.", ", 2º Dto.", ", 3º Frente", ", 4º Trás"};
// Masculine form first, feminine second, picked with a bool as the index. New rows belong at the
// end: candidate() refers to rows 2 and 3 by number.
const char* professions[][2] = {{"Professor", "Professora"}, {"Engenheiro", "Engenheira"}, {"Estudante", "Estudante"},
                                {"Reformado", "Reformada"}, {"Comerciante", "Comerciante"}, {"Enfermeiro", "Enfermeira"},
                                {"Médico", "Médica"}, {"Electricista", "Cabeleireira"}, {"Contabilista", "Contabilista"},
                                {"Empregado de Escritório", "Empregada de Escritório"}, {"Motorista", "Costureira"},
                                {"Agricultor", "Agricultora"}, {"Advogado", "Advogada"}, {"Operário Fabril", "Operária Fabril"},
                                {"Cozinheiro", "Cozinheira"}, {"Mecânico", "Administrativa"}, {"Bancário", "Bancária"}};
// Row order matters: candidate() takes row 0 for those under 20 and lets the last row be drawn
// only for those over 70.
const char* maritalStatus[][2] = {{"Solteiro", "Solteira"}, {"Casado", "Casada"}, {"Divorciado", "Divorciada"}, {"Viúvo", "Viúva"}};
const char* nationalities[] = {"Brasileira", "Cabo-verdiana", "Angolana", "Espanhola", "Francesa", "Ucraniana"};
const char* companies[] = {"Construções", "Transportes", "Padaria", "Farmácia", "Papelaria", "Restaurante", "Oficina"};
const char* mobilePrefixes[] = {"91", "93", "96", "92"};
const char* bloodGroups[] = {"A+", "A-", "B+", "O+", "O-", "AB+"};

// Rounds to whole cents. Parts of a split amount may not add up to the whole again: 10.00 in
// twelve parts gives 0.83 each, 9.96 in total.
double cents(double v) { return std::round(v * 100) / 100; }

// A taxpayer number with its check digit.
QString nif(Rng& rng, char first)
{
    // Eight digits come first, the given one and seven drawn; the ninth is computed from them.
    QString n = QChar(QLatin1Char(first)) + rng.digits(7);
    int sum = 0;
    // The weights run from 9 for the first digit down to 2 for the eighth. For 20000000 the sum is
    // 18, the remainder by 11 is 7 and the check digit 4, giving 200000004.
    for (int i = 0; i < 8; ++i)
        sum += (n[i].unicode() - u'0') * (9 - i);
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit; both become 0.
    const int check = 11 - sum % 11;
    return n + QChar(u'0' + (check >= 10 ? 0 : check));
}

// Reduces a name to lower-case ASCII without spaces, for use in an e-mail address: "João" becomes
// "joao".
QString ascii(QString s)
{
    // Decomposition splits an accented letter into its base letter and a combining mark. The mark
    // lies above 127 and is dropped by the loop; without this step the whole letter would be lost.
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : s)
        if (c.unicode() < 128 && c != u' ')
            out += c.toLower();
    return out;
}

// The order matches the weights in candidate(), where a drawn position is cast straight to this
// type.
enum Payer { Good, Late, Defaulter };

// What the cancellations and the ledger need to know of a member once the member files are
// written. At most one of `cancelled` and `gone` is set: a member who came back counts as active
// and has just a gap in the ledger.
struct MemberTimeline {
    qint32 codInt = 0;
    // Also the index into the category table from which buildLedger() takes the yearly quota.
    int categoria = 1;
    int periods = 1;       // quotas a year
    qint32 admission = 0;  // day numbers
    qint32 cancelled = 0;  // 0: active
    qint32 gone = 0, back = 0;  // a member who left and came back: away from `gone` to `back`
    Payer payer = Good;
    bool insured = false;
};

// Holds the state of one generation and is meant for a single run: the timelines and the text
// index are filled along the way and not cleared, and the random generators carry on from where
// they stopped.
class Generator {
public:
    // Fixes the period the data covers. Without a valid end date the period ends today, so the
    // same seed then gives other data on another day.
    Generator(const Options& o) : m_options(o), m_rng(o.seed), m_tables(CodeTables::demo())
    {
        m_until = o.until.isValid() ? o.until : Clock::today();
        m_endDay = qint32(Regional::dayNumber(m_until));
        // The end year counts as one of the years: three years ending in 2024 start in 2022. Zero
        // or negative counts are taken as one year.
        m_firstYear = m_until.year() - std::max(1, o.years) + 1;
        m_startDay = qint32(Regional::dayNumber(QDate(m_firstYear, 1, 1)));
        for (const Locality& l : localities)
            m_localityWeights.push_back(l.weight);
    }

    // Writes the files in a fixed order and stops at the first failure, leaving what was already
    // written. writeMembers() fills m_numSocio and m_timelines, which later steps read. Members,
    // notes and ledger also draw from m_rng in that order, so swapping them would change the data
    // even where no step needs the other.
    bool run(Summary* summary, QString* error)
    {
        if (!writeCodeTables(m_tables))
            return fail(error, QStringLiteral("the code tables"));
        if (!writeMembers())
            return fail(error, QStringLiteral("the member files"));
        if (!writeNotes())
            return fail(error, NotaSocio::fileName);
        if (!writePhotos())
            return fail(error, FotoSocio::fileName);
        if (!writeBankTables())
            return fail(error, QStringLiteral("the bank tables"));
        if (!writeCancellations())
            return fail(error, AnulacaoSocio::fileName);
        // Internal codes run from 1 to the number of members, so that number is also the last code
        // given.
        if (!ContadorCodInt::GravarUltimoNum(m_options.members))
            return fail(error, ContadorCodInt::fileName);

        LedgerContext context;
        // Looks the number up by internal code in the table writeMembers() left, so the ledger
        // carries the numbers given after the renumbering.
        context.numSocio = [this](qint32 codInt) { return m_numSocio[size_t(codInt)]; };
        context.descricoes = m_tables.descricoes;
        context.numeracao = m_tables.numeracao;
        context.members = m_options.members;
        LedgerSummary ledger;
        if (!writeLedger(buildLedger(), context, &ledger))
            return fail(error, QStringLiteral("the account files"));
        QString what;
        // The designs are not attempted when the extras fail, so `what` is left as the failing
        // step set it.
        if (!writeMemberExtras(m_options.seed, m_until, &what) || !writeDesigns(m_tables.colectividade, &what))
            return fail(error, what);
        if (summary)
            *summary = {m_options.members, ledger.movements, ledger.settlementLines, ledger.receipts};
        return true;
    }

private:
    // Returns false so that a caller can report and leave in one statement; a null `error` drops
    // the message.
    static bool fail(QString* error, const QString& what)
    {
        if (error)
            *error = QStringLiteral("could not write %1").arg(what);
        return false;
    }

    QString date(qint32 day) const { return Regional::formatDate(Regional::dateFromDayNumber(day)); }

    // Draws a place in proportion to its weight: the weights are subtracted from the draw until it
    // falls below zero. A draw of 310 leaves 10 after the first entry's 300 and goes negative at
    // the second's 250, so index 1 is returned.
    int localityIndex()
    {
        int total = 0;
        for (int w : m_localityWeights)
            total += w;
        int r = m_rng.between(0, total - 1);
        for (size_t i = 0; i < m_localityWeights.size(); ++i)
            if ((r -= m_localityWeights[i]) < 0)
                return int(i);
        return 0;
    }

    // Fills the prefix up to nine digits and groups them in threes, whatever the prefix length:
    // "22" with 1234567 gives "221 234 567".
    QString phone(const char* prefix)
    {
        const QString p = QString::fromLatin1(prefix);
        const QString rest = p + m_rng.digits(9 - int(p.size()));
        return rest.left(3) + u' ' + rest.mid(3, 3) + u' ' + rest.mid(6);
    }

    // Age in whole years on `on`: a birthday on that day counts as reached.
    static int ageOn(const QDate& birth, const QDate& on)
    {
        // Month and day are compared as one number, 20 May being 520. Someone born on 20 May 2000
        // is 23 on 19 May 2024, since 519 is less than 520. A birthday on 29 February counts from
        // 1 March in common years.
        return on.year() - birth.year() - (on.month() * 100 + on.day() < birth.month() * 100 + birth.day() ? 1 : 0);
    }

    // A day moved off Sunday, when the association's office is closed.
    static qint32 openDay(qint32 day) { return Regional::dateFromDayNumber(day).dayOfWeek() == 7 ? day + 1 : day; }
    // The first day from `d` on that is Monday to Friday: quotas are issued then.
    static qint32 firstWorkday(QDate d)
    {
        // A Saturday moves on two days and a Sunday one. Public holidays are not considered.
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        return qint32(Regional::dayNumber(d));
    }

    // A member as drawn, before the code and the number are known: both depend on the order of
    // admission among all members.
    struct Candidate {
        FichaSocio s;
        FichaSocio2 s2;
        SubFichaSocio extra;
        // Collector's number, counted from 1; 0 means the member has none.
        double cobrador = 0;
        MemberTimeline t;
        qint32 readmitted = 0;  // the day a cancelled member came back (0: never)
    };

    // Draws one member without regard to the others. Each draw advances m_rng, so adding, removing
    // or moving one changes the rest of this member and everything drawn from m_rng afterwards.
    Candidate candidate()
    {
        const qint32 today = m_endDay;
        Candidate c;
        FichaSocio& s = c.s;
        const bool company = m_rng.chance(0.015);
        const bool female = !company && m_rng.chance(0.5);
        const int roughAge = company ? 30 : m_rng.between(4, 92);
        // The birth falls in the calendar year before the one the rough age points to, so the real
        // age is the rough age or one more. It is worked out again below because the age limits
        // need the exact figure.
        const QDate birth = QDate(m_until.year() - roughAge - 1, 1, 1).addDays(m_rng.between(0, 364));
        const int age = ageOn(birth, m_until);
        // A band of eight years plus 0 to 7 gives 0 to 39 years of membership: band 2 and 3 more
        // make 19. The cap at one year less than the age keeps a child of five at four years at
        // most.
        const int yearsMember = std::min(age - 1, m_rng.weighted({30, 25, 20, 15, 10}) * 8 + m_rng.between(0, 7));
        qint32 admission = today - qint32(yearsMember * 365.25) - m_rng.between(0, 364);
        // Nobody is admitted in the first 30 days of life, nor after the day before the last one.
        // Moving off Sunday comes last and can add a day, which still does not pass the ledger's
        // last day.
        admission = std::max(admission, qint32(Regional::dayNumber(birth)) + 30);
        admission = openDay(std::min(admission, today - 1));
        const Locality& loc = localities[localityIndex()];

        // Companies get no birth date, marital status, profession or identity card; those fields
        // keep their initial values. The birth drawn above still limits their admission date.
        if (company) {
            s.Nome = QString::fromUtf8(m_rng.pick(companies)) + u' ' + QString::fromUtf8(m_rng.pick(surnames))
                     + QStringLiteral(" & Filhos, Lda.");
            s.Sexo = QStringLiteral("Empresa");
        } else {
            const char* first = female ? m_rng.pick(femaleNames) : m_rng.pick(maleNames);
            s.Nome = QString::fromUtf8(first);
            // Second given name and second surname are optional, but a surname closes the name in
            // every case: the e-mail address is made from the first and last words.
            if (m_rng.chance(0.4))
                s.Nome += u' ' + QString::fromUtf8(female ? m_rng.pick(femaleNames) : m_rng.pick(maleNames));
            if (m_rng.chance(0.6))
                s.Nome += u' ' + QString::fromUtf8(m_rng.pick(surnames));
            s.Nome += u' ' + QString::fromUtf8(m_rng.pick(surnames));
            s.Sexo = female ? QStringLiteral("Feminino") : QStringLiteral("Masculino");
            s.DataNascimento = date(qint32(Regional::dayNumber(birth)));
            s.Naturalidade = QString::fromUtf8(localities[localityIndex()].place);
            s.Nacionalidade = m_rng.chance(0.95) ? QStringLiteral("Portuguesa") : QString::fromUtf8(m_rng.pick(nationalities));
            // Under 20 the result is single; up to 70 the draw covers the first three rows, and
            // over 70 also the widowed.
            s.EstadoCivil = QString::fromUtf8(maritalStatus[age < 20 ? 0 : m_rng.between(0, age > 70 ? 3 : 2)][female]);
            // Entries 2 and 3 are the student and the retired, given by age alone.
            const int working = m_rng.between(0, int(std::size(professions)) - 3);
            // The draw leaves room for the two reserved rows and then steps over them: 0 and 1
            // stay, 2 becomes 4, and 14 becomes 16, the last row. It applies from 22 to 65 years
            // of age.
            const int job = age < 22 ? 2 : age >= 66 ? 3 : working < 2 ? working : working + 2;
            s.Profissao = QString::fromUtf8(professions[job][female]);
            s.NumBI = QString::number(m_rng.between(5000000, 39999999));
            // Issued at most 3600 days ago and valid for 3652, about ten years, so the card runs
            // out at least 52 days after the ledger's last day.
            const qint32 issued = today - m_rng.between(30, 3600);
            s.DataEmissaoBI = date(issued);
            s.DataValidadeBI = date(issued + 3652);
            s.EmissorBI = m_rng.chance(0.7) ? QStringLiteral("República Portuguesa") : QStringLiteral("Arquivo de Identificação de Lisboa");
        }
        s.Morada = QString::fromUtf8(m_rng.pick(streets)) + QStringLiteral(", ") + QString::number(m_rng.between(1, 480))
                   + QString::fromUtf8(m_rng.pick(floors));
        s.Localidade = QString::fromLatin1(loc.zone) + u'-' + m_rng.digits(3) + u' ' + QString::fromUtf8(loc.place);
        s.DataAdmissao = date(admission);
        // The leading digit tells the kind of taxpayer: 5 for companies, 1 or 2 for persons.
        s.NIF = nif(m_rng, company ? '5' : (m_rng.chance(0.8) ? '2' : '1'));
        if (m_rng.chance(0.6))
            s.Telefone = phone(loc.phone);
        if (m_rng.chance(0.85))
            s.Telemovel = phone(m_rng.pick(mobilePrefixes));
        if (m_rng.chance(0.15))
            s.TelefoneTrabalho = phone(loc.phone);

        // In the list of weights below, the position is the category code. The zeros at 0, 2 and 5
        // keep those codes out of the plain draw: 2 and 5 are given by age, before the draw is
        // reached. Code 6 goes to companies and, with its small weight, to some persons too.
        MemberTimeline& t = c.t;
        // Juvenil is for members under 18 on the ledger's last day, and for them alone.
        t.categoria = company ? 6 : age < 18 ? 2 : age >= 65 && m_rng.chance(0.7) ? 5 : m_rng.weighted({0, 80, 0, 3, 14, 0, 3});
        s.Categoria = qint16(t.categoria);
        // All four values divide 12, which buildLedger() needs to spread the quotas over whole
        // months.
        t.periods = std::array{1, 2, 4, 12}[size_t(m_rng.weighted({68, 10, 8, 14}))];
        t.admission = admission;
        // Just those admitted more than 400 days ago can leave, which keeps the range for the
        // cancellation day from being empty.
        if (m_rng.chance(0.05) && admission < today - 400) {
            const qint32 cancelled = m_rng.between(admission + 30, today - 1);
            // About a third of those who left came back later, under a new number.
            if (m_rng.chance(0.35) && cancelled < today - 90) {
                // At least 60 days away. The test on `cancelled` above leaves more than 30 days
                // between the earliest return and the last day. Since t.cancelled stays 0, this
                // member is written as active further down.
                c.readmitted = openDay(m_rng.between(cancelled + 60, today - 1));
                t.gone = cancelled;
                t.back = c.readmitted;
            } else {
                t.cancelled = cancelled;
            }
        }
        s.Estado = t.cancelled ? FichaSocio::EstadoAnulado : FichaSocio::EstadoActivo;
        t.payer = Payer(m_rng.weighted({85, 12, 3}));
        t.insured = m_rng.chance(0.1);

        c.s2.Periodicidade = float(t.periods == 1 ? FichaSocio2::Anual : t.periods == 2 ? FichaSocio2::Semestral
                                   : t.periods == 4 ? FichaSocio2::Trimestral : FichaSocio2::Mensal);
        // A lone "@" marks a member who is to get an address; writeMembers() replaces it once the
        // code is known. The hundred spaces stand for no address and are written as they are.
        c.s2.Email = m_rng.chance(0.6) ? QStringLiteral("@") : QString(100, u' ');  // the address follows the code
        if (!company && m_rng.chance(0.3)) {
            c.extra.Campo[1] = QString::fromLatin1(m_rng.pick(bloodGroups));
            c.extra.Campo[2] = date(today - m_rng.between(0, 900));
        }
        c.cobrador = m_rng.chance(0.25) ? m_rng.between(1, int(m_tables.cobradores.size())) : 0;
        return c;
    }

    // Member numbers as an association's history leaves them: numbers follow
    // admission until a renumbering some years ago closed the gaps of those who
    // had left; later members continue from there, and a member who came back
    // got the next number then. Cancelled members keep the number they had.
    void number(std::vector<Candidate>& members)
    {
        // Expects the members sorted by admission. Numbers are not unique: if the second of three
        // early members left before the renumbering, that member keeps 2 and the third becomes 2
        // as well. The internal code is what tells members apart.
        const qint32 renumbering = m_endDay - 6 * 365;
        std::vector<std::pair<qint32, size_t>> later;  // (day, member) numbered after the renumbering
        // Shared by both passes, so the later members continue where the renumbering stopped.
        int next = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            Candidate& c = members[i];
            // A first number by order of admission. It remains for those who were away at the
            // renumbering and did not return; the others have it replaced below.
            c.s.NumSocio = QString::number(i + 1);
            // Someone who left and was back by the day of the renumbering is not counted as gone
            // and is renumbered with the rest.
            const bool goneAtRenumbering = (c.t.cancelled && c.t.cancelled < renumbering) ||
                                           (c.t.gone && c.t.gone < renumbering && c.t.back > renumbering);
            if (c.t.admission < renumbering && !goneAtRenumbering)
                c.s.NumSocio = QString::number(++next);
            else if (c.t.admission >= renumbering)
                later.push_back({c.t.admission, i});
            // A member admitted and readmitted after the renumbering is listed twice. The later
            // entry overwrites the earlier one, and the first number stays unused, as a gap.
            if (c.readmitted > renumbering)
                later.push_back({c.readmitted, i});
        }
        // Stable, so that members of the same day keep their order and the same seed gives the
        // same numbers.
        std::stable_sort(later.begin(), later.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [day, i] : later)
            members[i].s.NumSocio = QString::number(++next);
    }

    // Draws the members first, then sorts and numbers them, and at last writes five files side by
    // side. Each file gets one record per member, blank ones included, so record n belongs to
    // internal code n; skipping a record would shift all that follow.
    bool writeMembers()
    {
        std::vector<Candidate> members;
        members.reserve(size_t(m_options.members));
        for (int i = 0; i < m_options.members; ++i)
            members.push_back(candidate());
        // Internal codes are given in order of admission.
        std::stable_sort(members.begin(), members.end(),
                         [](const Candidate& a, const Candidate& b) { return a.t.admission < b.t.admission; });
        number(members);

        BlockWriter socios(FichaSocio::fileName, FichaSocio::length);
        BlockWriter socios2(FichaSocio2::fileName, FichaSocio2::length);
        BlockWriter extras(SubFichaSocio::fileName, SubFichaSocio::length);
        BlockWriter collectors(CobradorSocio::fileName, CobradorSocio::length);
        BlockWriter bankData(FichaBancaria::fileName, FichaBancaria::length);
        // One slot more than there are members: slot 0 stays empty so that the internal code can
        // be the index.
        m_numSocio.assign(members.size() + 1, QString());
        m_timelines.reserve(members.size());
        // Grows by 1 to 9 for each member who gets one, so employee numbers ascend with the
        // internal code and do not repeat.
        int employee = 10230;
        for (size_t i = 0; i < members.size(); ++i) {
            Candidate& c = members[i];
            const qint32 codInt = qint32(i + 1);
            c.s.CodInt = codInt;
            c.t.codInt = codInt;
            m_numSocio[size_t(codInt)] = c.s.NumSocio;
            if (c.s2.Email == u"@")
                c.s2.Email = ascii(c.s.Nome.section(u' ', 0, 0) + u'.' + c.s.Nome.section(u' ', -1)) + QString::number(codInt)
                             + QStringLiteral("@exemplo.pt");
            // Copied after the code is set; the list ends up in code order, which
            // writeCancellations() relies on.
            m_timelines.push_back(c.t);
            const FichaBancaria banco = bankRecord(c.s);
            // Some members who do not pay by bank have their quota deducted from
            // their pay: the payroll file finds them by their employee number.
            if (!banco.temAutorizacao() && !c.t.cancelled && c.t.categoria != 6 && m_payRng.chance(0.15))
                c.extra.Campo[0] = QString::number(employee += m_payRng.between(1, 9));
            socios.append(c.s);
            socios2.append(c.s2);
            extras.append(c.extra);
            collectors.append(CobradorSocio{double(codInt), c.cobrador, 1});
            bankData.append(banco);
        }
        return socios.finish() && socios2.finish() && extras.finish() && collectors.finish() && bankData.finish();
    }

    // About a third of the members pay by direct debit; a few of their NIBs
    // carry a wrong check digit, as typed long ago. Drawn from a generator of
    // their own, so the rest of the folder is as it was without them.
    FichaBancaria bankRecord(const FichaSocio& s)
    {
        // A member without direct debit gets this record back unfilled, and it is still written to
        // keep the file in step with the codes.
        FichaBancaria f;
        if (!m_bankRng.chance(0.35))
            return f;
        const Banco& banco = m_bankRng.pick(bancos);
        f.NomeBanco = QString::fromUtf8(banco.name);
        f.Agencia = QString::fromUtf8(m_bankRng.pick(balcoes));
        f.LocalidadeBanco = QStringLiteral("4700-000 Braga");
        f.NomeTitular = s.Nome;
        f.MoradaTitular = s.Morada;
        f.LocalidadeTitular = s.Localidade;
        f.CodBanco = QStringLiteral("%1").arg(banco.code, 4, 10, QLatin1Char('0'));
        // Within the range of branch codes that writeBankTables() gives each bank.
        f.CodBalcao = QStringLiteral("%1").arg(m_bankRng.between(1, int(std::size(balcoes))), 4, 10, QLatin1Char('0'));
        f.NumConta = m_bankRng.digits(11);
        // Computed over bank, branch and account in that order, 4 + 4 + 11 digits, so these fields
        // must be complete and padded first.
        const int digitos = nibS::DigitosNIB(f.CodBanco + f.CodBalcao + f.NumConta);
        const int errado = m_bankRng.chance(0.02) ? 1 : 0;
        // Adding 1 makes the control digits wrong on purpose in about one record in fifty; the
        // remainder by 100 keeps them at two digits.
        f.DigitosControlo = QStringLiteral("%1").arg((digitos + errado) % 100, 2, 10, QLatin1Char('0'));
        return f;
    }

    // The branch table, the return situation texts and the association's PS2 settings.
    static bool writeBankTables()
    {
        // Lists each bank with each branch name, numbering the branches from 1 again for every
        // bank.
        BlockWriter branches(BalcaoBanco::fileName, BalcaoBanco::length);
        for (const Banco& banco : bancos)
            for (size_t i = 0; i < std::size(balcoes); ++i)
                branches.append(BalcaoBanco{banco.code, QString::fromUtf8(banco.name), qint16(i + 1),
                                            QString::fromUtf8(balcoes[i]), QStringLiteral("Praça da República, 1"),
                                            QStringLiteral("4700-000 Braga")});
        // The records hold just the text, so the order of writing decides which code a text
        // answers to.
        BlockWriter texts(SituacaoMovimento::fileName, SituacaoMovimento::length);
        for (const char* t : situacoes)
            texts.append(SituacaoMovimento{QString::fromUtf8(t)});
        DefinicoesPS2 ps2;
        // The association's own account is at the first bank of the table and its first branch;
        // its control digits are computed, not typed in, and so fit the account.
        ps2.CodBanco = QStringLiteral("0035");
        ps2.CodBalcao = QStringLiteral("0001");
        ps2.NumConta = QStringLiteral("00012345678");
        ps2.DigitosControlo = QStringLiteral("%1").arg(nibS::DigitosNIB(ps2.CodBanco + ps2.CodBalcao + ps2.NumConta), 2,
                                                       10, QLatin1Char('0'));
        ps2.CodEntidadeCredora = QStringLiteral("104321");
        return branches.finish() && texts.finish() && ps2.Gravar();
    }

    // Photos of the first members (drawn portraits in "fotos"), so that the
    // photo album and listing have something to show. Drawn from the member's
    // code alone: the random sequence of everything else stays as it was.
    bool writePhotos()
    {
        // At most 40 pictures, fewer in a smaller association. With no members the step succeeds
        // without making the folder or the file.
        const int n = std::min(m_options.members, 40);
        if (n < 1)
            return true;
        if (!QDir().mkpath(QStringLiteral("fotos")))
            return false;
        RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
        for (int codInt = 1; codInt <= n; ++codInt) {
            QImage img(150, 180, QImage::Format_RGB32);
            // Steps of 47 degrees give neighbouring codes clearly different colours: code 1 has
            // hue 47 and code 8 has 16. As 47 and 360 share no factor, no hue repeats among these
            // members. The shoulders take the opposite hue to stand out.
            img.fill(QColor::fromHsv((codInt * 47) % 360, 40, 235));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromHsv((codInt * 47 + 180) % 360, 120, 120));
            // The ellipse reaches down to 230 in a picture 180 high; the part cut off by the edge
            // makes it look like shoulders.
            p.drawEllipse(QRectF(20, 120, 110, 110));
            p.setBrush(QColor(0xE8, 0xC4, 0xA0));
            p.drawEllipse(QRectF(45, 35, 60, 75));
            // The painter has to let go of the image before it is saved.
            p.end();
            const QString nome = QStringLiteral("fotos/socio%1.png").arg(codInt);
            if (!img.save(nome, "PNG"))
                return false;
            FotoSocio f;
            f.CodInt = codInt;
            // The record holds the path with a backslash, while the picture is saved through Qt
            // with a forward slash. Both must name the same file, so change them together.
            f.CaminhoFoto = QStringLiteral("fotos\\socio%1.png").arg(codInt);
            if (!fotos.write(codInt, f))
                return false;
        }
        return fotos.flush();
    }

    // The cancellation reasons and, for every cancelled member, the reason and
    // the day of the cancellation; the reason follows from the internal code,
    // so no draw of the generators changes.
    bool writeCancellations() const
    {
        static const char* const motivos[] = {"Falecimento", "Mudou de residência", "Falta de pagamento de quotas",
                                              "Desistência", "Expulsão"};
        BlockWriter reasons(CriterioAnulacao::fileName, CriterioAnulacao::length);
        for (const char* m : motivos)
            reasons.append(CriterioAnulacao{0, QString::fromUtf8(m)});
        BlockWriter records(AnulacaoSocio::fileName, AnulacaoSocio::length);
        // Members who are not cancelled get a blank record, so that the position in the file still
        // matches the internal code. That includes those who came back, whose absence is not
        // recorded here.
        for (const MemberTimeline& t : m_timelines) {
            AnulacaoSocio a;
            if (t.cancelled) {
                a.CodInt = t.codInt;
                // Reasons are numbered from 1: code 7 leaves 2 when divided by 5 and gets reason
                // 3, the unpaid quotas.
                a.CodCriterio = qint16(t.codInt % qint32(std::size(motivos)) + 1);
                a.DataAnulacao = Regional::formatDate(Regional::dateFromDayNumber(t.cancelled));
            }
            records.append(a);
        }
        return reasons.finish() && records.finish();
    }

    // A few notes about members: one for today (the main window's note alert
    // lights up), some past, some to come, one annulled.
    bool writeNotes()
    {
        const char* texts[] = {
            "Telefonou a pedir a segunda via do cartão de sócio.",
            "Entregou a declaração do IRS para o desconto na quota.\r\nVerificar na próxima Assembleia.",
            "Pretende passar a pagar por débito directo a partir do próximo semestre.",
            "Ofereceu-se para colaborar na organização da festa de São Vicente.",
            "Mudou de morada; falta confirmar o código postal.",
            "Lembrar o pagamento das quotas em atraso na próxima visita do cobrador.",
        };
        // One note per 40 members but at least four: 1000 members give 25 notes and 100 give four.
        const int count = std::max(4, m_options.members / 40);
        BlockWriter notes(NotaSocio::fileName, NotaSocio::length);
        for (int n = 1; n <= count; ++n) {
            NotaSocio note;
            note.NumReg = n;
            note.CodInt = m_rng.between(1, m_options.members);
            // From the second note on a day is drawn even where it is replaced just below; leaving
            // the draw out would change everything drawn later. For a last day of 30 June, notes
            // 4, 5 and 6 fall on the 21st, the 26th and the 1st.
            qint32 dia = n == 1 ? m_endDay : m_endDay + m_rng.between(-300, 60);
            // A second note today and three more this month, so that the agenda opens on some.
            if (n == 2)
                dia = m_endDay;
            else if (n >= 4 && n <= 6)
                dia = m_endDay - m_until.day() + 1 + (n * 5) % m_until.daysInMonth();
            note.DataNota = date(dia);
            note.TextoNota = QString::fromUtf8(texts[size_t(n) % std::size(texts)]);
            note.Estado = n == 3 ? NotaSocio::EstadoAnulada : NotaSocio::EstadoViva;
            notes.append(note);
        }
        return notes.finish();
    }

    // Stores a text in the plan once and gives the same index for it from then on, as "Quota
    // 2024/01" is shared by many members. The indexes belong to the plan they were made with, so
    // the cache cannot serve a second plan.
    qint32 textIndex(LedgerPlan& plan, const QString& text)
    {
        auto it = m_textIndex.find(text);
        if (it == m_textIndex.end())
            it = m_textIndex.insert(text, plan.addText(text));
        return *it;
    }

    // Every member's documents and payments, then all of them in date order.
    LedgerPlan buildLedger()
    {
        // Works in two passes. The first goes member by member and adds documents and payments to
        // `events`, where a payment points at its documents by event id. The second sorts the
        // events by date and turns those ids into positions in the plan.
        LedgerPlan plan;
        std::vector<PlannedMovement> events;
        std::vector<qint32> runs;  // event ids settled by payments
        events.reserve(size_t(m_options.members) * size_t(m_options.years) * 4);

        // Event ids of the current member's documents not yet settled.
        std::vector<qint32> open;
        std::vector<std::pair<qint32, PlannedMovement>> due;
        for (const MemberTimeline& t : m_timelines) {
            due.clear();
            const double quota = m_tables.categorias[t.categoria].QuotaAnual;
            // A cancelled member gets no documents after the day of cancellation.
            const qint32 last = t.cancelled ? t.cancelled : m_endDay;
            // Drops a document outside the ledger's period, before admission, after the last day
            // or during an absence; the day of return itself counts. Callers can therefore offer
            // the whole period's documents. A yearly quota is dated in January, so someone
            // admitted in March has the first one the next January.
            auto addDoc = [&](qint32 day, int code, double amount, const QString& numDoc) {
                if (day < m_startDay || day < t.admission || day > last || (t.gone && day >= t.gone && day < t.back))
                    return;
                PlannedMovement m;
                m.codInt = t.codInt;
                m.day = day;
                m.code = qint16(code);
                m.amount = amount;
                m.numDoc = textIndex(plan, numDoc);
                m.operador = qint16(m_rng.between(1, 3));
                m.annulled = m_rng.chance(0.003);
                due.push_back({day, m});
            };
            // Goes through the same test, so members admitted before the ledger begins show no
            // admission fee.
            addDoc(t.admission, 2, 15.0, QStringLiteral("Jóia ") + QString::number(Regional::dateFromDayNumber(t.admission).year()));
            for (int year = m_firstYear; year <= m_until.year(); ++year) {
                for (int k = 0; k < t.periods && quota > 0; ++k) {
                    // Spreads the quotas evenly from January: four a year fall in months 1, 4, 7
                    // and 10. A category without a quota is skipped by the loop's condition.
                    const int month = 1 + k * 12 / t.periods;
                    addDoc(firstWorkday(QDate(year, month, 1)), 1, cents(quota / t.periods),
                           QStringLiteral("Quota %1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
                }
                if (t.insured)
                    addDoc(firstWorkday(QDate(year, 3, 1)), 3, 8.5, QStringLiteral("Seguro %1").arg(year));
            }
            // A credit for a few members, dated on a day that already has one of their documents,
            // so it passes addDoc()'s test. The day is copied first because addDoc() may move the
            // contents of `due`.
            if (m_rng.chance(0.02) && !due.empty()) {
                const qint32 day = due[size_t(m_rng.between(0, int(due.size()) - 1))].first;
                addDoc(day, 21, 5.0, QStringLiteral("Desc. ") + date(day));
            }
            // Being stable, it leaves the credit, added last, behind the other documents of its
            // day.
            std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

            open.clear();
            double owed = 0;
            qint32 notBefore = 0;  // after a payment that was annulled, its documents are paid again later
            // How many open documents a payment waits for: three for monthly quotas, one or two
            // for quarterly ones, otherwise one.
            const int group = t.periods == 12 ? 3 : t.periods == 4 ? m_rng.between(1, 2) : 1;
            // Defaulters make no payment in the last 730 days, so their documents from then on
            // stay open.
            const qint32 stopPaying = t.payer == Defaulter ? m_endDay - 730 : m_endDay;
            for (size_t i = 0; i < due.size(); ++i) {
                const PlannedMovement& d = due[i].second;
                events.push_back(d);
                // An annulled document appears in the ledger but is neither owed nor settled.
                if (d.annulled)
                    continue;
                open.push_back(qint32(events.size() - 1));
                owed += CodigosDescricao::Credito(d.code) ? -d.amount : d.amount;
                const bool lastOfYear = i + 1 == due.size()
                                        || Regional::dateFromDayNumber(due[i + 1].first).year() != Regional::dateFromDayNumber(d.day).year();
                // Late payers settle once, at their last document of the year. For the others the
                // test is "at least", since documents left over from a skipped payment can push
                // the number past the group size.
                const bool time = t.payer == Late ? lastOfYear : int(open.size()) >= group;
                // No payment while credits outweigh the debts, or for a single document worth
                // nothing. The small margins absorb rounding in the sum of doubles. What is
                // skipped stays open and is carried to the next attempt.
                if (!time || owed < -0.004 || (owed < 0.005 && open.size() < 2))
                    continue;
                // Late payers pay between 15 November and 25 December, the others up to 45 days
                // after the document that completes the group; a Sunday moves to Monday.
                const qint32 payDay = openDay(std::max(notBefore,
                    t.payer == Late ? qint32(Regional::dayNumber(QDate(Regional::dateFromDayNumber(d.day).year(), 11, 15))) + m_rng.between(0, 40)
                                    : d.day + m_rng.between(0, 45)));
                // Gives up a payment that would precede its latest document, come after the payer
                // stopped, or fall more than 60 days after a cancellation. The documents remain
                // open.
                if (payDay < d.day || payDay > stopPaying || (t.cancelled && payDay > t.cancelled + 60))
                    continue;
                PlannedMovement p;
                p.codInt = t.codInt;
                p.day = payDay;
                // A drawn position from 0 to 4 becomes one of the payment codes 31 to 35.
                p.code = qint16(31 + m_rng.weighted({45, 5, 25, 15, 10}));
                p.operador = qint16(m_rng.between(1, 3));
                if (p.code == 32)
                    p.numDoc = plan.addText(m_rng.digits(8));
                // The payment names its documents as a stretch of `runs`, by start and length;
                // this start must be taken before the ids are appended.
                p.firstDoc = qint32(runs.size());
                p.docCount = qint32(open.size());
                runs.insert(runs.end(), open.begin(), open.end());
                // Now and then a payment is annulled (a cheque that bounced, a
                // mistaken posting): its documents stay open for the next one.
                p.annulled = m_rng.chance(0.015);
                events.push_back(p);
                // `open` and `owed` are left as they are, so the next payment settles these
                // documents again and their ids appear in two stretches of `runs`.
                if (p.annulled) {
                    notBefore = p.day + 1;
                    continue;
                }
                open.clear();
                owed = 0;
            }
        }

        // Date order across members; on one day documents come before payments.
        std::vector<qint32> order(events.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qint32(i);
        std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
            const PlannedMovement& x = events[size_t(a)];
            const PlannedMovement& y = events[size_t(b)];
            if (x.day != y.day)
                return x.day < y.day;
            // False sorts before true, so documents precede payments. As a payment is not dated
            // before its latest document, it ends up after everything it settles.
            return (x.docCount > 0) < (y.docCount > 0);
        });
        // The inverse of `order`, from event id to place in the plan: with order 2, 0, 1, event 2
        // has position 0, event 0 has 1 and event 1 has 2.
        std::vector<qint32> position(events.size());
        for (size_t k = 0; k < order.size(); ++k)
            position[size_t(order[k])] = qint32(k);
        plan.reserve(events.size());
        std::vector<qint32>& settled = plan.settledRuns();
        settled.reserve(runs.size());
        for (qint32 id : order) {
            PlannedMovement m = events[size_t(id)];
            if (m.docCount > 0) {
                // The old start is kept because the next line overwrites it with the start in the
                // plan's own list, which is rebuilt in date order.
                const qint32 first = m.firstDoc;
                m.firstDoc = qint32(settled.size());
                // Ids become plan positions here; raw ids would point at the wrong movements after
                // sorting.
                for (qint32 k = 0; k < m.docCount; ++k)
                    settled.push_back(position[size_t(runs[size_t(first + k)])]);
            }
            // Appending in this same order, to a plan that began without movements, is what makes
            // the computed positions true.
            plan.appendRaw(m);
        }
        return plan;
    }

    // Declared before the generators below, whose initial values read the seed from it.
    Options m_options;
    Rng m_rng;
    // Separate sequences derived from the same seed: draws for bank and payroll data do not
    // disturb m_rng.
    Rng m_bankRng{m_options.seed ^ 0x5eedba4cULL};
    Rng m_payRng{m_options.seed ^ 0xf01aULL};
    CodeTables m_tables;
    QDate m_until;
    // Last and first day of the ledger as day numbers, both included.
    qint32 m_endDay = 0, m_startDay = 0;
    int m_firstYear = 0;
    std::vector<int> m_localityWeights;
    std::vector<QString> m_numSocio;
    std::vector<MemberTimeline> m_timelines;
    QHash<QString, qint32> m_textIndex;
};

}  // namespace

// Writes into whatever folder is current, using relative names; files written before a failure
// stay there.
bool generate(const Options& options, Summary* summary, QString* error)
{
    return Generator(options).run(summary, error);
}

// Makes a complete folder or none at the target: the work is done in a temporary folder beside it,
// which gets the final name at the end. The target must not exist or must be an empty folder. The
// current folder changes for the whole process meanwhile.
bool generateFolder(const Options& options, const QString& dir, Summary* summary, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Made absolute before the current folder changes, since a relative path would then mean
    // another place. Cleaning also removes a trailing slash, without which the parent and the name
    // could not be told apart.
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(dir)));
    // Hidden and system entries count too, so a folder that merely looks empty is refused.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (target.exists() && !(target.isDir() && QDir(target.filePath()).isEmpty(everything)))
        return failed(QStringLiteral("%1 already exists and is not an empty folder").arg(dir));
    if (!QDir().mkpath(target.path()))
        return failed(QStringLiteral("cannot make the folder %1").arg(target.path()));
    // Placed beside the target so that the final step is a rename within the same parent folder
    // and not a copy.
    QTemporaryDir building(target.filePath() + QStringLiteral(".incompleta-XXXXXX"));
    if (!building.isValid())
        return failed(QStringLiteral("cannot make a folder beside %1").arg(dir));
    const QString previous = QDir::currentPath();
    Paths::setCurrent(building.path());
    const bool ok = generate(options, summary, error);
    // Restored before the result is looked at, so that a failed run also returns to the caller's
    // folder.
    Paths::setCurrent(previous);
    if (!ok)
        return false;
    // A temporary folder is created for its owner alone; the finished one takes over the
    // permissions of the folder it sits in.
    QFile::setPermissions(building.path(), QFile::permissions(target.path()));
    // An empty target has to make way for the rename. rmdir removes empty folders only, so files
    // that appeared there in the meantime are not deleted.
    if (target.exists())
        QDir().rmdir(target.filePath());
    if (!QDir().rename(building.path(), target.filePath()))
        return failed(QStringLiteral("cannot rename the finished folder to %1").arg(dir));
    // Switched off only after the rename. On the earlier returns the temporary folder is still
    // removed along with its contents when `building` goes out of scope.
    building.setAutoRemove(false);
    return true;
}

}  // namespace DemoData
