/*
 * Turns the fixed 128-byte slots of the settings file into a struct and back, and runs the save
 * that asks the user what to do at each failure. The method texto ties a record number to its
 * field, and decoding, encoding, naming and length checks all loop over the records through it.
 * Loading reads the whole file, checks it for damage and decodes it. Saving checks the text
 * lengths first, then reads the old bytes, lays the new values over them and replaces the file, so
 * an abort at any question leaves the file untouched.
 */
#include "collection/model/DefinicoesPedidoLiq.h"

#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>

namespace {

using D = DefinicoesPedidoLiq;

// Does no bounds check: callers make sure that two bytes remain at pos.
qint16 i16At(QByteArrayView b, qsizetype pos) { return qFromLittleEndian<qint16>(b.data() + pos); }

// The buffer must already reach pos + 2; Codificar pads it to all 28 slots before the first write.
void i16Into(QByteArray& b, qsizetype pos, qint16 v) { qToLittleEndian(v, b.data() + pos); }

// The whole file; empty when it is missing. A file that is there but cannot be
// read raises: read as empty, the letter's settings would be taken for unset.
QByteArray conteudo() { return GerirFicheiros::LerFicheiro(D::fileName).bytes; }

}  // namespace

DefinicoesPedidoLiq DefinicoesPedidoLiq::Padrao()
{
    // Fields not set here, such as the free lines, stay empty.
    D d;
    d.Local = QStringLiteral("Lisboa");
    d.Assunto = QStringLiteral("Assunto.: Pedido de Liquidação");
    d.Saudacao = QStringLiteral("Exmº(s) Sr(s)");
    d.Introducao =
        QStringLiteral("     Vimos por este meio pedir a V.Exas a liquidação dos documentos abaixo discriminados:");
    d.Fecho1 = QStringLiteral("Sem outro assunto de momento");
    d.Fecho2 = QStringLiteral("De V.Exas");
    d.Fecho3 = QStringLiteral("Atentamente");
    d.Subscritor = QStringLiteral("A direcção");
    d.Referencia = QStringLiteral("N/Ref....: Sócio Nº");
    d.ComCabecalho = 1;
    d.Destinatario = QStringLiteral("Para:");
    d.EntidadeMB = QStringLiteral("00000");
    d.PrefixoRef.fill(QStringLiteral("00000"));
    return d;
}

const QString* DefinicoesPedidoLiq::texto(int registo) const
{
    // The position in this table is the record number less one, so it fixes the file layout:
    // moving an entry would make a field read and write another slot. The nulls at 12 to 15 are
    // the reserved records, and the one at 16 is the number that callers handle themselves.
    const QString* const textos[] = {
        &Local,         &Assunto,          &Saudacao,         &Introducao,    &LinhaLivre1,
        &LinhaLivre2,   &Fecho1,           &Fecho2,           &Fecho3,        &Subscritor,
        &Referencia,    nullptr,           nullptr,           nullptr,        nullptr,
        nullptr,        &Destinatario,     &LinhaLivre3,      &LinhaLivre4,   &EntidadeCobradora,
        &EntidadeMB,    &PrefixoRef[0],    &PrefixoRef[1],    &PrefixoRef[2], &PrefixoRef[3],
        &PrefixoRef[4], &NIBTransferencia, &ObsTransferencia,
    };
    return registo >= 1 && registo <= Registos ? textos[registo - 1] : nullptr;
}

namespace FicheiroPedidoLiq {

namespace {

// Must be a record for which texto gives null, because the loops test for a text field first and
// reach this number only in the else branch.
constexpr int RegistoCabecalho = 16;

// The value of slot `registo` as text or number; empty when the slot is damaged
// or lies (even partly) past the end of the bytes.
struct Valor {
    // These defaults are what a damaged or missing slot yields, since valor fills them in only
    // after its checks pass.
    qint16 tipo = D::TipoVazio;
    QString texto;
    qint16 inteiro = 0;
};

Valor valor(QByteArrayView bytes, int registo)
{
    // Record 1 starts at byte 0 and record 3 at byte 256. For a slot past the end, resta is zero
    // or negative and the test below returns the empty value.
    const qsizetype inicio = qsizetype(registo - 1) * D::Slot;
    const qsizetype resta = bytes.size() - inicio;
    if (resta < 2)
        return {};
    Valor v;
    const qint16 tipo = i16At(bytes, inicio);
    if (tipo == D::TipoTexto && resta >= 4) {
        const qint16 n = i16At(bytes, inicio + 2);
        // The length comes from the file, so it is checked against the slot and the bytes left
        // before slicing; a negative one is refused too.
        if (n >= 0 && n <= D::TextoMaximo && n <= resta - 4) {
            v.tipo = tipo;
            v.texto = Cp1252::decode(bytes.sliced(inicio + 4, n));
        }
    } else if (tipo == D::TipoInteiro && resta >= 4) {
        v.tipo = tipo;
        v.inteiro = i16At(bytes, inicio + 2);
        // A number also gets a text form, so a text field whose slot holds the whole number 5
        // loads as "5" instead of blank.
        v.texto = QString::number(v.inteiro);
    }
    return v;
}

// Whether slot `registo` holds a whole value of a known type.
bool slotInteiro(QByteArrayView bytes, int registo)
{
    // Applies the same limits as valor, but reports the outcome instead of a blank value. The two
    // must change together, or a slot could load as blank without being reported as damaged.
    const qsizetype inicio = qsizetype(registo - 1) * D::Slot;
    const qsizetype resta = bytes.size() - inicio;
    if (resta < 2)
        return false;
    const qint16 tipo = i16At(bytes, inicio);
    // An empty slot needs only its two type bytes, so a file may end right after them.
    if (tipo == D::TipoVazio)
        return true;
    if ((tipo != D::TipoTexto && tipo != D::TipoInteiro) || resta < 4)
        return false;
    const qint16 n = i16At(bytes, inicio + 2);
    return tipo == D::TipoInteiro || (n >= 0 && n <= D::TextoMaximo && n <= resta - 4);
}

}  // namespace

Failure Danificado(QByteArrayView bytes)
{
    // A missing file also arrives here as no bytes, and neither case counts as damage.
    if (bytes.isEmpty())
        return {};
    // The first bad slot settles it. A file of 3456 bytes holds just 27 slots, so record 28 fails;
    // two more zero bytes would make it an empty value and the file whole.
    for (int r = 1; r <= D::Registos; ++r)
        if (!slotInteiro(bytes, r))
            return {52, QStringLiteral("O ficheiro das definições das cartas \"%1\" está danificado: as definições "
                                       "que não puderam ser lidas ficaram em branco. Confira-as e grave-as de novo.")
                            .arg(D::fileName)};
    return {};
}

DefinicoesPedidoLiq Descodificar(QByteArrayView bytes)
{
    D d;
    for (int r = 1; r <= D::Registos; ++r) {
        const Valor v = valor(bytes, r);
        if (QString* t = d.texto(r))
            *t = v.texto;
        else if (r == RegistoCabecalho)
            d.ComCabecalho = v.tipo == D::TipoInteiro ? v.inteiro : 0;
    }
    // Applies to a damaged slot or an empty file as well, so a later save writes "A:" into the
    // record.
    if (d.Destinatario.isEmpty())
        d.Destinatario = QStringLiteral("A:");
    return d;
}

QByteArray Codificar(const DefinicoesPedidoLiq& d, QByteArrayView antigos,
                     const std::array<bool, D::Registos + 1>& manter)
{
    // Starting from the old bytes keeps the slot tails, the records marked in manter and whatever
    // follows slot 28.
    QByteArray b = antigos.toByteArray();
    if (b.size() < qsizetype(D::Registos) * D::Slot)
        b.append(QByteArray(qsizetype(D::Registos) * D::Slot - b.size(), '\0'));
    for (int r = 1; r <= D::Registos; ++r) {
        if (manter[size_t(r)])
            continue;
        const qsizetype inicio = qsizetype(r - 1) * D::Slot;
        if (const QString* t = d.texto(r)) {
            // Cutting to 124 characters keeps the value inside its slot. Gravar asks about longer
            // texts beforehand, so the cut matters to callers that come here directly.
            const QByteArray c = Cp1252::encode(t->left(D::TextoMaximo));
            i16Into(b, inicio, D::TipoTexto);
            i16Into(b, inicio + 2, qint16(c.size()));
            // Replaces as many bytes as it inserts, so later slots do not shift. "Lisboa" in
            // record 1 sets the type in bytes 0-1, the length 6 in bytes 2-3 and the letters in
            // bytes 4-9; bytes 10-127 keep their old content.
            b.replace(inicio + 4, c.size(), c);
        } else if (r == RegistoCabecalho) {
            i16Into(b, inicio, D::TipoInteiro);
            i16Into(b, inicio + 2, d.ComCabecalho);
        } else {
            // Only the type is cleared; the other 126 bytes of a reserved slot stay.
            i16Into(b, inicio, D::TipoVazio);
        }
    }
    return b;
}

std::optional<DefinicoesPedidoLiq> Ler(Failure* danificado)
{
    const QByteArray b = conteudo();
    // Assigned on each load, so a whole file clears a failure left from an earlier one.
    if (danificado)
        *danificado = Danificado(b);
    if (b.isEmpty())
        return std::nullopt;
    return Descodificar(b);
}

DefinicoesPedidoLiq LerCriando(Failure* danificado)
{
    {
        // Opening the record file creates it empty when missing, as the window always did.
        const RecordFile criar(D::fileName);
    }
    // The block above has ended, so the record file object is gone before the file is read. A
    // newly created file gives blank fields and "A:", not the values of Padrao.
    const QByteArray b = conteudo();
    if (danificado)
        *danificado = Danificado(b);
    return Descodificar(b);
}

QList<TextoGravavel::Campo> TextosAGravar(const DefinicoesPedidoLiq& d)
{
    // By record; the reserved ones hold no text.
    static const char* const nomes[D::Registos + 1] = {"",
                                                       "Local",
                                                       "Assunto",
                                                       "Saudação",
                                                       "Introdução",
                                                       "Linha livre 1",
                                                       "Linha livre 2",
                                                       "Fecho 1",
                                                       "Fecho 2",
                                                       "Fecho 3",
                                                       "Subscritor",
                                                       "Referência",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "Destinatário",
                                                       "Linha livre 3",
                                                       "Linha livre 4",
                                                       "Entidade cobradora",
                                                       "Entidade Multibanco",
                                                       "Prefixo da referência 1",
                                                       "Prefixo da referência 2",
                                                       "Prefixo da referência 3",
                                                       "Prefixo da referência 4",
                                                       "Prefixo da referência 5",
                                                       "NIB para transferência",
                                                       "Observação da transferência"};
    QList<TextoGravavel::Campo> campos;
    // The names are indexed by record number, with an unused entry at 0, and must follow the order
    // of the table in texto.
    for (int r = 1; r <= D::Registos; ++r)
        if (const QString* t = d.texto(r))
            campos.append({QString::fromUtf8(nomes[r]), *t});
    return campos;
}

Resultado Gravar(const DefinicoesPedidoLiq& d, const Decidir& decidir)
{
    // Indexed by record number; entry 0 is unused.
    std::array<bool, D::Registos + 1> manter{};
    for (int r = 1; r <= D::Registos; ++r) {
        const QString* t = d.texto(r);
        // Retry encodes the same text again, so it gets past only if the caller has shortened the
        // object behind d in the meantime.
        while (t && Cp1252::encode(*t).size() > D::TextoMaximo) {
            const Resposta resposta =
                decidir({VbErrors::BadRecordLength, ErrosNomes::NomeErro(VbErrors::BadRecordLength)});
            if (resposta == Resposta::Abortar)
                return Resultado::Abortado;
            if (resposta == Resposta::Ignorar) {
                // Ignoring gives up this one record and goes on to the next; ignoring a failed
                // read or write below ends the whole save.
                manter[size_t(r)] = true;
                break;
            }
        }
    }
    const QString caminho = Paths::resolve(D::fileName);
    QByteArray antigos;
    for (;;) {
        // An unreadable file raises, and failureOf turns that into a failure to ask about; a
        // missing one gives no bytes and the save goes on.
        const Failure ilegivel = failureOf([&] { antigos = conteudo(); });
        if (!ilegivel)
            break;
        const Resposta resposta = decidir(ilegivel);
        if (resposta == Resposta::Abortar)
            return Resultado::Abortado;
        // Without the old bytes the slots' tails would be lost: nothing is written.
        if (resposta == Resposta::Ignorar)
            return Resultado::Ignorado;
    }
    // Built once, outside the loop: a retried write sends the same bytes and does not read the old
    // file again.
    const QByteArray novos = Codificar(d, antigos, manter);
    for (;;) {
        const Failure f = saveWholeFile(caminho, novos);
        if (!f)
            return Resultado::Gravado;
        const Resposta resposta = decidir(f);
        if (resposta == Resposta::Abortar)
            return Resultado::Abortado;
        if (resposta == Resposta::Ignorar)
            return Resultado::Ignorado;
    }
}

}  // namespace FicheiroPedidoLiq
