// The selector probes against the test prefix: folders and names from the
// system, settings from registry values made for each case (including values
// of the wrong type, missing values and missing keys).
#include <gtest/gtest.h>

#include <memory>

#include "sysinfo/SystemProbes.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// Root names for the registry-import text built in the cases; the trailing backslash is what joins
// a root to the key paths below.
const std::string kLM = "HKEY_LOCAL_MACHINE\\";
const std::string kCU = "HKEY_CURRENT_USER\\";
// Each key path is used twice: SetUp saves the values under it, and the cases write to it, so
// changing a path here moves both together.
const std::string kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const std::string kDatabaseEngine = "Software\\Borland\\Database Engine";
// The 32-bit view path holds DLLPATH, while CONFIGFILE01 is read from the native path; selector 10
// draws on both.
const std::string kDatabaseEngine32 = "Software\\Wow6432Node\\Borland\\Database Engine";
const std::string kRdpTcp = "SYSTEM\\CurrentControlSet\\Control\\Terminal Server\\WinStations\\RDP-Tcp";
const std::string kTerminalServer = "SYSTEM\\CurrentControlSet\\Control\\Terminal Server";
const std::string kLanman = "System\\CurrentControlSet\\Services\\LanmanServer\\Parameters";
const std::string kAppCompat = "Software\\Policies\\Microsoft\\Windows\\AppCompat";
const std::string kFileSystem = "SYSTEM\\CurrentControlSet\\Control\\FileSystem";
const std::string kFirewall = "SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy";

// Returns the variable's text, or an empty string when it is unset. The first call reports the
// size including the terminating null, and the second reports the count copied without it, so the
// resize drops that null. For example, a five-character value gives a size of 6, a buffer of 6,
// and a final length of 5. When the variable is unset, both calls return 0.
std::string environment(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    std::string value(size, '\0');
    value.resize(GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

// Every value the probes read, kept as it was and cleared before each case.
class SysInfo : public ::testing::Test {
protected:
    // Each entry names a root, a key path and the value names under it. The same AppCompat path is
    // listed under both roots because selector 14 reads both of them.
    void SetUp() override
    {
        const struct {
            HKEY root;
            std::string path;
            std::vector<std::string> names;
        } keys[] = {
            {HKEY_LOCAL_MACHINE, kCurrentVersion, {"ProgramFilesDir", "CommonFilesDir", "MediaPath"}},
            {HKEY_LOCAL_MACHINE, kDatabaseEngine, {"CONFIGFILE01"}},
            {HKEY_LOCAL_MACHINE, kDatabaseEngine32, {"DLLPATH"}},
            {HKEY_LOCAL_MACHINE, kRdpTcp, {"PortNumber"}},
            {HKEY_LOCAL_MACHINE, kTerminalServer, {"fDenyTSConnections"}},
            {HKEY_LOCAL_MACHINE, kLanman, {"SharingViolationDelay", "SharingViolationRetries"}},
            {HKEY_LOCAL_MACHINE, kAppCompat, {"VDMDisallowed"}},
            {HKEY_CURRENT_USER, kAppCompat, {"VDMDisallowed"}},
            {HKEY_LOCAL_MACHINE, kFileSystem, {"NtfsDisable8dot3NameCreation"}},
            {HKEY_LOCAL_MACHINE, kFirewall, {"DisableStatefulFTP"}},
        };
        // One saver per key, kept in saved_ for the whole case so that startFromNothing can clear
        // the values through it later.
        for (const auto& key : keys) saved_.push_back(std::make_unique<SavedRegValues>(key.root, key.path, key.names));
    }
    // Empties every saved value, so a case starts with all of them missing and its import adds
    // only what it names.
    void startFromNothing() const
    {
        for (const auto& saved : saved_) saved->clear();
    }

    std::vector<std::unique_ptr<SavedRegValues>> saved_;
};

// Folder and name selectors compared with the system. Selectors 0, 12, 18, 99 and -1 must give an
// empty string rather than a value or a box.
TEST_F(SysInfo, FoldersAndNamesFromTheSystem)
{
    // Created before the first call, so any box a probe shows is recorded.
    BoxRecorder boxes;
    // Selector 5 is TEMP with one backslash appended, and selector 9 is the Windows folder's
    // download subfolder.
    const struct {
        int selector;
        std::string expected;
    } cases[] = {
        {1, "C:\\windows"},
        {2, "C:\\windows\\system32"},
        {3, environment("COMPUTERNAME")},
        {4, environment("USERNAME")},
        {5, environment("TEMP") + "\\"},
        {9, "C:\\windows\\SoftwareDistribution\\Download"},
        {0, ""},
        {12, ""},
        {18, ""},
        {99, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(I_GetSysInfo(c.selector), c.expected) << c.selector;
    // Both selectors are compared with the environment above, and that comparison would also pass
    // if both sides were empty; these checks rule that out.
    EXPECT_FALSE(I_GetSysInfo(3).empty());
    EXPECT_FALSE(I_GetSysInfo(4).empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

// Each case imports its own registry text onto an emptied set of values and then reads one
// selector. A value stored with the wrong type reads as missing.
TEST_F(SysInfo, SettingsFromTheRegistry)
{
    // Section headers in import form, "[root\\path]" followed by CRLF; the value lines are
    // appended after them.
    const std::string cv = "[" + kLM + kCurrentVersion + "]\r\n";
    const std::string bde = "[" + kLM + kDatabaseEngine + "]\r\n";
    const std::string bde32 = "[" + kLM + kDatabaseEngine32 + "]\r\n";
    const std::string rdp = "[" + kLM + kRdpTcp + "]\r\n";
    const std::string ts = "[" + kLM + kTerminalServer + "]\r\n";
    const std::string lanman = "[" + kLM + kLanman + "]\r\n";
    const std::string policyLM = "[" + kLM + kAppCompat + "]\r\n";
    const std::string policyCU = "[" + kCU + kAppCompat + "]\r\n";
    const std::string fs = "[" + kLM + kFileSystem + "]\r\n";
    const std::string fw = "[" + kLM + kFirewall + "]\r\n";
    // Expected texts shared by the selector 13 and selector 14 cases.
    const char* const notInstalled = "LinkHaste NOT Installed";
    const char* const allowed = "16bit Application Allowed";
    const char* const notAllowed = "16bit Application Not Allowed";
    // Worked rules from the cases. For selector 11, dword 0xd3d reads back as the decimal text
    // "3389", while the same number stored as a string gives an empty result. Selector 10 returns
    // CONFIGFILE01's folder with its trailing backslash when that value is a string containing a
    // folder, and otherwise returns DLLPATH as stored. Selector 13 reports installed only when
    // both values are dword 0. Selector 14 reports not allowed when either root holds dword 1.
    // Selectors 15 and 17 return the dword followed by its legend.
    const struct {
        const char* what;
        std::string fixture; // registry text; empty: every value missing
        int selector;
        std::string expected;
    } cases[] = {
        {"program files", cv + "\"ProgramFilesDir\"=\"D:\\\\Apps\"", 6, "D:\\Apps"},
        {"common files", cv + "\"CommonFilesDir\"=hex(2):25,00", 7, "%"},
        {"media", cv + "\"MediaPath\"=\"C:\\\\windows\\\\Media\"", 8, "C:\\windows\\Media"},
        {"media as a number", cv + "\"MediaPath\"=dword:00000001", 8, ""},
        {"media missing", "", 8, ""},

        {"config file", bde + "\"CONFIGFILE01\"=\"C:\\\\BDE\\\\IDAPI32.CFG\"\r\n" + bde32 + "\"DLLPATH\"=\"X:\\\\\"",
         10, "C:\\BDE\\"},
        {"no config file", bde32 + "\"DLLPATH\"=\"C:\\\\Program Files\\\\BDE\"", 10, "C:\\Program Files\\BDE"},
        {"library path with backslash", bde32 + "\"DLLPATH\"=\"C:\\\\BDE\\\\\"", 10, "C:\\BDE\\"},
        {"config file without folder", bde + "\"CONFIGFILE01\"=\"IDAPI.CFG\"\r\n" + bde32 + "\"DLLPATH\"=\"E:\\\\BDE\"",
         10, "E:\\BDE"},
        {"config file as a number", bde + "\"CONFIGFILE01\"=dword:00000001\r\n" + bde32 + "\"DLLPATH\"=\"E:\\\\BDE\"",
         10, "E:\\BDE"},
        {"no database engine", "", 10, ""},

        {"rdp port", rdp + "\"PortNumber\"=dword:00000d3d", 11, "3389"},
        {"rdp port as text", rdp + "\"PortNumber\"=\"3389\"", 11, ""},
        {"rdp port missing", rdp + "\"Other\"=dword:00000001", 11, ""},

        {"tuning installed", lanman + "\"SharingViolationDelay\"=dword:0\r\n\"SharingViolationRetries\"=dword:0", 13,
         "LinkHaste Installed"},
        {"retries missing", lanman + "\"SharingViolationDelay\"=dword:0", 13, notInstalled},
        {"delay not 0", lanman + "\"SharingViolationDelay\"=dword:5\r\n\"SharingViolationRetries\"=dword:0", 13,
         notInstalled},
        {"retries not 0", lanman + "\"SharingViolationDelay\"=dword:0\r\n\"SharingViolationRetries\"=dword:3", 13,
         notInstalled},
        {"delay as text", lanman + "\"SharingViolationDelay\"=\"0\"\r\n\"SharingViolationRetries\"=dword:0", 13,
         notInstalled},
        {"tuning values missing", "", 13, notInstalled},

        {"16-bit denied machine-wide", policyLM + "\"VDMDisallowed\"=dword:1", 14, notAllowed},
        {"16-bit denied for the user", policyCU + "\"VDMDisallowed\"=dword:1", 14, notAllowed},
        {"16-bit denied machine-wide only",
         policyLM + "\"VDMDisallowed\"=dword:1\r\n" + policyCU + "\"VDMDisallowed\"=dword:0", 14, notAllowed},
        {"16-bit allowed in both", policyLM + "\"VDMDisallowed\"=dword:0\r\n" + policyCU + "\"VDMDisallowed\"=dword:0",
         14, allowed},
        {"16-bit policy as text", policyLM + "\"VDMDisallowed\"=\"1\"", 14, allowed},
        {"16-bit policy missing", "", 14, allowed},

        {"short names default", fs + "\"NtfsDisable8dot3NameCreation\"=dword:2", 15,
         "2 (0=Enabled / 1=Disabled / 2=Default)"},
        {"short names enabled", fs + "\"NtfsDisable8dot3NameCreation\"=dword:0", 15,
         "0 (0=Enabled / 1=Disabled / 2=Default)"},
        {"short names as text", fs + "\"NtfsDisable8dot3NameCreation\"=\"1\"", 15, ""},
        {"short names missing", "", 15, ""},

        {"rdp denied", ts + "\"fDenyTSConnections\"=dword:1", 16, "1"},
        {"rdp allowed", ts + "\"fDenyTSConnections\"=dword:0", 16, "0"},
        {"rdp policy missing", "", 16, ""},

        {"stateful ftp off", fw + "\"DisableStatefulFTP\"=dword:0", 17, "0 (0=Disabled / 1=Enabled / 2=Default)"},
        {"stateful ftp on", fw + "\"DisableStatefulFTP\"=dword:1", 17, "1 (0=Disabled / 1=Enabled / 2=Default)"},
        {"stateful ftp as binary", fw + "\"DisableStatefulFTP\"=hex:01,00,00,00", 17, ""},
        {"stateful ftp missing", "", 17, ""},
    };
    // A single recorder spans every case, so the final check covers all selectors and fixtures.
    BoxRecorder boxes;
    for (const auto& c : cases) {
        // Clearing before each import keeps one case's values out of the next. Without it,
        // "retries missing" would still find the SharingViolationRetries=0 left by "tuning
        // installed" and read as installed.
        startFromNothing();
        // An empty fixture leaves every value missing, which is what each group's last case
        // checks.
        if (!c.fixture.empty()) RegImport(c.fixture);
        EXPECT_EQ(I_GetSysInfo(c.selector), c.expected) << c.what;
    }
    EXPECT_TRUE(boxes.boxes().empty()) << "the probes never show a box";
}

// Deletes whole keys instead of single values, which covers the path where the key itself cannot
// be opened. The selectors must then give the same defaults as for missing values.
TEST_F(SysInfo, MissingKeysGiveTheDefaults)
{
    // Keys a fresh prefix does not have; the saved values come back afterwards.
    for (const std::string& key : {kAppCompat, kRdpTcp, kFirewall, kFileSystem}) RegDelete("HKLM\\" + key);
    // The user's policy key is deleted as well, because selector 14 reads both roots.
    RegDelete("HKCU\\" + kAppCompat);
    BoxRecorder boxes;
    EXPECT_EQ(I_GetSysInfo(14), "16bit Application Allowed");
    EXPECT_EQ(I_GetSysInfo(11), "");
    EXPECT_EQ(I_GetSysInfo(17), "");
    EXPECT_EQ(I_GetSysInfo(15), "");
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
