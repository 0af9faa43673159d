// Times ZipDll.dll and UnzDll.dll on a folder: ZipBench FOLDER ARCHIVE LEVEL PASSWORD [test-only-archive]
// Prints "add SECONDS BYTES" and "test SECONDS ENTRIES" lines for bench/zip_bench.sh.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ziplibs/ZipDllApi.h"

namespace {

// Counts library messages at error level or above. It is never reset, so the test line's "ERRORS"
// also covers errors met during the add that ran before it.
int g_errors = 0;

int ZIPDLL_CALL callback(zipdll::CallbackRecord* record)
{
    // Only the low byte of the message number is compared with kErrorFormat. Lower levels pass
    // silently, and only error-level text goes to stderr.
    if (record->code == zipdll::kMessage && (record->number & 0xFF) >= zipdll::kErrorFormat) {
        std::fprintf(stderr, "library: %s\n", record->text);
        ++g_errors;
    }
    // Every message answers kContinue, so the library never stops early because of this callback.
    return zipdll::kContinue;
}

template <typename Fn>
Fn procAddress(HMODULE module, const char* name)
{
    // The exported address is cast through a plain function-pointer type before the final type. A
    // missing export gives null.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

double seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // This is the counter divided by its frequency, in seconds from an arbitrary origin, so only
    // differences between two calls mean anything.
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int test(zipdll::UnzDllExecFn exec, const std::string& archive, const std::string& password)
{
    zipdll::TestCommand command{};
    command.version = zipdll::kInterfaceVersion;
    command.callback = callback;
    command.password = password.c_str();
    command.testOnly = zipdll::kTrue;
    command.progress = zipdll::kTrue;
    command.archive = archive.c_str();
    command.messageLevel = 3;
    command.recordCheck = zipdll::kRecordCheck;
    const double start = seconds();
    // The library's return value is taken as the entry count. Callers treat more than zero as a
    // passing test.
    const int entries = exec(&command);
    std::printf("test %.3f %d %s\n", seconds() - start, entries, g_errors ? "ERRORS" : "ok");
    return entries;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: ZipBench FOLDER ARCHIVE LEVEL PASSWORD [ARCHIVE-TO-TEST-ONLY]\n");
        return 2;
    }
    HMODULE zipDll = LoadLibraryA("ZipDll.dll");
    HMODULE unzDll = LoadLibraryA("UnzDll.dll");
    if (!zipDll || !unzDll) return 1;
    auto zipExec = procAddress<zipdll::ZipDllExecFn>(zipDll, "ZipDllExec");
    auto unzExec = procAddress<zipdll::UnzDllExecFn>(unzDll, "UnzDllExec");
    const std::string folder = argv[1], archive = argv[2], password = argv[4];
    // A fifth argument only tests that archive. The exit code is 0 only when it reports at least
    // one entry.
    if (argc > 5) return test(unzExec, argv[5], password) > 0 ? 0 : 1;

    // The archive is removed first, so the reported size comes from this run's add alone.
    DeleteFileA(archive.c_str());
    zipdll::AddFileSpec spec{};
    spec.spec = folder.c_str();
    zipdll::AddCommand add{};
    add.version = zipdll::kInterfaceVersion;
    add.callback = callback;
    add.password = password.c_str();
    add.encrypt = zipdll::kTrue;
    add.noFolderEntries = zipdll::kFalse;
    add.progress = zipdll::kTrue;
    add.level = std::atoi(argv[3]);
    add.recurse = -1;
    add.add = zipdll::kTrue;
    add.specCount = 1;
    add.archive = archive.c_str();
    add.specs = &spec;
    add.recordCheck = zipdll::kRecordCheck;
    const double start = seconds();
    const int added = zipExec(&add);
    const double elapsed = seconds() - start;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(archive.c_str(), GetFileExInfoStandard, &data);
    // The size joins both halves: high 1 and low 5 give 4294967301. If the attribute read fails,
    // data stays zeroed and 0 is printed.
    std::printf("add %.3f %llu %d\n", elapsed,
                (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, added);
    // Short-circuit means the new archive is tested only when the add returned more than zero.
    return added > 0 && test(unzExec, archive, password) > 0 ? 0 : 1;
}
