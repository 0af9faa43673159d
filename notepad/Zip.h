// TZip: the ZIP component. It opens or creates an archive, reads its central
// directory, builds the command records for ZipDll.dll and UnzDll.dll, answers
// their callbacks, and protects an existing archive against a cancelled update.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "notepad/ZipDirectory.h"
#include "platform/UiHandles.h"
#include "tools/ui/Utils.h"
#include "ziplibs/ZipDllApi.h"
#include "ziplibs/format/Secret.h"

// The component's own errors; the caller's error box shows the message.
class ZipException : public AppError {
public:
    using AppError::AppError;
};

class TZip;
using TZEDBeginFileEvent = std::function<void(TZip* sender, const std::string& fileName, std::int64_t fileSize,
                                              int batchCount, std::int64_t totalBytesInBatch)>;
using TProgressEvent =
    std::function<void(TZip* sender, const std::string& fileName, std::int64_t bytesDone, std::int64_t totalBytes)>;
using TZEDEndBatchEvent =
    std::function<void(TZip* sender, int skippedCount, int batchCount, std::int64_t totalBytesInBatch)>;
using TNotifyEvent = std::function<void(TZip* sender)>;

constexpr std::size_t kMaxZipPasswordLength = 80;

// Throws ZipException "Unable to access the selected drive!" when the drive of
// path does not answer a volume query (the system's error boxes suppressed).
void CheckZipDrive(const std::string& path);

class TZip {
public:
    TZip();
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;
    // Unloads the libraries.
    ~TZip();

    const std::string& ZipFileName() const { return zipFileName_; }
    // Opens the archive, or creates an empty one (22 bytes) for a new name; reads its directory.
    void SetZipFileName(const std::string& name);

    std::string_view ZipPassword() const { return password_.view(); }
    // Throws ZipException "Passwords must be 80 characters or less." for a longer one.
    void SetZipPassword(const std::string& password);

    std::vector<std::string> FileSpecs;
    std::uint8_t AddOptions = 2;
    std::uint8_t ExtractOptions = 1; // bit 2 (value 4): test only
    std::string ExtractBaseDir;
    std::string TempDir;
    std::string DllDir;
    // How ZipDll encrypts added entries when a password is set; the traditional scheme unless asked.
    zipdll::Encryption Encryption = zipdll::kEncryptTraditional;
    bool ShowProgressDialog = true;

    TZEDBeginFileEvent OnZEDBeginFileEvent;
    TProgressEvent OnZEDProgressEvent;
    TZEDEndBatchEvent OnZEDEndBatchEvent;
    TNotifyEvent OnContentsChanged;

    // Adds FileSpecs to the archive; the library's count (above 0: the archive changed).
    int AddFiles();
    // Extracts, or with bit 2 of ExtractOptions tests; the library's count.
    int ExtractFiles();

    bool Cancelled() const { return cancelled_; }
    // What the progress window's Cancel does: the library is told to stop at its next callback.
    void Cancel() { cancelled_ = true; }
    int ErrorCount() const { return errorCount_; }
    int MessageCount() const { return messageCount_; }
    // The texts of the libraries' messages (code 11) since the last batch start.
    const std::vector<std::string>& Messages() const { return messages_; }

    // The directory as read; names and comments already in the ANSI code page.
    const zipdir::Directory& Directory() const { return dir_; }

    // The callback's work for one record (public so tests can drive it without a library).
    int HandleCallback(zipdll::CallbackRecord& record);
    // The component's own progress window while it exists.
    HWND ProgressWindow() const { return progressWindow_.get(); }
    HWND ProgressLabel() const { return progressLabel_; }
    HWND ProgressBar() const { return progressBar_; }
    // An error raised inside the callback, raised again once the library has returned.
    void StoreCallbackError(std::exception_ptr error)
    {
        if (!callbackError_) callbackError_ = error;
        cancelled_ = true;
    }

private:
    friend class AddCommandRecord;
    friend class TestCommandRecord;

    // The progress window's procedure reaches the component through these.
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { progressWindow_.reset(window); }
    void dpiChanged(UINT dpi, const RECT& suggested);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void readDirectory();
    void showProgressWindow();
    void hideProgressWindow();
    void answerPassword(zipdll::CallbackRecord& record);
    void answerOverwrite(zipdll::CallbackRecord& record);
    std::string extractFolder() const;

    std::string zipFileName_;
    zipfmt::SecretString password_;
    zipdir::Directory dir_;
    bool multiDisk_ = false;

    bool cancelled_ = false;
    int errorCount_ = 0;
    int messageCount_ = 0;
    std::vector<std::string> messages_;
    std::int64_t batchTotal_ = 0;
    std::int64_t byteTotal_ = 0;
    int batchCount_ = 0;
    double scale_ = 1;
    std::string currentFile_;
    std::exception_ptr callbackError_;

    UniqueFont progressFont_; // outlives the window below
    UniqueFormWindow progressWindow_;
    HWND progressLabel_ = nullptr;
    HWND progressBar_ = nullptr;
};

// The add command record and everything it points to, as AddFiles hands it to ZipDllExec.
class AddCommandRecord {
public:
    explicit AddCommandRecord(TZip& zip);
    AddCommandRecord(const AddCommandRecord&) = delete;
    AddCommandRecord& operator=(const AddCommandRecord&) = delete;
    zipdll::AddCommand& record() { return record_; }
    const std::vector<zipdll::AddFileSpec>& files() const { return files_; }

private:
    zipdll::AddCommand record_{};
    std::vector<zipdll::AddFileSpec> files_;
    std::vector<std::string> specs_;
    zipfmt::SecretString password_;
    std::string archive_, tempDir_, comment_, root_;
};

// The test command record, as ExtractFiles hands it to UnzDllExec.
class TestCommandRecord {
public:
    explicit TestCommandRecord(TZip& zip);
    TestCommandRecord(const TestCommandRecord&) = delete;
    TestCommandRecord& operator=(const TestCommandRecord&) = delete;
    zipdll::TestCommand& record() { return record_; }
    const std::vector<zipdll::TestFileSpec>& files() const { return files_; }

private:
    zipdll::TestCommand record_{};
    std::vector<zipdll::TestFileSpec> files_;
    std::vector<std::string> specs_;
    zipfmt::SecretString password_;
    std::string archive_, baseDir_;
};

// The callback the libraries call (standard calling convention).
int ZIPDLL_CALL ZipCallback(zipdll::CallbackRecord* record);
