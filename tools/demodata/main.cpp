// ledora-demo-data --members N --years Y [--seed S] [--until dd-mm-yyyy] DIR
// Writes a demo association as DIR, which must not exist or be empty. The folder
// appears only when complete; an existing data folder is never overwritten.
// Beside it, in DIR-ficheiros, a bank return file and a payroll file of its
// debits, for trying the return import.
#include "platform/VbError.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tools/demodata/DemoGenerator.h"
#include "tools/demodata/ImportFiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The demo's pictures are drawn with text, which needs a GUI application;
    // the tool shows no window, so it never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a demo association data folder."));
    parser.addHelpOption();
    const QCommandLineOption members(QStringLiteral("members"), QStringLiteral("Number of members."), QStringLiteral("N"), QStringLiteral("300"));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years of movements."), QStringLiteral("Y"), QStringLiteral("3"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("S"), QStringLiteral("20261214"));
    const QCommandLineOption until(QStringLiteral("until"), QStringLiteral("Last day of the ledger (dd-mm-yyyy); today by default."), QStringLiteral("DATE"));
    parser.addOptions({members, years, seed, until});
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The data folder to write."));
    parser.process(app);

    auto die = [](const QString& message) {
        std::fprintf(stderr, "ledora-demo-data: %s\n", qPrintable(message));
        return 1;
    };
    if (parser.positionalArguments().size() != 1)
        return die(QStringLiteral("give one data folder"));
    DemoData::Options options;
    bool okMembers = false, okYears = false, okSeed = false;
    options.members = parser.value(members).toInt(&okMembers);
    options.years = parser.value(years).toInt(&okYears);
    options.seed = parser.value(seed).toULongLong(&okSeed);
    if (!okMembers || !okYears || !okSeed || options.members < 1 || options.years < 1 || options.years > 100)
        return die(QStringLiteral("--members and --years take positive whole numbers, --seed a whole number"));
    if (parser.isSet(until)) {
        const auto date = Regional::parseDate(parser.value(until));
        if (!date)
            return die(QStringLiteral("--until takes a date dd-mm-yyyy"));
        options.until = *date;
    }

    const QString dir = parser.positionalArguments().first();
    QElapsedTimer timer;
    timer.start();
    DemoData::Summary summary;
    QString error;
    const QString ficheiros = QDir::cleanPath(dir) + QStringLiteral("-ficheiros");
    // A file the tool cannot read back raises, like any reader of record files.
    try {
        if (!DemoData::generateFolder(options, dir, &summary, &error))
            return die(error);
        if (!DemoData::writeImportFiles(dir, ficheiros, options.until.isValid() ? options.until : Clock::today(),
                                        &error))
            return die(error);
    } catch (const VbError& e) {
        return die(e.description);
    }
    std::printf("%lld members, %lld movements, %lld settlement lines, %lld receipts in %.1f s\n",
                summary.members, summary.movements, summary.settlementLines, summary.receipts, timer.elapsed() / 1000.0);
    std::printf("files to import: %s\n", qPrintable(ficheiros));
    return 0;
}
