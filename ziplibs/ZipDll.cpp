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
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/UniqueHandle.h"
#include "ziplibs/CngAes.h"
#include "ziplibs/WinFiles.h"
#include "ziplibs/ZipDllApi.h"
#include "ziplibs/format/ZipReader.h"
#include "ziplibs/format/ZipWriter.h"

using namespace ziplib;

namespace {

// Larger files are deflated in blocks as they are written, not held in memory whole.
constexpr std::uint64_t kParallelLimit = 2 * zipfmt::kDeflateBlockSize;

struct SourceFile {
    std::string path;      // full path (ANSI, for messages)
    std::wstring widePath; // full path, for opening: the ANSI one may have lost characters
    std::string entryName; // OEM or UTF-8, "/" separators, "/" at the end for a folder
    bool utf8Name = false;
    std::string shownName; // ANSI, for messages
    bool folder = false;
    std::uint64_t size = 0;
    FILETIME lastWrite{};
    DWORD attributes = 0;
};

bool isWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

std::string fullPath(const std::string& path)
{
    const DWORD need = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (need == 0) return path;
    std::string out(need, '\0');
    const DWORD got = GetFullPathNameA(path.c_str(), need, out.data(), nullptr);
    out.resize(got < need ? got : 0);
    return out.empty() ? path : out;
}

// Entry names compare without regard to case, as the file system does.
std::string nameKey(const SourceFile& s) { return EntryNameKey(s.entryName, s.utf8Name); }
std::string nameKey(const zipfmt::ArchiveEntry& e)
{
    return EntryNameKey(e.name, (e.header.flags & zipfmt::kFlagUtf8) != 0);
}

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
    if (a == b) return true;
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const std::wstring* paths[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const UniqueHandle file(CreateFileW(paths[i]->c_str(), 0,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file || !GetFileInformationByHandle(file.get(), &info[i])) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Later DOS date and time compare as one 32-bit number.
std::uint32_t dosStamp(const zipfmt::DosTime& t) { return (std::uint32_t{t.date} << 16) | t.time; }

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
    bool chooseEncryption(zipfmt::EncodeOptions& options);
    bool error(int level, const std::string& text)
    {
        channel_.message(level, text);
        return false;
    }
    int write();

    const zipdll::AddCommand& cmd_;
    CallbackChannel& channel_;
    std::vector<SourceFile> sources_;
    std::string archive_;
    std::optional<CngAesProvider> aes_;
};

std::wstring ArchiveUpdate::entryNameFor(const std::wstring& path, const std::wstring& root, bool folder) const
{
    std::wstring name;
    if (cmd_.namesOnly) {
        name = fileNameOf(path);
    } else if (!root.empty() && path.size() > root.size() && _wcsnicmp(path.c_str(), root.c_str(), root.size()) == 0 &&
               (path[root.size()] == L'\\' || path[root.size()] == L'/')) {
        name = path.substr(root.size() + 1);
    } else {
        // Outside the root: the path without its drive or server.
        name = path;
        if (name.size() >= 2 && name[1] == L':') name.erase(0, 2);
        while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) name.erase(0, 1);
    }
    std::replace(name.begin(), name.end(), L'\\', L'/');
    if (folder && !name.empty()) name += L'/';
    return name;
}

void ArchiveUpdate::addSource(const std::wstring& path, const WIN32_FIND_DATAW& data, const std::wstring& root)
{
    SourceFile source;
    source.widePath = path;
    source.path = FromWide(path);
    source.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    source.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    source.lastWrite = data.ftLastWriteTime;
    source.attributes = data.dwFileAttributes;
    const std::wstring name = entryNameFor(path, root, source.folder);
    source.shownName = FromWide(name);
    source.utf8Name = EncodeEntryName(name, source.entryName);
    if (source.folder && (cmd_.noFolderEntries || cmd_.namesOnly)) return;
    if (source.entryName.empty()) return;
    sources_.push_back(std::move(source));
}

// Listed with the wide functions: a name the ANSI code page cannot write is still found and opened.
void ArchiveUpdate::walkFolder(const std::wstring& folder, const std::wstring& pattern, const std::wstring& root,
                               bool recurse)
{
    const bool hiddenToo = cmd_.includeHidden != 0;
    auto skip = [&](const WIN32_FIND_DATAW& d) {
        const std::wstring_view name = d.cFileName;
        return name == L"." || name == L".." ||
               (!hiddenToo && (d.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)));
    };
    // Sorted by name, so an archive's order does not depend on the file system's listing.
    auto byName = [](const auto& a, const auto& b) { return _wcsicmp(a.first.c_str(), b.first.c_str()) < 0; };
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> files;
    WIN32_FIND_DATAW data;
    if (UniqueFindHandle find(FindFirstFileW((folder + L"\\" + pattern).c_str(), &data)); find) {
        do {
            if (!skip(data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.emplace_back(folder + L"\\" + data.cFileName, data);
        } while (FindNextFileW(find.get(), &data));
    }
    std::sort(files.begin(), files.end(), byName);
    for (const auto& [path, found] : files) addSource(path, found, root);
    if (!recurse) return;
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> subfolders;
    if (UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data)); find) {
        do {
            if (!skip(data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                subfolders.emplace_back(folder + L"\\" + data.cFileName, data);
        } while (FindNextFileW(find.get(), &data));
    }
    std::sort(subfolders.begin(), subfolders.end(), byName);
    for (const auto& [path, found] : subfolders) {
        addSource(path, found, root);
        walkFolder(path, pattern, root, recurse);
    }
}

bool ArchiveUpdate::collectSpec(const zipdll::AddFileSpec& spec)
{
    if (!spec.spec || !*spec.spec) return true;
    const std::string path = fullPath(spec.spec);
    const bool recurse = spec.recurse != 0 || cmd_.recurse != 0;
    std::string root = spec.rootDir && *spec.rootDir ? fullPath(spec.rootDir) : parentOf(path);
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    const std::wstring widePath = ToWide(path), wideRoot = ToWide(root);
    const std::size_t before = sources_.size();
    if (isWildcard(fileNameOf(path))) {
        walkFolder(parentOf(widePath), fileNameOf(widePath), wideRoot, recurse);
        if (sources_.size() == before) return error(zipdll::kErrorInput, "No files match \"" + path + "\".");
        return true;
    }
    WIN32_FIND_DATAW data;
    if (!UniqueFindHandle(FindFirstFileW(widePath.c_str(), &data)))
        return error(zipdll::kErrorInput, "Cannot find \"" + path + "\": " + SystemErrorText(GetLastError()) + ".");
    addSource(widePath, data, wideRoot);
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
    for (int i = 0; i < cmd_.specCount; ++i)
        if (!collectSpec(cmd_.specs[i])) return false;
    // One entry per name. A file that two patterns both match goes in once, and
    // so does a folder; two different files would lose one of them: refused.
    std::vector<SourceFile> unique;
    std::unordered_map<std::string, std::size_t> byName;
    for (SourceFile& s : sources_) {
        const auto [found, isNew] = byName.emplace(nameKey(s), unique.size());
        if (isNew) {
            unique.push_back(std::move(s));
            continue;
        }
        const SourceFile& first = unique[found->second];
        if ((first.folder && s.folder) || sameFile(first.widePath, s.widePath)) continue;
        return error(zipdll::kErrorInput, "\"" + first.path + "\" and \"" + s.path + "\" would both be stored as \"" +
                                              s.shownName + "\": nothing was added.");
    }
    sources_ = std::move(unique);
    for (const SourceFile& s : sources_)
        if (s.size > zipfmt::kMaxEntrySize)
            return error(zipdll::kErrorLimit, "\"" + s.path +
                                                  "\" is too large: files of 4 GiB or more need Zip64, which is "
                                                  "not supported.");
    return true;
}

// The result of compressing one file ahead of the writer.
struct Encoded {
    bool ready = false;
    zipfmt::EncodeStatus status = zipfmt::EncodeStatus::Ok;
    zipfmt::EncodedInfo info;
    zipfmt::MemoryOutput data;
    std::string error;
};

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

int ArchiveUpdate::write()
{
    const bool encrypt = cmd_.encrypt != 0 && cmd_.password && *cmd_.password;
    zipfmt::EncodeOptions base;
    base.level = std::clamp(cmd_.level, 0, 9);
    base.encrypt = encrypt;
    if (encrypt) base.password = cmd_.password;
    if (encrypt && !chooseEncryption(base)) return 0;

    // The existing archive: what stays, and which files replace or join it.
    WinInputFile old;
    zipfmt::ArchiveDirectory oldDir;
    const DWORD oldAttributes = GetFileAttributesA(archive_.c_str());
    const bool haveOld = oldAttributes != INVALID_FILE_ATTRIBUTES;
    if (haveOld) {
        if (oldAttributes & FILE_ATTRIBUTE_READONLY)
            return error(zipdll::kErrorOutput, "Cannot update \"" + archive_ + "\": the file is read-only."), 0;
        if (!old.open(archive_, FILE_SHARE_READ))
            return error(zipdll::kErrorOutput, "Cannot open \"" + archive_ + "\": " + old.lastError() + "."), 0;
        std::string why;
        if (!zipfmt::ReadArchiveDirectory(old, oldDir, why))
            return error(zipdll::kErrorFormat, "\"" + archive_ + "\" " + why + "."), 0;
    }
    std::vector<bool> keep(oldDir.entries.size(), true);
    // An archive of another program may hold a name twice: a file that replaces it replaces every copy.
    std::unordered_map<std::string, std::vector<std::size_t>> oldByName;
    for (std::size_t i = 0; i < oldDir.entries.size(); ++i) oldByName[nameKey(oldDir.entries[i])].push_back(i);
    std::vector<SourceFile> jobs;
    for (SourceFile& s : sources_) {
        const zipfmt::DosTime stamp = dosTimeOf(s.lastWrite);
        const auto existing = oldByName.find(nameKey(s));
        if (existing == oldByName.end()) {
            if (!cmd_.freshen) jobs.push_back(std::move(s));
            continue;
        }
        const zipfmt::ArchiveEntry& previous = oldDir.entries[existing->second.front()];
        const bool newer = dosStamp(stamp) > dosStamp({previous.header.time, previous.header.date});
        if ((cmd_.freshen || cmd_.update) && !newer) continue;
        for (const std::size_t i : existing->second) keep[i] = false;
        jobs.push_back(std::move(s));
    }
    if (jobs.empty()) {
        channel_.message(zipdll::kInfo, "Nothing to add: the archive is up to date.");
        return 0;
    }

    std::uint64_t total = 0;
    for (const SourceFile& s : jobs) total += s.size;
    channel_.beginBatch(total, static_cast<int>(jobs.size()));

    // The temporary archive beside the real one, so that the final replace is a rename.
    const std::string folder = parentOf(fullPath(archive_));
    std::string tempPath(MAX_PATH + 1, '\0');
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "zip", 0, tempPath.data()))
        return error(zipdll::kErrorOutput,
                     "Cannot create a temporary file in \"" + folder + "\": " + SystemErrorText(GetLastError()) + "."),
               0;
    tempPath.resize(std::strlen(tempPath.c_str()));
    struct TempFile {
        std::string path;
        bool keep = false;
        ~TempFile()
        {
            if (!keep) DeleteFileA(path.c_str());
        }
    } temp{tempPath};

    WinOutputFile out;
    if (!out.create(temp.path, CREATE_ALWAYS))
        return error(zipdll::kErrorOutput, "Cannot write \"" + temp.path + "\": " + out.lastError() + "."), 0;
    zipfmt::ArchiveWriter writer(out);
    std::string why;
    for (std::size_t i = 0; i < oldDir.entries.size(); ++i) {
        if (!keep[i]) continue;
        if (!writer.copyEntry(old, oldDir, oldDir.entries[i], why))
            return error(zipdll::kErrorOutput, "Cannot copy \"" + oldDir.entries[i].name + "\": " + why + "."), 0;
    }

    // Random bytes for the encryption headers, drawn here: workers share nothing but their slot.
    std::random_device device;
    std::mt19937 random(device() ^ static_cast<unsigned>(GetTickCount()) ^ GetCurrentProcessId());
    std::vector<zipfmt::EncodeOptions> options(jobs.size(), base);
    for (zipfmt::EncodeOptions& o : options)
        for (unsigned char& b : o.salt) b = static_cast<unsigned char>(random());

    // Workers take the small files in order, at most a window ahead of the writer.
    std::vector<Encoded> slots(jobs.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> stop{false};
    std::size_t nextJob = 0, written = 0;
    // Few workers and a short window: compressed files wait in memory, and a 32-bit process has little of it.
    const unsigned cores = UsableCores();
    std::unique_ptr<zipfmt::BlockDeflater> blocks;
    if (cores > 1 && base.level > 0 &&
        std::any_of(jobs.begin(), jobs.end(), [](const SourceFile& s) { return !s.folder && s.size > kParallelLimit; }))
        blocks = std::make_unique<zipfmt::BlockDeflater>(cores);
    const std::size_t window = cores + 2;
    auto small = [&](std::size_t i) { return !jobs[i].folder && jobs[i].size <= kParallelLimit; };
    auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    while (nextJob < jobs.size() && !small(nextJob)) ++nextJob;
                    return stop || nextJob >= jobs.size() || nextJob < written + window;
                });
                if (stop || nextJob >= jobs.size()) return;
                i = nextJob++;
            }
            Encoded result;
            try {
                WinInputFile in;
                if (!in.open(jobs[i].widePath)) {
                    result.status = zipfmt::EncodeStatus::ReadError;
                    result.error = in.lastError();
                } else {
                    result.status = zipfmt::EncodeEntryData(
                        in, options[i], dosTimeOf(jobs[i].lastWrite).time, result.data,
                        [&](std::uint64_t) { return !stop.load(); }, result.info);
                    if (result.status == zipfmt::EncodeStatus::ReadError) result.error = in.lastError();
                }
            } catch (const std::exception& e) {
                result.status = zipfmt::EncodeStatus::WriteError;
                result.error = e.what();
            }
            std::lock_guard lock(mutex);
            result.ready = true;
            slots[i] = std::move(result);
            changed.notify_all();
        }
    };
    const bool anySmall = std::any_of(jobs.begin(), jobs.end(),
                                      [](const SourceFile& s) { return !s.folder && s.size <= kParallelLimit; });
    std::vector<std::thread> workers;
    if (anySmall && jobs.size() > 1)
        for (unsigned c = 0; c < cores; ++c) workers.emplace_back(worker);
    struct JoinWorkers {
        std::vector<std::thread>& threads;
        std::atomic<bool>& stop;
        std::mutex& mutex;
        std::condition_variable& changed;
        ~JoinWorkers()
        {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& t : threads) t.join();
        }
    } joinWorkers{workers, stop, mutex, changed};

    int added = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const SourceFile& s = jobs[i];
        if (!channel_.send(zipdll::kFileBegin, channel_.units(s.size), s.shownName)) return 0;
        zipfmt::NewEntry entry;
        entry.name = s.entryName;
        entry.utf8 = s.utf8Name;
        entry.time = dosTimeOf(s.lastWrite);
        entry.externalAttributes = s.attributes & 0xFF;
        if (s.folder) {
            if (!writer.addFolder(entry, why))
                return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + "."), 0;
        } else if (!workers.empty() && small(i)) {
            Encoded result;
            {
                std::unique_lock lock(mutex);
                while (!changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return slots[i].ready; })) {
                    // Still compressing: let the caller's window run, and hear a cancel.
                    lock.unlock();
                    const bool goOn = channel_.send(zipdll::kMessageLine, 0, "");
                    lock.lock();
                    if (!goOn) return 0;
                }
                result = std::move(slots[i]);
                written = i + 1;
            }
            changed.notify_all();
            if (result.status != zipfmt::EncodeStatus::Ok)
                return error(zipdll::kErrorInput, encodeFailure(s, result.status, result.error)), 0;
            if (!writer.addEncoded(entry, result.info, result.data.bytes(), why))
                return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + "."), 0;
            if (cmd_.progress && !channel_.progress(s.size)) return 0;
        } else {
            {
                std::lock_guard lock(mutex);
                written = i + 1;
            }
            changed.notify_all();
            WinInputFile in;
            if (!in.open(s.widePath))
                return error(zipdll::kErrorInput, encodeFailure(s, zipfmt::EncodeStatus::ReadError, in.lastError())), 0;
            const zipfmt::EncodeStatus status = writer.addFile(
                entry, in, options[i], [&](std::uint64_t bytes) { return !cmd_.progress || channel_.progress(bytes); },
                why, blocks.get());
            if (status == zipfmt::EncodeStatus::Cancelled) return 0;
            if (status != zipfmt::EncodeStatus::Ok)
                return error(status == zipfmt::EncodeStatus::WriteError ? zipdll::kErrorOutput : zipdll::kErrorInput,
                             encodeFailure(s, status, why)),
                       0;
        }
        if (channel_.cancelled()) return 0;
        if (cmd_.trace) channel_.send(zipdll::kMessageLine, 0, "added: " + s.shownName);
        ++added;
    }

    std::string comment = cmd_.comment ? cmd_.comment : "";
    if (comment.empty() && haveOld) comment = oldDir.comment;
    if (!writer.finish(comment, why)) return error(zipdll::kErrorOutput, "Cannot write the archive: " + why + "."), 0;
    if (!out.close())
        return error(zipdll::kErrorOutput, "Cannot write the archive: " + std::string(out.lastError()) + "."), 0;
    if (channel_.cancelled()) return 0;
    old.close();
    if (!MoveFileExA(temp.path.c_str(), archive_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return error(zipdll::kErrorOutput,
                     "Cannot replace \"" + archive_ + "\": " + SystemErrorText(GetLastError()) + "."),
               0;
    temp.keep = true;

    if (cmd_.moveFiles)
        for (const SourceFile& s : jobs)
            if (!s.folder && !DeleteFileW(s.widePath.c_str()))
                channel_.message(zipdll::kWarning,
                                 "Cannot delete \"" + s.path + "\": " + SystemErrorText(GetLastError()) + ".");
    return added;
}

bool ArchiveUpdate::chooseEncryption(zipfmt::EncodeOptions& options)
{
    switch (cmd_.encryption) {
    case zipdll::kEncryptTraditional: return true;
    case zipdll::kEncryptAes256:
        aes_.emplace();
        if (!aes_->ready())
            return error(zipdll::kErrorLimit, "AES encryption is not available on this system: nothing was added.");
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
    archive_ = fullPath(cmd_.archive);
    if (!collect()) return 0;
    if (sources_.empty()) {
        channel_.message(zipdll::kWarning, "No files to add.");
        channel_.send(zipdll::kEndBatch, 0);
        return 0;
    }
    const int added = write();
    channel_.send(zipdll::kEndBatch, added);
    return channel_.cancelled() ? 0 : added;
}

} // namespace

extern "C" int ZIPDLL_CALL GetZipDllVersion() { return zipdll::kRequiredVersion; }

extern "C" int ZIPDLL_CALL ZipDllExec(zipdll::AddCommand* command)
{
    if (!command || command->version != zipdll::kInterfaceVersion || command->recordCheck != zipdll::kRecordCheck ||
        (command->specCount > 0 && !command->specs) || command->specCount < 0)
        return 0;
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
