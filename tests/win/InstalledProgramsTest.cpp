// The installed-programs collector and the key deletion, against uninstall keys in the test prefix.
#include <gtest/gtest.h>

#include <algorithm>

#include "inventory/InstalledPrograms.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// Swaps the first four characters of the key for the long root name that .reg text needs, e.g.
// "HKLM\\X" becomes "HKEY_LOCAL_MACHINE\\X".
std::string hkeyLong(std::string key) { return "HKEY_LOCAL_MACHINE" + key.substr(4); }

// Each test runs against a fixed set of uninstall subkeys, all prefixed "WinInfoTest.", imported
// as one .reg text; only rows from those keys are compared, so other installed programs do not
// matter.
class InstalledProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes keys an earlier run may have left, so the import starts from none of them.
        removeFixtures();
        // Collects every key section as .reg text, one bracketed key name followed by its value
        // lines, for a single import.
        std::string body;
        auto add = [&](const std::string& name, const std::string& values) {
            body += "[" + hkeyLong(UninstallKey()) + "\\" + name + "]\r\n" + values + "\r\n";
        };
        add("WinInfoTest.Full", "\"DisplayName\"=\"Full Program\"\r\n\"Publisher\"=\"Acme Ltd\"\r\n"
                                "\"DisplayVersion\"=\"2.5.1\"\r\n\"UninstallString\"=\"C:\\\\Acme\\\\uninst.exe /S\"");
        add("WinInfoTest.Bare", "\"DisplayName\"=\"Bare\"\r\n\"UninstallString\"=\"bare.exe\"");
        add("WinInfoTest.PublisherOnly",
            "\"DisplayName\"=\"Publisher Only\"\r\n\"Publisher\"=\"Acme\"\r\n\"UninstallString\"=\"p.exe\"");
        add("WinInfoTest.VersionOnly",
            "\"DisplayName\"=\"Version Only\"\r\n\"DisplayVersion\"=\"1.0\"\r\n\"UninstallString\"=\"v.exe\"");
        // The version is a DWORD, 0x00010002 = 65538, and the publisher is binary data; the
        // expected row shows " 65538", so the binary publisher counts as empty.
        add("WinInfoTest.DwordVersion", "\"DisplayName\"=\"Dword Version\"\r\n\"DisplayVersion\"=dword:00010002\r\n"
                                        "\"Publisher\"=hex:01,02\r\n\"UninstallString\"=\"d.exe\"");
        // An empty DisplayName still qualifies: the expected rows include this key with an empty
        // caption.
        add("WinInfoTest.EmptyName", "\"DisplayName\"=\"\"\r\n\"UninstallString\"=\"e.exe\"");
        // Either of these two keys lacks DisplayName or UninstallString, and neither appears among
        // the expected rows.
        add("WinInfoTest.NoUninstall", "\"DisplayName\"=\"No Uninstall\"");
        add("WinInfoTest.NoName", "\"UninstallString\"=\"n.exe\"");
        add("WinInfoTest.LowerCase", "\"displayname\"=\"Lower Case Names\"\r\n\"uninstallstring\"=\"l.exe\"");
        // The uninstall string is stored as hex(2), the .reg form of an expandable string; the
        // expected row keeps %WINDIR% unexpanded.
        add("WinInfoTest.Expand",
            "\"DisplayName\"=\"Expand\"\r\n\"UninstallString\"=hex(2):25,57,49,4e,44,49,52,25,5c,75,"
            "2e,65,78,65,00");
        // A DWORD uninstall string, 0x2a, is listed as its decimal text "42".
        add("WinInfoTest.NumericUninstall",
            "\"DisplayName\"=\"Numeric Uninstall\"\r\n\"UninstallString\"=dword:0000002a");
        add("WinInfoTest.Twin1", "\"DisplayName\"=\"Twin\"\r\n\"UninstallString\"=\"t1.exe\"");
        add("WinInfoTest.Twin2", "\"DisplayName\"=\"Twin\"\r\n\"UninstallString\"=\"t2.exe\"");
        add("WinInfoTest.Nested", "\"DisplayName\"=\"Nested\"\r\n\"UninstallString\"=\"nested.exe\"");
        // Subkeys below Nested carry no program values; they are listed by no row and exist so
        // that deletion can be checked to take the whole subtree.
        add("WinInfoTest.Nested\\Level1", "\"x\"=\"1\"");
        add("WinInfoTest.Nested\\Level1\\Level2", "\"y\"=\"2\"");
        add("WinInfoTest.Nested\\Other", "");
        RegImport(body);
    }
    void TearDown() override { removeFixtures(); }

    static void removeFixtures()
    {
        // Only top-level names are listed: Nested's subkeys are expected to go with it.
        for (const char* name :
             {"Full", "Bare", "PublisherOnly", "VersionOnly", "DwordVersion", "EmptyName", "NoUninstall", "NoName",
              "LowerCase", "Expand", "NumericUninstall", "Twin1", "Twin2", "Nested"})
            RegDelete(UninstallKey() + "\\WinInfoTest." + name);
    }

    // Keeps only rows whose key name (sub3) starts with "WinInfoTest." and sorts them by that
    // name, since the collector's own order and the machine's other programs vary.
    static ListRows ourRows()
    {
        ListRows rows = CollectRows(CollectInstalledPrograms);
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const ListRow& row) { return row.sub3.rfind("WinInfoTest.", 0) != 0; }),
                   rows.end());
        std::sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) { return a.sub3 < b.sub3; });
        return rows;
    }
};

// Twelve of the fourteen keys qualify. Publisher and version are joined into sub1 with one space,
// so a missing part leaves the space: "Acme Ltd 2.5.1", "Acme ", " 1.0", or " " when both are
// absent.
TEST_F(InstalledProgramsTest, RowsFromEveryQualifyingKey)
{
    const ListRows expected = {
        {"Bare", " ", "bare.exe", "WinInfoTest.Bare"},
        {"Dword Version", " 65538", "d.exe", "WinInfoTest.DwordVersion"},
        {"", " ", "e.exe", "WinInfoTest.EmptyName"},
        {"Expand", " ", "%WINDIR%\\u.exe", "WinInfoTest.Expand"},
        {"Full Program", "Acme Ltd 2.5.1", "C:\\Acme\\uninst.exe /S", "WinInfoTest.Full"},
        {"Lower Case Names", " ", "l.exe", "WinInfoTest.LowerCase"},
        {"Nested", " ", "nested.exe", "WinInfoTest.Nested"},
        {"Numeric Uninstall", " ", "42", "WinInfoTest.NumericUninstall"},
        {"Publisher Only", "Acme ", "p.exe", "WinInfoTest.PublisherOnly"},
        {"Twin", " ", "t1.exe", "WinInfoTest.Twin1"},
        {"Twin", " ", "t2.exe", "WinInfoTest.Twin2"},
        {"Version Only", " 1.0", "v.exe", "WinInfoTest.VersionOnly"},
    };
    const ListRows rows = ourRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, expected[i].caption) << i;
        EXPECT_EQ(rows[i].sub1, expected[i].sub1) << rows[i].sub3;
        EXPECT_EQ(rows[i].sub2, expected[i].sub2) << rows[i].sub3;
        EXPECT_EQ(rows[i].sub3, expected[i].sub3);
    }
}

TEST_F(InstalledProgramsTest, RecordsKeepPublisherAndVersionApart)
{
    // The inventory rows carry, besides the texts, the publisher and version as separate fields
    // and the record the row was made from.
    const InventoryRows rows = CollectInventoryRows(CollectInstalledPrograms);
    const auto full = std::find_if(rows.begin(), rows.end(),
                                   [](const InventoryRow& row) { return row.texts.sub3 == "WinInfoTest.Full"; });
    ASSERT_NE(full, rows.end());
    EXPECT_EQ(full->fields, (std::vector<RowField>{{"Publisher", "Acme Ltd"}, {"DisplayVersion", "2.5.1"}}));
    // recordAs gives the InstalledProgram record only when the row holds one of that type, hence
    // the null check before use.
    const InstalledProgram* program = full->recordAs<InstalledProgram>();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->keyName, L"WinInfoTest.Full");
    EXPECT_EQ(program->uninstallString, "C:\\Acme\\uninst.exe /S");
}

// A record as the collector makes it, for the key of that name.
InstalledProgram programKeyed(const std::wstring& keyName) { return InstalledProgram{.keyName = keyName}; }

// Deleting Nested takes its subkeys too and leaves siblings such as Twin1; a second attempt fails
// because the key is gone, and the listed rows drop from twelve to eleven.
TEST_F(InstalledProgramsTest, ForceDeleteRemovesTheWholeSubtree)
{
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"WinInfoTest.Nested")), KeyDeletion::Deleted);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE,
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoTest.Nested"));
    EXPECT_TRUE(
        RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoTest.Twin1"));
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"WinInfoTest.Nested")), KeyDeletion::Failed) << "already gone";
    EXPECT_EQ(ourRows().size(), 11u);
}

// An empty key name, which would mean the Uninstall key itself, and a name with a backslash, which
// would reach a subkey, are both refused; nothing is deleted, so all twelve rows remain.
TEST_F(InstalledProgramsTest, NamesThatWouldReachOtherKeysAreRefused)
{
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"")), KeyDeletion::Failed);
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"WinInfoTest.Nested\\Level1")), KeyDeletion::Failed);
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE,
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WinInfoTest.Nested\\Level1"));
    EXPECT_EQ(ourRows().size(), 12u) << "the uninstall key must stay whole";
}

} // namespace
