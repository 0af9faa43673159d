// ZipDll.dll: creates or updates a ZIP archive from files and folders.
//
// The new archive is written to a temporary file beside the old one and takes
// its place only when complete, so an error or a cancel leaves the archive as it
// was. Small files are compressed whole by worker threads while the calling
// thread writes and answers the callback; larger ones are read by the calling
// thread and deflated in blocks on every core (format/BlockDeflate.h).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/FullPath.h"
#include "platform/UniqueHandle.h"
#include "ziplibs/CngAes.h"
#include "ziplibs/EncoderPool.h"
#include "ziplibs/WinFiles.h"
#include "ziplibs/ZipDllApi.h"
#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipWriter.h"

using namespace ziplib;

namespace {

// Larger files are deflated in blocks as they are written, not held in memory whole.
constexpr std::uint64_t kParallelLimit = 2 * zipfmt::kDeflateBlockSize;

// One file or folder found for a file spec: addSource fills it from the directory listing, collect
// drops duplicate names, and plan moves those that still need writing into jobs_.
struct SourceFile {
    std::string path;      // full path (ANSI, for messages)
    std::wstring widePath; // full path, for opening: the ANSI one may have lost characters
    std::string entryName; // OEM or UTF-8, "/" separators, "/" at the end for a folder
    // Set from EncodeEntryName's result; it chooses how nameKey compares this name and whether the
    // written entry is flagged as UTF-8.
    bool utf8Name = false;
    std::string shownName; // ANSI, for messages
    bool folder = false;
    // Joined from the two 32-bit halves of the find data; collect refuses any file above
    // kMaxEntrySize before anything is written.
    std::uint64_t size = 0;
    // Kept in UTC; dosTimeOf turns it into local DOS time both for the entry's stamp and for the
    // newer-than test in plan.
    FILETIME lastWrite{};
    // Only the low byte reaches the archive, as the entry's external attributes in writeEntry.
    DWORD attributes = 0;
    std::size_t spec = 0; // the file spec that found it
};

// collectSpec applies this only to the last path component, so a * or ? in a folder part is handed
// to FindFirstFileW as a literal name.
bool isWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Everything before the last separator: "C:\a\b.txt" gives "C:\a"; a path with no separator gives
// an empty string.
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Everything after the last separator: "C:\a\b.txt" gives "b.txt"; a path with no separator is
// returned whole.
std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Wide twins of the two helpers above, used on the paths that are listed and opened.
std::wstring parentOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring fileNameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Entry names compare without regard to case, as the file system does.
std::string nameKey(const SourceFile& s) { return EntryNameKey(s.entryName, s.utf8Name); }
// Uses the entry's own UTF-8 flag, so keys from the old archive and from new files are built on
// the same basis.
std::string nameKey(const zipfmt::ArchiveEntry& e)
{
    return EntryNameKey(e.name, (e.header.flags & zipfmt::kFlagUtf8) != 0);
}

// DOS times carry no time zone, so the UTC time is made local first; if either conversion fails,
// the stamp falls back to 1 January 1980, 00:00.
zipfmt::DosTime dosTimeOf(const FILETIME& utc)
{
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return zipfmt::MakeDosTime(1980, 1, 1, 0, 0, 0);
    return zipfmt::MakeDosTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// Whether two paths name one file (two spellings, or one file reached by two patterns).
bool sameFile(const std::wstring& a, const std::wstring& b)
{
    // Equal spellings match without opening anything.
    if (a == b) return true;
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const std::wstring* paths[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        // Access 0 with FILE_FLAG_BACKUP_SEMANTICS opens folders as well as files and asks for no
        // read right; full sharing keeps a file that is open elsewhere from failing here.
        const UniqueHandle file(CreateFileW(paths[i]->c_str(), 0,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        // If either path cannot be opened they count as different files, and collect then refuses
        // the pair.
        if (!file || !GetFileInformationByHandle(file.get(), &info[i])) return false;
    }
    // The volume serial number together with the file index identifies one file, however it was
    // reached.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Later DOS date and time compare as one 32-bit number.
std::uint32_t dosStamp(const zipfmt::DosTime& t) { return (std::uint32_t{t.date} << 16) | t.time; }

// The new archive, made beside the old one so that putting it in place is a
// rename; deleted unless it took the old one's place.
class TempArchive {
public:
    TempArchive() = default;
    // A copy would delete the same file a second time in its destructor.
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;
    // Every early return in write() passes through here, so a partly written archive never stays
    // on disk.
    ~TempArchive()
    {
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    // A new empty file in folder (the current one when empty).
    bool create(const std::string& folder)
    {
        // GetTempFileNameA needs a buffer of MAX_PATH characters; the c_str() copy below trims it
        // at the terminating zero.
        std::string name(MAX_PATH + 1, '\0');
        // With 0 as the unique number the function creates the file itself, so the name is
        // reserved before the archive is written to it.
        if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "zip", 0, name.data())) return false;
        path_ = name.c_str();
        return true;
    }
    const std::string& path() const { return path_; }
    // MOVEFILE_REPLACE_EXISTING overwrites the old archive, and MOVEFILE_WRITE_THROUGH returns
    // only once the move is on disk.
    bool replace(const std::string& archive)
    {
        if (!MoveFileExA(path_.c_str(), archive.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        // Cleared so the destructor does not delete what is now the archive itself.
        path_.clear();
        return true;
    }

private:
    std::string path_;
};

// One call's work: run checks passwords and collects sources_, then write chooses encryption,
// plans against the old archive, copies the entries kept and writes jobs_ into a temporary archive
// that commit puts in place.
class ArchiveUpdate {
public:
    ArchiveUpdate(const zipdll::AddCommand& command, CallbackChannel& channel) : cmd_(command), channel_(channel) {}
    int run();

private:
    bool collect();
    bool collectSpec(const zipdll::AddFileSpec& spec);
    void walkFolder(const std::wstring& folder, const std::wstring& pattern, const std::wstring& root, bool recurse);
    void addSource(const std::wstring& path, const WIN32_FIND_DATAW& data, const std::wstring& root);
    std::wstring entryNameFor(const std::wstring& path, const std::wstring& root, bool folder) const;
    bool checkPasswords();
    bool chooseEncryption(zipfmt::EncodeOptions& options);
    // Returns false so callers can write "return error(...)"; the int functions add ", 0" to
    // return 0.
    bool error(int level, const std::string& text)
    {
        channel_.message(level, text);
        return false;
    }
    int write();
    bool plan();
    std::vector<zipfmt::EncodeOptions> jobOptions(const zipfmt::EncodeOptions& base) const;
    Encoded encode(std::size_t i, const zipfmt::EncodeOptions& options, const std::atomic<bool>& stop) const;
    bool writeEntry(std::size_t i, zipfmt::ArchiveWriter& writer, EncoderPool& pool,
                    const zipfmt::EncodeOptions& options, zipfmt::BlockDeflater* blocks);
    bool commit(zipfmt::ArchiveWriter& writer, WinOutputFile& out, TempArchive& temp);

    // Refers to the caller's record, which must stay valid for the whole call.
    const zipdll::AddCommand& cmd_;
    CallbackChannel& channel_;
    std::vector<SourceFile> sources_;
    // Index of the spec being collected; addSource stamps it into each source so jobOptions can
    // find that spec's password.
    std::size_t currentSpec_ = 0;
    std::string archive_;
    // Engaged only for AES; every EncodeOptions holds a pointer into it, so it lives as long as
    // the update.
    std::optional<CngAesProvider> aes_;
    // The plan: the existing archive, which of its entries stay, and the files to add.
    WinInputFile old_;
    // Stays empty when there is no old archive, so keep_ is empty and nothing is copied.
    zipfmt::ArchiveDirectory oldDir_;
    bool haveOld_ = false;
    // One flag per entry of oldDir_, in the same order; plan clears those that a new file
    // replaces.
    std::vector<bool> keep_;
    std::vector<SourceFile> jobs_;
};

// Three cases: with namesOnly "C:\d\sub\a.txt" gives "a.txt"; under root "C:\d" it gives
// "sub/a.txt"; outside the root "E:\x\a.txt" gives "x/a.txt". A folder's name gets a trailing "/".
std::wstring ArchiveUpdate::entryNameFor(const std::wstring& path, const std::wstring& root, bool folder) const
{
    std::wstring name;
    if (cmd_.namesOnly) {
        name = fileNameOf(path);
    } else if (!root.empty() && path.size() > root.size() && _wcsnicmp(path.c_str(), root.c_str(), root.size()) == 0 &&
               (path[root.size()] == L'\\' || path[root.size()] == L'/')) {
        // The separator test keeps root "C:\d" from matching "C:\data\a.txt", which would give
        // "ata/a.txt".
        name = path.substr(root.size() + 1);
    } else {
        // Outside the root: the path without its drive or server.
        name = path;
        // A drive letter and all leading separators are removed, so the stored name never starts
        // at a drive or at "/".
        if (name.size() >= 2 && name[1] == L':') name.erase(0, 2);
        while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) name.erase(0, 1);
    }
    std::replace(name.begin(), name.end(), L'\\', L'/');
    // An empty name stays empty, and addSource then drops the source.
    if (folder && !name.empty()) name += L'/';
    return name;
}

// Builds one source from the listing data; the ANSI forms are only for messages, while the wide
// path is what is opened later.
void ArchiveUpdate::addSource(const std::wstring& path, const WIN32_FIND_DATAW& data, const std::wstring& root)
{
    SourceFile source;
    source.widePath = path;
    source.path = FromWideStrict(path);
    source.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // For example high 1 and low 0 give 4 GiB.
    source.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    source.lastWrite = data.ftLastWriteTime;
    source.attributes = data.dwFileAttributes;
    source.spec = currentSpec_;
    const std::wstring name = entryNameFor(path, root, source.folder);
    source.shownName = FromWideStrict(name);
    // EncodeEntryName fills entryName and reports whether it had to be UTF-8.
    source.utf8Name = EncodeEntryName(name, source.entryName);
    // Only the folder's own entry is skipped: walkFolder still descends into it.
    if (source.folder && (cmd_.noFolderEntries || cmd_.namesOnly)) return;
    if (source.entryName.empty()) return;
    sources_.push_back(std::move(source));
}

// Listed with the wide functions: a name the ANSI code page cannot write is still found and opened.
void ArchiveUpdate::walkFolder(const std::wstring& folder, const std::wstring& pattern, const std::wstring& root,
                               bool recurse)
{
    // Any nonzero value counts as set, not only -1.
    const bool hiddenToo = cmd_.includeHidden != 0;
    auto skip = [&](const WIN32_FIND_DATAW& d) {
        const std::wstring_view name = d.cFileName;
        return name == L"." || name == L".." ||
               (!hiddenToo && (d.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)));
    };
    // Sorted by name, so an archive's order does not depend on the file system's listing.
    auto byName = [](const auto& a, const auto& b) { return _wcsicmp(a.first.c_str(), b.first.c_str()) < 0; };
    // Gathered first and added after sorting.
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> files;
    WIN32_FIND_DATAW data;
    // A pattern that matches nothing leaves the list empty; the find handle closes when this if
    // statement ends.
    if (UniqueFindHandle find(FindFirstFileW((folder + L"\\" + pattern).c_str(), &data)); find) {
        do {
            // Folders are left out of the pattern pass: the second listing below finds them with
            // "*", so a pattern such as "*.txt" never hides a subfolder.
            if (!skip(data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.emplace_back(folder + L"\\" + data.cFileName, data);
        } while (FindNextFileW(find.get(), &data));
    }
    std::sort(files.begin(), files.end(), byName);
    // Within each folder its files come before its subfolders and their contents.
    for (const auto& [path, found] : files) addSource(path, found, root);
    if (!recurse) return;
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> subfolders;
    if (UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data)); find) {
        do {
            // Reparse points such as junctions are not followed, so a link back to a parent folder
            // cannot make the walk endless.
            if (!skip(data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                subfolders.emplace_back(folder + L"\\" + data.cFileName, data);
        } while (FindNextFileW(find.get(), &data));
    }
    std::sort(subfolders.begin(), subfolders.end(), byName);
    for (const auto& [path, found] : subfolders) {
        // The folder's own entry is added before its contents.
        addSource(path, found, root);
        walkFolder(path, pattern, root, recurse);
    }
}

bool ArchiveUpdate::collectSpec(const zipdll::AddFileSpec& spec)
{
    // A null or empty spec is passed over without an error.
    if (!spec.spec || !*spec.spec) return true;
    const std::string path = FullPathName(spec.spec);
    // The spec's or the command's switch is enough to recurse.
    const bool recurse = spec.recurse != 0 || cmd_.recurse != 0;
    std::string root = spec.rootDir && *spec.rootDir ? FullPathName(spec.rootDir) : parentOf(path);
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    const std::wstring widePath = ToWide(path), wideRoot = ToWide(root);
    // Counted so that a pattern whose matches were all dropped by addSource also counts as
    // matching nothing.
    const std::size_t before = sources_.size();
    if (isWildcard(fileNameOf(path))) {
        walkFolder(parentOf(widePath), fileNameOf(widePath), wideRoot, recurse);
        if (sources_.size() == before) return error(zipdll::kErrorInput, "No files match \"" + path + "\".");
        return true;
    }
    WIN32_FIND_DATAW data;
    // The find handle is only needed for the data and closes at once.
    if (!UniqueFindHandle(FindFirstFileW(widePath.c_str(), &data)))
        return error(zipdll::kErrorInput, "Cannot find \"" + path + "\": " + SystemErrorText(GetLastError()) + ".");
    addSource(widePath, data, wideRoot);
    // A named folder is added itself, then walked with "*" when recursing; without recursion only
    // its own entry can be added, and a warning says so.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!recurse) {
            channel_.message(zipdll::kWarning,
                             "\"" + path + "\" is a folder: its files are added only with recursion.");
            return true;
        }
        walkFolder(widePath, L"*", wideRoot, true);
    }
    return true;
}

bool ArchiveUpdate::collect()
{
    // Specs are collected in order, and the first one that fails ends the whole call.
    for (int i = 0; i < cmd_.specCount; ++i) {
        currentSpec_ = static_cast<std::size_t>(i);
        if (!collectSpec(cmd_.specs[i])) return false;
    }
    // One entry per name. A file that two patterns both match goes in once, and
    // so does a folder; two different files would lose one of them: refused.
    std::vector<SourceFile> unique;
    std::unordered_map<std::string, std::size_t> byName;
    for (SourceFile& s : sources_) {
        // The first source with a key keeps its place; a later source with the same key is checked
        // against it.
        const auto [found, isNew] = byName.emplace(nameKey(s), unique.size());
        if (isNew) {
            unique.push_back(std::move(s));
            continue;
        }
        const SourceFile& first = unique[found->second];
        // Two folders, or one file found twice, merge into the first, which keeps its spec and so
        // its password.
        if ((first.folder && s.folder) || sameFile(first.widePath, s.widePath)) continue;
        return error(zipdll::kErrorInput, "\"" + first.path + "\" and \"" + s.path + "\" would both be stored as \"" +
                                              s.shownName + "\": nothing was added.");
    }
    sources_ = std::move(unique);
    // Checked after merging duplicates and before any file is written.
    for (const SourceFile& s : sources_)
        if (s.size > zipfmt::kMaxEntrySize)
            return error(zipdll::kErrorLimit, "\"" + s.path +
                                                  "\" is too large: files of 4 GiB or more need Zip64, which is "
                                                  "not supported.");
    return true;
}

// Turns a failed encode into a message; TooLarge with a detail reports that detail instead of the
// 4 GiB text.
std::string encodeFailure(const SourceFile& s, zipfmt::EncodeStatus status, const std::string& detail)
{
    switch (status) {
    case zipfmt::EncodeStatus::ReadError: return "Cannot read \"" + s.path + "\": " + detail + ".";
    case zipfmt::EncodeStatus::WriteError: return "Cannot write the archive: " + detail + ".";
    case zipfmt::EncodeStatus::TooLarge:
        return detail.empty()
                   ? "\"" + s.path + "\" is too large: files of 4 GiB or more need Zip64, which is not supported."
                   : "Cannot add \"" + s.path + "\": " + detail + ".";
    case zipfmt::EncodeStatus::Changed: return "\"" + s.path + "\" changed while it was being added.";
    default: return "Cannot add \"" + s.path + "\".";
    }
}

// Reads the existing archive and decides which of its entries stay and which files are added.
bool ArchiveUpdate::plan()
{
    // Any failure to read attributes counts as no old archive, so a new one is created.
    const DWORD oldAttributes = GetFileAttributesA(archive_.c_str());
    haveOld_ = oldAttributes != INVALID_FILE_ATTRIBUTES;
    if (haveOld_) {
        if (oldAttributes & FILE_ATTRIBUTE_READONLY)
            return error(zipdll::kErrorOutput, "Cannot update \"" + archive_ + "\": the file is read-only.");
        // Read sharing only, so nobody writes the old archive while its entries are copied; old_
        // stays open until commit closes it.
        if (!old_.open(archive_, FILE_SHARE_READ))
            return error(zipdll::kErrorOutput, "Cannot open \"" + archive_ + "\": " + old_.lastError() + ".");
        std::string why;
        if (!zipfmt::ReadArchiveDirectory(old_, oldDir_, why))
            return error(zipdll::kErrorFormat, "\"" + archive_ + "\" " + why + ".");
    }
    // Every old entry is kept unless a file below replaces it.
    keep_.assign(oldDir_.entries.size(), true);
    // An archive of another program may hold a name twice: a file that replaces it replaces every copy.
    std::unordered_map<std::string, std::vector<std::size_t>> oldByName;
    for (std::size_t i = 0; i < oldDir_.entries.size(); ++i) oldByName[nameKey(oldDir_.entries[i])].push_back(i);
    for (SourceFile& s : sources_) {
        const zipfmt::DosTime stamp = dosTimeOf(s.lastWrite);
        const auto existing = oldByName.find(nameKey(s));
        if (existing == oldByName.end()) {
            // With freshen a file whose name is not in the archive is not added.
            if (!cmd_.freshen) jobs_.push_back(std::move(s));
            continue;
        }
        const zipfmt::ArchiveEntry& previous = oldDir_.entries[existing->second.front()];
        // Date in the high 16 bits and time in the low 16, so a later day is newer whatever the
        // time of day; the first copy's stamp stands for all copies.
        const bool newer = dosStamp(stamp) > dosStamp({previous.header.time, previous.header.date});
        // With update or freshen a file that is not newer leaves the old entries in place; without
        // either it always replaces them.
        if ((cmd_.freshen || cmd_.update) && !newer) continue;
        for (const std::size_t i : existing->second) keep_[i] = false;
        jobs_.push_back(std::move(s));
    }
    return true;
}

// Each file's encryption: its file spec's password when that asks for
// encryption (the command's password when it names none), else the command's.
// Random bytes for the encryption headers are drawn here: workers share nothing but their slot.
std::vector<zipfmt::EncodeOptions> ArchiveUpdate::jobOptions(const zipfmt::EncodeOptions& base) const
{
    // The generator is seeded once per update, mixing the device's value with the tick count and
    // process id.
    std::random_device device;
    std::mt19937 random(device() ^ static_cast<unsigned>(GetTickCount()) ^ GetCurrentProcessId());
    // Every job starts as a copy of base, so the level and the AES pointer are shared.
    std::vector<zipfmt::EncodeOptions> options(jobs_.size(), base);
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        zipfmt::EncodeOptions& o = options[i];
        const zipdll::AddFileSpec& spec = cmd_.specs[jobs_[i].spec];
        o.encrypt = cmd_.encrypt != 0 || spec.encrypt != 0;
        // A spec's own password counts only when that spec asks for encryption; otherwise the
        // command's is used, and checkPasswords has made sure one of them is not empty.
        if (spec.encrypt && spec.password && *spec.password)
            o.password = spec.password;
        else if (o.encrypt)
            o.password = cmd_.password;
        else
            o.password.clear();
        // Files that are not encrypted carry no AES provider.
        if (!o.encrypt) o.aes = nullptr;
        // Each salt byte is the low byte of one draw; it is filled for every job, encrypted or
        // not.
        for (unsigned char& b : o.salt) b = static_cast<unsigned char>(random());
    }
    return options;
}

// A worker's work: one small file compressed whole.
Encoded ArchiveUpdate::encode(std::size_t i, const zipfmt::EncodeOptions& options, const std::atomic<bool>& stop) const
{
    // Runs on a worker thread and only reads jobs_ and its own options.
    Encoded result;
    WinInputFile in;
    if (!in.open(jobs_[i].widePath)) {
        result.status = zipfmt::EncodeStatus::ReadError;
        result.error = in.lastError();
        return result;
    }
    // The progress callback returns false once stop is set, which ends the encode early.
    result.status = zipfmt::EncodeEntryData(
        in, options, dosTimeOf(jobs_[i].lastWrite).time, result.data, [&](std::uint64_t) { return !stop.load(); },
        result.info);
    // The read error's text comes from the input file itself.
    if (result.status == zipfmt::EncodeStatus::ReadError) result.error = in.lastError();
    return result;
}

// Writes file i: false when it failed (and said so) or the caller cancelled.
bool ArchiveUpdate::writeEntry(std::size_t i, zipfmt::ArchiveWriter& writer, EncoderPool& pool,
                               const zipfmt::EncodeOptions& options, zipfmt::BlockDeflater* blocks)
{
    const SourceFile& s = jobs_[i];
    // A false from the callback ends writing like a cancel, before anything of this entry is
    // written.
    if (!channel_.send(zipdll::kFileBegin, channel_.units(s.size), s.shownName)) return false;
    zipfmt::NewEntry entry;
    entry.name = s.entryName;
    entry.utf8 = s.utf8Name;
    entry.time = dosTimeOf(s.lastWrite);
    // Only the low byte of the Windows attributes is stored.
    entry.externalAttributes = s.attributes & 0xFF;
    std::string why;
    if (s.folder) {
        if (!writer.addFolder(entry, why)) return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + ".");
    } else if (pool.pooled(i)) {
        // While waiting for the worker, empty kMessageLine calls keep the caller's callback
        // running so it can still cancel; no result means that wait was ended.
        const std::optional<Encoded> result = pool.take(i, [&] { return channel_.send(zipdll::kMessageLine, 0, ""); });
        if (!result) return false;
        if (result->status != zipfmt::EncodeStatus::Ok)
            return error(zipdll::kErrorInput, encodeFailure(s, result->status, result->error));
        if (!writer.addEncoded(entry, result->info, result->data.bytes(), why))
            return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + ".");
        // A pooled file's progress is reported in one step once its entry is written.
        if (cmd_.progress && !channel_.progress(s.size)) return false;
    } else {
        pool.passed(i);
        WinInputFile in;
        if (!in.open(s.widePath))
            return error(zipdll::kErrorInput, encodeFailure(s, zipfmt::EncodeStatus::ReadError, in.lastError()));
        // The file is read and encoded here while it is written, reporting progress as it goes;
        // blocks is null when write() made no block deflater.
        const zipfmt::EncodeStatus status = writer.addFile(
            entry, in, options, [&](std::uint64_t bytes) { return !cmd_.progress || channel_.progress(bytes); }, why,
            blocks);
        // A cancel gets no message: the caller asked for it.
        if (status == zipfmt::EncodeStatus::Cancelled) return false;
        if (status != zipfmt::EncodeStatus::Ok)
            return error(status == zipfmt::EncodeStatus::WriteError ? zipdll::kErrorOutput : zipdll::kErrorInput,
                         encodeFailure(s, status, why));
    }
    // Checked after every entry, so a cancel that arrived during a successful write still stops
    // the loop.
    if (channel_.cancelled()) return false;
    if (cmd_.trace) channel_.send(zipdll::kMessageLine, 0, "added: " + s.shownName);
    return true;
}

// Ends the new archive and puts it in place of the old one.
bool ArchiveUpdate::commit(zipfmt::ArchiveWriter& writer, WinOutputFile& out, TempArchive& temp)
{
    // The command's comment wins; without one the old archive's comment is kept.
    std::string comment = cmd_.comment ? cmd_.comment : "";
    if (comment.empty() && haveOld_) comment = oldDir_.comment;
    std::string why;
    if (!writer.finish(comment, why)) return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + ".");
    // Closed before the rename so the data is flushed and the file is not held open.
    if (!out.close())
        return error(zipdll::kErrorOutput, "Cannot write the archive: " + std::string(out.lastError()) + ".");
    // Last point to cancel: past it the old archive is replaced.
    if (channel_.cancelled()) return false;
    // The old archive's handle allows only reads, so it is closed before the rename.
    old_.close();
    if (!temp.replace(archive_))
        return error(zipdll::kErrorOutput,
                     "Cannot replace \"" + archive_ + "\": " + SystemErrorText(GetLastError()) + ".");
    return true;
}

// Steps in order: encryption, plan, temporary file, copied old entries, new entries, commit, then
// deleting moved files.
int ArchiveUpdate::write()
{
    bool encrypt = cmd_.encrypt != 0;
    // If any spec asks for encryption, the method is chosen once for all files.
    for (int i = 0; i < cmd_.specCount; ++i) encrypt = encrypt || cmd_.specs[i].encrypt != 0;
    zipfmt::EncodeOptions base;
    // For example 12 becomes 9 and -1 becomes 0 (stored).
    base.level = std::clamp(cmd_.level, 0, 9);
    if (encrypt && !chooseEncryption(base)) return 0;
    if (!plan()) return 0;
    // Returns before the temporary file exists, so the old archive is untouched.
    if (jobs_.empty()) {
        channel_.message(zipdll::kInfo, "Nothing to add: the archive is up to date.");
        return 0;
    }
    std::uint64_t total = 0;
    // Folders add 0 to the batch total.
    for (const SourceFile& s : jobs_) total += s.size;
    channel_.beginBatch(total, static_cast<int>(jobs_.size()));

    const std::string folder = parentOf(FullPathName(archive_));
    TempArchive temp;
    if (!temp.create(folder))
        return error(zipdll::kErrorOutput,
                     "Cannot create a temporary file in \"" + folder + "\": " + SystemErrorText(GetLastError()) + "."),
               0;
    WinOutputFile out;
    if (!out.create(temp.path(), CREATE_ALWAYS))
        return error(zipdll::kErrorOutput, "Cannot write \"" + temp.path() + "\": " + out.lastError() + "."), 0;
    zipfmt::ArchiveWriter writer(out);
    std::string why;
    // Kept old entries come first, then the new ones in job order.
    for (std::size_t i = 0; i < oldDir_.entries.size(); ++i) {
        if (!keep_[i]) continue;
        if (!writer.copyEntry(old_, oldDir_, oldDir_.entries[i], why))
            return error(zipdll::kErrorOutput, "Cannot copy \"" + oldDir_.entries[i].name + "\": " + why + "."), 0;
    }

    // Built after plan, once jobs_ is final.
    const std::vector<zipfmt::EncodeOptions> options = jobOptions(base);
    // Few workers and a short window: compressed files wait in memory, and a 32-bit process has little of it.
    const unsigned cores = UsableCores();
    // Files up to kParallelLimit go to the workers; folders never do.
    std::vector<bool> small(jobs_.size());
    for (std::size_t i = 0; i < jobs_.size(); ++i) small[i] = !jobs_[i].folder && jobs_[i].size <= kParallelLimit;
    std::unique_ptr<zipfmt::BlockDeflater> blocks;
    // A block deflater is made only with more than one core, a level above 0 and at least one
    // large file.
    if (cores > 1 && base.level > 0 && std::any_of(jobs_.begin(), jobs_.end(), [](const SourceFile& s) {
            return !s.folder && s.size > kParallelLimit;
        }))
        blocks = std::make_unique<zipfmt::BlockDeflater>(cores);
    {
        // cores workers with a window of cores + 2 files. The pool lives only in this block, so it
        // is gone by the time commit runs or write() returns early.
        EncoderPool pool(std::move(small), cores, cores + 2,
                         [&](std::size_t i, const std::atomic<bool>& stop) { return encode(i, options[i], stop); });
        for (std::size_t i = 0; i < jobs_.size(); ++i)
            if (!writeEntry(i, writer, pool, options[i], blocks.get())) return 0;
    }
    if (!commit(writer, out, temp)) return 0;

    // Files are deleted only after the new archive is in place; folders are not removed, and a
    // failed delete only warns.
    if (cmd_.moveFiles)
        for (const SourceFile& s : jobs_)
            if (!s.folder && !DeleteFileW(s.widePath.c_str()))
                channel_.message(zipdll::kWarning,
                                 "Cannot delete \"" + s.path + "\": " + SystemErrorText(GetLastError()) + ".");
    // Counts every job, folder entries included.
    return static_cast<int>(jobs_.size());
}

// Encryption asked for without a password would store the files in the clear
// while the caller believes them protected: refused before anything is written.
bool ArchiveUpdate::checkPasswords()
{
    // A null or empty string both count as no password.
    const bool commandPassword = cmd_.password && *cmd_.password;
    if (cmd_.encrypt && !commandPassword)
        return error(zipdll::kErrorPassword, "Encryption needs a password, and none was given: nothing was added.");
    for (int i = 0; i < cmd_.specCount; ++i) {
        const zipdll::AddFileSpec& spec = cmd_.specs[i];
        // A spec without its own password falls back to the command's; it is refused only when
        // both are absent.
        if (spec.encrypt && !(spec.password && *spec.password) && !commandPassword)
            return error(zipdll::kErrorPassword, "Encryption of \"" + std::string(spec.spec ? spec.spec : "") +
                                                     "\" needs a password, and none was given: nothing was added.");
    }
    return true;
}

bool ArchiveUpdate::chooseEncryption(zipfmt::EncodeOptions& options)
{
    switch (cmd_.encryption) {
    // The traditional scheme needs no provider.
    case zipdll::kEncryptTraditional: return true;
    case zipdll::kEncryptAes256:
        aes_.emplace();
        if (!aes_->ready())
            return error(zipdll::kErrorLimit, "AES encryption is not available on this system: nothing was added.");
        // The pointer is copied into every job's options by jobOptions.
        options.aes = &*aes_;
        return true;
    default:
        return error(zipdll::kErrorLimit,
                     "Unknown encryption method " + std::to_string(cmd_.encryption) + ": nothing was added.");
    }
}

int ArchiveUpdate::run()
{
    if (!cmd_.archive || !*cmd_.archive) return error(zipdll::kErrorOutput, "No archive name was given."), 0;
    // Made full so the temporary file's folder and every message use the complete path.
    archive_ = FullPathName(cmd_.archive);
    if (!checkPasswords()) {
        channel_.send(zipdll::kEndBatch, 0);
        return 0;
    }
    if (!collect()) return 0;
    if (sources_.empty()) {
        channel_.message(zipdll::kWarning, "No files to add.");
        channel_.send(zipdll::kEndBatch, 0);
        return 0;
    }
    const int added = write();
    // Closed here too, so the old archive's handle is released on every path out of write().
    old_.close();
    channel_.send(zipdll::kEndBatch, added);
    // A cancel makes the result 0 even when the archive was written.
    return channel_.cancelled() ? 0 : added;
}

} // namespace

// Reports kRequiredVersion.
extern "C" int ZIPDLL_CALL GetZipDllVersion() { return zipdll::kRequiredVersion; }

// A record that fails these checks returns 0 before any callback is made.
extern "C" int ZIPDLL_CALL ZipDllExec(zipdll::AddCommand* command)
{
    if (!command || command->version != zipdll::kInterfaceVersion || command->recordCheck != zipdll::kRecordCheck ||
        (command->specCount > 0 && !command->specs) || command->specCount < 0)
        return 0;
    // Made outside the try block so the handlers below can still report.
    CallbackChannel channel(command->callback, command->caller);
    try {
        if (!command->add) return 0;
        ArchiveUpdate job(*command, channel);
        return job.run();
    } catch (const std::exception& e) {
        channel.message(zipdll::kErrorOutput, std::string("ZipDll failed: ") + e.what());
    } catch (...) {
        channel.message(zipdll::kErrorOutput, "ZipDll failed.");
    }
    return 0;
}
