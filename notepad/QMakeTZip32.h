// The ZIP export: I_MakeZipFile and its small progress window TfMakeTZip.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "notepad/Zip.h"
#include "platform/Dpi.h"
#include "platform/Gui.h"
#include "platform/UiHandles.h"

// The window class of the export's progress window.
inline constexpr char kMakeZipWindowClass[] = "WinInfoMakeTZip";

class TfMakeTZip {
public:
    TfMakeTZip();
    TfMakeTZip(const TfMakeTZip&) = delete;
    TfMakeTZip& operator=(const TfMakeTZip&) = delete;

    HWND handle() const { return window_.get(); }
    void Show();
    void SetZipToCaption(const std::string& text);

    // StatusBar1 shows "Processing " + the file; ProgressBar1 moves one step.
    void Zip1ZEDProgressEvent(TZip* sender, const std::string& fileName, std::int64_t bytesDone,
                              std::int64_t totalBytes);

    HWND eZipTo = nullptr;
    HWND StatusBar1 = nullptr;
    HWND ProgressBar1 = nullptr;
    TZip Zip1;

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { window_.reset(window); }
    void dpiChanged(UINT dpi, const RECT& suggested);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    UniqueFont statusFont_;
    UniqueFont boldFont_;
    HWND panel_ = nullptr;
    // Last, so that the window goes first, while its fonts are still there.
    UniqueFormWindow window_;
};

// Creates ZipName from the files of FileList (paths separated by ";"), with
// Password, then tests it. True when the archive was made and its test found no
// error. The component's errors (ZipException) reach the caller.
bool I_MakeZipFile(const std::string& zipName, const std::string& fileList, bool recurse, const std::string& password);
