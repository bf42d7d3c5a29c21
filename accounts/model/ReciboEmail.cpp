/*
 * Builds the HTML message that carries a receipt and looks after the member's address. Mensagem
 * puts the page together in order, from the receipt, the record LerColectividade reads and the
 * picture path CaminhoLogo gives, and escapes the record texts on the way. Assunto and Frase leave
 * the wording to ImpressaoRecibos. For the address, EmailDaFicha reads it from the member's record
 * and GuardarEmail stores it there under the server lock. Both use Normalizar, as ValidarEndereco
 * does, so an address has one form throughout.
 */
#include "accounts/model/ReciboEmail.h"

#include "core/dates/DataDiasFunc.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/RegistoSocio.h"
#include "core/records/TabelaSaldos.h"
#include "core/server/ServerLock.h"
#include "platform/VbError.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/mail/MailMessage.h"
#include "platform/regional/Regional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ReciboEmail {

namespace {

const QString q = QStringLiteral("\"");
// Leaves its element open: each cell that starts with F has to close it with "</font>".
const QString F = QStringLiteral("<font face=\"verdana\" size=2>");

QString dataPorExtenso(const QString& data)
{
    // A date that cannot be put into words leaves its row of the message blank rather than
    // stopping the whole message.
    try {
        return DataDiasFunc::DataExtensoDiaSemana(data);
    } catch (const VbError&) {
        return {};
    }
}

}  // namespace

DadosColectividade LerColectividade()
{
    const RecordFile ficheiro(DadosColectividade::fileName, DadosColectividade::length);
    DadosColectividade d = ficheiro.read<DadosColectividade>(1);
    // The fields are trimmed in place through pointers; a text field left out of this list comes
    // back as it was read.
    for (QString* t : {&d.Nome, &d.Morada, &d.Localidade, &d.NIF, &d.Reservado1, &d.Telefone, &d.Reservado2,
                       &d.Reservado3, &d.Reservado4, &d.Email, &d.Reservado5, &d.Reservado6})
        *t = t->trimmed();
    return d;
}

QString Escapar(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    // One pass over the source characters, so the "&" of an entity just added is not escaped
    // again: "A & B <x>" becomes "A &amp; B &lt;x&gt;". Running the result through a second time
    // would spoil it.
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': s += QStringLiteral("&amp;"); break;
        case '<': s += QStringLiteral("&lt;"); break;
        case '>': s += QStringLiteral("&gt;"); break;
        case '"': s += QStringLiteral("&quot;"); break;
        default: s += c;
        }
    }
    return s;
}

QString Frase(const ImpressaoRecibos::Recibo& r)
{
    // The switches choose the variant of the sentence used in the mail. The sentence itself is
    // built by ImpressaoRecibos, so a change of wording there reaches the mail too.
    ImpressaoRecibos::FormaFrase forma;
    forma.contribuinteSoComNumero = true;
    forma.espacoAposContribuinte = true;
    forma.virgulaAntesDeEm = false;
    forma.extensoSoComEuro = false;
    return ImpressaoRecibos::Frase(r, forma);
}

// Also printed as the heading inside the message, so subject and heading agree.
QString Assunto(const ImpressaoRecibos::Recibo& r) { return ImpressaoRecibos::Titulo(r); }

QString Mensagem(const ImpressaoRecibos::Recibo& r, const DadosColectividade& d, const QString& logo)
{
    // The texts of `r` and `d` are expected raw: they are escaped here as they are added, and text
    // escaped beforehand would show its entities to the reader.
    QString m;
    // Head.
    m += QStringLiteral("<!DOCTYPE HTML PUBLIC ") + q + QStringLiteral("-//W3C//DTD HTML 4.0 Transitional//EN") + q +
         u'>';
    m += QStringLiteral("<HTML><HEAD>");
    m += QStringLiteral("<META content=") + q + QStringLiteral("text/html; charset=utf-8") + q +
         QStringLiteral(" http-equiv=Content-Type>");
    m += QStringLiteral("<META name=GENERATOR content=") + q + QStringLiteral("MSHTML 8.00.6001.18928") + q +
         QStringLiteral("></HEAD>");
    m += QStringLiteral("<BODY>");
    // Letterhead.
    m += QStringLiteral("<TABLE style=") + q + QStringLiteral("WIDTH: 580px") + q +
         QStringLiteral(" border=0 cellSpacing=0 borderColor=#FFFFFF cellPadding=2>");
    m += QStringLiteral("  <TBODY> ");
    m += QStringLiteral("  <TR> ");
    m += QStringLiteral("    <TD bgColor=#FFFFFF width=") + q + QStringLiteral("90") + q + u'>';
    // Without a picture the cell is still written, empty, so the letterhead keeps its two columns
    // and the COLSPAN=2 rows below still fit.
    if (!logo.isEmpty())
        m += QStringLiteral("<img src=") + q + logo + q + QStringLiteral(" WIDTH=90>");
    m += QStringLiteral("</TD>");
    m += QStringLiteral("    <TD bgColor=#FFFFFF width=") + q + QStringLiteral("100%") + q + u'>';
    m += QStringLiteral("    <P ALIGN=LEFT><FONT FACE=VERDANA SIZE=3><b>");
    m += Escapar(d.Nome.trimmed());
    m += QStringLiteral("</b></FONT><BR><FONT FACE=VERDANA SIZE=2>");
    m += Escapar(d.Morada.trimmed());
    m += QStringLiteral("<BR>");
    m += Escapar(d.Localidade.trimmed());
    m += QStringLiteral("<BR>Contribuinte nº");
    m += Escapar(d.NIF.trimmed());
    m += QStringLiteral("<BR>Email:");
    m += Escapar(d.Email.trimmed());
    // Title, date and sentence rows.
    m += QStringLiteral("  </TR><TR><TD ALIGN=RIGHT COLSPAN=2><FONT FACE=VERDANA SIZE=3><b>");
    m += Escapar(Assunto(r));
    m += QStringLiteral("</b></FONT></TD></TR>");
    m += QStringLiteral("  </TR><TR><TD ALIGN=LEFT COLSPAN=2><FONT FACE=VERDANA SIZE=2>");
    m += Escapar(dataPorExtenso(r.Data));
    m += QStringLiteral("<BR></FONT></TD></TR>");
    m += QStringLiteral("  </TR><TR><TD ALIGN=LEFT COLSPAN=2><FONT FACE=VERDANA SIZE=2><br>");
    m += Escapar(Frase(r));
    m += QStringLiteral("</FONT></TD></TR>");
    m += QStringLiteral("  </TBODY></TABLE><BR>");
    // The lines.
    m += QStringLiteral("<TABLE style=") + q + QStringLiteral("WIDTH: 580px") + q +
         QStringLiteral(" border=1 cellSpacing=1 borderColor=#000080 cellPadding=5>");
    m += QStringLiteral("  <TBODY> ");
    m += QStringLiteral("  <TR> ");
    // The widths add up to the table's own, 80 + 200 + 200 + 100 = 580, and are repeated in the
    // celula calls below: change both together. The headings are decoded as UTF-8 because "Nº Doc"
    // is not plain ASCII.
    const struct {
        const char* largura;
        const char* texto;
    } cabecas[] = {{"80px", "Data"}, {"200px", "Documento"}, {"200px", "Nº Doc"}, {"100px", "Valor"}};
    for (const auto& c : cabecas)
        m += QStringLiteral("    <TD bgColor=#d6e6fa width=") + q + QString::fromLatin1(c.largura) + q +
             QStringLiteral(" align=") + q + QStringLiteral("center") + q + u'>' + F + QString::fromUtf8(c.texto) +
             QStringLiteral("</font></TD>");
    m += QStringLiteral("    </TR>");
    // Appends one cell to `m` and escapes its text, so callers pass the text unescaped.
    const auto celula = [&](const char* largura, const char* alinhamento, const QString& texto) {
        m += QStringLiteral("    <TD bgColor=#ffffff width=") + q + QString::fromLatin1(largura) + q +
             QStringLiteral("align=") + q + QString::fromLatin1(alinhamento) + q + u'>' + F + Escapar(texto) +
             QStringLiteral("</font></TD>");
    };
    // A receipt without lines leaves the table with its headings alone.
    for (const ImpressaoRecibos::LinhaDocumento& l : r.Linhas) {
        m += QStringLiteral("  <TR> ");
        celula("80px", "center", l.Data.trimmed());
        celula("200px", "left", l.Descricao.trimmed());
        celula("200px", "left", l.NumDoc.trimmed());
        celula("100px", "right", MoedaMostrada(l.Valor));
        m += QStringLiteral("    </TR>");
    }
    m += QStringLiteral(
        "</TBODY></TABLE><p><br>Com os melhores cumprimentos,<br><br>A direcção<br><br></p></BODY></HTML>");
    return m;
}

QString CaminhoLogo()
{
    bool ha = false;
    // A copy that is already there is used as it stands, without looking at Logo; a new picture in
    // Logo is taken up once the copy is gone.
    QString copia = Paths::resolve(LogoMail, &ha);
    if (!ha) {
        bool existe = false;
        const QString origem = Paths::resolve(Logo, &existe);
        // Written under the very name the message refers to, not the lower
        // case a new data file gets.
        copia = QDir::current().filePath(LogoMail);
        // copy answers with something that tests true when it failed, hence no negation. It is not
        // tried when Logo does not exist; either way the empty result makes Mensagem leave the
        // picture out.
        if (!existe || FileMaking::copy(origem, Logo, copia, LogoMail))
            return {};
        // The name was resolved before the copy existed, so what Paths holds for it is dropped now
        // that the disk has changed.
        Paths::forget(copia);
    }
    return QDir::toNativeSeparators(QFileInfo(copia).absoluteFilePath());
}

QString Normalizar(const QString& endereco) { return endereco.trimmed().toLower(); }

Failure ValidarEndereco(const QString& endereco)
{
    // The tests run on the normalized form, the one GuardarEmail stores, so outer spaces do not
    // count towards the length. An address of exactly MaxEndereco characters passes.
    const QString e = Normalizar(endereco);
    if (e.isEmpty())
        return {0, QStringLiteral("Indique o E-mail do sócio.")};
    if (e.size() > MaxEndereco)
        return {0, QStringLiteral("O E-mail indicado tem mais de %1 caracteres.").arg(MaxEndereco)};
    if (!MailMessage::validAddress(e))
        return {0, QStringLiteral("O E-mail indicado não é válido."
                                  "\n\n"
                                  "Indique um só endereço, na forma nome@dominio.pt.")};
    return {};
}

QString EmailDaFicha(double codInt, QString* danificado)
{
    // Written as a negation so that NaN is refused too, before codInt is turned into a record
    // number.
    if (!(codInt >= 1))
        return {};
    const RecordFile ficheiro(FichaSocio2::fileName, FichaSocio2::length);
    const QByteArray registo = ficheiro.readRecord(qint64(codInt));
    // Comes before the bytes are judged, so that a failed read is not mistaken for a damaged
    // record.
    ficheiro.check();
    if (const Failure d =
            RegistosSocio::Danificado<FichaSocio2>(ficheiro, qint64(codInt), registo,
                                                   QStringLiteral("o E-mail da ficha deste sócio não pode ser "
                                                                  "mostrado nem substituído"));
        d) {
        // Set on this path alone. Callers should pass in an empty string, since it is what tells a
        // damaged record from a member without an address.
        if (danificado)
            *danificado = d.text;
        return {};
    }
    return Normalizar(recordFromBytes<FichaSocio2>(registo).Email);
}

Failure GuardarEmail(double codInt, const QString& endereco, Servidor::AvisoEspera* aviso)
{
    const QString naoGrava = QStringLiteral("Não foi possível gravar o E-mail na ficha do sócio.");
    if (!(codInt >= 1))
        return {0, naoGrava};
    // Held until the function returns, so that no other holder of the lock can change the record
    // between the read and the write below.
    const ServerLock bloqueio(aviso);
    // Not held and no error means that someone else has the lock; an error is told with its own
    // text.
    if (!bloqueio.held())
        return {0,
                bloqueio.error() ? naoGrava + u'\n' + Servidor::TextoFalha(*bloqueio.error()) : Servidor::TextoOcupado};
    // Each refusal names the member's file and the reason after the sentence.
    const auto recusa = [&naoGrava](const Failure& f) { return Failure{f.number, naoGrava + u'\n' + f.text}; };
    const RecordFile ficheiro(FichaSocio2::fileName, FichaSocio2::length);
    if (const Failure f = ficheiro.unwritable())
        return recusa(f);
    // The whole record is read and written back with one field changed. It has to be read under
    // the lock, or the write could put back old values of the other fields.
    FichaSocio2 f = recordFromBytes<FichaSocio2>(ficheiro.readRecord(qint64(codInt)));
    // Without this stop, a failed read would go on to be written back as the member's record.
    if (ficheiro.error())
        return recusa(ficheiro.failure());
    // The address is normalized but not validated here, so ValidarEndereco belongs before this
    // call.
    f.Email = Normalizar(endereco);
    // Written as every writer of a member's record writes one: never over a
    // record cut at the file's end or whose texts hold zeros.
    return RegistosSocio::GravarRegisto(qint64(codInt), f, QStringLiteral("o E-mail"));
}

}  // namespace ReciboEmail
