// The texts of the Drives and Printers pages.
#include <gtest/gtest.h>

#include "inventory/DriveTexts.h"

namespace {

// Bytes per gigabyte, as a double so that fractional sizes such as 931.5 GiB can be written.
constexpr double GiB = 1024.0 * 1024 * 1024;

TEST(DriveTypeText, EveryCode)
{
    // Indexed by the type code; code 7 has no text, and neither does any code past it.
    const char* const expected[] = {"UNKNOWN DISK TYPE",
                                    "ROOT DOES NOT EXIST",
                                    "FLOPPY/REMOVABLE DISK",
                                    "FIXED DISK",
                                    "NETWORK DISK",
                                    "CDROM DISK",
                                    "RAM DISK",
                                    ""};
    for (unsigned code = 0; code < 8; ++code) EXPECT_EQ(DriveTypeText(code), expected[code]) << code;
    EXPECT_EQ(DriveTypeText(0xFFFFFFFFu), "");
    // Only codes 3, 4 and 6 count as listed; all the others, unknown ones included, are left out.
    const bool listed[] = {false, false, false, true, true, false, true, false};
    for (unsigned code = 0; code < 8; ++code) EXPECT_EQ(IsListedDriveType(code), listed[code]) << code;
}

TEST(DriveSizeText, GigabytesAndFreeShare)
{
    // The cases show the rounding: 931.5 GiB shows as 932, and 99.5 of 100 free shows as 100%. A
    // share below ten gets a leading space ("( 5% Free)"), and 5000 * 1024 GiB shows as 5,120,000
    // with separators. A total of 0 shows as "0 GB" with no free share, and -1 gives empty text.
    const struct {
        double total;
        double free;
        const char* expected;
    } cases[] = {
        {500 * GiB, 50 * GiB, "500 GB (10% Free)"},
        {1024 * GiB, 512 * GiB, "1,024 GB (50% Free)"},
        {931.5 * GiB, 931.5 * GiB, "932 GB (100% Free)"},
        {100 * GiB, 5 * GiB, "100 GB ( 5% Free)"},
        {100 * GiB, 0, "100 GB ( 0% Free)"},
        {100 * GiB, 99.5 * GiB, "100 GB (100% Free)"},
        {0.4 * GiB, 0.2 * GiB, "0 GB (50% Free)"},
        {5000 * 1024 * GiB, 2500 * 1024 * GiB, "5,120,000 GB (50% Free)"},
        // A size that could not be read, and one of nothing.
        {-1, -1, ""},
        {0, 0, "0 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveSizeText(c.total, c.free), c.expected) << c.total << " " << c.free;
}

// The high 16 bits come first, each half as four upper-case hex digits with leading zeros:
// 0x0012ABCD gives "0012-ABCD".
TEST(VolumeSerialText, HighHalfFirst)
{
    const struct {
        uint32_t serial;
        const char* expected;
    } cases[] = {
        {0x0012ABCD, "0012-ABCD"}, {0x1A2B3C4D, "1A2B-3C4D"}, {0, "0000-0000"},
        {0xFFFFFFFF, "FFFF-FFFF"}, {0x00000001, "0000-0001"},
    };
    for (const auto& c : cases) EXPECT_EQ(VolumeSerialText(c.serial), c.expected);
}

// A drive letter keeps its case and always ends in a backslash, so "D:" and "Z:tools" give "D:\\"
// and "Z:\\". A share path keeps only the server and share. A server without a share, a relative
// path or empty text falls back to a single backslash.
TEST(VolumeRootOf, DriveOrServerAndShare)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Program Files\\WinInfo\\", "C:\\"},
        {"c:\\", "c:\\"},
        {"D:", "D:\\"},
        {"Z:tools", "Z:\\"},
        {"\\\\server\\share\\folder\\WinInfo.exe", "\\\\server\\share\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"\\\\server", "\\"},
        {"relative\\path", "\\"},
        {"", "\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(VolumeRootOf(c.path), c.expected) << c.path;
}

// The name must match the default exactly and case-sensitively, and an empty default marks no
// printer, not even one with an empty name.
TEST(Printers, OnlyTheDefaultIsMarked)
{
    EXPECT_TRUE(IsDefaultPrinter("Lab", "Lab"));
    EXPECT_FALSE(IsDefaultPrinter("Office", "Lab"));
    EXPECT_FALSE(IsDefaultPrinter("Lab", "")) << "printers without a default: none marked";
    EXPECT_FALSE(IsDefaultPrinter("", "")) << "an empty name is no default either";
    EXPECT_FALSE(IsDefaultPrinter("Lab", "lab")) << "the name must match exactly";
}

} // namespace
