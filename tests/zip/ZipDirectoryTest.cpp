/*
 * Checks the directory reader against in-memory archives: hand-built empty ones, test data from
 * another program, copies with one 16-bit field rewritten, and raw archives carrying Zip64 end
 * records. Each test wraps a byte vector in a memory source that reads it in place, so the vector
 * must outlive the source. It then calls ReadDirectory into a Directory and checks the status,
 * entries, comment and endPosition. Edits go through put16 at offsets counted from the 22-byte end
 * record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "notepad/ZipDirectory.h"
#include "HostileArchives.h"
#include "TestData.h"

using namespace zipdir;

namespace {

// Reads the bytes where they are: keep them alive while the source is used.
using Memory = zipfmt::MemoryInput;

std::vector<unsigned char> emptyArchive() { return EmptyArchive(); }

// Writes v little-endian, low byte first: 1001 (0x03E9) becomes 0xE9 then 0x03. Bits above 16 are
// dropped, and at + 1 must lie inside the vector.
void put16(std::vector<unsigned char>& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

TEST(ZipDirectory, EmptyArchiveIsTheSignatureAndEighteenZeros)
{
    const std::vector<unsigned char> bytes = emptyArchive();
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes[0], 0x50);
    EXPECT_EQ(bytes[1], 0x4B);
    EXPECT_EQ(bytes[2], 0x05);
    EXPECT_EQ(bytes[3], 0x06);
    for (std::size_t i = 4; i < 22; ++i) EXPECT_EQ(bytes[i], 0) << i;
    Memory source(bytes);
    Directory dir;
    EXPECT_EQ(ReadDirectory(source, dir), Status::Ok);
    // The record starts the file, so its position is 0.
    EXPECT_EQ(dir.endPosition, 0);
    EXPECT_TRUE(dir.entries.empty());
}

TEST(ZipDirectory, ReadsEntriesOfAnotherProgramsArchive)
{
    const std::vector<unsigned char> bytes = ReadTestData("infozip.zip");
    Memory source(bytes);
    Directory dir;
    ASSERT_EQ(ReadDirectory(source, dir), Status::Ok);
    ASSERT_EQ(dir.entries.size(), 2u);
    EXPECT_EQ(dir.entries[0].fileName, "hello.txt");
    EXPECT_TRUE(dir.entries[0].encrypted);
    EXPECT_EQ(dir.entries[1].size, 1u);
}

TEST(ZipDirectory, EndRecordIsFoundBeforeAComment)
{
    // 65535 is the largest length the 16-bit field can hold.
    for (std::size_t commentLength : {1u, 300u, 65535u}) {
        std::vector<unsigned char> bytes = emptyArchive();
        // Offset 20 is the comment length; the resize below appends that many 'c' bytes after the
        // record.
        put16(bytes, 20, static_cast<unsigned>(commentLength));
        bytes.resize(22 + commentLength, 'c');
        Memory source(bytes);
        Directory dir;
        EXPECT_EQ(ReadDirectory(source, dir), Status::Ok) << commentLength;
        EXPECT_EQ(dir.endPosition, 0);
        EXPECT_EQ(dir.comment, std::string(commentLength, 'c'));
    }
}

TEST(ZipDirectory, FilesWithoutEndRecordOrWithWildDiskNumbers)
{
    // Files shorter than the 22-byte record cannot hold one, and endPosition stays -1 when none is
    // found.
    for (std::size_t size : {0u, 1u, 21u}) {
        const std::vector<unsigned char> bytes(size, 'P');
        Memory source(bytes);
        Directory dir;
        EXPECT_EQ(ReadDirectory(source, dir), Status::NoEndRecord) << size;
        EXPECT_EQ(dir.endPosition, -1);
    }
    const std::vector<unsigned char> textBytes(5000, 'x');
    Memory text(textBytes);
    Directory dir;
    EXPECT_EQ(ReadDirectory(text, dir), Status::NoEndRecord);

    // The 16-bit fields at offsets 4 and 6 are accepted up to 1000 and refused from 1001.
    for (int field : {4, 6}) {
        std::vector<unsigned char> bytes = emptyArchive();
        put16(bytes, static_cast<std::size_t>(field), 1001);
        Memory source(bytes);
        // The same Directory is reused across calls, so each read must stand without a fresh
        // object.
        EXPECT_EQ(ReadDirectory(source, dir), Status::InvalidDisk);
        put16(bytes, static_cast<std::size_t>(field), 1000);
        Memory accepted(bytes);
        EXPECT_EQ(ReadDirectory(accepted, dir), Status::Ok);
    }
}

TEST(ZipDirectory, LyingCountsOrSizesGiveTheCentralHeaderError)
{
    const std::vector<unsigned char> good = ReadTestData("infozip.zip");
    const std::size_t end = good.size() - 22;
    const struct {
        const char* what;
        std::size_t offset;
        unsigned value;
    } cases[] = {
        {"three entries", end + 10, 3},
        {"directory size too large", end + 12, 0xFFFF},
        {"directory size too small", end + 12, 10},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bad = good;
        put16(bad, c.offset, c.value);
        Memory source(bad);
        Directory dir;
        EXPECT_EQ(ReadDirectory(source, dir), Status::BadCentralHeader) << c.what;
        // A refused directory leaves no partial entries behind.
        EXPECT_TRUE(dir.entries.empty()) << c.what;
    }
    // A name length that runs past the end of the file.
    std::vector<unsigned char> bad = good;
    // The directory starts its own size before the end record; for a size of 100 and end at 300,
    // it starts at 200.
    const std::size_t central = end - (good[end + 12] | (good[end + 13] << 8));
    // Offset 28 in the first central header is its name length.
    put16(bad, central + 28, 0xFFFF);
    Memory source(bad);
    Directory dir;
    EXPECT_EQ(ReadDirectory(source, dir), Status::BadCentralHeader);
}

// Other programs put a Zip64 end record and its locator between the directory and
// the end record: the directory is still found where it is.
TEST(ZipDirectory, ListsArchivesWithAZip64EndRecord)
{
    const std::vector<ziptest::RawMember> members = {{"a.txt", "one"}, {"dir/b.txt", "two"}};
    const struct {
        const char* what;
        ziptest::RawOptions options;
    } cases[] = {
        {"values in both records", {.zip64End = true}},
        {"markers in the end record", {.zip64End = true, .markersInEnd = true}},
        {"Zip64 fields in the entries", {.zip64End = true, .markersInEnd = true, .zip64Entries = true}},
        {"behind a stub", {.zip64End = true, .prefix = 200}},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> bytes = ziptest::RawArchive(members, c.options);
        Memory source(bytes);
        Directory dir;
        ASSERT_EQ(ReadDirectory(source, dir), Status::Ok) << c.what;
        ASSERT_EQ(dir.entries.size(), 2u) << c.what;
        // Forward slashes in stored names come back as backslashes.
        EXPECT_EQ(dir.entries[1].fileName, "dir\\b.txt") << c.what;
        // endPosition is the final 22-byte record, past any Zip64 records and prefix.
        EXPECT_EQ(dir.endPosition, static_cast<std::int64_t>(bytes.size() - 22)) << c.what;
    }
}

TEST(ZipDirectory, OemFlagFromTheHostSystem)
{
    const struct {
        unsigned versionMadeBy;
        bool oem;
    } cases[] = {
        {0x0014, true}, {0x0614, true}, {0x0B32, true}, {0x0B14, false}, {0x0314, false}, {0x0A14, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOemHost(static_cast<std::uint16_t>(c.versionMadeBy)), c.oem) << c.versionMadeBy;
}

} // namespace
