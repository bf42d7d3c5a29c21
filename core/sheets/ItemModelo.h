#pragma once
// The layout designs of cards, card backs, labels, envelopes, address sheets,
// quota stickers, member sheets and proposals: files of 572-byte ItemModelo
// records (the page-header item with a 200-character Texto). Record 1 "MED" is
// the document and its grid on the paper, then "FOTO" and "TEXTO" items in
// stacking order (the lowest first). Lengths are centimetres.
//
// A design is written whole, through one record buffer that each record only
// partly overwrites: the fields a kind does not use carry the values of the
// record written before it (EscritorDesenho). Readers take only the records of
// the three kinds; any other record (zero bytes, say) is skipped.
#include "core/headers/ItemCabecalho.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QList>
#include <QString>

using ItemModelo = ItemDesenho<200>;
static_assert(ItemModelo::length == 572);

namespace ModelosDesenho {

inline const QString Documento = QStringLiteral("MED");
inline const QString Imagem = QStringLiteral("FOTO");
inline const QString Texto = QStringLiteral("TEXTO");

// Picture roles (Tag of a "FOTO"): the association's logo, the member's photo, another picture.
inline const QString Logotipo = QStringLiteral("F0");
inline const QString FotoSocio = QStringLiteral("F1");
inline const QString OutraImagem = QStringLiteral("F2");

// The models of a mass-printing mode, "<mode>1.inf" to "<mode>10.inf".
constexpr int Modelos = 10;

// The member sheet of the member file (model 1 of the "Fichas" mode) and the membership proposal.
inline const QString FicheiroFicha = QStringLiteral("socficha1.inf");
inline const QString FicheiroProposta = QStringLiteral("socprop.inf");

// A design's record as every reader takes it: places, sizes and font sizes
// brought within reach (SanearMedidas), and the document's counts of documents
// across (NcardH) and down (NcardV) within 0 to MaisDocumentos. No paper holds
// more than a hundred documents to a row or rows to a page (they would be under
// half a centimetre on the widest sheet), and 0 already means one; a count
// beyond would have the test sheet lay out every member of the file, a
// negative one a page for each. A negative count reads 0, a larger one
// MaisDocumentos. True when the record held such a number.
constexpr qint16 MaisDocumentos = 100;
bool SanearModelo(ItemModelo& item);

// The items of a design: records 1 to the number of whole records, those of an
// unknown kind left out, each taken by SanearModelo. A missing file has none. A
// read failure raises VbError.
QList<ItemModelo> LerModelo(const QString& ficheiro);

// The bytes of a design, each record assigning only the fields of its kind
// (an item of a kind other than "MED" and "FOTO" is written as a text).
QByteArray BytesModelo(const QList<ItemModelo>& itens);
// Replaces the design file whole with those bytes (the old one stays when that fails).
[[nodiscard]] Failure GravarModelo(const QString& ficheiro, const QList<ItemModelo>& itens);

}  // namespace ModelosDesenho
