#include "notepad/Qnotepad.h"

#include <commdlg.h>

#include <exception>
#include <vector>

#include "platform/Application.h"
#include "dialogs/InputBox.h"
#include "inventory/Processes.h"
#include "notepad/NotepadIds.h"
#include "notepad/NotepadTexts.h"
#include "notepad/QMakeTZip32.h"
#include "platform/Dpi.h"
#include "platform/FilePath.h"
#include "platform/Gui.h"
#include "platform/UniqueHandle.h"
#include "tools/MessageDlg.h"
#include "tools/TextUtils.h"
#include "tools/Utils.h"

namespace {

constexpr char kPanelClass[] = "TfNotePadPanel";
constexpr int kPanelHeight = 33;
constexpr char kUntitled[] = "C:\\UNTITLED.TXT";
constexpr int kMaxPassword = 80;

// The last-write time of a file opened for reading with sharing, or nothing when it cannot be opened.
std::optional<CivilDateTime> lastWriteOf(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    UniqueHandle file(CreateFileW(WideFilePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    FILETIME written{}, local{};
    SYSTEMTIME time{};
    if (!GetFileTime(file.get(), nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
        !FileTimeToSystemTime(&local, &time))
        return std::nullopt;
    return CivilDateTime{{time.wYear, time.wMonth, time.wDay}, time.wHour, time.wMinute, time.wSecond};
}

// A double-zero-terminated dialog filter from its "a|b|c|d" form.
std::string dialogFilter(const std::string& text)
{
    std::string filter = text;
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

// A file name chosen in the open or save dialog; false when cancelled.
bool chooseFile(HWND owner, bool save, const std::string& filter, const std::string& folder,
                const std::string& presetName, const std::string& defaultExtension, std::string& chosen)
{
    std::vector<char> file(32768, '\0');
    presetName.copy(file.data(), std::min(presetName.size(), file.size() - 1));
    const std::string filterText = dialogFilter(filter);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT : 0);
    const BOOL ok = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!ok) return false;
    chosen = file.data();
    return true;
}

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

struct GlobalMemory {
    HGLOBAL handle = nullptr;
    ~GlobalMemory()
    {
        if (handle) GlobalFree(handle);
    }
};

} // namespace

TfNotePad::TfNotePad()
{
    RegisterWindowClass(np::kWindowClass, windowProc);
    RegisterWindowClass(kPanelClass, panelProc);
    // Laid out for the DPI of the screen of the window it opens over.
    dpi_ = WindowDpi(ApplicationWindow());
    const int width = scaled(kWidth), height = scaled(kHeight);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExA(WS_EX_CONTROLPARENT, np::kWindowClass, "Notepad",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, ApplicationWindow(),
                              nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) throw AppError("Unable to create the notepad window");
    font_ = FontForDpi("Arial", 8, dpi_).release();
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    createControls();
    if (dpi_ != SystemDpi()) Memo1.SetScreenDpi(dpi_);
    createMenu();
    layout();
    FormCreate();
}

TfNotePad::~TfNotePad()
{
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_); // the menu goes with it
    }
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
    if (font_) DeleteObject(font_);
    DeleteObject(panelBrush_);
    DeleteObject(redBrush_);
}

HWND TfNotePad::addControl(HWND parent, const char* className, const char* text, DWORD style, int id, DWORD exStyle)
{
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                   nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

void TfNotePad::createControls()
{
    TopPanel = CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_STATICEDGE, kPanelClass, "",
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kPanelHeight, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(np::TopPanel)), GetModuleHandleA(nullptr),
                               nullptr);
    bOpen = addControl(TopPanel, "BUTTON", "Open", WS_TABSTOP | BS_PUSHBUTTON, np::bOpen);
    bSave = addControl(TopPanel, "BUTTON", "Save", WS_TABSTOP | BS_PUSHBUTTON, np::bSave);
    bPrint = addControl(TopPanel, "BUTTON", "Print", WS_TABSTOP | BS_PUSHBUTTON, np::bPrint);
    eSearchStr = addControl(TopPanel, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, np::eSearchStr, WS_EX_CLIENTEDGE);
    SendMessageA(eSearchStr, EM_LIMITTEXT, TTextEditor::kMaxSearchLength, 0);
    Button1 = addControl(TopPanel, "BUTTON", "Search", WS_TABSTOP | BS_DEFPUSHBUTTON, np::Button1);
    bExit = addControl(TopPanel, "BUTTON", "Exit", WS_TABSTOP | BS_PUSHBUTTON, np::bExit);
    PanelReadOnly = addControl(TopPanel, "STATIC", "Read ONLY", SS_CENTER | SS_CENTERIMAGE, np::PanelReadOnly);
    LabelRow = addControl(TopPanel, "STATIC", "Row", SS_RIGHT | SS_CENTERIMAGE, np::LabelRow);
    PanelRow = addControl(TopPanel, "STATIC", "", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, np::PanelRow);
    LabelCol = addControl(TopPanel, "STATIC", "Col", SS_RIGHT | SS_CENTERIMAGE, np::LabelCol);
    PanelCol = addControl(TopPanel, "STATIC", "", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, np::PanelCol);
    Memo1.create(window_, np::Memo1, RECT{0, kPanelHeight, kWidth, kHeight});
    Memo1.OnStatus = [this](int line, int column) { Memo1ShowStatus(line, column); };
}

void TfNotePad::createMenu()
{
    menu_ = CreateMenu();
    fileMenu_ = CreatePopupMenu();
    AppendMenuA(fileMenu_, MF_STRING, np::Opt_New, "&New ...\tCtrl+N");
    AppendMenuA(fileMenu_, MF_STRING, np::Opt_Open, "&Open ...\tCtrl+O");
    AppendMenuA(fileMenu_, MF_STRING, np::Opt_Save, "&Save\tCtrl+S");
    AppendMenuA(fileMenu_, MF_STRING, np::Opt_SaveAs, "Save &As ...");
    AppendMenuA(fileMenu_, MF_STRING, np::SaveasZIPencrypted1, "Save as ZIP (encrypted) ...");
    AppendMenuA(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(fileMenu_, MF_STRING, np::Print1, "&Print...\tCtrl+P");
    AppendMenuA(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(fileMenu_, MF_STRING, np::Properties1, "Properties...");
    AppendMenuA(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(fileMenu_, MF_STRING, np::Opt_Exit, "E&xit");
    optionsMenu_ = CreatePopupMenu();
    AppendMenuA(optionsMenu_, MF_STRING, np::ReadOnly1, "Read Only ...\tCtrl+R");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu_), "&File");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(optionsMenu_), "Options");
    SetMenu(window_, menu_);

    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', np::Opt_New},   {FCONTROL | FVIRTKEY, 'O', np::Opt_Open},
        {FCONTROL | FVIRTKEY, 'S', np::Opt_Save},  {FCONTROL | FVIRTKEY, 'P', np::Print1},
        {FCONTROL | FVIRTKEY, 'R', np::ReadOnly1},
    };
    accelerators_ = CreateAcceleratorTableA(keys, static_cast<int>(std::size(keys)));
}

void TfNotePad::layout()
{
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right;
    const int panelHeight = scaled(kPanelHeight);
    MoveWindow(TopPanel, 0, 0, width, panelHeight, TRUE);
    RECT inner;
    GetClientRect(TopPanel, &inner);
    const int top = scaled(3), height = inner.bottom - scaled(6);
    // Lengths of the 96-DPI layout, placed at the window's DPI.
    const auto place = [this](HWND control, int x, int y, int w, int h) {
        MoveWindow(control, scaled(x), y, scaled(x + w) - scaled(x), h, TRUE);
    };
    place(bOpen, 4, top, 44, height);
    place(bSave, 50, top, 44, height);
    place(bPrint, 96, top, 44, height);
    place(eSearchStr, 146, top + scaled(2), 130, height - scaled(4));
    place(Button1, 280, top, 56, height);
    place(bExit, 340, top, 44, height);
    place(PanelReadOnly, 390, top, 66, height);
    // Row and Col stay at the right edge.
    const int right = inner.right;
    MoveWindow(PanelCol, right - scaled(48), top, scaled(44), height, TRUE);
    MoveWindow(LabelCol, right - scaled(74), top, scaled(22), height, TRUE);
    MoveWindow(PanelRow, right - scaled(128), top, scaled(50), height, TRUE);
    MoveWindow(LabelRow, right - scaled(158), top, scaled(26), height, TRUE);
    MoveWindow(Memo1.handle(), 0, panelHeight, width, std::max<LONG>(client.bottom - panelHeight, 0), TRUE);
}

void TfNotePad::applyDpi(UINT dpi)
{
    if (dpi == 0 || dpi == dpi_) return;
    dpi_ = dpi;
    HFONT font = FontForDpi("Arial", 8, dpi_).release();
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The controls take the new font before the old one goes.
    ReplaceChildFonts(window_, font_, font);
    if (font_) DeleteObject(font_);
    font_ = font;
    Memo1.SetScreenDpi(dpi_);
    layout();
}

void TfNotePad::FormCreate()
{
    fileName_.clear();
    landscape_ = false;
}

bool TfNotePad::readOnlyChecked() const
{
    return (GetMenuState(optionsMenu_, np::ReadOnly1, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TfNotePad::setReadOnlyChecked(bool checked)
{
    CheckMenuItem(optionsMenu_, np::ReadOnly1, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TfNotePad::applyReadOnlyState()
{
    const bool readOnly = readOnlyChecked();
    Memo1.SetReadOnly(readOnly);
    EnableWindow(bSave, !readOnly);
    EnableMenuItem(fileMenu_, np::Opt_Save, MF_BYCOMMAND | (readOnly ? MF_GRAYED : MF_ENABLED));
    ShowWindow(PanelReadOnly, readOnly ? SW_SHOW : SW_HIDE);
}

void TfNotePad::LoadFile(const std::string& name) { loadFile(name, true); }

void TfNotePad::loadFile(const std::string& name, bool readText)
{
    applyReadOnlyState();
    std::string upper = name;
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    if (upper.find("A:") != std::string::npos && !I_DriveReady('A', true)) return;
    SetWindowTextA(window_, NotepadCaption(name, lastWriteOf(name)).c_str());
    if (readText) {
        // The name becomes the file's only once its text is in: a save must never
        // write what the editor held before over a file that did not load.
        try {
            BusyCursor busy;
            bool complete = true;
            if (!name.empty() && I_FileExists(name, false)) complete = Memo1.LoadFromFile(name);
            else Memo1.NewFile(name);
            if (!complete) {
                showNotLoaded();
                return;
            }
        } catch (...) {
            showNotLoaded();
            throw;
        }
    }
    fileName_ = name;
    Memo1.SetModified(false);
}

void TfNotePad::showNotLoaded()
{
    fileName_.clear();
    Memo1.NewFile("");
    SetWindowTextA(window_, NotepadCaption("", std::nullopt).c_str());
}

void TfNotePad::SaveFile(const std::string& name)
{
    BusyCursor busy;
    Memo1.SaveToFile(name);
    Memo1.SetModified(false);
    // The text is what was just written: only the name, caption and state follow the file.
    loadFile(name, false);
}

bool TfNotePad::unsavedChangesResolved()
{
    if (!Memo1.Modified()) return true;
    switch (MessageDlg(SaveChangesQuestion(fileName_), MsgType::Confirmation, MsgButtons::YesNoCancel)) {
    case IDYES: return Opt_SaveClick();
    case IDNO: return true;
    default: return false;
    }
}

bool TfNotePad::FormCloseQuery()
{
    if (Memo1.Loading()) {
        // Nothing of the user's is in a text still coming in.
        Memo1.CancelLoad();
        return true;
    }
    return unsavedChangesResolved();
}

void TfNotePad::Opt_NewClick()
{
    if (!unsavedChangesResolved()) return;
    LoadFile(kUntitled);
}

void TfNotePad::Opt_OpenClick()
{
    if (!unsavedChangesResolved()) return;
    std::string chosen;
    if (!chooseFile(window_, false, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", FolderOfPath(fileName_),
                    NameOfPath(fileName_), "", chosen))
        return;
    LoadFile(chosen);
}

bool TfNotePad::Opt_SaveClick()
{
    if (readOnlyChecked()) return false;
    if (fileName_.empty()) return Opt_SaveAsClick();
    SaveFile(fileName_);
    return true;
}

bool TfNotePad::Opt_SaveAsClick()
{
    std::string chosen;
    if (!chooseFile(window_, true, "All Files|*.*", FolderOfPath(fileName_), NameOfPath(fileName_),
                    DefaultExtensionOf(fileName_), chosen))
        return false;
    SaveFile(chosen);
    MessageDlg(chosen + " is SAVED Succesfully !", MsgType::Information, MsgButtons::Ok);
    return true;
}

void TfNotePad::SaveasZIPencrypted1Click()
{
    // The archive takes the file from the disk: unsaved changes would be missing from it.
    if (Memo1.Modified() && !unsavedChangesResolved()) return;
    std::string zipName;
    if (!chooseFile(window_, true, "ZIP Files|*.ZIP", FolderOfPath(fileName_),
                    ChangeExtension(NameOfPath(fileName_), ".ZIP"), "ZIP", zipName))
        return;
    std::string password;
    if (!PasswordQuery("Password", "Please type your password", "Please type it again", password, kMaxPassword))
        return;
    bool made = false;
    {
        BusyCursor busy;
        made = I_MakeZipFile(zipName, fileName_, false, password);
    }
    if (made) MessageDlg(zipName + " is SAVED Succesfully !", MsgType::Information, MsgButtons::Ok);
}

void TfNotePad::Print1Click()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    GlobalMemory devMode, devNames;
    // The default printer's settings, turned to the notepad's orientation.
    dialog.Flags = PD_RETURNDEFAULT;
    if (PrintDlgA(&dialog)) {
        devMode.handle = dialog.hDevMode;
        devNames.handle = dialog.hDevNames;
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(devMode.handle))) {
            mode->dmFields |= DM_ORIENTATION;
            mode->dmOrientation = landscape_ ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            GlobalUnlock(devMode.handle);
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
    dialog.hDevMode = devMode.handle;
    dialog.hDevNames = devNames.handle;
    const BOOL chosen = PrintDlgA(&dialog);
    devMode.handle = dialog.hDevMode;
    devNames.handle = dialog.hDevNames;
    if (!chosen) {
        // Cancel gives no code; a printer that cannot be used does.
        if (const DWORD code = CommDlgExtendedError())
            MessageDlg("ERROR Print: the printer cannot be used (code " + std::to_string(code) + ") !", MsgType::Error,
                       MsgButtons::Ok);
        return;
    }
    HDC dc = dialog.hDC;
    struct DcOwner {
        HDC dc;
        ~DcOwner() { DeleteDC(dc); }
    } dcOwner{dc};
    if (!(dialog.Flags & PD_SELECTION)) {
        first = 1;
        last = Memo1.LineCount();
    }

    HFONT printerFont = Memo1.CreateFontFor(dc);
    struct FontOwner {
        HFONT font;
        ~FontOwner() { DeleteObject(font); }
    } fontOwner{printerFont};
    SelectObject(dc, printerFont);
    SIZE extent{};
    GetTextExtentPoint32A(dc, "Wg", 2, &extent);
    const int lineHeight = extent.cy;
    const int pageHeight = GetDeviceCaps(dc, VERTRES);

    BusyCursor busy;
    PrintJob job(dc, fileName_);
    job.newPage();
    SelectObject(dc, printerFont);
    int y = 50;
    for (int n = first; n <= last; ++n) {
        const std::string line = Memo1.Line(n);
        TabbedTextOutA(dc, 50, y, line.c_str(), static_cast<int>(line.size()), 0, nullptr, 50);
        y += lineHeight;
        if (y > pageHeight - 200 && n < last) {
            job.newPage();
            SelectObject(dc, printerFont);
            y = 50;
        }
    }
}

void TfNotePad::Properties1Click() { I_ShowFileProperties(ApplicationWindow(), fileName_); }

void TfNotePad::Opt_ExitClick() { PostMessageA(window_, WM_CLOSE, 0, 0); }

void TfNotePad::ReadOnly1Click()
{
    if (!unsavedChangesResolved()) return;
    setReadOnlyChecked(!readOnlyChecked());
    LoadFile(fileName_);
}

void TfNotePad::Button1Click()
{
    const int length = GetWindowTextLengthA(eSearchStr);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(eSearchStr, text.data(), length + 1)));
    if (!Memo1.FindNext(text)) MessageBeep(MB_OK);
}

void TfNotePad::Memo1ShowStatus(int line, int column)
{
    SetWindowTextA(PanelRow, std::to_string(line).c_str());
    SetWindowTextA(PanelCol, std::to_string(column).c_str());
}

void TfNotePad::onCommand(int id)
{
    // While a text comes in, only leaving is possible.
    if (Memo1.Loading() && id != np::Opt_Exit && id != np::bExit) return;
    switch (id) {
    case np::Opt_New: Opt_NewClick(); break;
    case np::Opt_Open:
    case np::bOpen: Opt_OpenClick(); break;
    case np::Opt_Save:
    case np::bSave: Opt_SaveClick(); break;
    case np::Opt_SaveAs: Opt_SaveAsClick(); break;
    case np::SaveasZIPencrypted1: SaveasZIPencrypted1Click(); break;
    case np::Print1:
    case np::bPrint: Print1Click(); break;
    case np::Properties1: Properties1Click(); break;
    case np::Opt_Exit:
    case np::bExit: Opt_ExitClick(); break;
    case np::ReadOnly1: ReadOnly1Click(); break;
    case np::Button1: Button1Click(); break;
    default: break;
    }
}

LRESULT TfNotePad::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Menu items, accelerators and button clicks; not the edits' notifications.
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) onCommand(LOWORD(wParam));
        return 0;
    case WM_SIZE:
        layout();
        return 0;
    case WM_DPICHANGED:
        applyDpi(LOWORD(wParam));
        // Its WM_SIZE lays the window out again at the new DPI.
        MoveToSuggestedRect(window_, lParam);
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control == Memo1.handle()) {
            // Read-only text stays as readable as editable text.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        if (control == PanelRow || control == PanelCol) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        SetTextColor(dc, RGB(255, 255, 255));
        if (control == PanelReadOnly) {
            SetBkColor(dc, RGB(255, 0, 0));
            return reinterpret_cast<LRESULT>(redBrush_);
        }
        SetBkColor(dc, RGB(128, 128, 128));
        return reinterpret_cast<LRESULT>(panelBrush_);
    }
    case WM_SETCURSOR:
        if (BusyCursor::active()) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // Keyboard focus comes back to the control that had it before a box or dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) lastFocus_ = focus;
        } else {
            SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : Memo1.handle());
        }
        return 0;
    case WM_CLOSE:
        if (FormCloseQuery()) closed_ = true;
        return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK TfNotePad::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = FormOfWindow<TfNotePad>(window, message, lParam);
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCCREATE) self->window_ = window;
    return RunShowingErrors([&] { return self->handleMessage(message, wParam, lParam); });
}

LRESULT CALLBACK TfNotePad::panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // The panel only holds controls; the window handles what they report.
        return SendMessageA(GetParent(window), message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        auto* self = reinterpret_cast<TfNotePad*>(GetWindowLongPtrA(GetParent(window), GWLP_USERDATA));
        if (!self) break;
        FillRect(reinterpret_cast<HDC>(wParam), &client, self->panelBrush_);
        return TRUE;
    }
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool TfNotePad::PreTranslate(MSG& msg)
{
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        if (TranslateAcceleratorA(window_, accelerators_, &msg)) return true;
        if (IsDialogMessageA(window_, &msg)) return true;
    }
    return false;
}

void TfNotePad::ShowModal(const std::string& fileName, bool normalWindow)
{
    HWND owner = GetWindow(window_, GW_OWNER);
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(window_, normalWindow ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    closed_ = false;
    try {
        LoadFile(fileName);
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    }
    MSG msg;
    while (!closed_ && IsWindow(window_)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The owner comes back before this window goes, so it gets the activation.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(window_)) ShowWindow(window_, SW_HIDE);
}

void I_ViewTextFile(const std::string& fileName, ViewOptions options)
{
    if (options.contains(voCheckFile)) {
        if (TrimText(fileName).empty()) {
            MessageDlg("Unable to view BLANK Filename !", MsgType::Information, MsgButtons::Ok);
            return;
        }
        if (!I_FileExists(fileName, true)) return;
    }
    TfNotePad form;
    form.setLandscape(options.contains(voLandscape));
    form.setReadOnlyChecked(options.contains(voReadOnly));
    form.ShowModal(fileName, options.contains(voNormalWindow));
}
