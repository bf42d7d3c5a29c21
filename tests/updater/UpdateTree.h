#pragma once
// A temporary tree for the updater's tests: a home folder, the folder the
// updater runs in ("transferencias", outside the home) with the update
// archive, and a fake main program, a shell script that records each start
// and its working folder in a log. Programs are told apart by their version.
#include "updater/model/UpdateInstaller.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class UpdateTree {
public:
    UpdateTree();

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString current() const { return path(QStringLiteral("transferencias")); }
    QString home() const { return path(QStringLiteral("home")); }
    UpdateInstaller::Roots roots() const { return UpdateInstaller::Roots::ofHome(home()); }
    UpdateInstaller::Outcome install(const UpdateInstaller::Hooks& hooks = {}) const
    {
        return UpdateInstaller::install(current(), roots(), hooks);
    }

    QByteArray program(int version) const;
    // Writes program `version` at `relative` with the mode given (octal, as chmod takes it).
    void installProgram(const QString& relative, int version, unsigned mode = 0755) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray bytes(const QString& relative) const;
    unsigned mode(const QString& relative) const;  // permission and set-id bits; 0 when missing

    using Entries = QList<QPair<QByteArray, QByteArray>>;
    // "ledora2020.zip" in the current folder; by default the new program
    // (version 2), a note and a help file in a folder. Stored entries keep
    // their bytes as they are, where a test can spoil them.
    void archive(const Entries& entries, bool stored = false) const { writeArchive(archivePath(), entries, stored); }
    // An archive of `entries` at `path`.
    static void writeArchive(const QString& path, const Entries& entries, bool stored = false);
    void archive() const;
    Entries standardEntries() const;
    QString archivePath() const;

    // Every entry below the tree with its bytes and mode: what "nothing changed" compares.
    QMap<QString, QPair<QByteArray, unsigned>> snapshot() const;
    // Whatever an installation leaves beside the files it touched.
    QStringList leftovers() const;
    // The working folders of the starts recorded, once `expected` are there
    // (or after a generous wait), and a little later, so that a start too
    // many would show.
    QStringList starts(int expected) const;

private:
    QTemporaryDir m_dir;
};
