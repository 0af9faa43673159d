/*
 * Exports files to a password-protected ZIP archive while a small progress window shows each file,
 * then tests the archive by extracting it and only then puts it in place. I_MakeZipFile checks the
 * sources and the target, drives the TZip component owned by the TfMakeTZip window, and writes
 * into a temporary file held by PendingArchive. The component's progress callback updates the
 * window's label and bar. Closing the window cancels the component rather than destroying the
 * window.
 */
#include "notepad/QMakeTZip32.h"

#include <commctrl.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/FullPath.h"
#include "platform/Gui.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/MessageDlg.h"
#include "tools/TextUtils.h"
#include "tools/ui/Utils.h"

namespace {

constexpr int kClientWidth = 401;
constexpr int kClientHeight = 114;

// Falls back to "." when the path has no separator; "C:\out\a.zip" gives "C:\out".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A file beside the archive that becomes the archive only once it has been made and tested.
class PendingArchive {
public:
    // The temporary file sits in the archive's own folder, so the final MoveFileExA moves it
    // within the same volume onto the target.
    explicit PendingArchive(const std::string& zipName)
    {
        const std::string folder = folderOf(FullPathName(zipName));
        std::vector<char> name(MAX_PATH + 1);
        // With a unique number of 0 the system makes up the name and creates the empty file, which
        // reserves the name against other callers.
        if (GetTempFileNameA(folder.c_str(), "zip", 0, name.data()) == 0)
            throw ZipException("Unable to create \n\"" + zipName + "\"");
        path_ = name.data();
        // The component creates the empty archive itself.
        DeleteFileA(path_.c_str());
    }
    PendingArchive(const PendingArchive&) = delete;
    PendingArchive& operator=(const PendingArchive&) = delete;
    ~PendingArchive()
    {
        // An archive that was never committed, on any early return or exception, is removed here.
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    const std::string& path() const { return path_; }
    // Puts the new archive in place of zipName; the system's reason on failure.
    bool commit(const std::string& zipName, std::string& reason)
    {
        if (!MoveFileExA(path_.c_str(), zipName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            reason = SysErrorMessage(GetLastError());
            return false;
        }
        // Clearing the path hands the file over to zipName, so the destructor no longer deletes
        // it.
        path_.clear();
        return true;
    }

private:
    std::string path_;
};

} // namespace

namespace {

constexpr FontSpec kBoldFont{"MS Sans Serif", 8, FW_BOLD};
// The face of the system's dialog font, at the point size it has on a 96-DPI screen.
constexpr FontSpec kStatusFont{"MS Shell Dlg", 8};

} // namespace

LRESULT TfMakeTZip::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning 0 without DefWindowProcA keeps the close box from destroying the window;
    // I_MakeZipFile then sees Cancelled() and returns.
    if (message == WM_CLOSE) {
        // Closing the window stops the export, as its close box promises.
        Zip1.Cancel();
        return 0;
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

void TfMakeTZip::dpiChanged(UINT dpi, const RECT& suggested)
{
    const DpiFont fonts[] = {{&boldFont_, kBoldFont}, {&statusFont_, kStatusFont}};
    FollowDpiChange(handle(), dpi, suggested, fonts);
}

TfMakeTZip::TfMakeTZip()
{
    // The progress bar's class is registered before ProgressBar1 is created below.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(kMakeZipWindowClass, FormWindowProc<TfMakeTZip>);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME;
    // A 96-DPI layout scaled to the DPI of the main window's screen.
    const UINT dpi = WindowDpi(ApplicationWindow());
    const auto scaled = [dpi](int value) { return ScaleForDpi(value, dpi); };
    boldFont_ = MakeFont(kBoldFont, dpi);
    statusFont_ = MakeFont(kStatusFont, dpi);
    const RECT frame =
        WindowRectForClient(RECT{0, 0, scaled(kClientWidth), scaled(kClientHeight)}, style, exStyle, dpi);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const POINT at = CenteredOver(nullptr, width, height);
    // WM_NCCREATE hands the window to window_ (attach).
    CreateWindowExA(exStyle, kMakeZipWindowClass, "File Compression Utility (TZip)", style, at.x, at.y, width, height,
                    ApplicationWindow(), nullptr, GetModuleHandleA(nullptr), this);
    SetLayoutDpi(handle(), dpi);
    HFONT font = statusFont_.get();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    eZipTo = CreateWindowExA(0, "STATIC", "ZIPTo...", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                             scaled(12), scaled(12), scaled(kClientWidth - 24), scaled(18), handle(), nullptr, instance,
                             nullptr);
    // The file caption is bold; the status label below gets the dialog font.
    SendMessageA(eZipTo, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    panel_ = CreateWindowExA(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE, scaled(8), scaled(40),
                             scaled(kClientWidth - 16), scaled(66), handle(), nullptr, instance, nullptr);
    // The status label and the bar sit on the panel.
    StatusBar1 = CreateWindowExA(0, "STATIC", "Progress Status",
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, scaled(8), scaled(6),
                                 scaled(kClientWidth - 32), scaled(18), panel_, nullptr, instance, nullptr);
    SendMessageA(StatusBar1, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ProgressBar1 = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, scaled(8), scaled(32),
                                   scaled(kClientWidth - 32), scaled(20), panel_, nullptr, instance, nullptr);
    // With range 0..100 and step 10, each progress event advances a tenth: after ten events the
    // bar is full, and the eleventh starts it over from the beginning.
    SendMessageA(ProgressBar1, PBM_SETRANGE32, 0, 100);
    SendMessageA(ProgressBar1, PBM_SETSTEP, 10, 0);

    // The component's own progress dialog is off; the lambda routes its progress events to this
    // window instead.
    Zip1.ShowProgressDialog = false;
    Zip1.OnZEDProgressEvent = [this](TZip* sender, const std::string& fileName, std::int64_t bytesDone,
                                     std::int64_t totalBytes) {
        Zip1ZEDProgressEvent(sender, fileName, bytesDone, totalBytes);
    };
}

void TfMakeTZip::Show()
{
    ShowWindow(handle(), SW_SHOWNORMAL);
    UpdateWindow(handle());
}

void TfMakeTZip::SetZipToCaption(const std::string& text)
{
    SetWindowTextA(eZipTo, text.c_str());
    UpdateWindow(eZipTo);
}

void TfMakeTZip::Zip1ZEDProgressEvent(TZip*, const std::string& fileName, std::int64_t, std::int64_t)
{
    SetWindowTextA(StatusBar1, ("Processing " + fileName).c_str());
    SendMessageA(ProgressBar1, PBM_STEPIT, 0, 0);
}

bool I_MakeZipFile(const std::string& zipName, const std::string& fileList, bool recurse, const std::string& password)
{
    const int count = I_TokenCount(fileList, ";");
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) paths.push_back(I_GetCsvField(fileList, ';', i));
    for (const std::string& path : paths) {
        // Any locked file among the sources stops the export before the window or any archive file
        // appears.
        if (I_DirHasFileInUse(path, recurse, true)) {
            MessageDlg("ERROR create " + zipName + "\r\n" + "Some files are locked by other applications !",
                       MsgType::Error, MsgButtons::Ok);
            return false;
        }
    }
    const DWORD existing = GetFileAttributesA(zipName.c_str());
    // An existing target that is read-only or a folder is refused up front; a missing target
    // passes.
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        MessageDlg("ERROR create " + zipName + "\r\n" + "The file is read-only or a folder !", MsgType::Error,
                   MsgButtons::Ok);
        return false;
    }

    TfMakeTZip form;
    form.SetZipToCaption("Creating File " + zipName);
    form.Show();
    TZip& zip = form.Zip1;
    zip.FileSpecs = paths;
    zip.AddOptions = recurse ? 20 : 0;
    // The report starts with text anyone can guess, which breaks the traditional scheme: AES-256.
    zip.Encryption = zipdll::kEncryptAes256;

    // The archive is made under a temporary name beside ZipName and replaces it
    // only when complete and tested: a failure leaves an existing ZipName as it was.
    CheckZipDrive(zipName);
    // Created after CheckZipDrive; from here on, any return deletes the temporary file through the
    // destructor.
    PendingArchive pending(zipName);
    zip.SetZipFileName(pending.path());
    zip.SetZipPassword(password);
    const int added = zip.AddFiles();
    // A cancel, such as one from the close box, returns false without a message.
    if (zip.Cancelled()) return false;
    if (added <= 0) {
        std::string reason = "No file was added !";
        // The component's last message, if there is any, replaces the default reason.
        for (const std::string& message : zip.Messages()) reason = message;
        MessageDlg("ERROR create " + zipName + "\r\n" + reason, MsgType::Error, MsgButtons::Ok);
        return false;
    }

    form.SetZipToCaption("Verifying File " + zipName);
    // The test runs against the temporary archive still named in the component, with the same
    // password set again.
    zip.ExtractBaseDir = folderOf(FullPathName(zipName));
    zip.SetZipPassword(password);
    zip.ExtractOptions = 4;
    const int tested = zip.ExtractFiles();
    // A zero count of tested files fails too, so an archive that extracted nothing is never
    // committed.
    if (zip.Cancelled() || zip.ErrorCount() > 0 || tested == 0) {
        MessageDlg("ERROR: Errors detected during TEST !", MsgType::Error, MsgButtons::Ok);
        return false;
    }
    std::string reason;
    // Only after a clean test does the temporary file replace zipName; on failure the destructor
    // deletes it and the old archive stays as it was.
    if (!pending.commit(zipName, reason)) {
        MessageDlg("ERROR create " + zipName + "\r\n" + reason, MsgType::Error, MsgButtons::Ok);
        return false;
    }
    return true;
}
