/*
 * Checks how printer settings travel between a DialogoImpressora, a QPrinter and the setup dialog,
 * and how paper codes and printer names are looked up. ShowPrinter does not return until its
 * dialog closes, so the dialog tests first call whenDialogShows, whose timer fires inside the
 * dialog's own event loop and plays the user. The answer then checks the widgets, changes them and
 * closes the dialog, and the test goes on to look at what the settings kept. The lists of
 * installed printers are given by the tests, so their outcome does not hang on the machine.
 */
#include "platform/widgets/QtPortuguese.h"
#include "platform/widgets/printer/DialogoImpressora.h"
#include "platform/widgets/printer/Impressora.h"
#include "platform/widgets/printer/PapelImpressora.h"
#include "tests/core/print/QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the modal dialog as soon as it is shown.
void whenDialogShows(std::function<void(QDialog*)> answer)
{
    // Has to be called before the dialog is opened, since opening it blocks the caller. The timer
    // looks every 10 ms and answers one dialog only; if none appears it keeps running and would
    // answer a later test's dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, because the answer may process events and a further
            // tick would answer the same dialog twice. It is deleted later since it is still
            // inside its own signal.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// The texts of the visible buttons of a dialog, without their mnemonic marks.
QStringList buttonTexts(const QWidget* dialog)
{
    QStringList out;
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible())
            out << b->text().remove(u'&');
    return out;
}

}  // namespace

// The trailing spaces belong to the names. A code with no paper, such as 42 or 255, gives an empty
// name, while 256 is the custom size.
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

// With letter case ignored, two installed names match "HP LASERJET" and the later one wins. No
// match gives an empty name.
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

    // A second object, so that the values compared can only have come through the printer.
    DialogoImpressora back;
    back.readFrom(printer);
    EXPECT_EQ(back.Copies, 3);
    EXPECT_EQ(back.Orientation, 2);
    EXPECT_EQ(back.ColorMode, 1);
    EXPECT_EQ(back.PaperSize, 11);
    // The quality went in as the code -2 and comes back as a resolution, so it does not return in
    // the form it was set.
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

// The dialog is accepted once and cancelled once on the same settings, so the second half starts
// from the values the first one left.
TEST(PrinterSetup, ASetupDialogOverTheInstalledPrinters)
{
    DialogoImpressora settings;
    settings.PrinterName = "SALA";  // the current printer, in other letter case
    settings.Copies = 1;
    settings.Orientation = 1;
    settings.PaperSize = 9;
    settings.PrintQuality = 600;
    whenDialogShows([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configurar Impressora");
        EXPECT_EQ(buttonTexts(dialog), (QStringList{"OK", "Cancelar"}));  // a setup: nothing to print
        QStringList labels;
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_EQ(labels, (QStringList{"Impressora:", "Papel:", "Orientação:", "Cópias:", "Cor:", "Frente e verso:",
                                       "Qualidade:"}));
        auto* printer = dialog->findChild<QComboBox*>("Impressora");
        auto* paper = dialog->findChild<QComboBox*>("Papel");
        auto* orientation = dialog->findChild<QComboBox*>("Orientacao");
        auto* quality = dialog->findChild<QComboBox*>("Qualidade");
        auto* copies = dialog->findChild<QSpinBox*>("Copias");
        ASSERT_TRUE(printer && paper && orientation && quality && copies);
        EXPECT_EQ(printer->currentText(), "Sala");
        EXPECT_EQ(paper->currentText(), "Papel A4(210x297mm)");
        EXPECT_EQ(orientation->currentText(), "Vertical");
        EXPECT_EQ(quality->currentText(), "Média");
        printer->setCurrentText("Secretaria");
        paper->setCurrentText("Papel A5(148x210mm)");
        orientation->setCurrentText("Horizontal");
        copies->setValue(2);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // The quality was not touched in the dialog, yet accepting turns 600 into -3: the list offers
    // named levels, and 600 was shown as "Média".
    ASSERT_TRUE(settings.ShowPrinter(nullptr, {"Secretaria", "Sala"}));
    EXPECT_EQ(settings.PrinterName, "Secretaria");
    EXPECT_EQ(settings.PaperSize, 11);
    EXPECT_EQ(settings.Orientation, 2);
    EXPECT_EQ(settings.Copies, 2);
    EXPECT_EQ(settings.PrintQuality, -3);

    whenDialogShows([](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("Copias")->setValue(5);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_FALSE(settings.ShowPrinter(nullptr, {"Secretaria", "Sala"}));
    // Still the 2 accepted before: cancelling discards the 5 typed into the dialog.
    EXPECT_EQ(settings.Copies, 2);
}

TEST(PrinterSetup, WithNoPrinterInstalledTheUserIsToldSo)
{
    QtPortuguese::install();
    DialogoImpressora settings;
    settings.Copies = 3;
    QString told;
    QStringList buttons;
    // Capturing by reference is sound here because ShowPrinter returns only after this answer has
    // closed the box. If the dialog is not a message box, `told` stays empty and the check on the
    // text fails.
    whenDialogShows([&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            told = box->text();
        buttons = buttonTexts(dialog);
        dialog->accept();
    });
    // An empty list brings up a message in place of the setup dialog, and even accepting that
    // message counts as no choice: the result is false and the settings stay as they were.
    EXPECT_FALSE(settings.ShowPrinter(nullptr, {}));
    EXPECT_EQ(told, "Não está instalada nenhuma impressora.");
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_EQ(settings.Copies, 3);
}
