/*
 * Gathers the General page's rows. A single static table pairs each GeneralRow with its caption
 * and a probe lambda, and each lambda formats its probes' answers through the GeneralTexts
 * helpers. CollectGeneralInfo runs those lambdas on worker threads, then hands the rows to the
 * sink in table order, each one after the notices its probe gathered. The small helpers here
 * (program path, 64-bit check, physical memory, Office lookup) serve the table's probes and are
 * exported for other callers.
 */
#include "sysinfo/GeneralInfo.h"

#include <windows.h>

#include "inventory/Drives.h"
#include "inventory/FileVersion.h"
#include "platform/ComPtr.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/ParallelFor.h"
#include "platform/RegKey.h"
#include "sysinfo/Cpu.h"
#include "sysinfo/GeneralTexts.h"
#include "sysinfo/NetworkInfo.h"
#include "sysinfo/SystemProbes.h"
#include "sysinfo/WinVersion.h"
#include "sysinfo/Wmi.h"
#include "tools/TextUtils.h"

namespace {

constexpr const char* kAppPathsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Keeps the trailing separator, so "C:\App\x.exe" gives "C:\App\". A path with no separator at all
// comes back whole.
std::string programFolder()
{
    const std::string path = ProgramFilePath();
    const size_t end = path.find_last_of("\\/");
    return end == std::string::npos ? path : path.substr(0, end + 1);
}

} // namespace

std::string ProgramFilePath()
{
    // GetModuleFileNameA returns the full buffer size when it had to cut the path, so a length
    // below the size means the path fit. Each miss doubles the buffer: 260, 520, and so on up to
    // 8320 on the sixth try. After that the result is empty, the same as when the call fails
    // (length 0).
    std::string buffer(MAX_PATH, '\0');
    for (int attempt = 0; attempt < 6; ++attempt) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

bool WindowsIs64Bit()
{
    // A 64-bit process only runs on 64-bit Windows; a 32-bit one has to ask.
    if constexpr (sizeof(void*) == 8) return true;
    return TOSInfo::IsWow64();
}

PhysicalMemory ReadPhysicalMemory()
{
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx needs dwLength set before the call. On failure both fields stay 0.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return {};
    return {static_cast<double>(status.ullTotalPhys), static_cast<double>(status.ullAvailPhys)};
}

std::string FindMsOfficePath(Notices& notices)
{
    const RegKey paths = RegKey::open(HKEY_LOCAL_MACHINE, kAppPathsKey, KEY_ALL_ACCESS);
    if (!paths.isOpen()) return {};
    // Subkey names are upper-cased before comparing, so "winword.exe" matches too. The first entry
    // whose file exists wins. An entry whose file is missing adds a notice and the search goes on
    // to later subkeys.
    for (const std::string& name : paths.subkeyNames()) {
        if (UpperText(name) != "WINWORD.EXE") continue;
        const RegKey word = RegKey::open(HKEY_LOCAL_MACHINE, std::string(kAppPathsKey) + "\\" + name, KEY_ALL_ACCESS);
        if (!word.isOpen() || !word.hasValue("Path")) continue;
        const std::string file = WordPathIn(word.readText("Path"));
        if (!FileExists(file)) {
            notices.push_back(FileMissingText(file));
            continue;
        }
        TEXEVersionData version;
        ReadEXEVersionData(file, version);
        return OfficeText(file, version.ProductName, version.ProductVersion);
    }
    return {};
}

const std::vector<GeneralRowSource>& GeneralRowSources()
{
    using enum GeneralRow;
    // A function-local static is built once, on the first call. Its order is the page order that
    // CollectGeneralInfo keeps.
    static const std::vector<GeneralRowSource> sources = {
        {Cpu, "CPU",
         [](Notices&) {
             const TcxCpu& cpu = TcxCpu::Instance();
             return CpuRowText(cpu.ProcessorName(0), cpu.ProcessorCount());
         }},
        {MotherBoard, "MotherBoard",
         [](Notices&) { return MotherBoardRowText(GetMotherBoardText(), GetBiosVersionText()); }},
        {Memory, "Memory",
         [](Notices&) {
             const PhysicalMemory memory = ReadPhysicalMemory();
             return MemoryRowText(memory.total, memory.available);
         }},
        {HardDiskBrand, "HardDisk Brand/Serial",
         [](Notices&) { return DiskRowText(GetDiskModel(0), GetDiskSerialNumber(0)); }},
        {HardDiskId, "HardDisk ID", [](Notices&) { return I_GetVolumeSerial(programFolder()); }},
        {OsNameVersion, "OS Name/Version",
         [](Notices& notices) {
             // The calls go into locals so they run in a fixed order, and with them the notices
             // each adds. Calls written directly as arguments would run in an unspecified order.
             // The same holds for the two-call lambdas below.
             const std::string product = I_GetWinSerial(3, notices);
             const bool windows64 = WindowsIs64Bit();
             const std::string version = I_GetWinSerial(4, notices);
             return OsRowText(product, windows64, version, I_GetWinSerial(5, notices));
         }},
        {ComputerName, "Computer Name", [](Notices&) { return I_GetSysInfo(3); }},
        {UserName, "USER Name",
         [](Notices&) {
             const std::string user = I_GetSysInfo(4);
             return UserRowText(user, I_IsAdministrator());
         }},
        {MacAddress, "Mac Address", [](Notices&) { return I_GetMacAddress(); }},
        {Ip, "IP",
         [](Notices&) {
             const std::string local = I_GetLocalIP();
             return IpRowText(local, I_GetLocalIPList());
         }},
        {NtfsShortFileName, "NTFS ShoftFilename", [](Notices&) { return I_GetSysInfo(15); }},
        {MsOfficePath, "MS-OFFICE Path", [](Notices& notices) { return FindMsOfficePath(notices); }},
        {RdpPort, "RDP Port",
         [](Notices&) {
             const std::string port = I_GetSysInfo(11);
             return RdpRowText(port, I_GetSysInfo(16));
         }},
        {LocalAppData, "LOCAL APPDATA", [](Notices&) { return I_GetSpecialFolder(11); }},
        {CommonAppData, "COMMON APPDATA", [](Notices&) { return I_GetSpecialFolder(12); }},
        {TempPath, "TEMP Path", [](Notices&) { return I_GetSysInfo(5); }},
        {UpTime, "Up Time", [](Notices&) { return I_GetWinUpTime(); }},
    };
    return sources;
}

InventoryRow GeneralFactRow(const GeneralFact& fact)
{
    // The caption takes the first column and the text the first sub-item. The last two sub-items
    // are empty, and the fact itself rides along with the row.
    return InventoryRow(ListRow{fact.caption, fact.text, "", ""}, {}, fact);
}

void CollectGeneralInfo(const RowSink& add)
{
    // The probes mostly wait (on WMI, the network, the registry) and do not depend on
    // one another: they run on a few threads in the multithreaded COM apartment, while the
    // rows are added here in their order as soon as each one and those before it are
    // known, each after the notices its probes gave.
    const std::vector<GeneralRowSource>& sources = GeneralRowSources();
    // Each slot is written only by the worker for index i. It is read back only by the in-order
    // callback for that same index, so no two threads share a slot.
    std::vector<std::string> texts(sources.size());
    std::vector<Notices> notices(sources.size());
    ParallelInOrder<WorkerComApartment>(
        sources.size(), WorkThreads(), [&](std::size_t i) { texts[i] = sources[i].text(notices[i]); },
        [&](std::size_t i) {
            // A row's notices are moved out to the sink before the row itself, so they appear just
            // above it.
            for (std::string& notice : notices[i]) add.notice(std::move(notice));
            add(GeneralFactRow(GeneralFact{sources[i].row, sources[i].caption, std::move(texts[i])}));
        });
}
