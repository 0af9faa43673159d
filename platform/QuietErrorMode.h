// Suppresses the system's error boxes (no disk, drive not ready, a library or
// file that cannot be opened) for the lifetime of the object; the previous
// error mode comes back afterwards. The program's one error-mode guard.
#pragma once

#include <windows.h>

class [[nodiscard]] QuietErrorMode {
public:
    QuietErrorMode() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;
    ~QuietErrorMode() { SetErrorMode(previous_); }

private:
    UINT previous_;
};
