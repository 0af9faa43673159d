// ZipDll.dll and UnzDll.dll through the component: AES-256 entries asked for
// by the component (traditional ones otherwise), names the OEM code page cannot
// write, names extraction would refuse, and archives that count 65535 entries.
#include <gtest/gtest.h>

#include "HostileArchives.h"
#include "LibraryFixture.h"
#include "platform/UniqueHandle.h"
#include "ziplibs/format/ZipAes.h"
#include "ziplibs/format/ZipReader.h"

namespace {

using ziptest::AnyMessageContains;
using ziptest::LastMessage;

// The archive's directory as stored (names not converted).
zipfmt::ArchiveDirectory storedDirectory(const std::string& path)
{
    const std::string bytes = ziptest::ReadFile(path);
    zipfmt::MemoryInput in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    zipfmt::ArchiveDirectory dir;
    std::string error;
    EXPECT_TRUE(zipfmt::ReadArchiveDirectory(in, dir, error)) << error;
    return dir;
}

class ZipSecurity : public ziptest::LibraryTest {};

TEST_F(ZipSecurity, AesEntriesOpenWithTheirPasswordOnly)
{
    const struct {
        const char* name;
        std::string data;
    } files[] = {
        {"text.txt", ziptest::TextData(200000, 21)},
        {"noise.bin", ziptest::NoiseData(70000, 22)},
        {"empty.txt", ""},
        {"alone.txt", ziptest::TextData(100000, 23)},
    };
    for (const auto& f : files) ziptest::WriteFile(dir_ + "\\" + f.name, f.data);
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.Encryption = zipdll::kEncryptAes256;
    zip.SetZipPassword("Aes pass 1");
    zip.AddOptions = 0;
    // Several files at once (compressed ahead by workers), then one alone (compressed while written).
    zip.FileSpecs = {dir_ + "\\text.txt", dir_ + "\\noise.bin", dir_ + "\\empty.txt"};
    ASSERT_EQ(zip.AddFiles(), 3);
    zip.SetZipPassword("Aes pass 1");
    zip.FileSpecs = {dir_ + "\\alone.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    ASSERT_EQ(zip.Directory().entries.size(), 4u);
    for (const zipdir::Entry& e : zip.Directory().entries) {
        EXPECT_EQ(e.header.method, zipfmt::kMethodAes) << e.fileName;
        EXPECT_TRUE(e.encrypted) << e.fileName;
    }
    EXPECT_EQ(test(zip, "Aes pass 1"), 4);
    EXPECT_EQ(zip.ErrorCount(), 0) << LastMessage(zip);
    EXPECT_EQ(test(zip, "aes pass 1"), 0);
    EXPECT_GE(zip.ErrorCount(), 1);
    EXPECT_TRUE(AnyMessageContains(zip, "no valid password"));

    const std::string out = dir_ + "\\out";
    EXPECT_EQ(extract(zip, "Aes pass 1", out), 4);
    for (const auto& f : files) EXPECT_EQ(ziptest::ReadFile(out + "\\" + f.name), f.data) << f.name;

    // A changed byte of the encrypted data fails the test, though the password is right.
    const zipfmt::ArchiveDirectory stored = storedDirectory(archive_);
    std::string bytes = ziptest::ReadFile(archive_);
    bytes[static_cast<std::size_t>(stored.entries[0].localOffset) + 30 + 8 + 11 + 16 + 2 + 500] ^= 0x04;
    const std::string damaged = dir_ + "\\damaged.zip";
    ziptest::WriteFile(damaged, bytes);
    TZip check;
    check.SetZipFileName(damaged);
    EXPECT_EQ(test(check, "Aes pass 1"), 0);
    EXPECT_TRUE(AnyMessageContains(check, "authentication code")) << LastMessage(check);
}

TEST_F(ZipSecurity, TraditionalEncryptionUnlessAesIsAsked)
{
    ziptest::WriteFile(dir_ + "\\a.txt", ziptest::TextData(5000, 3));
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.SetZipPassword("old way");
    zip.AddOptions = 0;
    zip.FileSpecs = {dir_ + "\\a.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    EXPECT_EQ(zip.Directory().entries[0].header.method, zipfmt::kMethodDeflated);
    EXPECT_TRUE(zip.Directory().entries[0].encrypted);
    EXPECT_EQ(test(zip, "old way"), 1);

    // A method the library does not know adds nothing.
    zip.Encryption = static_cast<zipdll::Encryption>(7);
    zip.SetZipPassword("old way");
    zip.FileSpecs = {dir_ + "\\a.txt"};
    EXPECT_EQ(zip.AddFiles(), 0);
    EXPECT_TRUE(AnyMessageContains(zip, "Unknown encryption method 7"));
}

// 7-Zip's AES entries (AES-256 and AES-128) pass the test with their password and fail with another.
TEST_F(ZipSecurity, AesArchivesOfAnotherProgramPassTheTest)
{
    const std::string outside = ziptest::ExeDir() + "\\..\\zip_interop\\outside";
    for (const char* name : {"sevenzip-aes256.zip", "sevenzip-aes128.zip"}) {
        SCOPED_TRACE(name);
        const std::string copy = dir_ + "\\" + name;
        ASSERT_TRUE(CopyFileA((outside + "\\" + name).c_str(), copy.c_str(), FALSE));
        TZip zip;
        zip.SetZipFileName(copy);
        ASSERT_EQ(zip.Directory().entries.size(), 3u);
        EXPECT_EQ(test(zip, "Out-Side!"), 3);
        EXPECT_EQ(zip.ErrorCount(), 0) << LastMessage(zip);
        EXPECT_EQ(test(zip, "in-side?"), 0);
        EXPECT_GE(zip.ErrorCount(), 1);
        const std::string out = dir_ + "\\out-" + name;
        EXPECT_EQ(extract(zip, "Out-Side!", out), 3);
        EXPECT_EQ(ziptest::ReadFile(out + "\\text.txt"), ziptest::ReadFile(outside + "\\src\\text.txt"));
        EXPECT_EQ(ziptest::ReadFile(out + "\\noise.bin"), ziptest::ReadFile(outside + "\\src\\noise.bin"));
    }
}

// A name the OEM code page cannot write goes in UTF-8 with its flag; others
// stay as they were. The component lists them all in the ANSI code page.
TEST_F(ZipSecurity, NamesOutsideTheOemCodePageGoInUtf8)
{
    const struct {
        std::string ansi;   // the file's name here (code page 1252)
        std::string stored; // as the archive holds it
        bool utf8;
    } names[] = {
        {"Rechnung 5\x80.txt", "Rechnung 5\xE2\x82\xAC.txt", true},
        {"Bericht-\xE4\xDF.txt", "Bericht-\x84\xE1.txt", false},
        {"plain.txt", "plain.txt", false},
    };
    std::vector<std::string> specs;
    for (const auto& n : names) {
        ziptest::WriteFile(dir_ + "\\" + n.ansi, "content of " + n.ansi);
        specs.push_back(dir_ + "\\" + n.ansi);
    }
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.AddOptions = 0;
    zip.FileSpecs = specs;
    ASSERT_EQ(zip.AddFiles(), 3);
    const zipfmt::ArchiveDirectory stored = storedDirectory(archive_);
    ASSERT_EQ(stored.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i].ansi);
        EXPECT_EQ(stored.entries[i].name, names[i].stored);
        EXPECT_EQ((stored.entries[i].header.flags & zipfmt::kFlagUtf8) != 0, names[i].utf8);
        EXPECT_EQ(zip.Directory().entries[i].fileName, names[i].ansi);
    }
    EXPECT_EQ(test(zip, ""), 3);
    EXPECT_EQ(zip.ErrorCount(), 0) << LastMessage(zip);
    const std::string out = dir_ + "\\out";
    EXPECT_EQ(extract(zip, "", out), 3);
    for (const auto& n : names) EXPECT_EQ(ziptest::ReadFile(out + "\\" + n.ansi), "content of " + n.ansi);
}

// A file whose name the ANSI code page cannot write is found and added with the
// others; its name is kept in UTF-8.
TEST_F(ZipSecurity, FilesNamedBeyondAnsiAreAdded)
{
    const std::string tree = dir_ + "\\tree";
    ziptest::WriteTree(tree, {{"a.txt", "a"}});
    const std::wstring wide = std::wstring(tree.begin(), tree.end()) + L"\\\x041E\x0442\x0447\x0451\x0442.txt";
    {
        UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD wrote = 0;
        ASSERT_TRUE(::WriteFile(file.get(), "cyrillic", 8, &wrote, nullptr));
    }
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.AddOptions = 4; // with subfolders, names relative to the folder given
    zip.FileSpecs = {tree};
    EXPECT_EQ(zip.AddFiles(), 2) << LastMessage(zip);
    const zipfmt::ArchiveDirectory stored = storedDirectory(archive_);
    ASSERT_EQ(stored.entries.size(), 2u);
    EXPECT_EQ(stored.entries[1].name, "tree/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt");
    EXPECT_NE(stored.entries[1].header.flags & zipfmt::kFlagUtf8, 0);
    std::uint64_t offset = 0;
    std::string error, data;
    const std::string bytes = ziptest::ReadFile(archive_);
    zipfmt::MemoryInput in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(zipfmt::LocateEntryData(in, stored, stored.entries[1], offset, error));
    EXPECT_EQ(zipfmt::DecodeEntry(in, stored.entries[1], offset, "",
                                  [&](const unsigned char* p, std::size_t n) {
                                      data.append(reinterpret_cast<const char*>(p), n);
                                      return true;
                                  },
                                  {}),
              zipfmt::EntryResult::Ok);
    EXPECT_EQ(data, "cyrillic");
}

// The test reports what extraction would refuse: a name with a "?" where a
// character was lost (as older versions stored a euro sign) is not a success.
TEST_F(ZipSecurity, TestChecksTheNamesExtractionNeeds)
{
    const zipfmt::Bytes bytes = ziptest::RawArchive({
        {"fine.txt", "fine", 0, 0x0014},
        {"Rechnung 5?.txt", "lost its euro sign", 0, 0x0014},
        {"Rechnung 6\xE2\x82\xAC.txt", "UTF-8", zipfmt::kFlagUtf8, 0x0014},
    });
    ziptest::WriteFile(archive_, std::string(bytes.begin(), bytes.end()));
    TZip zip;
    zip.SetZipFileName(archive_);
    ASSERT_EQ(zip.Directory().entries.size(), 3u);
    EXPECT_EQ(zip.Directory().entries[2].fileName, "Rechnung 6\x80.txt");
    EXPECT_EQ(test(zip, ""), 0);
    EXPECT_EQ(zip.ErrorCount(), 1);
    EXPECT_TRUE(AnyMessageContains(zip, "\"Rechnung 5?.txt\": the name"));
}

// 65535 in the end record without a Zip64 record, as some programs write it for
// 65535 entries or more: the directory itself says how many there are.
TEST_F(ZipSecurity, CountOf65535WithoutZip64IsRead)
{
    zipfmt::Bytes bytes = ziptest::RawArchive({{"a.txt", "a"}, {"b.txt", "bb"}, {"c.txt", ""}});
    const std::size_t end = bytes.size() - zipfmt::kEndRecordSize;
    for (const std::size_t at : {end + 8, end + 10}) bytes[at] = bytes[at + 1] = 0xFF;
    ziptest::WriteFile(archive_, std::string(bytes.begin(), bytes.end()));
    TZip zip;
    zip.SetZipFileName(archive_);
    EXPECT_EQ(zip.Directory().entries.size(), 3u);
    EXPECT_EQ(test(zip, ""), 3);
    EXPECT_EQ(zip.ErrorCount(), 0) << LastMessage(zip);
}

} // namespace
