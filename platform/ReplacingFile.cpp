/*
 * Writes a new file under a temporary name in the target's folder and moves it over the target
 * only on commit, so a write that fails half way leaves the old file as it was. The constructor
 * first checks that an existing target can be written, then creates the temporary file with
 * CREATE_NEW, trying up to 100 names. write appends to it, and commit flushes, closes and renames
 * it. A non-empty temporary_ means this object still owns a temporary file: fail and the
 * destructor delete it through discard, and a successful commit clears it.
 */
#include "platform/ReplacingFile.h"

#include <windows.h>

#include "platform/FilePath.h"

namespace {

// An existing target must be writable now: the move at the end would otherwise
// replace a file the user protected (read-only) or that someone holds open.
// 0 when it is, else the reason as a system error code.
DWORD targetWritable(const std::string& target)
{
    const std::wstring path = WideFilePath(target);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing target is not an error, because the move at the end creates it.
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    // Read-only files and folders are refused from their attributes alone, without trying to open
    // them.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return ERROR_ACCESS_DENIED;
    // The probe asks for write access and shares everything, so it fails only when another handle
    // refused write sharing or access is denied; it closes again as soon as the function returns.
    const UniqueHandle probe(CreateFileW(path.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.valid() ? 0 : GetLastError();
}

} // namespace

ReplacingFile::ReplacingFile(std::string fileName) : target_(std::move(fileName))
{
    if (target_.empty()) {
        error_ = ERROR_INVALID_NAME;
        return;
    }
    error_ = targetWritable(target_);
    if (error_ != 0) return;
    // The same folder as the target, so that the final move is a rename.
    for (unsigned attempt = 0; attempt < 100 && !file_.valid(); ++attempt) {
        // Process id and attempt number make the name unique across processes and retries, e.g.
        // "report.txt.~1234-0.tmp"; CREATE_NEW never overwrites a file that already has that name.
        temporary_ = target_ + ".~" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp";
        file_.reset(CreateFileW(WideFilePath(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only a name clash moves on to the next attempt; any other error ends the search at once.
        if (!file_.valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (!file_.valid()) {
        // Read before temporary_ is cleared; after 100 clashes this is the "exists" error of the
        // last attempt.
        error_ = GetLastError();
        temporary_.clear();
    }
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::fail()
{
    // The error code must be taken before discard, whose calls would replace it.
    error_ = GetLastError();
    discard();
}

void ReplacingFile::discard()
{
    if (temporary_.empty()) return;
    // The file was opened without delete sharing, so the handle must be closed before the file can
    // be deleted.
    file_.reset();
    DeleteFileW(WideFilePath(temporary_).c_str());
    temporary_.clear();
}

bool ReplacingFile::write(std::string_view bytes)
{
    if (!file_.valid()) return false;
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so large data goes in pieces of at most 2^30 bytes; a
        // short write resumes from the bytes that are left.
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        // A write that reports zero bytes counts as a failure, otherwise the loop would never end.
        if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
            fail();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool ReplacingFile::commit()
{
    if (!file_.valid()) return false;
    // Flushing before the move puts the data on disk before the file takes the target's name; a
    // failed close also counts, since the last data may not have reached the disk.
    if (!FlushFileBuffers(file_.get()) || !file_.close()) {
        fail();
        return false;
    }
    // Both names lie in the same folder, so this is a rename; MOVEFILE_WRITE_THROUGH returns only
    // once the move itself is on disk.
    if (!MoveFileExW(WideFilePath(temporary_).c_str(), WideFilePath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail();
        return false;
    }
    // From here on discard, and so the destructor, has nothing to delete.
    temporary_.clear();
    return true;
}
