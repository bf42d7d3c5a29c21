#include "bank/model/FicheiroPS2.h"

#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace FicheiroPS2 {
namespace {

// Writes the records straight into the file's bytes, sized beforehand: a list
// holds tens of thousands of rows.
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
        t = t.first(std::min<qsizetype>(t.size(), largura));
        for (QChar c : t)
            *m_p++ = c.unicode() < 0x80 ? char(c.unicode()) : Cp1252::encodeChar(c);
        m_p = std::fill_n(m_p, largura - t.size(), ' ');
        return *this;
    }
    // Right-aligned in `largura` and filled with zeros; `v` is not negative.
    Registos& numero(qint64 v, int largura)
    {
        for (char* d = m_p + largura - 1; d >= m_p; --d, v /= 10)
            *d = char('0' + v % 10);
        m_p += largura;
        return *this;
    }
    void fim() { bytes("\r\n"); }

    QByteArray ficheiro() const
    {
        Q_ASSERT(m_p == m_bytes.constData() + m_bytes.size());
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

Resultado Construir(const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas)
{
    const std::optional<QByteArray> inicio = cabecalho(dados);
    // The operation code goes into every record: it must be two characters too.
    if (!inicio || dados.Operacao.size() < 2)
        return recusa(MensagemCabecalho);
    const QStringView operacao = QStringView(dados.Operacao).first(2);

    for (const LinhaDebito& l : linhas) {
        if (!l.aceite())
            continue;
        if (l.NIB.size() != 21 || !soDigitos(l.NIB))
            return recusa(MensagemNIB);
        if (l.Valor < DebitosDirectos::ValorMinimo || l.Valor > DebitosDirectos::ValorMaximo)
            return recusa(QStringLiteral("O valor a debitar ao sócio Nº %1 tem de estar entre 0,01 e 99.999.999.999,99")
                              .arg(l.NumSocio));
    }
    const DebitosDirectos::Totais totais = DebitosDirectos::Somar(linhas);
    if (totais.ValorTotal > DebitosDirectos::ValorMaximo)
        return recusa(QStringLiteral("O valor total a cobrar não pode passar de 99.999.999.999,99"));

    Registos r(totais.NumMovimentos + 2);
    r.bytes(*inicio).fim();
    for (const LinhaDebito& l : linhas) {
        if (!l.aceite())
            continue;
        r.bytes("PS22").texto(operacao, 2).bytes("000").texto(l.NIB, 21).numero(l.Valor, 13);
        r.texto(l.RefEmpresa, 20).texto(l.RefTransferencia, 15).bytes("00").fim();
    }
    r.bytes("PS29").texto(operacao, 2).numero(0, 9).numero(totais.NumMovimentos, 14).numero(totais.ValorTotal, 13);
    r.numero(0, 38).fim();
    return {r.ficheiro(), {}};
}

QString Exportar(const QString& nomeFicheiro, const DadosOperacao& dados, const std::vector<LinhaDebito>& linhas)
{
    const Resultado r = Construir(dados, linhas);
    // The header is judged before the name, the rows after it.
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
