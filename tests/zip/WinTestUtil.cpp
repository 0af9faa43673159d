/*
 * Folder and file helpers for the ZIP tests, using the narrow Windows calls. ScratchDir, and the
 * interop writer, clear a folder with DeleteTree before making it again. WriteTree makes each
 * parent folder of a relative path before writing through WriteFile. TextData and NoiseData seed
 * mt19937, so one seed always gives the same bytes.
 */
#include "WinTestUtil.h"

#include "platform/UniqueHandle.h"

#include <fstream>
#include <iterator>
#include <random>

namespace ziptest {

std::string ExeDir()
{
    // The buffer is four times MAX_PATH. Cutting at the last backslash leaves the folder with no
    // trailing backslash.
    std::vector<char> buffer(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::string path(buffer.data(), length);
    return path.substr(0, path.find_last_of('\\'));
}

std::string ScratchDir(const std::string& name)
{
    char temp[MAX_PATH + 1] = {};
    // GetTempPathA's path ends in a backslash, so the name is appended directly.
    GetTempPathA(sizeof temp, temp);
    const std::string dir = std::string(temp) + "ziptest_" + name;
    DeleteTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteTree(const std::string& root, const std::vector<TreeFile>& files)
{
    CreateDirectoryA(root.c_str(), nullptr);
    for (const TreeFile& file : files) {
        for (std::size_t slash = file.path.find('\\'); slash != std::string::npos;
             slash = file.path.find('\\', slash + 1))
            CreateDirectoryA((root + "\\" + file.path.substr(0, slash)).c_str(), nullptr);
        WriteFile(root + "\\" + file.path, file.bytes);
    }
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void DeleteTree(const std::string& path)
{
    WIN32_FIND_DATAA data;
    if (UniqueFindHandle find(FindFirstFileA((path + "\\*").c_str(), &data)); find) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            // Attributes are cleared first so that read-only files and folders can still be
            // removed.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(find.get(), &data));
    }
    // The folder itself is removed only after its contents, which the recursion above empties
    // first.
    RemoveDirectoryA(path.c_str());
}

bool NoFileMatches(const std::string& mask)
{
    WIN32_FIND_DATAA data;
    return !UniqueFindHandle(FindFirstFileA(mask.c_str(), &data));
}

std::string TextData(std::size_t n, unsigned seed)
{
    static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta ", "report ", "line\r\n",  "Windows ",
                                        "INFO ",  "zip ",  "42 ",    "value ", "key=",    "C:\\Data\\"};
    std::mt19937 random(seed);
    std::string out;
    out.reserve(n + 16);
    while (out.size() < n) out += words[random() % (sizeof words / sizeof *words)];
    out.resize(n);
    return out;
}

std::string NoiseData(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(n, '\0');
    // Each byte is the low 8 bits of one 32-bit draw.
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

} // namespace ziptest
