#pragma once
// The font choice of the print panels: the font dialog opens on the font the
// panel shows ("Letra" and "TLetra", with the last choice's bold and italic); a
// choice comes back to be written into the panel, a cancel leaves it as it was.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace EscolhaFonte {

// The font a panel shows: `familia` at the size its text `tamanho` reads
// (`padrao` when it reads no number), bold and italic as given.
QFont DoPainel(const QString& familia, const QString& tamanho, double padrao, bool negrito, bool italico);

// The dialog, named `nome` for the tests that answer it, opened on `inicial`.
std::optional<QFont> Escolher(QWidget* pai, const QFont& inicial, const QString& nome = QStringLiteral("Com1"));

// A size in points as the panel writes it: "10", or "10,5".
QString TextoTamanho(double pontos);

}  // namespace EscolhaFonte
