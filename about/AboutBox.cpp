/*
 * Builds and runs the modal About box and the report behind its Options menu. The constructor
 * registers the window class, sizes the frame from a client layout given for 96 DPI, creates the
 * window with this object as creation data, then adds every child control and the popup menu
 * before FormCreate fills in the title and icon. ShowModal disables the owner and pumps messages
 * until done_ is set by Exit, IDCANCEL or WM_CLOSE, while handleMessage routes commands, colours
 * and cursors. Menu commands go to ExploreCommand or DllInformation, and a DPI change rebuilds the
 * fonts, icon and child layout.
 */
#include "about/AboutBox.h"

#include <exception>
#include <iterator>

#include "platform/Application.h"
#include "inventory/FileVersion.h"
#include "platform/Dpi.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/Gui.h"
#include "platform/ModalLoop.h"
#include "sysinfo/SystemProbes.h"
#include "tools/ui/MessageDlg.h"
#include "tools/TextUtils.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/Utils.h"

namespace about {

namespace {

// Shown in the read-only multi-line edit Memo1; the line breaks are "\r\n" pairs because a
// multi-line edit control breaks lines only on that pair.
constexpr char kLicence[] = "LICENCE AGREEMENT\r\n\r\n"
                            "This program is provided by Lumora to look at the setup of a Windows machine. "
                            "You may use it and copy it for your own machines and those you look after.\r\n\r\n"
                            "You may not sell it, change it or pass it on as part of another product without "
                            "the written consent of Lumora.\r\n\r\n"
                            "The program is provided as it is, without any warranty. Lumora is not liable for "
                            "any loss or damage that comes from using it, including the removal of programs, "
                            "registry entries, shortcuts or processes that you confirm in it.\r\n\r\n"
                            "Some information needs the program to run as administrator.";

} // namespace

std::span<const MenuItem> PopupMenuEntries()
{
    // Static storage, so the span returned below stays valid after the call; kMenuSeparator
    // entries split the menu into groups in this order.
    static constexpr MenuItem entries[] = {
        {"DLL Information...", DLLInformation1},
        kMenuSeparator,
        {"Explore {Win UserAppData}", ExploreWinUserAppData1},
        {"Explore {Win CommonAppData}", ExploreWinCommonAppData1},
        kMenuSeparator,
        {"Explore {Windows}...", ExploreWindows1},
        {"Explore {Win System32}...", ExploreWinSystem321},
        {"Explore {StartUp}", ExploreStartUp1},
        kMenuSeparator,
        {"Explore {Windows SoftwareDistribution Download}...", ExploreWindowsSoftwareDistributionDownload1},
        {"Explore {Win Temp}...", ExploreWinTemp1},
        {"Explore {Win}\\Temp...", ExploreWinTemp2},
    };
    return entries;
}

ProgramCall ExploreCommand(int id)
{
    // Each folder item runs the explorer with "/e," and the folder path, so the folder opens in
    // the explorer's tree view.
    const auto explore = [](const std::string& folder) { return ProgramCall{"EXPLORER.EXE", "/e," + folder}; };
    switch (id) {
    case ExploreWinUserAppData1: return explore(I_GetSpecialFolder(11));
    case ExploreWinCommonAppData1: return explore(I_GetSpecialFolder(12));
    case ExploreWindows1: return explore(I_GetSysInfo(1));
    case ExploreWinSystem321: return explore(I_GetSysInfo(2));
    // The shell: name itself is the program to open, with no parameters, so the shell resolves the
    // folder instead of the explorer's /e switch.
    case ExploreStartUp1: return ProgramCall{"shell:startup", ""};
    case ExploreWindowsSoftwareDistributionDownload1: return explore(I_GetSysInfo(9));
    case ExploreWinTemp1: return explore(I_GetSysInfo(5));
    // Joins "TEMP" onto the I_GetSysInfo(1) folder after I_AddBackslash; for a folder "C:\Windows"
    // the call opens "C:\Windows\TEMP".
    case ExploreWinTemp2: return explore(I_AddBackslash(I_GetSysInfo(1)) + "TEMP");
    // Any other id gives an empty program, which ExploreClick takes as nothing to run.
    default: return {};
    }
}

} // namespace about

std::string DllVersionText(const std::string& fileName)
{
    // A missing file adds nothing to the report, so it lists only the libraries found.
    if (!FileExists(fileName)) return {};
    TFileVersionInfo info;
    ReadFileVersionResource(fileName, info);
    // One block, for example "C:\App\ZipDll.dll\r\n Version 1.2\r\n\r\n"; the blank line separates
    // it from the next file.
    return fileName + "\r\n" + " Version " + info.FileVersion + "\r\n\r\n";
}

std::string DllInformationText(const std::string& systemFolder, const std::string& programFolder,
                               const std::string& databaseFolder)
{
    // Holds references to the caller's strings, so it is valid only during this call; some DLLs
    // are listed under both the system and the program folder so that either copy is reported.
    const struct {
        const std::string& folder;
        const char* file;
    } kLibraries[] = {
        {systemFolder, "ChilkatAx-9.5.0-win32.dll"},
        {programFolder, "ChilkatAx-9.5.0-win32.dll"},
        {programFolder, "ChilkatDelphi32.dll"},
        {systemFolder, "EASendMailObj.dll"},
        {programFolder, "EASendMailObj.dll"},
        {programFolder, "ZipDll.dll"},
        {programFolder, "UnzDll.dll"},
        {programFolder, "TUTIL32.DLL"},
        {databaseFolder, "idapi32.dll"},
    };
    std::string text = "DLL Information:\r\n\r\n";
    // Each path is the folder, a backslash if needed and the file name; if none of the files
    // exists, the text is only the heading.
    for (const auto& library : kLibraries) text += DllVersionText(I_AddBackslash(library.folder) + library.file);
    return text;
}

std::string DllInformation()
{
    // GetModuleFileNameA fills the whole buffer and returns its size when the path does not fit,
    // so the loop doubles the buffer from MAX_PATH until the returned length is smaller than the
    // buffer.
    std::string program(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    // The program's folder is everything before the last backslash; a path without one gives an
    // empty folder.
    const size_t slash = program.find_last_of('\\');
    const std::string programFolder = slash == std::string::npos ? std::string() : program.substr(0, slash);
    return DllInformationText(I_GetSysInfo(2), programFolder, I_GetSysInfo(10));
}

namespace {

UniqueFont makeFont(const char* face, int points, UINT dpi, int weight, bool underline = false)
{
    return FontForDpi(face, points, dpi, weight, underline);
}

// These two ids get blue text in WM_CTLCOLORSTATIC and the hand cursor in WM_SETCURSOR.
bool isLink(int id) { return id == about::eWebAddress || id == about::eMailAddress; }

} // namespace

// The fonts are built from dpi_ in the initializer list, which works because dpi_ is declared
// before them in the class.
TfAboutBox::TfAboutBox(int iconId)
    : iconId_(iconId), dpi_(WindowDpi(ApplicationWindow())), font_(makeFont("Arial", 8, dpi_, FW_NORMAL)),
      boldFont_(makeFont("Arial", 8, dpi_, FW_BOLD)), titleFont_(makeFont("Arial", 12, dpi_, FW_BOLD)),
      linkFont_(makeFont("Arial", 8, dpi_, FW_NORMAL, true)), tealBrush_(CreateSolidBrush(RGB(0, 128, 128))),
      greyBrush_(CreateSolidBrush(RGB(128, 128, 128)))
{
    using namespace about;
    RegisterWindowClass(WININFO_ABOUT_CLASS, FormWindowProc<TfAboutBox>);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The 96-DPI client size is scaled first and then grown by the caption and frame for this
    // style; at 144 DPI the 452 by 400 client becomes 678 by 600.
    const RECT frame = WindowRectForClient(
        RECT{0, 0, ScaleForDpi(kClientWidth, dpi_), ScaleForDpi(kClientHeight, dpi_)}, style, exStyle, dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT at = CenteredOver(nullptr, width, height);
    // WM_NCCREATE hands the window to window_ at once, so it is owned from the start.
    CreateWindowExA(exStyle, WININFO_ABOUT_CLASS, kCaption, style, at.x, at.y, width, height, ApplicationWindow(),
                    nullptr, GetModuleHandleA(nullptr), this);
    // handle() stays null when creation failed, because window_ was never attached; throwing here
    // destroys the members already built.
    if (!handle()) throw AppError("Unable to create the About box");
    // The box's own font; the controls get theirs through addControl.
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    // The white title one pixel right of and below the black one: a shadow.
    addControl("STATIC", "TITLE", SS_LEFT | SS_NOPREFIX, 12, 12, 360, 24, eApplicationTitleBG, titleFont_.get());
    // Both titles start as placeholder text that FormCreate replaces with ApplicationTitle. Both
    // are drawn with a null brush, so neither covers the other.
    addControl("STATIC", "TITLE", SS_LEFT | SS_NOPREFIX, 13, 13, 360, 24, eApplicationTitleFG, titleFont_.get());
    // A 48 by 48 icon slot 60 units from the right edge; FormCreate and applyDpi set the icon
    // through STM_SETICON.
    addControl("STATIC", "", SS_ICON | SS_CENTERIMAGE, kClientWidth - 60, 8, 48, 48, AppIcon, nullptr);
    // Placeholder text until SetCopyright; WM_CTLCOLORSTATIC paints it white on teal.
    addControl("STATIC", "Copyright Info", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 8, 64, kClientWidth - 16, 24,
               Panel3, boldFont_.get());
    addControl("STATIC", "Company", SS_LEFT, 16, 100, 70, 16, Label1, font_.get());
    addControl("STATIC", kCompany, SS_LEFT | SS_NOPREFIX, 90, 100, 300, 16, Label4, boldFont_.get());
    addControl("STATIC", "Telephone", SS_LEFT, 16, 122, 70, 16, Label5, font_.get());
    addControl("STATIC", kTelephone, SS_LEFT | SS_NOPREFIX, 90, 122, 170, 16, Label2, font_.get());
    addControl("STATIC", "Fax", SS_LEFT, 270, 122, 30, 16, Label6, font_.get());
    addControl("STATIC", kFax, SS_LEFT | SS_NOPREFIX, 304, 122, 130, 16, Label3, font_.get());
    addControl("STATIC", "Website", SS_LEFT, 16, 144, 70, 16, Label7, font_.get());
    // SS_NOTIFY makes the static send STN_CLICKED, which has the same value as BN_CLICKED and so
    // passes the filter in handleMessage; STN_DBLCLK does not.
    addControl("STATIC", kWebAddress, SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 90, 144, 250, 16, eWebAddress,
               linkFont_.get());
    addControl("STATIC", "E-Mail", SS_LEFT, 16, 166, 70, 16, Label8, font_.get());
    addControl("STATIC", kMailAddress, SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 90, 166, 250, 16, eMailAddress,
               linkFont_.get());
    // Cleared in FormCreate and set again only by SetExtraMessage.
    addControl("STATIC", "(Place Message Here)", SS_LEFT | SS_NOPREFIX, 16, 190, kClientWidth - 32, 16, ExtraMsg,
               boldFont_.get());
    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, which is where Memo1 gets its
    // grey brush.
    addControl("EDIT", kLicence, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, 8, 212, kClientWidth - 16, 140,
               Memo1, font_.get(), WS_EX_CLIENTEDGE);
    addControl("BUTTON", "Options", BS_PUSHBUTTON | WS_TABSTOP, 8, 364, 81, 25, bOption, font_.get());
    // Right-aligned with the same 8-unit margin as Options: 452 - 89 = 363, and 363 + 81 leaves 8.
    addControl("BUTTON", "Exit", BS_DEFPUSHBUTTON | WS_TABSTOP, kClientWidth - 89, 364, 81, 25, bExit, font_.get());

    // Shown by bOptionClick under the Options button; its commands come back as WM_COMMAND to this
    // window.
    PopupMenu1 = MakePopupMenu(PopupMenuEntries());
    // Runs last because it looks up controls by id, so all of them must exist first.
    FormCreate();
}

HWND TfAboutBox::addControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                            int id, HFONT font, DWORD exStyle)
{
    // Placed in the 96-DPI layout, scaled to the box's DPI.
    HWND child = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, ScaleForDpi(x, dpi_),
                                 ScaleForDpi(y, dpi_), ScaleForDpi(x + width, dpi_) - ScaleForDpi(x, dpi_),
                                 ScaleForDpi(y + height, dpi_) - ScaleForDpi(y, dpi_), handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // The icon control is created with a null font and gets no WM_SETFONT.
    if (font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void TfAboutBox::FormCreate()
{
    SetWindowTextA(control(about::eApplicationTitleBG), ApplicationTitle().c_str());
    SetWindowTextA(control(about::eApplicationTitleFG), ApplicationTitle().c_str());
    // icon_ keeps the loaded icon alive as long as the control shows it. If loading fails, the
    // icon slot stays empty.
    icon_ = LoadIconForDpi(iconId_, 48, dpi_);
    if (icon_) SendMessageA(control(about::AppIcon), STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
    // Removes the placeholder, so the line is blank unless ShowAboutBox passes a message.
    SetWindowTextA(control(about::ExtraMsg), "");
}

void TfAboutBox::applyDpi(UINT dpi)
{
    // Zero or an unchanged DPI leaves everything as it is; previous is kept so the child layout
    // can be scaled from the old DPI to the new one.
    if (dpi == 0 || dpi == dpi_) return;
    const UINT previous = dpi_;
    dpi_ = dpi;
    // The two arrays are parallel: replacements[i] is the new font for fonts[i].
    UniqueFont* fonts[] = {&font_, &boldFont_, &titleFont_, &linkFont_};
    UniqueFont replacements[] = {makeFont("Arial", 8, dpi_, FW_NORMAL), makeFont("Arial", 8, dpi_, FW_BOLD),
                                 makeFont("Arial", 12, dpi_, FW_BOLD), makeFont("Arial", 8, dpi_, FW_NORMAL, true)};
    // replacements[0] is the normal font, the same one the constructor gave the box itself.
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(replacements[0].get()), FALSE);
    // The controls take the new fonts before the old ones go.
    for (size_t i = 0; i < std::size(fonts); ++i) {
        ReplaceChildFonts(handle(), fonts[i]->get(), replacements[i].get());
        *fonts[i] = std::move(replacements[i]);
    }
    ScaleChildWindows(handle(), previous, dpi_);
    // As with the fonts, the control gets the new icon before icon_ releases the old one.
    UniqueIcon icon = LoadIconForDpi(iconId_, 48, dpi_);
    if (icon) SendMessageA(control(about::AppIcon), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    icon_ = std::move(icon);
    // Repaints the box and every child so that nothing is left drawn at the old size.
    RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfAboutBox::SetExtraMessage(const std::string& text) { SetWindowTextA(control(about::ExtraMsg), text.c_str()); }

void TfAboutBox::SetCopyright(const std::string& text) { SetWindowTextA(control(about::Panel3), text.c_str()); }

void TfAboutBox::ShowModal()
{
    // The owner is the application window passed at creation; it is disabled for the whole loop,
    // like a modal dialog.
    HWND owner = GetWindow(handle(), GW_OWNER);
    OwnerDisabled disabled(owner);
    ShowWindow(handle(), SW_SHOW);
    SetFocus(control(about::bExit));
    // Reset so that the box can be shown again after an earlier Exit.
    done_ = false;
    RunModalLoop(handle(), [this] { return done_; });
    // Re-enabling the owner before hiding the box lets activation go back to the owner when the
    // box disappears.
    disabled.restore();
    // The window is only hidden; it is destroyed with the object.
    ShowWindow(handle(), SW_HIDE);
    if (owner) SetActiveWindow(owner);
}

void TfAboutBox::bOptionClick()
{
    HWND button = control(about::bOption);
    POINT at{0, 0};
    ClientToScreen(button, &at);
    RECT bounds{};
    GetWindowRect(button, &bounds);
    // The menu drops from the button's bottom-left corner: the client origin in screen coordinates
    // plus the button's height, so 25 units below its top at 96 DPI.
    at.y += bounds.bottom - bounds.top;
    // TPM_RIGHTBUTTON lets either mouse button choose an item; the choice arrives as WM_COMMAND
    // with lParam 0.
    TrackPopupMenu(PopupMenu1.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(), nullptr);
}

// Only ends the modal loop; ShowModal then hides the box.
void TfAboutBox::bExitClick() { done_ = true; }

void TfAboutBox::eWebAddressClick() { (void)I_ShellOpen(about::kWebAddress); }

// The address is read back from the label's text and given a "mailto:" prefix.
void TfAboutBox::eMailAddressClick() { (void)I_ShellOpen("mailto:" + WindowText(control(about::eMailAddress))); }

void TfAboutBox::DLLInformation1Click() { MessageDlg(DllInformation(), MsgType::Information, MsgButtons::Ok); }

void TfAboutBox::ExploreClick(int id)
{
    const about::ProgramCall call = about::ExploreCommand(id);
    // Only ids that ExploreCommand knows give a program to run; others do nothing.
    if (!call.program.empty()) (void)I_ExecuteFile(call.program, call.parameters, "", SW_SHOWNORMAL, false);
}

LRESULT TfAboutBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace about;
    switch (message) {
    case WM_COMMAND: {
        // From a control only its click counts: a link that also acted on the
        // second click of a double-click would open its page twice.
        if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) return 0;
        // Menu commands have lParam 0 and reach here whatever their high word is.
        const int id = LOWORD(wParam);
        switch (id) {
        case bOption: bOptionClick(); return 0;
        case bExit:
        // IDCANCEL closes the box the same way as Exit.
        case IDCANCEL: bExitClick(); return 0;
        case eWebAddress: eWebAddressClick(); return 0;
        case eMailAddress: eMailAddressClick(); return 0;
        case DLLInformation1: DLLInformation1Click(); return 0;
        default:
            // Ids 202 to 209 are the eight Explore items; DLLInformation1 (201) is handled above,
            // and any other id is ignored.
            if (id > DLLInformation1 && id <= ExploreWinTemp2) ExploreClick(id);
            return 0;
        }
    }
    // Panel3 and Memo1 get opaque coloured brushes; the other statics return further down.
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == Panel3) {
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, RGB(0, 128, 128));
            return reinterpret_cast<LRESULT>(tealBrush_.get());
        }
        if (id == Memo1) {
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkColor(dc, RGB(128, 128, 128));
            return reinterpret_cast<LRESULT>(greyBrush_.get());
        }
        // Every remaining static draws its text without filling the text cell.
        SetBkMode(dc, TRANSPARENT);
        if (id == eApplicationTitleFG) {
            SetTextColor(dc, RGB(255, 255, 255));
            // With a null brush nothing is erased, so the black title below stays visible around
            // the white one.
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        if (id == eApplicationTitleBG) {
            SetTextColor(dc, RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        // Link labels are blue and the rest use the system button text colour, on the button face
        // brush.
        SetTextColor(dc, isLink(id) ? RGB(0, 0, 255) : GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
        // wParam is the window under the cursor; returning TRUE stops the default handling from
        // setting the arrow again.
        if (isLink(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)))) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    // The close button ends the loop like Exit; the window is not destroyed here.
    case WM_CLOSE: bExitClick(); return 0;
    default: break;
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

void TfAboutBox::dpiChanged(UINT dpi, const RECT& suggested)
{
    // The window first takes the rectangle Windows suggests, then its fonts, icon and children are
    // rebuilt for the new DPI.
    MoveToSuggestedRect(handle(), suggested);
    applyDpi(dpi);
}

void ShowAboutBox(const std::string& ExtraMessage, int iconId)
{
    // A local object, so the window and its resources are released when the call returns.
    TfAboutBox box(iconId);
    // An empty message leaves the line that FormCreate cleared.
    if (!ExtraMessage.empty()) box.SetExtraMessage(ExtraMessage);
    box.SetCopyright(about::kCopyright);
    box.ShowModal();
}
