// Windows files behind the ZIP code's file interfaces, and the helpers both
// libraries share: system error texts, code-page conversions, the callback.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/SystemError.h"
#include "platform/UniqueHandle.h"
#include "ziplibs/ZipDllApi.h"
#include "ziplibs/format/ByteIo.h"

namespace ziplib {

std::string SystemErrorText(DWORD code);

// The processors this process may run on (its affinity), 1 to 4: how many
// threads the libraries work with. Few, because a 32-bit process has little memory.
unsigned UsableCores();

class WinInputFile : public zipfmt::InputFile {
public:
    WinInputFile() = default;
    WinInputFile(const WinInputFile&) = delete;
    WinInputFile& operator=(const WinInputFile&) = delete;

    // Writers are kept out while the file is read, so its bytes cannot change under us.
    bool open(const std::string& path, DWORD share = FILE_SHARE_READ);
    // The same for a path the ANSI code page cannot write.
    bool open(const std::wstring& path, DWORD share = FILE_SHARE_READ);
    void close() { file_.reset(); }
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
    const char* lastError() const override { return error_.c_str(); }

private:
    bool opened();

    UniqueHandle file_;
    std::uint64_t size_ = 0;
    std::string error_;
};

class WinOutputFile : public zipfmt::OutputFile {
public:
    WinOutputFile() = default;
    WinOutputFile(const WinOutputFile&) = delete;
    WinOutputFile& operator=(const WinOutputFile&) = delete;

    bool create(const std::string& path, DWORD disposition = CREATE_ALWAYS);
    bool create(const std::wstring& path, DWORD disposition = CREATE_ALWAYS);
    bool write(const void* data, std::size_t n) override;
    std::uint64_t position() const override { return position_; }
    bool seek(std::uint64_t offset) override;
    bool truncateHere() override;
    const char* lastError() const override { return error_.c_str(); }
    // Flushes to the disk and closes; false when the data did not all reach it.
    bool close();
    HANDLE handle() const { return file_.get(); }

private:
    bool fail();

    UniqueHandle file_;
    std::uint64_t position_ = 0;
    std::string error_;
};

// Entry names in the archive are in the OEM code page (or UTF-8 when flagged).
std::string EntryNameToAnsi(std::string_view name, std::uint16_t flags, std::uint16_t versionMadeBy);
// The name an entry's file gets, in UTF-16 (a UTF-8 name as it is, any other as
// EntryNameToAnsi gives it), and the form of it the path checks look at: as the
// ANSI code page writes it, where each character that code page lacks stands as
// "_" (to the wide file API it is a plain letter) and full-width letters and
// digits as their ASCII twins (so "COM1" in them is still taken for a device).
// Both split into the same components at the same slashes.
void EntryNameForFiles(std::string_view name, std::uint16_t flags, std::uint16_t versionMadeBy, std::wstring& wide,
                       std::string& checked);

using ::ToWide;
// Characters the code page lacks become "?" (no look-alike stands in for them).
std::string FromWideStrict(std::wstring_view text, UINT codePage = CP_ACP);
// How a name is stored: ASCII and names the OEM code page can write in it,
// others in UTF-8 (true), which the entry's flag then says.
bool EncodeEntryName(std::wstring_view name, std::string& stored);
// A key under which names that a file system without case would take for one are equal.
std::string EntryNameKey(std::string_view stored, bool utf8);

// The link to the caller: sends callback records and remembers a request to stop.
class CallbackChannel {
public:
    CallbackChannel(zipdll::Callback callback, void* caller) : callback_(callback), caller_(caller) {}

    // False once the caller has answered stop.
    bool send(int code, int number, std::string_view text = {});
    // The same, with the record's answer.
    bool ask(int code, int& number, std::string& text, int& flag);
    bool message(int level, std::string_view text);
    bool cancelled() const { return cancelled_; }
    int errors() const { return errors_; }

    // Byte counts: sets the unit for a batch of total bytes; progress in bytes.
    void beginBatch(std::uint64_t totalBytes, int fileCount);
    bool progress(std::uint64_t bytes);
    int units(std::uint64_t bytes) const { return static_cast<int>(bytes >> shift_); }

private:
    zipdll::Callback callback_;
    void* caller_;
    bool cancelled_ = false;
    int errors_ = 0;
    int shift_ = 0;
    std::uint64_t pending_ = 0;
};

} // namespace ziplib
