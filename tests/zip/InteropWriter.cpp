// Writes archives with ZipDll.dll for the outside readers (Info-ZIP unzip,
// 7-Zip, Python's zipfile) to check: {stored, deflated} x {no password,
// password, AES-256} x {0 B, 1 B, 1 MiB}, folder trees, names in the OEM code
// page and in UTF-8, and files large enough to be deflated in blocks on
// several threads (alone, many small, a mix). Each is tested with UnzDll.dll
// first. The list of what each archive holds goes to manifest.txt.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "WinTestUtil.h"
#include "ziplibs/ZipDllApi.h"

namespace {

// Counts library messages at error level or above. make resets it before the add, so after the
// test it covers both calls of one archive.
int g_errors = 0;

// Only message records are counted, by the low byte of their number. The callback always answers
// kContinue, so no message stops the library.
int ZIPDLL_CALL callback(zipdll::CallbackRecord* record)
{
    if (record->code == zipdll::kMessage) {
        std::fprintf(stderr, "  library: %s\n", record->text);
        if ((record->number & 0xFF) >= zipdll::kErrorFormat) ++g_errors;
    }
    return zipdll::kContinue;
}

template <typename Fn>
Fn procAddress(HMODULE module, const char* name)
{
    // The cast passes through a plain function pointer type to turn the FARPROC into the typed
    // entry point.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

int main()
{
    const std::string exe = ziptest::ExeDir();
    HMODULE zipDll = LoadLibraryA((exe + "\\ZipDll.dll").c_str());
    HMODULE unzDll = LoadLibraryA((exe + "\\UnzDll.dll").c_str());
    if (!zipDll || !unzDll) {
        std::fprintf(stderr, "cannot load the libraries\n");
        return 1;
    }
    auto zipExec = procAddress<zipdll::ZipDllExecFn>(zipDll, "ZipDllExec");
    auto unzExec = procAddress<zipdll::UnzDllExecFn>(unzDll, "UnzDllExec");

    // Archives go to zip_interop beside the executable's folder. ours is deleted and made again on
    // every run, so no archive or manifest line from an earlier run is left.
    const std::string root = exe + "\\..\\zip_interop";
    CreateDirectoryA(root.c_str(), nullptr);
    const std::string ours = root + "\\ours";
    ziptest::DeleteTree(ours);
    CreateDirectoryA(ours.c_str(), nullptr);
    CreateDirectoryA((ours + "\\src").c_str(), nullptr);
    CreateDirectoryA((ours + "\\src\\tree").c_str(), nullptr);
    CreateDirectoryA((ours + "\\src\\tree\\deeper").c_str(), nullptr);
    const struct {
        const char* name;
        std::string data;
    } sources[] = {
        {"empty.txt", ""},
        {"one.txt", "Z"},
        {"mib.txt", ziptest::TextData(1 << 20, 3)},
        {"tree\\notes.txt", ziptest::TextData(70000, 4)},
        {"tree\\noise.bin", ziptest::NoiseData(90000, 5)},
        {"tree\\deeper\\small.txt", "small"},
        {"Bericht-\xe4\xdf.txt", "names outside ASCII go in the OEM code page"},
        {"Rechnung 5\x80.txt", "a name the OEM code page cannot write goes in UTF-8"},
    };
    // Names with backslashes rely on the tree and tree\deeper folders made just above.
    for (const auto& s : sources) ziptest::WriteFile(ours + "\\src\\" + s.name, s.data);
    // Large files cross many blocks; text after noise shows that each block is primed with what precedes it.
    const std::string big =
        ziptest::TextData(3 << 20, 11) + ziptest::NoiseData(1 << 20, 12) + ziptest::TextData(3 << 20, 13);
    ziptest::WriteFile(ours + "\\src\\big.txt", big);
    CreateDirectoryA((ours + "\\src\\many").c_str(), nullptr);
    CreateDirectoryA((ours + "\\src\\mix").c_str(), nullptr);
    std::vector<std::pair<std::string, std::string>> many, mix;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "file" + std::to_string(100 + i) + ".txt";
        // File i holds i*2500+1 bytes of text with seed i, so sizes run from 1 to 97501. Each pair
        // gives the name inside the archive and the source path below ours, with forward slashes.
        ziptest::WriteFile(ours + "\\src\\many\\" + name, ziptest::TextData(static_cast<std::size_t>(i) * 2500 + 1, i));
        many.emplace_back("many/" + name, "src/many/" + name);
    }
    const struct {
        const char* name;
        std::string data;
    } mixed[] = {
        {"a-small.txt", ziptest::TextData(5000, 21)},     {"b-large.txt", ziptest::TextData((5 << 20) + 77, 22)},
        {"c-small.bin", ziptest::NoiseData(3000, 23)},    {"d-noise.bin", ziptest::NoiseData(3 << 20, 24)},
        {"e-medium.txt", ziptest::TextData(1 << 20, 25)}, {"f-large.txt", ziptest::TextData(3 << 20, 26)},
    };
    for (const auto& m : mixed) {
        ziptest::WriteFile(ours + "\\src\\mix\\" + m.name, m.data);
        mix.emplace_back(std::string("mix/") + m.name, std::string("src/mix/") + m.name);
    }

    std::ofstream manifest(ours + "\\manifest.txt", std::ios::binary);
    int failures = 0, made = 0;
    // Adds one spec to a new archive, tests it with UnzDll using the same password, prints the
    // result and writes manifest lines. An archive passes only when something was added, the test
    // count equals the add count, and neither call reported an error message.
    auto make = [&](const std::string& archiveName, int level, const std::string& password, const std::string& spec,
                    bool recurse, const std::vector<std::pair<std::string, std::string>>& expected,
                    zipdll::Encryption encryption = zipdll::kEncryptTraditional) {
        const std::string archive = ours + "\\" + archiveName;
        zipdll::AddFileSpec file{};
        file.spec = spec.c_str();
        zipdll::AddCommand add{};
        add.version = zipdll::kInterfaceVersion;
        add.callback = callback;
        // An empty password means no encryption. The encryption argument then has no effect, and
        // the manifest records "none".
        add.password = password.empty() ? nullptr : password.c_str();
        add.encrypt = password.empty() ? zipdll::kFalse : zipdll::kTrue;
        // Recursing adds folder entries and relative paths and recurses without limit (-1).
        // Otherwise only the file name is stored, with no folder entries.
        add.noFolderEntries = recurse ? zipdll::kFalse : zipdll::kTrue;
        add.progress = zipdll::kTrue;
        add.level = level;
        add.namesOnly = recurse ? zipdll::kFalse : zipdll::kTrue;
        add.recurse = static_cast<std::int16_t>(recurse ? -1 : 0);
        add.add = zipdll::kTrue;
        add.specCount = 1;
        add.archive = archive.c_str();
        add.specs = &file;
        add.encryption = encryption;
        add.recordCheck = zipdll::kRecordCheck;
        g_errors = 0;
        const int added = zipExec(&add);
        ++made;

        zipdll::TestCommand test{};
        test.version = zipdll::kInterfaceVersion;
        test.callback = callback;
        // The test reuses the add command's pointer, which stays valid because password outlives
        // both calls.
        test.password = add.password;
        test.testOnly = zipdll::kTrue;
        test.archive = archive.c_str();
        test.messageLevel = 3;
        test.recordCheck = zipdll::kRecordCheck;
        const int tested = unzExec(&test);
        const bool ok = added > 0 && tested == added && g_errors == 0;
        std::printf("%-28s added %d, tested %d: %s\n", archiveName.c_str(), added, tested, ok ? "ok" : "FAILED");
        if (!ok) ++failures;
        ++made;
        const char* scheme = password.empty() ? "none" : encryption == zipdll::kEncryptAes256 ? "aes" : "zipcrypto";
        // Each line is tab-separated: archive, password, entry, source, scheme. Folder entries
        // have an empty source.
        for (const auto& [entry, source] : expected)
            manifest << archiveName << '\t' << password << '\t' << entry << '\t' << source << '\t' << scheme << '\n';
    };

    // 2 levels x 2 passwords x 3 files give 12 archives. An AES copy follows only when a password
    // is set, which adds 6 more.
    for (int level : {0, 9})
        for (const std::string password : {"", "Inter-Op 7"})
            for (const char* file : {"empty.txt", "one.txt", "mib.txt"}) {
                const std::string name = std::string(level ? "deflated" : "stored") + "-" +
                                         (password.empty() ? "plain" : "password") + "-" + file + ".zip";
                make(name, level, password, ours + "\\src\\" + file, false, {{file, std::string("src/") + file}});
                if (password.empty()) continue;
                make(std::string(level ? "deflated" : "stored") + "-aes-" + file + ".zip", level, password,
                     ours + "\\src\\" + file, false, {{file, std::string("src/") + file}}, zipdll::kEncryptAes256);
            }
    // Folder entries are listed with a trailing slash and no source, as recursion stores them.
    make("tree-aes.zip", 6, "tree pass", ours + "\\src\\tree", true,
         {{"tree/", ""},
          {"tree/noise.bin", "src/tree/noise.bin"},
          {"tree/notes.txt", "src/tree/notes.txt"},
          {"tree/deeper/", ""},
          {"tree/deeper/small.txt", "src/tree/deeper/small.txt"}},
         zipdll::kEncryptAes256);
    make("tree-password.zip", 6, "tree pass", ours + "\\src\\tree", true,
         {{"tree/", ""},
          {"tree/noise.bin", "src/tree/noise.bin"},
          {"tree/notes.txt", "src/tree/notes.txt"},
          {"tree/deeper/", ""},
          {"tree/deeper/small.txt", "src/tree/deeper/small.txt"}});
    // A name outside ASCII (ANSI code page 1252 here): stored in the OEM code page, which readers assume.
    make("oem-name.zip", 6, "", ours + "\\src\\Bericht-\xe4\xdf.txt", false,
         {{"Bericht-\xe4\xdf.txt", "src/Bericht-\xe4\xdf.txt"}});
    // A name the OEM code page cannot write (the euro sign): in UTF-8, flagged.
    for (const bool aes : {false, true})
        make(aes ? "utf8-name-aes.zip" : "utf8-name.zip", 6, aes ? "Euro pass" : "", ours + "\\src\\Rechnung 5\x80.txt",
             false, {{"Rechnung 5\x80.txt", "src/Rechnung 5\x80.txt"}},
             aes ? zipdll::kEncryptAes256 : zipdll::kEncryptTraditional);
    // The plain archive uses level 1 and the password one uses level 6, so block deflate runs at
    // two levels.
    for (const std::string password : {"", "Blocks 9"})
        make(std::string("blocks-large-") + (password.empty() ? "plain" : "password") + ".zip",
             password.empty() ? 1 : 6, password, ours + "\\src\\big.txt", false, {{"big.txt", "src/big.txt"}});
    // The folder itself is listed first, ahead of the 40 files.
    many.insert(many.begin(), {"many/", ""});
    make("blocks-many.zip", 6, "many small", ours + "\\src\\many", true, many);
    mix.insert(mix.begin(), {"mix/", ""});
    make("blocks-mix.zip", 6, "mixed", ours + "\\src\\mix", true, mix);
    FreeLibrary(zipDll);
    FreeLibrary(unzDll);
    std::printf("%d passed, %d failed\n", made - failures, failures);
    return failures == 0 ? 0 : 1;
}
