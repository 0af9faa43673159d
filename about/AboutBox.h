// The About box: the title and icon, the maker's details, the copyright line
// and the licence; its Options menu reports the external libraries' versions
// and opens system folders in the explorer.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

struct MenuEntry {
    int id; // 0: a separator
    const char* caption;
};
// PopupMenu1's items in order.
const std::vector<MenuEntry>& PopupMenuEntries();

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

// Owners of the box's menu, fonts, brushes and icon.
struct GdiObjectDelete {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
struct MenuDelete {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct IconDelete {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDelete>;
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDelete>;
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDelete>;
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDelete>;

class TfAboutBox {
public:
    static constexpr int kClientWidth = 452;
    static constexpr int kClientHeight = 400;

    TfAboutBox(); // runs FormCreate
    TfAboutBox(const TfAboutBox&) = delete;
    TfAboutBox& operator=(const TfAboutBox&) = delete;
    ~TfAboutBox();

    HWND handle() const { return window_; }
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
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND addControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                    int id, HFONT font, DWORD exStyle = 0);
    HWND control(int id) const { return GetDlgItem(window_, id); }
    // Fonts, icon and layout for a screen of Dpi (WM_DPICHANGED).
    void applyDpi(UINT dpi);

    HWND window_ = nullptr;
    // The DPI the box is laid out for; its layout is given for 96 DPI.
    UINT dpi_;
    OwnedMenu PopupMenu1;
    OwnedFont font_;
    OwnedFont boldFont_;
    OwnedFont titleFont_;
    OwnedFont linkFont_;
    OwnedIcon icon_;
    OwnedBrush tealBrush_;
    OwnedBrush greyBrush_;
    bool done_ = false;
};

// Shows the About box modally; ExtraMessage, when not empty, is shown in it.
void ShowAboutBox(const std::string& ExtraMessage);
