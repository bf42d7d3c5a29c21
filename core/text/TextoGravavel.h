#pragma once
// What a save into the record files would change of the texts the user typed.
// The files keep texts in Windows-1252 at fixed widths: a character the code
// page lacks comes back as "?", and a text longer than its field comes back
// cut. Before any such save the window asks, in one message, whether to save
// the texts changed that way or to go back and edit them (ConfirmarGravacao
// in core/windows); nothing is written before the answer. Characters the code
// page holds (curly quotes, dashes, "€", "œ") are stored as typed.
//
// A text is judged as it will be written: composed (Unicode NFC), as the
// code page's encoder composes it, so that a letter pasted as two characters
// ("e" and a combining acute) is the page's "é". A path or an address is
// never cut, given a "?" nor composed (each would name another file or
// another person): such a field is refused whole when it does not fit as it
// was given.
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
    // How many records the text goes into (a replacement across the member
    // file); 0 for one save.
    qint64 fichas = 0;
    // A path or an address: stored whole or not at all (Inteiro).
    bool inteiro = false;
};

// A path or an address about to be saved in a field of `largura` characters.
Campo Inteiro(const QString& nome, const QString& texto, int largura);

// The text composed as it will be written (Unicode NFC).
QString Composto(QStringView texto);

// True when `texto` is stored exactly as given in a field of `largura`
// characters (0: no width): every character in the code page as it stands
// (none to compose) and none cut.
bool CabeInteiro(QStringView texto, int largura);

// A character as a message names it so that the user can find it: itself, or
// its code ("U+0301") when it shows nothing alone (a combining mark, a
// control, an invisible or blank character).
QString Nomeado(const QString& caracter);

// The characters of `texto` (composed) the code page lacks, each once, in the order met.
// A character outside the Basic Multilingual Plane ("😀") counts as one.
QList<QString> CaracteresPerdidos(QStringView texto);

// The text as the file gives it back: each lost character as one "?", cut at
// `largura` (0: no cut).
QString ComoGravado(QStringView texto, int largura = 0);

// The one message that says which characters and which fields would change, or
// an empty text when every field is stored as typed. A field kept whole is
// not in it: it is refused instead (Recusa).
QString Aviso(const QList<Campo>& campos);

// Why the fields kept whole that do not fit cannot be saved, or an empty text
// when every one fits.
QString Recusa(const QList<Campo>& campos);

}  // namespace TextoGravavel
