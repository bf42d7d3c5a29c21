/*
 * Loads and stores the SMS account settings; read takes the address too, but write leaves it
 * alone.
 */
#include "platform/sms/SmsSettings.h"

#include <QSettings>

SmsSettings SmsSettings::read()
{
    const QSettings s;
    SmsSettings d;
    // The struct's own initial value serves as the default when the key is absent.
    d.user = s.value(QStringLiteral("Dll Tester/user"), d.user).toString();
    d.gateway = s.value(QStringLiteral("Dll Tester/gateway"), d.gateway).toString();
    d.sender = s.value(QStringLiteral("Dll Tester/sender"), d.sender).toString();
    d.pais = s.value(QStringLiteral("Dll Tester/pais"), d.pais).toString();
    // Absent gives an empty address, which SmsGateway::RecusaEndereco refuses.
    d.url = s.value(QStringLiteral("Dll Tester/url")).toString().trimmed();
    return d;
}

void SmsSettings::write() const
{
    QSettings s;
    s.setValue(QStringLiteral("Dll Tester/user"), user.trimmed());
    s.setValue(QStringLiteral("Dll Tester/gateway"), gateway.trimmed());
    s.setValue(QStringLiteral("Dll Tester/sender"), sender.trimmed());
    s.setValue(QStringLiteral("Dll Tester/pais"), pais.trimmed());
    s.sync();
}
