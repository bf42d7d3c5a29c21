#pragma once
// Replacing several files as one change, for installing a program:
//
//   prepare()  every new file is written whole beside the file it replaces and
//              synced (nothing the user sees has changed yet);
//   apply()    each old file gets a second name (it is kept), then the new
//              file is renamed over it in one step;
//   commit()   the kept old files are dropped.
//
// So each name always holds the old file or the new one, whole, even when the
// process is killed between two steps. A failure in prepare() or apply(), or
// an object destroyed before commit(), puts back every old file and removes
// the new ones where there was none. What a killed run leaves beside the
// targets ("<name>.novarel-…") is removed by the next run over the same names.
//
// A file is replaced only as a whole-file save replaces it: one this account
// may not write (another account's, though the folder would let it go) is
// refused, naming it, and the new file takes the group and the permissions of
// the file it replaces (never a set-id bit). A file or folder made where there
// was none gets the permissions given, and on a folder a group of accounts
// shares the group's, as every file the program makes (FileMaking). Nothing is
// written through a link: a target, or a folder between the base folder and
// the target, that is a link is refused.
#include "platform/Failure.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class FileReplacement {
public:
    // Called before each change on the disk; tests end the process there.
    using StepHook = std::function<void()>;

    explicit FileReplacement(StepHook step = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // `source` is to become `relative` (parts split at either separator) below
    // `base`, an existing folder. Existing folders and files are matched in
    // any letter case; missing folders are made. A target already added (the
    // same file by another path) is replaced once, from the first source.
    void add(const QString& source, const QString& base, const QString& relative,
             QFile::Permissions newPermissions);

    [[nodiscard]] Failure prepare();
    [[nodiscard]] Failure apply();
    void commit();

private:
    struct Item {
        QString source, base, target;
        QString identity;  // the same for every path to one file
        QFile::Permissions newPermissions;
        QString fresh;     // the new file beside the target, once written
        QString kept;      // the old file's second name, once kept
        bool replaced = false;
    };

    Failure prepareOne(Item& item);
    Failure makeFolders(const QString& base, const QString& folder);
    void undo();
    void step() const;

    StepHook m_step;
    std::vector<Item> m_items;
    QStringList m_madeFolders;
    bool m_done = false;
};
