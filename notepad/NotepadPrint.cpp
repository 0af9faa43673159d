// The notepad's File > Print: the whole text or the selected lines, on the
// printer the user picks, in the notepad's orientation.
#include "notepad/Qnotepad.h"

#include <commdlg.h>

#include <string>

#include "platform/Application.h"
#include "platform/UiHandles.h"
#include "tools/ui/MessageDlg.h"
#include "tools/ui/Utils.h"

namespace {

// Prints with the printer's device context; the document ends in every case.
class PrintJob {
public:
    PrintJob(HDC dc, const std::string& title) : dc_(dc)
    {
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title.c_str();
        if (StartDocA(dc_, &info) <= 0) throw AppError("Printing failed: " + SysErrorMessage(GetLastError()));
        started_ = true;
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob()
    {
        if (pageOpen_) EndPage(dc_);
        if (started_) EndDoc(dc_);
    }
    void newPage()
    {
        if (pageOpen_) EndPage(dc_);
        pageOpen_ = false;
        if (StartPage(dc_) <= 0) throw AppError("Printing failed: " + SysErrorMessage(GetLastError()));
        pageOpen_ = true;
    }

private:
    HDC dc_;
    bool started_ = false;
    bool pageOpen_ = false;
};

} // namespace

void TfNotePad::Print1Click()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    UniqueGlobalMemory devMode, devNames;
    // The default printer's settings, turned to the notepad's orientation.
    dialog.Flags = PD_RETURNDEFAULT;
    if (PrintDlgA(&dialog)) {
        devMode.reset(dialog.hDevMode);
        devNames.reset(dialog.hDevNames);
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(devMode.get()))) {
            mode->dmFields |= DM_ORIENTATION;
            mode->dmOrientation = landscape_ ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            GlobalUnlock(devMode.get());
        }
    }
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_ALLPAGES;
    const SelectedLines selection = Memo1.Selection();
    int first = 1, last = Memo1.LineCount();
    if (selection.any) {
        dialog.Flags |= PD_SELECTION;
        first = selection.first;
        last = selection.last;
    }
    // The dialog may hand back other settings in place of these: it owns them meanwhile.
    dialog.hDevMode = devMode.release();
    dialog.hDevNames = devNames.release();
    const BOOL chosen = PrintDlgA(&dialog);
    devMode.reset(dialog.hDevMode);
    devNames.reset(dialog.hDevNames);
    if (!chosen) {
        // Cancel gives no code; a printer that cannot be used does.
        if (const DWORD code = CommDlgExtendedError())
            MessageDlg("ERROR Print: the printer cannot be used (code " + std::to_string(code) + ") !", MsgType::Error,
                       MsgButtons::Ok);
        return;
    }
    const UniqueDc dc(dialog.hDC);
    if (!(dialog.Flags & PD_SELECTION)) {
        first = 1;
        last = Memo1.LineCount();
    }

    const UniqueFont printerFont = Memo1.CreateFontFor(dc.get());
    const SelectedObject font(dc.get(), printerFont.get());
    SIZE extent{};
    GetTextExtentPoint32A(dc.get(), "Wg", 2, &extent);
    const int lineHeight = extent.cy;
    const int pageHeight = GetDeviceCaps(dc.get(), VERTRES);

    BusyCursor busy;
    PrintJob job(dc.get(), fileName_);
    job.newPage();
    // A new page may come with the device's own font selected.
    SelectObject(dc.get(), printerFont.get());
    int y = 50;
    for (int n = first; n <= last; ++n) {
        const std::string line = Memo1.Line(n);
        TabbedTextOutA(dc.get(), 50, y, line.c_str(), static_cast<int>(line.size()), 0, nullptr, 50);
        y += lineHeight;
        if (y > pageHeight - 200 && n < last) {
            job.newPage();
            SelectObject(dc.get(), printerFont.get());
            y = 50;
        }
    }
}
