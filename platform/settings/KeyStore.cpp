/*
 * Keeps secrets by key, either through QtKeychain or in memory, behind one process-wide store. The
 * platform store turns QtKeychain's asynchronous jobs into plain calls: each method sets up a job
 * on its stack and hands it to runJob, which waits in a local event loop. A timeout and a job
 * error look the same to the caller: no value, or false.
 */
#include "platform/settings/KeyStore.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeyStore, "ledora.keystore")

namespace {

KeyStore* g_store = nullptr;

// A key store that never answers must not hang the program.
constexpr int JobTimeoutMs = 20000;

// Runs `job` to its end with a local event loop. False when it timed out.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    bool terminou = true;
    QObject::connect(&limite, &QTimer::timeout, &loop, [&] {
        terminou = false;
        loop.quit();
    });
    // The jobs live on their callers' stacks, so a job that deleted itself on finishing would free
    // memory it does not own.
    job.setAutoDelete(false);
    limite.start(JobTimeoutMs);
    job.start();
    // User input waits until the loop ends; timers and other events still run, so other code can
    // be entered during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return terminou;
}

}  // namespace

KeyStore& KeyStore::instance()
{
    static PlatformKeyStore platform(QStringLiteral("Ledora"));
    return g_store ? *g_store : platform;
}

void KeyStore::setInstance(KeyStore* store) { g_store = store; }

PlatformKeyStore::PlatformKeyStore(QString service) : m_service(std::move(service)) {}

std::optional<QString> PlatformKeyStore::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!runJob(job))
        return std::nullopt;
    // A key with nothing under it is an ordinary answer and is not logged.
    if (job.error() != QKeychain::NoError) {
        // Only the kind of failure is logged, never a value.
        if (job.error() != QKeychain::EntryNotFound)
            qCInfo(lcKeyStore) << "no key store answer:" << job.error();
        return std::nullopt;
    }
    return job.textData();
}

bool PlatformKeyStore::write(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(secret);
    if (!runJob(job) || job.error() != QKeychain::NoError) {
        qCInfo(lcKeyStore) << "the secret could not be kept:" << job.error();
        return false;
    }
    return true;
}

void PlatformKeyStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(key);
    // The outcome is dropped: a caller cannot tell whether the entry was deleted.
    runJob(job);
}

std::optional<QString> MemoryKeyStore::read(const QString& key)
{
    // The contains check keeps a stored empty secret apart from a missing key, as value() gives an
    // empty string for both.
    if (!m_available || !m_secrets.contains(key))
        return std::nullopt;
    return m_secrets.value(key);
}

bool MemoryKeyStore::write(const QString& key, const QString& secret)
{
    if (!m_available)
        return false;
    m_secrets.insert(key, secret);
    return true;
}
