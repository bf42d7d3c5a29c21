#pragma once
// What a designer's save writes of what the user typed or chose: the captions
// and fonts of its texts and the paths of its pictures, each into a
// Windows-1252 field of the design file, for the question asked before the
// save (ConfirmarGravacao) when one of them would come back as "?" or cut. A
// path (a picture's, the background's) is kept whole: refused, never changed.
#include "core/headers/CabDesignerModelo.h"
#include "core/text/TextoGravavel.h"

#include <QList>

namespace TextosDesenho {

// The shown items of a design: each text's caption and font, each picture's
// path, and the background picture's path; a page header's (ItemCabecalho) or
// a layout's (ItemModelo).
QList<TextoGravavel::Campo> DoCabecalho(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos,
                                        const QString& fundo);
QList<TextoGravavel::Campo> DoModelo(const QList<ItemTexto>& textos, const QList<ItemFoto>& fotos,
                                     const QString& fundo);

}  // namespace TextosDesenho
