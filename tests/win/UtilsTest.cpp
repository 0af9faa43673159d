// The common routines against real files, folders and processes in the test prefix.
#include <gtest/gtest.h>

#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/UniqueHandle.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"
#include "sysinfo/SystemProbes.h"
#include "tools/ui/Utils.h"

using namespace fixtures;

namespace {

// Runs the startup regional reset, checks the fixed format it puts in force, then applies
// month-first dates to see its self-test fail.
TEST(RegionalSettings, FixedAtStartAndSelfTested)
{
    BoxRecorder boxes;
    // A successful reset shows no message box, so the recorder stays empty.
    EXPECT_TRUE(I_WINResetRegional());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(ProgramFormatSettings().thousandSeparator, ',');
    EXPECT_EQ(ProgramFormatSettings().shortDateFormat, "dd/mm/yyyy");
    // 1024 × 1024 = 1048576, grouped by the comma separator in threes with no decimals.
    EXPECT_EQ(FormatNumberGrouped(1024.0 * 1024, 0), "1,048,576");

    FormatSettings monthFirst = MakeFixedFormatSettings("HH:mm:ss");
    monthFirst.shortDateFormat = "mm/dd/yyyy";
    // The month-first date fails the self-test, which returns false and shows exactly one error
    // box.
    EXPECT_FALSE(ApplyRegionalSettings(monthFirst));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ERROR I_WINResetRegional()\r\nPlease set RegionalDate format to dd/MM/yyyy !");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    // The settings stay in force even when the self-test fails.
    EXPECT_EQ(ProgramFormatSettings().shortDateFormat, "mm/dd/yyyy");
    // Resetting again restores the day-first format, so the self-test passes once more.
    EXPECT_TRUE(I_WINResetRegional());
}

TEST(FileTests, ExistsWithAndWithoutMessage)
{
    TempFolder folder("exists");
    const std::string file = folder / "report.txt";
    WriteTextFile(file, "x");
    BoxRecorder boxes;
    // The folder call and the second missing-file call each raise a box, and the quiet call raises
    // none, so the missing file's message is the second box.
    EXPECT_TRUE(I_FileExists(file, true));
    EXPECT_FALSE(I_FileExists(folder.path(), true)) << "a folder is not a file";
    EXPECT_FALSE(I_FileExists(folder / "missing.txt", false));
    EXPECT_FALSE(I_FileExists(folder / "missing.txt", true));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    // The message names the path in upper case.
    EXPECT_EQ(boxes.boxes()[1].text, "File does NOT Exists !\r\n" + UpperText(folder / "missing.txt"));
    EXPECT_EQ(boxes.boxes()[1].caption, "Error");
}

TEST(FileTests, InUseWhenAnotherProcessHoldsIt)
{
    TempFolder folder("inuse");
    const std::string free = folder / "free.txt";
    const std::string held = folder / "held.txt";
    WriteTextFile(free, "free");
    // A file that does not exist counts as not in use.
    EXPECT_FALSE(I_FileInUse(folder / "missing.txt"));
    EXPECT_FALSE(I_FileInUse(free));
    {
        FileHolder holder(held);
        // While the holder is alive another process has the file open, and that is what makes it
        // in use.
        EXPECT_TRUE(I_FileInUse(held));
    }
    EXPECT_FALSE(I_FileInUse(held)) << "free again once the holder has ended";
}

TEST(FileTests, DeleteAsksTwiceAndReportsFailure)
{
    TempFolder folder("delete");
    const std::string file = folder / "Startup Item.lnk";
    const std::string name = UpperText(file);
    {
        BoxRecorder boxes;
        // Asking to delete a missing file still returns true.
        EXPECT_TRUE(I_DeleteFile(folder / "missing.lnk", true, true));
        EXPECT_TRUE(boxes.boxes().empty()) << "a missing file is reported deleted without a question";
    }
    // Each case lists the answers given in turn and how many questions the delete should ask
    // before the file is kept: No at the first question, or Yes then No at the second.
    const struct {
        std::deque<int> answers;
        size_t questions;
    } declined[] = {{{IDNO}, 1}, {{IDYES, IDNO}, 2}};
    for (const auto& c : declined) {
        WriteTextFile(file, "x");
        // A fresh recorder for each case, so box counts start at zero.
        BoxRecorder boxes(c.answers);
        EXPECT_FALSE(I_DeleteFile(file, true, true));
        EXPECT_TRUE(FileIsThere(file));
        ASSERT_EQ(boxes.boxes().size(), c.questions);
        EXPECT_EQ(boxes.boxes()[0].text, "DELETE File " + name + " ?");
        EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
        if (c.questions > 1) {
            EXPECT_EQ(boxes.boxes()[1].text, "Are you sure to DELETE " + name + " ?");
        }
    }
    {
        // With both questions answered Yes but the file held, the delete fails and a third box
        // reports the error.
        FileHolder holder(file);
        BoxRecorder boxes({IDYES, IDYES});
        EXPECT_FALSE(I_DeleteFile(file, true, true));
        ASSERT_EQ(boxes.boxes().size(), 3u);
        EXPECT_EQ(boxes.boxes()[2].text, "ERROR Delete File !\r\n" + name);
        EXPECT_EQ(boxes.boxes()[2].caption, "Error");
    }
    BoxRecorder boxes({IDYES, IDYES});
    // Once the holder is gone, the same two Yes answers delete the file.
    EXPECT_TRUE(I_DeleteFile(file, true, true));
    EXPECT_FALSE(FileIsThere(file));
    WriteTextFile(file, "x");
    EXPECT_TRUE(I_DeleteFile(file, false, false)) << "no question without Confirm";
    // Still the two questions of the Confirm delete: the unconfirmed delete added no box.
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

// Creates a file whose full path has exactly Length characters.
std::string fileWithPathLength(const std::string& folder, size_t length)
{
    // The name fills what is left after the folder and one separator, and four of it go to ".txt".
    // A 100-character folder and length 255 give nameLength 154, so 150 'n's, and 100 + 1 + 154 =
    // 255.
    const size_t nameLength = length - folder.size() - 1;
    std::string name(nameLength - 4, 'n');
    const std::string path = folder + "\\" + name + ".txt";
    WriteTextFile(path, "x");
    return path;
}

TEST(FolderScans, LongNamesCountFromTheLimit)
{
    TempFolder folder("long");
    const std::string mask = folder / "*.*";
    BoxRecorder boxes({IDYES, IDYES, IDYES});
    fileWithPathLength(folder.path(), 255);
    // The limit is exclusive: a path of exactly 255 characters passes, so no file is reported and
    // no question is asked.
    EXPECT_FALSE(I_DirHasLongFileNames(mask, 255, true, true)) << "255 characters are not too long";
    EXPECT_TRUE(boxes.boxes().empty());
    // One character more than the limit, so this file alone is too long.
    const std::string longPath = fileWithPathLength(folder.path(), 256);
    EXPECT_TRUE(I_DirHasLongFileNames(mask, 255, false, true));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Filename too long 256\r\nFile: " + longPath + "\r\nContinue ?");
    EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
    // With the last argument false the file is still found but nothing is shown.
    EXPECT_TRUE(I_DirHasLongFileNames(mask, 255, false, false));
    EXPECT_EQ(boxes.boxes().size(), 1u) << "no question without ShowMessage";
    // A blank mask matches nothing, so no file is too long.
    EXPECT_FALSE(I_DirHasLongFileNames("   ", 1, true, true));
}

TEST(FolderScans, NoToContinueEndsEveryLevel)
{
    TempFolder folder("stop");
    const std::string deep = folder / "a";
    const std::string deeper = deep + "\\b";
    CreateDirectoryA(deep.c_str(), nullptr);
    CreateDirectoryA(deeper.c_str(), nullptr);
    // Two files on each of three levels, all far past the limit of 10, give six files to report.
    for (const std::string& level : {folder.path(), deep, deeper}) {
        WriteTextFile(level + "\\one-long-name.txt", "x");
        WriteTextFile(level + "\\two-long-name.txt", "x");
    }
    {
        // The first No ends the scan at once, even with files left on deeper levels, and the
        // result is still true because a long name was found.
        BoxRecorder boxes; // every question answered No
        EXPECT_TRUE(I_DirHasLongFileNames(folder / "*.*", 10, true, true));
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    {
        // Three Yes answers reach the fourth file, whose No stops the scan there.
        BoxRecorder boxes({IDYES, IDYES, IDYES, IDNO});
        EXPECT_TRUE(I_DirHasLongFileNames(folder / "*.*", 10, true, true));
        EXPECT_EQ(boxes.boxes().size(), 4u) << "the scan ended at the fourth question";
    }
    // Answering Yes to all six questions lets the scan visit every file on every level.
    BoxRecorder boxes({IDYES, IDYES, IDYES, IDYES, IDYES, IDYES});
    EXPECT_TRUE(I_DirHasLongFileNames(folder / "*.*", 10, true, true));
    EXPECT_EQ(boxes.boxes().size(), 6u);
    // No path here reaches 300 characters, so nothing is reported.
    EXPECT_FALSE(I_DirHasLongFileNames(folder / "*.*", 300, true, true));
}

TEST(FolderScans, LongPathsBeyondTheSystemLimitAreFound)
{
    TempFolder folder("deep");
    std::string path = folder.path();
    // Nested 40-character folders are added until the path is at least 300 characters, past the
    // usual 260-character limit.
    while (path.size() < 300) {
        path += "\\" + std::string(40, 'd');
        ASSERT_TRUE(CreateDirectoryW(WideFilePath(path).c_str(), nullptr)) << path.size();
    }
    const std::string file = path + "\\deep.txt";
    // CREATE_NEW only makes the file, and the handle closes as soon as the temporary is gone.
    ASSERT_TRUE(
        UniqueHandle(CreateFileW(WideFilePath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
    BoxRecorder boxes({IDYES});
    EXPECT_TRUE(I_DirHasLongFileNames(folder / "*.*", 255, true, true));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The reported length is that of the full file path, well over 300.
    EXPECT_EQ(boxes.boxes()[0].text,
              "Filename too long " + std::to_string(file.size()) + "\r\nFile: " + file + "\r\nContinue ?");
    EXPECT_TRUE(I_FileExists(file, false));
}

// The same on a network share: files past the system's path limit are found,
// and the file routines reach them by their network path.
TEST(FolderScans, LongPathsOnAShareAreFoundAndReached)
{
    // The share offers a network path for the scan and a local path for setting up the folders.
    TestShare share("deepshare");
    ASSERT_FALSE(share.path().empty());
    std::string relative;
    // The depth is counted on the network path, so the file's network path is what passes 300
    // characters.
    while (share.path().size() + relative.size() < 300) {
        relative += "\\" + std::string(40, 'd');
        ASSERT_TRUE(CreateDirectoryW(WideFilePath(share.local() + relative).c_str(), nullptr)) << relative.size();
    }
    relative += "\\deep.txt";
    ASSERT_TRUE(UniqueHandle(CreateFileW(WideFilePath(share.local() + relative).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, 0, nullptr)));
    const std::string file = share.path() + relative;
    BoxRecorder boxes({IDYES});
    EXPECT_TRUE(I_DirHasLongFileNames(share.path() + "\\*.*", 255, true, true));
    ASSERT_EQ(boxes.boxes().size(), 1u) << "the scan reaches the deep file";
    EXPECT_EQ(boxes.boxes()[0].text,
              "Filename too long " + std::to_string(file.size()) + "\r\nFile: " + file + "\r\nContinue ?");
    EXPECT_TRUE(I_FileExists(file, false));
    // With no file held on the share, no file is in use.
    EXPECT_FALSE(I_DirHasFileInUse(share.path() + "\\*.*", true, false));
    {
        FileHolder holder(share.local() + "\\held.txt");
        EXPECT_TRUE(I_DirHasFileInUse(share.path() + "\\*.*", true, false));
    }
    // The unconfirmed delete by network path removes the file that was made through the local
    // path.
    EXPECT_TRUE(I_DeleteFile(file, false, false));
    EXPECT_FALSE(I_FileExists(share.local() + relative, false)) << "the delete reached the file";
}

// Paths on both sides of the length where the extended-length prefix starts,
// reaching a short real file through ".." and "/": each must still find it.
TEST(FolderScans, LongPathsWithDotDotAndSlashesReachTheFile)
{
    TempFolder folder("dotdot");
    const std::string real = folder / "d";
    ASSERT_TRUE(CreateDirectoryA(real.c_str(), nullptr));
    for (const size_t length : {240u, 246u, 247u, 248u, 250u, 253u, 256u, 259u, 260u, 264u}) {
        SCOPED_TRACE("path of " + std::to_string(length) + " characters");
        // Each "\..\d" goes up out of d and back in, so however long the path grows it still ends
        // in the real folder d.
        std::string through = folder.path() + "/d";
        while (through.size() + 12 < length) through += "\\..\\d";
        const std::string nameStart = "f";
        // The padding makes the file's path exactly the target length. For length 250 and a
        // through of 240: 250 − 240 − 1 − 1 − 4 = 4, so "fxxxx.txt" (9 characters) and 240 + 1 + 9
        // = 250.
        const size_t padding = length - through.size() - 1 - nameStart.size() - 4;
        const std::string name = nameStart + std::string(padding, 'x') + ".txt";
        const std::string file = through + "\\" + name;
        ASSERT_EQ(file.size(), length);
        WriteTextFile(real + "\\" + name, "x");

        EXPECT_TRUE(I_FileExists(file, false));
        {
            BoxRecorder boxes({IDYES});
            // A limit one below the length flags just this file, and the message repeats the path
            // as given, with its ".." and "/".
            EXPECT_TRUE(I_DirHasLongFileNames(through + "\\*.txt", static_cast<int>(length) - 1, false, true));
            ASSERT_EQ(boxes.boxes().size(), 1u) << "the scan finds the file";
            EXPECT_EQ(boxes.boxes()[0].text,
                      "Filename too long " + std::to_string(length) + "\r\nFile: " + file + "\r\nContinue ?");
        }
        EXPECT_TRUE(I_DeleteFile(file, false, false));
        EXPECT_FALSE(FileIsThere(real + "\\" + name)) << "the delete reached the file";
        EXPECT_FALSE(I_FileExists(file, false));
    }
}

TEST(FolderScans, FilesInUseAreAllReported)
{
    TempFolder folder("scaninuse");
    const std::string sub = folder / "sub";
    CreateDirectoryA(sub.c_str(), nullptr);
    WriteTextFile(folder / "free.txt", "x");
    FileHolder first(folder / "locked1.txt");
    FileHolder second(sub + "\\locked2.txt");
    {
        BoxRecorder boxes;
        // Both held files are reported, the top-level one before the one in the subfolder, each in
        // its own error box.
        EXPECT_TRUE(I_DirHasFileInUse(folder / "*.*", true, true));
        ASSERT_EQ(boxes.boxes().size(), 2u) << "the scan goes on after the first file in use";
        EXPECT_EQ(boxes.boxes()[0].text, "File is in use by other application !\r\nFile: " + (folder / "locked1.txt"));
        EXPECT_EQ(boxes.boxes()[1].text, "File is in use by other application !\r\nFile: " + sub + "\\locked2.txt");
        EXPECT_EQ(boxes.boxes()[1].caption, "Error");
    }
    BoxRecorder boxes;
    // With no message asked for, the held file is found silently.
    EXPECT_TRUE(I_DirHasFileInUse(sub + "\\*.*", false, false));
    EXPECT_FALSE(I_DirHasFileInUse(folder / "free.*", true, true));
    // An empty mask finds nothing and shows nothing.
    EXPECT_FALSE(I_DirHasFileInUse("", true, true));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(DriveReady, LettersAndRetries)
{
    // The only two answers, Retry then Cancel, are taken by the last call.
    BoxRecorder boxes({IDRETRY, IDCANCEL});
    EXPECT_TRUE(I_DriveReady('c', true));
    EXPECT_TRUE(I_DriveReady('C', false));
    // A digit is rejected with an AppError before any drive is checked.
    try {
        I_DriveReady('1', false);
        FAIL() << "a digit is not a drive";
    } catch (const AppError& error) {
        EXPECT_STREQ(error.what(), "Not a valid Drive ID");
    }
    EXPECT_THROW(I_DriveReady('?', true), AppError);
    // The test counts on drive Q not being ready; with no message the check just returns false.
    EXPECT_FALSE(I_DriveReady('q', false));
    EXPECT_TRUE(boxes.boxes().empty());
    // Retry runs the check again and asks again, and Cancel then gives up with false.
    EXPECT_FALSE(I_DriveReady('q', true));
    ASSERT_EQ(boxes.boxes().size(), 2u) << "Retry asks again after another round";
    EXPECT_EQ(boxes.boxes()[0].text, "Drive Q: is NOT ready or accessible !");
    EXPECT_EQ(boxes.boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
}

} // namespace

namespace {

TEST(SpecialFolders, SelectorsAndTheStartMenuDefault)
{
    // Selector 9 must give the user's Startup folder.
    const std::string startup = I_GetSpecialFolder(9);
    EXPECT_NE(startup.find("Start Menu\\Programs\\StartUp"), std::string::npos) << startup;
    const std::string startMenu = I_GetSpecialFolder(8);
    ASSERT_FALSE(startMenu.empty());
    // Selectors outside the ones handled, such as 99, −1 and 14, all give the same folder as
    // selector 8.
    EXPECT_EQ(I_GetSpecialFolder(99), startMenu);
    EXPECT_EQ(I_GetSpecialFolder(-1), startMenu);
    EXPECT_EQ(I_GetSpecialFolder(14), startMenu);
    EXPECT_NE(I_GetSpecialFolder(11), I_GetSpecialFolder(13)) << "local and roaming application data differ";
    EXPECT_FALSE(I_GetSpecialFolder(12).empty());
    // Each of these selectors yields a path that starts with a drive letter.
    for (int selector : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        EXPECT_EQ(I_GetSpecialFolder(selector).substr(1, 2), ":\\") << selector;
}

} // namespace
