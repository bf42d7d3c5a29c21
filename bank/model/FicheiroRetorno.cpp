/*
 * Reads two kinds of file, the bank's PS2 return and a semicolon-separated payroll sheet, from
 * bytes already in memory. Both readers cut the end of the file with ateUltimaLinha and split the
 * rest with linhas; a line then becomes a row or is noted with its number and a reason for the
 * user. They differ on errors: one bad line empties the PS2 details, while the sheet's good rows
 * are returned beside its invalid ones for the caller to judge. The message functions turn those
 * notes into the text to show.
 */
#include "bank/model/FicheiroRetorno.h"

#include "bank/model/ValorInicial.h"
#include "core/records/nibS.h"
#include "platform/regional/Regional.h"
#include "platform/text/Cp1252.h"

#include <QStringList>
#include <algorithm>

namespace FicheiroRetorno {
namespace {

constexpr int MaximoMostradas = 30;
constexpr int MaximoIgnoradas = 10;
// Eleven digits of euros make at most thirteen of cents, far inside a qint64.
constexpr int DigitosEuros = 11;

bool soDigitos(QStringView t)
{
    // Without this an empty field would pass as a number.
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The lines of a file: split at LF, a CR before it dropped, the empty piece
// after a final line break left out. `visitar(numero, linha)`.
template <class F> void linhas(QByteArrayView bytes, F&& visitar)
{
    qsizetype inicio = 0;
    int numero = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        const bool ultima = fim < 0;
        if (ultima)
            fim = bytes.size();
        QByteArrayView linha = bytes.sliced(inicio, fim - inicio);
        if (linha.endsWith('\r'))
            linha.chop(1);
        // Blank lines inside the file are visited and counted too, so the numbers in the messages
        // match those of a text editor.
        visitar(++numero, linha);
        // After a last line with no line break this lands past the end and stops the loop.
        inicio = fim + 1;
    }
}

// Cents as the list shows them: "1.234,56".
QString Euros(qint64 centimos) { return Regional::formatNumber(double(centimos) / 100, u"###,##0.00"); }

constexpr char FimDeFicheiro = 0x1A;  // the DOS end-of-file mark

bool embranco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A file up to the end of its last line that is not blank: a DOS end-of-file
// mark with nothing but blanks after it ends the file, and the blank lines
// after the last line with text are left out. That line keeps its own blanks.
// NUL bytes after the mark are padding, as some transfer tools fill a file
// out to a whole block; a NUL with no mark before it is the file's own byte.
QByteArrayView ateUltimaLinha(QByteArrayView bytes)
{
    // Step back over blanks, marks and NULs; `fim` ends just past the last byte that is none of
    // these.
    qsizetype fim = bytes.size();
    while (fim > 0 && (embranco(bytes[fim - 1]) || bytes[fim - 1] == FimDeFicheiro || bytes[fim - 1] == '\0'))
        --fim;
    const qsizetype marcaNoFim = bytes.indexOf(FimDeFicheiro, fim);
    // The part of that tail before the first mark, or the whole tail when there is no mark. A NUL
    // in it belongs to the file, so `fim` moves past it: "A", NUL, LF gives 1 at first and then 2.
    const QByteArrayView semMarca = bytes.sliced(fim, (marcaNoFim >= 0 ? marcaNoFim : bytes.size()) - fim);
    if (const qsizetype nul = semMarca.lastIndexOf('\0'); nul >= 0)
        fim += nul + 1;
    if (fim == 0)
        return {};
    // Both cuts search from `fim`, so a mark with text after it stays in the data. For "AB", two
    // blanks, LF, LF and a mark, this removes the mark and the next cut stops at the first LF,
    // keeping the two blanks, which count towards a fixed-length line.
    if (const qsizetype marca = bytes.indexOf(FimDeFicheiro, fim); marca >= 0)
        bytes = bytes.first(marca);
    if (const qsizetype quebra = bytes.indexOf('\n', fim); quebra >= 0)
        bytes = bytes.first(quebra);
    return bytes;
}

}  // namespace

LeituraPS2 LerPS2(QByteArrayView bytes, const QString& codEntidadeCredora)
{
    LeituraPS2 r;
    // Format 'f' with no decimals gives plain digits, never an exponent.
    QString entidade = QString::number(BancoTexto::valorInicial(codEntidadeCredora), 'f', 0);
    // The whole file or nothing: one header on the first line, the details,
    // one trailer on the last line whose count and total are the details'.
    int ultima = 0, cabecalho = 0, rodape = 0;
    bool ultimaEhRodape = false;  // the last line is a trailer, sound or damaged
    // -1 stands for a trailer not read yet or not readable; both trailer values are set together,
    // so testing `contados` is enough.
    qint64 contados = -1, totalRodape = -1, soma = 0;
    linhas(ateUltimaLinha(bytes), [&](int numero, QByteArrayView linha) {
        ultima = numero;
        // Noted before the length check, so that a trailer of the wrong length is not also
        // reported as missing.
        ultimaEhRodape = linha.startsWith("PS29");
        const auto mal = [&](const QString& motivo) { r.invalidas.push_back({numero, motivo}); };
        if (linha.size() != ComprimentoPS2) {
            mal(QStringLiteral("tem %1 caracteres em vez de %2").arg(linha.size()).arg(ComprimentoPS2));
            return;
        }
        // Windows-1252 has one byte per character, so positions in `t` are the file's columns:
        // mid(6, 2) is columns 7 and 8.
        const QString t = Cp1252::decode(linha);
        const QStringView tipo = QStringView(t).left(4);
        if (rodape > 0) {
            mal(QStringLiteral("vem depois do registo final PS29 da linha %1").arg(rodape));
            return;
        }
        if (tipo == u"PS21") {
            if (numero == 1) {
                cabecalho = numero;
                r.DataOperacao = t.mid(33, 8).trimmed();
                r.RefOperacao = t.mid(41, 20).trimmed();
            } else
                mal(QStringLiteral("o registo inicial PS21 só pode estar na primeira linha"));
            return;
        }
        if (tipo == u"PS29") {
            // Set even when the totals below cannot be read, so that any later line is still
            // refused as coming after the trailer.
            rodape = numero;
            const QStringView n = QStringView(t).mid(15, 14), total = QStringView(t).mid(29, 13);
            if (!soDigitos(n))
                mal(QStringLiteral("o número de registos do registo final (colunas 16 a 29) não é numérico"));
            else if (!soDigitos(total))
                mal(QStringLiteral("o total do registo final (colunas 30 a 42) não é numérico"));
            else {
                // Fourteen and thirteen digits fit a qint64, so neither conversion can overflow.
                contados = n.toLongLong();
                totalRodape = total.toLongLong();
            }
            return;
        }
        if (tipo != u"PS22") {
            mal(QStringLiteral("não é um registo PS21, PS22 ou PS29"));
            return;
        }
        // The member code starts at offset 44 because the reference, at 43, opens with a "1".
        const QStringView codigo = QStringView(t).mid(6, 2), valor = QStringView(t).mid(30, 13),
                          socio = QStringView(t).mid(44, 8);
        if (!soDigitos(codigo)) {
            mal(QStringLiteral("o código de retorno (colunas 7 e 8) não é numérico"));
            return;
        }
        if (!soDigitos(valor)) {
            mal(QStringLiteral("o valor (colunas 31 a 43) não é numérico"));
            return;
        }
        if (!soDigitos(socio) || socio.toLongLong() <= 0) {
            mal(QStringLiteral("o código do sócio (colunas 45 a 52) não é um número acima de 0"));
            return;
        }
        // At most eight digits, which a double holds exactly.
        const double codInt = double(socio.toLongLong());
        // The company reference as the export writes it: "1", the code in
        // eight digits, the check digits over the creditor code.
        if (QStringView(t).mid(43, 11) != nibS::RefADC(entidade, u'1' + socio.toString()).left(11)) {
            mal(QStringLiteral("a referência do sócio (colunas 44 a 54) não confere com o código da entidade "
                               "credora"));
            return;
        }
        soma += valor.toLongLong();
        r.detalhes.push_back({numero, codigo.toInt(), valor.toLongLong(), codInt, t.mid(63, 14)});
    });
    // Taken before the whole-file findings are added. With a refused line the count and sum would
    // be partial, and comparing them with the trailer would only add a misleading message.
    const bool linhasBoas = r.invalidas.empty();
    if (ultima == 0)
        r.invalidas.push_back({1, QStringLiteral("o ficheiro está vazio")});
    else if (cabecalho != 1 && (r.invalidas.empty() || r.invalidas.front().linha != 1))
        r.invalidas.push_back({1, QStringLiteral("o ficheiro não começa pelo registo inicial PS21")});
    // A damaged trailer has been told why; only a file that ends elsewhere lacks one.
    if (ultima > 0 && rodape == 0 && !ultimaEhRodape)
        r.invalidas.push_back(
            {ultima, QStringLiteral("falta o registo final PS29: o ficheiro acaba nesta linha, talvez cortado")});
    if (linhasBoas && rodape > 0 && contados >= 0) {
        if (contados != qint64(r.detalhes.size()))
            r.invalidas.push_back({rodape, QStringLiteral("o registo final indica %1 registos e o ficheiro tem %2")
                                               .arg(contados)
                                               .arg(r.detalhes.size())});
        else if (totalRodape != soma)
            r.invalidas.push_back({rodape, QStringLiteral("o registo final indica o total %1 e os registos somam %2")
                                               .arg(Euros(totalRodape), Euros(soma))});
    }
    std::stable_sort(r.invalidas.begin(), r.invalidas.end(),
                     [](const LinhaInvalida& a, const LinhaInvalida& b) { return a.linha < b.linha; });
    // All or nothing, so that no caller can apply part of a file. The operation's date and
    // reference stay filled.
    if (!r.invalidas.empty())
        r.detalhes.clear();
    return r;
}

// Works on the digits as text, so no binary fraction can shift a cent. One leading sign is
// dropped: "-12,50" gives 1250.
std::optional<qint64> LerValor(QStringView texto)
{
    QStringView t = texto.trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t = t.sliced(1);
    const qsizetype virgula = t.indexOf(u',');
    const QStringView inteira = virgula < 0 ? t : t.left(virgula);
    const QStringView decimais = virgula < 0 ? QStringView() : t.sliced(virgula + 1);
    // A comma needs digits after it: "12," is refused, and ",50" fails below for its empty whole
    // part.
    if (virgula >= 0 && !soDigitos(decimais))
        return std::nullopt;
    // Groups of three digits after the first, each after a ".".
    const QList<QStringView> grupos = inteira.split(u'.');
    QString euros;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QStringView g = grupos[i];
        // "1.234" and "1234" both pass; "12.34" is refused for its short last group and "1234.567"
        // for its long first one.
        if (!soDigitos(g) || (i > 0 && g.size() != 3) || (i == 0 && grupos.size() > 1 && g.size() > 3))
            return std::nullopt;
        euros += g;
    }
    // Leading zeros go before the length is judged, so padding does not count against the limit;
    // one digit is kept for zero.
    while (euros.size() > 1 && euros.startsWith(u'0'))
        euros.remove(0, 1);
    if (euros.size() > DigitosEuros)
        return std::nullopt;
    qint64 centimos = euros.toLongLong() * 100;
    // A single decimal is tenths: "12,5" gives 1250.
    if (!decimais.isEmpty())
        centimos += qint64(decimais[0].unicode() - u'0') * 10;
    if (decimais.size() > 1)
        centimos += decimais[1].unicode() - u'0';
    if (decimais.size() > 2) {
        // Beyond the cent: up, down, or to the even cent on an exact half.
        const QStringView resto = decimais.sliced(2);
        // Above half means a digit over 5, or a 5 followed by anything but zeros. So "0,125" stays
        // at 12 cents, "0,135" becomes 14, and "0,1251" becomes 13.
        const bool acima = resto[0] > u'5' || (resto[0] == u'5' && resto.sliced(1).count(u'0') != resto.size() - 1);
        const bool metade = resto[0] == u'5' && !acima;
        if (acima || (metade && centimos % 2 == 1))
            ++centimos;
    }
    return centimos;
}

LeituraFolha LerFolha(QByteArrayView bytes)
{
    LeituraFolha r;
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    // The byte order mark both selects UTF-8 and has to go: left in, it would stick to the first
    // field and make a first row look like a heading.
    if (utf8)
        bytes = bytes.sliced(3);
    linhas(ateUltimaLinha(bytes), [&](int numero, QByteArrayView linha) {
        const QString t = utf8 ? QString::fromUtf8(linha) : Cp1252::decode(linha);
        const QStringList campos = t.split(u';');
        const QString funcionario = campos.value(0).trimmed();
        if (!soDigitos(funcionario)) {  // a heading
            // Blank lines are passed over uncounted. The counter runs on after the list is full,
            // so the message can still tell how many more there were.
            if (!t.trimmed().isEmpty() && ++r.numIgnoradas <= MaximoIgnoradas)
                r.ignoradas.push_back(
                    {numero, QStringLiteral("o primeiro campo, \"%1\", não é um número de funcionário")
                                 .arg(funcionario.size() > 40 ? funcionario.left(39) + u'…' : funcionario)});
            return;
        }
        // The line starts with an employee number, so too few fields is an error here and not a
        // heading. Fields after the fourth are ignored.
        if (campos.size() < 4) {
            r.invalidas.push_back({numero, QStringLiteral("tem %1 campos em vez de 4").arg(campos.size())});
            return;
        }
        const QString valor = campos[3].trimmed();
        const std::optional<qint64> centimos = LerValor(valor);
        if (!centimos) {
            r.invalidas.push_back(
                {numero, QStringLiteral("o valor \"%1\" não é um valor legível").arg(valor.left(20))});
            return;
        }
        r.linhas.push_back({numero, funcionario, campos[1].trimmed(), campos[2].trimmed(), valor, *centimos});
    });
    return r;
}

QString MensagemSemLinhas(const LeituraFolha& lido)
{
    // Zero also covers a file of blank lines, which are not counted as ignored.
    if (lido.numIgnoradas == 0)
        return QStringLiteral("O ficheiro não foi importado: não tem nenhuma linha.");
    QString m = QStringLiteral("O ficheiro não foi importado: nenhuma linha tem o número do funcionário, o nome, um "
                               "campo e o valor separados por \";\".\n");
    for (const LinhaInvalida& l : lido.ignoradas)
        m += QStringLiteral("\nLinha %1: %2").arg(l.linha).arg(l.motivo);
    // With 14 ignored lines, ten are listed and the rest become "... e mais 4."
    if (lido.numIgnoradas > int(lido.ignoradas.size()))
        m += QStringLiteral("\n... e mais %1.").arg(lido.numIgnoradas - int(lido.ignoradas.size()));
    return m;
}

// Looks at the last three letters in either case, without asking for a dot.
bool EFolhaPagamentos(const QString& nomeFicheiro) { return nomeFicheiro.endsWith(u"csv", Qt::CaseInsensitive); }

QString MensagemInvalidas(const std::vector<LinhaInvalida>& invalidas)
{
    QString m = QStringLiteral("O ficheiro não foi importado: tem %1 %2.\n")
                    .arg(invalidas.size())
                    .arg(invalidas.size() == 1 ? QStringLiteral("linha inválida") : QStringLiteral("linhas inválidas"));
    int n = 0;
    for (const LinhaInvalida& l : invalidas) {
        if (++n > MaximoMostradas) {
            // The list is complete here, unlike the ignored lines, so its size gives the
            // remainder: 35 invalid lines show 30 and "... e mais 5."
            m += QStringLiteral("\n... e mais %1.").arg(invalidas.size() - MaximoMostradas);
            break;
        }
        // The reason goes in last because it may quote the file: a "%1" inside it is then not
        // taken for a placeholder.
        m += QStringLiteral("\nLinha %1: %2").arg(l.linha).arg(l.motivo);
    }
    return m;
}

}  // namespace FicheiroRetorno
