#pragma once
// Each recipient's own message, and its bytes as the server receives them.
//
// The keywords of the body ("[Nome]", "[Saldo]", ... in any letter case) get
// the member's values in one pass: a value is escaped for HTML and never
// searched again, so a name holding "<b>" or "[Morada]" shows as written. In
// payment-request mode the row brings its own letter and nothing is replaced.
//
// The composed message takes the panel's options: the sender's name beside
// the address, plain text when "Html" is off (the body's text without its
// tags), a read receipt and the priority as headers. Attachments always go as
// MIME parts.
#include "communication/model/PalavrasChave.h"
#include "platform/mail/MailMessage.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <memory>

namespace MensagemEmail {

// The values of the composer's keywords for member `codInt`; a row that names
// no member of the file (code 0, or one beyond the file) gives its number and
// name, the other values blank.
PalavrasChave::Valores Valores(double codInt, const QString& numSocio, const QString& nome, const QDate& hoje);

// The same for a run of messages: the member file and the balances are read
// once for the run, not once per member.
class FonteValores {
public:
    // Every keyword's value, each member read when asked for.
    FonteValores();
    // The values a run over `corpo` needs: only the keywords it holds (see
    // CorpoEmail::PalavrasUsadas), from only the member's fields they show; the
    // balances (Saldos, of the account totals) are read only for "[Saldo]",
    // now, as the run starts, for the members `codigos` the run will ask for
    // (every member when empty): a sending that lasts long shows each
    // member's balance as it was when it began, as printed letters do. A file
    // that cannot be read throws here, before anything is sent. Personalizar
    // with these values only on this `corpo`.
    explicit FonteValores(const QString& corpo, const QList<double>& codigos = {});
    ~FonteValores();
    FonteValores(const FonteValores&) = delete;
    FonteValores& operator=(const FonteValores&) = delete;
    PalavrasChave::Valores Valores(double codInt, const QString& numSocio, const QString& nome, const QDate& hoje);
    // Why no message may be composed for the row of code `codInt`: the body
    // states the balance ("[Saldo]") and the row has none to state (his
    // balance cannot be known, or the row names no member: Saldos::SemSocio);
    // empty otherwise. A sender asks before Valores and sends him nothing.
    QString SemSaldo(double codInt);

private:
    struct Ficheiros;
    std::unique_ptr<Ficheiros> m_ficheiros;
};

// `html` with every keyword of `valores` replaced by its escaped value.
QString Personalizar(const QString& html, const PalavrasChave::Valores& valores);

enum class Prioridade { Normal, Alta, Baixa };

struct Opcoes {
    QString de;    // the sender's address
    QString nome;  // the sender's name, may be empty
    bool html = true;
    bool recibo = false;
    Prioridade prioridade = Prioridade::Normal;
};

MailMessage::Composed Compor(const Opcoes& o, const QString& para, const QString& assunto, const QString& corpo,
                             const QStringList& anexos, const QDateTime& data);

// The body's text without tags (what "Html" off sends).
QString TextoSimples(const QString& html);

}  // namespace MensagemEmail
