#pragma once
// The rows of the control tables of the member windows drawn in the current
// accounts' looks (WindowParts): one maker per kind of control, so that a
// window's table lists only names, captions and places.
#include "core/windows/ControlTable.h"

namespace LinhasControlos {

ControlDesenho legenda(const char* nome, const char* texto, QRectF lugar, const char* contentor = "",
                       int redimensionar = 0);
// An image button.
ControlDesenho botao(const char* nome, const char* texto, QRectF lugar, const char* contentor = "",
                     int redimensionar = 0);
// A panel's title line across its top; `largura` is the panel's width.
ControlDesenho titulo(const char* nome, const char* texto, double largura, const char* contentor);
// A value shown centred in a white box.
ControlDesenho valor(const char* nome, const char* texto, QRectF lugar, const char* contentor);
// A panel on the window's face, hidden until it is needed.
ControlDesenho oculto(const char* nome, const char* texto, QRectF lugar, const char* contentor);

}  // namespace LinhasControlos
