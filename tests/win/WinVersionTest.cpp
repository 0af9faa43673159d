// The Windows version record, bitness, uptime and rights against the test
// prefix's registry and the running process.
#include <gtest/gtest.h>

#include <regex>

#include "sysinfo/ProbeTexts.h"
#include "sysinfo/WinVersion.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"
#include "tools/ui/Utils.h"

using namespace fixtures;

namespace {

// The key the probe reads; set writes below it, and saved_ names it together with the eight values
// listed next.
const char* const kVersionKey = "Software\\Microsoft\\Windows NT\\CurrentVersion";
const std::vector<std::string> kVersionValues = {
    "ProductID",          "ProductKey", "ProductName",     "CurrentVersion",
    "CurrentBuildNumber", "CSDVersion", "RegisteredOwner", "RegisteredOrganization"};

class WinSerial : public ::testing::Test {
protected:
    // saved_ is built before SetUp runs; MissingValuesReadAsEmpty relies on clear leaving none of
    // the eight values under the key.
    void SetUp() override { saved_.clear(); }
    static void set(const std::string& values)
    {
        // The text is a registry import: a bracketed key header line, then one "name"=value line
        // per value, each ending in CRLF.
        RegImport(std::string("[HKEY_LOCAL_MACHINE\\") + kVersionKey + "]\r\n" + values);
    }
    SavedRegValues saved_{HKEY_LOCAL_MACHINE, kVersionKey, kVersionValues};
};

TEST_F(WinSerial, EverySelectorReadsItsValue)
{
    set("\"ProductID\"=\"00330-80000-00000-AA123\"\r\n\"ProductKey\"=hex(2):41,00\r\n"
        "\"ProductName\"=\"Windows 10 Pro\"\r\n\"CurrentVersion\"=\"6.3\"\r\n\"CurrentBuildNumber\"=\"19045\"\r\n"
        "\"RegisteredOwner\"=\"Lumora Support\"\r\n\"RegisteredOrganization\"=\"\"\r\n");
    Notices notices;
    // Selectors 1 to 7 read ProductID, ProductKey, ProductName, CurrentVersion, CurrentBuildNumber
    // with CSDVersion, RegisteredOwner and RegisteredOrganization; 0, 8 and -1 lie outside that
    // range and read as empty. ProductKey is set as hex(2), the expandable-string type, and is
    // still expected as its text.
    const struct {
        int selector;
        const char* expected;
    } cases[] = {
        {1, "00330-80000-00000-AA123"},
        {2, "A"},
        {3, "Windows 10 Pro"},
        {4, "6.3"},
        // Without a service pack the build number is followed by one blank.
        {5, "19045 "},
        {6, "Lumora Support"},
        {7, ""},
        {0, ""},
        {8, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(I_GetWinSerial(c.selector, notices), c.expected) << c.selector;
    EXPECT_TRUE(notices.empty());

    set("\"CSDVersion\"=\"Service Pack 1\"\r\n\"CurrentBuildNumber\"=\"7601\"\r\n");
    // Selector 5 joins the build number, one blank and CSDVersion: "7601" + " " + "Service Pack
    // 1".
    EXPECT_EQ(I_GetWinSerial(5, notices), "7601 Service Pack 1");
    EXPECT_TRUE(I_IsWinNT());
}

TEST_F(WinSerial, MissingValuesReadAsEmpty)
{
    Notices notices;
    for (int selector = 1; selector <= 7; ++selector)
        EXPECT_EQ(I_GetWinSerial(selector, notices), selector == 5 ? " " : "") << selector;
    EXPECT_TRUE(notices.empty());
}

TEST_F(WinSerial, AValueOfAnotherTypeGivesTheErrorOnce)
{
    set("\"ProductID\"=dword:00000007\r\n\"ProductName\"=hex:01,02\r\n\"CurrentBuildNumber\"=\"19045\"\r\n"
        "\"CSDVersion\"=dword:00000001\r\n\"CurrentVersion\"=\"6.3\"\r\n");
    // boxes is the number of notices one call should add: one where a DWORD or binary value sits
    // in place of text, none for the string CurrentVersion. For selector 5 the build number is a
    // string but CSDVersion a DWORD, and the whole result is empty with one notice.
    const struct {
        int selector;
        size_t boxes;
    } cases[] = {{1, 1}, {3, 1}, {5, 1}, {4, 0}};
    for (const auto& c : cases) {
        // Fresh notices and a fresh recorder per case, so each count covers a single call.
        Notices notices;
        BoxRecorder boxes;
        EXPECT_EQ(I_GetWinSerial(c.selector, notices), c.selector == 4 ? "6.3" : "") << c.selector;
        EXPECT_EQ(notices, Notices(c.boxes, "ERROR I_GetWinSerial() !")) << c.selector;
        EXPECT_TRUE(boxes.boxes().empty()) << "the probe shows no box itself";
    }
}

bool nativeSystemIs64Bit()
{
    // GetNativeSystemInfo reports the machine's architecture even inside a WOW64 process, where
    // GetSystemInfo would report the emulated one.
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
}

TEST(OSInfo, IsWow64ForA32BitProcessOn64BitWindowsOnly)
{
    // True is expected only for a 32-bit build (4-byte pointers) running on a 64-bit machine.
    EXPECT_EQ(TOSInfo::IsWow64(), sizeof(void*) == 4 && nativeSystemIs64Bit());
}

TEST(OSInfo, AFailingAnswerIsBadProcessHandle)
{
    // An event is no process: the system's answer fails.
    UniqueHandle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(event);
    try {
        // If this returns instead of throwing, ADD_FAILURE marks the test failed.
        TOSInfo::IsWow64(event.get());
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_STREQ(error.what(), "Bad process handle");
    }
}

TEST(UpTime, TheSystemsTickCountAsText)
{
    // Formatting the tick count just before and just after brackets the probe's own reading, so
    // the check holds when a second ticks over between the calls.
    const std::string before = UptimeText(GetTickCount64());
    const std::string text = I_GetWinUpTime();
    const std::string after = UptimeText(GetTickCount64());
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]+ Days [0-9]+ Hours [0-9]+ Min [0-9]+ Sec"))) << text;
    EXPECT_TRUE(text == before || text == after) << text << " between " << before << " and " << after;
}

TEST(Administrator, TheTestUserIsAnAdministrator)
{
    EXPECT_TRUE(I_IsAdministrator());
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    const UniqueHandle owned(token);
    const std::vector<BYTE> groups = ReadTokenGroups(token);
    ASSERT_FALSE(groups.empty());
    DWORD needed = 0;
    GetTokenInformation(token, TokenGroups, nullptr, 0, &needed);
    // The probe's buffer must have the size GetTokenInformation reports when asked with no buffer.
    EXPECT_EQ(groups.size(), needed) << "the buffer has the size the system asked for";
    // A null token gives an empty buffer instead of an error.
    EXPECT_TRUE(ReadTokenGroups(nullptr).empty());
}

// A group list far over 1,024 bytes, with Administrators last or missing.
TEST(Administrator, ALongGroupListIsSearchedToTheEnd)
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users = nullptr, admins = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0, 0,
                                         &users));
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &admins));
    constexpr DWORD kCount = 200;
    // The list header plus 200 entries: 8 + 200 × 16 = 3208 bytes on 64-bit, 4 + 200 × 8 = 1604 on
    // 32-bit, over 1024 either way.
    std::vector<BYTE> buffer(offsetof(TOKEN_GROUPS, Groups) + kCount * sizeof(SID_AND_ATTRIBUTES));
    ASSERT_GT(buffer.size(), 1024u);
    auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
    groups->GroupCount = kCount;
    // Every slot points at the one Users SID, so each of the two SIDs is freed once at the end.
    for (DWORD i = 0; i < kCount; ++i) groups->Groups[i] = SID_AND_ATTRIBUTES{users, SE_GROUP_ENABLED};
    EXPECT_FALSE(GroupsIncludeAdministrators(*groups));
    // Flags do not matter: a group kept for deny checks counts too.
    groups->Groups[kCount - 1] = SID_AND_ATTRIBUTES{admins, SE_GROUP_USE_FOR_DENY_ONLY};
    // Only the last of the 200 slots holds Administrators, so a search that stopped early would
    // miss it.
    EXPECT_TRUE(GroupsIncludeAdministrators(*groups));
    FreeSid(users);
    FreeSid(admins);
}

} // namespace
