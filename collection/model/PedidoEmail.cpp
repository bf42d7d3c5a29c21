/*
 * Builds the payment request as one HTML string, appended to section by section, so a table opened
 * in one step may be closed several steps later and the order of the steps matters.
 * composeRequestHtml takes its data from the Mensagem it is given: colours, paths and the total
 * are prepared once at the top and reused by the sections below. Texts go through esc on their way
 * into the markup, and those that may carry zeros or padding go through aparado first. The
 * Multibanco section gets its reference from ReferenciaMensagem, while Anexos gives the picture
 * paths a caller can put into the message.
 */
#include "collection/model/PedidoEmail.h"
#include "core/records/TabelaSaldos.h"

#include "collection/model/LetterComposer.h"
#include "platform/regional/Regional.h"

#include <QDir>

namespace PedidoEmail {

namespace {

// A double quote as a QString, so that the chains below concatenate: two plain literals cannot be
// joined with +, but a literal and a QString can.
const QString Q = QStringLiteral("\"");

// Escapes the double quote as well as "&", "<" and ">", so a path or colour placed inside a quoted
// attribute cannot end that attribute early.
QString esc(const QString& t) { return t.toHtmlEscaped(); }

// Zeros are removed wherever they stand, and before the trimming, because a zero is not white
// space and would shield the blanks next to it: "Rua A", a blank and two zeros give "Rua A". The
// copy is needed since remove() changes the string it is called on.
QString aparado(const QString& t) { return QString(t).remove(QChar(0)).trimmed(); }

}  // namespace

QString ReferenciaMensagem(const DefinicoesPedidoLiq& d, const QString& numero, double total)
{
    // The total is passed on as a number, not as the text shown in the message; a member without a
    // reference gives an empty text, not an error.
    const auto r = LetterComposer::ReferenciaMultibanco(d, numero, total);
    return r ? r->referencia : QString();
}

QStringList Anexos(const QString& pasta)
{
    QStringList r;
    // The order is that of the fields logo, barras and multibanco in Mensagem, so a caller that
    // assigns the paths by position depends on it.
    for (const char* nome : {"logo.jpg", "BarrasLst.jpg", "multibanco.jpg"})
        r << QDir::toNativeSeparators(pasta + u'/' + QString::fromLatin1(nome));
    return r;
}

QString composeRequestHtml(const Mensagem& m)
{
    const DefinicoesPedidoLiq& d = m.definicoes;
    // Escaped once here because each is inserted in several places below; insert these copies, not
    // the fields of m.
    const QString texto = esc(m.corTexto), fundo = esc(m.corFundo), borda = esc(m.corBorda);
    const QString logo = esc(m.logo), barras = esc(m.barras), mb = esc(m.multibanco);
    // One formatted text serves the Multibanco, transfer and total sections, so the three show the
    // same figure.
    const QString total = esc(MoedaMostrada(m.total));
    QString h;

    // 1. Head.
    h += "<!DOCTYPE HTML PUBLIC " + Q + "-//W3C//DTD HTML 4.0 Transitional//EN" + Q +
         "><HTML><HEAD><META http-equiv=Content-Type content=" + Q + "text/html; charset=utf-8" + Q +
         "><META content=" + Q + "MSHTML 6.00.2900.3698" + Q + " name=GENERATOR></HEAD><BODY>";

    // 2. The association's heading.
    const DadosColectividade& a = m.associacao;
    h += "<TABLE height=120 width=100% border=0><TBODY><TR><TD width=100><P align=center><IMG style=" + Q +
         "WIDTH: 90px; HEIGHT: 100px" + Q + " height=100 src=" + Q + logo + Q + " width=90></P></TD><TD><P style=" + Q +
         "MARGIN-LEFT: 10px" + Q + "><font face=verdana size=5>" + esc(aparado(a.Nome)) +
         "</font><br><font face=verdana size=2>" + esc(aparado(a.Morada)) + "</font><br><font face=verdana size=2>" +
         esc(aparado(a.Localidade)) + "</font><br><font face=verdana size=2>Telefone nº" + esc(aparado(a.Telefone)) +
         "</font><br><font face=verdana size=2>E-mail.:" + esc(aparado(a.Email)) +
         "</font></P></TD></TR></TBODY></TABLE>";

    // 3. The letter's text; the last line break is cut off.
    QString carta = "<p align=justify style=" + Q + "width:700px; MARGIN: 10px" + Q + "><font face=Verdana size=2>" +
                    esc(d.Local) + " " + esc(m.dataExtenso) + "<br><br>" + esc(d.Assunto) + "<br><br>" +
                    esc(d.Referencia) + esc(m.numero) + "<br><br>" + esc(LetterComposer::Saudacao(m.nome)) +
                    "<br><br>" + esc(m.nome) + "<br><br>";
    // An empty line is skipped with its break, so unused settings leave no gap in the letter.
    for (const QString* t : {&d.Introducao, &d.LinhaLivre1, &d.LinhaLivre2, &d.LinhaLivre3})
        if (!t->isEmpty())
            carta += esc(*t) + "<br>";
    if (!d.LinhaLivre4.isEmpty())
        carta += esc(d.LinhaLivre4) + "<BR>";
    // Both "<br>" and "<BR>" are four characters, so this removes exactly one break whichever line
    // came last. With no introduction and no free lines it takes one of the two breaks after the
    // member's name. A break written as "<br/>" would need another count here.
    carta.chop(4);
    h += carta + "</font></p>";

    // 4. The documents.
    h += "<TABLE style=" + Q + "WIDTH: 700px" + Q + " border=0><TBODY><TR><td><TABLE style=" + Q +
         "WIDTH: 700px; border-collapse: collapse" + Q + "borderColor=" + borda +
         " cellSpacing=0 cellPadding=2 border=1><TBODY><TR>";
    // Alignment, width and title of each column, in the order of the texts in a document line; a
    // column moved here must be moved in the row loops below too. The titles hold accented
    // letters, hence the fromUtf8 when they are inserted.
    const char* cabecas[6][3] = {{"middle", "120px", "Data"},    {"center", "200px", "Descrição"},
                                 {"center", "140px", "Nº Doc."}, {"center", "80px", "Débito"},
                                 {"center", "80px", "Crédito"},  {"center", "80px", "Saldo"}};
    for (const auto& c : cabecas)
        h += "<TD align=" + Q + c[0] + Q + " bgColor=" + fundo + " background=" + Q + barras + Q + " width=" + Q +
             c[1] + Q + " bgColor=#d6e6fa><FONT face=Verdana size=2 Color=" + texto + "><STRONG>" +
             QString::fromUtf8(c[2]) + "</STRONG></FONT></TD>";
    h += "</tr>";
    for (const QStringList& l : m.documentos) {
        h += "<tr><TD align=" + Q + "center" + Q + "><FONT face=Verdana size=2>" + esc(l.value(0)) + "</FONT></TD>";
        // value() gives an empty text for a position the line does not have, so a short line still
        // yields six cells and the columns stay aligned. Texts after the sixth are not shown.
        for (int c = 1; c <= 2; ++c)
            h += "<TD align=" + Q + "left" + Q + "><FONT face=Verdana size=2>" + esc(l.value(c)) + "</FONT></TD>";
        // Amounts are aligned to the right, and the last of them, column 5, also closes the row.
        for (int c = 3; c <= 5; ++c)
            h += "<TD align=" + Q + "right" + Q + "><FONT face=Verdana size=2>" + esc(l.value(c)) +
                 (c < 5 ? "</FONT></TD>" : "</FONT></TD></tr>");
    }
    h += "</tbody></table><p></p><p></p>";

    // 5. The payment table's left cell.
    h += "<TABLE style=" + Q + "WIDTH: 700px; border-collapse: collapse" + Q +
         "borderColor=#FFFFFF cellSpacing=0 cellPadding=2 border=0><TBODY><TR><TD WIDTH=" + Q + "312PX" + Q + ">";
    // 6. Collector.
    if (m.cobrador > 0 && m.localCobranca) {
        // The address lines that hold text, each followed by a break; the chop below drops the
        // last break and does nothing when no line was added.
        QString linhas;
        const Cobrador& c = m.fichaCobrador;
        for (const QString* t : {&c.Nome, &c.Morada, &c.Morada2, &c.Localidade})
            if (!aparado(*t).isEmpty())
                linhas += esc(aparado(*t)) + "<BR>";
        linhas.chop(4);
        h += "<TABLE style=" + Q + "WIDTH: 300px; border-collapse: collapse" + Q + " borderColor=" + borda +
             " cellSpacing=0 cellPadding=0 border=1 colspan=" + Q + "0" + Q + "><TR><TD align=" + Q + "center" + Q +
             " background=" + Q + barras + Q + " bgColor=" + fundo + " colspan=" + Q + "2" + Q +
             "><font face=Verdana size=2 Color=" + texto +
             "><b>Local de Cobrança/Cobrador</b></font></td></tr><tr><TD width=" + Q + "300px" + Q +
             "><p align=left style=" + Q + "MARGIN: 10px" + Q + "><font face=Verdana size=2>" + linhas +
             "</font></p></td></tr></table><BR>";
    }
    // The common top of the Multibanco and transfer blocks: a title row, then a second row that is
    // left open after its picture cell. The caller must add the text cell and close the cell, the
    // row and the table itself.
    const auto cabecaBloco = [&](const char* titulo) {
        return "<TABLE style=" + Q + "WIDTH: 300px; border-collapse: collapse" + Q + " borderColor=" + borda +
               " cellSpacing=0 cellPadding=2 border=1 colspan=" + Q + "2" + Q + "><TR><TD align=" + Q + "center" + Q +
               " background=" + Q + barras + Q + " bgColor=" + fundo + " colspan=" + Q + "2" + Q +
               "><font face=Verdana size=2 Color=" + texto + "><b>" + QString::fromUtf8(titulo) +
               "</b></font></td></tr><tr><TD WIDTH=" + Q + "40PX" + Q + "><img style=" + Q +
               "WIDTH: 54px; HEIGHT: 43px" + Q + " height=45 src=" + Q + mb + Q + " width=59></td>";
    };
    // 7. Multibanco.
    if (m.pagamentoMultibanco)
        h += cabecaBloco("Pagamento por Multibanco") + "<TD width=" + Q + "260px" + Q + "><p align=left style=" + Q +
             "MARGIN: 10px" + Q + "><font face=Verdana size=2>Entidade....:<b>" + esc(d.EntidadeMB) + "</b> " +
             esc(d.EntidadeCobradora) + "<br>Referência..:<b>" + esc(ReferenciaMensagem(d, m.numero, m.total)) +
             "</b><br>Valor.......:<b>" + total + "</b></font></p></td></tr></table><br>";
    // 8. Transfer.
    if (m.transferencia)
        h += cabecaBloco("Transferência Bancária") + "<TD width=" + Q + "260px" + Q + "><p align=left style=" + Q +
             "MARGIN: 10px" + Q + "><font face=Verdana size=2>NIB...:" + esc(d.NIBTransferencia) + "<br>Valor.:<b>" +
             total + "</b><br>" + esc(d.ObsTransferencia) + "</font></p></td></tr></table><br>";
    // 9. The total.
    h += "</TD><TD WIDTH=" + Q + "377PX" + Q + " align=right valign=top><TABLE align=right style=" + Q +
         "WIDTH: 200px; border-collapse: collapse" + Q + " borderColor=" + borda +
         " cellSpacing=0 cellPadding=2 border=1 colspan=" + Q + "2" + Q + "><TR><TD background=" + Q + barras + Q +
         " bgColor=" + fundo + "><font face=Verdana size=2 Color=" + texto +
         "><b>Total a Pagar</b></font></td><TD align=right><font face=Verdana size=2> " + total +
         "</font></td></tr></table><br>";
    // 10. Closing lines.
    h += "<TABLE width=377px align=center style=" + Q + "WIDTH: 377px" + Q +
         " border=0><TR><TD align=center><p align=" + Q + "center" + Q +
         "><font face=Verdana size=2></font></p><br><br><br>";
    // Unlike the introduction lines, an empty closing line still gets its paragraph, so the
    // spacing down to the signature does not depend on which lines are filled in.
    for (const QString* t : {&d.Fecho1, &d.Fecho2, &d.Fecho3, &d.Subscritor})
        h += "<p align=" + Q + "center" + Q + "><font face=Verdana size=2>" + esc(*t) + "</font></p>";
    // Closes three levels from the inside out: the table of the closing lines, the payment table
    // with its right cell, and the outer 700px table opened before the documents. A section that
    // opens or closes one level more must be matched here.
    h += "</td></tr></table></TD></TR></TABLE></td></TR></TBODY></table></body></html>";
    return h;
}

}  // namespace PedidoEmail
