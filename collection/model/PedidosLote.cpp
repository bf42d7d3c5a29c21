#include "collection/model/PedidosLote.h"

#include "accounts/model/LedgerRecords.h"
#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/TabelaLinhas.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "listings/model/ConsultaSocios.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace PedidosLote {

namespace {

QString semFim(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return t.left(n);
}

QString codigo(double v) { return QString::number(v, 'f', 0); }

// One field of a side file for every record, indexed by record number (0 unused).
template <auto Campo, class R, class V> std::vector<V> lerTodos(V R::*)
{
    std::vector<V> r(1);
    const RecordFile f(R::fileName, R::length);
    r.reserve(size_t(f.recordCount()) + 1);
    f.template scanFields<Campo>([&](qint64, const R& registo) {
        r.push_back(registo.*Campo);
        return true;
    });
    return r;
}
template <class V> V em(const std::vector<V>& v, double codInt)
{
    return codInt >= 1 && codInt < double(v.size()) ? v[size_t(codInt)] : V{};
}

}  // namespace

bool EmailValido(const QString& email) { return email.contains(u'@') && email.contains(u'.'); }

QStringList Linha(const FichaSocio& s, double saldo, double cobrador, const QString& email)
{
    const bool valido = EmailValido(email);
    return {codigo(s.CodInt),
            semFim(s.NumSocio),
            semFim(s.Nome),
            semFim(s.Morada),
            semFim(s.Localidade),
            Regional::formatNumber(saldo, u"0.00"),
            codigo(cobrador),
            valido ? email.trimmed() : QString(),
            valido ? QStringLiteral("1") : QStringLiteral("0")};
}

std::vector<QStringList> Seleccionar(const Filtro& f, const Progresso& progresso)
{
    const std::vector<double> debitos = lerTodos<&ContaCorrente::TotalDebitos>(&ContaCorrente::TotalDebitos);
    const std::vector<double> creditos = lerTodos<&ContaCorrente::TotalCreditos>(&ContaCorrente::TotalCreditos);
    const std::vector<double> cobradores = lerTodos<&CobradorSocio::CodCobrador>(&CobradorSocio::CodCobrador);
    const std::vector<QString> emails = lerTodos<&FichaSocio2::Email>(&FichaSocio2::Email);

    std::vector<QStringList> linhas;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const qint64 total = socios.recordCount();
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                      &FichaSocio::Localidade, &FichaSocio::Categoria, &FichaSocio::Estado>(
        [&](qint64 n, const FichaSocio& s) {
            if (s.activo()) {
                const double numero = ConsultaSocios::Val(s.NumSocio);
                const double saldo = em(debitos, s.CodInt) - em(creditos, s.CodInt);
                const double cobrador = em(cobradores, s.CodInt);
                const QString email = em(emails, s.CodInt);
                const bool comEmail = EmailValido(email);
                const bool toma =
                    numero >= f.socio1 && numero <= f.socio2 && s.Categoria >= f.categoria1 &&
                    s.Categoria <= f.categoria2 && saldo >= f.saldo1 && saldo <= f.saldo2 && cobrador >= f.cobrador1 &&
                    cobrador <= f.cobrador2 && saldo != 0 &&
                    (f.email == OpcaoEmail::Todos || (f.email == OpcaoEmail::ComEmail && comEmail) ||
                     (f.email == OpcaoEmail::SemEmail && !email.contains(u'@')));
                if (toma)
                    linhas.push_back(Linha(s, saldo, cobrador, email));
            }
            return !progresso || progresso(n, total);
        });
    TabelaLinhas::Ordenar(linhas, ColNumero, ColVMail);
    return linhas;
}

std::optional<Adicao> LinhaDoSocio(double codInt)
{
    if (!(codInt >= 1))
        return std::nullopt;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    if (qint64(codInt) > socios.recordCount())
        return std::nullopt;
    Adicao a;
    a.ficha = socios.read<FichaSocio>(qint64(codInt));
    if (!(a.ficha.CodInt > 0))
        return std::nullopt;
    const ContaCorrente conta =
        RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(qint64(codInt));
    a.saldo = conta.saldo();
    const QString email =
        RecordFile(FichaSocio2::fileName, FichaSocio2::length).read<FichaSocio2>(qint64(codInt)).Email;
    a.linha = Linha(a.ficha, a.saldo, DocumentosPorLiquidar::CobradorDoSocio(codInt), email);
    return a;
}

std::optional<FichaSocio> Procurar(Campo campo, const QString& texto)
{
    const QString procurado = texto.trimmed();
    std::optional<FichaSocio> achado;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const auto visitar = [&](const QString& valor, const FichaSocio& s, bool aceita) {
        if (aceita && s.CodInt > 0 && valor.trimmed() == procurado) {
            achado = s;
            return false;
        }
        return true;
    };
    switch (campo) {
    case Campo::Numero:
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Estado>(
            [&](qint64, const FichaSocio& s) { return visitar(s.NumSocio, s, s.Estado == FichaSocio::EstadoActivo); });
        break;
    case Campo::BI:
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumBI>(
            [&](qint64, const FichaSocio& s) { return visitar(s.NumBI, s, true); });
        break;
    case Campo::NIF:
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NIF>(
            [&](qint64, const FichaSocio& s) { return visitar(s.NIF, s, true); });
        break;
    case Campo::Telefone:
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::Telefone>(
            [&](qint64, const FichaSocio& s) { return visitar(s.Telefone, s, true); });
        break;
    case Campo::Telemovel:
        socios.scanFields<&FichaSocio::CodInt, &FichaSocio::Telemovel>(
            [&](qint64, const FichaSocio& s) { return visitar(s.Telemovel, s, true); });
        break;
    }
    if (achado)
        achado = socios.read<FichaSocio>(qint64(achado->CodInt));
    return achado;
}

QString NaoAtribuido(Campo campo)
{
    switch (campo) {
    case Campo::Numero: return QStringLiteral("Nº de Sócio não atribuido.");
    case Campo::BI: return QStringLiteral("Nº de B.I não atribuido.");
    case Campo::NIF: return QStringLiteral("Nº de Contribuinte não atribuido.");
    case Campo::Telefone: return QStringLiteral("Nº de Telefone não atribuido.");
    case Campo::Telemovel: return QStringLiteral("Nº de Telemóvel não atribuido.");
    }
    return {};
}

Documentos DocumentosAte(double codInt, double limite, const std::vector<QString>& descricoes)
{
    Documentos r;
    const std::vector<MovimentoConta> docs = DocumentosPorLiquidar::Pendentes(
        codInt, [&](const MovimentoConta& m) { return ValorDatas::ValorData(m.Data) <= limite; });
    for (const MovimentoConta& m : docs) {
        const int c = int(m.CodDescricao);
        const double dia = ValorDatas::ValorData(m.Data);
        r.linhas.push_back({m.Data, c >= 1 && c < int(descricoes.size()) ? descricoes[size_t(c)] : QString(),
                            m.NumDoc.trimmed(), DocumentosPorLiquidar::Valor(m.Debito),
                            DocumentosPorLiquidar::Valor(m.Credito), QString(), QString::number(dia, 'f', 0)});
    }
    std::stable_sort(r.linhas.begin(), r.linhas.end(), [](const QStringList& a, const QStringList& b) {
        return a[DocDia].toDouble() < b[DocDia].toDouble();
    });
    // Summed from the texts shown, as the user reads them.
    double soma = 0;
    for (QStringList& l : r.linhas) {
        soma += Regional::parseNumber(l[DocDebito]).value_or(0) - Regional::parseNumber(l[DocCredito]).value_or(0);
        l[DocSaldo] = DocumentosPorLiquidar::Valor(soma);
    }
    r.total = soma;
    return r;
}

}  // namespace PedidosLote
