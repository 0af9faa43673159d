#include "sysinfo/GeneralInfo.h"

#include <windows.h>

#include "inventory/Drives.h"
#include "inventory/FileVersion.h"
#include "platform/ComPtr.h"
#include "platform/ParallelFor.h"
#include "platform/RegKey.h"
#include "sysinfo/Cpu.h"
#include "sysinfo/GeneralTexts.h"
#include "sysinfo/NetworkInfo.h"
#include "sysinfo/SystemProbes.h"
#include "sysinfo/WinVersion.h"
#include "sysinfo/Wmi.h"
#include "tools/TextUtils.h"
#include "tools/Utils.h"

namespace {

constexpr const char* kAppPathsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

std::string programFolder()
{
    const std::string path = ProgramFilePath();
    const size_t end = path.find_last_of("\\/");
    return end == std::string::npos ? path : path.substr(0, end + 1);
}

} // namespace

std::string ProgramFilePath()
{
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
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return {};
    return {static_cast<double>(status.ullTotalPhys), static_cast<double>(status.ullAvailPhys)};
}

std::string FindMsOfficePath(MissingFiles& missing)
{
    const RegKey paths = RegKey::open(HKEY_LOCAL_MACHINE, kAppPathsKey, KEY_ALL_ACCESS);
    if (!paths.isOpen()) return {};
    for (const std::string& name : paths.subkeyNames()) {
        if (UpperText(name) != "WINWORD.EXE") continue;
        const RegKey word = RegKey::open(HKEY_LOCAL_MACHINE, std::string(kAppPathsKey) + "\\" + name, KEY_ALL_ACCESS);
        if (!word.isOpen() || !word.hasValue("Path")) continue;
        const std::string file = WordPathIn(word.readText("Path"));
        if (!I_FileExists(file, false)) {
            missing.push_back(file);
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
    static const std::vector<GeneralRowSource> sources = {
        {"CPU",
         [](MissingFiles&) {
             const TcxCpu& cpu = TcxCpu::Instance();
             return CpuRowText(cpu.ProcessorName(0), cpu.ProcessorCount());
         }},
        {"MotherBoard", [](MissingFiles&) { return MotherBoardRowText(GetMotherBoardText(), GetBiosVersionText()); }},
        {"Memory",
         [](MissingFiles&) {
             const PhysicalMemory memory = ReadPhysicalMemory();
             return MemoryRowText(memory.total, memory.available);
         }},
        {"HardDisk Brand/Serial", [](MissingFiles&) { return DiskRowText(GetDiskModel(0), GetDiskSerialNumber(0)); }},
        {"HardDisk ID", [](MissingFiles&) { return I_GetVolumeSerial(programFolder()); }},
        {"OS Name/Version",
         [](MissingFiles&) {
             const std::string product = I_GetWinSerial(3);
             const bool windows64 = WindowsIs64Bit();
             const std::string version = I_GetWinSerial(4);
             return OsRowText(product, windows64, version, I_GetWinSerial(5));
         },
         true},
        {"Computer Name", [](MissingFiles&) { return I_GetSysInfo(3); }},
        {"USER Name",
         [](MissingFiles&) {
             const std::string user = I_GetSysInfo(4);
             return UserRowText(user, I_IsAdministrator());
         }},
        {"Mac Address", [](MissingFiles&) { return I_GetMacAddress(); }},
        {"IP",
         [](MissingFiles&) {
             const std::string local = I_GetLocalIP();
             return IpRowText(local, I_GetLocalIPList());
         }},
        {"NTFS ShoftFilename", [](MissingFiles&) { return I_GetSysInfo(15); }},
        {"MS-OFFICE Path", [](MissingFiles& missing) { return FindMsOfficePath(missing); }},
        {"RDP Port",
         [](MissingFiles&) {
             const std::string port = I_GetSysInfo(11);
             return RdpRowText(port, I_GetSysInfo(16));
         }},
        {"LOCAL APPDATA", [](MissingFiles&) { return I_GetSpecialFolder(11); }},
        {"COMMON APPDATA", [](MissingFiles&) { return I_GetSpecialFolder(12); }},
        {"TEMP Path", [](MissingFiles&) { return I_GetSysInfo(5); }},
        {"Up Time", [](MissingFiles&) { return I_GetWinUpTime(); }},
    };
    return sources;
}

void CollectGeneralInfo(const RowSink& add, const std::function<void(const std::string& file)>& missing)
{
    // The probes mostly wait (on WMI, the network, the registry) and do not depend on
    // one another: they run on a few threads, each in its own COM apartment, while the
    // rows are added here in their order as soon as each one and those before it are
    // known. A probe that may show a box runs here, at its turn.
    const std::vector<GeneralRowSource>& sources = GeneralRowSources();
    std::vector<std::string> texts(sources.size());
    std::vector<MissingFiles> missingFiles(sources.size());
    ParallelInOrder<ComApartment>(
        sources.size(), WorkThreads(),
        [&](std::size_t i) {
            if (!sources[i].mayShowBox) texts[i] = sources[i].text(missingFiles[i]);
        },
        [&](std::size_t i) {
            if (sources[i].mayShowBox) texts[i] = sources[i].text(missingFiles[i]);
            if (missing)
                for (const std::string& file : missingFiles[i]) missing(file);
            add(ListRow{sources[i].caption, std::move(texts[i]), "", ""});
        });
}

ListRows CollectGeneralInfo()
{
    return CollectRows([](const RowSink& add) { CollectGeneralInfo(add); });
}
