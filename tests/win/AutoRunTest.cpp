// The AutoRun collector and the value removal, against Run and RunServices
// values in all three roots of the test prefix.
#include <gtest/gtest.h>

#include <algorithm>

#include "inventory/AutoRun.h"
#include "platform/CodePage.h"
#include "platform/RegKey.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kRunServices = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";
// Under HKEY_USERS the same Run and RunServices paths sit below the .Default profile.
const std::string kDefaultRun = ".Default\\" + kRun;
const std::string kDefaultRunServices = ".Default\\" + kRunServices;

// One registry value in .reg terms; importValues joins root and key into the section header.
struct FixtureValue {
    const char* root; // as a .reg file names it
    std::string key;
    const char* name; // null: the unnamed default value
    const char* data; // .reg data text
};

// Names enumerate in the order written here, which is not their sorted order.
const std::vector<FixtureValue> kValues = {
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Zulu", "\"C:\\\\zulu.exe\""},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Binary", "hex:01,02,03"},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Dword", "dword:0000002a"},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Blank", "\"   \""},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Empty", "\"\""},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Padded", "\"  C:\\\\padded.exe /x  \""},
    {"HKEY_LOCAL_MACHINE", kRun, "WinInfoTest Twin", "\"C:\\\\machine.exe\""},
    {"HKEY_LOCAL_MACHINE", kRunServices, "WinInfoTest Service", "\"C:\\\\service.exe\""},
    {"HKEY_CURRENT_USER", kRun, "WinInfoTest Twin", "\"C:\\\\user.exe\""},
    {"HKEY_CURRENT_USER", kRun, "WinInfoTest Alpha", "\"C:\\\\alpha.exe -a\""},
    {"HKEY_CURRENT_USER", kRun, "WinInfoTest Blank", "\" \""},
    {"HKEY_CURRENT_USER", kRun, nullptr, "\"C:\\\\unnamed.exe\""},
    {"HKEY_CURRENT_USER", kRunServices, "WinInfoTest UserService", "\"user-service.exe\""},
    {"HKEY_USERS", kDefaultRun, "WinInfoTest Profile", "\"profile.exe\""},
    {"HKEY_USERS", kDefaultRun, "WinInfoTest Blank", "\"  \""},
    {"HKEY_USERS", kDefaultRun, "WinInfoTest Empty", "\"\""},
    {"HKEY_USERS", kDefaultRun, "WinInfoTest Binary", "hex:00"},
    {"HKEY_USERS", kDefaultRunServices, "WinInfoTest ProfileService", "\"profile-service.exe\""},
};

// Writes the values, or (with Remove) deletes them, in one import.
void importValues(bool remove)
{
    std::string body;
    std::string lastKey;
    for (const FixtureValue& value : kValues) {
        const std::string key = std::string(value.root) + "\\" + value.key;
        // A section header is written only when the key changes, so values of one key stay listed
        // together in kValues.
        if (key != lastKey) body += "\r\n[" + key + "]\r\n";
        lastKey = key;
        // The default value is written as @. On removal the data becomes -, which deletes the
        // value in a .reg import.
        body += (value.name ? RegString(value.name) : std::string("@")) + "=" + (remove ? "-" : value.data) + "\r\n";
    }
    RegImport(body);
}

// Keeps the rows made from fixture values: names with the test prefix, plus the unnamed default
// value, which has an empty caption and is recognised by the Run key of root 2.
bool ours(const ListRow& row)
{
    // rfind from position 0 matches the prefix only at the start of the caption.
    return row.caption.rfind("WinInfoTest ", 0) == 0 || (row.caption.empty() && row.sub2 == kRun && row.sub3 == "2");
}

ListRows ourRows()
{
    // The collector reads the whole registry, so rows for values outside the fixture are dropped
    // here.
    ListRows rows = CollectRows(CollectAutoRun);
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const ListRow& row) { return !ours(row); }), rows.end());
    return rows;
}

// Gives the place of a row's source in the collector's reading order: root number first, then Run
// before RunServices. A source outside the six gives -1.
int sourceIndex(const ListRow& row)
{
    const std::pair<std::string, std::string> order[] = {
        {"1", kRun},         {"1", kRunServices}, {"2", kRun},
        {"2", kRunServices}, {"3", kDefaultRun},  {"3", kDefaultRunServices},
    };
    for (int i = 0; i < 6; ++i)
        if (row.sub3 == order[i].first && row.sub2 == order[i].second) return i;
    return -1;
}

std::optional<std::string> valueIn(HKEY root, const std::string& key, const std::string& name)
{
    // The tests treat an empty optional as a missing value. An existing empty value compares equal
    // to an empty string.
    return RegKey::open(root, key, KEY_READ).tryReadText(name);
}

class AutoRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleting first clears any values an interrupted run left behind, so every test starts
        // from exactly kValues.
        importValues(true);
        importValues(false);
    }
    void TearDown() override { importValues(true); }
};

TEST_F(AutoRunTest, RowsFromAllSixSourcesInOrderWithTheirBlankRules)
{
    const ListRows rows = ourRows();
    // Order is checked only across sources. Within one key the enumeration order is not asserted.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(sourceIndex(rows[i - 1]), sourceIndex(rows[i])) << "sources are read in their fixed order";

    // The binary value of the first key reads as empty and is left out there;
    // the collector goes on to every later key.
    ListRows expected = {
        {"WinInfoTest Zulu", "C:\\zulu.exe", kRun, "1"},
        {"WinInfoTest Dword", "42", kRun, "1"},
        {"WinInfoTest Padded", "  C:\\padded.exe /x  ", kRun, "1"},
        {"WinInfoTest Twin", "C:\\machine.exe", kRun, "1"},
        {"WinInfoTest Service", "C:\\service.exe", kRunServices, "1"},
        {"WinInfoTest Twin", "C:\\user.exe", kRun, "2"},
        {"WinInfoTest Alpha", "C:\\alpha.exe -a", kRun, "2"},
        {"", "C:\\unnamed.exe", kRun, "2"},
        {"WinInfoTest UserService", "user-service.exe", kRunServices, "2"},
        {"WinInfoTest Profile", "profile.exe", kDefaultRun, "3"},
        {"WinInfoTest Blank", "  ", kDefaultRun, "3"},
        {"WinInfoTest Empty", "", kDefaultRun, "3"},
        {"WinInfoTest Binary", "", kDefaultRun, "3"},
        {"WinInfoTest ProfileService", "profile-service.exe", kDefaultRunServices, "3"},
    };
    // Both lists are sorted by every field before comparing, so only the set of rows counts. Blank
    // and empty strings are dropped under the first two roots but kept under HKEY_USERS. The dword
    // 0x2a shows as 42, and Padded keeps its spaces.
    ListRows sortedRows = rows;
    auto byAll = [](const ListRow& a, const ListRow& b) {
        return std::tie(a.sub3, a.sub2, a.caption, a.sub1) < std::tie(b.sub3, b.sub2, b.caption, b.sub1);
    };
    std::sort(sortedRows.begin(), sortedRows.end(), byAll);
    std::sort(expected.begin(), expected.end(), byAll);
    EXPECT_EQ(sortedRows, expected);
}

TEST_F(AutoRunTest, MissingKeysGiveNoRowsAndNoError)
{
    RegDelete("HKCU\\" + kRunServices);
    RegDelete("HKU\\" + kDefaultRunServices);
    const ListRows rows = ourRows();
    // Deleting the two keys removes one row each, UserService and ProfileService, so the 14
    // expected rows become 12.
    EXPECT_EQ(rows.size(), 12u);
    for (const ListRow& row : rows) EXPECT_NE(row.sub2, kDefaultRunServices);
}

// The record the collector made for a value, as the page's action gets it.
AutoRunEntry entryOf(const std::string& rootNumber, const std::string& key, const std::string& name)
{
    // If nothing matches, the failure is recorded and a default entry is returned, so the test
    // carries on.
    for (const AutoRunEntry& entry : ReadAutoRunEntries())
        if (entry.rootNumber == rootNumber && entry.keyPath == key && entry.name == name) return entry;
    ADD_FAILURE() << "no entry " << rootNumber << " " << key << " " << name;
    return {};
}

// A record of a value somewhere else, as no collector of ours makes one.
AutoRunEntry elsewhere(HKEY root, const std::string& key, const std::string& name)
{
    // Designated initializers set the root handle and key path directly, apart from any collected
    // record. The other fields keep their defaults.
    return AutoRunEntry{.name = name, .wideName = ToWide(name), .root = root, .keyPath = key};
}

TEST_F(AutoRunTest, RemovalTakesTheValueFromTheRecordsRootOnly)
{
    const AutoRunEntry userTwin = entryOf("2", kRun, "WinInfoTest Twin");
    // Twin exists under both HKCU and HKLM. Removing the user's record must leave the machine's
    // value in place.
    EXPECT_EQ(RemoveAutoRunValue(userTwin), AutoRunRemoval::Removed);
    EXPECT_FALSE(valueIn(HKEY_CURRENT_USER, kRun, "WinInfoTest Twin"));
    EXPECT_EQ(valueIn(HKEY_LOCAL_MACHINE, kRun, "WinInfoTest Twin"), "C:\\machine.exe");
    // A second removal opens the key but finds no value, which reports Failed rather than
    // KeyNotOpened.
    EXPECT_EQ(RemoveAutoRunValue(userTwin), AutoRunRemoval::Failed) << "already gone";

    EXPECT_EQ(RemoveAutoRunValue(entryOf("3", kDefaultRun, "WinInfoTest Empty")), AutoRunRemoval::Removed);
    EXPECT_FALSE(valueIn(HKEY_USERS, kDefaultRun, "WinInfoTest Empty"));
    EXPECT_EQ(valueIn(HKEY_LOCAL_MACHINE, kRun, "WinInfoTest Empty"), "") << "the machine's value stays";

    // The unnamed default value.
    EXPECT_EQ(RemoveAutoRunValue(entryOf("2", kRun, "")), AutoRunRemoval::Removed);
    EXPECT_FALSE(valueIn(HKEY_CURRENT_USER, kRun, ""));
    // Three fixture values are gone, so 14 rows become 11.
    EXPECT_EQ(ourRows().size(), 11u);
}

TEST_F(AutoRunTest, LocationsOutsideTheListedKeysAreNeverOpened)
{
    // A key that is not one of the six listed sources is refused without being opened, even though
    // the value exists there.
    EXPECT_EQ(RemoveAutoRunValue(
                  elsewhere(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir")),
              AutoRunRemoval::KeyNotOpened);
    EXPECT_EQ(RemoveAutoRunValue(elsewhere(HKEY_CLASSES_ROOT, kRun, "WinInfoTest Zulu")), AutoRunRemoval::KeyNotOpened);
    // kRun under HKEY_USERS lacks the .Default prefix, so this root and path do not form a listed
    // source.
    EXPECT_EQ(RemoveAutoRunValue(elsewhere(HKEY_USERS, kRun, "WinInfoTest Zulu")), AutoRunRemoval::KeyNotOpened)
        << "wrong root";
    EXPECT_EQ(valueIn(HKEY_LOCAL_MACHINE, kRun, "WinInfoTest Zulu"), "C:\\zulu.exe");
    const AutoRunEntry userService = entryOf("2", kRunServices, "WinInfoTest UserService");
    RegDelete("HKCU\\" + kRunServices);
    // The record came from the collector, but its key has since been deleted, so removal reports
    // KeyNotOpened rather than Failed.
    EXPECT_EQ(RemoveAutoRunValue(userService), AutoRunRemoval::KeyNotOpened);
}

} // namespace
