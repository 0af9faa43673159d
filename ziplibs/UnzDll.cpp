// UnzDll.dll: tests or extracts the entries of a ZIP archive.
//
// Every entry is decrypted and inflated, and its size and CRC checked, so that a
// wrong password or damaged data is found even when the password's check byte
// happens to match. Extraction writes only below its base folder, and never
// through a link or junction that is already there.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ziplibs/CngAes.h"
#include "ziplibs/WinFiles.h"
#include "ziplibs/ZipDllApi.h"
#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipReader.h"

using namespace ziplib;

namespace {

// Attempts the caller gets for a password: the first request says so by its number.
constexpr int kPasswordAttempts = 3;

enum class FolderResult { Ok, Link, Failed };

// Creates the folders of relative (up to its last backslash) below base. One
// that exists must be a plain folder: a link or junction already there would
// carry the extracted files somewhere else. where: the folder that failed.
// Wide names, so that a name the ANSI code page cannot write is made as it is.
FolderResult makeFolders(const std::wstring& base, const std::wstring& relative, std::wstring& where)
{
    for (std::size_t slash = relative.find(L'\\'); slash != std::wstring::npos;
         slash = relative.find(L'\\', slash + 1)) {
        where = base + relative.substr(0, slash);
        const DWORD attributes = GetFileAttributesW(where.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (!CreateDirectoryW(where.c_str(), nullptr)) return FolderResult::Failed;
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            return FolderResult::Link;
        } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            SetLastError(ERROR_DIRECTORY);
            return FolderResult::Failed;
        }
    }
    return FolderResult::Ok;
}

// The components of a name joined by backslashes, without empty and "." ones:
// what SafeRelativePath gives for the checked form of the same name.
std::wstring wideRelativePath(const std::wstring& name)
{
    std::wstring path;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t stop = name.find_first_of(L"/\\", start);
        if (stop == std::wstring::npos) stop = name.size();
        const std::wstring component = name.substr(start, stop - start);
        start = stop + 1;
        if (component.empty() || component == L".") continue;
        if (!path.empty()) path += L'\\';
        path += component;
    }
    return path;
}

std::string linkRefusal(const std::string& shown, const std::string& link)
{
    return "\"" + shown + "\": refused, \"" + link + "\" is a link or junction, which extraction never follows.";
}

class TestJob {
public:
    TestJob(const zipdll::TestCommand& command, CallbackChannel& channel) : cmd_(command), channel_(channel) {}
    int run();

private:
    bool selected(const std::string& name) const;
    // A password that passes the entry's check byte, asking the caller when needed; false: none.
    bool passwordFor(const zipfmt::ArchiveEntry& entry, std::uint64_t dataOffset, const std::string& shown);
    bool processEntry(const zipfmt::ArchiveEntry& entry);
    // What extraction would refuse about the entry's name, for the test to report; empty: nothing.
    std::string nameProblem(const zipfmt::ArchiveEntry& entry) const;
    const zipfmt::AesProvider* aes() const { return aes_.ready() ? &aes_ : nullptr; }
    bool reportResult(zipfmt::EntryResult result, const std::string& shown);
    int testOnCores(const std::vector<const zipfmt::ArchiveEntry*>& chosen, unsigned threads);
    bool extractEntry(const zipfmt::ArchiveEntry& entry, std::uint64_t dataOffset, const std::string& shown);
    bool fail(int level, const std::string& text)
    {
        channel_.message(level, text);
        return false;
    }

    const zipdll::TestCommand& cmd_;
    CallbackChannel& channel_;
    WinInputFile archive_;
    zipfmt::ArchiveDirectory dir_;
    zipfmt::SecretString password_;
    std::string archiveName_;
    std::string base_;
    CngAesProvider aes_;
};

bool TestJob::selected(const std::string& name) const
{
    if (cmd_.specCount <= 0) return true;
    for (int i = 0; i < cmd_.specCount; ++i) {
        const char* spec = cmd_.specs[i].spec;
        if (spec && zipfmt::WildcardMatch(spec, name)) return true;
    }
    return false;
}

bool TestJob::passwordFor(const zipfmt::ArchiveEntry& entry, std::uint64_t dataOffset, const std::string& shown)
{
    if (!password_.empty() && zipfmt::PasswordPassesCheck(archive_, entry, dataOffset, password_, aes())) return true;
    int attempts = password_.empty() ? kPasswordAttempts : kPasswordAttempts - 1;
    while (attempts > 0) {
        std::string text = shown;
        int flag = 0;
        int number = attempts;
        const bool asked = channel_.ask(zipdll::kPasswordRequest, number, text, flag);
        const bool answered = asked && flag == 1 && !text.empty();
        if (answered) password_ = text;
        zipfmt::WipeString(text);
        if (!asked) return false;
        if (!answered) break;
        if (zipfmt::PasswordPassesCheck(archive_, entry, dataOffset, password_, aes())) return true;
        attempts = std::min(number, attempts - 1);
    }
    return fail(zipdll::kErrorPassword, "\"" + shown + "\": no valid password, skipped.");
}

bool TestJob::extractEntry(const zipfmt::ArchiveEntry& entry, std::uint64_t dataOffset, const std::string& shown)
{
    std::wstring wideName;
    std::string checked, checkedRelative;
    EntryNameForFiles(entry.name, entry.header.flags, entry.header.versionMadeBy, wideName, checked);
    if (!zipfmt::SafeRelativePath(checked, checkedRelative))
        return fail(zipdll::kErrorFormat,
                    "\"" + shown + "\": refused, the name leads outside the extraction folder or names a device.");
    std::wstring relative = wideRelativePath(wideName);
    if (cmd_.namesOnly) {
        const std::size_t slash = relative.find_last_of(L'\\');
        if (slash != std::wstring::npos) relative.erase(0, slash + 1);
    }
    // A folder entry is made like the folders of a file's path.
    if (entry.isFolder()) relative += L'\\';
    const std::wstring base = ToWide(base_);
    std::wstring where;
    switch (makeFolders(base, relative, where)) {
    case FolderResult::Link: return fail(zipdll::kErrorOutput, linkRefusal(shown, FromWideStrict(where)));
    case FolderResult::Failed:
        return fail(zipdll::kErrorOutput, "Cannot create the folder \"" + FromWideStrict(where) +
                                              "\": " + SystemErrorText(GetLastError()) + ".");
    case FolderResult::Ok: break;
    }
    if (entry.isFolder()) return true;
    const std::wstring target = base + relative;
    // The caller sees names in the ANSI code page, as the rest of its interface gives them.
    const std::string shownTarget = FromWideStrict(target);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return fail(zipdll::kErrorOutput, linkRefusal(shown, shownTarget));

    FILETIME entryTime{}, local{};
    DosDateTimeToFileTime(entry.header.date, entry.header.time, &local);
    LocalFileTimeToFileTime(&local, &entryTime);
    WIN32_FILE_ATTRIBUTE_DATA existing;
    if (GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &existing)) {
        const bool older = CompareFileTime(&existing.ftLastWriteTime, &entryTime) < 0;
        bool overwrite = cmd_.overwriteAll != 0 || (cmd_.overwriteOlder && older);
        if (!cmd_.overwriteAll && !cmd_.overwriteOlder && cmd_.askOverwrite) {
            std::string text = shownTarget;
            int number = older ? 1 : 0, flag = 0;
            if (!channel_.ask(zipdll::kOverwriteQuery, number, text, flag)) return false;
            overwrite = flag == 1;
        }
        if (!overwrite) return true;
    }

    // The data goes to a new file beside the target, which then takes the target's
    // place: a link standing at the target is replaced, never written through,
    // and a failed entry leaves an existing file as it was.
    const std::wstring folder = target.substr(0, target.find_last_of(L'\\'));
    std::wstring temp(MAX_PATH + 1, L'\0');
    if (!GetTempFileNameW(folder.c_str(), L"unz", 0, temp.data()))
        return fail(zipdll::kErrorOutput,
                    "Cannot create \"" + shownTarget + "\": " + SystemErrorText(GetLastError()) + ".");
    temp.resize(wcslen(temp.c_str()));
    struct TempFile {
        const std::wstring& path;
        ~TempFile() { DeleteFileW(path.c_str()); }
    } removeTemp{temp};

    WinOutputFile out;
    if (!out.create(temp, TRUNCATE_EXISTING))
        return fail(zipdll::kErrorOutput, "Cannot create \"" + shownTarget + "\": " + out.lastError() + ".");
    const zipfmt::EntryResult result = zipfmt::DecodeEntry(
        archive_, entry, dataOffset, password_,
        [&](const unsigned char* data, std::size_t n) { return out.write(data, n); },
        [&](std::uint64_t bytes) { return !cmd_.progress || channel_.progress(bytes); }, aes());
    SetFileTime(out.handle(), nullptr, nullptr, &entryTime);
    const bool closed = out.close();
    bool keep = result == zipfmt::EntryResult::Ok && closed;
    if (result == zipfmt::EntryResult::CrcError) {
        std::string text = shown;
        int number = 0, flag = 0;
        channel_.ask(zipdll::kCrcErrorQuery, number, text, flag);
        keep = flag == 1 && !channel_.cancelled() && closed;
    }
    if (keep && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return fail(zipdll::kErrorOutput,
                    "Cannot write \"" + shownTarget + "\": " + SystemErrorText(GetLastError()) + ".");
    if (result == zipfmt::EntryResult::Cancelled || channel_.cancelled()) return false;
    if (result != zipfmt::EntryResult::Ok)
        return fail(zipdll::kErrorData, "\"" + shown + "\": " + zipfmt::EntryResultText(result) + ".");
    if (!closed) return fail(zipdll::kErrorOutput, "Cannot write \"" + shownTarget + "\": " + out.lastError() + ".");
    return true;
}

std::string TestJob::nameProblem(const zipfmt::ArchiveEntry& entry) const
{
    std::wstring wide;
    std::string checked, relative;
    EntryNameForFiles(entry.name, entry.header.flags, entry.header.versionMadeBy, wide, checked);
    if (!zipfmt::SafeRelativePath(checked, relative))
        return "the name leads outside the extraction folder, names a device or holds characters a file name cannot "
               "have, so it cannot be extracted";
    return {};
}

bool TestJob::processEntry(const zipfmt::ArchiveEntry& entry)
{
    const std::string shown = EntryNameToAnsi(entry.name, entry.header.flags, entry.header.versionMadeBy);
    if (!channel_.send(zipdll::kFileBegin, channel_.units(entry.header.compressedSize), shown)) return false;
    std::uint64_t dataOffset = 0;
    std::string why;
    if (!zipfmt::LocateEntryData(archive_, dir_, entry, dataOffset, why))
        return fail(zipdll::kErrorFormat, "\"" + shown + "\": " + why + ".");
    // An encryption this library cannot decode is reported as such, never as a wrong password.
    if (entry.encrypted() && !zipfmt::EntryEncryptionSupported(entry, aes()))
        return reportResult(zipfmt::EntryResult::Unsupported, shown);
    if (entry.encrypted() && !entry.isFolder() && !passwordFor(entry, dataOffset, shown)) return false;
    if (!cmd_.testOnly) return extractEntry(entry, dataOffset, shown);
    if (const std::string problem = nameProblem(entry); !problem.empty())
        return fail(zipdll::kErrorFormat, "\"" + shown + "\": " + problem + ".");

    const zipfmt::EntryResult result = zipfmt::DecodeEntry(
        archive_, entry, dataOffset, password_, {},
        [&](std::uint64_t bytes) { return !cmd_.progress || channel_.progress(bytes); }, aes());
    return reportResult(result, shown);
}

bool TestJob::reportResult(zipfmt::EntryResult result, const std::string& shown)
{
    if (result == zipfmt::EntryResult::Cancelled) return false;
    if (result != zipfmt::EntryResult::Ok)
        return fail(result == zipfmt::EntryResult::WrongPassword ? zipdll::kErrorPassword : zipdll::kErrorData,
                    "\"" + shown + "\": " + zipfmt::EntryResultText(result) + ".");
    return true;
}

// Testing on several threads, with the caller seeing what a single thread gives:
// this thread walks the entries in order, asks for passwords, reports progress
// and results; workers decode the entries ahead of it whose password already
// passes their check. An entry that needs a question, or whose header cannot
// be found, waits for its turn here, and nothing after it is started before.
int TestJob::testOnCores(const std::vector<const zipfmt::ArchiveEntry*>& chosen, unsigned threads)
{
    struct Slot {
        std::uint64_t dataOffset = 0;
        zipfmt::SecretString password;
        std::atomic<std::uint64_t> progressed{0};
        bool queued = false;
        bool done = false;
        bool handBack = false; // the worker could not take it: decoded here instead
        zipfmt::EntryResult result = zipfmt::EntryResult::Ok;
    };
    std::vector<Slot> slots(chosen.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::size_t> queue;
    std::atomic<bool> stop{false};

    auto worker = [&] {
        WinInputFile file;
        const bool opened = file.open(archiveName_, FILE_SHARE_READ);
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop.load() || !queue.empty(); });
                if (stop) return;
                i = queue.front();
                queue.pop_front();
            }
            Slot& slot = slots[i];
            zipfmt::EntryResult result = zipfmt::EntryResult::Ok;
            bool handBack = !opened;
            if (opened) {
                try {
                    result = zipfmt::DecodeEntry(
                        file, *chosen[i], slot.dataOffset, slot.password, {},
                        [&](std::uint64_t bytes) {
                            slot.progressed += bytes;
                            return !stop.load();
                        },
                        aes());
                } catch (const std::exception&) {
                    handBack = true;
                }
            }
            std::lock_guard lock(mutex);
            slot.result = result;
            slot.handBack = handBack;
            slot.done = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    struct Join {
        std::vector<std::thread>& threads;
        std::atomic<bool>& stop;
        std::mutex& mutex;
        std::condition_variable& changed;
        ~Join()
        {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& t : threads) t.join();
        }
    } join{workers, stop, mutex, changed};
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(worker);

    // Hands the workers the entries up to limit that need nothing from the caller.
    const std::size_t window = 2 * threads;
    std::size_t ahead = 0;
    auto feed = [&](std::size_t limit) {
        for (limit = std::min(limit, chosen.size()); ahead < limit; ++ahead) {
            const zipfmt::ArchiveEntry& entry = *chosen[ahead];
            Slot& slot = slots[ahead];
            std::string why;
            if (!zipfmt::LocateEntryData(archive_, dir_, entry, slot.dataOffset, why)) continue;
            // A name the test refuses is reported in its turn, without decoding.
            if (!nameProblem(entry).empty()) continue;
            if (entry.encrypted() && !entry.isFolder() &&
                (password_.empty() || !zipfmt::EntryEncryptionSupported(entry, aes()) ||
                 !zipfmt::PasswordPassesCheck(archive_, entry, slot.dataOffset, password_, aes())))
                return;
            slot.password = password_;
            slot.queued = true;
            std::lock_guard lock(mutex);
            queue.push_back(ahead);
            changed.notify_all();
        }
    };

    int good = 0;
    feed(window);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const zipfmt::ArchiveEntry& entry = *chosen[i];
        Slot& slot = slots[i];
        bool ok;
        if (!slot.queued) {
            ok = processEntry(entry);
        } else {
            const std::string shown = EntryNameToAnsi(entry.name, entry.header.flags, entry.header.versionMadeBy);
            if (!channel_.send(zipdll::kFileBegin, channel_.units(entry.header.compressedSize), shown)) break;
            std::uint64_t reported = 0;
            bool cancelled = false;
            for (bool done = false; !done;) {
                {
                    std::unique_lock lock(mutex);
                    done = changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return slot.done; });
                }
                // The progress so far, which is also where the caller can stop.
                const std::uint64_t now = slot.progressed;
                if (now > reported && cmd_.progress && !channel_.progress(now - reported)) cancelled = true;
                reported = now;
                if (cancelled) break;
            }
            if (cancelled) break;
            if (slot.handBack) {
                slot.result = zipfmt::DecodeEntry(
                    archive_, entry, slot.dataOffset, slot.password, {},
                    [&](std::uint64_t bytes) { return !cmd_.progress || channel_.progress(bytes); }, aes());
            }
            ok = reportResult(slot.result, shown);
        }
        if (ok) ++good;
        if (channel_.cancelled()) break;
        ahead = std::max(ahead, i + 1);
        feed(i + 1 + window);
    }
    return good;
}

int TestJob::run()
{
    if (!cmd_.archive || !*cmd_.archive) return fail(zipdll::kErrorFormat, "No archive name was given."), 0;
    archiveName_ = cmd_.archive;
    password_ = cmd_.password;
    if (!archive_.open(archiveName_, FILE_SHARE_READ))
        return fail(zipdll::kErrorFormat, "Cannot open \"" + archiveName_ + "\": " + archive_.lastError() + "."), 0;
    std::string why;
    if (!zipfmt::ReadArchiveDirectory(archive_, dir_, why))
        return fail(zipdll::kErrorFormat, "\"" + archiveName_ + "\" " + why + "."), 0;
    if (!cmd_.testOnly) {
        base_ = cmd_.baseDir ? cmd_.baseDir : "";
        if (base_.empty()) base_ = ".\\";
        if (base_.back() != '\\' && base_.back() != '/') base_ += '\\';
    }

    std::vector<const zipfmt::ArchiveEntry*> chosen;
    std::uint64_t total = 0;
    for (const zipfmt::ArchiveEntry& e : dir_.entries)
        if (selected(EntryNameToAnsi(e.name, e.header.flags, e.header.versionMadeBy))) {
            chosen.push_back(&e);
            total += e.header.compressedSize;
        }
    channel_.beginBatch(total, static_cast<int>(chosen.size()));
    int good = 0;
    const unsigned threads = cmd_.testOnly && chosen.size() > 1 ? UsableCores() : 1;
    if (threads > 1) {
        good = testOnCores(chosen, threads);
    } else {
        for (const zipfmt::ArchiveEntry* e : chosen) {
            if (processEntry(*e)) ++good;
            if (channel_.cancelled()) break;
        }
    }
    channel_.send(zipdll::kEndBatch, good);
    if (channel_.cancelled() || channel_.errors() > 0) return 0;
    return good;
}

} // namespace

extern "C" int ZIPDLL_CALL GetUnzDllVersion() { return zipdll::kRequiredVersion; }

extern "C" int ZIPDLL_CALL UnzDllExec(zipdll::TestCommand* command)
{
    if (!command || command->version != zipdll::kInterfaceVersion || command->recordCheck != zipdll::kRecordCheck ||
        command->specCount < 0 || (command->specCount > 0 && !command->specs))
        return 0;
    CallbackChannel channel(command->callback, command->caller);
    try {
        TestJob job(*command, channel);
        return job.run();
    } catch (const std::exception& e) {
        channel.message(zipdll::kErrorOutput, std::string("UnzDll failed: ") + e.what());
    } catch (...) {
        channel.message(zipdll::kErrorOutput, "UnzDll failed.");
    }
    return 0;
}
