// Drives against the test prefix's drive letters (made by scripts/wine-suites.sh
// before wine's services start): C: and Z: of every prefix, M: a fixed drive on
// a test folder, K: network, R: RAM disk, D: CD-ROM, F: floppy, N: mapped to a
// folder that does not exist.
#include <gtest/gtest.h>

#include <regex>

#include "inventory/DriveTexts.h"
#include "inventory/Drives.h"
#include "tests/support/Boxes.h"

namespace {

bool fixtureDrivesPresent() { return GetDriveTypeA("M:/") == DRIVE_FIXED && GetDriveTypeA("K:/") == DRIVE_REMOTE; }

// The size text as the test reads the drive now, before and after the program.
std::string sizeTextNow(char letter)
{
    const char root[] = {letter, ':', '\\', '\0'};
    ULARGE_INTEGER available{}, total{};
    if (!GetDiskFreeSpaceExA(root, &available, &total, nullptr)) return "unreadable";
    return DriveSizeText(static_cast<double>(total.QuadPart), static_cast<double>(available.QuadPart));
}

class Drives : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fixtureDrivesPresent()) GTEST_SKIP() << "the test drive letters come from scripts/wine-suites.sh";
    }
};

TEST_F(Drives, FixedNetworkAndRamDrivesFromAToZ)
{
    const std::string before[] = {sizeTextNow('C'), sizeTextNow('K')};
    BoxRecorder boxes;
    const ListRows rows = CollectRows(CollectDrives);
    const std::string after[] = {sizeTextNow('C'), sizeTextNow('K')};
    std::vector<std::string> letters;
    for (const ListRow& row : rows) letters.push_back(row.caption);
    EXPECT_EQ(letters, (std::vector<std::string>{"C", "K", "M", "R", "Z"}));
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        const char* type;
        const char* serial;
    } expected[] = {
        {"FIXED DISK", "1A2B-3C4D"}, {"NETWORK DISK", "4B00-0000"}, {"FIXED DISK", "0012-ABCD"},
        {"RAM DISK", "5200-0000"},   {"FIXED DISK", "5A00-0000"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].sub1, expected[i].type) << rows[i].caption;
        EXPECT_EQ(rows[i].sub2, expected[i].serial) << rows[i].caption;
        EXPECT_TRUE(
            std::regex_match(rows[i].sub3, std::regex("[0-9]{1,3}(,[0-9]{3})* GB \\([ 0-9][0-9]{1,2}% Free\\)")))
            << rows[i].caption << ": " << rows[i].sub3;
    }
    // Free space moves while other programs write; it must match a reading on one side.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(rows[i].sub3 == before[i] || rows[i].sub3 == after[i]) << rows[i].sub3 << " / " << before[i];
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Drives, DriveInfoForEveryKindOfLetter)
{
    const struct {
        char letter;
        const char* type;
        bool sized;
    } cases[] = {
        {'C', "FIXED DISK", true}, {'D', "CDROM DISK", true},           {'F', "FLOPPY/REMOVABLE DISK", true},
        {'M', "FIXED DISK", true}, {'N', "ROOT DOES NOT EXIST", false}, {'K', "NETWORK DISK", true},
        {'R', "RAM DISK", true},   {'W', "ROOT DOES NOT EXIST", false},
    };
    for (const auto& c : cases) {
        const TDriveInfo info = GetDriveInfo(c.letter);
        EXPECT_EQ(info.DriveType, c.type) << c.letter;
        if (c.sized) {
            EXPECT_GT(info.TotalBytes, 0) << c.letter;
            EXPECT_GE(info.FreeBytes, 0) << c.letter;
            EXPECT_LE(info.FreeBytes, info.TotalBytes) << c.letter;
        } else {
            EXPECT_EQ(info.TotalBytes, -1) << c.letter;
            EXPECT_EQ(info.FreeBytes, -1) << c.letter;
            EXPECT_EQ(DriveSizeText(info.TotalBytes, info.FreeBytes), "") << "no \"-1 GB\", no \"NAN\"";
        }
        EXPECT_EQ(info.UsedBytes, info.TotalBytes - info.FreeBytes) << c.letter;
    }
}

TEST_F(Drives, VolumeSerialOfAnyPathOnTheVolume)
{
    BoxRecorder boxes;
    const UINT mode = SetErrorMode(SEM_NOGPFAULTERRORBOX);
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"M:\\", "0012-ABCD"},
        {"m:\\some\\folder\\file.txt", "0012-ABCD"},
        {"M:", "0012-ABCD"},
        {"C:\\windows\\system32", "1A2B-3C4D"},
        // Network paths: wine answers none for them, so the text stays empty, and quietly.
        {"\\\\wininfo-test-server\\share\\folder\\WinInfo.exe", ""},
        {"\\\\wininfo-test-server\\share", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(I_GetVolumeSerial(c.path), c.expected) << c.path;
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(SetErrorMode(mode), static_cast<UINT>(SEM_NOGPFAULTERRORBOX)) << "the error mode is restored";
}

} // namespace
