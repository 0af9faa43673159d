// The command records as AddFiles and ExtractFiles hand them to the libraries:
// read byte by byte at the offsets of the interface (in the 32-bit build exactly
// those offsets; in the 64-bit build the widened layout), every other byte zero.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "WinTestUtil.h"
#include "notepad/Zip.h"

namespace {

// One record member: the offset the interface documents, the offset measured in this build and its
// byte width; expectRestZero uses offset and width to mark bytes as belonging to a field.
struct Field {
    int offset32;       // the documented offset
    std::size_t offset; // where this build keeps it
    std::size_t width;
};

// Measures the member's distance from the record's start; a 32-bit build also checks it against
// the documented offset, so any layout drift fails there, while a 64-bit build just uses the
// measured offset. The width is sizeof(Member), for a pointer 4 bytes in one build and 8 in the
// other.
template <typename Record, typename Member>
Field field(const Record& record, const Member& member, int offset32)
{
    const auto at =
        static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&record));
#if !defined(_WIN64)
    EXPECT_EQ(at, static_cast<std::size_t>(offset32)) << "offset " << offset32;
#endif
    return Field{offset32, at, sizeof(Member)};
}

// A raw copy that includes padding, so expectRestZero checks the padding bytes as well.
std::vector<unsigned char> bytesOf(const void* record, std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    std::memcpy(bytes.data(), record, size);
    return bytes;
}

std::int64_t valueAt(const std::vector<unsigned char>& bytes, const Field& f)
{
    std::uint64_t v = 0;
    // Little-endian assembly: byte i is shifted by 8*i, so bytes 07 00 00 00 at a width of 4 give
    // 7.
    for (std::size_t i = 0; i < f.width; ++i) v |= std::uint64_t{bytes[f.offset + i]} << (8 * i);
    // Sign-extends 2- and 4-byte fields, so a field of all 0xFF bytes reads as -1, the value the
    // cases use for a set flag; any other width is returned without sign extension.
    if (f.width == 2) return static_cast<std::int16_t>(v);
    if (f.width == 4) return static_cast<std::int32_t>(v);
    return static_cast<std::int64_t>(v);
}

// A pointer as an integer, for comparing with pointer fields read by valueAt.
std::int64_t addressOf(const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p)); }

// Every byte outside the named fields is zero.
void expectRestZero(const std::vector<unsigned char>& bytes, const std::vector<Field>& fields)
{
    // Every byte index covered by some named field; fields listed twice do no harm.
    std::set<std::size_t> named;
    for (const Field& f : fields)
        for (std::size_t i = 0; i < f.width; ++i) named.insert(f.offset + i);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!named.count(i)) {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
}

// Each test gets a fresh scratch directory and a TZip whose archive is r.zip inside it; the
// records carry that name and zip_'s own address.
class ZipRecord : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ziptest::ScratchDir("records");
        zip_.SetZipFileName(dir_ + "\\r.zip");
    }
    std::string dir_;
    TZip zip_;
};

// Builds AddCommandRecord for every options byte, with an empty and a non-empty password, then
// checks each named field of the command and its two file records and that nothing else is set.
TEST_F(ZipRecord, AddRecordByOptions)
{
#if !defined(_WIN64)
    EXPECT_EQ(sizeof(zipdll::AddCommand), 216u);
    EXPECT_EQ(sizeof(zipdll::AddFileSpec), 104u);
#endif
    // Each atN column is the expected value of the flag at documented offset N: -1 set, 0 clear.
    // For example, options 2 sets only update (96), while 0xFF sets includeHidden, recurse,
    // moveFiles and update but leaves noFolderEntries, namesOnly and freshen clear.
    const struct {
        int options;
        int at32, at44, at72, at76, at84, at96, at100;
    } cases[] = {
        {0, 0, -1, -1, 0, 0, 0, 0},      {20, 0, 0, 0, -1, 0, 0, 0},      {2, 0, -1, -1, 0, 0, -1, 0},
        {1, 0, -1, -1, 0, 0, 0, -1},     {3, 0, -1, -1, 0, 0, -1, 0},     {8, 0, -1, 0, 0, 0, 0, 0},
        {0xC0, -1, -1, -1, 0, -1, 0, 0}, {0xFF, -1, 0, 0, -1, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "AddOptions " << c.options);
        for (const char* password : {"", "secret"}) {
            SCOPED_TRACE(password);
            zip_.SetZipPassword(password);
            zip_.AddOptions = static_cast<std::uint8_t>(c.options);
            zip_.FileSpecs = {"C:\\one.txt", "C:\\two\\*.*"};
            // The record is built from zip_'s settings at construction, so every setting above
            // must come first.
            AddCommandRecord command(zip_);
            const zipdll::AddCommand& r = command.record();
            const std::vector<unsigned char> bytes = bytesOf(&r, sizeof r);
            // Only a non-empty password counts; with "" the password pointer and encrypt flag are
            // both expected to be 0.
            const bool pw = *password != '\0';
            // -2 marks a field whose value depends on a pointer and is checked by content below;
            // it is still listed so expectRestZero treats its bytes as named.
            const std::vector<std::pair<Field, std::int64_t>> expected = {
                {field(r, r.caller, 4), addressOf(&zip_)},
                {field(r, r.version, 8), 160},
                {field(r, r.callback, 12), addressOf(reinterpret_cast<const void*>(&ZipCallback))},
                {field(r, r.trace, 16), 0},
                {field(r, r.password, 20), pw ? -2 : 0},
                {field(r, r.encrypt, 28), pw ? -1 : 0},
                {field(r, r.includeHidden, 32), c.at32},
                {field(r, r.noFolderEntries, 44), c.at44},
                {field(r, r.progress, 56), -1},
                {field(r, r.level, 60), 9},
                {field(r, r.namesOnly, 72), c.at72},
                {field(r, r.recurse, 76), c.at76},
                {field(r, r.add, 80), -1},
                {field(r, r.moveFiles, 84), c.at84},
                {field(r, r.update, 96), c.at96},
                {field(r, r.freshen, 100), c.at100},
                {field(r, r.specCount, 120), 2},
                {field(r, r.archive, 124), -2},
                {field(r, r.tempDir, 128), -2},
                {field(r, r.comment, 132), 0},
                {field(r, r.specs, 140), addressOf(command.files().data())},
                {field(r, r.recordCheck, 212), 7},
            };
            std::vector<Field> fields;
            for (const auto& [f, value] : expected) {
                fields.push_back(f);
                if (value != -2) {
                    EXPECT_EQ(valueAt(bytes, f), value) << "offset " << f.offset32;
                }
            }
            // With no password the pointer is expected to be null, so a null pointer is compared
            // as "".
            EXPECT_STREQ(r.password ? r.password : "", password);
            EXPECT_EQ(std::string(r.archive), zip_.ZipFileName());
            EXPECT_EQ(std::string(r.tempDir), zip_.TempDir);
            expectRestZero(bytes, fields);

            // ASSERT, because the loop below indexes both file records.
            ASSERT_EQ(command.files().size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) {
                const zipdll::AddFileSpec& f = command.files()[i];
                const std::vector<unsigned char> fb = bytesOf(&f, sizeof f);
                // Each file record shares the command's password pointer (the same address, not a
                // copy of the text), repeats its encrypt flag and gets the same recurse flag as
                // the command's offset 76.
                const std::vector<std::pair<Field, std::int64_t>> fileExpected = {
                    {field(f, f.spec, 0), -2},
                    {field(f, f.password, 12), pw ? addressOf(r.password) : 0},
                    {field(f, f.encrypt, 16), pw ? -1 : 0},
                    {field(f, f.recurse, 20), c.at76},
                    {field(f, f.rootDir, 36), -2},
                };
                std::vector<Field> fileFields;
                for (const auto& [ff, value] : fileExpected) {
                    fileFields.push_back(ff);
                    if (value != -2) {
                        EXPECT_EQ(valueAt(fb, ff), value) << "file offset " << ff.offset32;
                    }
                }
                EXPECT_EQ(std::string(f.spec), zip_.FileSpecs[i]);
                // rootDir must point to an empty string, not be null, since EXPECT_STREQ compares
                // the text.
                EXPECT_STREQ(f.rootDir, "");
                expectRestZero(fb, fileFields);
            }
        }
    }
}

// The same check for the test/extract command: every ExtractOptions case with an empty and a
// non-empty password, one file spec, and the base directory.
TEST_F(ZipRecord, TestRecordByOptions)
{
#if !defined(_WIN64)
    EXPECT_EQ(sizeof(zipdll::TestCommand), 148u);
    EXPECT_EQ(sizeof(zipdll::TestFileSpec), 72u);
#endif
    // For example, options 4 sets only testOnly (28), and 16 sets both namesOnly (56) and
    // askOverwrite (60).
    const struct {
        int options;
        int at28, at48, at52, at56, at60;
    } cases[] = {
        {4, -1, 0, 0, 0, 0}, {1, 0, -1, 0, 0, 0},  {0, 0, 0, 0, 0, -1},   {2, 0, 0, -1, 0, 0},
        {3, 0, -1, 0, 0, 0}, {6, -1, 0, -1, 0, 0}, {16, 0, 0, 0, -1, -1}, {7, -1, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ExtractOptions " << c.options);
        for (const char* password : {"", "secret"}) {
            zip_.SetZipPassword(password);
            zip_.ExtractOptions = static_cast<std::uint8_t>(c.options);
            zip_.ExtractBaseDir = dir_;
            zip_.FileSpecs = {"*.txt"};
            TestCommandRecord command(zip_);
            const zipdll::TestCommand& r = command.record();
            const std::vector<unsigned char> bytes = bytesOf(&r, sizeof r);
            const bool pw = *password != '\0';
            const std::vector<std::pair<Field, std::int64_t>> expected = {
                {field(r, r.caller, 4), addressOf(&zip_)},
                {field(r, r.version, 8), 160},
                {field(r, r.callback, 12), addressOf(reinterpret_cast<const void*>(&ZipCallback))},
                {field(r, r.password, 24), pw ? -2 : 0},
                {field(r, r.testOnly, 28), c.at28},
                {field(r, r.progress, 40), -1},
                {field(r, r.overwriteAll, 48), c.at48},
                {field(r, r.overwriteOlder, 52), c.at52},
                {field(r, r.namesOnly, 56), c.at56},
                {field(r, r.askOverwrite, 60), c.at60},
                {field(r, r.specCount, 64), 1},
                {field(r, r.archive, 68), -2},
                {field(r, r.specs, 72), addressOf(command.files().data())},
                {field(r, r.messageLevel, 104), 3},
                {field(r, r.baseDir, 108), -2},
                {field(r, r.recordCheck, 144), 7},
            };
            std::vector<Field> fields;
            for (const auto& [f, value] : expected) {
                fields.push_back(f);
                if (value != -2) {
                    EXPECT_EQ(valueAt(bytes, f), value) << "offset " << f.offset32;
                }
            }
            EXPECT_STREQ(r.password ? r.password : "", password);
            // The base directory is expected with a trailing backslash added.
            EXPECT_EQ(std::string(r.baseDir), dir_ + "\\");
            expectRestZero(bytes, fields);
            const zipdll::TestFileSpec& f = command.files()[0];
            const std::vector<unsigned char> fb = bytesOf(&f, sizeof f);
            EXPECT_STREQ(f.spec, "*.txt");
            // spec at 0 is the only byte range allowed to be non-zero in the file record.
            expectRestZero(fb, {field(f, f.spec, 0)});
        }
    }
}

TEST_F(ZipRecord, CallbackRecordLayout)
{
    // Zero-initialised: only the layout is checked, never the content.
    zipdll::CallbackRecord r{};
#if !defined(_WIN64)
    EXPECT_EQ(sizeof r, 544u);
#endif
    // The returned Field is discarded; these calls matter for their offset checks, which run only
    // in a 32-bit build.
    field(r, r.caller, 4);
    field(r, r.code, 16);
    field(r, r.flag, 20);
    field(r, r.number, 24);
    field(r, r.text, 28);
    // The text buffer is 513 bytes in both builds.
    EXPECT_EQ(sizeof r.text, 513u);
}

// The encryption method has a field of its own, zero (the traditional scheme)
// unless the component is asked for AES: a record of an older caller stays valid.
TEST_F(ZipRecord, EncryptionMethodField)
{
    zip_.SetZipPassword("secret");
    zip_.FileSpecs = {"C:\\one.txt"};
    const struct {
        zipdll::Encryption method;
        std::int64_t value;
    } cases[] = {{zipdll::kEncryptTraditional, 0}, {zipdll::kEncryptAes256, 1}};
    for (const auto& c : cases) {
        zip_.Encryption = c.method;
        AddCommandRecord command(zip_);
        const zipdll::AddCommand& r = command.record();
        // The width comes from the member itself, and in a 32-bit build field also checks offset
        // 144.
        EXPECT_EQ(valueAt(bytesOf(&r, sizeof r), field(r, r.encryption, 144)), c.value);
        EXPECT_EQ(r.encrypt, zipdll::kTrue);
    }
}

} // namespace
