// The texts the system probes build: uptime, megabytes, version record names,
// setting legends and folder parts.
#include <gtest/gtest.h>

#include "sysinfo/ProbeTexts.h"

namespace {

// Millisecond units for the uptime cases.
constexpr uint64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

TEST(UptimeText, DaysHoursMinutesSeconds)
{
    // Sub-second remainders are dropped: 999 ms gives all zeros, and kDay - 1 gives 23:59:59. For
    // 4294967295, 49 whole days are 4233600000 ms, leaving 61367295 ms, which is 17 hours, 2
    // minutes and 47 seconds.
    const struct {
        uint64_t ms;
        const char* expected;
    } cases[] = {
        {0, "0 Days 0 Hours 0 Min 0 Sec"},
        {999, "0 Days 0 Hours 0 Min 0 Sec"},
        {kDay + kHour + kMinute + kSecond + 999, "1 Days 1 Hours 1 Min 1 Sec"},
        {3 * kDay + 4 * kHour + 15 * kMinute + 9 * kSecond, "3 Days 4 Hours 15 Min 9 Sec"},
        {kDay - 1, "0 Days 23 Hours 59 Min 59 Sec"},
        {4294967295ull, "49 Days 17 Hours 2 Min 47 Sec"},
        // Past the 32-bit count: no wrap to the time since the last one.
        {4294967296ull + 5 * kDay, "54 Days 17 Hours 2 Min 47 Sec"},
        {400 * kDay + 59 * kSecond, "400 Days 0 Hours 0 Min 59 Sec"},
    };
    // Each failing case prints its millisecond input.
    for (const auto& c : cases) EXPECT_EQ(UptimeText(c.ms), c.expected) << c.ms;
}

TEST(FormatMegabytes, WholeMegabytesWithSeparatorsAndNoForcedDigit)
{
    // Bytes are divided by 1,048,576 and rounded. 17095983104 is exactly 16304 MiB. 0.5 MiB rounds
    // up to 1 and 1.5 MiB to 2, while a result of 0 (from 0 or 0.4 MiB) gives an empty text rather
    // than "0".
    const double MiB = 1024.0 * 1024;
    const struct {
        double bytes;
        const char* expected;
    } cases[] = {
        {17095983104.0, "16,304"},
        {8192 * MiB, "8,192"},
        {0.4 * MiB, ""},
        {1.5 * MiB, "2"},
        {0, ""},
        {0.5 * MiB, "1"},
        {1024 * 1024 * MiB, "1,048,576"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMegabytes(c.bytes), c.expected) << c.bytes;
}

TEST(WinSerialValueNames, EverySelectorInBothFamilies)
{
    using Names = std::vector<std::string>;
    // Selectors 4 and 5 are where the two families differ, and selector 5 is the only one giving
    // two names in the NT family. Selectors 0, 8 and -1 lie outside 1 to 7 and give no names.
    const struct {
        int selector;
        Names nt;
        Names other;
    } cases[] = {
        {0, {}, {}},
        {1, {"ProductID"}, {"ProductID"}},
        {2, {"ProductKey"}, {"ProductKey"}},
        {3, {"ProductName"}, {"ProductName"}},
        {4, {"CurrentVersion"}, {"Version"}},
        {5, {"CurrentBuildNumber", "CSDVersion"}, {"VersionNumber"}},
        {6, {"RegisteredOwner"}, {"RegisteredOwner"}},
        {7, {"RegisteredOrganization"}, {"RegisteredOrganization"}},
        {8, {}, {}},
        {-1, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinSerialValueNames(c.selector, true), c.nt) << c.selector;
        EXPECT_EQ(WinSerialValueNames(c.selector, false), c.other) << c.selector;
    }
}

TEST(SettingLegends, RunOppositeWays)
{
    // Both legends echo the value as given, even out of range (3, -1). They differ only in which
    // of 0 and 1 means enabled.
    const struct {
        int32_t value;
        const char* shortNames;
        const char* statefulFtp;
    } cases[] = {
        {0, "0 (0=Enabled / 1=Disabled / 2=Default)", "0 (0=Disabled / 1=Enabled / 2=Default)"},
        {1, "1 (0=Enabled / 1=Disabled / 2=Default)", "1 (0=Disabled / 1=Enabled / 2=Default)"},
        {2, "2 (0=Enabled / 1=Disabled / 2=Default)", "2 (0=Disabled / 1=Enabled / 2=Default)"},
        {3, "3 (0=Enabled / 1=Disabled / 2=Default)", "3 (0=Disabled / 1=Enabled / 2=Default)"},
        {-1, "-1 (0=Enabled / 1=Disabled / 2=Default)", "-1 (0=Disabled / 1=Enabled / 2=Default)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortNameCreationText(c.value), c.shortNames);
        EXPECT_EQ(StatefulFtpText(c.value), c.statefulFtp);
    }
}

TEST(FolderPart, UpToTheLastBackslashOrColon)
{
    // The folder part keeps its trailing separator. A drive-relative path keeps only "C:", a bare
    // name or an empty path gives an empty text, and a path already ending in a backslash comes
    // back whole.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Program Files\\Common Files\\Borland Shared\\BDE\\IDAPI32.CFG",
         "C:\\Program Files\\Common Files\\Borland Shared\\BDE\\"},
        {"C:IDAPI.CFG", "C:"},
        {"IDAPI.CFG", ""},
        {"", ""},
        {"C:\\BDE\\", "C:\\BDE\\"},
        {"\\\\server\\share\\idapi.cfg", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderPart(c.path), c.expected) << c.path;
}

} // namespace
