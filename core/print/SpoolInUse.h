#pragma once
// A spool that a preview shows is held under an operating-system lock for as
// long as it is shown, so that another instance of the program, clearing what
// stopped instances left, leaves it alone. The lock lies past the end of the
// file: readers of the spool are never in its way.
#include <QFile>
#include <QString>
#include <memory>

class FileLock;

class SpoolInUse {
public:
    SpoolInUse();
    ~SpoolInUse();
    SpoolInUse(const SpoolInUse&) = delete;
    SpoolInUse& operator=(const SpoolInUse&) = delete;

    // Holds `spool` (letting go of the one held before); an empty path holds nothing.
    void hold(const QString& spool);
    void release();

    // True when some holder, in this process or another, has `spool`.
    static bool held(const QString& spool);

private:
    QFile m_file;
    std::unique_ptr<FileLock> m_lock;
};
