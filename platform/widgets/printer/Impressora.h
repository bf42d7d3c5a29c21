#pragma once
// The current printer, through which every print job goes, and its setup.
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The one current printer: at first the system's default printer. Making it
// also makes the text placement routines measure on it.
QPrinter& currentPrinter();

// The names of the printers installed on the system.
QStringList installedPrinters();

// The installed printer whose name equals `name`: in any letter case the last
// such printer, with exact case the first; an empty text when none.
QString findPrinter(const QStringList& installed, const QString& name, Qt::CaseSensitivity cs);

namespace ImpreCxTxt {
// Shows the printer setup for `owner`; on confirmation the chosen printer
// becomes current with the chosen copies, orientation, colour mode, duplex,
// paper bin, paper size and print quality. Cancelling changes nothing.
void ConfigurarImpressora(QWidget* owner);
}  // namespace ImpreCxTxt

// Makes the system's default printer current again (when it is installed under
// exactly that name); otherwise the current printer stays.
void FixprinterOrientation();
