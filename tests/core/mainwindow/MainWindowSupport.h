#pragma once
// The main window on a test data folder: controls and windows registered, the
// clock pinned, messages collected instead of shown. Every control library the
// program hosts is registered, as the program does, so that every menu command
// can open its window.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/widgets/MsgBox.h"
#include "tests/support/TempDataFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

inline WindowBase* loaded(const QString& name) { return WindowRegistry::instance().find(name); }

struct Message {
    QMessageBox::Icon icon;
    QString text;
    bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& m, std::ostream* os) { *os << int(m.icon) << " " << m.text.toStdString(); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        folder.writeBytes(QStringLiteral("socsave.dbf"), {});  // not a first run
        Clock::pin(QDateTime(QDate(2021, 3, 5), QTime(10, 0, 0)));
        MsgBox::setSink([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons) {
            messages.push_back({icon, text});
            return answer;
        });
    }

    void TearDown() override
    {
        unloadAllBut({});
        MsgBox::setSink(nullptr);
        Clock::unpin();
    }

    soc* start()
    {
        auto* w = static_cast<soc*>(WindowRegistry::instance().load(QStringLiteral("soc")));
        return w;
    }

    // Unloads every window except `keep` and lets the deletions happen.
    static void unloadAllBut(const QString& keep)
    {
        for (const QString& name : WindowRegistry::instance().loaded())
            if (name != keep)
                WindowRegistry::instance().unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempDataFolder folder;
    QList<Message> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};
