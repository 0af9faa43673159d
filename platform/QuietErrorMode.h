// Suppresses the system's critical-error boxes (no disk, drive not ready) for
// the lifetime of the object; the previous error mode comes back afterwards.
#pragma once

#include <windows.h>

class QuietErrorMode {
public:
    QuietErrorMode() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;
    ~QuietErrorMode() { SetErrorMode(previous_); }

private:
    UINT previous_;
};
