// The registry reader's contract, against values of every type made in the test prefix.
#include <gtest/gtest.h>

#include "platform/RegKey.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// Every test rebuilds this key in SetUp, and TearDown removes its parent whole.
const char* const kTestKey = "Software\\WinInfoTests\\RegKey";

class RegKeyTest : public ::testing::Test {
protected:
    // Deleting first means each test starts from exactly the imported values and subkeys plus the
    // two written below, whatever a previous run left behind.
    void SetUp() override
    {
        RegDelete(std::string("HKCU\\") + kTestKey);
        // Imported as .reg text: eight named values, the default value (@), and the subkeys Child
        // B, Child A and Child A\Grandchild. The test sorts subkey names, so the order written
        // here is not relied on.
        RegImport(std::string("[HKEY_CURRENT_USER\\") + kTestKey +
                  "]\r\n"
                  "\"Text\"=\"plain text\"\r\n"
                  "\"Empty\"=\"\"\r\n"
                  "\"Expand\"=hex(2):25,54,45,4d,50,25,5c,78,00\r\n"
                  "\"Number\"=dword:00010002\r\n"
                  "\"Negative\"=dword:ffffffff\r\n"
                  "\"Big\"=hex(b):00,00,00,00,01,00,00,00\r\n"
                  "\"Binary\"=hex:01,02,03\r\n"
                  "\"Multi\"=hex(7):61,00,62,00,00\r\n"
                  "@=\"default value\"\r\n"
                  "[HKEY_CURRENT_USER\\" +
                  kTestKey +
                  "\\Child B]\r\n"
                  "[HKEY_CURRENT_USER\\" +
                  kTestKey +
                  "\\Child A]\r\n"
                  "[HKEY_CURRENT_USER\\" +
                  kTestKey + "\\Child A\\Grandchild]\r\n");
        // reg.exe cannot store text without its terminating zero; installers can.
        const RegKey key = RegKey::open(HKEY_CURRENT_USER, kTestKey, KEY_SET_VALUE);
        ASSERT_TRUE(key.isOpen());
        // A length of 3 stores "abc" without its terminating zero, and the reader must still
        // return exactly "abc".
        RegSetValueExA(key.get(), "Unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
        const std::string longText(5000, 'L');
        // 5000 characters plus the terminating zero, so the reader must return the whole long
        // text.
        RegSetValueExA(key.get(), "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.c_str()),
                       static_cast<DWORD>(longText.size() + 1));
    }
    // Deleting the parent removes this test's key together with anything else made beneath it.
    void TearDown() override { RegDelete("HKCU\\Software\\WinInfoTests"); }
};

TEST_F(RegKeyTest, EveryTypeReadsAsText)
{
    // The path is given with a leading and a trailing backslash on purpose.
    const RegKey key = RegKey::open(HKEY_CURRENT_USER, std::string("\\") + kTestKey + "\\", KEY_READ);
    ASSERT_TRUE(key.isOpen()) << "leading and trailing backslashes are ignored";
    // Names are looked up regardless of case ("TEXT"), and the empty name reads the default value.
    // DWORDs read as unsigned decimal: 00010002 hex is 65536 + 2 = 65538, and ffffffff is
    // 4294967295. "Big" is a 64-bit value beyond 32 bits. Binary and multi-string values read as
    // "", the same as a missing value.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Text", "plain text"},  {"TEXT", "plain text"}, {"Empty", ""},
        {"Expand", "%TEMP%\\x"}, {"Number", "65538"},    {"Negative", "4294967295"},
        {"Big", "4294967296"},   {"Binary", ""},         {"Multi", ""},
        {"Missing", ""},         {"", "default value"},  {"Unterminated", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(key.readText(c.name), c.expected) << c.name;
    EXPECT_EQ(key.readText("Long"), std::string(5000, 'L'));
    // tryReadText tells an empty value (present, "") from a missing one (nullopt), where readText
    // gives "" for both.
    EXPECT_TRUE(key.tryReadText("Empty").has_value());
    EXPECT_FALSE(key.tryReadText("Missing").has_value());
    // hasValue is also case-insensitive: "binary" finds "Binary", which is a value of any type,
    // not only text.
    EXPECT_TRUE(key.hasValue("binary"));
    EXPECT_FALSE(key.hasValue("Missing"));
    EXPECT_EQ(key.readInteger("Number"), 65538);
    // readInteger is signed: the same ffffffff that readText shows as 4294967295 comes back as -1.
    EXPECT_EQ(key.readInteger("Negative"), -1);
    EXPECT_FALSE(key.readInteger("Text").has_value()) << "a string is not read as a number";
    EXPECT_FALSE(key.readInteger("Missing").has_value());
}

TEST_F(RegKeyTest, NamesAndDeletion)
{
    RegKey key = RegKey::open(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS);
    ASSERT_TRUE(key.isOpen());
    std::vector<std::string> subkeys = key.subkeyNames();
    std::sort(subkeys.begin(), subkeys.end());
    // Only direct subkeys are listed, so Grandchild is absent; sorting keeps the check independent
    // of enumeration order.
    EXPECT_EQ(subkeys, (std::vector<std::string>{"Child A", "Child B"}));
    std::vector<std::string> values = key.valueNames();
    // 11 = the eight named imported values, the default value, "Unterminated" and "Long".
    EXPECT_EQ(values.size(), 11u);

    EXPECT_EQ(key.deleteValue("Text"), ERROR_SUCCESS);
    EXPECT_NE(key.deleteValue("Text"), ERROR_SUCCESS) << "deleting a missing value fails";
    // The subkey is named in wide characters, and Child A goes together with its Grandchild.
    EXPECT_EQ(DeleteRegistryTree(key.get(), L"Child A"), ERROR_SUCCESS) << "a key with a subkey goes whole";
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Child A"));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Child B"));
    EXPECT_NE(DeleteRegistryTree(key.get(), L"No Such Child"), ERROR_SUCCESS);

    // Opening a missing key leaves the object closed and remembers the error, and reads on it give
    // empty results instead of failing.
    const RegKey missing = RegKey::open(HKEY_CURRENT_USER, "Software\\WinInfoTests\\Nowhere", KEY_READ);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.lastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(missing.subkeyNames().empty());
    EXPECT_EQ(missing.readText("x"), "");

    // After the move only moved owns the handle; the source reports itself closed.
    RegKey moved = std::move(key);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(key.isOpen());
}

} // namespace
