#pragma once
// The mail-merge keywords of circular letters ("[Nome]", "[Saldo]", ...), the
// values a member gives them, and the merge of a letter with those values.
// Keywords are found with their brackets in any letter case. The merge makes
// one pass over the letter: a value put in is never searched again, so a name
// holding "[Morada]" prints as written.
#include <QDate>
#include <QList>
#include <QString>

class QTextDocument;
struct FichaSocio;
class Saldo;

namespace PalavrasChave {

struct PalavraChave {
    QString texto;  // "[Nome]"
    QString dica;   // the tool tip of its label
};
// The keywords in the order the editor lists them.
const QList<PalavraChave>& Lista();

struct Valor {
    QString palavra;
    QString valor;
};
using Valores = QList<Valor>;

// "Exmº Sr." for a sex whose first character is M (any case), "Exmª Srª." for
// F, "Exmº(s) Sr(s)" otherwise (blank, a leading blank, "Empresa").
QString Prefixo(const QString& sexo);

// The values of one member, today being `hoje`: `saldo` is the balance to
// show ("danificado" when it cannot be known), `categoria` the name of the
// member's category.
Valores ValoresSocio(const FichaSocio& socio, const Saldo& saldo, const QString& categoria, const QDate& hoje);

// Replaces every keyword of the document by its value, each value taking the
// look of its keyword; returns how many were replaced.
int Juntar(QTextDocument& documento, const Valores& valores);

// A letter with no text character (empty, blanks, or pictures only).
bool SemTexto(const QTextDocument& documento);

}  // namespace PalavrasChave
