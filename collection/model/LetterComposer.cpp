/*
 * Composes one member's payment letter as text and picture boxes placed in centimetres, and works
 * out the Multibanco reference it asks payment by. Compor drives it: a Carta carries the spool,
 * the current page and the running offset d, and each step writes its boxes at a fixed line plus
 * d, then moves d for the next step, so the order of the steps is the layout. The page advances in
 * the table loop alone. The last row's balance becomes the total, and blocos receives that same
 * value, so total and payment blocks agree. Compor does not call Recusa, so a caller has to ask it
 * first.
 */
#include "collection/model/LetterComposer.h"

#include "core/dates/DataDiasFunc.h"
#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Cobrador.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "core/records/nibS.h"
#include "core/text/PrimUltNome.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcCartaPedido, "ledora.collection.letter")

namespace LetterComposer {

namespace {

// Horizontal alignments in the numbering handed on to GravarCxTxt as a float; Tabela uses them for
// its cells too.
constexpr int Esquerda = 0, Direita = 1, Centro = 2;
// White as a colour number: 16777215 is 0xFFFFFF, all three channels full.
constexpr double Branco = 16777215;

// Cuts spaces at the end only; leading spaces, tabs and NULs stay, so a text indented on purpose
// keeps its place.
QString semFimBrancos(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ')
        --n;
    return t.left(n);
}
// A text of nothing but spaces counts as blank, and Compor then gives its line no box and no room.
bool preenchido(const QString& t) { return !semFimBrancos(t).isEmpty(); }

// The look of one box. `tipo` names a picture for it (the logo, the signature, the heading's
// background) and stays empty for plain text.
struct Estilo {
    double texto = 0, fundo = Branco, borda = Branco;
    QString fonte = QStringLiteral("Arial");
    qint16 tamanho = 10;
    bool negrito = false, italico = false, transparente = true, moldura = false;
    QString tipo;
};

Estilo estiloDe(double texto, double fundo, double borda)
{
    Estilo e;
    e.texto = texto;
    e.fundo = fundo;
    e.borda = borda;
    return e;
}

// Appends the boxes of one letter; `pagina` and `d` run through the steps.
class Carta {
public:
    // The two base styles come from the listing colours: `dados` is transparent and unframed,
    // `cabeca` bold, opaque and framed. Callers copy them and change the copy, so one box's look
    // never leaks into the next.
    Carta(const QString& spool, qint16 primeira, const CoresListagem& c) : m_spool(spool), pagina(primeira)
    {
        dados = estiloDe(c.CorTextoDados, c.CorFundoDados, c.CorRebordoDados);
        cabeca = estiloDe(c.CorTextoFixo, c.CorFundoFixo, c.CorRebordoFixo);
        cabeca.negrito = true;
        cabeca.transparente = false;
        cabeca.moldura = true;
        cabeca.tipo = c.ImagemFundoFixo.trimmed();
    }

    // Takes the top before the bottom, while GravarCxTxt gets the bottom first; keep the swap when
    // touching the call. Flags go as -1 and 0, the Visual Basic truth values. The box lands on the
    // current `pagina`, so raising that moves every later box to the next page.
    void caixa(const Estilo& e, const QString& texto, int alinhamento, double x1, double x2, double topo, double baixo)
    {
        const auto sim = [](bool b) { return qint16(b ? -1 : 0); };
        ImpreCxTxt::GravarCxTxt(texto, float(alinhamento), x1, x2, baixo, topo, e.texto, e.fundo, e.borda, e.fonte,
                                e.tamanho, sim(e.negrito), sim(e.italico), 0, sim(e.transparente), sim(e.moldura),
                                pagina, m_spool, e.tipo);
    }
    // Works on a copy and sets bold as well as size: leaving `negrito` out clears it, whatever the
    // style had. Italic and font name are kept.
    Estilo comFonte(Estilo e, qint16 tamanho, bool negrito = false) const
    {
        e.tamanho = tamanho;
        e.negrito = negrito;
        return e;
    }

    QString m_spool;
    qint16 pagina;
    // Offset in centimetres added to the fixed lines. It may be negative: pages after the first
    // start at -9.
    double d = 0;
    Estilo dados, cabeca;
};

struct ColunaTabela {
    const char* titulo;
    double x1, x2;
    int alinhamento;
};
// The six columns, in the order of the texts of a row: Compor takes debit, credit and balance from
// places 3, 4 and 5. Each column starts where the one before ends, from 2 to 19 cm. The sums at a
// page end and the final total repeat the edges 11.5, 14, 16.5 and 19 as plain numbers, so a
// changed width has to be changed there too.
constexpr ColunaTabela Tabela[] = {
    {"Data Mov.", 2, 4.5, Centro},  {"Descrição Mov.", 4.5, 9, Esquerda}, {"Nº Doc.", 9, 11.5, Esquerda},
    {"Débitos", 11.5, 14, Direita}, {"Créditos", 14, 16.5, Direita},      {"Saldo C/c", 16.5, 19, Direita},
};

void cabecaTabela(Carta& c, double topo)
{
    for (const ColunaTabela& t : Tabela)
        c.caixa(c.cabeca, QString::fromUtf8(t.titulo), Centro, t.x1, t.x2, topo, topo + 0.5);
}

// A digit text in at least `largura` places, or none when it is no whole number
// or does not fit them.
std::optional<QString> digitos(const QString& texto, int largura)
{
    const QString t = texto.trimmed();
    bool ok = false;
    // An empty text counts as 0 and comes out as all zeros. In 5 places "123" gives "00123", while
    // "123456", "-1" and "12A" give none; leading zeros beyond the width do no harm, since the
    // number is read first and padded afterwards.
    const qlonglong v = t.isEmpty() ? 0 : t.toLongLong(&ok);
    if (!t.isEmpty() && (!ok || v < 0))
        return std::nullopt;
    const QString r = QStringLiteral("%1").arg(v, largura, 10, QChar(u'0'));
    if (r.size() > largura)
        return std::nullopt;
    return r;
}

// Part 3: the payment blocks, after the signatory line.
void blocos(Carta& c, const DefinicoesPedidoLiq& d, const Socio& socio, const Opcoes& o, const Cobrador& cobrador,
            double valor)
{
    // `c.d` is the running offset, `d` the settings. The blocks fill 2 to 9 cm across, left of the
    // closing lines and signature (10 to 19), so they can move up beside them: by 3 cm here for
    // the one-member window, by 2 or 2.5 cm further down for the batch.
    const bool lote = o.janela == Janela::Lote;
    if (!lote)
        c.d -= 3;
    const Estilo linha8 = c.comFonte(c.dados, 8);
    Estilo moldura = c.dados;
    moldura.moldura = true;

    bool blocoCobrador = false;
    if (o.localCobranca && socio.cobrador > 0) {
        if (lote)
            c.d -= 2;
        c.caixa(c.cabeca, QStringLiteral("Local de Pagamento / Cobrador"), Centro, 2, 9, 12.5 + c.d, 13 + c.d);
        double topo;
        const QString nome = semFimBrancos(cobrador.Nome);
        // A field never written holds NULs, which count as blank as well.
        const auto escrito = [lote](const QString& t) {
            const QString s = semFimBrancos(t);
            return lote ? !s.isEmpty() : !QString(s).remove(QChar(0)).trimmed().isEmpty();
        };
        // The batch letter prints the name's line even when blank; the one-member letter skips it.
        if (lote || escrito(nome)) {
            c.d += 0.5;
            topo = c.d;
            c.caixa(linha8, nome, Esquerda, 2.1, 9, 12.5 + c.d, 13 + c.d);
        } else {
            // Without a name the frame still starts under the title.
            topo = c.d + 0.5;
            // 0.2 here and the 0.3 of the first field make 0.5, so that field takes the very line
            // the name would have had.
            c.d += 0.2;
        }
        // Blank fields are skipped and take no room; a phone gets its label only when it is
        // written, or the label alone would count as text.
        const QString campos[] = {
            cobrador.Morada, cobrador.Morada2, cobrador.Localidade,
            escrito(cobrador.Telefone) ? QStringLiteral("Telef..:") + semFimBrancos(cobrador.Telefone) : QString(),
            escrito(cobrador.Telemovel) ? QStringLiteral("Telem.:") + semFimBrancos(cobrador.Telemovel) : QString()};
        for (const QString& campo : campos) {
            if (!escrito(campo))
                continue;
            c.d += 0.3;
            c.caixa(linha8, semFimBrancos(campo), Esquerda, 2.1, 9, 12.5 + c.d, 13 + c.d);
        }
        // Drawn last because its bottom depends on how many fields were written.
        c.caixa(moldura, {}, Esquerda, 2, 9, 12.5 + topo, 13 + c.d);
        blocoCobrador = true;
    } else if (o.localCobranca && lote) {
        c.d -= 2.5;
    }

    // No reference, no block: the places below test `ref` and not the option, so a reference that
    // cannot be made leaves no gap.
    const std::optional<Referencia> ref = o.multibanco ? ReferenciaMultibanco(d, socio.numero, valor) : std::nullopt;
    if (ref) {
        if (lote)
            c.d += o.localCobranca ? 0.6 : -2.5;
        else if (blocoCobrador)
            c.d += 0.6;  // 0.1 cm under the collector's frame
        else if (o.localCobranca)
            c.d -= 0.5;
        // The block is 2.5 cm high, title included, and `c.d` stays at its top; the transfer block
        // adds that height itself.
        const double y = c.d;
        const Estilo normal = c.comFonte(c.dados, 10), forte = c.comFonte(c.dados, 10, true);
        Estilo logo = c.dados;
        logo.tipo = LogoMultibanco;
        c.caixa(c.cabeca, QStringLiteral("Pagamento por Multibanco"), Centro, 2, 9, 12.5 + y, 13 + y);
        c.caixa(moldura, {}, Esquerda, 2, 9, 13 + y, 15 + y);
        c.caixa(logo, {}, Esquerda, 2.2, 3.7, 13.35 + y, 14.8 + y);
        c.caixa(normal, QStringLiteral("Entidade........:"), Esquerda, 3.7, 9, 13.3 + y, 13.8 + y);
        c.caixa(forte, EntidadeMostrada(ref->entidade), Esquerda, 6.2, 9, 13.3 + y, 13.8 + y);
        c.caixa(linha8, d.EntidadeCobradora, Esquerda, 7.5, 9, 13.3 + y, 13.8 + y);
        c.caixa(normal, QStringLiteral("Referência......:"), Esquerda, 3.7, 9, 13.8 + y, 14.3 + y);
        c.caixa(forte, EmGrupos(ref->referencia), Esquerda, 6.2, 9, 13.8 + y, 14.3 + y);
        c.caixa(normal, QStringLiteral("Valor a Pagar.:"), Esquerda, 3.7, 9, 14.3 + y, 14.8 + y);
        c.caixa(forte, MoedaMostrada(valor), Esquerda, 6.2, 9, 14.3 + y, 14.8 + y);
    }

    if (o.transferencia) {
        // With a Multibanco block above, its frame ends at 15 + d and this title starts at 12.5 +
        // d, so 2.6 leaves 0.1 cm between them. The one-member window adds its own steps instead,
        // 0.7 and 2.7, which add up when both apply.
        if (lote) {
            if (o.localCobranca)
                c.d += ref ? 0.6 + 2 : 0.6;
            else
                c.d += ref ? 2.6 : -2.5;  // after a Multibanco block: 0.1 cm under its frame
        } else {
            if (o.localCobranca)
                c.d += 0.7;
            if (ref)
                c.d += 2.7;
        }
        const double y = c.d;
        const Estilo normal = c.comFonte(c.dados, 9), forte = c.comFonte(c.dados, 9, true);
        Estilo logo = c.dados;
        logo.tipo = LogoMultibanco;
        c.caixa(c.cabeca, QStringLiteral("Transferência por Multibanco"), Centro, 2, 9, 12.5 + y, 13 + y);
        c.caixa(moldura, {}, Esquerda, 2, 9, 13 + y, 15 + y);
        c.caixa(logo, {}, Esquerda, 2.2, 3.7, 13.35 + y, 14.8 + y);
        c.caixa(normal, QStringLiteral("NIB....:"), Esquerda, 3.7, 9, 13.3 + y, 13.8 + y);
        c.caixa(forte, d.NIBTransferencia, Esquerda, 4.7, 9, 13.3 + y, 13.8 + y);
        c.caixa(normal, QStringLiteral("Valor.:"), Esquerda, 3.7, 9, 13.8 + y, 14.3 + y);
        c.caixa(forte, MoedaMostrada(valor), Esquerda, 4.7, 9, 13.8 + y, 14.3 + y);
        c.caixa(normal, d.ObsTransferencia, Esquerda, 3.7, 9, 14.3 + y, 14.8 + y);
    }
}

}  // namespace

QString Recusa(double codInt, const QString& numero)
{
    // Reads the balance of this one account by `codInt`; `numero` only goes into the message.
    const Saldo saldo = Saldos::DasContas({codInt}).de(codInt);
    if (saldo.conhecido())
        return {};
    return QStringLiteral("O pedido de liquidação do sócio Nº %1 não é impresso: o valor a liquidar não pode ser "
                          "conhecido. %2")
        .arg(numero.trimmed(), saldo.motivo());
}

QString Saudacao(const QString& nome)
{
    const QString primeiro = PrimUltNome::PrimeiroNome(nome);
    // The empty test comes first because back() needs at least one character. A missing name, or
    // one ending in an accented "á", gets "Exmº Sr.".
    return !primeiro.isEmpty() && primeiro.back().toUpper() == u'A' ? QStringLiteral("Exmª Srª")
                                                                    : QStringLiteral("Exmº Sr.");
}

double AlturaAssinatura(QSizeF tamanho)
{
    // 4 is the width of the signature's box, 12.5 to 16.5 cm. A picture of 600 × 200 gives 1.33
    // cm; an unset QSizeF has a negative width and gives 1.
    const double h = tamanho.width() > 0 ? 4 * tamanho.height() / tamanho.width() : 0;
    return h > 0 && std::isfinite(h) ? h : 1;
}

std::optional<Referencia> ReferenciaMultibanco(const DefinicoesPedidoLiq& d, const QString& numSocio, double valor)
{
    // A number that cannot be read counts as 0 and so falls in the first band.
    const double numero = Regional::parseNumber(numSocio.trimmed()).value_or(0);
    if (numero >= 5000)
        return std::nullopt;
    // One prefix per thousand: 999 takes prefix 0, 1000 takes 1 and 4999 takes 4, the highest
    // index used.
    const int banda = numero < 1000 ? 0 : int(numero / 1000);
    const std::optional<qint64> centimos = Cents::of(valor);
    // 99 999 999 cents is the largest amount that fits the 8 places.
    if (!centimos || *centimos < 0 || *centimos >= 100000000)
        return std::nullopt;
    const std::optional<QString> entidade = digitos(d.EntidadeMB, 5);
    const std::optional<QString> prefixo = digitos(d.PrefixoRef[size_t(banda)], 4);
    if (!entidade || !prefixo)
        return std::nullopt;
    QString cauda = numSocio.trimmed().right(3);
    // A tail that is no whole number becomes "000" rather than refusing the reference; member "7"
    // gives "007".
    cauda = digitos(cauda, 3).value_or(QStringLiteral("000"));
    const QString valorDigitos = QStringLiteral("%1").arg(qlonglong(*centimos), 8, 10, QChar(u'0'));
    Referencia r;
    r.entidade = *entidade;
    // Entity 12345, prefix 678, member 1234 and 12,50 give "12345" "0678" "234" "00001250": 5 + 4
    // + 3 + 8 = 20 digits. The amount is in the check digits alone, so the printed reference holds
    // only for the amount printed with it.
    r.digitos = *entidade + *prefixo + cauda + valorDigitos;
    r.referencia = *prefixo + cauda + nibS::DigitosRefMB(r.digitos);
    return r;
}

QString EmGrupos(const QString& referencia)
{
    QStringList g;
    for (qsizetype i = 0; i < referencia.size(); i += 3)
        g << referencia.mid(i, 3);
    return g.join(u' ');
}

QString EntidadeMostrada(const QString& entidade) { return entidade.left(2) + u' ' + entidade.mid(2); }

qint16 Compor(const QString& spool, qint16 pagina, const DefinicoesPedidoLiq& d, const Socio& socio,
              const std::vector<QStringList>& linhas, const Opcoes& o, const CoresListagem& cores,
              const Cobrador& cobrador, const Progresso& progresso)
{
    Carta c(spool, pagina, cores);
    const bool lote = o.janela == Janela::Lote;

    // 1. The letterhead; a damaged design leaves its place empty, but one that
    // is there and cannot be read refuses the letter, named.
    if (d.ComCabecalho == 1) {
        // Handlers are tried in order, so a RaisedFailure is passed on before the VbError handler
        // can take it for a damaged design.
        try {
            Cabecos_Func::ImprimirCabecalho(Cabecalho, spool, c.pagina);
        } catch (const RaisedFailure&) {
            throw;
        } catch (const VbError& e) {
            if (ImpreCxTxt::openSpoolPath().isEmpty())
                throw;  // the spool itself failed
            qCWarning(lcCartaPedido).noquote() << Cabecalho << e.description;
        }
    }
    // 2-3. The corners of the address window and the fold mark.
    Estilo janela = c.dados;
    janela.moldura = true;
    // Opaque white boxes laid over the middle of each side of the frame, leaving only its corners;
    // they have to follow the frame. The last box has no height and prints as the short fold line
    // at the left edge.
    Estilo mascara = estiloDe(Branco, Branco, Branco);
    mascara.transparente = false;
    mascara.moldura = true;
    c.caixa(janela, {}, Esquerda, 9.5, 19, 4, 7.5);
    c.caixa(mascara, {}, Esquerda, 10, 18.5, 3.8, 4.3);
    c.caixa(mascara, {}, Esquerda, 10, 18.5, 7.3, 7.7);
    c.caixa(mascara, {}, Esquerda, 9.3, 9.7, 4.5, 7);
    c.caixa(mascara, {}, Esquerda, 18.2, 19.2, 4.5, 7);
    c.caixa(janela, {}, Esquerda, 0, 0.3, 9.6, 9.6);

    // 4-6. Address, heading lines and introduction in the letter's font.
    Estilo texto = c.dados;
    // The batch letter ignores the font options and keeps the Arial 10 of Estilo.
    if (!lote) {
        texto.fonte = o.fonte;
        texto.tamanho = o.tamanho;
        texto.negrito = o.negrito;
        texto.italico = o.italico;
    }
    c.caixa(texto, Saudacao(socio.nome), Esquerda, 10, 19, 4.5, 5);
    c.caixa(texto, socio.nome, Esquerda, 10.5, 19, 5.3, 5.8);
    c.caixa(texto, socio.morada, Esquerda, 10.5, 19, 5.8, 6.3);
    c.caixa(texto, socio.localidade, Esquerda, 10.5, 19, 6.3, 6.8);
    // The date has no line of its own: without a place it is not printed either.
    if (preenchido(d.Local))
        c.caixa(texto, d.Local + QStringLiteral(", ") + DataDiasFunc::DataExtenso(Regional::formatDate(o.hoje)),
                Esquerda, 2, 19, 8.1, 8.6);
    if (preenchido(d.Assunto))
        c.caixa(texto, d.Assunto, Esquerda, 2, 19, 8.8, 9.3);
    if (preenchido(d.Referencia))
        c.caixa(texto, d.Referencia + socio.numero, Esquerda, 2, 19, 9.5, 10);
    if (preenchido(d.Saudacao))
        c.caixa(texto, d.Saudacao, Esquerda, 2, 19, 10.4, 10.9);
    // From here d counts what the optional lines take, 0.5 each, so blank ones close up and the
    // table starts higher. With the introduction alone it reaches 0.7.
    c.d = 0;
    if (preenchido(d.Introducao)) {
        c.caixa(texto, d.Introducao, Esquerda, 2, 19, 11, 11.5);
        c.d = 0.5;
    }
    for (const QString* livre : {&d.LinhaLivre1, &d.LinhaLivre2, &d.LinhaLivre3, &d.LinhaLivre4}) {
        if (!preenchido(*livre))
            continue;
        c.caixa(texto, *livre, Esquerda, 2, 19, 11 + c.d, 11.5 + c.d);
        c.d += 0.5;
    }
    c.d += 0.2;

    // 7-9. The table, page after page.
    cabecaTabela(c, 11 + c.d);
    const Estilo linha8 = c.comFonte(c.dados, 8), linha10 = c.comFonte(c.dados, 10);
    Estilo soma10 = linha10;
    soma10.moldura = true;
    // From d = 0.7 a batch page is full at row 31 (0.7 + 31 × 0.35 = 11.55) and a one-member page
    // at row 22 (11.7), the first sums to reach 11.5.
    const double espaco = lote ? 0.35 : 0.5;
    qint64 debitos = 0, creditos = 0;  // cents, of the amounts as shown
    QString saldo;
    const int n = int(linhas.size());
    for (int i = 0; i < n; ++i) {
        const QStringList& l = linhas[size_t(i)];
        for (int col = 0; col < 6; ++col)
            c.caixa(linha8, l.value(col), Tabela[col].alinhamento, Tabela[col].x1, Tabela[col].x2, 11.5 + c.d,
                    12 + c.d);
        // Summed in whole cents, so no rounding builds up. An amount that cannot be read adds
        // nothing. The sums run on across pages, so each "A Transportar" holds everything since
        // the first row.
        debitos += Cents::ofShown(l.value(3)).value_or(0);
        creditos += Cents::ofShown(l.value(4)).value_or(0);
        saldo = l.value(5);
        c.d += espaco;
        // Tested after the row is placed, so a last row that fills the page also opens a new one,
        // where the total follows the heading.
        if (c.d >= 11.5) {
            c.caixa(linha10, QStringLiteral("A Transportar"), Direita, 5, 11.5, 12 + c.d, 12.5 + c.d);
            c.caixa(soma10, Regional::formatNumber(Cents::euros(debitos), u"###,##0.00"), Direita, 11.5, 14, 12 + c.d,
                    12.5 + c.d);
            c.caixa(soma10, Regional::formatNumber(Cents::euros(creditos), u"###,##0.00"), Direita, 14, 16.5, 12 + c.d,
                    12.5 + c.d);
            c.caixa(soma10, saldo, Direita, 16.5, 19, 12 + c.d, 12.5 + c.d);
            ++c.pagina;
            // The heading lands at 10 - 9 = 1 cm; the further 0.5 puts the first row at 11.5 - 9.5
            // = 2 cm.
            c.d = -9;
            cabecaTabela(c, 10 + c.d);
            c.d -= 0.5;
        }
        if (progresso)
            progresso(i + 1, n);
    }
    // 10. The total: the balance of the last line; without lines, nothing owed.
    const double valor = Cents::euros(Cents::ofShown(saldo).value_or(debitos - creditos));
    c.caixa(linha10, QStringLiteral("Total por Liquidar"), Direita, 9, 16.5, 12 + c.d, 12.5 + c.d);
    c.caixa(soma10, MoedaMostrada(valor), Direita, 16.5, 19, 12 + c.d, 12.5 + c.d);
    c.d += 0.5;

    // 11-13. Closing lines, signature and signatory.
    for (const QString* fecho : {&d.Fecho1, &d.Fecho2, &d.Fecho3}) {
        if (!preenchido(*fecho))
            continue;
        c.d += 0.5;
        c.caixa(linha10, *fecho, Centro, 10, 19, 12.5 + c.d, 13 + c.d);
    }
    Estilo assinatura = c.dados;
    assinatura.tipo = Assinatura;
    // The signature does not move d: the signatory's line stands 1.5 cm below the picture's top,
    // whatever its height.
    c.caixa(assinatura, {}, Esquerda, 12.5, 16.5, 13 + c.d, 13 + AlturaAssinatura(o.assinatura) + c.d);
    if (preenchido(d.Subscritor)) {
        // This half centimetre also lowers the payment blocks, which start from the d left here.
        c.d += 0.5;
        c.caixa(linha10, d.Subscritor, Centro, 10, 19, 14 + c.d, 14.5 + c.d);
    }

    // 14. The payment blocks ask the total the letter states: the member's
    // figure, which the lines, each shown to the cent, may add up a cent apart from.
    blocos(c, d, socio, o, cobrador, valor);
    return c.pagina;
}

}  // namespace LetterComposer
