#pragma once
// The 28 settings of the payment-request letter, kept in "Soc5903.DBF": 128-byte
// slots, each holding one tagged value from its first byte (16-bit type: 8 a
// text with its 16-bit length and Windows-1252 characters, 2 a 16-bit whole
// number, 0 empty). A save writes only each value's own bytes: whatever a slot
// held after its value stays as it was, because other programs of the
// association may keep data there.
//
// Two windows read the file differently: the batch window keeps its built-in
// defaults while the file is missing or empty (Ler), the one-member window
// creates an empty file and shows whatever it holds (LerCriando). A damaged
// slot (unknown type, a length past the slot or past the file's end) reads as
// an empty value, and a file holding one, or ending before the last value is
// whole, is damaged: both loads say so, so that the user sees it before a
// save writes the blanks over it.
//
// A save never leaves a half-written file: texts too long for a slot are
// refused before anything is written (error 59, the user chooses Abort, Retry
// or Ignore), and the 28 values are written over a copy of the old file that
// then replaces it in one rename.
#include "core/text/TextoGravavel.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

struct DefinicoesPedidoLiq {
    static inline const QString fileName = QStringLiteral("soc5903.dbf");
    static constexpr int Registos = 28;
    static constexpr int Slot = 128;
    static constexpr int TextoMaximo = Slot - 4;  // characters of a text value
    static constexpr qint16 TipoVazio = 0, TipoInteiro = 2, TipoTexto = 8;

    QString Local;                      // 1
    QString Assunto;                    // 2
    QString Saudacao;                   // 3
    QString Introducao;                 // 4
    QString LinhaLivre1;                // 5
    QString LinhaLivre2;                // 6
    QString Fecho1;                     // 7
    QString Fecho2;                     // 8
    QString Fecho3;                     // 9
    QString Subscritor;                 // 10
    QString Referencia;                 // 11
                                        // 12 to 15: reserved, always empty
    qint16 ComCabecalho = 0;            // 16: 1 print the letterhead
    QString Destinatario;               // 17: shown "A:" when the file holds an empty text
    QString LinhaLivre3;                // 18
    QString LinhaLivre4;                // 19
    QString EntidadeCobradora;          // 20
    QString EntidadeMB;                 // 21
    std::array<QString, 5> PrefixoRef;  // 22 to 26: member numbers 1-999, 1000-1999, ... 4000-4999
    QString NIBTransferencia;           // 27
    QString ObsTransferencia;           // 28

    // The batch window's values while the file is missing or empty.
    static DefinicoesPedidoLiq Padrao();

    // The text record `registo` (1 to 28) holds; none for 12 to 16.
    const QString* texto(int registo) const;
    QString* texto(int registo) { return const_cast<QString*>(std::as_const(*this).texto(registo)); }

    bool operator==(const DefinicoesPedidoLiq&) const = default;
};

namespace FicheiroPedidoLiq {

// The values of the bytes of a whole file (any length, any content).
DefinicoesPedidoLiq Descodificar(QByteArrayView bytes);
// `antigos` with each record's value written over the start of its slot; the
// records marked in `manter` keep their old bytes. Slots past the old end are
// zeros.
QByteArray Codificar(const DefinicoesPedidoLiq& d, QByteArrayView antigos,
                     const std::array<bool, DefinicoesPedidoLiq::Registos + 1>& manter = {});

// Why the bytes of a file are damaged; nothing when they are whole or empty.
Failure Danificado(QByteArrayView bytes);

// The batch window's load: none while the file is missing or empty. When the
// file is damaged, the reason goes to `danificado` (when given).
std::optional<DefinicoesPedidoLiq> Ler(Failure* danificado = nullptr);
// The one-member window's load: a missing file is created empty first.
DefinicoesPedidoLiq LerCriando(Failure* danificado = nullptr);

enum class Resposta { Abortar, Repetir, Ignorar };
// Asked on each failing step of a save, with the failure to show.
using Decidir = std::function<Resposta(const Failure&)>;

enum class Resultado {
    Gravado,   // the file holds the new values (Ignore may have kept a record)
    Abortado,  // the user stopped: the file is as it was
    Ignorado,  // the write itself failed and was ignored: the file is as it was
};
// The texts as the save's question names them (ConfirmarGravacao); their
// length is the save's own question (error 59).
QList<TextoGravavel::Campo> TextosAGravar(const DefinicoesPedidoLiq& d);

// Saves the 28 values. A text longer than TextoMaximo is error 59: Abort stops
// before anything is written, Retry checks again, Ignore keeps that record as
// it was. A file that cannot be read or replaced asks the same way.
Resultado Gravar(const DefinicoesPedidoLiq& d, const Decidir& decidir);

}  // namespace FicheiroPedidoLiq
