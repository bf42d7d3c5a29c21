#include "platform/ui/BusyPointer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(BusyPointer, IsAStateOnlyWithoutAGuiApplication)
{
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    BusyPointer::set();
    BusyPointer::set();
    EXPECT_TRUE(BusyPointer::isSet());
    BusyPointer::clear();
    EXPECT_FALSE(BusyPointer::isSet());
}

}  // namespace
