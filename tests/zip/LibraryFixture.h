// What the tests of ZipDll.dll and UnzDll.dll through the component share: a
// scratch folder and archive name per test, boxes answered (Yes) and recorded,
// no password given when one is asked for, and the test and extract calls.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WinTestUtil.h"
#include "dialogs/InputBox.h"
#include "notepad/Zip.h"
#include "tools/ui/MessageDlg.h"

namespace ziptest {

// Whether a message of the libraries' last batch holds part.
inline bool AnyMessageContains(const TZip& zip, const std::string& part)
{
    for (const std::string& m : zip.Messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// The last message of the libraries, for a failure's output.
inline std::string LastMessage(const TZip& zip) { return zip.Messages().empty() ? "" : zip.Messages().back(); }

// The names as the component lists them.
inline std::vector<std::string> EntryNames(const TZip& zip)
{
    std::vector<std::string> names;
    for (const zipdir::Entry& e : zip.Directory().entries) names.push_back(e.fileName);
    return names;
}

class LibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ScratchDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        archive_ = dir_ + "\\a.zip";
    }
    // Tests every entry with password; the library's count.
    int test(TZip& zip, const std::string& password)
    {
        zip.SetZipPassword(password);
        zip.ExtractOptions = 4;
        zip.ExtractBaseDir = dir_;
        return zip.ExtractFiles();
    }
    // Extracts every entry into base (made here), overwriting; the library's count.
    int extract(TZip& zip, const std::string& password, const std::string& base)
    {
        CreateDirectoryA(base.c_str(), nullptr);
        zip.SetZipPassword(password);
        zip.ExtractOptions = 1;
        zip.ExtractBaseDir = base;
        return zip.ExtractFiles();
    }

    std::string dir_, archive_;
    // No box may stay open in a test: an unexpected one is answered and recorded.
    std::vector<MessageRequest> boxes_;
    ScopedMessageResponder answer_{[this](const MessageRequest& r) {
        boxes_.push_back(r);
        return IDYES;
    }};
    ScopedInputResponder noPassword_{[](const InputRequest&) { return std::optional<std::string>(); }};
};

} // namespace ziptest
