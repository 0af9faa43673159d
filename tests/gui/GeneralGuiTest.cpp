// The General page of the real program: seventeen rows in order, compared with
// what this test reads from the system itself (memory, processor, names,
// folders), wine's WMI values, an Office stand-in of the test's own under App
// Paths, and the remote desktop policy set both ways, then taken away.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>
#include <regex>

#include "app/ControlIds.h"
#include "platform/RegKey.h"
#include "sysinfo/SystemProbes.h"
#include "tests/gui/Driver.h"
#include "tests/support/Fixtures.h"
#include "tools/TextUtils.h"

using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The App Paths parent, where a key for WinWord.exe is added, and the two keys that hold the RDP
// port and the deny policy.
const std::string kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kRdpTcp = "SYSTEM\\CurrentControlSet\\Control\\Terminal Server\\WinStations\\RDP-Tcp";
const std::string kTerminalServer = "SYSTEM\\CurrentControlSet\\Control\\Terminal Server";

// Creates the key when it is missing. A failed ASSERT in this void helper returns only from the
// helper, not from the calling test.
void setDword(const std::string& path, const char* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::string brandString()
{
    // CPUID leaves 0x80000002 to 0x80000004 each give 16 bytes of the brand text in EAX, EBX, ECX
    // and EDX. Together they fill 48 bytes, and the 49th stays zero to end the string.
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned r[4] = {};
        __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
        std::memcpy(brand + 16 * leaf, r, sizeof r);
    }
    return TrimText(brand);
}

std::string groupedMegabytes(unsigned long long bytes)
{
    // Rounds to the nearest MB: 8,589,934,592 bytes is 8192 MB. Zero MB gives an empty text.
    const unsigned long long mb = static_cast<unsigned long long>(static_cast<double>(bytes) / 1024 / 1024 + 0.5);
    std::string digits = std::to_string(mb), grouped;
    // A comma goes before each digit whose count of digits left, itself included, is a multiple of
    // three. "8192" becomes "8,192".
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return mb == 0 ? "" : grouped;
}

// Undoes the grouping for a numeric comparison: "8,192" becomes 8192.
double megabytesOf(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    return std::stod(digits);
}

std::string windowsValue(const char* name)
{
    // One text from the Windows NT CurrentVersion key, the values the OS row is built from.
    return RegKey::open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion", KEY_READ).readText(name);
}

// Queries the root of the path's drive, so "C:\dir\x.exe" asks "C:\". The high and low 16 bits
// become four hex digits each, 0x1A2B3C4D giving "1A2B-3C4D". A failed query gives an empty text.
std::string volumeSerialOf(const std::string& path)
{
    DWORD serial = 0;
    if (!GetVolumeInformationA((path.substr(0, 2) + "\\").c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return "";
    char text[16];
    std::snprintf(text, sizeof text, "%.4X-%.4X", static_cast<unsigned>(serial >> 16),
                  static_cast<unsigned>(serial & 0xFFFF));
    return text;
}

std::string computerName()
{
    // The zeroed buffer leaves an empty name if the call fails. userName below works the same way.
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
    return name;
}

std::string userName()
{
    char name[256] = {};
    DWORD size = sizeof name;
    GetUserNameA(name, &size);
    return name;
}

// fill counts fills since the program started, so the first Refresh waits for 2.
void refresh(ProgramUnderTest& program, int fill)
{
    program.clickButton(ctl::bRefresh);
    ASSERT_TRUE(program.waitForFillCount(fill));
    program.sync();
}

// at() throws on a missing row or a row without a second cell, instead of reading past it.
const std::string& info(const Rows& rows, size_t index) { return rows.at(index).at(1); }

TEST(GeneralGui, SeventeenRowsWithTheMachinesValues)
{
    TempFolder office("general-gui-office");
    // Places a copy of the test program wininfo_ver_office.exe as WINWORD.EXE. The App Paths key
    // names its folder, so row 11 shows that copy's path and version.
    ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_office.exe").c_str(), (office / "WINWORD.EXE").c_str(), FALSE));
    const CreatedRegKey word(HKEY_LOCAL_MACHINE, kAppPaths + "WinWord.exe", {{"Path", office.path()}});
    const SavedRegValues port(HKEY_LOCAL_MACHINE, kRdpTcp, {"PortNumber"});
    const SavedRegValues policy(HKEY_LOCAL_MACHINE, kTerminalServer, {"fDenyTSConnections"});
    // Port 3389 with connections denied: the first fill must show "3389 [RDP Denied]".
    setDword(kRdpTcp, "PortNumber", 3389);
    setDword(kTerminalServer, "fDenyTSConnections", 1);

    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    EXPECT_FALSE(program.messageBoxOpen());
    // The General page is tab 0 and must be the one shown at start.
    EXPECT_EQ(program.currentTab(), 0);
    const auto columns = program.columns(ctl::ListView_WinInfo);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].caption, "Description");
    EXPECT_EQ(columns[1].caption, "Information");

    Rows rows = program.rows(ctl::ListView_WinInfo);
    const std::vector<std::string> captions = {
        "CPU",
        "MotherBoard",
        "Memory",
        "HardDisk Brand/Serial",
        "HardDisk ID",
        "OS Name/Version",
        "Computer Name",
        "USER Name",
        "Mac Address",
        "IP",
        "NTFS ShoftFilename",
        "MS-OFFICE Path",
        "RDP Port",
        "LOCAL APPDATA",
        "COMMON APPDATA",
        "TEMP Path",
        "Up Time",
    };
    ASSERT_EQ(rows.size(), captions.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], captions[i]);

    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    // The brand text and the processor count, such as "<brand> [8 CORE]".
    EXPECT_EQ(info(rows, 0), brandString() + " [" + std::to_string(system.dwNumberOfProcessors) + " CORE]");
    // Wine's WMI: its baseboard, its BIOS "Wine" with SMBIOS version parts.
    EXPECT_TRUE(std::regex_match(info(rows, 1), std::regex(".+ \\(BIOS Wine v[0-9]+\\.[0-9]+\\)"))) << info(rows, 1);

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    std::smatch numbers;
    const std::string memoryText = info(rows, 2);
    ASSERT_TRUE(std::regex_match(memoryText, numbers, std::regex("([0-9,]+) MB  \\(Free: ([0-9,]+) MB\\)")))
        << memoryText;
    EXPECT_EQ(numbers[1].str(), groupedMegabytes(memory.ullTotalPhys));
    // The total must match to the MB. Free memory moves while the program runs, so it only has to
    // be within 512 MB.
    EXPECT_NEAR(megabytesOf(numbers[2].str()), static_cast<double>(memory.ullAvailPhys) / 1024 / 1024, 512.0);

    // Wine answers neither disk query of the page (no Name in its Win32_DiskDrive): the fixed text alone.
    EXPECT_EQ(info(rows, 3), " / ");
    EXPECT_EQ(info(rows, 4), volumeSerialOf(ProgramExe()));
    EXPECT_FALSE(info(rows, 4).empty());
    // The bitness of Windows, whichever build the test is.
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    // A 64-bit build, or a 32-bit process under WOW64, both mean 64-bit Windows.
    EXPECT_EQ(info(rows, 5), windowsValue("ProductName") + (sizeof(void*) == 8 || wow64 ? " (64bit)" : " (32bit)") +
                                 " / Version " + windowsValue("CurrentVersion") + " (" +
                                 windowsValue("CurrentBuildNumber") + " " + windowsValue("CSDVersion") + ")");
    EXPECT_EQ(info(rows, 6), computerName());
    EXPECT_EQ(info(rows, 7), userName() + " (Administrator Rights)");
    EXPECT_TRUE(std::regex_match(info(rows, 8), std::regex("[0-9A-F]{2}(-[0-9A-F]{2}){5}"))) << info(rows, 8);
    EXPECT_TRUE(std::regex_match(info(rows, 9), std::regex("\\[Local\\] [0-9.]+ \\[Full\\] [0-9.]+(, [0-9.]+)*")))
        << info(rows, 9);
    // Row 10 is compared with the program's own probe rather than a fixed text.
    EXPECT_EQ(info(rows, 10), I_GetSysInfo(15));
    EXPECT_EQ(info(rows, 11), office / "WINWORD.EXE" + " [Lumora Office Test 2016 Ver 16.0.4266.1001]");
    EXPECT_EQ(info(rows, 12), "3389 [RDP Denied]");
    // Both app-data rows come from the same probe the program uses, and only LOCAL APPDATA must be
    // non-empty.
    EXPECT_EQ(info(rows, 13), I_GetSpecialFolder(11));
    EXPECT_EQ(info(rows, 14), I_GetSpecialFolder(12));
    EXPECT_FALSE(info(rows, 13).empty());
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA's text is compared as it is, trailing backslash included.
    EXPECT_EQ(info(rows, 15), temp);
    std::smatch up;
    ASSERT_TRUE(
        std::regex_match(info(rows, 16), up, std::regex("([0-9]+) Days ([0-9]+) Hours ([0-9]+) Min ([0-9]+) Sec")))
        << info(rows, 16);
    // "1 Days 2 Hours 3 Min 4 Sec" is 86400 + 7200 + 180 + 4 = 93784 seconds. It must be within
    // two minutes of the tick count.
    const double shown = std::stod(up[1]) * 86400 + std::stod(up[2]) * 3600 + std::stod(up[3]) * 60 + std::stod(up[4]);
    EXPECT_NEAR(shown, static_cast<double>(GetTickCount64()) / 1000, 120.0);
    program.screenshot("general");

    // Allowing connections and refreshing must change only the policy part of row 12, and the row
    // count must stay 17.
    setDword(kTerminalServer, "fDenyTSConnections", 0);
    refresh(program, 2);
    rows = program.rows(ctl::ListView_WinInfo);
    ASSERT_EQ(rows.size(), captions.size()) << "a Refresh adds no second set";
    EXPECT_EQ(info(rows, 12), "3389 [RDP Allowed]");
    EXPECT_FALSE(program.messageBoxOpen());
}

TEST(GeneralGui, FixedTextsWhereProbesHaveNothing)
{
    const SavedRegValues port(HKEY_LOCAL_MACHINE, kRdpTcp, {"PortNumber"});
    const SavedRegValues policy(HKEY_LOCAL_MACHINE, kTerminalServer, {"fDenyTSConnections"});
    // With both values gone the port is empty and the page reads the policy as allowed.
    port.clear();
    policy.clear();
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    const Rows rows = program.rows(ctl::ListView_WinInfo);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(info(rows, 12), " [RDP Allowed]");
    EXPECT_EQ(info(rows, 11), "") << "no Office program in the prefix";
    EXPECT_FALSE(program.messageBoxOpen());
    program.screenshot("general-without-settings");

    // The Office folder lost its WINWORD.EXE: the missing-file box during the fill, then an empty row.
    TempFolder gone("general-gui-gone");
    // The App Paths key now names an empty folder, with a trailing backslash.
    const CreatedRegKey word(HKEY_LOCAL_MACHINE, kAppPaths + "WINWORD.EXE", {{"Path", gone.path() + "\\"}});
    program.clickButton(ctl::bRefresh);
    const gui::MessageBoxInfo box = program.waitForMessageBox("Error");
    // The box shows the path in upper case. It opens during the fill, so it is answered before
    // waiting for fill 2.
    EXPECT_EQ(box.text, "File does NOT Exists !\r\n" + UpperText(gone / "WINWORD.EXE"));
    program.answer(box, IDOK);
    ASSERT_TRUE(program.waitForFillCount(2));
    program.sync();
    EXPECT_EQ(info(program.rows(ctl::ListView_WinInfo), 11), "");
}

} // namespace
