#include "notepad/ZipDlls.h"

#include <windows.h>

#include "notepad/Zip.h"

namespace {

struct Library {
    const char* fileName;
    const char* execName;
    const char* versionName;
    HMODULE module = nullptr;
};

Library g_zip{"ZipDll.dll", "ZipDllExec", "GetZipDllVersion"};
Library g_unz{"UnzDll.dll", "UnzDllExec", "GetUnzDllVersion"};
ZipDllFunctions g_zipFunctions;
UnzDllFunctions g_unzFunctions;

// GetProcAddress gives a generic function pointer; the detour through void(*)() says the cast is meant.
template <typename Fn>
Fn procAddress(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

template <typename Functions>
void load(Library& library, Functions& functions, const std::string& dllDir)
{
    if (library.module) return;
    const std::string path = dllDir.empty() ? std::string(library.fileName) : dllDir + "\\" + library.fileName;
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path.c_str());
    SetErrorMode(previousMode);
    const std::string loadError = "Unable to load \"" + std::string(library.fileName) + "\".";
    if (!module) throw ZipException(loadError);
    Functions found;
    found.exec = procAddress<decltype(found.exec)>(module, library.execName);
    found.version = procAddress<decltype(found.version)>(module, library.versionName);
    if (!found.exec || !found.version) {
        FreeLibrary(module);
        throw ZipException(loadError);
    }
    if (found.version() < zipdll::kRequiredVersion) {
        FreeLibrary(module);
        throw ZipException("Error - invalid version of ZipDll.dll or UnzDll.dll");
    }
    library.module = module;
    functions = found;
}

void unload(Library& library)
{
    if (library.module) FreeLibrary(library.module);
    library.module = nullptr;
}

} // namespace

const ZipDllFunctions& LoadZipDll(const std::string& dllDir)
{
    load(g_zip, g_zipFunctions, dllDir);
    return g_zipFunctions;
}

const UnzDllFunctions& LoadUnzDll(const std::string& dllDir)
{
    load(g_unz, g_unzFunctions, dllDir);
    return g_unzFunctions;
}

bool ZipDllLoaded() { return g_zip.module != nullptr; }
bool UnzDllLoaded() { return g_unz.module != nullptr; }

void UnloadZipDlls()
{
    unload(g_zip);
    unload(g_unz);
    g_zipFunctions = {};
    g_unzFunctions = {};
}
