// The notepad's caption and the names its file dialogs start with.
#include <gtest/gtest.h>

#include "notepad/NotepadTexts.h"

namespace {

// The date is day/month/year on a 12-hour clock without seconds: hour 0 shows as 12 AM, hour 12 as
// 12 PM and hour 13 as 01 PM. A file with no time shows as a new file.
TEST(NotepadTexts, CaptionShowsTheLastWriteIn12HourTimeOrNewFile)
{
    struct Case {
        CivilDateTime time;
        const char* expected;
    };
    const Case cases[] = {
        {{{2026, 12, 7}, 13, 5, 0}, "C:\\WinInfo.TXT ( Date: 07/12/2026 01:05 PM )"},
        {{{2026, 1, 2}, 0, 0, 0}, "C:\\WinInfo.TXT ( Date: 02/01/2026 12:00 AM )"},
        {{{2026, 6, 30}, 12, 59, 59}, "C:\\WinInfo.TXT ( Date: 30/06/2026 12:59 PM )"},
        {{{1999, 11, 10}, 9, 30, 0}, "C:\\WinInfo.TXT ( Date: 10/11/1999 09:30 AM )"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotepadCaption("C:\\WinInfo.TXT", c.time), c.expected);
    EXPECT_EQ(NotepadCaption("C:\\UNTITLED.TXT", std::nullopt), "C:\\UNTITLED.TXT ( New File )");
}

TEST(NotepadTexts, SaveChangesQuestionHasThreeLines)
{
    EXPECT_EQ(SaveChangesQuestion("C:\\a.txt"), "File C:\\a.txt\r\nhas been Modified !\r\nSave Changes ?");
}

// The folder drops the last backslash, except at a drive root, where "C:\\" stays. The default
// extension comes only from the name, so a dot in a folder counts for nothing. ChangeExtension
// replaces only the last extension, or appends one where there is none.
TEST(NotepadTexts, DialogNamesComeFromTheCurrentFile)
{
    EXPECT_EQ(FolderOfPath("C:\\Reports\\REPORT.TXT"), "C:\\Reports");
    EXPECT_EQ(FolderOfPath("C:\\REPORT.TXT"), "C:\\");
    EXPECT_EQ(FolderOfPath("REPORT.TXT"), "");
    EXPECT_EQ(NameOfPath("C:\\Reports\\REPORT.TXT"), "REPORT.TXT");
    EXPECT_EQ(DefaultExtensionOf("C:\\Reports\\REPORT.TXT"), "TXT");
    EXPECT_EQ(DefaultExtensionOf("C:\\a.b\\noext"), "");
    EXPECT_EQ(DefaultExtensionOf("C:\\x\\name..log"), "log");
    EXPECT_EQ(DefaultExtensionOf(""), "");
    EXPECT_EQ(ChangeExtension("REPORT.TXT", ".ZIP"), "REPORT.ZIP");
    EXPECT_EQ(ChangeExtension("archive.tar.gz", ".ZIP"), "archive.tar.ZIP");
    EXPECT_EQ(ChangeExtension("noext", ".ZIP"), "noext.ZIP");
    EXPECT_EQ(ChangeExtension("", ".ZIP"), ".ZIP");
}

} // namespace
