/*
 * Loads ZipDll.dll and UnzDll.dll by full path on first request, checks their two exports and
 * their version, and keeps each module and its function table in namespace-scope globals until
 * UnloadZipDlls. LoadZipDll and LoadUnzDll share the template load. It fills a local table and
 * commits the module and the table only after every check has passed. UnloadZipDlls frees both
 * modules and clears the tables, so pointers copied from a table before then must not be called
 * afterwards.
 */
#include "notepad/ZipDlls.h"

#include <windows.h>

#include "notepad/Zip.h"
#include "platform/DllSearch.h"
#include "platform/FullPath.h"
#include "platform/QuietErrorMode.h"
#include "platform/UiHandles.h"

namespace {

struct Library {
    const char* fileName;
    const char* execName;
    const char* versionName;
    UniqueModule module;
};

Library g_zip{"ZipDll.dll", "ZipDllExec", "GetZipDllVersion", {}};
Library g_unz{"UnzDll.dll", "UnzDllExec", "GetUnzDllVersion", {}};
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
    // A module already held is kept. A later call, even one with another dllDir, returns the table
    // found the first time.
    if (library.module) return;
    // By full path, never by search: a copy in the current folder or on PATH is never taken.
    const std::string folder = dllDir.empty() ? ProgramFolder() : FullPathName(dllDir);
    const std::string path = folder + "\\" + library.fileName;
    UniqueModule module;
    {
        const QuietErrorMode quiet;
        module.reset(LoadLibraryA(path.c_str()));
    }
    const std::string loadError = "Unable to load \"" + std::string(library.fileName) + "\".";
    if (!module) throw ZipException(loadError);
    Functions found;
    found.exec = procAddress<decltype(found.exec)>(module.get(), library.execName);
    found.version = procAddress<decltype(found.version)>(module.get(), library.versionName);
    // On a missing export, or on the version check below throwing, library.module and functions
    // stay untouched. ZipDllLoaded then stays false and the next call tries again.
    if (!found.exec || !found.version) throw ZipException(loadError);
    // The version is read by calling into the freshly loaded library itself.
    if (found.version() < zipdll::kRequiredVersion)
        throw ZipException("Error - invalid version of ZipDll.dll or UnzDll.dll");
    library.module = std::move(module);
    functions = found;
}

void unload(Library& library) { library.module.reset(); }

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

// Looks only at the zip library: UnzDll loaded on its own leaves this false.
bool ZipDllLoaded() { return static_cast<bool>(g_zip.module); }

void UnloadZipDlls()
{
    unload(g_zip);
    unload(g_unz);
    // Cleared tables hold null pointers, not addresses into the freed modules.
    g_zipFunctions = {};
    g_unzFunctions = {};
}
