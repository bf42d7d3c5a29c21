#pragma once
// Secrets of the per-user settings (the mail server's password, later the SMS
// gateway's) kept in the platform's key store: Secret Service on Linux, the
// Credential Store on Windows. Never in QSettings, never in a file of ours,
// never in a log. Where no key store is available nothing is kept: the caller
// asks the user each time it needs the secret.
//
// One store serves the process (`instance`); tests put an in-memory store in
// its place (`MemoryKeyStore`, `setInstance`).
#include <QHash>
#include <QString>
#include <optional>

class KeyStore {
public:
    virtual ~KeyStore() = default;

    // The secret kept under `key`; none when nothing is kept or no store answers.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Keeps `secret` under `key`; false when it could not be kept (no store).
    virtual bool write(const QString& key, const QString& secret) = 0;
    // Forgets `key` (a secret the server refused).
    virtual void remove(const QString& key) = 0;

    // The process's store: the platform's, unless a test put another in place.
    static KeyStore& instance();
    // Puts `store` in place (null: the platform's again). The caller keeps it alive.
    static void setInstance(KeyStore* store);
};

// The platform's store through QtKeychain, with its plain-file fallback off.
class PlatformKeyStore : public KeyStore {
public:
    explicit PlatformKeyStore(QString service);
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    void remove(const QString& key) override;

private:
    QString m_service;
};

// A store that lives as long as the object (tests); `available` false plays a
// machine without a key store.
class MemoryKeyStore : public KeyStore {
public:
    explicit MemoryKeyStore(bool available = true) : m_available(available) {}
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    void remove(const QString& key) override { m_secrets.remove(key); }

private:
    bool m_available;
    QHash<QString, QString> m_secrets;
};
