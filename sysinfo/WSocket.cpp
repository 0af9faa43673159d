// Before windows.h, which the layer's header brings in.
#include <winsock2.h>

#include "sysinfo/WSocket.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/UiHandles.h"
#include "platform/SystemError.h"

namespace {

constexpr const char* kLibraryName = "wsock32.dll";
constexpr WORD kVersion11 = 0x0101;

using Lock = std::lock_guard<std::recursive_mutex>;

struct SocketLayer {
    std::recursive_mutex lock; // recursive: loading looks up "WSAStartup" through the same routine
    UniqueModule library;
    std::map<std::string, FARPROC> procedures;
    WSADATA startupData{};
    int usage = 0;
    std::vector<std::string> hostAddresses;
};

SocketLayer& layer()
{
    static SocketLayer instance;
    return instance;
}

template <typename Function>
Function procedure(const std::string& name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(LoadSocketProc(name)));
}

// Counts a call through the layer while it runs, also when it raises.
class Usage {
public:
    Usage()
    {
        Lock lock(layer().lock);
        ++layer().usage;
    }
    Usage(const Usage&) = delete;
    Usage& operator=(const Usage&) = delete;
    ~Usage()
    {
        Lock lock(layer().lock);
        --layer().usage;
    }
};

template <typename Function, typename... Args>
auto callSocket(const char* name, Args&&... args)
{
    Usage usage;
    return procedure<Function>(name)(std::forward<Args>(args)...);
}

using StartupFunction = int(WSAAPI*)(WORD, LPWSADATA);
using CleanupFunction = int(WSAAPI*)();
using HostNameFunction = int(WSAAPI*)(char*, int);
using HostByNameFunction = hostent*(WSAAPI*)(const char*);
using NtoaFunction = char*(WSAAPI*)(in_addr);

} // namespace

std::string SocketErrorText(unsigned long code) { return SystemMessageText(code) + " (#" + std::to_string(code) + ")"; }

FARPROC LoadSocketProc(const std::string& name)
{
    SocketLayer& state = layer();
    Lock lock(state.lock);
    if (!state.library) {
        state.library.reset(LoadLibraryA(kLibraryName));
        if (!state.library) {
            throw ESocketException(std::string("Unable to load ") + kLibraryName + " - " +
                                   SocketErrorText(GetLastError()));
        }
        const int started = procedure<StartupFunction>("WSAStartup")(kVersion11, &state.startupData);
        if (started != 0) {
            // Not started: nothing to clean up, and the next use tries again.
            state.library.reset();
            state.procedures.clear();
            throw ESocketException(std::string("Winsock startup error ") + kLibraryName + " - " +
                                   SocketErrorText(static_cast<unsigned long>(started)));
        }
    }
    if (name.empty()) return nullptr;
    const auto known = state.procedures.find(name);
    if (known != state.procedures.end()) return known->second;
    const FARPROC entry = GetProcAddress(state.library.get(), name.c_str());
    if (!entry) {
        throw ESocketException("Procedure " + name + " not found in " + kLibraryName + " - " +
                               SocketErrorText(GetLastError()));
    }
    state.procedures.emplace(name, entry);
    return entry;
}

void UnloadSocketLibrary()
{
    SocketLayer& state = layer();
    Lock lock(state.lock);
    if (!state.library || state.usage != 0) return;
    const auto cleanup = state.procedures.find("WSACleanup");
    const FARPROC entry =
        cleanup != state.procedures.end() ? cleanup->second : GetProcAddress(state.library.get(), "WSACleanup");
    if (entry) reinterpret_cast<CleanupFunction>(reinterpret_cast<void (*)()>(entry))();
    state.library.reset();
    state.procedures.clear();
}

bool SocketLibraryLoaded()
{
    Lock lock(layer().lock);
    return static_cast<bool>(layer().library);
}

int SocketLayerUsage()
{
    Lock lock(layer().lock);
    return layer().usage;
}

std::vector<std::string> HostAddressList()
{
    Lock lock(layer().lock);
    return layer().hostAddresses;
}

void RefreshHostAddressList()
{
    // Made apart and put in under the lock: collectors refresh it from several threads.
    std::vector<std::string> list;
    char name[64] = {};
    if (callSocket<HostNameFunction>("gethostname", name, static_cast<int>(sizeof name)) != 0) {
        throw ESocketException("Winsock Get Host Name failed");
    }
    const size_t length = strnlen(name, sizeof name);
    if (length < 1 || length > 256 || length == sizeof name) {
        throw ESocketException("Winsock Get Host Name: Invalid Hostname.");
    }
    const hostent* host = callSocket<HostByNameFunction>("gethostbyname", name);
    if (host && host->h_addrtype == AF_INET && host->h_length == 4) {
        for (char** address = host->h_addr_list; *address; ++address) {
            in_addr value;
            memcpy(&value, *address, sizeof value);
            list.push_back(callSocket<NtoaFunction>("inet_ntoa", value));
        }
    }
    Lock lock(layer().lock);
    layer().hostAddresses = std::move(list);
}
