/*
 * Turns files about to be posted into fixed-length register records, checks those records when
 * they are read back, and words the questions asked before rows are posted again. DeRetorno and
 * DeFolha reduce a parsed file to a row count, a total and a digest; Acrescentar plans the
 * finished record after the whole ones that Ler counted, so Ler must run first. Ler passes each
 * record through defeito and keeps the sound ones in file order. Ultimo searches those for the
 * same file, and Contabilizados turns their marks into ledger ranges, which works only because
 * defeito refuses a mark that falls.
 */
#include "bank/model/FicheirosLancados.h"

#include "accounts/model/PostingJournal.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordIO.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/Cp1252.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

namespace FicheirosLancados {
namespace {

// The rows as one text, each row a line in a fixed order, so that the same
// rows give the same digest however the file spelled or ordered them.
QString resumo(const QString& cabecalho, QStringList linhas)
{
    // Sorts the function's own copy, so the caller's list keeps its order. Equal rows are all
    // kept: a row present twice gives another digest than the same row once.
    std::sort(linhas.begin(), linhas.end());
    const QString texto = cabecalho + u'\n' + linhas.join(u'\n');
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Where the text fields lie in a record, as its field list writes them.
constexpr std::pair<int, int> Textos[] = {{2, 100}, {102, 10}, {128, 64}, {192, 8}, {200, 20}};

bool inteiro(double v, double maximo) { return std::isfinite(v) && v >= 0 && v <= maximo && v == std::floor(v); }

// Why a record does not read as the program writes it, or does not fit a
// ledger of `movimentos` records; empty when it does. `marcaAntes`: the mark
// of the sound record before it.
QString defeito(QByteArrayView bytes, const FicheiroLancado& r, double marcaAntes, qint64 movimentos)
{
    // Tests the raw bytes before any decoded field is quoted in a message. The cast to uchar lets
    // accented letters (0x80 and above) through where char is signed; padding blanks pass, a zero
    // byte does not.
    for (const auto& [inicio, largura] : Textos)
        for (char c : bytes.sliced(inicio, largura))
            if (uchar(c) < 0x20 || c == 0x7F)
                return QStringLiteral("tem bytes que não são texto onde o programa escreve texto");
    if (r.Tipo != FicheiroLancado::Retorno && r.Tipo != FicheiroLancado::Folha)
        return QStringLiteral("o tipo %1 não é de ficheiro de retorno nem de folha de pagamentos").arg(r.Tipo);
    if (r.Nome.isEmpty())
        return QStringLiteral("não tem o nome do ficheiro");
    if (Dia(bytes.sliced(102, 10)) == 0)
        return QStringLiteral("a data de lançamento \"%1\" não é uma data").arg(r.DataLancamento);
    if (!inteiro(r.Contagem, 1e9))
        return QStringLiteral("o número de linhas não é um número inteiro");
    // The total is written as its cents divided by 100.
    if (!(std::isfinite(r.Total) && r.Total >= 0 && r.Total < 1e13) ||
        double(std::llround(r.Total * 100)) / 100 != r.Total)
        return QStringLiteral("o total não é um valor em cêntimos");
    // Only lower-case digits pass, the form toHex writes: MesmoFicheiro compares digests as plain
    // text, so an upper-case copy would never match.
    bool hexadecimal = r.Resumo.size() == 64;
    for (QChar c : r.Resumo)
        hexadecimal = hexadecimal && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    if (!hexadecimal)
        return QStringLiteral("o resumo das linhas não tem 64 algarismos hexadecimais");
    if (r.Tipo == FicheiroLancado::Folha && !(r.DataOperacao.isEmpty() && r.RefOperacao.isEmpty()))
        return QStringLiteral("uma folha de pagamentos com data ou referência de operação");
    if (!inteiro(r.Marca, std::numeric_limits<qint32>::max()))
        return QStringLiteral("a posição nas contas correntes não é um número de registo");
    // An equal mark is accepted: a posting that added nothing to the ledger leaves the next one to
    // begin at the same count.
    if (r.Marca < marcaAntes)
        return QStringLiteral("a posição nas contas correntes é anterior à do registo antes dele");
    // A mark equal to the ledger's count is sound, being that of a posting with no movement after
    // it yet.
    if (r.Marca > double(movimentos))
        return QStringLiteral("a posição nas contas correntes, %1, passa do fim das contas correntes, que têm %2 "
                              "registos")
            .arg(qint64(r.Marca))
            .arg(movimentos);
    return {};
}

}  // namespace

// The length is tested first, which keeps the indexes below within the text. "05-03-2024" gives
// the parts 5, 3 and 2024; "31-02-2024" has the right shape but QDate refuses it, so it gives 0.
// As a Julian day, the next day is always one more, across months and years too.
qint64 Dia(QByteArrayView t)
{
    if (t.size() != 10 || t[2] != '-' || t[5] != '-')
        return 0;
    int partes[3] = {0, 0, 0};
    const int inicio[3] = {0, 3, 6}, largura[3] = {2, 2, 4};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < largura[k]; ++i) {
            const char c = t[inicio[k] + i];
            if (c < '0' || c > '9')
                return 0;
            partes[k] = partes[k] * 10 + (c - '0');
        }
    const QDate d(partes[2], partes[1], partes[0]);
    return d.isValid() ? d.toJulianDay() : 0;
}

qint64 DiaOperacao(const QString& aaaammdd)
{
    const QDate d = QDate::fromString(aaaammdd, QStringLiteral("yyyyMMdd"));
    return aaaammdd.size() == 8 && d.isValid() ? d.toJulianDay() : 0;
}

// Leaves DataLancamento and Marca unset. Both must be filled in before the record is written: Ler
// refuses a record whose posting day is no date.
FicheiroLancado DeRetorno(const QString& nome, const FicheiroRetorno::LeituraPS2& lido)
{
    FicheiroLancado f;
    f.Tipo = FicheiroLancado::Retorno;
    f.Nome = nome;
    f.DataOperacao = lido.DataOperacao;
    f.RefOperacao = lido.RefOperacao;
    QStringList linhas;
    qint64 total = 0;
    for (const FicheiroRetorno::DetalheRetorno& d : lido.detalhes) {
        // The member code goes through qint64 so that it is written as plain digits and not in a
        // double's exponent form. A debit of 5,50 for member 1234 with code 0 becomes
        // "1234;550;0;" and its trimmed reference.
        linhas << QStringLiteral("%1;%2;%3;%4")
                      .arg(qint64(d.CodInt))
                      .arg(d.Valor)
                      .arg(d.Codigo)
                      .arg(d.Referencia.trimmed());
        // Every detail counts towards the total, whatever its return code, so this is the amount
        // of the file and not the amount collected.
        total += d.Valor;
    }
    f.Contagem = double(lido.detalhes.size());
    // The sum is kept in whole cents and divided once. defeito repeats this division to test the
    // stored total: 1234 cents give 12.34, which rounds back to 1234.
    f.Total = double(total) / 100;
    f.Resumo = resumo(QStringLiteral("PS2;%1;%2").arg(f.DataOperacao, f.RefOperacao), linhas);
    return f;
}

FicheiroLancado DeFolha(const QString& nome, const FicheiroRetorno::LeituraFolha& lido)
{
    FicheiroLancado f;
    f.Tipo = FicheiroLancado::Folha;
    f.Nome = nome;
    QStringList linhas;
    qint64 total = 0;
    for (const FicheiroRetorno::LinhaFolha& l : lido.linhas) {
        // The name and field 2 stay out of the digest, so a corrected name does not make the rows
        // look new.
        linhas << QStringLiteral("%1;%2").arg(l.Funcionario).arg(l.Valor);
        total += l.Valor;
    }
    f.Contagem = double(lido.linhas.size());
    f.Total = double(total) / 100;
    f.Resumo = resumo(QStringLiteral("Folha"), linhas);
    return f;
}

// A missing file is no failure: it gives an empty Registo with `inteiros` 0, so the first record
// planned is number 1. `falha` is set only when the read itself fails.
std::optional<Registo> Ler(Failure& falha, qint64 movimentos)
{
    Registo registo;
    FileAccess::Content lido;
    if (const Failure f = failureOf([&] { lido = GerirFicheiros::LerFicheiro(FicheiroLancado::fileName); }); f) {
        falha = f;
        return std::nullopt;
    }
    if (!lido.existed)
        return registo;
    registo.existe = true;
    const QByteArray& bytes = lido.bytes;
    QStringList danos;
    int maus = 0;
    double marca = 0;
    // Stops before an incomplete record: 500 bytes hold two records of 228, and the 44 left over
    // are reported after the loop.
    for (qsizetype i = 0; i + FicheiroLancado::length <= bytes.size(); i += FicheiroLancado::length) {
        // Counted before the check, because Acrescentar places the next record by this number;
        // skipping damaged ones would make it overwrite a later record.
        ++registo.inteiros;
        const QByteArrayView b = QByteArrayView(bytes).sliced(i, FicheiroLancado::length);
        const FicheiroLancado r = recordFromBytes<FicheiroLancado>(b);
        if (const QString porque = defeito(b, r, marca, movimentos); !porque.isEmpty()) {
            // The first three bad records are described and the rest only counted: with five, the
            // text ends in "mais 2 registos".
            if (++maus <= 3)
                danos << QStringLiteral("o registo %1 %2").arg(registo.inteiros).arg(porque);
            continue;
        }
        // Only a sound record moves the mark on. If a damaged one did, a wrongly high mark would
        // condemn all the sound records after it.
        marca = r.Marca;
        registo.registos.push_back(r);
    }
    if (maus > 3)
        danos << QStringLiteral("mais %1 registos não são legíveis").arg(maus - 3);
    if (const qsizetype resto = bytes.size() % FicheiroLancado::length; resto > 0)
        danos << QStringLiteral("o ficheiro acaba em %1 bytes que não formam um registo inteiro (cortado ou com bytes "
                                "acrescentados)")
                     .arg(resto);
    if (!danos.isEmpty())
        registo.dano =
            QStringLiteral("O registo dos ficheiros lançados \"%1\" está danificado: %2. Os registos "
                           "legíveis foram lidos; os lançamentos que ele não garante são procurados nas "
                           "contas correntes.")
                .arg(QFileInfo(Paths::resolve(FicheiroLancado::fileName)).fileName(), danos.join(QStringLiteral("; ")));
    return registo;
}

// Numbers records from 1. With 500 bytes on disk `inteiros` is 2, so the new record is the third
// and starts at byte 456, over the 44 stray bytes.
void Acrescentar(PostingJournal& diario, const Registo& registo, const FicheiroLancado& novo)
{
    diario.add(FicheiroLancado::fileName, FicheiroLancado::length, registo.inteiros + 1, recordBytes(novo));
}

bool MesmoFicheiro(const FicheiroLancado& a, const FicheiroLancado& b)
{
    if (a.Tipo != b.Tipo)
        return false;
    // The rows are not compared for return files: one with the same header but other details still
    // counts as the same file.
    if (a.Tipo == FicheiroLancado::Retorno)
        return a.DataOperacao == b.DataOperacao && a.RefOperacao == b.RefOperacao;
    return a.Resumo == b.Resumo;
}

// Walks from the end, so a payroll file posted every month yields its latest posting. The test
// decrements `i` before the body uses it, which suits an unsigned index and an empty list.
std::optional<size_t> Ultimo(const std::vector<FicheiroLancado>& registos, const FicheiroLancado& ficheiro)
{
    for (size_t i = registos.size(); i-- > 0;)
        if (MesmoFicheiro(registos[i], ficheiro))
            return i;
    return std::nullopt;
}

// Needs the records in the order Ler gives them, with marks that never fall, since lancamento
// searches by bisection.
Contabilizados::Contabilizados(const std::vector<FicheiroLancado>& registos)
{
    for (size_t i = 0; i < registos.size(); ++i) {
        const FicheiroLancado& r = registos[i];
        // With marks 100 and 150 the first posting covers ledger records 101 to 150 and the second
        // everything from 151 on. Two equal marks leave the earlier posting an empty range.
        const qint64 ate = i + 1 < registos.size() ? qint64(registos[i + 1].Marca) : std::numeric_limits<qint64>::max();
        m_lancamentos.push_back({qint64(r.Marca), ate, Dia(Cp1252::encode(r.DataLancamento))});
    }
}

std::optional<size_t> Contabilizados::lancamento(qint64 n, qint64 diaOp) const
{
    // The last posting whose mark lies before n.
    auto it = std::upper_bound(m_lancamentos.begin(), m_lancamentos.end(), n,
                               [](qint64 v, const Lancamento& l) { return v <= l.depois; });
    // No posting begins before n, so the record is older than the whole register; stepping back
    // from here would leave the list.
    if (it == m_lancamentos.begin())
        return std::nullopt;
    --it;
    // The position alone is not enough, as postings the register lacks may lie in the same range.
    // For a posting of 5 March, credits of 5 and 6 March are vouched for and one of 7 March is
    // not.
    if (n <= it->ate && (diaOp == it->dia || diaOp == it->dia + 1))
        return size_t(it - m_lancamentos.begin());
    return std::nullopt;
}

QString PerguntaRepetir(const FicheiroLancado& anterior)
{
    return QStringLiteral("Este ficheiro tem as mesmas linhas que \"%1\", lançado em %2. Lançar de novo?")
        .arg(anterior.Nome, anterior.DataLancamento);
}

namespace {

// "a", "a e b", "a, b e c".
QString enumerar(const QStringList& itens)
{
    // value(0) gives an empty text for an empty list, where indexing would go out of range.
    if (itens.size() < 2)
        return itens.value(0);
    return itens.first(itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

}  // namespace

QString PerguntaCreditadas(const Creditadas& c, bool folha)
{
    constexpr qsizetype Nomeados = 10;
    // Twelve members show as the first ten and " … e mais 2". enumerar is not used for the cut
    // list, since its final " e " would clash with that ending.
    const QString socios = c.socios.size() <= Nomeados
                               ? enumerar(c.socios)
                               : c.socios.first(Nomeados).join(QStringLiteral(", ")) +
                                     QStringLiteral(" … e mais %1").arg(c.socios.size() - Nomeados);
    const QString foraDoRegisto = QStringLiteral(" que o registo não tem");
    QString inicio = QStringLiteral("O registo dos ficheiros lançados não tem este ficheiro");
    QString lancamentos = enumerar(c.datas) + foraDoRegisto;
    if (!c.ficheiros.isEmpty()) {
        // The same rows posted from another file (another header): say which.
        inicio = QStringLiteral("Este ficheiro é de uma operação que o registo dos ficheiros lançados não tem");
        QStringList itens;
        // `ficheiros` runs parallel to `datas`. value(i) reads a missing entry as empty, so the
        // indexing below is reached only for an entry that exists.
        for (qsizetype i = 0; i < c.datas.size(); ++i)
            itens << c.datas[i] + (c.ficheiros.value(i).isEmpty()
                                       ? foraDoRegisto
                                       : QStringLiteral(" do ficheiro \"%1\"").arg(c.ficheiros[i]));
        lancamentos = enumerar(itens);
    }
    // Rows that carry no date and whose references may come back: the
    // operation date alone took them for those credits.
    QString porque;
    // When the rows themselves tell, `porque` stays empty and `dias`, `dataOperacao` and
    // `peloLancamento` go unread. Otherwise 3 days read "3 dias antes do lançamento" or "a 3 dias
    // da operação", depending on `peloLancamento`.
    if (c.motivo != Creditadas::PelasLinhas) {
        const QString dias =
            QStringLiteral("%1 %2").arg(c.dias).arg(c.dias == 1 ? QStringLiteral("dia") : QStringLiteral("dias"));
        const QString perto =
            c.peloLancamento
                ? (c.dias == 0 ? QStringLiteral("o próprio dia do lançamento que as creditou")
                               : dias + QStringLiteral(" antes do lançamento que as creditou"))
                : (c.dias == 0 ? QStringLiteral("o mesmo dia da operação que as creditou")
                               : QStringLiteral("a ") + dias + QStringLiteral(" da operação que as creditou"));
        // Ends in a blank because the final question follows it directly in the message.
        porque = (c.motivo == Creditadas::Repetem
                      ? QStringLiteral("As referências destas linhas voltam de uma operação para a outra e as linhas "
                                       "não trazem data")
                      : QStringLiteral("Estas referências só foram creditadas por uma operação, e as linhas não "
                                       "trazem data nem dizem se as referências voltam todos os meses")) +
                 QStringLiteral(": só a data de operação deste ficheiro, %1, %2, as dá pelas mesmas. ")
                     .arg(c.dataOperacao, perto);
    }
    // All the parts go in through one arg call, which replaces the markers in a single pass: a
    // file name holding "%5" stays as it is, where chained calls would fill it in. That overload
    // takes only strings, hence QString::number.
    return QStringLiteral("%1, mas as contas correntes já têm %2 das %3 linhas creditadas (o mesmo sócio%4 e valor) "
                          "%5 de %6: %7 Nº %8. %9Lançar mesmo assim?")
        .arg(inicio, QString::number(c.linhas), QString::number(c.de),
             folha ? QString() : QStringLiteral(", referência"),
             c.datas.size() == 1 ? QStringLiteral("por um lançamento") : QStringLiteral("por lançamentos"), lancamentos,
             c.socios.size() == 1 ? QStringLiteral("sócio") : QStringLiteral("sócios"), socios, porque);
}

}  // namespace FicheirosLancados
