#pragma once
// The generated association most benchmarks measure against: made once into a
// temporary folder that becomes the current (data) folder, with a line saying
// what was made and how long it took.
#include "bench/BenchSupport.h"
#include "platform/fs/Paths.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace BenchSupport {

struct DemoFolder {
    QTemporaryDir dir;
    DemoFolder(int members, int years, const QDate& until)
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = members;
        o.years = years;
        o.until = until;
        QElapsedTimer t;
        t.start();
        DemoData::Summary s;
        QString error;
        if (!DemoData::generate(o, &s, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        std::fprintf(stderr, "generated %lld members, %lld movements, %lld settlement lines, %lld receipts in %.1f s\n",
                     s.members, s.movements, s.settlementLines, s.receipts, t.elapsed() / 1000.0);
        writeOutAll();
    }
};

}  // namespace BenchSupport
