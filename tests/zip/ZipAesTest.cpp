// AES entries (AE-1 and AE-2) in the format code, with stand-in primitives: the
// layout other archivers expect, the key stream's counter, and what a wrong
// password, a changed byte or a missing provider give. Also UTF-8 names and the count of
// 65535 entries without Zip64.
#include <gtest/gtest.h>

#include <string>

#include "FakeAes.h"
#include "HostileArchives.h"
#include "notepad/ZipDirectory.h"
#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipAes.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipWriter.h"

using namespace zipfmt;

namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes sample(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>("AES entries, line by line\r\n"[i % 27]);
    return out;
}

Bytes writeAes(const std::vector<std::pair<std::string, Bytes>>& members, int level, const AesProvider& aes,
               const std::string& password = "Se cret")
{
    MemoryOutput out;
    ArchiveWriter writer(out);
    std::string error;
    for (const auto& [name, data] : members) {
        MemoryInput in(data);
        EncodeOptions options;
        options.level = level;
        options.encrypt = true;
        options.password = password;
        options.aes = &aes;
        EXPECT_EQ(writer.addFile({name, MakeDosTime(2025, 3, 4, 5, 6, 7), 0x20}, in, options, {}, error),
                  EncodeStatus::Ok)
            << error;
    }
    EXPECT_TRUE(writer.finish("", error)) << error;
    return out.bytes();
}

// Decodes entry index; its bytes go to data.
EntryResult decode(const Bytes& archive, std::size_t index, const std::string& password, const AesProvider* aes,
                   Bytes* data = nullptr)
{
    MemoryInput in(archive);
    ArchiveDirectory dir;
    std::string error;
    if (!ReadArchiveDirectory(in, dir, error) || index >= dir.entries.size()) {
        ADD_FAILURE() << error;
        return EntryResult::DataError;
    }
    std::uint64_t offset = 0;
    if (!LocateEntryData(in, dir, dir.entries[index], offset, error)) return EntryResult::DataError;
    return DecodeEntry(
        in, dir.entries[index], offset, password,
        [&](const unsigned char* p, std::size_t n) {
            if (data) data->insert(data->end(), p, p + n);
            return true;
        },
        {}, aes);
}

TEST(ZipAes, EntriesHaveTheLayoutOtherArchiversRead)
{
    const ziptest::FakeAesProvider aes;
    for (const int level : {0, 9}) {
        for (const std::size_t size :
             {std::size_t{0}, std::size_t{1}, std::size_t{19}, std::size_t{20}, std::size_t{70000}}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(size) + " bytes");
            // From 20 bytes on, AE-1 with the CRC; below, AE-2 without it.
            const bool ae1 = size >= 20;
            const Bytes data = sample(size);
            const Bytes archive = writeAes({{"report.txt", data}}, level, aes);
            MemoryInput in(archive);
            ArchiveDirectory dir;
            std::string error;
            ASSERT_TRUE(ReadArchiveDirectory(in, dir, error)) << error;
            ASSERT_EQ(dir.entries.size(), 1u);
            const ArchiveEntry& e = dir.entries[0];
            EXPECT_EQ(e.header.method, kMethodAes);
            EXPECT_EQ(e.header.flags, kFlagEncrypted); // no data descriptor: the sizes stand in the header
            const std::uint32_t crc = ae1 ? Crc32(0, data.data(), data.size()) : 0;
            EXPECT_EQ(e.header.crc, crc);
            EXPECT_EQ(e.header.versionNeeded, 51);
            const bool deflated = level > 0 && size > 1000;
            const Bytes field = {0x01, 0x99, 7,   0, static_cast<unsigned char>(ae1 ? 1 : 2),
                                 0,    'A',  'E', 3, static_cast<unsigned char>(deflated ? 8 : 0),
                                 0};
            EXPECT_EQ(e.extra, field);
            if (!deflated) {
                EXPECT_EQ(e.header.compressedSize, size + 16 + 2 + 10);
            }
            // The local header carries the same method, CRC and field.
            unsigned char raw[kLocalHeaderSize];
            ASSERT_TRUE(in.readExact(e.localOffset, raw, sizeof raw));
            LocalHeader local;
            ASSERT_TRUE(ParseLocalHeader(raw, local));
            EXPECT_EQ(local.method, kMethodAes);
            EXPECT_EQ(local.crc, crc);
            EXPECT_EQ(local.compressedSize, e.header.compressedSize);
            ASSERT_EQ(local.extraLength, field.size());
            Bytes localField(field.size());
            ASSERT_TRUE(in.readExact(e.localOffset + kLocalHeaderSize + local.nameLength, localField.data(),
                                     localField.size()));
            EXPECT_EQ(localField, field);

            Bytes back;
            EXPECT_EQ(decode(archive, 0, "Se cret", &aes, &back), EntryResult::Ok);
            EXPECT_EQ(back, data);
            EXPECT_EQ(decode(archive, 0, "se cret", &aes), EntryResult::WrongPassword);
            EXPECT_EQ(decode(archive, 0, "Se cret", nullptr), EntryResult::Unsupported);
            std::uint64_t offset = 0;
            ASSERT_TRUE(LocateEntryData(in, dir, e, offset, error));
            EXPECT_TRUE(PasswordPassesCheck(in, e, offset, "Se cret", &aes));
            EXPECT_FALSE(PasswordPassesCheck(in, e, offset, "Se cret", nullptr));
        }
    }
}

// A changed byte anywhere in the encrypted data or its code fails the entry,
// though the password's verifier still passes, and not a byte of it is handed on.
TEST(ZipAes, ChangedBytesFailTheAuthenticationCode)
{
    const ziptest::FakeAesProvider aes;
    const Bytes archive = writeAes({{"a.bin", sample(3000)}}, 0, aes);
    MemoryInput in(archive);
    ArchiveDirectory dir;
    std::string error;
    ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
    std::uint64_t offset = 0;
    ASSERT_TRUE(LocateEntryData(in, dir, dir.entries[0], offset, error));
    const std::uint64_t end = offset + dir.entries[0].header.compressedSize;
    for (const std::uint64_t at : {offset + 18, offset + 1000, end - 11, end - 1}) {
        Bytes bad = archive;
        bad[at] ^= 0x20;
        Bytes handedOn;
        EXPECT_EQ(decode(bad, 0, "Se cret", &aes, &handedOn), EntryResult::AuthenticationError)
            << "byte " << at - offset;
        EXPECT_TRUE(handedOn.empty()) << "byte " << at - offset;
    }
    // A changed salt gives other keys: the verifier no longer matches.
    Bytes bad = archive;
    bad[offset] ^= 1;
    EXPECT_EQ(decode(bad, 0, "Se cret", &aes), EntryResult::WrongPassword);
}

// A wrong password that passes the 2-byte verifier (one in 65536 do) is caught
// by the code over the data before anything is inflated: the entry fails as
// authentication, not as damaged compressed data or a wrong size, and nothing
// reaches the sink. Deflated and stored, AE-1 and AE-2.
TEST(ZipAes, WrongPasswordPastTheVerifierFailsBeforeDecoding)
{
    const ziptest::FakeAesProvider aes;
    const struct {
        const char* what;
        std::size_t size;
        int level;
    } cases[] = {{"deflated, AE-1", 40000, 9}, {"stored, AE-1", 500, 0}, {"stored, AE-2", 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes archive = writeAes({{"r.txt", sample(c.size)}}, c.level, aes);
        MemoryInput in(archive);
        ArchiveDirectory dir;
        std::string error;
        ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
        std::uint64_t offset = 0;
        ASSERT_TRUE(LocateEntryData(in, dir, dir.entries[0], offset, error));
        std::string impostor;
        for (int i = 0; i < 1000000 && impostor.empty(); ++i) {
            const std::string candidate = "guess" + std::to_string(i);
            if (PasswordPassesCheck(in, dir.entries[0], offset, candidate, &aes)) impostor = candidate;
        }
        ASSERT_FALSE(impostor.empty());
        Bytes handedOn;
        EXPECT_EQ(decode(archive, 0, impostor, &aes, &handedOn), EntryResult::AuthenticationError);
        EXPECT_TRUE(handedOn.empty());
    }
}

// An entry whose field cannot be read, or without the primitives, is not one a
// password could open: unsupported, so no password is asked for it.
TEST(ZipAes, EncryptionSupportedTable)
{
    const ziptest::FakeAesProvider aes;
    const struct {
        const char* what;
        std::uint16_t method;
        std::uint16_t flags;
        Bytes extra;
        bool withProvider;
        bool supported;
    } cases[] = {
        {"AES, field of 7", kMethodAes, kFlagEncrypted, {0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 3, 8, 0}, true, true},
        {"AES, longer field",
         kMethodAes,
         kFlagEncrypted,
         {0x01, 0x99, 9, 0, 1, 0, 'A', 'E', 3, 8, 0, 7, 7},
         true,
         true},
        {"AES, no primitives", kMethodAes, kFlagEncrypted, {0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 3, 8, 0}, false, false},
        {"AES, short field", kMethodAes, kFlagEncrypted, {0x01, 0x99, 5, 0, 2, 0, 'A', 'E', 3}, true, false},
        {"AES, no field", kMethodAes, kFlagEncrypted, {}, true, false},
        {"traditional", kMethodDeflated, kFlagEncrypted, {}, false, true},
        {"strong encryption", kMethodDeflated, kFlagEncrypted | kFlagStrongEncryption, {}, true, false},
        {"not encrypted", kMethodStored, 0, {}, false, true},
    };
    for (const auto& c : cases) {
        ArchiveEntry entry;
        entry.header.method = c.method;
        entry.header.flags = c.flags;
        entry.extra = c.extra;
        EXPECT_EQ(EntryEncryptionSupported(entry, c.withProvider ? &aes : nullptr), c.supported) << c.what;
    }
}

// An AE-1 entry carries its CRC: data whose code matches but whose CRC does
// not (written so by a faulty compressor) is a CRC error.
TEST(ZipAes, Ae1EntriesAreCheckedAgainstTheirCrc)
{
    const ziptest::FakeAesProvider aes;
    Bytes archive = writeAes({{"c.txt", sample(3000)}}, 9, aes);
    MemoryInput in(archive);
    ArchiveDirectory dir;
    std::string error;
    ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
    ASSERT_EQ(decode(archive, 0, "Se cret", &aes), EntryResult::Ok);
    // The CRC in the central header (at 16 in it).
    const std::size_t central =
        archive.size() - kEndRecordSize - kCentralHeaderSize - dir.entries[0].name.size() - dir.entries[0].extra.size();
    Set32(archive.data() + central + 16, dir.entries[0].header.crc ^ 1);
    EXPECT_EQ(decode(archive, 0, "Se cret", &aes), EntryResult::CrcError);
}

// The whole buffer of a wiped text is zero, what stood beyond its last length too.
TEST(ZipSecrets, WipedTextLeavesNoByteInItsBuffer)
{
    std::string text(100, 'p');
    text.resize(10);
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();
    WipeString(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(text.data(), buffer); // the same buffer, still allocated
    for (std::size_t i = 0; i < capacity; ++i) ASSERT_EQ(buffer[i], 0) << i;
    // A secret takes a shorter text into its old buffer, so the longer one leaves no copy behind.
    SecretString secret(std::string(60, 'x'));
    const char* before = secret.c_str();
    secret = std::string_view("short");
    EXPECT_EQ(secret.c_str(), before);
    EXPECT_EQ(secret.view(), "short");
    SecretString moved(std::move(secret));
    EXPECT_EQ(moved.view(), "short");
    EXPECT_TRUE(secret.empty());
}

// The key stream is the encrypted counter blocks, the counter little-endian from 1,
// continuing across calls of any length.
TEST(ZipAes, KeyStreamCountsBlocksLittleEndianFromOne)
{
    const ziptest::FakeAesProvider identity(true);
    AesEntryCipher cipher;
    const unsigned char salt[16] = {};
    unsigned char verifier[kAesVerifierSize];
    ASSERT_TRUE(cipher.begin(identity, "pw", kAesStrength256, salt, verifier));
    const std::size_t blocks = 300;
    Bytes stream(blocks * kAesBlockSize, 0);
    for (std::size_t done = 0, step = 1; done < stream.size(); done += step, step = step % 37 + 5)
        ASSERT_TRUE(cipher.encrypt(stream.data() + done, std::min(step, stream.size() - done)));
    for (std::size_t b = 0; b < blocks; ++b) {
        Bytes expected(kAesBlockSize, 0);
        expected[0] = static_cast<unsigned char>((b + 1) & 0xFF);
        expected[1] = static_cast<unsigned char>((b + 1) >> 8);
        EXPECT_EQ(Bytes(stream.begin() + b * kAesBlockSize, stream.begin() + (b + 1) * kAesBlockSize), expected)
            << "block " << b;
    }
}

TEST(ZipAes, FieldIsFoundAmongOthersAndCheckedTable)
{
    const Bytes other = {0x55, 0x54, 5, 0, 1, 2, 3, 4, 5};
    const struct {
        const char* what;
        Bytes extra;
        bool found;
        AesField field;
    } cases[] = {
        {"AE-2, AES-256, deflated", {0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 3, 8, 0}, true, {2, 3, 8}},
        {"AE-1, AES-128, stored", {0x01, 0x99, 7, 0, 1, 0, 'A', 'E', 1, 0, 0}, true, {1, 1, 0}},
        {"wrong vendor", {0x01, 0x99, 7, 0, 2, 0, 'A', 'F', 3, 8, 0}, false, {}},
        {"unknown strength", {0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 4, 8, 0}, false, {}},
        {"unknown version", {0x01, 0x99, 7, 0, 3, 0, 'A', 'E', 3, 8, 0}, false, {}},
        {"short field", {0x01, 0x99, 6, 0, 2, 0, 'A', 'E', 3, 8}, false, {}},
        {"longer field, read by its fields", {0x01, 0x99, 9, 0, 1, 0, 'A', 'E', 2, 8, 0, 0xAA, 0xBB}, true, {1, 2, 8}},
        {"length past the end", {0x01, 0x99, 9, 0, 2, 0, 'A', 'E', 3, 8, 0}, false, {}},
        {"none", other, false, {}},
        {"empty", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool behind : {false, true}) {
            Bytes extra = c.extra;
            if (behind) extra.insert(extra.begin(), other.begin(), other.end());
            AesField field;
            ASSERT_EQ(FindAesField(extra, field), c.found);
            if (!c.found) continue;
            EXPECT_EQ(field.vendorVersion, c.field.vendorVersion);
            EXPECT_EQ(field.strength, c.field.strength);
            EXPECT_EQ(field.method, c.field.method);
            if (Get16(c.extra.data() + 2) == kAesExtraDataSize) {
                EXPECT_EQ(MakeAesField(field), c.extra);
            }
        }
    }
}

// An AES entry copied into an updated archive keeps its field in both headers.
TEST(ZipAes, CopiedEntriesKeepTheirField)
{
    const ziptest::FakeAesProvider aes;
    const Bytes original = writeAes({{"a.txt", sample(5000)}}, 9, aes);
    MemoryInput in(original);
    ArchiveDirectory dir;
    std::string error;
    ASSERT_TRUE(ReadArchiveDirectory(in, dir, error));
    MemoryOutput out;
    ArchiveWriter writer(out);
    ASSERT_TRUE(writer.copyEntry(in, dir, dir.entries[0], error)) << error;
    ASSERT_TRUE(writer.finish("", error));
    Bytes back;
    EXPECT_EQ(decode(out.bytes(), 0, "Se cret", &aes, &back), EntryResult::Ok);
    EXPECT_EQ(back, sample(5000));
    const Bytes& copy = out.bytes();
    EXPECT_EQ(Get16(copy.data() + 28), 11); // the local field's length
}

TEST(ZipNames, Utf8NamesCarryTheirFlagInBothHeaders)
{
    MemoryOutput out;
    ArchiveWriter writer(out);
    std::string error;
    const Bytes data = bytesOf("5 EUR");
    for (const bool utf8 : {true, false}) {
        MemoryInput in(data);
        NewEntry entry{utf8 ? "Rechnung 5\xE2\x82\xAC.txt" : "plain.txt", MakeDosTime(2025, 1, 1, 0, 0, 0), 0x20};
        entry.utf8 = utf8;
        ASSERT_EQ(writer.addFile(entry, in, {}, {}, error), EncodeStatus::Ok);
    }
    ASSERT_TRUE(writer.finish("", error));
    MemoryInput in(out.bytes());
    ArchiveDirectory dir;
    ASSERT_TRUE(ReadArchiveDirectory(in, dir, error)) << error;
    ASSERT_EQ(dir.entries.size(), 2u);
    EXPECT_EQ(dir.entries[0].name, "Rechnung 5\xE2\x82\xAC.txt");
    for (std::size_t i = 0; i < 2; ++i) {
        const bool utf8 = i == 0;
        EXPECT_EQ((dir.entries[i].header.flags & kFlagUtf8) != 0, utf8) << i;
        unsigned char raw[kLocalHeaderSize];
        LocalHeader local;
        ASSERT_TRUE(in.readExact(dir.entries[i].localOffset, raw, sizeof raw) && ParseLocalHeader(raw, local));
        EXPECT_EQ((local.flags & kFlagUtf8) != 0, utf8) << i;
    }
}

// The component's OEM flag comes from the first entry whose name is not in
// UTF-8: a flagged name says nothing about the code page of the others.
TEST(ZipNames, OemFlagSkipsNamesInUtf8)
{
    const struct {
        const char* what;
        std::vector<ziptest::RawMember> members;
        bool oem;
    } cases[] = {
        {"UTF-8 first, then MS-DOS",
         {{"\xE2\x82\xAC.txt", "", kFlagUtf8, kVersionMadeByUtf8}, {"a", "", 0, 0x0014}},
         true},
        {"UTF-8 first, then Unix", {{"\xE2\x82\xAC.txt", "", kFlagUtf8, 0x0014}, {"a", "", 0, 0x031E}}, false},
        {"MS-DOS first", {{"a", "", 0, 0x0014}, {"\xE2\x82\xAC.txt", "", kFlagUtf8, kVersionMadeByUtf8}}, true},
        {"only UTF-8", {{"\xE2\x82\xAC.txt", "", kFlagUtf8, 0x0014}}, false},
    };
    for (const auto& c : cases) {
        const Bytes archive = ziptest::RawArchive(c.members);
        MemoryInput in(archive);
        zipdir::Directory listed;
        ASSERT_EQ(zipdir::ReadDirectory(in, listed), zipdir::Status::Ok) << c.what;
        EXPECT_EQ(listed.oem, c.oem) << c.what;
    }
}

// Some programs write 65535 as the count for 65535 entries or more, without a
// Zip64 record; the directory's size bounds the count, which is taken from it.
TEST(ZipDirectoryCount, CountOf65535WithoutZip64IsCountedFromTheDirectory)
{
    for (const std::size_t members : {std::size_t{3}, std::size_t{70000}}) {
        SCOPED_TRACE(members);
        std::vector<ziptest::RawMember> raw;
        for (std::size_t i = 0; i < members; ++i) raw.push_back({"f" + std::to_string(i), i % 2 ? "x" : ""});
        Bytes archive = ziptest::RawArchive(raw);
        const std::size_t end = archive.size() - kEndRecordSize;
        for (const std::size_t at : {end + 8, end + 10}) archive[at] = archive[at + 1] = 0xFF;
        MemoryInput in(archive);
        ArchiveDirectory dir;
        std::string error;
        ASSERT_TRUE(ReadArchiveDirectory(in, dir, error)) << error;
        ASSERT_EQ(dir.entries.size(), members);
        EXPECT_EQ(dir.entries.back().name, "f" + std::to_string(members - 1));
        // The component's own listing counts them the same way.
        zipdir::Directory listed;
        MemoryInput again(archive);
        EXPECT_EQ(zipdir::ReadDirectory(again, listed), zipdir::Status::Ok);
        EXPECT_EQ(listed.entries.size(), members);
        // A directory cut short still fails.
        Bytes cut = archive;
        Set32(cut.data() + end + 12, Get32(cut.data() + end + 12) - 10);
        MemoryInput cutIn(cut);
        EXPECT_FALSE(ReadArchiveDirectory(cutIn, dir, error));
    }
}

} // namespace
