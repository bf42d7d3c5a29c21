#include "platform/regional/StrictNumber.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(StrictNumber, PointOnlyGroupsThousands)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.234,5", 1234.5},
        {"1234,5", 1234.5},
        {"1.234.567", 1234567},
        {"12,50", 12.5},
        {" -1.000,25 ", -1000.25},
        {"+7", 7},
        {"7-", -7},
        {",5", 0.5},
        {"5,", 5},
        {"0", 0},
        {"12.50", std::nullopt},  // a decimal point, not a grouping
        {"12.5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2345", std::nullopt},
        {"1234.567", std::nullopt},  // a first group of more than three digits
        {"0.500", std::nullopt},     // no grouping starts with 0
        {".500", std::nullopt},
        {"1.234,5.6", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"-5-", std::nullopt},
        {"1 000", std::nullopt},
        {"12a", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrictNumber::read(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrictNumber, AMeasureTakesCommaOrPointAsItsDecimal)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" 0.25 ", 0.25},
        {"-2,5", -2.5},
        {"10", 10},
        {".5", 0.5},
        {"1.234", 1.234},  // no grouping in a measure
        {"1.2.3", std::nullopt},
        {"1,5.2", std::nullopt},
        {"1,5,", std::nullopt},
        {"", std::nullopt},
        {"cm", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrictNumber::readMeasure(QString::fromUtf8(c.text)), c.value) << c.text;
}

}  // namespace
