#include "platform/widgets/printer/DialogoImpressora.h"
#include "platform/widgets/printer/Impressora.h"
#include "platform/widgets/printer/PapelImpressora.h"
#include "tests/core/print/QStringPrinter.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the modal dialog as soon as it is shown.
void whenDialogShows(std::function<void(QDialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

}  // namespace

TEST(PrinterSetup, PaperNames)
{
    const struct { qint16 code; const char* name; } cases[] = {
        {1, "Letter"}, {9, "Papel A4(210x297mm)"}, {19, "Envelope #9 "}, {32, "Envelope C65- 114 x 229 mm"},
        {37, "Envelope Monarch "}, {41, "German Legal Fanfold"}, {256, "Personalizado"},
        {0, ""}, {42, ""}, {255, ""}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PapelImpressora::NomePapel(c.code), c.name) << c.code;
}

TEST(PrinterSetup, PrintersAreFoundByNameInAnyCaseOrExactly)
{
    const QStringList installed = {"HP LaserJet", "Canon", "hp laserjet"};
    EXPECT_EQ(findPrinter(installed, "HP LASERJET", Qt::CaseInsensitive), "hp laserjet");  // the last match
    EXPECT_EQ(findPrinter(installed, "canon", Qt::CaseInsensitive), "Canon");
    EXPECT_EQ(findPrinter(installed, "Canon", Qt::CaseSensitive), "Canon");
    EXPECT_EQ(findPrinter(installed, "canon", Qt::CaseSensitive), "");
    EXPECT_EQ(findPrinter(installed, "Epson", Qt::CaseInsensitive), "");
}

TEST(PrinterSetup, SettingsGoToThePrinterAndComeBack)
{
    QPrinter printer(QPrinter::HighResolution);
    DialogoImpressora settings;
    settings.Copies = 3;
    settings.Orientation = 2;
    settings.ColorMode = 1;
    settings.PaperSize = 11;  // A5
    settings.PrintQuality = -2;
    settings.applyTo(printer);

    DialogoImpressora back;
    back.readFrom(printer);
    EXPECT_EQ(back.Copies, 3);
    EXPECT_EQ(back.Orientation, 2);
    EXPECT_EQ(back.ColorMode, 1);
    EXPECT_EQ(back.PaperSize, 11);
    EXPECT_EQ(back.PrintQuality, 300);

    DialogoImpressora unknown;  // codes the printer cannot take leave it as it is
    unknown.Copies = 0;
    unknown.PaperSize = 255;
    unknown.Orientation = 7;
    unknown.applyTo(printer);
    back.readFrom(printer);
    EXPECT_EQ(back.Copies, 3);
    EXPECT_EQ(back.PaperSize, 11);
    EXPECT_EQ(back.Orientation, 2);
}

TEST(PrinterSetup, ConfirmingAppliesTheChoicesAndCancellingChangesNothing)
{
    QPrinter& printer = currentPrinter();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(1);

    whenDialogShows([](QDialog* dialog) { dialog->reject(); });
    ImpreCxTxt::ConfigurarImpressora(nullptr);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 1);

    whenDialogShows([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configurar impressora");
        if (auto* copies = dialog->findChild<QSpinBox*>("copies"))
            copies->setValue(2);
        dialog->accept();
    });
    ImpreCxTxt::ConfigurarImpressora(nullptr);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);
}
