#pragma once
// The printer setup dialog: printer, copies, paper, orientation, colour mode and
// duplex, handed over and read back as numbers in the codes the windows always
// used (paper sizes as PapelImpressora names them; orientation 1 portrait,
// 2 landscape; colour mode 1 monochrome, 2 colour; duplex 1 simplex, 2 long
// side, 3 short side; paper bins 1 upper … 15 form source; print quality in dpi
// or -1 draft … -4 high).
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

class DialogoImpressora {
public:
    static inline const QString SemImpressora = QStringLiteral("Não está instalada nenhuma impressora.");

    QString PrinterName;
    QString DriverName;
    QString Port;
    qint16 PaperBin = 0;
    qint16 PaperSize = 0;
    qint16 ColorMode = 0;
    qint16 Orientation = 0;
    qint16 Duplex = 0;
    qint32 Flags = 0;
    // Read back after confirmation.
    qint16 Copies = 1;
    qint16 PrintQuality = 0;

    // Shows the setup for `owner`, offering the installed printers; true when
    // the user confirmed, and then the members hold the choices. A cancelled
    // dialog changes nothing. With no printer installed the user is told so,
    // and nothing changes.
    bool ShowPrinter(QWidget* owner, const QStringList& impressoras);

    // The settings of a printer, and the settings given to one. A setting the
    // printer cannot take (0, an unknown code) is left as the printer has it.
    void readFrom(const QPrinter& printer);
    void applyTo(QPrinter& printer) const;
};
