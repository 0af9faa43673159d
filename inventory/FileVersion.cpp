#include "inventory/FileVersion.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kTypeNameLimit = 80;
// Nearly every version resource fits this buffer with the room the ANSI queries
// use beside it, so most files are opened once instead of twice.
constexpr DWORD kUsualResourceRoom = 16 * 1024;

// The version resource of a file, read whole; empty when the file has none.
class VersionResource {
public:
    explicit VersionResource(const std::string& fileName)
    {
        bytes_.assign(kUsualResourceRoom, 0);
        if (!GetFileVersionInfoA(fileName.c_str(), 0, kUsualResourceRoom, bytes_.data())) {
            bytes_.clear();
            return;
        }
        // The resource starts with its own length; a buffer of three times that
        // is more than the size query ever asks for.
        WORD length = 0;
        std::memcpy(&length, bytes_.data(), sizeof length);
        if (length > 0 && 3u * length + 16 <= kUsualResourceRoom) return;

        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &ignored);
        bytes_.assign(size, 0);
        if (size == 0 || !GetFileVersionInfoA(fileName.c_str(), 0, size, bytes_.data())) bytes_.clear();
    }

    bool empty() const { return bytes_.empty(); }

    // The value at Path with its length, or nothing.
    std::pair<const void*, UINT> query(const std::string& path) const
    {
        void* value = nullptr;
        UINT length = 0;
        if (empty() || !VerQueryValueA(bytes_.data(), path.c_str(), &value, &length) || !value) return {nullptr, 0};
        return {value, length};
    }

    // A string value up to its terminating zero, never read past the resource.
    bool queryText(const std::string& path, std::string& text) const
    {
        const auto [value, length] = query(path);
        if (!value) return false;
        const char* begin = static_cast<const char*>(value);
        const char* end = bytes_.data() + bytes_.size();
        const size_t limit = begin >= bytes_.data() && begin < end ? static_cast<size_t>(end - begin) : length;
        text.assign(begin, strnlen(begin, limit));
        return true;
    }

private:
    std::vector<char> bytes_;
};

} // namespace

std::string FileTypeText(const VS_FIXEDFILEINFO& fixed) { return FileTypeText(fixed.dwFileType, fixed.dwFileSubtype); }

void ReadEXEVersionData(const std::string& fileName, TEXEVersionData& data)
{
    const VersionResource resource(fileName);
    const auto [translations, length] = resource.query("\\VarFileInfo\\Translation\\");
    if (!translations || length < 2 * sizeof(WORD)) return;
    WORD first[2];
    std::memcpy(first, translations, sizeof first);
    const std::string table = "\\StringFileInfo\\" + TranslationText(first[0], first[1]);

    const std::pair<const char*, std::string*> keys[] = {
        {"\\CompanyName", &data.CompanyName},           {"\\FileDescription", &data.FileDescription},
        {"\\FileVersion", &data.FileVersion},           {"\\InternalName", &data.InternalName},
        {"\\LegalCopyright", &data.LegalCopyright},     {"\\LegalTrademarks", &data.LegalTrademarks},
        {"\\OriginalFileName", &data.OriginalFileName}, {"\\ProductName", &data.ProductName},
        {"\\ProductVersion", &data.ProductVersion},     {"\\Comments", &data.Comments},
        {"\\PrivateBuild", &data.PrivateBuild},         {"\\SpecialBuild", &data.SpecialBuild},
    };
    for (const auto& [key, field] : keys) resource.queryText(table + key, *field);
}

void ReadFileVersionInfo(const std::string& fileName, TFileVersionInfo& info)
{
    info = TFileVersionInfo{};
    if (fileName.empty()) return; // the shell would describe the current folder
    SHFILEINFOA shell{};
    // An answer about the type name also says that the file is there and
    // accessible; only without one is the shell asked that alone.
    if (SHGetFileInfoA(fileName.c_str(), 0, &shell, sizeof shell, SHGFI_TYPENAME))
        info.TypeName.assign(shell.szTypeName,
                             strnlen(shell.szTypeName, std::min(kTypeNameLimit, sizeof shell.szTypeName)));
    else if (!SHGetFileInfoA(fileName.c_str(), 0, &shell, sizeof shell, 0))
        return;
    std::string typeName = std::move(info.TypeName);
    ReadFileVersionResource(fileName, info);
    info.TypeName = std::move(typeName);
}

void ReadFileVersionResource(const std::string& fileName, TFileVersionInfo& info)
{
    info = TFileVersionInfo{};
    if (fileName.empty()) return;
    const VersionResource resource(fileName);
    if (resource.empty()) return;
    // Passed as spelled here; how they match the file's keys is the version facility's matter.
    const std::pair<const char*, std::string*> keys[] = {
        {"CompanyName", &info.CompanyName},           {"FileDescription", &info.FileDescription},
        {"FileVersion", &info.FileVersion},           {"InternalName", &info.InternalName},
        {"LegalCopyRight", &info.LegalCopyright},     {"LegalTradeMarks", &info.LegalTrademarks},
        {"OriginalFileName", &info.OriginalFileName}, {"ProductName", &info.ProductName},
        {"ProductVersion", &info.ProductVersion},     {"Comments", &info.Comments},
        {"SpecialBuild", &info.SpecialBuild},         {"PrivateBuild", &info.PrivateBuild},
    };
    for (const auto& [key, field] : keys) resource.queryText(std::string("\\StringFileInfo\\040904E4\\") + key, *field);

    const auto [fixedPart, length] = resource.query("\\");
    if (!fixedPart || length < sizeof(VS_FIXEDFILEINFO)) return;
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, fixedPart, sizeof fixed);
    const VersionFlags flags = VersionFlagsOf(fixed.dwFileFlags, fixed.dwFileFlagsMask);
    info.IsDebug = flags.isDebug;
    info.IsPreRelease = flags.isPreRelease;
    info.IsInfoInferred = flags.isInfoInferred;
    info.IsPrivateBuild = flags.isPrivateBuild;
    info.IsPatched = flags.isPatched;
    info.IsSpecialBuild = flags.isSpecialBuild;
    info.FileType = FileTypeText(fixed);
}
