/*
 * Chooses the members who get a payment request and gathers the documents each request lists.
 * Seleccionar loads balances, collectors and second records first, then passes once over the
 * members, testing the cheap fields before decoding addresses and texts; LinhaDoSocio builds the
 * same kind of row for one member from single record reads. Side records are found by the member's
 * internal code, which is their record number, so a missing one gives an empty value.
 * DocumentosAte and DocumentosDe split pending movements at the cut-off date by different reads,
 * but both hand them to linhasDe, which sorts them and works out the balances.
 */
#include "collection/model/PedidosLote.h"

#include "collection/model/DocumentosPorLiquidar.h"
#include "collection/model/TabelaLinhas.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/listing/ConsultaSocios.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <algorithm>

namespace PedidosLote {

namespace {

// Cuts padding at the end only, blanks and zeros in any mixture, and keeps leading blanks, which
// trimmed() would remove as well.
QString semFim(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == QChar(0)))
        --n;
    return t.left(n);
}

// Fixed notation without decimals, because the default format keeps six significant digits:
// 1234567 would read "1.23457e+06".
QString codigo(double v) { return QString::number(v, 'f', 0); }

// One field of a side file for every record, indexed by record number (0 unused).
template <auto Campo, class R, class V> std::vector<V> lerTodos(V R::*)
{
    // Starts with one empty slot so that record n lands at index n. This holds because one value
    // is pushed for each record scanned, in file order; skipping a record in the callback would
    // shift the values of the members after it.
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
    // A code outside the records gives the type's zero value. With five records the vector has six
    // slots, so code 5 is read and code 6 gives 0. The range is tested on the double, before the
    // conversion to an index.
    return codInt >= 1 && codInt < double(v.size()) ? v[size_t(codInt)] : V{};
}

}  // namespace

bool EmailValido(const QString& email) { return email.contains(u'@') && email.contains(u'.'); }

QStringList Linha(const FichaSocio& s, double saldo, double cobrador, const QString& email)
{
    // The flag and the shown address come from the same test, so a row marked "0" has an empty
    // address column. The texts below must follow the order of Coluna, since the list reads and
    // sorts them by position.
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

std::vector<QStringList> Seleccionar(const Filtro& f, const Progresso& progresso, QStringList* semSaldo,
                                     QString* segundaCortada)
{
    const Saldos saldos = Saldos::DasContas();
    FichasSocios::SegundasDanificadas segundas;
    const std::vector<double> cobradores = lerTodos<&CobradorSocio::CodCobrador>(&CobradorSocio::CodCobrador);
    // The second records as bytes: an address is decoded only for a member the other bounds take.
    QByteArray segundos;
    {
        const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
        segundos.reserve(f2.size());
        // Records are appended whole and in file order, which is what lets segunda find one by
        // multiplication.
        f2.scan([&](qint64, QByteArrayView bytes) {
            segundos.append(bytes.data(), bytes.size());
            return true;
        });
    }
    const auto segunda = [&](double codInt) {
        // Record numbers start at 1, so code 3 begins at twice the record length. The test below
        // also asks that the whole record lies in the buffer, and otherwise gives an empty view.
        // The view points into segundos, which must not change after this.
        const qint64 posicao = (qint64(codInt) - 1) * FichaSocio2::length;
        return codInt >= 1 && posicao + FichaSocio2::length <= segundos.size()
                   ? QByteArrayView(segundos).sliced(posicao, FichaSocio2::length)
                   : QByteArrayView();
    };
    // A damaged second record has no address to show or send to.
    static const Projection<FichaSocio2> campoEmail(&FichaSocio2::Email);
    // A missing and a damaged record both give the empty address of a fresh FichaSocio2. Where
    // that difference matters, the caller has to test for damage itself, as the scan below does.
    const auto email = [&](double codInt) {
        FichaSocio2 s2;
        if (const QByteArrayView r = segunda(codInt); !r.isEmpty() && !segundas.danificada(qint64(codInt), r))
            campoEmail.apply(r, s2);
        return s2.Email;
    };

    // Fields needed to reject a member, decoded for each record. The one FichaSocio is reused
    // through the scan, so name, address and locality still hold an earlier member's texts until
    // textos is applied.
    static const Projection<FichaSocio> chave(&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Categoria,
                                              &FichaSocio::Estado);
    static const Projection<FichaSocio> textos(&FichaSocio::Nome, &FichaSocio::Morada, &FichaSocio::Localidade);
    std::vector<QStringList> linhas;
    const FicheiroSocios socios;
    const qint64 total = socios.recordCount();
    // Balances in cents: a member at zero is never asked to pay.
    const qint64 saldo1 = Cents::ofSum(f.saldo1), saldo2 = Cents::ofSum(f.saldo2);
    FichaSocio s;
    socios.scan([&](qint64 n, QByteArrayView bytes) {
        chave.apply(bytes, s);
        // Each way out of the callback goes through here, so that rejected members also advance
        // the progress and a stop is noticed at any record. Without a progress function the scan
        // runs to the end.
        const auto seguir = [&] { return !progresso || progresso(n, total); };
        if (!s.activo() || s.Categoria < f.categoria1 || s.Categoria > f.categoria2)
            return seguir();
        const double cobrador = em(cobradores, s.CodInt);
        // The member number is stored as text and compared by value, so "10" falls after "9" in
        // the range.
        const double numero = ConsultaSocios::Val(s.NumSocio);
        // The tests but the balance.
        const auto passa = [&](const QString& endereco) {
            return cobrador >= f.cobrador1 && cobrador <= f.cobrador2 && numero >= f.socio1 && numero <= f.socio2 &&
                   (f.email == OpcaoEmail::Todos || (f.email == OpcaoEmail::ComEmail && EmailValido(endereco)) ||
                    (f.email == OpcaoEmail::SemEmail && !endereco.contains(u'@')));
        };
        // A balance that cannot be known is in no range: he is left out and named.
        const std::optional<qint64> conhecido = saldos.de(s.CodInt).centimos();
        // Where the e-mail decides, a damaged second record leaves him out, named.
        if (f.email != OpcaoEmail::Todos && segundas.danificada(qint64(s.CodInt), segunda(s.CodInt))) {
            // The address cannot be judged here, so the other bounds are repeated without it. A
            // balance that is unknown does not exclude him, while a known one must be in range and
            // not zero.
            const bool nosLimites = cobrador >= f.cobrador1 && cobrador <= f.cobrador2 && numero >= f.socio1 &&
                                    numero <= f.socio2 &&
                                    (!conhecido || (*conhecido != 0 && *conhecido >= saldo1 && *conhecido <= saldo2));
            if (nosLimites)
                segundas.deFora(s.NumSocio.trimmed(), qint64(s.CodInt));
            // Leaves before the balance test below, so a member with both a damaged address and an
            // unknown balance is named once, in this message, and not in semSaldo as well.
            return seguir();
        }
        if (!conhecido) {
            // The pointer is tested first, which spares decoding the address when nobody asked for
            // these names.
            if (semSaldo && passa(email(s.CodInt)))
                *semSaldo << s.NumSocio.trimmed();
            return seguir();
        }
        const qint64 saldo = *conhecido;
        // Zero is refused apart from the range, since bounds such as -10 to 10 would let it in.
        if (saldo == 0 || saldo < saldo1 || saldo > saldo2)
            return seguir();
        // Looked up after the balance test, so that members already rejected cost no decoding.
        const QString endereco = email(s.CodInt);
        if (passa(endereco)) {
            // Must come before Linha, which reads the name, address and locality from s.
            textos.apply(bytes, s);
            linhas.push_back(Linha(s, Cents::euros(saldo), cobrador, endereco));
        }
        return seguir();
    });
    if (segundaCortada)
        *segundaCortada = segundas.aviso(QStringLiteral("da selecção"));
    // The internal code, column 0, takes no part in the sort.
    TabelaLinhas::Ordenar(linhas, ColNumero, ColVMail);
    return linhas;
}

std::optional<Adicao> LinhaDoSocio(double codInt)
{
    // Written as a negation so that a NaN is refused too; "codInt < 1" would let it through.
    if (!(codInt >= 1))
        return std::nullopt;
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    if (qint64(codInt) > socios.recordCount())
        return std::nullopt;
    Adicao a;
    // A member record whose texts hold zeros is none, as a lost one.
    const QByteArray registo = socios.readRecord(qint64(codInt));
    a.ficha = recordFromBytes<FichaSocio>(registo);
    if (!(a.ficha.CodInt > 0) || FichasSocios::FichaDanificada(registo))
        return std::nullopt;
    a.saldo = Saldos::DasContas({codInt}).de(codInt);
    // A damaged second record has no address: the request goes on paper.
    const RecordFile socios2(FichaSocio2::fileName, FichaSocio2::length);
    const QByteArray segunda = socios2.readRecord(qint64(codInt));
    socios2.check();
    const QString email = FichasSocios::SegundasDanificadas().danificada(qint64(codInt), segunda)
                              ? QString()
                              : recordFromBytes<FichaSocio2>(segunda).Email;
    // The row can show only a figure, so an unknown balance becomes 0 in it; a.saldo keeps the
    // difference and is what a caller must ask.
    a.linha = Linha(a.ficha, Cents::euros(a.saldo.centimos().value_or(0)),
                    DocumentosPorLiquidar::CobradorDoSocio(codInt), email);
    return a;
}

std::optional<FichaSocio> Procurar(Campo campo, const QString& texto)
{
    const QString procurado = texto.trimmed();
    std::optional<FichaSocio> achado;
    const FicheiroSocios socios;
    // Returning false ends the scan at the first match in file order. A record without a positive
    // internal code is passed over, as its record could not be read again afterwards.
    const auto visitar = [&](const QString& valor, const FichaSocio& s, bool aceita) {
        if (aceita && s.CodInt > 0 && valor.trimmed() == procurado) {
            achado = s;
            return false;
        }
        return true;
    };
    // Each case decodes just the internal code and the field compared; the lookup by number adds
    // the status, which its test needs.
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
    // The record found so far holds only the scanned fields, so the whole one is read again, with
    // the internal code as record number.
    if (achado)
        achado = socios.ficheiro().read<FichaSocio>(qint64(achado->CodInt));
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
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new field lacks its message.
    return {};
}

namespace {

// The lines of one member's documents `docs` in date order, each shown to
// the cent, with the balance after it and the total from his balance `saldo`
// less his documents `fora` that the request leaves out.
Documentos linhasDe(std::vector<MovimentoConta> docs, const std::vector<MovimentoConta>& fora, const Saldo& saldo,
                    const std::vector<QString>& descricoes)
{
    // Stable, so documents of the same day keep the order they came in. It must run before the
    // balances are worked out, because those are matched to the documents by position.
    std::stable_sort(docs.begin(), docs.end(), [](const MovimentoConta& a, const MovimentoConta& b) {
        return ValorDatas::ValorData(a.Data) < ValorDatas::ValorData(b.Data);
    });
    // With a balance of 100.00 and 30.00 of later documents in fora, the total is 70.00. If the
    // two documents listed are debits of 40.00 and 20.00, the lines then show 50.00 and 70.00.
    const std::optional<Saldos::SaldosDocumentos> saldos =
        Saldos::DosDocumentos(saldo, DocumentosPorLiquidar::Valores(docs), DocumentosPorLiquidar::Valores(fora));
    Documentos r;
    ValoresLidos valores;  // a damaged amount is counted and logged
    for (size_t k = 0; k < docs.size(); ++k) {
        const MovimentoConta& m = docs[k];
        // Descriptions are indexed by code from 1 on; a code outside the list leaves the
        // description empty and the line is still shown.
        const int c = int(m.CodDescricao);
        qint64 debito = 0, credito = 0;
        valores.centimos(m.Debito, m.Credito, debito, credito);
        // The order is that of ColunaDoc. The day number at the end repeats the date as a plain
        // number, so that it can be compared without reading the date text again.
        r.linhas.push_back({m.Data, c >= 1 && c < int(descricoes.size()) ? descricoes[size_t(c)] : QString(),
                            m.NumDoc.trimmed(), ValorMostrado(m.Debito), ValorMostrado(m.Credito),
                            saldos ? CentimosMostrados(saldos->apos[k]) : QString(),
                            QString::number(ValorDatas::ValorData(m.Data), 'f', 0)});
    }
    valores.registar(MovimentoConta::fileName);
    // Left unset when the balance is unknown, which keeps it apart from a total of zero.
    if (saldos)
        r.total = saldos->total;
    return r;
}

}  // namespace

Documentos DocumentosAte(double codInt, double limite, const std::vector<QString>& descricoes)
{
    std::vector<MovimentoConta> docs, fora;
    // A document dated on the cut-off day itself is listed. Later ones are kept apart, not
    // dropped, because their amounts must come off the balance to reach the total. A member
    // without documents still gets a result here, whereas DocumentosDe leaves him out.
    for (MovimentoConta& m : DocumentosPorLiquidar::Pendentes(codInt))
        (ValorDatas::ValorData(m.Data) <= limite ? docs : fora).push_back(std::move(m));
    return linhasDe(std::move(docs), fora, Saldos::DasContas({codInt}).de(codInt), descricoes);
}

std::unordered_map<qint64, Documentos> DocumentosDe(const std::vector<double>& codInts, double limite,
                                                    const std::vector<QString>& descricoes)
{
    struct Faixa {
        RegistosDoSocio registos;
        std::vector<MovimentoConta> docs, fora;  // up to the cut-off, and after it
    };
    // Keyed by the whole number, which gives an exact lookup for each movement of the scan.
    std::unordered_map<qint64, Faixa> socios;
    qint64 primeiro = 0, ultimo = 0;
    const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    for (const double c : codInts) {
        // Refuses codes below 1 and NaN, and skips a member already entered, so a code given twice
        // does not list his documents twice.
        if (!(c >= 1) || socios.count(qint64(c)))
            continue;
        const std::optional<RegistosDoSocio> registos =
            contas.readFields<&ContaCorrente::PrimReg, &ContaCorrente::UltReg>(qint64(c)).movimentos();
        if (!registos)
            continue;
        socios[qint64(c)] = Faixa{*registos, {}, {}};
        // Zero means that no range has been taken yet; without that case the minimum would stay at
        // 0. Ranges 10 to 50 and 5 to 20 lead to one scan from 5 to 50.
        primeiro = primeiro == 0 ? registos->primeiro : std::min(primeiro, registos->primeiro);
        ultimo = std::max(ultimo, registos->ultimo);
    }
    std::unordered_map<qint64, Documentos> r;
    // Returns before the scan, as there is no range to read while both ends are still 0.
    if (socios.empty())
        return r;
    // Decoded for each movement in the span, most likely to be rejected; the fields of resto
    // follow only for those kept. As the same m is reused, a field that linhasDe needs must be in
    // one of the two projections.
    static const Projection<MovimentoConta> chave(&MovimentoConta::CodInt, &MovimentoConta::CodDescricao,
                                                  &MovimentoConta::Pago, &MovimentoConta::Estado);
    static const Projection<MovimentoConta> resto(&MovimentoConta::NumReg, &MovimentoConta::Data,
                                                  &MovimentoConta::NumDoc, &MovimentoConta::Debito,
                                                  &MovimentoConta::Credito);
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m;
    razao.scanRange(primeiro, ultimo, [&](qint64 n, QByteArrayView bytes) {
        chave.apply(bytes, m);
        if (!m.pendente())
            return true;
        const auto s = socios.find(qint64(m.CodInt));
        // The conversion for the lookup drops decimals, so a code of 12.5 would find member 12;
        // the comparison with the key turns it away. The last test drops a movement that bears his
        // code but lies outside his own registers, such as number 7 for a range of 10 to 50.
        if (s == socios.end() || m.CodInt != double(s->first) || !s->second.registos.contem(n))
            return true;
        resto.apply(bytes, m);
        (ValorDatas::ValorData(m.Data) <= limite ? s->second.docs : s->second.fora).push_back(m);
        return true;
    });
    // Each total from the member's balance, as every other window states it.
    QList<double> comDocumentos;
    // Members whose pending documents are all later than the cut-off get no request, so their
    // balances are not asked for. The loop below uses the same condition and so finds a balance
    // for each member it handles.
    for (const auto& [c, f] : socios)
        if (!f.docs.empty())
            comDocumentos << double(c);
    const Saldos saldos = Saldos::DasContas(comDocumentos);
    for (auto& [c, f] : socios)
        if (!f.docs.empty())
            r.emplace(c, linhasDe(std::move(f.docs), f.fora, saldos.de(double(c)), descricoes));
    return r;
}

}  // namespace PedidosLote
