#include "bank/model/FicheiroPS2.h"

#include "bank/model/DefinicoesPS2.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace FicheiroPS2 {
namespace {

// Writes the records straight into the file's bytes, sized beforehand for
// every row: a list holds tens of thousands of rows. Each step works on a local
// pointer: a byte written through the member could be the member itself, so
// the compiler would reload it after every byte.
class Registos {
public:
    explicit Registos(qint64 linhas) : m_bytes(linhas * (Comprimento + 2), Qt::Uninitialized), m_p(m_bytes.data()) {}

    Registos& bytes(QByteArrayView b)
    {
        m_p = std::copy(b.begin(), b.end(), m_p);
        return *this;
    }
    // Windows-1252, left-aligned in `largura` and filled with blanks.
    Registos& texto(QStringView t, int largura)
    {
        const qsizetype n = std::min<qsizetype>(t.size(), largura);
        const char16_t* s = t.utf16();
        char* p = m_p;
        for (qsizetype i = 0; i < n; ++i)
            p[i] = s[i] < 0x80 ? char(s[i]) : Cp1252::encodeChar(QChar(s[i]));
        m_p = std::fill_n(p + n, largura - n, ' ');
        return *this;
    }
    // Right-aligned in `largura` and filled with zeros; `v` is not negative.
    // Two digits come out of each division: half as many to wait for.
    Registos& numero(qint64 v, int largura)
    {
        char* const p = m_p;
        auto u = quint64(v);
        int i = largura;
        for (; i >= 2; i -= 2, u /= 100) {
            const auto dois = unsigned(u % 100);
            p[i - 2] = char('0' + dois / 10);
            p[i - 1] = char('0' + dois % 10);
        }
        if (i == 1)
            p[0] = char('0' + u % 10);
        m_p = p + largura;
        return *this;
    }
    void fim() { bytes("\r\n"); }

    // The bytes written (a refused row took no room).
    QByteArray ficheiro()
    {
        m_bytes.truncate(m_p - m_bytes.constData());
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    char* m_p;
};

bool soDigitos(QStringView t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The header as typed: its fields are neither cut nor filled, but the reference.
std::optional<QByteArray> cabecalho(const DadosOperacao& d)
{
    const std::optional<QDate> data = Regional::parseDate(d.DataOperacao.trimmed());
    if (!data)
        return std::nullopt;
    const QByteArray linha = Cp1252::encode(QStringLiteral("PS21") + d.Operacao.left(2) + QStringLiteral("000")
                                            + d.CodBanco + d.CodBalcao + d.NumConta + d.DigitosControlo + d.CodMoeda
                                            + data->toString(QStringLiteral("yyyyMMdd"))
                                            + d.RefOperacao.left(20).leftJustified(20, u' ') + QString(19, u'0'));
    if (linha.size() != Comprimento)
        return std::nullopt;
    return linha;
}

Resultado recusa(const QString& texto) { return {{}, texto}; }

}  // namespace

QString SemDefinicoes(const DadosOperacao& dados)
{
    DefinicoesPS2 d;
    d.CodBanco = dados.CodBanco;
    d.CodBalcao = dados.CodBalcao;
    d.NumConta = dados.NumConta;
    d.DigitosControlo = dados.DigitosControlo;
    d.CodEntidadeCredora = dados.CodEntidadeCredora;
    const QString falta = d.EmFalta(true);
    if (falta.isEmpty())
        return {};
    return QStringLiteral("O ficheiro não foi criado: esta pasta de dados não tem %1. O banco só aceita o ficheiro "
                          "com o N.I.B. da colectividade e o código da entidade credora, e só com eles se confere o "
                          "seu retorno. Indique-os em \"Dados da colectividade e da Transferência\", ao abrir esta "
                          "janela, e seleccione os sócios de novo.")
        .arg(falta);
}

Resultado Construir(const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas)
{
    if (QString falta = SemDefinicoes(dados); !falta.isEmpty())
        return recusa(falta);
    const std::optional<QByteArray> inicio = cabecalho(dados);
    // The operation code goes into every record: it must be two characters too.
    if (!inicio || dados.Operacao.size() < 2)
        return recusa(MensagemCabecalho);
    const QStringView operacao = QStringView(dados.Operacao).first(2);

    // One pass checks each accepted row, writes it and counts it into the
    // trailer's totals (the rows written, as the list's totals count them): the
    // first row refused in the list's order gives the message, and only then
    // the total is judged. Room is made for every row.
    Registos r(qint64(linhas.size()) + 2);
    r.bytes(*inicio).fim();
    DebitosDirectos::Totais totais;
    for (const LinhaDebito& l : linhas) {
        if (!l.aceite())
            continue;
        if (l.NIB.size() != 21 || !soDigitos(l.NIB))
            return recusa(MensagemNIB);
        if (l.Valor < DebitosDirectos::ValorMinimo || l.Valor > DebitosDirectos::ValorMaximo)
            return recusa(QStringLiteral("O valor a debitar ao sócio Nº %1 tem de estar entre 0,01 e 99.999.999.999,99")
                              .arg(l.NumSocio));
        r.bytes("PS22").texto(operacao, 2).bytes("000").texto(l.NIB, 21).numero(l.Valor, 13);
        r.texto(l.RefEmpresa, 20).texto(l.RefTransferencia, 15).bytes("00").fim();
        totais.contar(l);
    }
    if (totais.ValorTotal > DebitosDirectos::ValorMaximo)
        return recusa(QStringLiteral("O valor total a cobrar não pode passar de 99.999.999.999,99"));
    r.bytes("PS29").texto(operacao, 2).numero(0, 9).numero(totais.NumMovimentos, 14).numero(totais.ValorTotal, 13);
    r.numero(0, 38).fim();
    return {r.ficheiro(), {}};
}

QString Exportar(const QString& nomeFicheiro, const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas)
{
    // The settings and the header are judged before the name, the rows after it.
    if (QString falta = SemDefinicoes(dados); !falta.isEmpty())
        return falta;
    const Resultado r = Construir(dados, linhas);
    if (r.recusa == MensagemCabecalho)
        return r.recusa;
    if (nomeFicheiro.trimmed().isEmpty())
        return {};
    if (!r.recusa.isEmpty())
        return r.recusa;
    if (const Failure f = saveWholeFile(nomeFicheiro, r.bytes); f)
        return f.text + QStringLiteral(" Nada foi alterado.");
    return {};
}

}  // namespace FicheiroPS2
