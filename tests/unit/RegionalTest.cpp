/*
 * Pins down formatting that does not depend on the user's locale. MakeFixedFormatSettings builds
 * one fixed set of separators, names and formats, taking only the long time format as a parameter.
 * The parse and format helpers are checked against that set. The shared settings come from
 * fixed(); a test that needs another short date format edits a copy.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tools/Regional.h"

namespace {

const FormatSettings& fixed()
{
    // Built once on the first call and shared by every test, so tests change only copies.
    static const FormatSettings settings = MakeFixedFormatSettings("HH:mm:ss");
    return settings;
}

TEST(Regional, FixedSettingsIgnoreTheUsersLocale)
{
    const FormatSettings& s = fixed();
    EXPECT_EQ(s.dateSeparator, '/');
    EXPECT_EQ(s.timeSeparator, ':');
    EXPECT_EQ(s.decimalSeparator, '.');
    EXPECT_EQ(s.thousandSeparator, ',');
    EXPECT_EQ(s.currencyString, "$");
    EXPECT_EQ(s.currencyDecimals, 2);
    EXPECT_EQ(s.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.longDateFormat, "dddd, MMMM dd, yyyy");
    EXPECT_EQ(s.longMonthNames[0], "January");
    EXPECT_EQ(s.longMonthNames[11], "December");
    EXPECT_EQ(s.shortMonthNames[8], "Sep");
    EXPECT_EQ(s.longDayNames[0], "Sunday");
    EXPECT_EQ(s.shortDayNames[6], "Sat");
    EXPECT_EQ(s.hintPauseMs, 0);
    EXPECT_EQ(s.hintHidePauseMs, 10000);
}

TEST(Regional, ShortDateSelfTestParses)
{
    CivilDate date;
    // A day-first date with the fixed separator parses into its three fields.
    ASSERT_TRUE(ParseShortDate("31/12/2000", fixed(), date));
    EXPECT_EQ(date.day, 31);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.year, 2000);

    // These are refused: month first, the wrong separator, a missing year, an empty text, 29
    // February in a non-leap year, trailing characters and letters. 2000 is a leap year, so its 29
    // February is accepted.
    const char* bad[] = {"12/31/2000", "31-12-2000", "31/12", "", "29/02/2001", "31/12/2000x", "a/b/c"};
    for (const char* text : bad) EXPECT_FALSE(ParseShortDate(text, fixed(), date)) << text;
    EXPECT_TRUE(ParseShortDate("29/02/2000", fixed(), date));

    // A month-first short date fails the self-test text.
    FormatSettings us = fixed();
    // Read month first, the same text gives month 31 and is refused.
    us.shortDateFormat = "mm/dd/yyyy";
    EXPECT_FALSE(ParseShortDate("31/12/2000", us, date));
}

TEST(Regional, DateAndTimeTexts)
{
    const CivilDateTime morning{{2023, 7, 3}, 9, 5, 7};
    // At exactly midnight the time is left out. The non-midnight time follows the date in the long
    // time format.
    EXPECT_EQ(FormatDateTimeText(morning, fixed()), "03/07/2023 09:05:07");
    const CivilDateTime midnight{{2023, 7, 3}, 0, 0, 0};
    EXPECT_EQ(FormatDateTimeText(midnight, fixed()), "03/07/2023");

    FormatSettings twelveHour = MakeFixedFormatSettings("h:mm:ss tt");
    const CivilDateTime evening{{2000, 12, 31}, 23, 59, 1};
    EXPECT_EQ(FormatDateTimeText(evening, twelveHour), "31/12/2000 11:59:01 PM");
    const CivilDateTime noon{{2000, 1, 1}, 12, 0, 0};
    // In 12-hour pictures noon shows as 12 PM and midnight as 12. Quoted text is copied literally,
    // and a doubled quote adds no apostrophe, giving "oclock".
    EXPECT_EQ(FormatTimePicture("h:mm tt", noon, twelveHour), "12:00 PM");
    EXPECT_EQ(FormatTimePicture("hh 'o''clock'", CivilDateTime{{2000, 1, 1}, 0, 0, 0}, twelveHour), "12 oclock");

    EXPECT_EQ(FormatDatePicture(fixed().longDateFormat, CivilDate{2023, 7, 3}, fixed()), "Monday, July 03, 2023");
    // In these date pictures m means month, and yy gives the last two digits of the year.
    EXPECT_EQ(FormatDatePicture("ddd d mmm yy", CivilDate{2000, 2, 29}, fixed()), "Tue 29 Feb 00");
}

TEST(Regional, GroupedNumbers)
{
    // Rounding goes half away from zero, not to even: 2.5 gives 3 and 931.5 gives 932. 0.004 with
    // two decimals keeps its zeros as "0.00", and 1e15 is grouped with every digit kept.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {1024, 0, "1,024"},
        {931.5, 0, "932"},
        {2.5, 0, "3"},
        {-1234567, 0, "-1,234,567"},
        {1234.567, 2, "1,234.57"},
        {0.004, 2, "0.00"},
        {1e15, 0, "1,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumberGrouped(c.value, c.decimals, fixed()), c.expected) << c.value;
    // A NaN value gives an empty text.
    EXPECT_EQ(FormatNumberGrouped(std::numeric_limits<double>::quiet_NaN(), 0, fixed()), "");
}

TEST(Regional, WholeNumberWithoutForcedDigit)
{
    // Unlike the grouped format, a value that rounds to 0 gives an empty text. 999999.4 rounds
    // down to 999,999.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {16304.0, "16,304"}, {8192.0, "8,192"}, {0.4, ""}, {1.5, "2"}, {0.5, "1"}, {0.0, ""}, {999999.4, "999,999"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWholeNumberOptional(c.value, fixed()), c.expected) << c.value;
}

} // namespace
