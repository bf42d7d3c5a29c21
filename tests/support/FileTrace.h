#pragma once
// The files of one folder that the process looked for, opened or created
// while a trace lived: opened and created as the system saw them (inotify on
// Linux), looked for as the program's one existence check was asked
// (FileAccess's observer). A test learns which data files a window really
// uses, missing ones included, rather than keeping a list by hand that the
// next reader escapes.
#include <QString>
#include <QStringList>

class FileTrace {
public:
    explicit FileTrace(const QString& folder);
    ~FileTrace();
    FileTrace(const FileTrace&) = delete;
    FileTrace& operator=(const FileTrace&) = delete;

    // The names (as the program spelled them or as on disk, without the
    // folder) since the trace began or since the last call, each once, in the
    // order first seen.
    QStringList take();

private:
    void note(const QString& name);

    int m_fd = -1;
    QString m_folder;
    QStringList m_names;
};
