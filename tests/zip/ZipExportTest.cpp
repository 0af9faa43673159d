// I_MakeZipFile: the export as the notepad calls it, with its boxes and errors.
#include <gtest/gtest.h>

#include "WinTestUtil.h"
#include "platform/UniqueHandle.h"
#include "notepad/QMakeTZip32.h"
#include "tools/ui/MessageDlg.h"
#include "ziplibs/format/ZipAes.h"

namespace {

// Closes the export's window, as its close box would.
void CALLBACK cancelExport(HWND, UINT, UINT_PTR, DWORD)
{
    // SetTimer with a 30 ms period keeps firing until KillTimer, so a tick that does not find the
    // export's window yet is simply followed by another one. The first tick that finds the window
    // closes it.
    if (HWND form = FindWindowA(kMakeZipWindowClass, nullptr)) SendMessageA(form, WM_CLOSE, 0, 0);
}

// Each test gets its own scratch folder and a 300000-byte report file. Every message box the
// export raises is answered IDOK and recorded in boxes_, so the tests check box texts instead of
// needing a user.
class ZipExport : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so two tests never share archive or report
        // files.
        dir_ = ziptest::ScratchDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        zipName_ = dir_ + "\\report.zip";
        report_ = dir_ + "\\report.txt";
        ziptest::WriteFile(report_, ziptest::TextData(300000, 11));
    }
    // Exports the report alone and returns the ZipException's text. A fixed marker is returned
    // when nothing is thrown, so a failed EXPECT_EQ shows that case in its message.
    std::string thrown(const std::string& password)
    {
        try {
            I_MakeZipFile(zipName_, report_, false, password);
        } catch (const ZipException& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }
    std::string dir_, zipName_, report_;
    std::vector<MessageRequest> boxes_;
    // The responder lives as long as the fixture, so it covers the whole test. boxes_ is declared
    // before answer_, so it is already constructed when the lambda that fills it is installed.
    ScopedMessageResponder answer_{[this](const MessageRequest& r) {
        boxes_.push_back(r);
        return IDOK;
    }};
};

TEST_F(ZipExport, MakesAndTestsTheArchive)
{
    ziptest::WriteFile(dir_ + "\\second.txt", "second");
    // Several inputs travel in one string, separated by ';'.
    EXPECT_TRUE(I_MakeZipFile(zipName_, report_ + ";" + dir_ + "\\second.txt", false, "Pass word 1"));
    EXPECT_TRUE(boxes_.empty());
    TZip zip;
    zip.SetZipFileName(zipName_);
    ASSERT_EQ(zip.Directory().entries.size(), 2u);
    EXPECT_EQ(zip.Directory().entries[0].fileName, "report.txt");
    EXPECT_TRUE(zip.Directory().entries[0].encrypted);
    // AES-256: the report's known first bytes would break the traditional scheme.
    for (const zipdir::Entry& e : zip.Directory().entries) EXPECT_EQ(e.header.method, zipfmt::kMethodAes) << e.fileName;
    // An existing archive of that name is replaced.
    EXPECT_TRUE(I_MakeZipFile(zipName_, report_, false, std::string(80, 'x')));
    // The archive is opened by name again so that zip shows the replacing archive, which holds
    // only the report.
    zip.SetZipFileName(zipName_);
    EXPECT_EQ(zip.Directory().entries.size(), 1u);
    // Nothing is left beside it.
    EXPECT_TRUE(ziptest::NoFileMatches(dir_ + "\\*.tmp"));
}

TEST_F(ZipExport, LongPasswordRaisesAndKeepsTheOldArchive)
{
    ziptest::WriteFile(zipName_, "the previous archive");
    // 81 characters is one past the limit; the 80-character password in MakesAndTestsTheArchive is
    // accepted.
    EXPECT_EQ(thrown(std::string(81, 'x')), "Passwords must be 80 characters or less.");
    EXPECT_EQ(ziptest::ReadFile(zipName_), "the previous archive");
}

TEST_F(ZipExport, MissingTargetFolderRaises)
{
    zipName_ = dir_ + "\\no such folder\\report.zip";
    EXPECT_EQ(thrown("pw"), "Unable to create \n\"" + zipName_ + "\"");
}

TEST_F(ZipExport, LockedFileStopsBeforeTheArchiveIsTouched)
{
    ziptest::WriteFile(zipName_, "the previous archive");
    // Share mode 0 opens the report with no sharing, so the export cannot read it while holder is
    // open.
    UniqueHandle holder(
        CreateFileA(report_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_FALSE(I_MakeZipFile(zipName_, report_, false, "pw"));
    holder.reset();
    // The first box names the locked input; the second names the archive and the overall reason,
    // captioned "Error".
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "File is in use by other application !\r\nFile: " + report_);
    EXPECT_EQ(boxes_[1].text, "ERROR create " + zipName_ + "\r\nSome files are locked by other applications !");
    EXPECT_EQ(boxes_[1].caption, "Error");
    EXPECT_EQ(ziptest::ReadFile(zipName_), "the previous archive");
}

TEST_F(ZipExport, MissingInputOrReadOnlyTargetKeepTheOldArchive)
{
    ziptest::WriteFile(zipName_, "the previous archive");
    EXPECT_FALSE(I_MakeZipFile(zipName_, dir_ + "\\missing.txt", false, "pw"));
    ASSERT_EQ(boxes_.size(), 1u);
    // rfind(..., 0) == 0 is a prefix test, so whatever follows "Cannot find" is left open.
    EXPECT_EQ(boxes_[0].text.rfind("ERROR create " + zipName_ + "\r\nCannot find", 0), 0u) << boxes_[0].text;
    EXPECT_EQ(ziptest::ReadFile(zipName_), "the previous archive");

    boxes_.clear();
    // The attribute is cleared again right after the call, before any ASSERT could end the test
    // with the archive still read-only.
    SetFileAttributesA(zipName_.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(I_MakeZipFile(zipName_, report_, false, "pw"));
    SetFileAttributesA(zipName_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "ERROR create " + zipName_ + "\r\nThe file is read-only or a folder !");
    EXPECT_EQ(ziptest::ReadFile(zipName_), "the previous archive");
}

// Closing the window during the add (here from a timer, as a click would come) leaves no archive.
TEST_F(ZipExport, CancelledAddLeavesNoArchive)
{
    // 24 << 20 is 25165824 bytes, enough that the add is still running when the 30 ms timer fires.
    ziptest::WriteFile(report_, ziptest::TextData(24 << 20, 12));
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, cancelExport);
    EXPECT_FALSE(I_MakeZipFile(zipName_, report_, false, "pw"));
    KillTimer(nullptr, timer);
    // A cancel is not an error: no archive, no box and no temporary file remain.
    EXPECT_FALSE(ziptest::Exists(zipName_));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(ziptest::NoFileMatches(dir_ + "\\*.tmp"));
}

} // namespace
