/*
 * Loads the mail settings as text, with defaults for absent keys, and interprets the SSL text only
 * when asked.
 */
#include "platform/settings/MailSettings.h"

#include <QSettings>

MailSettings MailSettings::read()
{
    const QSettings s;
    MailSettings m;
    m.from = s.value(QStringLiteral("socmail/from"), QStringLiteral("Indique o e-mail de envio")).toString();
    m.userName = s.value(QStringLiteral("socmail/UserName"), QStringLiteral("UserName")).toString();
    m.server = s.value(QStringLiteral("socmail/server"), QStringLiteral("Indique o servidor smtp")).toString();
    m.porta = s.value(QStringLiteral("socmail/porta"), QStringLiteral("25")).toString();
    m.ssl = s.value(QStringLiteral("SSL/ssl"), QStringLiteral("0")).toString();
    return m;
}

bool MailSettings::sslAcimaDeZero() const
{
    bool ok = false;
    // "1" and " 0.5 " give true; "0", "-1", "sim" and an empty text give false, the last two
    // because ok stays false.
    const double v = ssl.trimmed().toDouble(&ok);
    return ok && v > 0;
}
