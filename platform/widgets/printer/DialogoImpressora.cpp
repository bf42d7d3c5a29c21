/*
 * Translates a printer's settings into small numeric codes, lets the user edit them in a modal
 * form, and writes them back to a printer. The usual path is readFrom, ShowPrinter, then applyTo,
 * with the members carrying the codes between the steps. applyTo does not select the printer named
 * in PrinterName, so a caller that wants another printer switches to it first.
 */
#include "platform/widgets/printer/DialogoImpressora.h"

#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/PapelImpressora.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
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
    // Stays 0 when the printer's source is not in Bins; applyTo then finds no matching bin and
    // sets no source.
    PaperBin = 0;
    for (const auto& [bin, source] : Bins)
        if (source == printer.paperSource())
            PaperBin = bin;
    // A page size without a Windows code gives 0, which applyTo skips.
    PaperSize = static_cast<qint16>(printer.pageLayout().pageSize().windowsId());
    ColorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    Duplex = printer.duplex() == QPrinter::DuplexShortSide ? 3
           : printer.duplex() == QPrinter::DuplexLongSide  ? 2
                                                            : 1;
    Copies = static_cast<qint16>(printer.copyCount());
    // This is a positive dpi figure, while a choice in the dialog gives a negative step; applyTo
    // accepts both.
    PrintQuality = static_cast<qint16>(printer.resolution());
}

void DialogoImpressora::applyTo(QPrinter& printer) const
{
    if (Copies > 0)
        printer.setCopyCount(Copies);
    // The codes start at 0, meaning not set. Without these range checks a 0 would fall into the
    // last branch and force portrait, colour or simplex on the printer.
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
    // QPageSize answers Custom for a code it does not know; the printer then keeps its own size.
    const QPageSize::PageSizeId size = QPageSize::id(static_cast<int>(PaperSize));
    if (PaperSize > 0 && size != QPageSize::Custom)
        printer.setPageSize(QPageSize(size));
    // A positive value is already a resolution. A step becomes an index: -3 gives QualityDpi[2],
    // 600 dpi.
    if (PrintQuality > 0)
        printer.setResolution(PrintQuality);
    else if (PrintQuality <= -1 && PrintQuality >= -4)
        printer.setResolution(QualityDpi[-PrintQuality - 1]);
}

namespace {

// Adds a labelled list to the form. Each text carries its code as item data, so `ler` gets the
// code whatever the order of the choices.
QComboBox* escolha(QDialog* dialog, QFormLayout* form, const QString& nome, const QString& rotulo,
                   const QList<std::pair<QString, int>>& opcoes, int actual)
{
    auto* combo = new QComboBox(dialog);
    combo->setObjectName(nome);
    for (const auto& [texto, valor] : opcoes)
        combo->addItem(texto, valor);
    // findData gives -1 for a code that is not offered, and index -1 leaves nothing chosen, so
    // `ler` later keeps the old value.
    combo->setCurrentIndex(combo->findData(actual));
    form->addRow(rotulo, combo);
    return combo;
}

// Takes the chosen value, or leaves `value` as it is when nothing is chosen.
template <class T> void ler(const QComboBox* combo, T& value)
{
    if (combo->currentIndex() >= 0)
        value = static_cast<T>(combo->currentData().toInt());
}

}  // namespace

bool DialogoImpressora::ShowPrinter(QWidget* owner, const QStringList& impressoras)
{
    if (impressoras.isEmpty()) {
        MsgBox::info(owner, SemImpressora);
        return false;
    }
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("DialogoImpressora"));
    dialog.setWindowTitle(QStringLiteral("Configurar Impressora"));
    auto* form = new QFormLayout(&dialog);

    auto* impressora = new QComboBox(&dialog);
    impressora->setObjectName(QStringLiteral("Impressora"));
    impressora->addItems(impressoras);
    // Without a match the first printer stays selected, since filling an empty list selects its
    // first item. Among names that differ only in case the last wins, as in findPrinter.
    for (int i = 0; i < impressoras.size(); ++i)
        if (impressoras[i].compare(PrinterName, Qt::CaseInsensitive) == 0)
            impressora->setCurrentIndex(i);
    form->addRow(QStringLiteral("Impressora:"), impressora);

    QList<std::pair<QString, int>> papeis;
    // The range matches the table in NomePapel. Codes that Qt maps to no page size are dropped, as
    // applyTo could not set them. A current size outside the list shows as blank and is kept
    // unless the user picks another.
    for (qint16 codigo = 1; codigo <= 41; ++codigo)
        if (QPageSize::id(codigo) != QPageSize::Custom)
            papeis.push_back({PapelImpressora::NomePapel(codigo), codigo});
    QComboBox* papel = escolha(&dialog, form, QStringLiteral("Papel"), QStringLiteral("Papel:"), papeis, PaperSize);
    QComboBox* orientacao = escolha(&dialog, form, QStringLiteral("Orientacao"), QStringLiteral("Orientação:"),
                                    {{QStringLiteral("Vertical"), 1}, {QStringLiteral("Horizontal"), 2}}, Orientation);
    auto* copias = new QSpinBox(&dialog);
    copias->setObjectName(QStringLiteral("Copias"));
    // The range must come before the value: a spin box starts with 0 to 99, so 150 copies would be
    // cut to 99. A count of 0 shows as 1.
    copias->setRange(1, 999);
    copias->setValue(Copies);
    form->addRow(QStringLiteral("Cópias:"), copias);
    QComboBox* cor = escolha(&dialog, form, QStringLiteral("Cor"), QStringLiteral("Cor:"),
                             {{QStringLiteral("Preto e branco"), 1}, {QStringLiteral("A cores"), 2}}, ColorMode);
    QComboBox* duplex = escolha(&dialog, form, QStringLiteral("FrenteVerso"), QStringLiteral("Frente e verso:"),
                                {{QStringLiteral("Não"), 1},
                                 {QStringLiteral("Virar pela margem comprida"), 2},
                                 {QStringLiteral("Virar pela margem curta"), 3}},
                                Duplex);
    // A resolution becomes the highest step it reaches: 600 passes 150, 300 and 600, so the last
    // assignment gives -3. A resolution of 96 reaches none, matches no choice and stays 96 unless
    // the user picks one. Steps, being negative, skip the loop.
    int qualidadeActual = PrintQuality;
    for (int q = 0; q < 4 && PrintQuality > 0; ++q)
        if (PrintQuality >= QualityDpi[q])
            qualidadeActual = -(q + 1);
    QComboBox* qualidade = escolha(&dialog, form, QStringLiteral("Qualidade"), QStringLiteral("Qualidade:"),
                                   {{QStringLiteral("Rascunho"), -1},
                                    {QStringLiteral("Baixa"), -2},
                                    {QStringLiteral("Média"), -3},
                                    {QStringLiteral("Alta"), -4}},
                                   qualidadeActual);

    // A setup, not a print: it confirms the choices or leaves them.
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(botoes);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The members are written only from here on, after confirmation. PaperBin has no control in
    // the form, so the value from readFrom goes on to applyTo unchanged.
    PrinterName = impressora->currentText();
    DriverName = QPrinterInfo::printerInfo(PrinterName).makeAndModel();
    Copies = static_cast<qint16>(copias->value());
    ler(papel, PaperSize);
    ler(orientacao, Orientation);
    ler(cor, ColorMode);
    ler(duplex, Duplex);
    ler(qualidade, PrintQuality);
    return true;
}
