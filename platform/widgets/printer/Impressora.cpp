/*
 * Keeps one printer for the whole process and changes it in place, so every holder of the
 * reference sees a new choice. The setup copies its state into a dialog object, then switches
 * printer and applies the codes.
 */
#include "platform/widgets/printer/Impressora.h"

#include "platform/text/TextMeasurer.h"
#include "platform/widgets/printer/DialogoImpressora.h"

#include <QPrinter>
#include <QPrinterInfo>

QPrinter& currentPrinter()
{
    // Never destroyed: print jobs may still refer to it while the program ends.
    static QPrinter* const printer = [] {
        auto* p = new QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        // Runs once, on the first call, with the printer just made.
        setPrinterMeasurer(new FontMetricsMeasurer(p));
        return p;
    }();
    return *printer;
}

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString findPrinter(const QStringList& installed, const QString& name, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive)
        return installed.contains(name) ? name : QString();
    QString found;
    // There is no early exit, so the last match wins.
    for (const QString& p : installed)
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            found = p;
    return found;
}

namespace ImpreCxTxt {

void ConfigurarImpressora(QWidget* owner)
{
    QPrinter& printer = currentPrinter();
    DialogoImpressora dialogo;
    dialogo.readFrom(printer);
    dialogo.Flags = 592;
    if (!dialogo.ShowPrinter(owner, installedPrinters()))
        return;
    // The upper-case name serves only for the search, which returns the installed spelling: "Laser
    // A" becomes "LASER A", is found as "Laser A", and causes no switch if already current.
    const QString chosen = dialogo.PrinterName.toUpper();
    if (chosen != printer.printerName()) {
        const QString name = findPrinter(installedPrinters(), chosen, Qt::CaseInsensitive);
        if (!name.isEmpty() && name != printer.printerName())
            printer.setPrinterName(name);
    }
    // Comes after the switch, so that the choices reach the chosen printer.
    dialogo.applyTo(printer);
}

}  // namespace ImpreCxTxt

void FixprinterOrientation()
{
    const QString name = findPrinter(installedPrinters(), QPrinterInfo::defaultPrinterName(), Qt::CaseSensitive);
    if (!name.isEmpty() && name != currentPrinter().printerName())
        currentPrinter().setPrinterName(name);
}
