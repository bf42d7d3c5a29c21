#include "core/search/PesquisaSocios.h"

#include "core/files/FieldBytes.h"
#include "core/files/RecordFile.h"
#include "core/print/Impressao.h"
#include "core/records/FichaSocio.h"
#include "core/search/ProcurarTextos.h"
#include "core/text/PrimUltNome.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace PesquisaSocios {

namespace {

// Skips the measure of a text that cannot be wider than its column: its width
// is at most the sum of its characters' widths (kerning only narrows a text),
// taken with a margin. Texts come as their stored bytes: each byte is one
// character, so the sum is taken without decoding them.
class Medidor {
public:
    explicit Medidor(const Medida& medida) : m_medida(medida)
    {
        for (int b = 0; b < 256; ++b)
            m_larguras[size_t(b)] = m_medida(QString(Cp1252::decodeChar(static_cast<unsigned char>(b))));
    }

    // The width of the text of `cp1252` when it could exceed `largura`; otherwise 0.
    double medirSeMaisLargo(QByteArrayView cp1252, double largura)
    {
        if (cp1252.isEmpty() || limite(cp1252) <= largura)
            return 0;
        // Texts met again (a common name, a locality) are measured once.
        const QByteArray texto = cp1252.toByteArray();
        auto it = m_medidos.constFind(texto);
        if (it == m_medidos.cend())
            it = m_medidos.insert(texto, m_medida(Cp1252::decode(cp1252)));
        return *it;
    }

private:
    double limite(QByteArrayView cp1252) const
    {
        // Four sums side by side: one sum would wait for each addition in turn.
        const auto* b = reinterpret_cast<const unsigned char*>(cp1252.data());
        const qsizetype n = cp1252.size();
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            s0 += m_larguras[b[i]];
            s1 += m_larguras[b[i + 1]];
            s2 += m_larguras[b[i + 2]];
            s3 += m_larguras[b[i + 3]];
        }
        for (; i < n; ++i)
            s0 += m_larguras[b[i]];
        return (s0 + s1 + s2 + s3) * 1.02 + 15;
    }

    const Medida& m_medida;
    std::array<double, 256> m_larguras;  // of each character of the code page
    QHash<QByteArray, double> m_medidos;
};

// The trimmed e-mails of "socsave2.dbf" by record, as stored bytes in one buffer;
// none for a damaged record.
class Emails {
public:
    Emails()
    {
        const RecordFile f2(FichaSocio2::fileName, FichaSocio2::length);
        const qint64 n = std::max<qint64>(0, f2.recordCount());
        m_inicios.reserve(size_t(n) + 1);
        m_inicios.push_back(0);
        static const FieldBytes email(&FichaSocio2::Email);
        // A damaged record (cut at the file's end, or its texts holding zeros)
        // shows no address: a text cut short reads as another, sound one.
        const FichasSocios::SegundasDanificadas juizo;
        f2.scan([&](qint64 k, QByteArrayView r) {
            if (!juizo.danificada(k, r))
                m_bytes.append(email.trimmed(r));
            m_inicios.push_back(quint32(m_bytes.size()));
            return true;
        });
    }
    // The e-mail of record `registo` (1 is the first), empty beyond the file.
    QByteArrayView doRegisto(qint64 registo) const
    {
        if (registo < 1 || size_t(registo) >= m_inicios.size())
            return {};
        const quint32 inicio = m_inicios[size_t(registo) - 1];
        return QByteArrayView(m_bytes).sliced(inicio, m_inicios[size_t(registo)] - inicio);
    }

private:
    QByteArray m_bytes;
    std::vector<quint32> m_inicios;
};

// A damaged CodInt too large for a record number reads as none.
qint64 numeroRegisto(double codInt) { return codInt < 0x1p53 ? qint64(std::nearbyint(codInt)) : 0; }

}  // namespace

QString VerData()
{
    const QFileInfo f(Paths::resolve(FichaSocio::fileName));
    if (FileAccess::entry(f.filePath()).missing())
        return {};
    return f.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss.zzz")) + u' ' + QString::number(f.size());
}

Medida MedidaImpressora()
{
    return [](const QString& texto) {
        return Impressao::LarguraTextoImpressora(texto, QStringLiteral("Arial"), 10, 0) * 567;
    };
}

PackedRows LerSocios(Larguras& larguras, const Medida& medida, QString* aviso)
{
    const Emails emails;
    Medidor medidor(medida);
    auto alargar = [&](QByteArrayView texto, double& largura) {
        if (const double m = medidor.medirSeMaisLargo(texto, largura); largura < m)
            largura = m;
    };
    static const FieldBytes codIntCampo(&FichaSocio::CodInt), estado(&FichaSocio::Estado),
        numSocio(&FichaSocio::NumSocio), nome(&FichaSocio::Nome), morada(&FichaSocio::Morada),
        localidade(&FichaSocio::Localidade);
    PackedRows linhas;
    linhas.setCols(ColunasLista);
    const RecordFile f(FichaSocio::fileName, FichaSocio::length);
    const qint64 registos = std::max<qint64>(0, f.recordCount());
    linhas.reserve(int(std::min<qint64>(registos, INT_MAX)), registos * 64);
    // The cells go as UTF-8 straight from the stored bytes to the store.
    PackedRows::RowWriter linha = linhas.appendRowsInPlace();
    QList<qint64> danificadas;
    f.scan([&](qint64 n, QByteArrayView r) {
        const double cod = codIntCampo.f64(r);
        if (!(cod > 0 && estado.i16(r) == FichaSocio::EstadoActivo))
            return true;
        if (FichasSocios::FichaDanificada(r)) {
            danificadas << n;
            return true;
        }
        const qint64 codInt = numeroRegisto(cod);
        const std::array<QByteArrayView, 4> textos = {numSocio.trimmed(r), nome.trimmed(r), morada.trimmed(r),
                                                      localidade.trimmed(r)};
        const QByteArrayView email = emails.doRegisto(codInt);
        linha.nextRow(3 * (textos[0].size() + textos[1].size() + textos[2].size() + textos[3].size() + email.size()) +
                      24);
        for (const QByteArrayView& t : textos)
            linha.cellFromCp1252(t);
        if (double(codInt) == cod) {
            char* d = linha.room(24);
            linha.done(std::to_chars(d, d + 24, codInt).ptr);
        } else {  // a damaged CodInt that is no whole number, as the window always wrote it
            linha.cell(QString::number(cod, 'f', 0).toLatin1());
        }
        linha.cellFromCp1252(email);
        alargar(textos[1], larguras.nome);
        alargar(textos[2], larguras.morada);
        alargar(textos[3], larguras.localidade);
        if (const double m = medidor.medirSeMaisLargo(email, larguras.emailResultados); larguras.emailResultados < m) {
            larguras.emailLista = m;
            larguras.emailResultados = m + 500;
        }
        return true;
    });
    linha.finish();
    if (aviso)
        *aviso = FichasSocios::AvisoRegistosDanificados(f, danificadas, QStringLiteral("da pesquisa de sócios"));
    return linhas;
}

bool ConsultaValida(const QString& consulta) { return consulta > QStringLiteral(" "); }

std::optional<quint32> Resultado::cor(Campo campo) const
{
    if (!inicio)
        return std::nullopt;
    return campo == Campo::Nome && pontuacao == 1 ? CorInicioFraca : CorInicio;
}

std::vector<Resultado> Procurar(Campo campo, const QString& consulta, const TextosMaiusculos& maiusculas,
                                const std::function<QString(int)>& texto)
{
    std::vector<Resultado> achados;
    if (!ConsultaValida(consulta))
        return achados;
    const QString pergunta = ProcurarTextos::Maiusculas(consulta);
    const QString primeiraPalavra = PrimUltNome::PrimeiroNome(pergunta);
    for (size_t i = 0; i < maiusculas.size(); ++i) {
        const QString& t = maiusculas[i];
        const int pontuacao = ProcurarTextos::PontuacaoMaiusculas(pergunta, t);
        if (pontuacao <= 0)
            continue;
        const bool inicio = campo == Campo::Nome ? PrimUltNome::PrimeiroNome(t).startsWith(primeiraPalavra)
                                                 : t.startsWith(pergunta);
        const int bonus = inicio && campo != Campo::Nome ? 10 : 0;
        const int linha = int(i) + 1;
        achados.push_back({linha, pontuacao + bonus, inicio, (inicio ? QStringLiteral("   ") : QString()) + texto(linha)});
    }
    // The order the grid's generic sort gives the rank key and the tie-break text together.
    std::vector<QString> chaves(achados.size());
    for (size_t i = 0; i < achados.size(); ++i)
        chaves[i] = achados[i].chave();
    const std::vector<int> ordem =
        GridRules::sortOrder(0, int(achados.size()) - 1, 0, 1, GridRules::SortGenericAscending,
                             [&](int r, int c) { return c == 0 ? chaves[size_t(r)] : achados[size_t(r)].desempate; });
    std::vector<Resultado> ordenados;
    ordenados.reserve(achados.size());
    for (int i : ordem)
        ordenados.push_back(std::move(achados[size_t(i)]));
    return ordenados;
}

bool NumeroValido(const QString& numero)
{
    const std::optional<double> v = Regional::parseNumber(numero);
    return v && *v > 0;
}

int LinhaDoNumero(const QString& numero, int linhas, const std::function<QString(int)>& numeroDaLinha)
{
    for (int i = 1; i <= linhas; ++i)
        if (numeroDaLinha(i) == numero)
            return i;
    return 0;
}

}  // namespace PesquisaSocios
