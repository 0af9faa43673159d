// ZipDll.dll's passwords called directly: encryption asked for without a
// password is refused before anything is written, and a file spec's
// own password and encrypt switch are honoured. UnzDll.dll on a changed AES
// entry: the code over its data fails it before a byte reaches a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "notepad/ZipDlls.h"
#include "ziplibs/format/ZipAes.h"
#include "ziplibs/format/ZipReader.h"

namespace {

using ziptest::AnyMessageContains;
using ziptest::LastMessage;

std::vector<std::string> g_messages;

int ZIPDLL_CALL recordMessages(zipdll::CallbackRecord* record)
{
    if (record->code == zipdll::kMessage) g_messages.emplace_back(record->text);
    return zipdll::kContinue;
}

struct SpecCase {
    const char* file;
    const char* password; // the file spec's own
    bool encrypt;
};

class ZipPasswords : public ziptest::LibraryTest {
protected:
    // Adds the files, each by a file spec of its own; ZipDll's count.
    int add(const char* password, bool encrypt, const std::vector<SpecCase>& specs)
    {
        const ZipDllFunctions& zip = LoadZipDll(ziptest::ExeDir());
        std::vector<std::string> paths;
        for (const SpecCase& s : specs) {
            paths.push_back(dir_ + "\\" + s.file);
            ziptest::WriteFile(paths.back(), ziptest::TextData(5000, 3));
        }
        std::vector<zipdll::AddFileSpec> files(specs.size());
        for (std::size_t i = 0; i < specs.size(); ++i) {
            files[i].spec = paths[i].c_str();
            files[i].password = specs[i].password;
            files[i].encrypt = specs[i].encrypt ? zipdll::kTrue : zipdll::kFalse;
        }
        zipdll::AddCommand add{};
        add.version = zipdll::kInterfaceVersion;
        add.callback = recordMessages;
        add.password = password;
        add.encrypt = encrypt ? zipdll::kTrue : zipdll::kFalse;
        add.level = 9;
        add.namesOnly = zipdll::kTrue;
        add.add = zipdll::kTrue;
        add.specCount = static_cast<std::int32_t>(files.size());
        add.archive = archive_.c_str();
        add.specs = files.data();
        add.recordCheck = zipdll::kRecordCheck;
        g_messages.clear();
        return zip.exec(&add);
    }
    bool anyMessage(const std::string& part) const
    {
        for (const std::string& m : g_messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

// Nothing would protect the files: no archive is written and the call says why.
TEST_F(ZipPasswords, EncryptionWithoutAPasswordIsRefused)
{
    const struct {
        const char* what;
        const char* password;
        bool encrypt;
        SpecCase spec;
    } cases[] = {
        {"command, no password", nullptr, true, {"a.txt", nullptr, false}},
        {"command, empty password", "", true, {"a.txt", nullptr, false}},
        {"file, no password anywhere", nullptr, false, {"a.txt", nullptr, true}},
        {"file, empty passwords", "", false, {"a.txt", "", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(archive_.c_str());
        EXPECT_EQ(add(c.password, c.encrypt, {c.spec}), 0);
        EXPECT_FALSE(ziptest::Exists(archive_));
        EXPECT_TRUE(anyMessage("needs a password")) << (g_messages.empty() ? "" : g_messages.back());
    }
}

// Each file is encrypted as its file spec says, with its own password
// where it names one, and opens with that password only.
TEST_F(ZipPasswords, FileSpecsKeepTheirOwnPasswords)
{
    const struct {
        const char* what;
        const char* password;
        bool encrypt;
        SpecCase spec;
        bool encrypted;
        const char* opens; // the password the entry tests with
    } cases[] = {
        {"file's own password", nullptr, false, {"a.txt", "own pw", true}, true, "own pw"},
        {"file's own over the command's", "cmd pw", true, {"a.txt", "own pw", true}, true, "own pw"},
        {"file asks, the command's password", "cmd pw", false, {"a.txt", nullptr, true}, true, "cmd pw"},
        {"command's for a file that does not ask", "cmd pw", true, {"a.txt", "unused", false}, true, "cmd pw"},
        {"neither asks", nullptr, false, {"a.txt", "unused", false}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(archive_.c_str());
        ASSERT_EQ(add(c.password, c.encrypt, {c.spec}), 1) << (g_messages.empty() ? "" : g_messages.back());
        TZip zip;
        zip.SetZipFileName(archive_);
        ASSERT_EQ(zip.Directory().entries.size(), 1u);
        EXPECT_EQ(zip.Directory().entries[0].encrypted, c.encrypted);
        EXPECT_EQ(test(zip, c.opens), 1) << LastMessage(zip);
        EXPECT_EQ(zip.ErrorCount(), 0);
        if (c.encrypted) {
            EXPECT_EQ(test(zip, "wrong"), 0);
        }
    }
}

// A changed byte inside an AES entry: the test reports the code's failure, not
// damaged compressed data, and extraction leaves no file, not even a partial one.
TEST_F(ZipPasswords, ChangedAesEntryFailsItsCodeAndWritesNothing)
{
    ziptest::WriteFile(dir_ + "\\r.txt", ziptest::TextData(300000, 9));
    {
        TZip zip;
        zip.SetZipFileName(archive_);
        zip.Encryption = zipdll::kEncryptAes256;
        zip.SetZipPassword("Aes pw");
        zip.AddOptions = 0;
        zip.FileSpecs = {dir_ + "\\r.txt"};
        ASSERT_EQ(zip.AddFiles(), 1);
    }
    std::string bytes = ziptest::ReadFile(archive_);
    bytes[bytes.size() / 2] ^= 0x10;
    ziptest::WriteFile(archive_, bytes);
    TZip zip;
    zip.SetZipFileName(archive_);
    EXPECT_EQ(test(zip, "Aes pw"), 0);
    EXPECT_TRUE(AnyMessageContains(zip, "authentication code does not match")) << LastMessage(zip);
    EXPECT_FALSE(AnyMessageContains(zip, "damaged compressed data"));
    const std::string out = dir_ + "\\out";
    EXPECT_EQ(extract(zip, "Aes pw", out), 0);
    EXPECT_FALSE(ziptest::Exists(out + "\\r.txt")) << LastMessage(zip);
    EXPECT_TRUE(ziptest::NoFileMatches(out + "\\unz*"));
}

} // namespace
