// The ZIP engine's two libraries, ZipDll.dll and UnzDll.dll, loaded at run time
// by full path. Each is held by one process-wide handle from its first use until the
// ZIP component that used it is destroyed.
#pragma once

#include <string>

#include "ziplibs/ZipDllApi.h"

struct ZipDllFunctions {
    zipdll::ZipDllExecFn exec = nullptr;
    zipdll::VersionFn version = nullptr;
};

struct UnzDllFunctions {
    zipdll::UnzDllExecFn exec = nullptr;
    zipdll::VersionFn version = nullptr;
};

// Load the library from dllDir (empty: the program's own folder) unless it is
// loaded already. Throw ZipException "Unable to load "ZipDll.dll"." (or UnzDll)
// when it cannot be loaded or lacks an export, and "Error - invalid version of
// ZipDll.dll or UnzDll.dll" when its version is below 160.
const ZipDllFunctions& LoadZipDll(const std::string& dllDir);
const UnzDllFunctions& LoadUnzDll(const std::string& dllDir);

bool ZipDllLoaded();
void UnloadZipDlls();
