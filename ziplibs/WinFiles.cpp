/*
 * Windows file access and shared helpers for the ZIP libraries: files for reading and writing,
 * conversion of entry names between the archive's code pages and Windows, the processor count, and
 * the callback channel to the caller. WinInputFile reads at an offset given on each call, while
 * WinOutputFile writes at its file pointer and keeps position_ in step with it. Entry-name helpers
 * use flag bit 0x0800 (UTF-8) to choose between UTF-8 and the OEM code page. CallbackChannel sends
 * every record through ask, which remembers a stop, and beginBatch must come first so that units
 * and progress use the batch's shift.
 */
#include "ziplibs/WinFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ziplib {

std::string SystemErrorText(DWORD code)
{
    std::string message = SystemMessageText(code);
    // When the system has no text for the code, the number alone is shown.
    if (message.empty()) message = "system error " + std::to_string(code);
    return message;
}

bool WinInputFile::open(const std::string& path, DWORD share)
{
    file_.reset(
        CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return opened();
}

bool WinInputFile::open(const std::wstring& path, DWORD share)
{
    file_.reset(
        CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return opened();
}

// Relies on GetLastError still holding the CreateFile failure; the size is taken once, so size()
// is the file's length when it was opened.
bool WinInputFile::opened()
{
    if (!file_) {
        error_ = SystemErrorText(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) {
        error_ = SystemErrorText(GetLastError());
        return false;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

unsigned UsableCores()
{
    DWORD_PTR process = 0, system = 0;
    unsigned count = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process != 0; process &= process - 1) ++count;
    return count < 1 ? 1 : (count > 4 ? 4 : count);
}

std::size_t WinInputFile::readAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED at{};
        // Each read carries its own offset in the OVERLAPPED, so it does not depend on the
        // handle's file pointer.
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        // Chunks of at most 1 GiB keep the count within a DWORD for any n.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file_.get(), static_cast<char*>(buffer) + done, want, &got, &at)) {
            const DWORD code = GetLastError();
            // At end of file the loop stops without an error text; the short count returned is
            // what tells the caller.
            if (code != ERROR_HANDLE_EOF) error_ = SystemErrorText(code);
            break;
        }
        // A successful read of zero bytes means the file got shorter than the requested range.
        if (got == 0) {
            error_ = "the file ended early (it changed while being read)";
            break;
        }
        done += got;
    }
    return done;
}

bool WinOutputFile::fail()
{
    error_ = SystemErrorText(GetLastError());
    return false;
}

bool WinOutputFile::create(const std::string& path, DWORD disposition)
{
    file_.reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    position_ = 0;
    // Share mode 0 keeps every other opener out while the file is written; on failure fail()
    // records the reason.
    return file_.valid() || fail();
}

bool WinOutputFile::create(const std::wstring& path, DWORD disposition)
{
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    position_ = 0;
    return file_.valid() || fail();
}

bool WinOutputFile::write(const void* data, std::size_t n)
{
    const char* bytes = static_cast<const char*>(data);
    while (n > 0) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file_.get(), bytes, want, &wrote, nullptr)) return fail();
        // Without this check a write that reports success but moves nothing would loop forever.
        if (wrote == 0) {
            error_ = "nothing could be written (the disk may be full)";
            return false;
        }
        bytes += wrote;
        n -= wrote;
        position_ += wrote;
    }
    return true;
}

bool WinOutputFile::seek(std::uint64_t offset)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) return fail();
    position_ = offset;
    return true;
}

// Cuts the file at the current file pointer, so it is used after seek.
bool WinOutputFile::truncateHere() { return SetEndOfFile(file_.get()) || fail(); }

bool WinOutputFile::close()
{
    // A file never opened, or already closed, counts as closed.
    if (!file_) return true;
    // The handle is closed even when flushing fails; error_ keeps the text of the last failing
    // step.
    const bool flushed = FlushFileBuffers(file_.get()) || fail();
    const bool closed = file_.close() || fail();
    return flushed && closed;
}

namespace {

// The code page of names stored without the UTF-8 flag: the OEM one, or where
// the process's is UTF-8, the system's legacy OEM code page (an unflagged name
// is never UTF-8 to other programs).
UINT archiveOemCodePage()
{
    const UINT oem = GetOEMCP();
    return oem != CP_UTF8 ? oem : SystemLegacyCodePage(LOCALE_IDEFAULTCODEPAGE, 437);
}

bool dosHost(std::uint16_t versionMadeBy)
{
    // The host is the high byte: 0x0014 gives host 0, 0x0A14 gives host 10; only the listed hosts
    // get the OEM conversion in EntryNameToAnsi.
    const unsigned host = versionMadeBy >> 8;
    return host == 0 || host == 6 || host == 11 || host == 14;
}

} // namespace

std::string FromWideStrict(std::wstring_view text, UINT codePage)
{
    bool lossless = true;
    return FromWideExactly(text, codePage, lossless);
}

void EntryNameForFiles(std::string_view name, std::uint16_t flags, std::uint16_t versionMadeBy, std::wstring& wide,
                       std::string& checked)
{
    // Without the UTF-8 flag the wide name is converted back from the ANSI form, so both forms
    // split at the same slashes.
    if (!(flags & 0x0800)) {
        checked = EntryNameToAnsi(name, flags, versionMadeBy);
        wide = ToWide(checked);
        return;
    }
    wide = ToWide(name, CP_UTF8);
    checked.clear();
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        // ASCII passes unchanged, so slashes, dots and device names stay where the path check
        // looks for them.
        if (c < 0x80) {
            checked += static_cast<char>(c);
            continue;
        }
        if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) {
            // Full-width forms lose 0xFEE0: U+FF23 becomes 0x43, "C".
            checked += static_cast<char>(c - 0xFEE0);
            continue;
        }
        // A high surrogate followed by another unit is converted as one pair, otherwise a unit is
        // converted alone.
        const std::size_t units = (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) ? 2 : 1;
        bool lossless = false;
        const std::string bytes = FromWideExactly(std::wstring_view(wide).substr(i, units), CP_ACP, lossless);
        // A double-byte character may end in the byte of a backslash: it would split the checked form.
        const bool plain =
            std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
        // A character the ANSI code page lacks becomes "_", as does one whose bytes include an
        // ASCII value.
        checked += lossless && plain ? bytes : "_";
        i += units - 1;
    }
}

std::string EntryNameToAnsi(std::string_view name, std::uint16_t flags, std::uint16_t versionMadeBy)
{
    // A copy, so that OemToCharBuffA can convert it in place.
    std::string out(name);
    if (out.empty()) return out;
    if (flags & 0x0800) return FromWideStrict(ToWide(out, CP_UTF8));
    // Names from other hosts are returned byte for byte.
    if (!dosHost(versionMadeBy)) return out;
    // With a UTF-8 OEM code page the bytes are decoded from the legacy OEM code page instead.
    if (GetOEMCP() == CP_UTF8) return FromWide(ToWide(out, archiveOemCodePage()));
    OemToCharBuffA(out.c_str(), out.data(), static_cast<DWORD>(out.size()));
    return out;
}

bool EncodeEntryName(std::wstring_view name, std::string& stored)
{
    // Pure ASCII is stored as it is, without the UTF-8 flag.
    if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x80; })) {
        stored.assign(name.begin(), name.end());
        return false;
    }
    bool lossless = false;
    stored = FromWideExactly(name, archiveOemCodePage(), lossless);
    if (lossless) return false;
    // UTF-8 is used only when the OEM code page would lose a character.
    stored = FromWide(name, CP_UTF8);
    return true;
}

std::string EntryNameKey(std::string_view stored, bool utf8)
{
    std::wstring wide = ToWide(stored, utf8 ? CP_UTF8 : archiveOemCodePage());
    // Uppercased after decoding, so an OEM form and a UTF-8 form of one name give the same UTF-8
    // key.
    if (!wide.empty()) CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return FromWide(wide, CP_UTF8);
}

bool CallbackChannel::ask(int code, int& number, std::string& text, int& flag)
{
    // After a stop, no further record reaches the caller.
    if (cancelled_) return false;
    // With no callback, number, text and flag come back unchanged and the call succeeds.
    if (!callback_) return true;
    zipdll::CallbackRecord record{};
    record.caller = caller_;
    record.code = code;
    record.flag = flag;
    record.number = number;
    // The record starts zeroed, so cutting the text one byte short keeps a terminating zero.
    const std::size_t length = std::min(text.size(), sizeof record.text - 1);
    std::memcpy(record.text, text.data(), length);
    if (callback_(&record) == zipdll::kStop) cancelled_ = true;
    // Forces a terminator whatever the callback wrote into the text.
    record.text[sizeof record.text - 1] = '\0';
    text = record.text;
    // The text may be a password the caller typed.
    SecureZeroMemory(record.text, sizeof record.text);
    number = record.number;
    flag = record.flag;
    return !cancelled_;
}

bool CallbackChannel::send(int code, int number, std::string_view text)
{
    std::string copy(text);
    int flag = 0;
    return ask(code, number, copy, flag);
}

bool CallbackChannel::message(int level, std::string_view text)
{
    // Levels from kErrorFormat up count as errors, which the callers use to report failure.
    if (level >= zipdll::kErrorFormat) ++errors_;
    return send(zipdll::kMessage, level, text);
}

void CallbackChannel::beginBatch(std::uint64_t totalBytes, int fileCount)
{
    shift_ = 0;
    while ((totalBytes >> shift_) > static_cast<std::uint64_t>(zipdll::kMaxBatchUnits)) ++shift_;
    pending_ = 0;
    send(zipdll::kBatchStart, units(totalBytes));
    send(zipdll::kBatchFileCount, fileCount);
}

bool CallbackChannel::progress(std::uint64_t bytes)
{
    pending_ += bytes;
    // The rest below one unit stays pending: with shift 2 and 10 bytes pending, 2 units are sent
    // and 2 bytes kept.
    const std::uint64_t whole = pending_ >> shift_;
    if (whole == 0) return !cancelled_;
    pending_ -= whole << shift_;
    return send(zipdll::kProgress, static_cast<int>(whole));
}

} // namespace ziplib
