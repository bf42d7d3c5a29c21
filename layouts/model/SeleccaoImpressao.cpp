#include "layouts/model/SeleccaoImpressao.h"

#include "core/files/FieldBytes.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImagensDoTrabalho.h"
#include "core/records/LedgerRecords.h"
#include "layouts/model/ContadorImpressao.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QSet>
#include <array>
#include <cstring>

namespace SeleccaoImpressao {

namespace {

// The lowest CodDescricao taken as a payment: a movement with 30 is passed over, one with 31
// counts.
constexpr float PrimeiroPagamento = 31;

// A "dd-mm-yyyy" date as a number that orders like the date (yyyymmdd); 0 when it is not one.
int ordemData(const QString& t)
{
    // The length is tested first, as the two separators are then read by position.
    if (t.size() < 10 || t[2] != u'-' || t[5] != u'-')
        return 0;
    bool d = false, m = false, a = false;
    const int dia = QStringView(t).mid(0, 2).toInt(&d), mes = QStringView(t).mid(3, 2).toInt(&m),
              ano = QStringView(t).mid(6, 4).toInt(&a);
    // "05-03-2024" gives 20240305; "31-02-2024" has the right shape but is no calendar day, and
    // gives 0.
    return d && m && a && QDate(ano, mes, dia).isValid() ? ano * 10000 + mes * 100 + dia : 0;
}

// Turns "05-03-2024" into "2024-03-05", which sorts as text in date order; text that is no valid
// date is kept, trimmed.
QString anoMesDia(const QString& data)
{
    if (ordemData(data))
        return data.mid(6, 4) + u'-' + data.mid(3, 2) + u'-' + data.left(2);
    return data.trimmed();
}

// The per-member files may be shorter than the member file, so an index outside the vector gives
// an empty value (0, blank or false) instead of reading past its end.
template <class V> auto em(const std::vector<V>& v, qint64 i) -> V
{
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : V{};
}

// Unlike trimmed(), leaves leading blanks and takes off only the space character.
QString semEspacosFinais(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// The per-member records a row shows, read for one member or for all at once.
struct Extras {
    double cobrador = 0;
    ContadorImpressao contador;
    QString foto;
};

// Cells are known by position alone, so one inserted in the middle shifts those after it. With
// `soFinais` the number, name and address texts keep their leading blanks; the photo and mobile
// number are trimmed at both ends either way. The photo gives two cells: whether it can be read,
// and its path.
QStringList linhaDe(qint64 codInt, const FichaSocio& s, const Extras& e, const TabelasConta& t,
                    bool soFinais, const QString& email)
{
    auto texto = [soFinais](const QString& v) { return soFinais ? semEspacosFinais(v) : v.trimmed(); };
    const QString foto = e.foto.trimmed();
    QStringList l;
    l.reserve(Colunas);
    l << QString::number(codInt) << texto(s.NumSocio) << texto(s.Nome) << texto(s.Morada) << texto(s.Localidade)
      << t.saldo(codInt).mostrado(u"0.00") << QString::number(e.cobrador) << TextoUltImpressao(e.contador.UltImpressao)
      << QString::number(e.contador.NumImpressoes)
      << (ImagensDoTrabalho::legivel(foto) ? QStringLiteral("Sim") : QStringLiteral("Não")) << t.ultimoPagamento(codInt)
      << foto << s.Telemovel.trimmed() << email;
    return l;
}

}  // namespace

// A `codInt` above 0 limits both the balances and the payments to that member; otherwise the pass
// serves all of them.
TabelasConta TabelasConta::Ler(const QDate& hoje, qint64 codInt)
{
    TabelasConta t;
    t.m_saldos = Saldos::DoDiario(hoje, 0, codInt > 0 ? QList<double>{double(codInt)} : QList<double>{});
    // The last payment from the record's bytes: a ledger holds millions of
    // movements, so a member's last payment date is kept as its bytes and
    // shown once the pass is over.
    using Data = std::array<char, 10>;
    const FieldBytes data(&MovimentoConta::Data), codigo(&MovimentoConta::CodInt),
        descricao(&MovimentoConta::CodDescricao), estado(&MovimentoConta::Estado);
    // Runs parallel to the rows of m_ultimos: index i is the same member in both.
    std::vector<Data> ultimos(t.m_ultimos.linhas().size());
    // Tells a member with no payment from one whose date bytes were stored, so that untouched
    // bytes are not decoded below.
    std::vector<bool> pagou(ultimos.size());
    const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
    f.scan([&](qint64, QByteArrayView r) {
        const double cod = codigo.f64(r);
        // The tests work on the raw bytes, so no movement is decoded into a record just to be
        // passed over.
        if (estado.f32(r) != MovimentoConta::EstadoValido || (codInt > 0 && cod != double(codInt)) ||
            descricao.f32(r) < PrimeiroPagamento)
            return true;
        const QString* c = t.m_ultimos.em(cod);
        if (!c)
            return true;
        // The row's distance from the first one is its index, which relies on the rows lying in
        // one contiguous block.
        const size_t i = size_t(c - t.m_ultimos.linhas().data());
        // Each later payment overwrites the one before, so the date kept is that of the last
        // payment in file order, not the greatest date.
        std::memcpy(ultimos[i].data(), data.stored(r).data(), ultimos[i].size());
        pagou[i] = true;
        return true;
    });
    // Comes before the decoding, so that a scan cut short by an error does not pass for a complete
    // one.
    f.check();
    for (size_t i = 0; i < pagou.size(); ++i)
        if (pagou[i])
            t.m_ultimos.linhas()[i] = anoMesDia(RecordReader::decodeText(QByteArrayView(ultimos[i].data(), 10)));
    return t;
}

QString TabelasConta::ultimoPagamento(qint64 codInt) const { return m_ultimos.valor(double(codInt)); }

QString NaoEncontrado(Procura p)
{
    switch (p) {
    case Procura::NumSocio: return QStringLiteral("Nº de Sócio não atribuido.");
    case Procura::BI: return QStringLiteral("Nº de B.I não atribuido.");
    case Procura::NIF: return QStringLiteral("Nº de Contribuinte não atribuido.");
    case Procura::Telefone: return QStringLiteral("Nº de Telefone não atribuido.");
    case Procura::Telemovel: return QStringLiteral("Nº de Telemóvel não atribuido.");
    }
    return {};
}

// Gives the first active member, in file order, whose field matches, or nothing. Only the stored
// field is trimmed: `texto` must come without blanks around it, or it matches no one.
std::optional<FichaSocio> Procurar(Procura p, const QString& texto)
{
    std::optional<FichaSocio> achado;
    const FicheiroSocios f;
    f.scanRecords([&](qint64, const FichaSocio& s) {
        if (!s.activo())
            return true;
        const QString* campo = nullptr;
        switch (p) {
        case Procura::NumSocio: campo = &s.NumSocio; break;
        case Procura::BI: campo = &s.NumBI; break;
        case Procura::NIF: campo = &s.NIF; break;
        case Procura::Telefone: campo = &s.Telefone; break;
        case Procura::Telemovel: campo = &s.Telemovel; break;
        }
        if (campo->trimmed() != texto)
            return true;
        achado = s;
        // Returning false ends the scan at the first match.
        return false;
    });
    // Without this a file that could not be read would look like a number not assigned to anyone.
    f.ficheiro().check();
    return achado;
}

QString TextoUltImpressao(const QString& ultImpressao) { return ultImpressao.trimmed(); }

// Each file is read at record `codInt` and checked before the next is opened. Whether the member
// is active is not tested here, and the e-mail cell is left empty.
QStringList Linha(qint64 codInt, const QString& fileInf, const TabelasConta& tabelas)
{
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const FichaSocio s = socios.read<FichaSocio>(codInt);
    socios.check();
    Extras e;
    const RecordFile cobradores(CobradorSocio::fileName, CobradorSocio::length);
    e.cobrador = cobradores.readFields<&CobradorSocio::CodCobrador>(codInt).CodCobrador;
    cobradores.check();
    const RecordFile contadores(ContadoresImpressao::Ficheiro(fileInf), ContadorImpressao::length);
    e.contador = contadores.read<ContadorImpressao>(codInt);
    contadores.check();
    const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    e.foto = fotos.readFields<&FotoSocio::CaminhoFoto>(codInt).CaminhoFoto;
    fotos.check();
    return linhaDe(codInt, s, e, tabelas, false, {});
}

int Periodicidade(const QString& fileInf)
{
    static const QString modos[] = {QStringLiteral("SocQuotaAnual"), QStringLiteral("SocQuotaSemestral"),
                                    QStringLiteral("SocQuotaTrimestral"), QStringLiteral("SocQuotaMensal")};
    for (int i = 0; i < 4; ++i)
        if (fileInf == modos[i])
            return i + 1;
    return 0;
}

QString SemQuota(const QString& fileInf)
{
    // Skips the 8 letters of "SocQuota", so "SocQuotaAnual" leaves "Anual"; meant for names that
    // begin that way.
    return QStringLiteral("Não existem sócios com quota ") + fileInf.mid(8) + QStringLiteral(" definidas na ficha.");
}

namespace {

// One field of every record of a per-member file, by record number.
template <auto Campo, class R = typename RecordFieldsDetail::MemberOf<decltype(Campo)>::Record>
auto todos(const QString& ficheiro)
{
    using T = typename RecordFieldsDetail::MemberOf<decltype(Campo)>::Type;
    std::vector<T> v;
    const RecordFile f(ficheiro, R::length);
    v.reserve(size_t(f.recordCount()) + 1);
    // Record numbers start at 1, so an empty element fills place 0 and record n lands at v[n]. The
    // scan must therefore add one element for every record, skipping none.
    v.emplace_back();
    f.template scanFields<Campo>([&](qint64, const R& r) {
        v.push_back(r.*Campo);
        return true;
    });
    f.check();
    return v;
}

// The e-mail and periodicity of every second record, by record number, in
// one pass; a damaged record (FichasSocios::SegundasDanificadas) has neither,
// and is marked.
struct Segundas {
    // The three vectors start with a filler at place 0 and grow together, so one index serves them
    // all.
    std::vector<QString> emails{{}};
    std::vector<float> periodicidades{0};
    std::vector<quint8> danificadas{0};
};
Segundas segundas(const FichasSocios::SegundasDanificadas& juizo)
{
    Segundas v;
    static const Projection<FichaSocio2> campos(&FichaSocio2::Email, &FichaSocio2::Periodicidade);
    const RecordFile f(FichaSocio2::fileName, FichaSocio2::length);
    const size_t registos = size_t(f.recordCount()) + 1;
    v.emails.reserve(registos);
    v.periodicidades.reserve(registos);
    v.danificadas.reserve(registos);
    FichaSocio2 r;
    f.scan([&](qint64 n, QByteArrayView bytes) {
        const bool danificada = juizo.danificada(n, bytes);
        // The record is reused between calls; clearing it keeps a damaged one from showing the
        // e-mail of the member before.
        r = {};
        if (!danificada)
            campos.apply(bytes, r);
        v.emails.push_back(r.Email);
        v.periodicidades.push_back(r.Periodicidade);
        v.danificadas.push_back(danificada);
        return true;
    });
    f.check();
    return v;
}

std::vector<ContadorImpressao> contadores(const QString& fileInf)
{
    // Starts with one blank counter, so that record n is found at v[n].
    std::vector<ContadorImpressao> v(1);
    const RecordFile f(ContadoresImpressao::Ficheiro(fileInf), ContadorImpressao::length);
    f.scanRecords<ContadorImpressao>([&](qint64, const ContadorImpressao& c) {
        v.push_back(c);
        return true;
    });
    f.check();
    return v;
}

}  // namespace

// The side files are read whole before the member pass, which then only looks values up instead of
// opening records for each member. The rows follow the order of the member file.
QList<QStringList> Todos(const Filtro& filtro, const QString& fileInf, const QDate& hoje, const Progresso& progresso,
                         QStringList* semSaldo, QString* segundaCortada)
{
    // One judge serves the whole job: it marks damaged records while they are read, collects the
    // members left out because of them, and words the warning at the end.
    FichasSocios::SegundasDanificadas juizo;
    const TabelasConta tabelas = TabelasConta::Ler(hoje);
    const std::vector<double> cobradores = todos<&CobradorSocio::CodCobrador>(CobradorSocio::fileName);
    const Segundas segundasFichas = segundas(juizo);
    const std::vector<QString> fotos = todos<&FotoSocio::CaminhoFoto>(FotoSocio::fileName);
    const std::vector<ContadorImpressao> contados = contadores(fileInf);
    const int periodicidade = Periodicidade(fileInf);
    // The limits are turned into whole cents so that the balance is compared exactly, without
    // decimal fractions.
    const qint64 saldoDe = Cents::ofSum(filtro.saldoDe), saldoAte = Cents::ofSum(filtro.saldoAte);

    QList<QStringList> linhas;
    const FicheiroSocios socios;
    const qint64 total = socios.recordCount();
    // Only the fields named here are filled in `s`; a new test below or a new cell in linhaDe that
    // uses another field must add it to the list.
    socios.scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Morada,
                      &FichaSocio::Localidade, &FichaSocio::Categoria, &FichaSocio::Telemovel, &FichaSocio::Estado>(
        [&](qint64 n, const FichaSocio& s) {
            if (progresso)
                progresso(n, total);
            if (!s.activo())
                return true;
            // A member number that gives no value counts as 0, so he passes only when the range
            // starts at 0 or below.
            const double numero = FichasSocios::ValorNumSocio(s.NumSocio).value_or(0);
            if (numero < filtro.socioDe || numero > filtro.socioAte)
                return true;
            if (s.Categoria < filtro.categoriaDe || s.Categoria > filtro.categoriaAte)
                return true;
            const qint64 c = qint64(s.CodInt);
            // A balance that cannot be known is in no range: he is named once the other tests take him.
            const std::optional<qint64> saldo = tabelas.saldo(c).centimos();
            const bool semSaldoConhecido = !saldo;
            if (saldo && (*saldo < saldoDe || *saldo > saldoAte))
                return true;
            Extras e;
            e.cobrador = em(cobradores, c);
            if (e.cobrador < filtro.cobradorDe || e.cobrador > filtro.cobradorAte)
                return true;
            e.foto = em(fotos, c);
            // A damaged second record (cut at the file's end, or its texts
            // holding zeros) has no e-mail or periodicity: where they decide,
            // he is left out and named.
            const QString email = em(segundasFichas.emails, c).trimmed();
            // The vector has no mark for a member beyond the last second record, so the judge is
            // asked again by his number, with no bytes.
            const bool danificada = em(segundasFichas.danificadas, c) || juizo.danificada(c, {});
            // The damage matters only where the lost data would decide: in a periodicity mode, or
            // when members without e-mail are wanted and a readable photo has not already let him
            // in.
            const bool desconhecida =
                danificada && (periodicidade ||
                               (filtro.semEmail && !(filtro.comFoto && ImagensDoTrabalho::legivel(e.foto.trimmed()))));
            if (desconhecida) {
                juizo.deFora(s.NumSocio.trimmed(), c);
                return true;
            }
            // In a periodicity mode this test stands alone: the e-mail and photo filters are not
            // looked at.
            if (periodicidade) {
                if (em(segundasFichas.periodicidades, c) != float(periodicidade))
                    return true;
            } else if (filtro.semEmail || filtro.comFoto) {
                // The two filters add up rather than narrow: with both on, a member with an e-mail
                // but a readable photo is kept, and so is one with neither e-mail nor photo. An
                // e-mail counts only if it holds "@".
                const bool semEmail = filtro.semEmail && !email.contains(u'@');
                const QString foto = e.foto.trimmed();
                if (!semEmail && !(filtro.comFoto && ImagensDoTrabalho::legivel(foto)))
                    return true;
            }
            if (semSaldoConhecido) {
                if (semSaldo)
                    *semSaldo << s.NumSocio.trimmed();
                return true;
            }
            e.contador = em(contados, c);
            linhas << linhaDe(c, s, e, tabelas, true, email);
            return true;
        });
    // A failed scan must be noticed before the warning and the rows are handed over, or a partial
    // selection would look whole.
    socios.ficheiro().check();
    if (segundaCortada)
        *segundaCortada = juizo.aviso(QStringLiteral("da selecção"));
    return linhas;
}

// Codes 7, 3, 7 give two rows, 7 and then 3: a repeated code keeps its first place. The ledger is
// read once for the whole list, while Linha opens the member's own files again for each code.
QList<QStringList> DoFicheiro(const QList<qint64>& codigos, const QString& fileInf, const QDate& hoje)
{
    const TabelasConta tabelas = TabelasConta::Ler(hoje);
    QList<QStringList> linhas;
    QSet<qint64> lido;
    for (const qint64 c : codigos) {
        if (lido.contains(c))
            continue;
        lido.insert(c);
        linhas << Linha(c, fileInf, tabelas);
    }
    return linhas;
}

}  // namespace SeleccaoImpressao
