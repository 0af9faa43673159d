// The About box: the title and icon, the maker's details, the copyright line
// and the licence; its Options menu reports the external libraries' versions
// and opens system folders in the explorer.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "platform/Gui.h"
#include "platform/UiHandles.h"

#define WININFO_ABOUT_CLASS "TfAboutBox"

namespace about {

// Controls and menu commands of the box, for the window tests.
enum : int {
    eApplicationTitleBG = 101,
    eApplicationTitleFG,
    AppIcon,
    Panel3,
    Label1,
    Label4,
    Label5,
    Label2,
    Label6,
    Label3,
    Label7,
    eWebAddress,
    Label8,
    eMailAddress,
    ExtraMsg,
    Memo1,
    bOption,
    bExit,

    DLLInformation1 = 201,
    ExploreWinUserAppData1,
    ExploreWinCommonAppData1,
    ExploreWindows1,
    ExploreWinSystem321,
    ExploreStartUp1,
    ExploreWindowsSoftwareDistributionDownload1,
    ExploreWinTemp1,
    ExploreWinTemp2,
};

inline constexpr char kCaption[] = "About Lumora";
inline constexpr char kCompany[] = "Lumora";
inline constexpr char kTelephone[] = "+1 555 0100 / +1 555 0101";
inline constexpr char kFax[] = "+1 555 0199";
inline constexpr char kWebAddress[] = "https://www.lumora.example";
inline constexpr char kMailAddress[] = "support@lumora.example";
inline constexpr char kCopyright[] = "Copyright (c) 2001-2023 Lumora. All rights reserved.";

// PopupMenu1's items in order.
std::span<const MenuItem> PopupMenuEntries();

struct ProgramCall {
    std::string program;
    std::string parameters;
};
// What an Explore item hands to the shell; an empty program for another id.
ProgramCall ExploreCommand(int id);

} // namespace about

// One block of the DLL report: the file, its version from the 040904E4 table
// and a blank line; empty when the file does not exist.
std::string DllVersionText(const std::string& fileName);
// The whole report for these three folders (system, the program's own, the
// database engine's).
std::string DllInformationText(const std::string& systemFolder, const std::string& programFolder,
                               const std::string& databaseFolder);
// The report for this machine and program.
std::string DllInformation();

class TfAboutBox {
public:
    static constexpr int kClientWidth = 452;
    static constexpr int kClientHeight = 400;

    // IconId: the program's icon resource, shown at the title. Runs FormCreate.
    explicit TfAboutBox(int iconId);
    TfAboutBox(const TfAboutBox&) = delete;
    TfAboutBox& operator=(const TfAboutBox&) = delete;

    HWND handle() const { return window_.get(); }
    HMENU popupMenu() const { return PopupMenu1.get(); }
    void SetExtraMessage(const std::string& text);
    void SetCopyright(const std::string& text);
    void ShowModal();

    void FormCreate();
    void bOptionClick();
    void bExitClick();
    void eWebAddressClick();
    void eMailAddressClick();
    void DLLInformation1Click();
    void ExploreClick(int id); // every Explore item

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { window_.reset(window); }
    // Takes the rectangle Windows suggests and lays the window out for Dpi.
    void dpiChanged(UINT dpi, const RECT& suggested);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND addControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id,
                    HFONT font, DWORD exStyle = 0);
    HWND control(int id) const { return GetDlgItem(handle(), id); }
    // Fonts, icon and layout for a screen of Dpi (WM_DPICHANGED).
    void applyDpi(UINT dpi);

    int iconId_;
    // The DPI the box is laid out for; its layout is given for 96 DPI.
    UINT dpi_;
    UniqueMenu PopupMenu1;
    UniqueFont font_;
    UniqueFont boldFont_;
    UniqueFont titleFont_;
    UniqueFont linkFont_;
    UniqueIcon icon_;
    UniqueBrush tealBrush_;
    UniqueBrush greyBrush_;
    bool done_ = false;
    // Last, so that the window goes first, while what it uses is still there.
    UniqueFormWindow window_;
};

// Shows the About box modally; ExtraMessage, when not empty, is shown in it.
void ShowAboutBox(const std::string& ExtraMessage, int iconId);
