// The socket layer: loads "wsock32.dll" on first use, starts Windows Sockets 1.1
// once for the process and looks each entry point up by name. One lock guards
// loading, unloading and the count of calls under way, so the library is never
// released while a call through it runs.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

class ESocketException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's message for Code, then " (#Code)".
std::string SocketErrorText(unsigned long code);

// The entry point Name of the library, loading and starting it first where
// needed; an empty name only loads and starts it. Throws ESocketException
// when the library cannot be loaded or started or has no such entry.
FARPROC LoadSocketProc(const std::string& name);

// Cleans up and releases the library, unless a call through it is under way.
// The program calls it once at its end.
void UnloadSocketLibrary();

// For tests: whether the library is loaded, and the calls through it under way.
bool SocketLibraryLoaded();
int SocketLayerUsage();

// The local host's IPv4 addresses as the last address-list request found them.
std::vector<std::string> HostAddressList();
// Refills HostAddressList through the layer. Throws ESocketException
// "Winsock Get Host Name failed" or "Winsock Get Host Name: Invalid Hostname."
void RefreshHostAddressList();
