#include "tools/demodata/DemoGenerator.h"

#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tools/demodata/CodeTables.h"
#include "tools/demodata/LedgerPlan.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <random>

namespace DemoData {
namespace {

class Rng {
public:
    explicit Rng(quint64 seed) : m_g(seed) {}
    int between(int lo, int hi) { return lo + int(m_g() % quint64(hi - lo + 1)); }
    bool chance(double p) { return double(m_g() >> 11) * 0x1.0p-53 < p; }
    template <class T, size_t N> const T& pick(const T (&items)[N]) { return items[m_g() % N]; }
    // An index by weights.
    template <size_t N> int weighted(const int (&weights)[N])
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = between(0, total - 1);
        for (size_t i = 0; i < N; ++i)
            if ((r -= weights[i]) < 0)
                return int(i);
        return 0;
    }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

private:
    std::mt19937_64 m_g;
};

struct Locality {
    const char* zone;
    const char* place;
    const char* phone;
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

const char* femaleNames[] = {"Maria", "Ana", "Joana", "Sofia", "Beatriz", "Inês", "Mariana", "Catarina", "Rita",
                             "Margarida", "Carolina", "Leonor", "Matilde", "Teresa", "Helena", "Isabel", "Patrícia",
                             "Sandra", "Cláudia", "Fernanda", "Rosa", "Luísa", "Marta", "Raquel", "Diana", "Filipa",
                             "Susana", "Carla", "Paula", "Alice", "Lúcia", "Conceição", "Graça", "Fátima"};
const char* maleNames[] = {"João", "José", "António", "Manuel", "Francisco", "Pedro", "Rui", "Miguel", "Tiago",
                           "Diogo", "Luís", "Carlos", "Paulo", "Jorge", "Nuno", "Ricardo", "Bruno", "André",
                           "Rafael", "Gonçalo", "Duarte", "Tomás", "Afonso", "Martim", "Vasco", "Fernando",
                           "Joaquim", "Artur", "Sérgio", "Hugo", "Albano", "Domingos", "Armando", "Vítor"};
const char* surnames[] = {"Silva", "Santos", "Ferreira", "Pereira", "Oliveira", "Costa", "Rodrigues", "Martins",
                          "Jesus", "Sousa", "Fernandes", "Gonçalves", "Gomes", "Lopes", "Marques", "Alves",
                          "Almeida", "Ribeiro", "Pinto", "Carvalho", "Teixeira", "Moreira", "Correia", "Mendes",
                          "Nunes", "Soares", "Vieira", "Monteiro", "Cardoso", "Rocha", "Neves", "Coelho", "Cruz",
                          "Cunha", "Pires", "Ramos", "Reis", "Simões", "Antunes", "Matos", "Fonseca", "Machado",
                          "Araújo", "Barbosa", "Tavares", "Lourenço", "Castro", "Figueiredo", "Azevedo", "Freitas",
                          "Magalhães", "Sampaio", "Brandão", "Faria", "Macedo", "Peixoto", "Veloso", "Esteves"};
const char* streets[] = {"Rua de Santo António", "Avenida da República", "Rua do Comércio", "Travessa da Fonte",
                         "Largo do Rossio", "Rua Dr. Manuel de Arriaga", "Rua 25 de Abril", "Avenida da Liberdade",
                         "Rua das Flores", "Rua da Igreja", "Rua Nova", "Rua do Sol", "Rua de São Vicente",
                         "Rua Dom Afonso Henriques", "Rua da Boavista", "Rua dos Bombeiros Voluntários",
                         "Avenida Central", "Rua do Souto", "Praceta Gil Vicente", "Rua Camilo Castelo Branco",
                         "Rua Padre António Vieira", "Bairro da Misericórdia", "Rua do Campo", "Rua da Escola"};
const char* floors[] = {"", "", "", ", R/C", ", 1º Esq.", ", 1º Dto.", ", 2º Esq.", ", 2º Dto.", ", 3º Frente", ", 4º Trás"};
const char* professions[][2] = {{"Professor", "Professora"}, {"Engenheiro", "Engenheira"}, {"Estudante", "Estudante"},
                                {"Reformado", "Reformada"}, {"Comerciante", "Comerciante"}, {"Enfermeiro", "Enfermeira"},
                                {"Médico", "Médica"}, {"Electricista", "Cabeleireira"}, {"Contabilista", "Contabilista"},
                                {"Empregado de Escritório", "Empregada de Escritório"}, {"Motorista", "Costureira"},
                                {"Agricultor", "Agricultora"}, {"Advogado", "Advogada"}, {"Operário Fabril", "Operária Fabril"},
                                {"Cozinheiro", "Cozinheira"}, {"Mecânico", "Administrativa"}, {"Bancário", "Bancária"}};
const char* maritalStatus[][2] = {{"Solteiro", "Solteira"}, {"Casado", "Casada"}, {"Divorciado", "Divorciada"}, {"Viúvo", "Viúva"}};
const char* nationalities[] = {"Brasileira", "Cabo-verdiana", "Angolana", "Espanhola", "Francesa", "Ucraniana"};
const char* companies[] = {"Construções", "Transportes", "Padaria", "Farmácia", "Papelaria", "Restaurante", "Oficina"};
const char* mobilePrefixes[] = {"91", "93", "96", "92"};
const char* bloodGroups[] = {"A+", "A-", "B+", "O+", "O-", "AB+"};

double cents(double v) { return std::round(v * 100) / 100; }

// A taxpayer number with its check digit.
QString nif(Rng& rng, char first)
{
    QString n = QChar(QLatin1Char(first)) + rng.digits(7);
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (n[i].unicode() - u'0') * (9 - i);
    const int check = 11 - sum % 11;
    return n + QChar(u'0' + (check >= 10 ? 0 : check));
}

QString ascii(QString s)
{
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : s)
        if (c.unicode() < 128 && c != u' ')
            out += c.toLower();
    return out;
}

enum Payer { Good, Late, Defaulter };

struct MemberTimeline {
    qint32 codInt = 0;
    int categoria = 1;
    int periods = 1;       // quotas a year
    qint32 admission = 0;  // day numbers
    qint32 cancelled = 0;  // 0: active
    Payer payer = Good;
    bool insured = false;
};

class Generator {
public:
    Generator(const Options& o) : m_options(o), m_rng(o.seed), m_tables(CodeTables::demo())
    {
        m_until = o.until.isValid() ? o.until : Clock::today();
        m_endDay = qint32(Regional::dayNumber(m_until));
        m_firstYear = m_until.year() - std::max(1, o.years) + 1;
        m_startDay = qint32(Regional::dayNumber(QDate(m_firstYear, 1, 1)));
        for (const Locality& l : localities)
            m_localityWeights.push_back(l.weight);
    }

    bool run(Summary* summary, QString* error)
    {
        if (!writeCodeTables(m_tables))
            return fail(error, QStringLiteral("the code tables"));
        if (!writeMembers())
            return fail(error, QStringLiteral("the member files"));
        if (!ContadorCodInt::GravarUltimoNum(m_options.members))
            return fail(error, ContadorCodInt::fileName);

        LedgerContext context;
        context.numSocio = [this](qint32 codInt) { return m_numSocio[size_t(codInt)]; };
        context.descricoes = m_tables.descricoes;
        context.numeracao = m_tables.numeracao;
        context.members = m_options.members;
        LedgerSummary ledger;
        if (!writeLedger(buildLedger(), context, &ledger))
            return fail(error, QStringLiteral("the account files"));
        if (summary)
            *summary = {m_options.members, ledger.movements, ledger.settlementLines, ledger.receipts};
        return true;
    }

private:
    static bool fail(QString* error, const QString& what)
    {
        if (error)
            *error = QStringLiteral("could not write %1").arg(what);
        return false;
    }

    QString date(qint32 day) const { return Regional::formatDate(Regional::dateFromDayNumber(day)); }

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

    QString phone(const char* prefix)
    {
        const QString p = QString::fromLatin1(prefix);
        const QString rest = p + m_rng.digits(9 - int(p.size()));
        return rest.left(3) + u' ' + rest.mid(3, 3) + u' ' + rest.mid(6);
    }

    bool writeMembers()
    {
        BlockWriter socios(FichaSocio::fileName, FichaSocio::length);
        BlockWriter socios2(FichaSocio2::fileName, FichaSocio2::length);
        BlockWriter extras(SubFichaSocio::fileName, SubFichaSocio::length);
        BlockWriter collectors(CobradorSocio::fileName, CobradorSocio::length);
        const qint32 today = m_endDay;
        m_numSocio.assign(size_t(m_options.members) + 1, QString());
        m_timelines.reserve(size_t(m_options.members));
        for (qint32 codInt = 1; codInt <= m_options.members; ++codInt) {
            const bool company = m_rng.chance(0.015);
            const bool female = !company && m_rng.chance(0.5);
            const int age = company ? 30 : m_rng.between(4, 92);
            const QDate until = m_until;
            const QDate birth = QDate(until.year() - age - 1, 1, 1).addDays(m_rng.between(0, 364));
            const int yearsMember = std::min(age - 1, m_rng.weighted({30, 25, 20, 15, 10}) * 8 + m_rng.between(0, 7));
            qint32 admission = today - qint32(yearsMember * 365.25) - m_rng.between(0, 364);
            admission = std::max(admission, qint32(Regional::dayNumber(birth)) + 30);
            admission = std::min(admission, today);
            const Locality& loc = localities[localityIndex()];

            FichaSocio s;
            s.CodInt = codInt;
            s.NumSocio = m_numSocio[size_t(codInt)] = QString::number(codInt);
            if (company) {
                s.Nome = QString::fromUtf8(m_rng.pick(companies)) + u' ' + QString::fromUtf8(m_rng.pick(surnames))
                         + QStringLiteral(" & Filhos, Lda.");
                s.Sexo = QStringLiteral("Empresa");
            } else {
                const char* first = female ? m_rng.pick(femaleNames) : m_rng.pick(maleNames);
                s.Nome = QString::fromUtf8(first);
                if (m_rng.chance(0.4))
                    s.Nome += u' ' + QString::fromUtf8(female ? m_rng.pick(femaleNames) : m_rng.pick(maleNames));
                if (m_rng.chance(0.6))
                    s.Nome += u' ' + QString::fromUtf8(m_rng.pick(surnames));
                s.Nome += u' ' + QString::fromUtf8(m_rng.pick(surnames));
                s.Sexo = female ? QStringLiteral("Feminino") : QStringLiteral("Masculino");
                s.DataNascimento = date(qint32(Regional::dayNumber(birth)));
                s.Naturalidade = QString::fromUtf8(localities[localityIndex()].place);
                s.Nacionalidade = m_rng.chance(0.95) ? QStringLiteral("Portuguesa") : QString::fromUtf8(m_rng.pick(nationalities));
                s.EstadoCivil = QString::fromUtf8(maritalStatus[age < 20 ? 0 : m_rng.between(0, age > 70 ? 3 : 2)][female]);
                // Entries 2 and 3 are the student and the retired, given by age alone.
                const int working = m_rng.between(0, int(std::size(professions)) - 3);
                const int job = age < 22 ? 2 : age >= 66 ? 3 : working < 2 ? working : working + 2;
                s.Profissao = QString::fromUtf8(professions[job][female]);
                s.NumBI = QString::number(m_rng.between(5000000, 39999999));
                const qint32 issued = today - m_rng.between(30, 3600);
                s.DataEmissaoBI = date(issued);
                s.DataValidadeBI = date(issued + 3652);
                s.EmissorBI = m_rng.chance(0.7) ? QStringLiteral("República Portuguesa") : QStringLiteral("Arquivo de Identificação de Lisboa");
            }
            s.Morada = QString::fromUtf8(m_rng.pick(streets)) + QStringLiteral(", ") + QString::number(m_rng.between(1, 480))
                       + QString::fromUtf8(m_rng.pick(floors));
            s.Localidade = QString::fromLatin1(loc.zone) + u'-' + m_rng.digits(3) + u' ' + QString::fromUtf8(loc.place);
            s.DataAdmissao = date(admission);
            s.NIF = nif(m_rng, company ? '5' : (m_rng.chance(0.8) ? '2' : '1'));
            if (m_rng.chance(0.6))
                s.Telefone = phone(loc.phone);
            if (m_rng.chance(0.85))
                s.Telemovel = phone(m_rng.pick(mobilePrefixes));
            if (m_rng.chance(0.15))
                s.TelefoneTrabalho = phone(loc.phone);

            MemberTimeline t;
            t.codInt = codInt;
            t.categoria = company ? 6 : age < 18 ? 2 : age >= 65 && m_rng.chance(0.7) ? 5 : m_rng.weighted({0, 80, 0, 3, 14, 0, 3});
            s.Categoria = qint16(t.categoria);
            t.periods = std::array{1, 2, 4, 12}[size_t(m_rng.weighted({68, 10, 8, 14}))];
            t.admission = admission;
            if (m_rng.chance(0.03) && admission < today - 60)
                t.cancelled = m_rng.between(admission + 30, today);
            s.Estado = t.cancelled ? FichaSocio::EstadoAnulado : FichaSocio::EstadoActivo;
            t.payer = Payer(m_rng.weighted({85, 12, 3}));
            t.insured = m_rng.chance(0.1);
            m_timelines.push_back(t);
            socios.append(s);

            FichaSocio2 s2;
            if (m_rng.chance(0.6))
                s2.Email = ascii(s.Nome.section(u' ', 0, 0) + u'.' + s.Nome.section(u' ', -1)) + QString::number(codInt)
                           + QStringLiteral("@exemplo.pt");
            else
                s2.Email = QString(100, u' ');
            s2.Periodicidade = float(t.periods == 1 ? FichaSocio2::Anual : t.periods == 2 ? FichaSocio2::Semestral
                                     : t.periods == 4 ? FichaSocio2::Trimestral : FichaSocio2::Mensal);
            socios2.append(s2);

            SubFichaSocio extra;
            if (!company && m_rng.chance(0.3)) {
                extra.Campo[0] = QString::fromLatin1(m_rng.pick(bloodGroups));
                extra.Campo[1] = date(today - m_rng.between(0, 900));
            }
            extras.append(extra);

            CobradorSocio c;
            c.CodInt = codInt;
            c.CodCobrador = m_rng.chance(0.25) ? m_rng.between(1, int(m_tables.cobradores.size())) : 0;
            collectors.append(c);
        }
        return socios.finish() && socios2.finish() && extras.finish() && collectors.finish();
    }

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
        LedgerPlan plan;
        std::vector<PlannedMovement> events;
        std::vector<qint32> runs;  // event ids settled by payments
        events.reserve(size_t(m_options.members) * size_t(m_options.years) * 4);

        std::vector<qint32> open;
        std::vector<std::pair<qint32, PlannedMovement>> due;
        for (const MemberTimeline& t : m_timelines) {
            due.clear();
            const double quota = m_tables.categorias[t.categoria].QuotaAnual;
            const qint32 last = t.cancelled ? t.cancelled : m_endDay;
            auto addDoc = [&](qint32 day, int code, double amount, const QString& numDoc) {
                if (day < m_startDay || day < t.admission || day > last)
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
            addDoc(t.admission, 2, 15.0, QStringLiteral("Jóia ") + QString::number(Regional::dateFromDayNumber(t.admission).year()));
            for (int year = m_firstYear; year <= m_until.year(); ++year) {
                for (int k = 0; k < t.periods && quota > 0; ++k) {
                    const int month = 1 + k * 12 / t.periods;
                    addDoc(qint32(Regional::dayNumber(QDate(year, month, 1))), 1, cents(quota / t.periods),
                           QStringLiteral("Quota %1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
                }
                if (t.insured)
                    addDoc(qint32(Regional::dayNumber(QDate(year, 3, 1))), 3, 8.5, QStringLiteral("Seguro %1").arg(year));
            }
            if (m_rng.chance(0.02) && !due.empty()) {
                const qint32 day = due[size_t(m_rng.between(0, int(due.size()) - 1))].first;
                addDoc(day, 21, 5.0, QStringLiteral("Desc. ") + date(day));
            }
            std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

            open.clear();
            double owed = 0;
            const int group = t.periods == 12 ? 3 : t.periods == 4 ? m_rng.between(1, 2) : 1;
            const qint32 stopPaying = t.payer == Defaulter ? m_endDay - 730 : m_endDay;
            for (size_t i = 0; i < due.size(); ++i) {
                const PlannedMovement& d = due[i].second;
                events.push_back(d);
                if (d.annulled)
                    continue;
                open.push_back(qint32(events.size() - 1));
                owed += CodigosDescricao::Credito(d.code) ? -d.amount : d.amount;
                const bool lastOfYear = i + 1 == due.size()
                                        || Regional::dateFromDayNumber(due[i + 1].first).year() != Regional::dateFromDayNumber(d.day).year();
                const bool time = t.payer == Late ? lastOfYear : int(open.size()) >= group;
                if (!time || owed < -0.004 || (owed < 0.005 && open.size() < 2))
                    continue;
                const qint32 payDay = t.payer == Late ? qint32(Regional::dayNumber(QDate(Regional::dateFromDayNumber(d.day).year(), 11, 15))) + m_rng.between(0, 40)
                                                      : d.day + m_rng.between(0, 45);
                if (payDay < d.day || payDay > stopPaying || (t.cancelled && payDay > t.cancelled + 60))
                    continue;
                PlannedMovement p;
                p.codInt = t.codInt;
                p.day = payDay;
                p.code = qint16(31 + m_rng.weighted({45, 5, 25, 15, 10}));
                p.operador = qint16(m_rng.between(1, 3));
                if (p.code == 32)
                    p.numDoc = plan.addText(m_rng.digits(8));
                p.firstDoc = qint32(runs.size());
                p.docCount = qint32(open.size());
                runs.insert(runs.end(), open.begin(), open.end());
                events.push_back(p);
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
            return (x.docCount > 0) < (y.docCount > 0);
        });
        std::vector<qint32> position(events.size());
        for (size_t k = 0; k < order.size(); ++k)
            position[size_t(order[k])] = qint32(k);
        plan.reserve(events.size());
        std::vector<qint32>& settled = plan.settledRuns();
        settled.reserve(runs.size());
        for (qint32 id : order) {
            PlannedMovement m = events[size_t(id)];
            if (m.docCount > 0) {
                const qint32 first = m.firstDoc;
                m.firstDoc = qint32(settled.size());
                for (qint32 k = 0; k < m.docCount; ++k)
                    settled.push_back(position[size_t(runs[size_t(first + k)])]);
            }
            plan.appendRaw(m);
        }
        return plan;
    }

    Options m_options;
    Rng m_rng;
    CodeTables m_tables;
    QDate m_until;
    qint32 m_endDay = 0, m_startDay = 0;
    int m_firstYear = 0;
    std::vector<int> m_localityWeights;
    std::vector<QString> m_numSocio;
    std::vector<MemberTimeline> m_timelines;
    QHash<QString, qint32> m_textIndex;
};

}  // namespace

bool generate(const Options& options, Summary* summary, QString* error)
{
    return Generator(options).run(summary, error);
}

}  // namespace DemoData
