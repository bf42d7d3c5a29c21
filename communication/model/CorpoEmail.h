#pragma once
// The HTML the e-mail composer puts into a message: the opening text, the two
// header models built from the association's own data, the table of the table
// panel, the justified paragraph, the size map of the font-size list and the
// keywords a message may hold. Every text taken from data (the association's
// fields, the logo's path) is escaped, so a name with "&" or "<" shows as
// written and cannot open a tag.
#include <QString>
#include <QStringList>

struct DadosColectividade;

namespace CorpoEmail {

// What the editor and the preview show when the window opens.
QString Inicial();

// Header model "Modelo 1": a table with the logo and the association's name,
// address, locality, phone and e-mail (each trimmed).
QString Modelo1(const DadosColectividade& d, const QString& logo);
// Header model "Modelo 2": the logo centred over the name, address and
// locality, ending inside an opened left paragraph and font.
QString Modelo2(const DadosColectividade& d, const QString& logo);

struct Tabela {
    int colunas = 2, linhas = 2, borda = 1, largura = 600;
    QString corLinha = QStringLiteral("#000080"), corTabela = QStringLiteral("#D6E6FA");
};
// The table's HTML; a column or row count below 1 counts as 1.
QString HtmlTabela(const Tabela& t);

// What tool 11 pastes.
QString Justificado();

// The HTML font size (1 to 7) of a size of the list ("8" is 1 ... "24" is 7);
// 0 for a size the list does not hold.
int TamanhoHtml(const QString& tamanho);
// The sizes of the list, in order.
QStringList Tamanhos();

// The thirteen keywords of the composer, in the order of their labels.
const QStringList& PalavrasChave();
// Those of them that `html` holds, in any letter case, in the same order: the
// keywords whose values a message of this body shows.
QStringList PalavrasUsadas(const QString& html);

}  // namespace CorpoEmail
