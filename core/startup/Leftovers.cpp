/*
 * Deletes stale temporary files and staging folders and returns the paths that went.
 * RemoverNoArranque takes the lock and calls remove, which goes through the data folder first and
 * the temporary folder second. A candidate needs both the age and a known name, and it is logged
 * and listed only once its deletion has succeeded.
 */
#include "core/startup/Leftovers.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/SpoolInUse.h"
#include "core/server/ServerLock.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/net/HttpTransfer.h"
#include "platform/zip/ComponenteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcLeftovers, "ledora.leftovers")

namespace Leftovers {

namespace {

// A file exactly 3600 seconds old counts as old. One dated after `now` gives a negative age and
// stays.
bool old(const QFileInfo& fi, const QDateTime& now) { return fi.lastModified().secsTo(now) >= SafeAgeSeconds; }

bool spool(const QString& name)
{
    // Anchored at both ends: "CRV12.tmp" matches, "CRV1234567.tmp" and "xCRV1.tmp" do not.
    static const QRegularExpression pattern(QStringLiteral("^CRV[0-9]{1,6}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

void removed(QStringList& out, const QString& path)
{
    qCInfo(lcLeftovers, "removed %s", qPrintable(QDir::toNativeSeparators(path)));
    out << path;
}

}  // namespace

QStringList remove(const QString& dataFolder, const QString& tempFolder, const QDateTime& now)
{
    QStringList out;
    const QDir data(dataFolder);
    constexpr auto files = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
    for (const QFileInfo& fi : data.entryInfoList(files))
        if (old(fi, now) && WholeFiles::isTemporaryName(fi.fileName()) && QFile::remove(fi.filePath()))
            removed(out, fi.filePath());
    for (const QFileInfo& fi :
         data.entryInfoList({ComponenteZip::StagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        if (old(fi, now) && QDir(fi.filePath()).removeRecursively())
            removed(out, fi.filePath());
    // An empty name must stop here, because QDir would take it as the current folder.
    if (tempFolder.isEmpty())
        return out;
    const QDir temp(tempFolder);
    for (const QFileInfo& fi : temp.entryInfoList(files)) {
        if (!old(fi, now))
            continue;
        // SpoolInUse is asked only about names that look like a spool; a partial download needs
        // just its prefix.
        const bool ours = (spool(fi.fileName()) && !SpoolInUse::held(fi.filePath())) ||
                          fi.fileName().startsWith(HttpTransfer::PartialPrefix);
        if (ours && QFile::remove(fi.filePath()))
            removed(out, fi.filePath());
    }
    return out;
}

QStringList RemoverNoArranque()
{
    // The lock object lives until the function returns, so it covers the whole removal.
    const ServerLock lock([] { return Servidor::TentarReservar(Servidor::Teste::Primeiro); });
    if (!lock.held())
        return {};
    return remove(QDir::currentPath(), GerirFicheiros::PastaTemporaria(), QDateTime::currentDateTime());
}

}  // namespace Leftovers
