#include "platform/widgets/printer/DialogoImpressora.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace {

// Paper bins as the windows number them, and the printer's paper sources.
constexpr std::pair<qint16, QPrinter::PaperSource> Bins[] = {
    {1, QPrinter::OnlyOne},  // the upper (or only) bin
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
};

// Print qualities draft, low, medium and high (-1 … -4) as resolutions.
constexpr int QualityDpi[] = {150, 300, 600, 1200};

}  // namespace

void DialogoImpressora::readFrom(const QPrinter& printer)
{
    PrinterName = printer.printerName();
    DriverName = QPrinterInfo::printerInfo(PrinterName).makeAndModel();
    Port.clear();
    PaperBin = 0;
    for (const auto& [bin, source] : Bins)
        if (source == printer.paperSource())
            PaperBin = bin;
    PaperSize = static_cast<qint16>(printer.pageLayout().pageSize().windowsId());
    ColorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    Duplex = printer.duplex() == QPrinter::DuplexShortSide ? 3
           : printer.duplex() == QPrinter::DuplexLongSide  ? 2
                                                            : 1;
    Copies = static_cast<qint16>(printer.copyCount());
    PrintQuality = static_cast<qint16>(printer.resolution());
}

void DialogoImpressora::applyTo(QPrinter& printer) const
{
    if (Copies > 0)
        printer.setCopyCount(Copies);
    if (Orientation == 1 || Orientation == 2)
        printer.setPageOrientation(Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (ColorMode == 1 || ColorMode == 2)
        printer.setColorMode(ColorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (Duplex >= 1 && Duplex <= 3)
        printer.setDuplex(Duplex == 3 ? QPrinter::DuplexShortSide
                          : Duplex == 2 ? QPrinter::DuplexLongSide
                                        : QPrinter::DuplexNone);
    for (const auto& [bin, source] : Bins)
        if (bin == PaperBin)
            printer.setPaperSource(source);
    const QPageSize::PageSizeId size = QPageSize::id(static_cast<int>(PaperSize));
    if (PaperSize > 0 && size != QPageSize::Custom)
        printer.setPageSize(QPageSize(size));
    if (PrintQuality > 0)
        printer.setResolution(PrintQuality);
    else if (PrintQuality <= -1 && PrintQuality >= -4)
        printer.setResolution(QualityDpi[-PrintQuality - 1]);
}

bool DialogoImpressora::ShowPrinter(QWidget* owner)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrinterName.isEmpty())
        printer.setPrinterName(PrinterName);
    applyTo(printer);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Configurar impressora"));
    // A setup, not a print: no page range, selection or printing to a file.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    readFrom(printer);
    return true;
}
