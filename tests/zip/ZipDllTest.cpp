// ZipDll.dll and UnzDll.dll through the component: adding with recursion and
// updates, testing, cancelling, bad input, and extraction that stays in its folder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>

#include "HostileArchives.h"
#include "LibraryFixture.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/UniqueHandle.h"
#include "ziplibs/format/ZipWriter.h"

namespace {

using ziptest::AnyMessageContains;
using ziptest::EntryNames;
using ziptest::LastMessage;

class ZipLibraries : public ziptest::LibraryTest {};

TEST_F(ZipLibraries, AddsFolderTreesWithRelativeNamesAndTestsThem)
{
    const std::string tree = dir_ + "\\tree";
    ziptest::WriteTree(
        tree, {{"a.txt", ziptest::TextData(200000)}, {"sub\\b.bin", ziptest::NoiseData(70000)}, {"sub\\c.txt", ""}});
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.SetZipPassword("tree-pw");
    zip.AddOptions = 20;
    zip.FileSpecs = {tree};
    EXPECT_EQ(zip.AddFiles(), 5);
    EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"tree\\", "tree\\a.txt", "tree\\sub\\", "tree\\sub\\b.bin",
                                                         "tree\\sub\\c.txt"}));
    EXPECT_TRUE(zip.Directory().oem);
    EXPECT_TRUE(zip.Directory().entries[1].encrypted);
    EXPECT_TRUE(zip.FileSpecs.empty());
    EXPECT_EQ(test(zip, "tree-pw"), 5);
    EXPECT_EQ(zip.ErrorCount(), 0);

    // Without recursion only the names of the files go in.
    TZip flat;
    flat.SetZipFileName(dir_ + "\\flat.zip");
    flat.AddOptions = 0;
    flat.FileSpecs = {tree + "\\*.txt", tree + "\\sub\\b.bin"};
    EXPECT_EQ(flat.AddFiles(), 2);
    EXPECT_EQ(EntryNames(flat), (std::vector<std::string>{"a.txt", "b.bin"}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ZipLibraries, UpdatesKeepOtherEntriesAndReplaceSameNames)
{
    ziptest::WriteFile(dir_ + "\\one.txt", "first version");
    ziptest::WriteFile(dir_ + "\\two.txt", ziptest::TextData(5000, 2));
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.AddOptions = 0;
    zip.FileSpecs = {dir_ + "\\one.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    zip.SetZipPassword("pw");
    zip.FileSpecs = {dir_ + "\\two.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    ziptest::WriteFile(dir_ + "\\one.txt", "second, longer version");
    zip.SetZipPassword("pw");
    zip.FileSpecs = {dir_ + "\\one.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"two.txt", "one.txt"}));
    EXPECT_EQ(zip.Directory().entries[1].size, 22u);
    EXPECT_EQ(test(zip, "pw"), 2);
}

TEST_F(ZipLibraries, CancelLeavesTheArchiveAsItWas)
{
    ziptest::WriteFile(dir_ + "\\keep.txt", "kept");
    ziptest::WriteFile(dir_ + "\\big.txt", ziptest::TextData(6 << 20, 5));
    for (int i = 0; i < 4; ++i)
        ziptest::WriteFile(dir_ + "\\part" + std::to_string(i) + ".txt", ziptest::TextData(2 << 20, i));
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.FileSpecs = {dir_ + "\\keep.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    const std::string before = ziptest::ReadFile(archive_);
    // One large file is compressed while it is written; several small ones by workers ahead of the writer.
    for (const std::string& spec : {dir_ + "\\big.txt", dir_ + "\\part*.txt"}) {
        SCOPED_TRACE(spec);
        int progress = 0;
        zip.OnZEDProgressEvent = [&](TZip* sender, const std::string&, std::int64_t, std::int64_t) {
            if (++progress == 2) sender->Cancel();
        };
        zip.FileSpecs = {spec};
        EXPECT_EQ(zip.AddFiles(), 0);
        EXPECT_TRUE(zip.Cancelled());
        EXPECT_EQ(progress, 2);
        EXPECT_EQ(ziptest::ReadFile(archive_), before);
    }
    // Nothing is left behind beside the archive.
    EXPECT_TRUE(ziptest::NoFileMatches(dir_ + "\\*.tmp"));
}

TEST_F(ZipLibraries, BadInputFailsAndKeepsTheArchive)
{
    ziptest::WriteFile(dir_ + "\\ok.txt", "fine");
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.FileSpecs = {dir_ + "\\ok.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    const std::string before = ziptest::ReadFile(archive_);

    const std::string locked = dir_ + "\\locked.txt";
    ziptest::WriteFile(locked, "locked");
    UniqueHandle holder(
        CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    // A file of 4 GiB, sparse: nothing of it is read before the refusal.
    const std::string huge = dir_ + "\\huge.bin";
    {
        const UniqueHandle big(CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        LARGE_INTEGER size;
        size.QuadPart = 4ll << 30;
        SetFilePointerEx(big.get(), size, nullptr, FILE_BEGIN);
        SetEndOfFile(big.get());
    }

    const struct {
        std::string spec;
        const char* message;
    } cases[] = {
        {dir_ + "\\missing.txt", "Cannot find"},
        {dir_ + "\\nothing*.txt", "No files match"},
        {locked, "Cannot read"},
        {huge, "4 GiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        zip.FileSpecs = {dir_ + "\\ok.txt", c.spec};
        EXPECT_EQ(zip.AddFiles(), 0);
        EXPECT_GE(zip.ErrorCount(), 1);
        EXPECT_TRUE(AnyMessageContains(zip, c.message)) << LastMessage(zip);
        EXPECT_EQ(ziptest::ReadFile(archive_), before);
    }
    holder.reset();
    DeleteFileA(huge.c_str());

    // A read-only archive is not touched.
    SetFileAttributesA(archive_.c_str(), FILE_ATTRIBUTE_READONLY);
    zip.FileSpecs = {dir_ + "\\ok.txt"};
    EXPECT_EQ(zip.AddFiles(), 0);
    EXPECT_TRUE(AnyMessageContains(zip, "read-only"));
    SetFileAttributesA(archive_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ziptest::ReadFile(archive_), before);
}

TEST_F(ZipLibraries, DamagedArchivesFailTheTest)
{
    ziptest::WriteFile(dir_ + "\\data.txt", ziptest::TextData(100000, 9));
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.SetZipPassword("right");
    zip.FileSpecs = {dir_ + "\\data.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    ASSERT_EQ(test(zip, "right"), 1);

    // Wrong password: asked for another, none given, so the entry fails.
    EXPECT_EQ(test(zip, "wrong"), 0);
    EXPECT_GE(zip.ErrorCount(), 1);

    // One flipped byte in the middle of the data.
    std::string bytes = ziptest::ReadFile(archive_);
    bytes[bytes.size() / 2] ^= 0x20;
    const std::string flipped = dir_ + "\\flipped.zip";
    ziptest::WriteFile(flipped, bytes);
    TZip damaged;
    damaged.SetZipFileName(flipped);
    EXPECT_EQ(test(damaged, "right"), 0);
    EXPECT_GE(damaged.ErrorCount(), 1);

    // A local header offset that points past the data: the component lists it, the libraries refuse it.
    std::string lying = ziptest::ReadFile(archive_);
    const std::size_t end = lying.size() - 22;
    const std::size_t central =
        end - static_cast<unsigned char>(lying[end + 12]) - (static_cast<unsigned char>(lying[end + 13]) << 8);
    lying[central + 45] = 0x7F;
    const std::string lyingName = dir_ + "\\lying.zip";
    ziptest::WriteFile(lyingName, lying);
    TZip liar;
    liar.SetZipFileName(lyingName);
    ASSERT_EQ(liar.Directory().entries.size(), 1u);
    EXPECT_EQ(test(liar, "right"), 0);
    EXPECT_TRUE(AnyMessageContains(liar, "damaged"));
    liar.FileSpecs = {dir_ + "\\data.txt"};
    EXPECT_EQ(liar.AddFiles(), 0);
    EXPECT_EQ(ziptest::ReadFile(lyingName), lying);
}

// The test runs on every core the process may use; what it reports must not
// depend on that: the same entries fail, with the same messages, in order.
TEST_F(ZipLibraries, TestOnEveryCoreReportsAsOneThread)
{
    for (int i = 0; i < 12; ++i)
        ziptest::WriteFile(dir_ + "\\f" + std::to_string(10 + i) + ".txt", ziptest::TextData(30000 + i * 7000, i));
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.SetZipPassword("cores");
    zip.FileSpecs = {dir_ + "\\f*.txt"};
    ASSERT_EQ(zip.AddFiles(), 12);

    // One byte flipped in the middle of the data of three entries.
    std::string bytes = ziptest::ReadFile(archive_);
    const zipfmt::Bytes raw(bytes.begin(), bytes.end());
    zipfmt::MemoryInput in(raw);
    zipfmt::ArchiveDirectory dir;
    std::string why;
    ASSERT_TRUE(zipfmt::ReadArchiveDirectory(in, dir, why)) << why;
    ASSERT_EQ(dir.entries.size(), 12u);
    for (const std::size_t damaged : {3u, 4u, 9u}) {
        std::uint64_t offset = 0;
        ASSERT_TRUE(zipfmt::LocateEntryData(in, dir, dir.entries[damaged], offset, why)) << why;
        bytes[static_cast<std::size_t>(offset + dir.entries[damaged].header.compressedSize / 2)] ^= 0x10;
    }
    const std::string damagedName = dir_ + "\\damaged.zip";
    ziptest::WriteFile(damagedName, bytes);

    DWORD_PTR all = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &all, &system));
    auto testWith = [&](DWORD_PTR mask) {
        EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
        TZip tester;
        tester.SetZipFileName(damagedName);
        const int good = test(tester, "cores");
        return std::make_pair(good, tester.Messages());
    };
    const auto onEveryCore = testWith(all);
    const auto onOneCore = testWith(all & (~all + 1));
    SetProcessAffinityMask(GetCurrentProcess(), all);
    EXPECT_EQ(onOneCore.first, 0) << "the libraries report failure when an entry fails";
    EXPECT_EQ(onEveryCore, onOneCore);
    int failed = 0;
    for (const std::string& m : onEveryCore.second)
        failed += m.find("f13.txt") != std::string::npos || m.find("f14.txt") != std::string::npos ||
                  m.find("f19.txt") != std::string::npos;
    EXPECT_EQ(failed, 3) << testing::PrintToString(onEveryCore.second);
}

TEST_F(ZipLibraries, ArchivesOfOtherProgramsPassTheTest)
{
    const std::string outside = ziptest::ExeDir() + "\\..\\zip_interop\\outside";
    const struct {
        const char* name;
        int entries;
        bool encrypted;
    } cases[] = {
        {"infozip.zip", 3, true},
        {"sevenzip.zip", 3, true},
        {"infozip-plain.zip", 3, false},
        // Zip64 records: forced, and as Info-ZIP writes them for a stream.
        {"infozip-zip64.zip", 3, true},
        {"infozip-stream.zip", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = dir_ + "\\" + c.name;
        ASSERT_TRUE(CopyFileA((outside + "\\" + c.name).c_str(), copy.c_str(), FALSE));
        TZip zip;
        zip.SetZipFileName(copy);
        EXPECT_EQ(zip.Directory().entries.size(), static_cast<std::size_t>(c.entries));
        EXPECT_EQ(test(zip, "Out-Side!"), c.entries);
        EXPECT_EQ(zip.ErrorCount(), 0) << LastMessage(zip);
        if (c.encrypted) {
            EXPECT_EQ(test(zip, "in-side?"), 0);
            EXPECT_GE(zip.ErrorCount(), 1);
        }
    }
    // Updating such an archive keeps its entries readable.
    const std::string copy = dir_ + "\\infozip-zip64.zip";
    ziptest::WriteFile(dir_ + "\\added.txt", "added to a Zip64 archive");
    TZip zip;
    zip.SetZipFileName(copy);
    zip.SetZipPassword("Out-Side!");
    zip.FileSpecs = {dir_ + "\\added.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    EXPECT_EQ(test(zip, "Out-Side!"), 4);
    EXPECT_EQ(zip.ErrorCount(), 0);
}

// Entries that share their data inflate to far more than the archive holds:
// the libraries refuse such an archive as a whole, for testing, extracting and
// updating alike, though the component still lists it.
TEST_F(ZipLibraries, OverlappingEntriesAreRefusedAsABomb)
{
    const struct {
        const char* name;
        ziptest::Bomb bomb;
    } cases[] = {
        {"quoted.zip", ziptest::QuotedOverlapBomb(10, 1 << 20)},
        {"shared.zip", ziptest::SharedDataBomb(10, 1 << 20)},
    };
    ziptest::WriteFile(dir_ + "\\new.txt", "new");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "\\" + c.name;
        const std::string bytes(c.bomb.bytes.begin(), c.bomb.bytes.end());
        ziptest::WriteFile(path, bytes);
        const std::string base = dir_ + "\\out_" + c.name;
        TZip zip;
        zip.SetZipFileName(path);
        EXPECT_EQ(zip.Directory().entries.size(), 10u);
        EXPECT_EQ(test(zip, ""), 0);
        EXPECT_TRUE(AnyMessageContains(zip, "overlap"));
        EXPECT_EQ(extract(zip, "", base), 0);
        EXPECT_GE(zip.ErrorCount(), 1);
        EXPECT_TRUE(ziptest::NoFileMatches(base + "\\*.txt"));
        zip.FileSpecs = {dir_ + "\\new.txt"};
        EXPECT_EQ(zip.AddFiles(), 0);
        EXPECT_EQ(ziptest::ReadFile(path), bytes);
    }
}

// Windows opens a device for COM1 to COM9 and LPT1 to LPT9 also when the digit
// is a superscript, and an entry's name reaches the file system in the ANSI code
// page: the refusal looks at the name as converted.
TEST_F(ZipLibraries, DeviceNamesAreRefusedAsTheyReachTheFileSystem)
{
    const std::vector<ziptest::RawMember> members = {
        {"fine.txt", "fine"},
        {"LPT\xFD.txt", "OEM superscript two", 0, 0x0014},
        {"COM\xC2\xB9.txt", "UTF-8 superscript one", zipfmt::kFlagUtf8},
        {"com\xC2\xB3", "UTF-8 superscript three", zipfmt::kFlagUtf8},
        {"\xEF\xBC\xA3\xEF\xBC\xAF\xEF\xBC\xAD\xEF\xBC\x91.log", "full-width COM1", zipfmt::kFlagUtf8},
        {"sub/Aux.c", "aux"},
        {"NUL", "nul"},
    };
    const zipfmt::Bytes bytes = ziptest::RawArchive(members);
    const std::string path = dir_ + "\\devices.zip";
    ziptest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    const std::string base = dir_ + "\\base";
    TZip zip;
    zip.SetZipFileName(path);
    EXPECT_EQ(extract(zip, "", base), 0);
    EXPECT_EQ(zip.ErrorCount(), 6);
    EXPECT_TRUE(AnyMessageContains(zip, "names a device"));
    EXPECT_EQ(ziptest::ReadFile(base + "\\fine.txt"), "fine");
    std::vector<std::string> made;
    WIN32_FIND_DATAA data;
    if (UniqueFindHandle find(FindFirstFileA((base + "\\*").c_str(), &data)); find) {
        do {
            if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
                made.push_back(data.cFileName);
        } while (FindNextFileA(find.get(), &data));
    }
    EXPECT_EQ(made, (std::vector<std::string>{"fine.txt"}));
}

// The extraction folder holds links made outside the program (a Unix link shows
// as a reparse point to a folder under wine, as a junction does on Windows).
TEST_F(ZipLibraries, ExtractionNeverFollowsALinkInTheTargetFolder)
{
    const std::string links = ziptest::ExeDir() + "\\..\\zip_interop\\outside\\links";
    const std::string base = links + "\\base", elsewhere = links + "\\elsewhere";
    ASSERT_NE(GetFileAttributesA((base + "\\escape").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    const zipfmt::Bytes bytes = ziptest::RawArchive({
        {"escape/evil.txt", "written through the link"},
        {"escape/deeper/evil2.txt", "written through the link"},
        {"escape/", ""},
        {"victim.txt", "replaced"},
        {"fine.txt", "fine"},
    });
    const std::string path = dir_ + "\\links.zip";
    ziptest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    TZip zip;
    zip.SetZipFileName(path);
    zip.ExtractBaseDir = base;
    zip.ExtractOptions = 1; // overwrite every existing file
    EXPECT_EQ(zip.ExtractFiles(), 0);
    EXPECT_GE(zip.ErrorCount(), 3);
    EXPECT_TRUE(AnyMessageContains(zip, "link or junction"));
    EXPECT_FALSE(ziptest::Exists(elsewhere + "\\evil.txt"));
    EXPECT_FALSE(ziptest::Exists(elsewhere + "\\deeper"));
    // The link to a file is either refused or replaced, never written through.
    EXPECT_EQ(ziptest::ReadFile(elsewhere + "\\victim.txt"), "original\n");
    EXPECT_EQ(ziptest::ReadFile(base + "\\fine.txt"), "fine");
    EXPECT_TRUE(ziptest::NoFileMatches(base + "\\unz*.tmp"));
}

// Two different files that would be stored under one name: the add is refused
// with both named, and the archive stays as it was. One file reached twice goes in once.
TEST_F(ZipLibraries, TwoFilesOfOneStoredNameAreRefused)
{
    ziptest::WriteTree(dir_, {{"a\\x.txt", "from a"}, {"b\\x.txt", "from b"}, {"keep.txt", "kept"}});
    TZip zip;
    zip.SetZipFileName(archive_);
    zip.AddOptions = 0;
    zip.FileSpecs = {dir_ + "\\keep.txt"};
    ASSERT_EQ(zip.AddFiles(), 1);
    const std::string before = ziptest::ReadFile(archive_);

    const std::string cased = ziptest::ExeDir() + "\\..\\zip_interop\\outside\\case";
    const struct {
        const char* what;
        std::vector<std::string> specs;
        std::string stored;
    } cases[] = {
        {"two folders, names only", {dir_ + "\\a\\x.txt", dir_ + "\\b\\x.txt"}, "x.txt"},
        {"names that differ only in case", {cased + "\\*.txt"}, "report.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zip.AddOptions = 0;
        zip.FileSpecs = c.specs;
        EXPECT_EQ(zip.AddFiles(), 0);
        EXPECT_GE(zip.ErrorCount(), 1);
        ASSERT_FALSE(zip.Messages().empty());
        const std::string& message = zip.Messages().back();
        EXPECT_NE(message.find("would both be stored as"), std::string::npos) << message;
        const std::string lower = [&] {
            std::string m = message;
            for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return m;
        }();
        EXPECT_NE(lower.find(c.stored), std::string::npos) << message;
        if (c.specs.size() == 2) {
            EXPECT_NE(message.find(c.specs[0]), std::string::npos) << message;
            EXPECT_NE(message.find(c.specs[1]), std::string::npos) << message;
        }
        EXPECT_EQ(ziptest::ReadFile(archive_), before);
    }

    zip.FileSpecs = {dir_ + "\\a\\x.txt", dir_ + "\\A\\X.TXT", dir_ + "\\a\\*.txt"};
    EXPECT_EQ(zip.AddFiles(), 1);
    EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"keep.txt", "x.txt"}));
}

TEST_F(ZipLibraries, ExtractionStaysInsideItsFolder)
{
    // An archive whose names try to leave the extraction folder.
    zipfmt::MemoryOutput out;
    zipfmt::ArchiveWriter writer(out);
    std::string error;
    const char* names[] = {"good/ok.txt", "../escape.txt", "sub/../../escape2.txt",
                           "C:/abs.txt",  "/root.txt",     "good/con"};
    for (const char* name : names) {
        zipfmt::MemoryInput in(reinterpret_cast<const unsigned char*>(name), std::strlen(name));
        ASSERT_EQ(writer.addFile({name, zipfmt::MakeDosTime(2020, 1, 1, 0, 0, 0), 0x20}, in, {}, {}, error),
                  zipfmt::EncodeStatus::Ok);
    }
    ASSERT_TRUE(writer.finish("", error));
    const std::string evil = dir_ + "\\evil.zip";
    ziptest::WriteFile(evil, std::string(out.bytes().begin(), out.bytes().end()));
    const std::string base = dir_ + "\\base";
    TZip zip;
    zip.SetZipFileName(evil);
    EXPECT_EQ(extract(zip, "", base), 0);
    EXPECT_EQ(zip.ErrorCount(), 5);
    EXPECT_EQ(ziptest::ReadFile(base + "\\good\\ok.txt"), "good/ok.txt");
    EXPECT_FALSE(ziptest::Exists(dir_ + "\\escape.txt"));
    EXPECT_FALSE(ziptest::Exists(dir_ + "\\escape2.txt"));
    EXPECT_FALSE(ziptest::Exists("C:\\abs.txt"));
    EXPECT_FALSE(ziptest::Exists("C:\\root.txt"));

    // The base folder must exist.
    zip.ExtractBaseDir = dir_ + "\\nowhere";
    EXPECT_EQ(zip.ExtractFiles(), 0);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text,
              "Unable to extract files to:\n\"" + dir_ + "\\nowhere\"\nThis folder does not exist.");
    EXPECT_EQ(boxes_.back().caption, ApplicationTitle());
    EXPECT_EQ(boxes_.back().style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

std::wstring WideOf(const std::string& ansi) { return ToWide(ansi); }

// The contents of a file named in UTF-16, or nothing when it cannot be opened.
std::optional<std::string> ReadWideFile(const std::wstring& path)
{
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return std::nullopt;
    std::string data(1 << 16, '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &got, nullptr)) return std::nullopt;
    data.resize(got);
    return data;
}

// UTF-8 names the ANSI code page cannot write are extracted under their own
// Unicode names, folders too; a name that climbs out is still refused, and the
// component (the library's ANSI interface) lists the names as that code page
// writes them.
TEST_F(ZipLibraries, NamesBeyondTheAnsiCodePageAreExtractedByTheirUnicodeNames)
{
    struct Case {
        std::string utf8;
        std::wstring written; // empty: refused
    };
    const std::vector<Case> cases = {
        {"Rechnung 5\xE2\x82\xAC \xE2\x9C\x93.txt", L"Rechnung 5\u20AC \u2713.txt"},
        {"\xE6\xBC\xA2\xE5\xAD\x97/\xE4\xB8\xAD\xE6\x96\x87.txt", L"\u6F22\u5B57\\\u4E2D\u6587.txt"},
        {"emoji \xF0\x9F\x98\x80.txt", L"emoji \U0001F600.txt"},
        {"../\xE2\x9C\x93 out.txt", L""},
        {"sub/../../\xE6\xBC\xA2 out.txt", L""},
        {"\xEF\xBC\xA3\xEF\xBC\xAF\xEF\xBC\xAD\xEF\xBC\x91.\xE2\x9C\x93", L""}, // full-width COM1: a device
    };
    std::vector<ziptest::RawMember> members;
    for (const Case& c : cases) members.push_back({c.utf8, "data of " + c.utf8, zipfmt::kFlagUtf8});
    const zipfmt::Bytes bytes = ziptest::RawArchive(members);
    const std::string path = dir_ + "\\unicode.zip";
    ziptest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    const std::string base = dir_ + "\\base";
    CreateDirectoryA(base.c_str(), nullptr);

    TZip zip;
    zip.SetZipFileName(path);
    zip.ExtractBaseDir = base;
    zip.ExtractOptions = 1;
    zip.ExtractFiles();
    EXPECT_EQ(zip.ErrorCount(), 3);
    const std::wstring wideBase = WideOf(base);
    for (const Case& c : cases) {
        if (c.written.empty()) continue;
        EXPECT_EQ(ReadWideFile(wideBase + L"\\" + c.written), "data of " + c.utf8) << c.utf8;
    }
    EXPECT_FALSE(ReadWideFile(WideOf(dir_) + L"\\\u2713 out.txt"));
    EXPECT_FALSE(ReadWideFile(WideOf(dir_) + L"\\\u6F22 out.txt"));
    // Through the library's callbacks the names come in code page 1252, "?" for what it lacks.
    EXPECT_TRUE(AnyMessageContains(zip, "\"../? out.txt\": refused")) << testing::PrintToString(zip.Messages());
}

} // namespace
