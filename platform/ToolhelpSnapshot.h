// A tool-help snapshot that closes itself, walked entry by entry.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include "platform/UniqueHandle.h"

class ToolhelpSnapshot {
public:
    // Every running process.
    static ToolhelpSnapshot Processes() { return ToolhelpSnapshot(TH32CS_SNAPPROCESS, 0); }
    // The modules of one process, the executable first. (Asking for everything
    // of the process gives the same modules, after walking its threads and heaps.)
    static ToolhelpSnapshot ModulesOf(DWORD processId) { return ToolhelpSnapshot(TH32CS_SNAPMODULE, processId); }

    // False when the system gave no snapshot (a protected process, one of
    // another bitness, or one that has ended).
    bool valid() const { return handle_.valid(); }

    // Each call gives the next entry; false at the end.
    bool nextProcess(PROCESSENTRY32& entry)
    {
        entry.dwSize = sizeof entry;
        return step(firstProcess_, Process32First, Process32Next, entry);
    }
    bool nextModule(MODULEENTRY32& entry)
    {
        entry.dwSize = sizeof entry;
        return step(firstModule_, Module32First, Module32Next, entry);
    }

private:
    ToolhelpSnapshot(DWORD flags, DWORD processId) : handle_(CreateToolhelp32Snapshot(flags, processId)) {}

    template <typename Entry>
    bool step(bool& first, BOOL(WINAPI* firstFn)(HANDLE, Entry*), BOOL(WINAPI* nextFn)(HANDLE, Entry*), Entry& entry)
    {
        if (!valid()) return false;
        const bool wasFirst = first;
        first = false;
        return (wasFirst ? firstFn : nextFn)(handle_.get(), &entry) != FALSE;
    }

    UniqueHandle handle_;
    bool firstProcess_ = true;
    bool firstModule_ = true;
};
