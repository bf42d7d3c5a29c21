#pragma once
// The member chooser and list that the circular and event windows share: eight
// boxes showing the member found (number, name, address, locality, identity
// card, tax number, phone, mobile), the member search, and the list of chosen
// members in a grid with the member number in column 1 (the e-mail window's
// list too).
#include <QString>
#include <QStringList>

class MSFlexGrid;
class QWidget;
struct FichaSocio;

namespace GrelhaSocios {

using Caixas = const char* const (&)[8];

inline const QString NaoEncontrado = QStringLiteral("Nº de Sócio Não encontrado ou já removido da selecção...");

// Writes the member into the eight boxes and returns its internal code as
// text, in full whatever its size.
QString MostrarSocio(QWidget& janela, Caixas caixas, const FichaSocio& s);
// Empties the seven boxes after the number.
void LimparSocio(QWidget& janela, Caixas caixas);
// A row of the list: the internal code, then the number, name, address and
// locality boxes.
QStringList LinhaDasCaixas(const QWidget& janela, Caixas caixas, const QString& codInt);
// Opens the member search for the window `janela` on what was typed in the
// name (0), address (1) or locality (2) box; `Navegar`, on the whole list.
void Pesquisar(const QString& janela, int caixa, const QString& consulta);
void Navegar(const QString& janela);

// Removes row `linha`. The last member row goes by leaving the heading alone,
// since a grid cannot remove the one row under its fixed row.
void RemoverLinha(MSFlexGrid& grelha, int linha);
// Removes the first row whose member number is the number in the box `caixa`
// of `janela`, emptying the box before the row goes; false when no row has it
// (or the box holds no number).
bool RemoverNumero(QWidget& janela, MSFlexGrid& grelha, const QString& caixa);

}  // namespace GrelhaSocios
