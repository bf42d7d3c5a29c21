/*
 * Joins fixed markup and values into HTML fragments, not whole documents; some leave a paragraph
 * or font open for the text that follows. No state is kept between calls, so they can come in any
 * order. The lists carry meaning by their order: a font size is found by its position in Tamanhos,
 * and the keywords in use come back in the order of PalavrasChave.
 */
#include "communication/model/CorpoEmail.h"

#include "core/records/DadosColectividade.h"

namespace CorpoEmail {

namespace {

// Double quotes are escaped along with "<", ">" and "&".
QString esc(const QString& t) { return t.trimmed().toHtmlEscaped(); }

}  // namespace

QString Inicial()
{
    return QStringLiteral("<font face=verdana size=2><p align=\"Justify\" style=\"margin-bottom: 0;margin-top: 0\">"
                          "Esta é a mensagem que vou enviar.. Clique aqui para editar..");
}

QString Modelo1(const DadosColectividade& d, const QString& logo)
{
    // The logo's path lands inside a quoted src attribute, where an unescaped quote would end it
    // early. It is not trimmed, unlike the association's fields.
    return QStringLiteral("<TABLE height=120 width=100% border=0><TBODY><TR><TD width=100><P align=center>"
                          "<IMG style=\"WIDTH: 90px; HEIGHT: 100px\" height=100 src=\"") +
           logo.toHtmlEscaped() +
           QStringLiteral("\" width=90></P></TD><TD><P style=\"MARGIN-LEFT: 10px\"><font face=verdana size=5>") +
           esc(d.Nome) + QStringLiteral("</font><br><font face=verdana size=2>") + esc(d.Morada) +
           QStringLiteral("</font><br><font face=verdana size=2>") + esc(d.Localidade) +
           QStringLiteral("</font><br><font face=verdana size=2>Telefone nº") + esc(d.Telefone) +
           QStringLiteral("</font><br><font face=verdana size=2>E-mail.:") + esc(d.Email) +
           QStringLiteral("</font></P></TD></TR></TBODY></TABLE>");
}

QString Modelo2(const DadosColectividade& d, const QString& logo)
{
    return QStringLiteral("<center><img src=\"") + logo.toHtmlEscaped() +
           QStringLiteral("\"width=\"100px\"height=\"110px\"><br><font face=\"Arial\"size=\"4\">") + esc(d.Nome) +
           QStringLiteral("<br>") + esc(d.Morada) + QStringLiteral("<br>") + esc(d.Localidade) +
           QStringLiteral("<br><p align=left><font face=\"Arial\"size=\"2\">");
}

QString HtmlTabela(const Tabela& t)
{
    // The column count divides 100 below, so it must not be 0.
    const int colunas = std::max(1, t.colunas), linhas = std::max(1, t.linhas);
    const QString crlf = QStringLiteral("\r\n");
    // Each arg call fills the lowest-numbered marker still open, so the calls must keep the order
    // of the markers.
    QString h = QStringLiteral("<Table style=\"WIDTH: %1px\" border=%2 bordercolor=%3 cellpadding=%4 cellspacing=1>")
                    .arg(t.largura)
                    .arg(t.borda)
                    .arg(t.corLinha.toHtmlEscaped())
                    .arg(colunas) +
                crlf;
    for (int r = 1; r <= linhas; ++r) {
        h += QStringLiteral("   <TR>") + crlf;
        // The first row alone carries the widths and the background colour. The width is a whole
        // percentage, so 3 columns get 33 each and 1 is left over.
        for (int c = 0; c < colunas; ++c)
            h += (r == 1 ? QStringLiteral("      <TD width=%1% bgcolor=%2></TD>")
                               .arg(100 / colunas)
                               .arg(t.corTabela.toHtmlEscaped())
                         : QStringLiteral("      <TD></TD>")) +
                 crlf;
        h += QStringLiteral("   </TR>") + crlf;
    }
    return h + QStringLiteral("</Table>") + crlf;
}

QString Justificado() { return QStringLiteral("<p align=\"Justify\">"); }

QStringList Tamanhos() { return {"8", "10", "12", "14", "16", "18", "24"}; }

int TamanhoHtml(const QString& tamanho)
{
    // "14" stands at index 3 and gives 4; a size not found has index -1 and gives 0.
    const qsizetype i = Tamanhos().indexOf(tamanho.trimmed());
    return i < 0 ? 0 : int(i) + 1;
}

const QStringList& PalavrasChave()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList palavras = {"[NSocio]",     "[Nome]",     "[Nome1]",    "[Nome2]", "[Morada]",
                                         "[Localidade]", "[DataDia]",  "[DataLc]",   "[Saldo]", "[Admitido]",
                                         "[Contrib]",    "[Telefone]", "[Telemovel]"};
    return palavras;
}

QStringList PalavrasUsadas(const QString& html)
{
    QStringList usadas;
    // The closing bracket is part of each keyword, so "[Nome1]" in a body does not count as
    // "[Nome]". A keyword is listed once however often it occurs.
    for (const QString& p : PalavrasChave())
        if (html.contains(p, Qt::CaseInsensitive))
            usadas << p;
    return usadas;
}

}  // namespace CorpoEmail
