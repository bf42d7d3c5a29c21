#pragma once
// What a save into the record files would change of the texts the user typed.
// The files keep texts in Windows-1252 at fixed widths: a character the code
// page lacks comes back as "?", and a text longer than its field comes back
// cut. Before any such save the window asks, in one message, whether to save
// the texts changed that way or to go back and edit them (ConfirmarGravacao
// in core/windows); nothing is written before the answer. Characters the code
// page holds (curly quotes, dashes, "€", "œ") are stored as typed.
#include <QList>
#include <QString>
#include <optional>

namespace TextoGravavel {

// One field about to be saved: its caption as the window shows it, the text in
// the form the file will hold (line breaks as the file keeps them), and its
// width in characters (0 when the field has no width, as in a whole file).
// A field saved in many records at once (a replacement across the member
// file) gives the text it puts there and, in `cortados`, how many of those
// records would come out longer than the width and be cut.
struct Campo {
    QString nome;
    QString texto;
    int largura = 0;
    std::optional<qint64> cortados = std::nullopt;
};

// The characters of `texto` the code page lacks, each once, in the order met.
// A character outside the Basic Multilingual Plane ("😀") counts as one.
QList<QString> CaracteresPerdidos(QStringView texto);

// The text as the file gives it back: each lost character as one "?", cut at
// `largura` (0: no cut).
QString ComoGravado(QStringView texto, int largura = 0);

// The one message that says which characters and which fields would change, or
// an empty text when every field is stored as typed.
QString Aviso(const QList<Campo>& campos);

}  // namespace TextoGravavel
