// The Startup folder collector and the shortcut reader against real .lnk files
// saved through the shell's link object in the test prefix's Startup folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "inventory/StartupFolder.h"
#include "platform/FilePath.h"
#include "sysinfo/SystemProbes.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// The tests use the folder this returns as the Startup folder; SetUp stops when it is empty.
std::string startupFolder() { return I_GetSpecialFolder(9); }

class StartupFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = startupFolder();
        ASSERT_FALSE(folder_.empty());
        // Made in case it does not exist yet; when it already exists the call simply fails.
        CreateDirectoryA(folder_.c_str(), nullptr);
        tool_ = targets_ / "tool.exe";
        other_ = targets_ / "other.exe";
        moved_ = targets_ / "moved.exe";
        // Three copies of one versioned program serve as shortcut targets outside the Startup
        // folder.
        for (const std::string* target : {&tool_, &other_, &moved_})
            ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), target->c_str(), FALSE));

        // Names of any length: the long one runs past 259 characters, and the
        // first 259 characters of its path name another shortcut.
        const size_t longNameLength = 300 - folder_.size() - 1;
        // "WinInfoTest Long " and ".lnk" take 21 characters, so the name is longNameLength long
        // and the full path is 300: with a 40-character folder, 40 + 1 + 259 = 300.
        longName_ = "WinInfoTest Long " + std::string(longNameLength - 21, 'x') + ".lnk";
        // The bait's full path equals the first 259 characters of the long one's path, so a reader
        // that cut the long path at 259 would open the bait and return its texts.
        baitName_ = longName_.substr(0, 259 - folder_.size() - 1);
        ASSERT_EQ(path(longName_).size(), 300u);

        create(path("WinInfoTest Full.lnk"), tool_, "--sleep 1 \"quoted arg\"", "Starts the tool", targets_.path());
        create(path("WinInfoTest Bare.lnk"), other_);
        create(path("WinInfoTest Moved.lnk"), moved_, "-m", "target moved away");
        // Moving the target after saving leaves the Moved shortcut pointing at a file that is
        // gone.
        ASSERT_TRUE(MoveFileA(moved_.c_str(), (targets_ / "elsewhere.exe").c_str()));
        create(path(longName_), tool_, "long", "the long one");
        create(path(baitName_), other_, "bait", "not the long one");
        // A name beginning with a dot, which the collector must leave out.
        create(path(".WinInfoTest dot.lnk"), tool_);
        CreateDirectoryA(path("WinInfoTest Sub Folder").c_str(), nullptr);
        // A shortcut inside a subfolder; neither the folder nor its content may be listed.
        create(path("WinInfoTest Sub Folder") + "\\inside.lnk", tool_);
        writeText(path("WinInfoTest Notes.txt"), "not a shortcut\r\n");
        writeText(path("WinInfoTest Settings.ini"), "[.ShellClassInfo]\r\n");
        // Hidden and system attributes, yet the file must still be listed.
        SetFileAttributesA(path("WinInfoTest Settings.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        const std::string whole = ReadTextFile(path("WinInfoTest Full.lnk"));
        ASSERT_GT(whole.size(), 80u);
        // The first 60 bytes of a valid shortcut, which is known to be longer than 80, make a
        // damaged .lnk.
        writeText(path("WinInfoTest Damaged.lnk"), whole.substr(0, 60));
    }

    // Attributes are reset first so that the hidden system file can be deleted; wide paths let the
    // 300-character name through.
    void TearDown() override
    {
        for (const std::string& name : created_) {
            SetFileAttributesW(WideFilePath(path(name)).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(WideFilePath(path(name)).c_str());
        }
        // Removes the subfolder itself after its shortcut was deleted in the loop above.
        DeleteTree(path("WinInfoTest Sub Folder"));
    }

    std::string path(const std::string& name) const { return folder_ + "\\" + name; }
    void create(const std::string& file, const std::string& target, const std::string& arguments = "",
                const std::string& description = "", const std::string& workingFolder = "")
    {
        MakeShortcut(file, target, arguments, description, workingFolder);
        // Stores the name relative to the Startup folder, so TearDown deletes everything this test
        // made.
        created_.push_back(file.substr(folder_.size() + 1));
    }
    void writeText(const std::string& file, const std::string& text)
    {
        WriteTextFile(file, text);
        created_.push_back(file.substr(folder_.size() + 1));
    }

    // Keeps only this test's rows, leaving other startup entries aside, sorted by caption so they
    // can be compared with a sorted list.
    static ListRows ourRows(const ListRows& rows)
    {
        ListRows ours;
        for (const ListRow& row : rows)
            if (row.caption.find("WinInfoTest") != std::string::npos) ours.push_back(row);
        std::sort(ours.begin(), ours.end(), [](const ListRow& a, const ListRow& b) { return a.caption < b.caption; });
        return ours;
    }

    // Holds the shortcut targets, apart from the Startup folder.
    TempFolder targets_{"startup-targets"};
    std::string folder_, tool_, other_, moved_, longName_, baitName_;
    std::vector<std::string> created_;
};

TEST_F(StartupFolderTest, EveryFileIsListedWithItsShortcutTextsOnly)
{
    const ListRows rows = ourRows(CollectRows(CollectStartupFolder));
    std::vector<std::string> captions;
    for (const ListRow& row : rows) captions.push_back(row.caption);
    // Folders and names beginning with a dot are left out; hidden files are not.
    std::vector<std::string> expectedCaptions = {
        baitName_, "WinInfoTest Bare.lnk",  "WinInfoTest Damaged.lnk", "WinInfoTest Full.lnk",
        longName_, "WinInfoTest Moved.lnk", "WinInfoTest Notes.txt",   "WinInfoTest Settings.ini"};
    std::sort(expectedCaptions.begin(), expectedCaptions.end());
    ASSERT_EQ(captions, expectedCaptions);

    // Dereferences the search result without checking it; the caption check above makes sure every
    // name asked for is present.
    auto row = [&](const std::string& caption) {
        return *std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.caption == caption; });
    };
    EXPECT_EQ(row("WinInfoTest Full.lnk"),
              (ListRow{"WinInfoTest Full.lnk", tool_, "--sleep 1 \"quoted arg\"", "Starts the tool"}));
    EXPECT_EQ(row("WinInfoTest Bare.lnk"), (ListRow{"WinInfoTest Bare.lnk", other_, "", ""}));
    // The long shortcut must give its own texts, not the bait's.
    EXPECT_EQ(row(longName_), (ListRow{longName_, tool_, "long", "the long one"})) << "read whole, not shortened";
    EXPECT_EQ(row(baitName_), (ListRow{baitName_, other_, "bait", "not the long one"}));
    for (const char* plain : {"WinInfoTest Damaged.lnk", "WinInfoTest Notes.txt", "WinInfoTest Settings.ini"})
        EXPECT_EQ(row(plain), (ListRow{plain, "", "", ""})) << "never another file's texts";

    // The shell may follow a moved target or give up on it; the row never shows another shortcut's texts.
    const ListRow moved = row("WinInfoTest Moved.lnk");
    // Target, arguments and description are each either this shortcut's own value or empty.
    EXPECT_TRUE(moved.sub1 == moved_ || moved.sub1 == targets_ / "elsewhere.exe" || moved.sub1.empty()) << moved.sub1;
    EXPECT_TRUE(moved.sub2 == "-m" || moved.sub2.empty());
    EXPECT_TRUE(moved.sub3 == "target moved away" || moved.sub3.empty());
}

TEST_F(StartupFolderTest, ReaderGivesAllFiveTexts)
{
    const ShortcutInfo full = ReadShortcutInfo(path("WinInfoTest Full.lnk"));
    EXPECT_EQ(full.target, tool_);
    EXPECT_EQ(full.arguments, "--sleep 1 \"quoted arg\"");
    EXPECT_EQ(full.description, "Starts the tool");
    EXPECT_EQ(full.workingFolder, targets_.path());
    // No icon was set: the shell may name the target's own icon or nothing.
    EXPECT_TRUE(full.iconLocation.empty() || full.iconLocation == tool_) << full.iconLocation;

    // Plain text, a damaged shortcut, a missing file and an empty path all give five empty texts.
    for (const std::string& notShortcut :
         {path("WinInfoTest Notes.txt"), path("WinInfoTest Damaged.lnk"), path("no such file.lnk"), std::string()}) {
        const ShortcutInfo info = ReadShortcutInfo(notShortcut);
        EXPECT_EQ(info.target + info.arguments + info.iconLocation + info.description + info.workingFolder, "")
            << notShortcut;
    }
}

TEST_F(StartupFolderTest, EmptyOrMissingFoldersGiveNoRows)
{
    TempFolder empty("startup-empty");
    EXPECT_TRUE(ReadShortcutFolder(empty.path()).empty());
    EXPECT_TRUE(ReadShortcutFolder(empty / "missing").empty());
    // An empty path also gives no rows.
    EXPECT_TRUE(ReadShortcutFolder("").empty());
}

TEST_F(StartupFolderTest, ActionsFindTheFileInTheStartupFolder)
{
    // Each row carries a StartupEntry whose path is the file's full path in the Startup folder,
    // the 300-character one included.
    InventoryRows rows = CollectInventoryRows(CollectStartupFolder);
    for (const std::string& name : {std::string("WinInfoTest Full.lnk"), longName_}) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const InventoryRow& row) { return row.texts.caption == name; });
        ASSERT_NE(found, rows.end()) << name;
        ASSERT_NE(found->recordAs<StartupEntry>(), nullptr);
        EXPECT_EQ(found->recordAs<StartupEntry>()->path, path(name));
    }
}

} // namespace
