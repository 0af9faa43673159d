/*
 * Tests the zip format layer entirely in memory. Archives are built with ArchiveWriter over
 * MemoryOutput, then read back through ReadArchiveDirectory, LocateEntryData and DecodeEntry, and
 * compared byte for byte. Damaged archives are made by overwriting bytes at known offsets of the
 * end record, the central directory or the entry data, and each refusal must leave an error text.
 * Fake output and input classes stand in for a file near 4 GiB and a full disk without using the
 * disk. Name sanitising and wildcard matching are checked from tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "HostileArchives.h"
#include "TestData.h"
#include "ziplibs/format/ZipCrypto.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipWriter.h"

using namespace zipfmt;

namespace {

// Produces compressible text from the 64 characters of words. i=0 gives index 0 ('t'), and i=1
// gives index 7 ('c'). The i / 13 term shifts the stride every 13 bytes, so the output is not a
// plain 64-byte cycle.
Bytes textBytes(std::size_t n)
{
    static const char words[] = "the quick brown fox jumps over the lazy dog while zip tests run ";
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(words[(i * 7 + i / 13) % (sizeof words - 1)]);
    return out;
}

// A fixed seed gives the same bytes on every run. Each byte is the low 8 bits of one generator
// output, so the data does not compress.
Bytes randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (unsigned char& b : out) b = static_cast<unsigned char>(random());
    return out;
}

struct Member {
    std::string name;
    Bytes data;
};

// Every member gets the same level and password, and encryption is switched on only for a
// non-empty password. The salt is filled with a constant and the time is fixed, so equal inputs
// give equal archives. Failures are only recorded with EXPECT, so an archive is still returned.
Bytes writeArchive(const std::vector<Member>& members, int level, const std::string& password)
{
    MemoryOutput out;
    ArchiveWriter writer(out);
    std::string error;
    for (const Member& m : members) {
        MemoryInput in(m.data);
        EncodeOptions options;
        options.level = level;
        options.encrypt = !password.empty();
        options.password = password;
        options.salt.fill(0x5A);
        NewEntry entry{m.name, MakeDosTime(2024, 5, 17, 10, 30, 42), 0x20};
        EXPECT_EQ(writer.addFile(entry, in, options, {}, error), EncodeStatus::Ok) << error;
    }
    // An empty archive comment; CopiedEntriesKeepTheirBytes passes a real one.
    EXPECT_TRUE(writer.finish("", error)) << error;
    return out.bytes();
}

// Reads every entry back; the data of each, or the first failure.
EntryResult readAll(const Bytes& archive, const std::string& password, std::vector<Bytes>* data = nullptr)
{
    // A directory that does not read is a test failure in itself. Failures of single entries are
    // only returned, so tests can expect them. Decoding stops at the first entry that is not Ok,
    // and data then holds only the entries decoded before it.
    MemoryInput in(archive);
    ArchiveDirectory dir;
    std::string error;
    if (!ReadArchiveDirectory(in, dir, error)) {
        ADD_FAILURE() << error;
        return EntryResult::DataError;
    }
    for (const ArchiveEntry& e : dir.entries) {
        std::uint64_t offset = 0;
        if (!LocateEntryData(in, dir, e, offset, error)) return EntryResult::DataError;
        Bytes out;
        // The sink appends each chunk and returns true to go on; the last argument is left empty.
        const EntryResult r = DecodeEntry(in, e, offset, password,
                                          [&](const unsigned char* p, std::size_t n) {
                                              out.insert(out.end(), p, p + n);
                                              return true;
                                          },
                                          {});
        if (r != EntryResult::Ok) return r;
        if (data) data->push_back(out);
    }
    return EntryResult::Ok;
}

TEST(ZipFormat, Crc32OfTheCheckString)
{
    // 0xCBF43926 is the standard CRC-32 check value of "123456789". Crc32 takes 0 and does the
    // inversions itself, while Crc32Byte works on the raw register. That register starts at all
    // ones and is inverted at the end.
    EXPECT_EQ(Crc32(0, "123456789", 9), 0xCBF43926u);
    std::uint32_t byByte = 0xFFFFFFFFu;
    for (char c : std::string("123456789")) byByte = Crc32Byte(byByte, static_cast<unsigned char>(c));
    EXPECT_EQ(byByte ^ 0xFFFFFFFFu, 0xCBF43926u);
}

// The table crosses levels 0 and 9 with no password and "pw", each at 0 bytes, 1 byte and 1 MiB. A
// level-6 case adds a password holding a space and a byte above 0x7F.
TEST(ZipFormat, WrittenArchivesReadBackIdentical)
{
    const struct {
        int level;
        const char* password;
        std::size_t size;
    } cases[] = {
        {0, "", 0},
        {0, "", 1},
        {0, "", 1 << 20},
        {9, "", 0},
        {9, "", 1},
        {9, "", 1 << 20},
        {0, "pw", 0},
        {0, "pw", 1},
        {0, "pw", 1 << 20},
        {9, "pw", 0},
        {9, "pw", 1},
        {9, "pw", 1 << 20},
        {6, "p\xe4ss word", 300000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " password [" << c.password << "] size " << c.size);
        const Bytes data = textBytes(c.size);
        const Bytes archive = writeArchive({{"dir/file.txt", data}}, c.level, c.password);
        std::vector<Bytes> read;
        ASSERT_EQ(readAll(archive, c.password, &read), EntryResult::Ok);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(read[0] == data);
        MemoryInput in(archive);
        ArchiveDirectory dir;
        std::string error;
        ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
        const CentralHeader& h = dir.entries[0].header;
        // Deflate is expected only for a level above 0 and more than one byte. For example, {9,
        // "", 1} must come back stored.
        EXPECT_EQ(h.method, (c.level > 0 && c.size > 1) ? kMethodDeflated : kMethodStored);
        // The encryption flag must follow exactly whether the case's password is non-empty.
        EXPECT_EQ((h.flags & kFlagEncrypted) != 0, *c.password != '\0');
        EXPECT_EQ(h.versionMadeBy, kVersionMadeBy);
    }
}

TEST(ZipFormat, DataThatDoesNotShrinkIsStored)
{
    // 700000 random bytes do not shrink even at level 9, so the writer must fall back to storing
    // them.
    const Bytes noise = randomBytes(700000, 7);
    for (const char* password : {"", "secret"}) {
        const Bytes archive = writeArchive({{"noise.bin", noise}}, 9, password);
        MemoryInput in(archive);
        ArchiveDirectory dir;
        std::string error;
        ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
        EXPECT_EQ(dir.entries[0].header.method, kMethodStored);
        // Stored size is the raw size plus the encryption header when a password is set. With
        // "secret" that is 700000 + kEncryptionHeaderSize.
        EXPECT_EQ(dir.entries[0].header.compressedSize, noise.size() + (*password ? kEncryptionHeaderSize : 0));
        std::vector<Bytes> read;
        ASSERT_EQ(readAll(archive, password, &read), EntryResult::Ok);
        EXPECT_TRUE(read[0] == noise);
    }
}

// Archives written by Info-ZIP's zip -e and by 7-Zip with ZipCrypto.
TEST(ZipFormat, ReadsArchivesOfOtherProgramsWithTheirPassword)
{
    // Both files hold the same two entries and open with "secret"; any other password must fail.
    for (const char* name : {"infozip.zip", "sevenzip.zip"}) {
        SCOPED_TRACE(name);
        const Bytes archive = ReadTestData(name);
        ASSERT_FALSE(archive.empty());
        std::vector<Bytes> read;
        ASSERT_EQ(readAll(archive, "secret", &read), EntryResult::Ok);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(std::string(read[0].begin(), read[0].end()),
                  "Hello from Info-ZIP, hello again, hello again, hello.\r\n");
        EXPECT_EQ(std::string(read[1].begin(), read[1].end()), "x");
        EXPECT_NE(readAll(archive, "wrong"), EntryResult::Ok);
    }
}

// A wrong password that happens to pass the check byte must still fail: on the CRC or the inflate.
TEST(ZipFormat, WrongPasswordPassingTheCheckByteFails)
{
    // Tries "w0", "w1", … until one passes the one-byte password check, which about one password
    // in 256 does. Decoding with that impostor must then fail in the data, the CRC or the size.
    for (int level : {0, 9}) {
        const Bytes archive = writeArchive({{"a.txt", textBytes(5000)}}, level, "right");
        MemoryInput in(archive);
        ArchiveDirectory dir;
        std::string error;
        ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
        std::uint64_t offset = 0;
        ASSERT_TRUE(LocateEntryData(in, dir, dir.entries[0], offset, error));
        std::string impostor;
        for (int i = 0; i < 100000 && impostor.empty(); ++i) {
            const std::string candidate = "w" + std::to_string(i);
            if (PasswordPassesCheck(in, dir.entries[0], offset, candidate)) impostor = candidate;
        }
        ASSERT_FALSE(impostor.empty());
        const EntryResult r = DecodeEntry(in, dir.entries[0], offset, impostor, {}, {});
        EXPECT_TRUE(r == EntryResult::CrcError || r == EntryResult::DataError || r == EntryResult::SizeError)
            << EntryResultText(r);
    }
}

TEST(ZipFormat, FlippedDataByteFails)
{
    for (int level : {0, 9})
        for (const char* password : {"", "pw"}) {
            Bytes archive = writeArchive({{"a.txt", textBytes(20000)}}, level, password);
            // The middle of the entry's data (it starts after the 30-byte header and its 5-byte name).
            const std::size_t at = 35 + (*password ? 12 : 0) + 200;
            archive[at] ^= 0x01;
            EXPECT_NE(readAll(archive, password), EntryResult::Ok) << "level " << level << " password " << password;
        }
}

// Each case overwrites one little-endian field of the end record: disk number at +4, total entries
// at +10, directory size at +12 and directory offset at +16. For example, {3, width 2} at end + 10
// writes 03 00.
TEST(ZipFormat, DirectoryThatLiesIsRefused)
{
    const Bytes good = writeArchive({{"a.txt", textBytes(100)}, {"b.txt", textBytes(10)}}, 9, "");
    const std::size_t end = good.size() - kEndRecordSize;
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width;
    } cases[] = {
        {"more entries than written", end + 10, 3, 2},
        {"fewer entries than written", end + 10, 1, 2},
        {"directory larger than the file", end + 12, 0x00FFFFFF, 4},
        {"directory offset past its start", end + 16, 0x00FFFFFF, 4},
        {"another disk", end + 4, 1, 2},
        {"Zip64 directory offset", end + 16, 0xFFFFFFFF, 4},
    };
    for (const Damage& d : cases) {
        Bytes bad = good;
        for (int i = 0; i < d.width; ++i) bad[d.offset + i] = static_cast<unsigned char>(d.value >> (8 * i));
        // The same count is copied into the entries-on-this-disk field at +8. The two counts then
        // agree, and only their mismatch with the two written entries is tested.
        if (d.offset == end + 10) bad[end + 8] = bad[end + 10], bad[end + 9] = bad[end + 11];
        MemoryInput in(bad);
        ArchiveDirectory dir;
        std::string error;
        EXPECT_FALSE(ReadArchiveDirectory(in, dir, error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }
    // A local header offset that points past the data.
    Bytes bad = good;
    // The directory start comes from the end record's offset field. Offset 42 of the first central
    // header is its local header offset.
    const std::size_t centralStart = Get32(good.data() + end + 16);
    Set32(bad.data() + centralStart + 42, 0x7FFFFFF0);
    MemoryInput in(bad);
    ArchiveDirectory dir;
    std::string error;
    EXPECT_FALSE(ReadArchiveDirectory(in, dir, error));
}

TEST(ZipFormat, TruncatedOrGarbageArchivesAreRefused)
{
    const Bytes good = writeArchive({{"a.txt", textBytes(1000)}}, 9, "pw");
    // Cuts at nothing, at 10 bytes, at half, and one byte short, which loses the end record's last
    // byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, good.size() / 2, good.size() - 1}) {
        const Bytes bad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        MemoryInput in(bad);
        ArchiveDirectory dir;
        std::string error;
        EXPECT_FALSE(ReadArchiveDirectory(in, dir, error)) << "cut at " << cut;
    }
    const Bytes garbage = randomBytes(5000, 3);
    MemoryInput in(garbage);
    ArchiveDirectory dir;
    std::string error;
    EXPECT_FALSE(ReadArchiveDirectory(in, dir, error));
}

// Writes nothing, keeps its position: an archive that has grown large.
class CountingOutput : public OutputFile {
public:
    // Starts at any position, so writes seem to land far into a large file. A write fails, without
    // moving, once position + n would pass capacity. The default capacity is all ones, so by
    // default it never fails.
    explicit CountingOutput(std::uint64_t start, std::uint64_t capacity = ~0ull) : position_(start), capacity_(capacity)
    {
    }
    bool write(const void*, std::size_t n) override
    {
        if (position_ + n > capacity_) return false;
        position_ += n;
        return true;
    }
    std::uint64_t position() const override { return position_; }
    // Seeking moves anywhere and truncating does nothing, since no bytes are kept.
    bool seek(std::uint64_t offset) override
    {
        position_ = offset;
        return true;
    }
    bool truncateHere() override { return true; }
    // The text FullDiskIsAWriteError looks for in the writer's error.
    const char* lastError() const override { return "There is not enough space on the disk"; }

private:
    std::uint64_t position_;
    std::uint64_t capacity_;
};

// Claims any size and fills every read with 'a', whatever the offset, so a 4 GiB input needs no
// memory.
class HugeInput : public InputFile {
public:
    explicit HugeInput(std::uint64_t size) : size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t, void* buffer, std::size_t n) override
    {
        std::memset(buffer, 'a', n);
        return n;
    }

private:
    std::uint64_t size_;
};

TEST(ZipFormat, WhatNeedsZip64IsRefused)
{
    std::string error;
    EncodeOptions options;
    {
        CountingOutput out(0);
        ArchiveWriter writer(out);
        // 4ull << 30 is 4294967296 bytes, one more than a 32-bit size can hold.
        HugeInput fourGiB(4ull << 30);
        EXPECT_EQ(writer.addFile({"big", {}, 0}, fourGiB, options, {}, error), EncodeStatus::TooLarge);
    }
    {
        // An entry may start just below 4 GiB; the directory after it may not.
        CountingOutput out(0xFFFFFFF0ull);
        ArchiveWriter writer(out);
        HugeInput small(10);
        // 0xFFFFFFF0 is 4294967280. The entry's offset still fits in 32 bits, but its header, name
        // and data carry the directory past 4 GiB.
        EXPECT_EQ(writer.addFile({"late", {}, 0}, small, options, {}, error), EncodeStatus::Ok);
        EXPECT_FALSE(writer.finish("", error));
        EXPECT_NE(error.find("4 GiB"), std::string::npos);
        // Once finish has failed, further adds are refused as well.
        EXPECT_NE(writer.addFile({"later", {}, 0}, small, options, {}, error), EncodeStatus::Ok);
    }
    {
        CountingOutput out(0);
        ArchiveWriter writer(out);
        // Exactly kMaxEntries folders fit, one more is refused with a text naming entries, and
        // finish still succeeds.
        for (std::size_t i = 0; i < kMaxEntries; ++i)
            ASSERT_TRUE(writer.addFolder({"d" + std::to_string(i) + "/", {}, 0x10}, error)) << error;
        EXPECT_FALSE(writer.addFolder({"one-more/", {}, 0x10}, error));
        EXPECT_NE(error.find("entries"), std::string::npos);
        EXPECT_TRUE(writer.finish("", error));
    }
}

TEST(ZipFormat, FullDiskIsAWriteError)
{
    // Only 5000 bytes fit, while 100000 random bytes (stored, since they do not shrink) must be
    // written.
    CountingOutput out(0, 5000);
    ArchiveWriter writer(out);
    const Bytes data = randomBytes(100000, 1);
    MemoryInput in(data);
    std::string error;
    EncodeOptions options;
    EXPECT_EQ(writer.addFile({"a", {}, 0}, in, options, {}, error), EncodeStatus::WriteError);
    EXPECT_NE(error.find("space"), std::string::npos);
}

TEST(ZipFormat, CopiedEntriesKeepTheirBytes)
{
    // Encrypted entries are copied as they are and still open with "pw", so both archives decode
    // to the same data.
    const Bytes first = writeArchive({{"a.txt", textBytes(3000)}, {"b.bin", randomBytes(100, 2)}}, 9, "pw");
    MemoryInput in(first);
    ArchiveDirectory dir;
    std::string error;
    ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
    MemoryOutput out;
    ArchiveWriter writer(out);
    for (const ArchiveEntry& e : dir.entries) ASSERT_TRUE(writer.copyEntry(in, dir, e, error)) << error;
    ASSERT_TRUE(writer.finish("comment", error));
    std::vector<Bytes> again, before;
    ASSERT_EQ(readAll(out.bytes(), "pw", &again), EntryResult::Ok);
    ASSERT_EQ(readAll(first, "pw", &before), EntryResult::Ok);
    EXPECT_TRUE(again == before);
}

// Accepted names come back with backslashes, with "./" and doubled slashes dropped, and without a
// trailing slash. Refused are parent steps, absolute and drive paths, streams, segments ending in
// dots or spaces, empty names and device names with any extension. "console.txt" and "COM10" show
// that only exact device names are refused.
TEST(ZipFormat, ExtractionPathsStayBelowTheBase)
{
    const struct {
        const char* name;
        const char* path; // nullptr: refused
    } cases[] = {
        {"a.txt", "a.txt"},
        {"dir/sub/a.txt", "dir\\sub\\a.txt"},
        {"./dir//a.txt", "dir\\a.txt"},
        {"dir/", "dir"},
        {"../a.txt", nullptr},
        {"dir/../../a.txt", nullptr},
        {"..\\a.txt", nullptr},
        {"/etc/passwd", nullptr},
        {"\\windows\\a.dll", nullptr},
        {"C:/x.txt", nullptr},
        {"C:x.txt", nullptr},
        {"dir/.../a", nullptr},
        {"dir/.. /a", nullptr},
        {"a.txt:stream", nullptr},
        {"dir/CON", nullptr},
        {"nul.txt", nullptr},
        {"com1", nullptr},
        {"", nullptr},
        {"..", nullptr},
        {"console.txt", "console.txt"},
        // Windows takes a superscript digit for a device number too (bytes of its Latin code page).
        {"COM\xB9.txt", nullptr},
        {"dir/lpt\xB2", nullptr},
        {"Com\xB3.log.txt", nullptr},
        {"AUX.tar.gz", nullptr},
        {"con .txt", nullptr},
        {"COM10", "COM10"},
        {"COM\xB9\xB9", "COM\xB9\xB9"},
        {"LPT\xBD", "LPT\xBD"},
    };
    for (const auto& c : cases) {
        std::string path;
        const bool ok = SafeRelativePath(c.name, path);
        EXPECT_EQ(ok, c.path != nullptr) << c.name;
        // The path is compared only when both expected and got success, so a wrong refusal is
        // reported once.
        if (c.path && ok) {
            EXPECT_EQ(path, c.path) << c.name;
        }
    }
}

// Archives as no honest writer makes them, and Zip64 records as other programs
// write them every day: which are read, and which are refused with what reason.
TEST(ZipFormat, HostileArchivesTable)
{
    const std::vector<ziptest::RawMember> members = {{"a.txt", "first entry"}, {"dir/b.txt", std::string(3000, 'b')}};
    // fromEnd counts from the end: 1 changes the last byte.
    auto damaged = [](Bytes bytes, std::size_t fromEnd, unsigned char value) {
        bytes[bytes.size() - fromEnd] = value;
        return bytes;
    };
    const Bytes zip64 = ziptest::RawArchive(members, {.zip64End = true});
    // Distance of the Zip64 end record's first byte from the end of the file, since the locator
    // and end record follow it. Writing 'X' there spoils its signature; recordFromEnd - 16 changes
    // a byte 16 bytes into it.
    const std::size_t recordFromEnd = kEndRecordSize + kZip64LocatorSize + kZip64EndRecordSize;
    const struct {
        const char* what;
        Bytes bytes;
        const char* refusal; // nullptr: read, and every entry decodes
    } cases[] = {
        {"plain", ziptest::RawArchive(members), nullptr},
        {"Zip64 end record beside a full end record", zip64, nullptr},
        {"Zip64 end record, markers in the end record",
         ziptest::RawArchive(members, {.zip64End = true, .markersInEnd = true}), nullptr},
        {"Zip64 fields in the entries",
         ziptest::RawArchive(members, {.zip64End = true, .markersInEnd = true, .zip64Entries = true}), nullptr},
        {"Zip64 archive behind a stub", ziptest::RawArchive(members, {.zip64End = true, .prefix = 300}), nullptr},
        {"Zip64 entry of 5 GiB",
         ziptest::RawArchive(members, {.zip64End = true, .zip64Entries = true, .zip64Size = 5ull << 30}), "4 GiB"},
        {"Zip64 end record destroyed", damaged(zip64, recordFromEnd, 'X'), "Zip64"},
        {"Zip64 end record on another disk", damaged(zip64, recordFromEnd - 16, 1), "multi-disk"},
        {"quoted overlap bomb", ziptest::QuotedOverlapBomb(8, 50000).bytes, "overlap"},
        {"entries sharing one local header", ziptest::SharedDataBomb(4, 50000).bytes, "overlap"},
    };
    // Refused cases must fail with their text in the error. Every other case must give both
    // entries, decode them, and copy into an archive whose entries decode to the same data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryInput in(c.bytes);
        ArchiveDirectory dir;
        std::string error;
        const bool read = ReadArchiveDirectory(in, dir, error);
        if (c.refusal) {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(dir.entries.size(), 2u);
        EXPECT_EQ(dir.entries[1].name, "dir/b.txt");
        EXPECT_EQ(dir.entries[1].header.size, 3000u);
        // Even for entries that carried Zip64 fields, no extra data is kept in the directory.
        EXPECT_TRUE(dir.entries[1].extra.empty());
        std::vector<Bytes> data;
        ASSERT_EQ(readAll(c.bytes, "", &data), EntryResult::Ok);
        EXPECT_EQ(std::string(data[0].begin(), data[0].end()), "first entry");
        // An update copies the entries into an archive of our own, which reads back the same.
        MemoryOutput out;
        ArchiveWriter writer(out);
        for (const ArchiveEntry& e : dir.entries) ASSERT_TRUE(writer.copyEntry(in, dir, e, error)) << error;
        ASSERT_TRUE(writer.finish("", error));
        std::vector<Bytes> copied;
        ASSERT_EQ(readAll(out.bytes(), "", &copied), EntryResult::Ok);
        EXPECT_TRUE(copied == data);
    }
}

// The bombs of the table are real ones: each entry alone inflates and passes its
// CRC, so only the overlap gives them away.
TEST(ZipFormat, OverlapBombsInflateEntryByEntry)
{
    // directoryStart is set to the file's end, and entries are located one by one, bypassing
    // ReadArchiveDirectory's overlap check. Each entry then decodes Ok, and their total must match
    // the bomb's expandedSize, more than 100 times its size.
    for (const ziptest::Bomb& bomb : {ziptest::QuotedOverlapBomb(8, 50000), ziptest::SharedDataBomb(4, 50000)}) {
        MemoryInput in(bomb.bytes);
        ArchiveDirectory dir;
        dir.directoryStart = bomb.bytes.size();
        std::uint64_t expanded = 0;
        for (const ArchiveEntry& e : bomb.entries) {
            std::uint64_t offset = 0;
            std::string error;
            ASSERT_TRUE(LocateEntryData(in, dir, e, offset, error)) << error;
            EXPECT_EQ(DecodeEntry(in, e, offset, "",
                                  [&](const unsigned char*, std::size_t n) {
                                      expanded += n;
                                      return true;
                                  },
                                  {}),
                      EntryResult::Ok)
                << e.name;
        }
        EXPECT_EQ(expanded, bomb.expandedSize);
        EXPECT_GT(expanded, 100 * bomb.bytes.size());
    }
}

// '*' matches any run, including none, and '?' exactly one character. "a.TXT" shows that case is
// ignored, and "a.txt.bak" shows that the whole name must match.
TEST(ZipFormat, WildcardMatchTable)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},
        {"*.txt", "a.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"dir\\*", "dir\\x", true},
        {"", "", true},
        {"", "a", false},
        {"**a", "bba", true},
        {"*a*b*c*", "xaxbxcx", true},
        {"*a*b*c*", "xaxcxb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

} // namespace
