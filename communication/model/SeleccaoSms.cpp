#include "communication/model/SeleccaoSms.h"

#include "accounts/model/DadosColectividade.h"
#include "accounts/model/LedgerRecords.h"
#include "communication/model/NumerosSms.h"
#include "core/files/RecordFile.h"
#include "members/model/FichaSocio.h"
#include "platform/regional/Regional.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace SeleccaoSms {

namespace {

Linha linhaDe(const FichaSocio& s, const QString& telemovel, bool valido, double saldo)
{
    Linha l;
    l.codInt = s.CodInt;
    l.numSocio = s.NumSocio;
    while (l.numSocio.endsWith(u' '))
        l.numSocio.chop(1);
    l.nome = s.Nome;
    while (l.nome.endsWith(u' '))
        l.nome.chop(1);
    l.telemovel = telemovel;
    l.valido = valido;
    l.saldo = saldo;
    return l;
}

double saldoDe(const RecordFile& contas, double codInt)
{
    const auto c = contas.readFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(qint64(codInt));
    return c.TotalDebitos - c.TotalCreditos;
}

bool numeroEntre(const QString& numSocio, double de, double ate)
{
    // Plain digits between blanks, as member numbers are written, read at
    // once; anything else as the regional reading has it.
    qsizetype i = 0, fim = numSocio.size();
    while (i < fim && numSocio[i] == u' ')
        ++i;
    while (fim > i && numSocio[fim - 1] == u' ')
        --fim;
    double valor = 0;
    bool digitos = fim > i && fim - i <= 15;
    for (qsizetype k = i; digitos && k < fim; ++k) {
        const char16_t c = numSocio[k].unicode();
        digitos = c >= u'0' && c <= u'9';
        valor = valor * 10 + (c - u'0');
    }
    if (!digitos) {
        const std::optional<double> n = FichasSocios::ValorNumSocio(numSocio);
        if (!n)
            return false;
        valor = *n;
    }
    return valor >= de && valor <= ate;
}

// The date of a birth date text "dd-mm-yyyy" (the day, month and year only).
std::optional<QDate> dataNascimento(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 10 || t[2] != u'-' || t[5] != u'-')
        return std::nullopt;
    bool okd = false, okm = false, oka = false;
    const int d = t.left(2).toInt(&okd), m = t.mid(3, 2).toInt(&okm), a = t.mid(6, 4).toInt(&oka);
    if (!okd || !okm || !oka || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // 29 February is allowed in any year of birth text only when that year had it.
    const QDate data(a, m, d);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QDate noAno(const QDate& nascimento, int ano)
{
    if (nascimento.month() == 2 && nascimento.day() == 29 && !QDate::isLeapYear(ano))
        return QDate(ano, 2, 28);
    return QDate(ano, nascimento.month(), nascimento.day());
}

}  // namespace

QList<Linha> Consultar(const Criterios& c, const std::function<bool(qint64, qint64)>& progresso)
{
    QList<Linha> linhas;
    // The three per-member files are read whole first (a few megabytes for a
    // hundred thousand members): one scan each instead of a read per member.
    std::vector<double> saldos, cobradores;
    std::vector<bool> comEmail;
    RecordFile(ContaCorrente::fileName, ContaCorrente::length)
        .scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>([&](qint64 n, const ContaCorrente& r) {
            saldos.resize(size_t(n) + 1);
            saldos[size_t(n)] = r.TotalDebitos - r.TotalCreditos;
            return true;
        });
    RecordFile(CobradorSocio::fileName, CobradorSocio::length)
        .scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& r) {
            cobradores.resize(size_t(n) + 1);
            cobradores[size_t(n)] = r.CodCobrador;
            return true;
        });
    if (c.soSemEmail) {
        // Only whether an address is there: its bytes are looked at, not decoded.
        const RecordFile emails(FichaSocio2::fileName, FichaSocio2::length);
        emails.scan([&](qint64 n, QByteArrayView r) {
            comEmail.resize(size_t(n) + 1);
            bool algum = false;
            for (qsizetype i = 0; i < 100 && !algum; ++i)
                algum = r[i] != ' ' && r[i] != '\0';
            comEmail[size_t(n)] = algum;
            return true;
        });
    }
    const auto de = [](const auto& v, double codInt) {
        const auto i = size_t(codInt);
        return codInt >= 0 && i < v.size() ? v[i] : typename std::decay_t<decltype(v)>::value_type{};
    };
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = std::max<qint64>(0, socios.ProximoRegisto() - 1);
    linhas.reserve(qsizetype(std::min<qint64>(registos, 1'000'000)));
    // The tests read a few fields of every record; the name is decoded only
    // for the members listed.
    const Projection<FichaSocio> testes(&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Categoria,
                                        &FichaSocio::Telemovel, &FichaSocio::Estado);
    const Projection<FichaSocio> nome(&FichaSocio::Nome);
    FichaSocio s;
    socios.scan([&](qint64 n, QByteArrayView bytes) {
        testes.apply(bytes, s);
        const auto passa = [&] {
            if (!s.activo() || !numeroEntre(s.NumSocio, c.socioDe, c.socioAte))
                return false;
            if (s.Categoria < c.categoriaDe || s.Categoria > c.categoriaAte)
                return false;
            const double cobrador = de(cobradores, s.CodInt);
            if (cobrador < c.cobradorDe || cobrador > c.cobradorAte)
                return false;
            const double saldo = de(saldos, s.CodInt);
            if (saldo < c.saldoDe || saldo > c.saldoAte)
                return false;
            if (!NumerosSms::Listavel(s.Telemovel))
                return false;
            return !c.soSemEmail || !de(comEmail, s.CodInt);
        };
        if (passa()) {
            nome.apply(bytes, s);
            const QString limpo = NumerosSms::Limpar(s.Telemovel);
            linhas.append(linhaDe(s, limpo, NumerosSms::Valido(limpo), de(saldos, s.CodInt)));
        }
        return !progresso || progresso(n, registos);
    });
    return linhas;
}

std::optional<QDate> ProximoAniversario(const QString& nascimento, const QDate& de, const QDate& ate)
{
    const std::optional<QDate> n = dataNascimento(nascimento);
    if (!n || !de.isValid() || !ate.isValid())
        return std::nullopt;
    for (int ano = de.year(); ano <= ate.year(); ++ano) {
        const QDate d = noAno(*n, ano);
        if (d >= de && d <= ate)
            return d;
        if (d > ate)
            break;
    }
    return std::nullopt;
}

QString Carimbo(const QDate& aniversario, const QDate& hoje)
{
    if (aniversario == hoje)
        return {};
    return aniversario.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("160500");
}

QList<Linha> ConsultarAniversarios(const CriteriosAniversario& c, const QDate& hoje)
{
    QList<Linha> linhas;
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Telemovel,
                      &FichaSocio::DataNascimento, &FichaSocio::Estado>([&](qint64, const FichaSocio& s) {
        if (!s.activo() || !numeroEntre(s.NumSocio, c.socioDe, c.socioAte) || !NumerosSms::Listavel(s.Telemovel))
            return true;
        const std::optional<QDate> dia = ProximoAniversario(s.DataNascimento, c.de, c.ate);
        if (!dia)
            return true;
        const QString limpo = NumerosSms::Limpar(s.Telemovel);
        Linha l = linhaDe(s, limpo, NumerosSms::Valido(limpo), saldoDe(contas, s.CodInt));
        l.aniversario = *dia;
        l.nascimento = s.DataNascimento.trimmed();
        l.idade = dia->year() - l.nascimento.mid(6, 4).toInt();
        l.carimbo = Carimbo(*dia, hoje);
        linhas.append(l);
        return true;
    });
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha& a, const Linha& b) { return a.aniversario < b.aniversario; });
    return linhas;
}

std::optional<Linha> Manual(double codInt)
{
    if (codInt <= 0)
        return std::nullopt;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const auto s =
        socios.readFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Telemovel>(
            qint64(codInt));
    if (!NumerosSms::ValidoManual(s.Telemovel))
        return std::nullopt;
    QString telemovel = s.Telemovel;
    while (telemovel.endsWith(u' '))
        telemovel.chop(1);
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    return linhaDe(s, telemovel, true, saldoDe(contas, codInt));
}

std::optional<Correccao> SairData(const QString& caixa, const QDate& hoje)
{
    const std::optional<QDate> d = Regional::parseDate(caixa.trimmed());
    if (d && *d >= hoje)
        return std::nullopt;
    return Correccao{Regional::formatDate(hoje), DataAnterior};
}

std::optional<Correccao> SairDataFinal(const QString& primeira, const QString& segunda, const QDate& hoje)
{
    const std::optional<QDate> a = Regional::parseDate(primeira.trimmed());
    const std::optional<QDate> b = Regional::parseDate(segunda.trimmed());
    if (!a || !b || a->daysTo(*b) <= 30)
        return std::nullopt;
    return Correccao{Regional::formatDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth())), MaisDe30Dias};
}

QString MensagemAniversario()
{
    const RecordFile f(DadosColectividade::fileName, DadosColectividade::length);
    return f.readFields<&DadosColectividade::Nome>(1).Nome.trimmed() +
           QStringLiteral(" deseja-lhe um feliz aniversário.");
}

}  // namespace SeleccaoSms
