#pragma once
// A zip archive for the first-run tests.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

// An archive holding the given entries, each with its own name as content;
// names are stored as given, unsafe ones included.
inline void writeArchive(const QString& path, const QStringList& names)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    for (const QString& n : names) {
        const QByteArray content = n.toUtf8();
        void* copy = malloc(size_t(content.size()));
        memcpy(copy, content.constData(), size_t(content.size()));
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(content.size()), 1);
        ASSERT_GE(zip_file_add(z, n.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}
