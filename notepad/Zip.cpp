/*
 * Wraps an external zip library: SetZipFileName opens an archive, or creates it empty, and
 * readDirectory reads its central directory into dir_, turning names into the ANSI code page.
 * AddFiles and ExtractFiles load the library, build a command record and run it. While it runs,
 * the library calls ZipCallback for each event, and HandleCallback updates the counters and the
 * progress window and asks the user questions. The Cancel button and the dialogs set cancelled_,
 * which makes every later callback answer kStop. An error thrown inside a callback is stored and
 * thrown again once exec has returned. Multi-disk sets are found through the volume label, and
 * adding or extracting is refused for them.
 */
#include "notepad/Zip.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/Application.h"
#include "platform/CodePage.h"
#include "dialogs/InputBox.h"
#include "notepad/ZipDlls.h"
#include "platform/Dpi.h"
#include "platform/FullPath.h"
#include "platform/Gui.h"
#include "platform/QuietErrorMode.h"
#include "platform/UniqueHandle.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/MessageDlg.h"

namespace {

// Window class of the progress window.
constexpr char kProgressClass[] = "WinInfoZipProgress";
// Id of the progress window's Cancel button; handleMessage also treats IDCANCEL (Escape) as
// Cancel.
constexpr int kCancelId = 101;
// The bar's fixed range; byte counts are scaled into 0 to 65535.
constexpr int kProgressMax = 65535;

// The pattern with its one %s (a text) or %d (a number) filled in.
template <typename Value>
std::string format1(const char* pattern, const Value& value)
{
    // Only a string or an int is accepted; a string goes to %s as c_str().
    static_assert(std::is_same_v<Value, std::string> || std::is_same_v<Value, int>);
    const auto arg = [&] {
        if constexpr (std::is_same_v<Value, std::string>)
            return value.c_str();
        else
            return value;
    }();
    // The first call only measures. For "Disk %d" with 3, length is 6, the buffer holds 7 with the
    // terminator, and pop_back trims it to 6. A negative length gives an empty string.
    const int length = std::snprintf(nullptr, 0, pattern, arg);
    std::string out(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, arg);
    out.pop_back();
    return out;
}

std::string oemToAnsi(std::string text)
{
    // The conversion is done in place, over the same number of bytes.
    if (!text.empty()) OemToCharBuffA(text.c_str(), text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A name stored in UTF-8 (its entry says so by flag 11), in the ANSI code page.
std::string utf8ToAnsi(const std::string& text)
{
    const std::wstring wide = ToWide(text, CP_UTF8);
    // When the UTF-8 conversion gives nothing, the stored bytes are returned as they are.
    return wide.empty() ? text : FromWide(wide);
}

std::string folderOf(const std::string& path)
{
    // Either separator counts; a bare name gives an empty folder.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string withBackslash(std::string folder)
{
    // "C:\Temp" becomes "C:\Temp\"; an empty folder stays empty rather than turning into a root.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool fileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The root ("C:\" or "\\server\share\") of a path, for volume queries.
std::string driveRoot(const std::string& path)
{
    const std::string full = FullPathName(path);
    // "C:\x\a.zip" gives "C:\".
    if (full.size() >= 2 && full[1] == ':') return full.substr(0, 2) + "\\";
    if (full.starts_with("\\\\")) {
        const std::size_t server = full.find('\\', 2);
        const std::size_t share = server == std::string::npos ? server : full.find('\\', server + 1);
        // "\\srv\share\a.zip" gives "\\srv\share\"; when no slash follows the share, the whole
        // path is given with a backslash added.
        return share == std::string::npos ? full + "\\" : full.substr(0, share + 1);
    }
    return full;
}

// The disk number of a disk of a multi-disk set in the drive of path, or -1.
int multiDiskNumber(const std::string& path)
{
    const std::string root = driveRoot(path);
    const QuietErrorMode quiet;
    if (GetDriveTypeA(root.c_str()) != DRIVE_REMOVABLE) return -1;
    char label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) return -1;
    // The label must start with "PKBACK# " and be at least 11 long; the three characters after the
    // prefix are parsed, so "PKBACK# 002" gives 2. Non-removable drives and other labels give -1.
    if (std::strncmp(label, "PKBACK# ", 8) != 0 || std::strlen(label) < 11) return -1;
    return std::atoi(std::string(label + 8, 3).c_str());
}

// A ByteSource over a handle it does not close. The size is read once when it is built, and stays
// 0 if that fails; readAt seeks and then reads, returns 0 on any failure, and otherwise returns
// the byte count actually read, which may be short.
class FileSource : public zipdir::ByteSource {
public:
    explicit FileSource(HANDLE file) : file_(file)
    {
        LARGE_INTEGER size{};
        if (GetFileSizeEx(file_, &size)) size_ = static_cast<std::uint64_t>(size.QuadPart);
    }
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        DWORD got = 0;
        if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) ||
            !ReadFile(file_, buffer, static_cast<DWORD>(n), &got, nullptr))
            return 0;
        return got;
    }

private:
    HANDLE file_;
    std::uint64_t size_ = 0;
};

// The progress window's status font: the face of the system's dialog font at its 96-DPI size.
constexpr FontSpec kProgressFont{"MS Shell Dlg", 8};

} // namespace

LRESULT TZip::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = progressWindow_.get();
    // Cancel and Escape stop the run and hide the window without destroying it.
    if (message == WM_COMMAND && (LOWORD(wParam) == kCancelId || LOWORD(wParam) == IDCANCEL)) {
        Cancel();
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    if (message == WM_CLOSE) {
        // The closing box goes through Cancel, so the window is never destroyed this way.
        SendMessageA(window, WM_COMMAND, kCancelId, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void TZip::dpiChanged(UINT dpi, const RECT& suggested)
{
    // The status font is rebuilt for the new DPI along with the window's size and place.
    const DpiFont fonts[] = {{&progressFont_, kProgressFont}};
    FollowDpiChange(progressWindow_.get(), dpi, suggested, fonts);
}

void CheckZipDrive(const std::string& path)
{
    const std::string root = driveRoot(path);
    const QuietErrorMode quiet;
    // Throws when the volume at the path's root cannot be queried, for example a drive with no
    // disk in it.
    if (!GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0))
        throw ZipException("Unable to access the selected drive!");
}

TZip::TZip()
{
    // TempDir is the system temp path, which GetTempPathA ends with a backslash. When the call
    // fails or the buffer is too small (length at least the buffer size), the executable's folder
    // is used instead.
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    if (length > 0 && length < sizeof buffer) {
        TempDir = buffer;
    } else {
        GetModuleFileNameA(nullptr, buffer, sizeof buffer);
        TempDir = withBackslash(folderOf(buffer));
    }
}

TZip::~TZip() { UnloadZipDlls(); }

void TZip::SetZipPassword(const std::string& password)
{
    // A longer password throws and leaves password_ as it was.
    if (password.size() > kMaxZipPasswordLength) throw ZipException("Passwords must be 80 characters or less.");
    password_ = password;
}

void TZip::SetZipFileName(const std::string& name)
{
    // The password, the directory and the multi-disk flag are cleared before anything can throw,
    // so a failure leaves no entries from the previous archive.
    password_.clear();
    dir_ = zipdir::Directory{};
    multiDisk_ = false;
    zipFileName_ = name;
    if (!name.empty()) {
        CheckZipDrive(name);
        // A missing archive is created with CREATE_NEW and the bytes of an empty archive, then
        // read like any other.
        if (!fileExists(name)) {
            const zipfmt::Bytes empty = zipdir::EmptyArchive();
            UniqueHandle file(
                CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            DWORD wrote = 0;
            const bool written =
                file.valid() &&
                WriteFile(file.get(), empty.data(), static_cast<DWORD>(empty.size()), &wrote, nullptr) &&
                wrote == empty.size();
            // On a failed or short write, the file is closed and any partly written copy is
            // deleted before the throw.
            if (!written) {
                file.reset();
                if (fileExists(name)) DeleteFileA(name.c_str());
                throw ZipException(format1("Unable to create \n\"%s\"", name));
            }
        }
        readDirectory();
    }
    // Listeners are told only on success; a throw skips this.
    if (OnContentsChanged) OnContentsChanged(this);
}

void TZip::readDirectory()
{
    // Each pass reopens the file, so a disk swapped in between passes is read afresh.
    for (;;) {
        dir_ = zipdir::Directory{};
        UniqueHandle file(CreateFileA(zipFileName_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        // The message carries the system's text for the open failure.
        if (!file.valid())
            throw ZipException(format1("Unable to open \n\"%s\"", zipFileName_) + "\n" +
                               SysErrorMessage(GetLastError()));
        FileSource source(file.get());
        const int disk = multiDiskNumber(zipFileName_);
        // disk >= 0 tells the reader that the file sits on a removable volume labelled as part of
        // a set.
        const zipdir::Status status = zipdir::ReadDirectory(source, dir_, disk >= 0);
        // No end record on a set's volume means this is not the last disk: OK retries after a
        // swap, and Cancel returns with an empty directory and no error.
        if (status == zipdir::Status::NoEndRecord && disk >= 0) {
            file.reset();
            multiDisk_ = true;
            if (ApplicationMessageDlg(format1("This is [ Disk %d ] of a multiple disk Zip file.\nInsert the last disk "
                                              "of the Zip file before pressing [ OK ] to continue ...",
                                              disk),
                                      MsgType::Information, MsgButtons::OkCancel) != IDOK) {
                dir_ = zipdir::Directory{};
                return;
            }
            continue;
        }
        // Off a set, a missing end record or an invalid disk means the file is no zip.
        if (status == zipdir::Status::NoEndRecord || status == zipdir::Status::InvalidDisk)
            throw ZipException(format1("\"%s\"\nis not a valid Zip file.", zipFileName_));
        if (disk >= 0 && dir_.end.directoryDisk != dir_.end.disk) {
            // The directory starts on another disk of the set.
            file.reset();
            multiDisk_ = true;
            // The disk number shown counts from 1: a directoryDisk of 0 asks for "[ Disk 1 ]".
            if (ApplicationMessageDlg(format1("Insert [ Disk %d ] of the Zip file into the floppy drive\nbefore "
                                              "pressing [ OK ] to continue ...",
                                              dir_.end.directoryDisk + 1),
                                      MsgType::Information, MsgButtons::OkCancel) != IDOK) {
                dir_ = zipdir::Directory{};
                return;
            }
            continue;
        }
        // A disk 0 on a labelled floppy alone is not treated as a multi-disk set.
        multiDisk_ = disk >= 0 && dir_.end.disk > 0;
        // The end record stays in dir_, but the entries are dropped before the throw.
        if (status == zipdir::Status::BadCentralHeader) {
            dir_.entries.clear();
            throw ZipException("Error reading CentralFileHeader.");
        }
        break;
    }
    // The archive comment is converted only for OEM archives.
    if (dir_.oem) dir_.comment = oemToAnsi(dir_.comment);
    for (zipdir::Entry& e : dir_.entries) {
        // An entry's UTF-8 flag comes before the archive's OEM marking.
        if (e.flags & zipfmt::kFlagUtf8) {
            e.fileName = utf8ToAnsi(e.fileName);
            e.fileComment = utf8ToAnsi(e.fileComment);
        } else if (dir_.oem) {
            e.fileName = oemToAnsi(e.fileName);
            e.fileComment = oemToAnsi(e.fileComment);
        }
    }
}

namespace {
// A temporary file that is deleted when it goes out of scope.
struct TempCopy {
    // An empty path means nothing is deleted; copying is deleted so that only one owner removes
    // the file.
    std::string path;
    TempCopy() = default;
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    ~TempCopy()
    {
        if (!path.empty()) DeleteFileA(path.c_str());
    }
};

constexpr char kMultiDiskRefusal[] =
    "Cannot Add, Delete or Extract from a multiple disk Zip file...\nMerge this Zip file onto the hard disk before "
    "retrying.";
} // namespace

int TZip::AddFiles()
{
    // A copy of the archive as it was, put back when the user cancels.
    TempCopy backup;
    // The backup is taken before the other checks; every return deletes it through TempCopy.
    if (!zipFileName_.empty()) {
        char name[MAX_PATH + 1] = {};
        // GetTempFileNameA creates the file, and CopyFileA with FALSE may overwrite it. Without a
        // temp name there is no backup, so a cancel cannot restore the archive.
        if (GetTempFileNameA(TempDir.c_str(), "zzz", 0, name) != 0) {
            backup.path = name;
            CopyFileA(zipFileName_.c_str(), name, FALSE);
        }
    }
    if (zipFileName_.empty()) {
        ApplicationMessageDlg("A Zip file must be openned or created before\nAdding, Deleting or Extracting files.",
                              MsgType::Information, MsgButtons::Ok);
        return 0;
    }
    if (FileSpecs.empty()) {
        ApplicationMessageDlg("No files have been selected.", MsgType::Information, MsgButtons::Ok);
        return 0;
    }
    if (multiDisk_) {
        ApplicationMessageDlg(kMultiDiskRefusal, MsgType::Information, MsgButtons::Ok);
        return 0;
    }

    const ZipDllFunctions& library = LoadZipDll(DllDir);
    // Reset before each run, so an earlier cancel or error does not carry over.
    cancelled_ = false;
    callbackError_ = nullptr;
    int result;
    {
        AddCommandRecord command(*this);
        if (ShowProgressDialog) showProgressWindow();
        result = library.exec(&command.record());
        // The file list is cleared inside the block, whatever the result.
        FileSpecs.clear();
    }
    hideProgressWindow();
    // Only a positive result rereads the directory and notifies listeners.
    if (result > 0) {
        readDirectory();
        if (OnContentsChanged) OnContentsChanged(this);
    }
    // After a cancel, the archive on disk is copied back from the backup.
    if (cancelled_ && !backup.path.empty()) CopyFileA(backup.path.c_str(), zipFileName_.c_str(), FALSE);
    // Thrown last, after the progress window is hidden and any restore is done.
    if (callbackError_) std::rethrow_exception(std::exchange(callbackError_, nullptr));
    return result;
}

std::string TZip::extractFolder() const
{
    // ExtractBaseDir when set, otherwise the archive's own folder, always with a trailing
    // backslash.
    return withBackslash(!ExtractBaseDir.empty() ? ExtractBaseDir : folderOf(zipFileName_));
}

int TZip::ExtractFiles()
{
    // An archive with no entries returns 0 without loading the library.
    if (dir_.entries.empty()) return 0;
    if (multiDisk_) {
        ApplicationMessageDlg(kMultiDiskRefusal, MsgType::Information, MsgButtons::Ok);
        return 0;
    }
    if (!ExtractBaseDir.empty() && !folderExists(ExtractBaseDir)) {
        ApplicationMessageDlg(
            format1("Unable to extract files to:\n\"%s\"\nThis folder does not exist.", ExtractBaseDir), MsgType::Error,
            MsgButtons::Ok);
        return 0;
    }
    const UnzDllFunctions& library = LoadUnzDll(DllDir);
    // The process's current directory becomes the extraction folder for the run.
    SetCurrentDirectoryA(extractFolder().c_str());
    cancelled_ = false;
    callbackError_ = nullptr;
    int result;
    {
        TestCommandRecord command(*this);
        if (ShowProgressDialog) showProgressWindow();
        result = library.exec(&command.record());
        FileSpecs.clear();
    }
    hideProgressWindow();
    if (callbackError_) std::rethrow_exception(std::exchange(callbackError_, nullptr));
    return result;
}

namespace {
void setText(zipdll::CallbackRecord& record, const std::string& text)
{
    // Too long a text is cut to fit, and the result is always terminated.
    const std::size_t length = std::min(text.size(), sizeof record.text - 1);
    std::memcpy(record.text, text.data(), length);
    record.text[length] = '\0';
}

std::string recordText(const zipdll::CallbackRecord& record)
{
    // strnlen stops at the field's size even when no terminator is present.
    return std::string(record.text, strnlen(record.text, sizeof record.text));
}
} // namespace

void TZip::answerPassword(zipdll::CallbackRecord& record)
{
    // A number of 3 asks for a new password for the named file; any other number asks for a retry.
    const std::string prompt = record.number == 3 ? format1("A new password is required for \"%s\"", recordText(record))
                                                  : std::string("Password is invalid, please retry ...");
    std::string answer;
    const bool answered = InputQuery(ApplicationTitle(), prompt, answer, true) && !answer.empty();
    // The answer is copied into the record, and the local copy is wiped whether or not it was
    // used.
    if (answered) setText(record, answer);
    zipfmt::WipeString(answer);
    if (answered) {
        record.flag = 1;
        // A positive number is lowered by one when a password is given.
        if (record.number > 0) --record.number;
        return;
    }
    // An empty or cancelled answer skips this file; answering No also stops the whole run.
    if (ApplicationMessageDlg("No password was entered so the file will not be extracted...\nDo you wish to continue "
                              "extracting other files?",
                              MsgType::Confirmation, MsgButtons::YesNo) == IDNO)
        cancelled_ = true;
    record.flag = 0;
    record.number = 0;
}

void TZip::answerOverwrite(zipdll::CallbackRecord& record)
{
    // Bit 1 always overwrites, bit 8 never does, and bit 2 overwrites only older files; they are
    // tried in that order, so 9 overwrites. With none of the three bits set, the user is asked.
    const std::uint8_t options = ExtractOptions;
    const bool older = record.number == 1;
    if (options & 1) {
        record.flag = 1;
    } else if (options & 8) {
        record.flag = 0;
    } else if (options & 2) {
        record.flag = older ? 1 : 0;
    } else {
        const std::string name = recordText(record);
        const std::string question =
            older ? format1("\"%s\" is older than the zipped file.\nOverwrite this file? ...", name)
                  : format1("\"%s\" is the same age or newer than the zipped file.\nDo you really want to overwrite "
                            "this file? ...",
                            name);
        const int answer = ApplicationMessageDlg(question, MsgType::Confirmation, MsgButtons::YesNoCancel);
        // Cancel stops the run and also answers No for this file.
        if (answer == IDCANCEL) cancelled_ = true;
        record.flag = answer == IDYES ? 1 : 0;
    }
}

int TZip::HandleCallback(zipdll::CallbackRecord& record)
{
    // Once cancelled, every further callback stops the library.
    if (cancelled_) return zipdll::kStop;
    switch (record.code) {
    case zipdll::kFileBegin:
        currentFile_ = recordText(record);
        if (OnZEDBeginFileEvent) OnZEDBeginFileEvent(this, currentFile_, record.number, batchCount_, batchTotal_);
        if (progressLabel_) SetWindowTextA(progressLabel_, currentFile_.c_str());
        break;
    case zipdll::kProgress:
        // Positions are byteTotal_ times scale_, capped at 65535. With a batch total of 131070,
        // scale_ is 0.5, and 40000 bytes put the bar at 20000.
        byteTotal_ += record.number;
        if (OnZEDProgressEvent) OnZEDProgressEvent(this, currentFile_, byteTotal_, batchTotal_);
        if (progressBar_)
            SendMessageA(progressBar_, PBM_SETPOS,
                         static_cast<WPARAM>(
                             std::min<long long>(kProgressMax, std::llround(static_cast<double>(byteTotal_) * scale_))),
                         0);
        break;
    case zipdll::kEndBatch:
        // Reports the files done as batchCount_ minus the number the record carries.
        if (OnZEDEndBatchEvent) OnZEDEndBatchEvent(this, batchCount_ - record.number, batchCount_, batchTotal_);
        hideProgressWindow();
        break;
    case zipdll::kMessageLine: break;
    case zipdll::kBatchFileCount: batchCount_ = record.number; break;
    case zipdll::kBatchStart:
        batchTotal_ = record.number;
        byteTotal_ = 0;
        messageCount_ = 0;
        errorCount_ = 0;
        messages_.clear();
        // A zero total gives a scale of 1 rather than a division by zero.
        scale_ = batchTotal_ > 0 ? static_cast<double>(kProgressMax) / static_cast<double>(batchTotal_) : 1.0;
        if (progressBar_) SendMessageA(progressBar_, PBM_SETRANGE32, 0, kProgressMax);
        break;
    case zipdll::kPasswordRequest: answerPassword(record); break;
    case zipdll::kCrcErrorQuery: {
        const int answer = ApplicationMessageDlg(
            format1("\"%s\" may be corrupted (CRC error).\nExtract this file anyway? ...", recordText(record)),
            MsgType::Warning, MsgButtons::YesNoCancel);
        // Cancel leaves flag as the library set it and stops the run.
        if (answer == IDCANCEL)
            cancelled_ = true;
        else
            record.flag = answer == IDYES ? 1 : 0;
        break;
    }
    case zipdll::kOverwriteQuery: answerOverwrite(record); break;
    case zipdll::kMessage: {
        ++messageCount_;
        // The low byte is the level; levels 4 to 9 count as errors.
        const int level = record.number & 0xFF;
        if (level >= 4 && level <= 9) ++errorCount_;
        messages_.push_back(recordText(record));
        break;
    }
    default: break;
    }
    // Pumping here lets the progress window repaint and lets the Cancel button be clicked while
    // the library works.
    ProcessPendingMessages();
    return cancelled_ ? zipdll::kStop : zipdll::kContinue;
}

int ZIPDLL_CALL ZipCallback(zipdll::CallbackRecord* record)
{
    // The record's caller field carries the TZip; without it the library is told to stop.
    if (!record || !record->caller) return zipdll::kStop;
    TZip* zip = static_cast<TZip*>(record->caller);
    try {
        return zip->HandleCallback(*record);
    } catch (...) {
        // Nothing may cross back into the library: stop it, and raise the error once it has returned.
        zip->StoreCallbackError(std::current_exception());
        return zipdll::kStop;
    }
}

void TZip::showProgressWindow()
{
    // The window is built once and reused; later calls only reset and show it.
    if (!progressWindow_) {
        // The progress bar class must be registered with the common controls before the bar is
        // created.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        RegisterWindowClass(kProgressClass, FormWindowProc<TZip>);
        HWND owner = ApplicationWindow();
        // A 96-DPI layout scaled to the DPI of the owner's screen.
        const UINT dpi = WindowDpi(owner);
        const auto scaled = [dpi](int value) { return ScaleForDpi(value, dpi); };
        const int width = scaled(300), height = scaled(100);
        const POINT at = CenteredOver(owner, width, height);
        // WM_NCCREATE hands the window to progressWindow_ (attach).
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kProgressClass, ApplicationTitle().c_str(),
                        WS_POPUP | WS_CAPTION, at.x, at.y, width, height, owner, nullptr, GetModuleHandleA(nullptr),
                        this);
        SetLayoutDpi(progressWindow_.get(), dpi);
        HWND window = progressWindow_.get();
        RECT client{};
        GetClientRect(window, &client);
        // The label and the bar span the client width less 8 on each side.
        const int inner = client.right - scaled(16);
        progressFont_ = MakeFont(kProgressFont, dpi);
        HFONT font = progressFont_.get();
        progressLabel_ =
            CreateWindowExA(0, "STATIC", "wait ...", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, scaled(8),
                            scaled(4), inner, scaled(16), window, nullptr, GetModuleHandleA(nullptr), nullptr);
        progressBar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, scaled(8), scaled(22), inner,
                                       scaled(14), window, nullptr, GetModuleHandleA(nullptr), nullptr);
        // The Cancel button is centered: (client width - 80 scaled) / 2.
        HWND cancel = CreateWindowExA(0, "BUTTON", "&Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                      (client.right - scaled(80)) / 2, scaled(40), scaled(80), scaled(24), window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)),
                                      GetModuleHandleA(nullptr), nullptr);
        SendMessageA(progressLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(cancel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(progressBar_, PBM_SETRANGE32, 0, kProgressMax);
    }
    // Each show starts again at "wait ..." and an empty bar.
    SetWindowTextA(progressLabel_, "wait ...");
    SendMessageA(progressBar_, PBM_SETPOS, 0, 0);
    // Shown without activation, so the owner keeps focus.
    ShowWindow(progressWindow_.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(progressWindow_.get());
}

void TZip::hideProgressWindow()
{
    // Only hidden, so the next showProgressWindow reuses the same window.
    if (progressWindow_) ShowWindow(progressWindow_.get(), SW_HIDE);
}
