/*
 * Runs a modal notepad window: a top panel of buttons, a search box and Row/Col indicators sits
 * over a TTextEditor, with File and Options menus and Ctrl accelerators. Menu items, accelerators
 * and panel buttons all arrive as WM_COMMAND, and onCommand sends them to the *Click handlers.
 * Loading, saving and read-only mode share fileName_, the editor's modified flag and the check
 * mark on "Read Only ...", which is the one place the read-only state is kept. ShowModal disables
 * the owner, loads the file and runs a modal loop until FormCloseQuery accepts a WM_CLOSE and sets
 * closed_. I_ViewTextFile is the entry point: it checks the name, sets the options and then calls
 * ShowModal.
 */
#include "notepad/Qnotepad.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/Application.h"
#include "dialogs/InputBox.h"
#include "inventory/Processes.h"
#include "notepad/NotepadIds.h"
#include "notepad/NotepadTexts.h"
#include "notepad/QMakeTZip32.h"
#include "platform/Dpi.h"
#include "platform/FileDialog.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/Gui.h"
#include "platform/ModalLoop.h"
#include "platform/UniqueHandle.h"
#include "tools/ui/MessageDlg.h"
#include "tools/TextUtils.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/Utils.h"
#include "ziplibs/format/Secret.h"

namespace {

// Window class of the button panel; its procedure forwards the children's reports to the notepad
// window.
constexpr char kPanelClass[] = "TfNotePadPanel";
// Panel height in 96-DPI units; layout() scales it to the window's DPI.
constexpr int kPanelHeight = 33;
// Name that New loads; when no such file exists, loadFile starts an empty text under it.
constexpr char kUntitled[] = "C:\\UNTITLED.TXT";
// Longest password PasswordQuery accepts for the encrypted ZIP export.
constexpr int kMaxPassword = 80;

// The last-write time of a file opened for reading with sharing, or nothing when it cannot be opened.
std::optional<CivilDateTime> lastWriteOf(const std::string& name)
{
    // An empty name gives nothing without trying to open anything.
    if (name.empty()) return std::nullopt;
    // With both share flags, the time can still be read while another handle has the file open for
    // reading or writing.
    UniqueHandle file(CreateFileW(WideFilePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    FILETIME written{}, local{};
    SYSTEMTIME time{};
    // The time is turned into local time before it is split into fields; if any of the three steps
    // fails, the result is nothing rather than a partial time.
    if (!GetFileTime(file.get(), nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
        !FileTimeToSystemTime(&local, &time))
        return std::nullopt;
    return CivilDateTime{{time.wYear, time.wMonth, time.wDay}, time.wHour, time.wMinute, time.wSecond};
}

// A file name chosen in the open or save dialog; false when cancelled.
bool chooseFile(HWND owner, bool save, const std::string& filter, const std::string& folder,
                const std::string& presetName, const std::string& defaultExtension, std::string& chosen)
{
    // OFN_NOCHANGEDIR keeps the process's current directory as it was; the overwrite prompt is
    // added only when saving.
    const FileDialogRequest request{
        .owner = owner,
        .filter = filter,
        .folder = folder,
        .name = presetName,
        .defaultExtension = defaultExtension,
        .flags = static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                                    (save ? OFN_OVERWRITEPROMPT : 0)),
    };
    // On cancel, chosen is left untouched and false is returned.
    const std::optional<std::string> answer = save ? ChooseFileToSave(request) : ChooseFileToOpen(request);
    if (!answer) return false;
    chosen = *answer;
    return true;
}

} // namespace

// The order matters: the window must exist before its controls, font_ must be set before
// addControl hands it to them, and the menu must be attached before layout() reads the client
// area, because the menu bar makes that area shorter.
TfNotePad::TfNotePad()
{
    RegisterWindowClass(np::kWindowClass, FormWindowProc<TfNotePad>);
    RegisterWindowClass(kPanelClass, panelProc);
    // Laid out for the DPI of the screen of the window it opens over.
    dpi_ = WindowDpi(ApplicationWindow());
    // At 144 DPI the window is 945 by 681 pixels.
    const int width = scaled(kWidth), height = scaled(kHeight);
    const POINT at = CenteredOver(nullptr, width, height);
    // WM_NCCREATE hands the window to window_ at once, so it is owned from the start.
    CreateWindowExA(WS_EX_CONTROLPARENT, np::kWindowClass, "Notepad", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, at.x, at.y,
                    width, height, ApplicationWindow(), nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) throw AppError("Unable to create the notepad window");
    font_ = FontForDpi("Arial", 8, dpi_);
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    createControls();
    // The editor is told its DPI only when it differs from the system DPI.
    if (dpi_ != SystemDpi()) Memo1.SetScreenDpi(dpi_);
    createMenu();
    layout();
    FormCreate();
}

// Creates each control at a 10 by 10 placeholder; layout() gives it its real place. It must run
// after font_ is set, since every control takes that font.
HWND TfNotePad::addControl(HWND parent, const char* className, const char* text, DWORD style, int id, DWORD exStyle)
{
    HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

void TfNotePad::createControls()
{
    // Created at its unscaled size; layout() resizes it to the client width and the scaled height.
    TopPanel = CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_STATICEDGE, kPanelClass, "",
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kPanelHeight, handle(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(np::TopPanel)), GetModuleHandleA(nullptr),
                               nullptr);
    bOpen = addControl(TopPanel, "BUTTON", "Open", WS_TABSTOP | BS_PUSHBUTTON, np::bOpen);
    bSave = addControl(TopPanel, "BUTTON", "Save", WS_TABSTOP | BS_PUSHBUTTON, np::bSave);
    bPrint = addControl(TopPanel, "BUTTON", "Print", WS_TABSTOP | BS_PUSHBUTTON, np::bPrint);
    eSearchStr = addControl(TopPanel, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, np::eSearchStr, WS_EX_CLIENTEDGE);
    // The search box accepts no more characters than the editor's kMaxSearchLength.
    SendMessageA(eSearchStr, EM_LIMITTEXT, TTextEditor::kMaxSearchLength, 0);
    // As the default push button, Search is pressed by Enter once IsDialogMessage in PreTranslate
    // handles the keystroke.
    Button1 = addControl(TopPanel, "BUTTON", "Search", WS_TABSTOP | BS_DEFPUSHBUTTON, np::Button1);
    bExit = addControl(TopPanel, "BUTTON", "Exit", WS_TABSTOP | BS_PUSHBUTTON, np::bExit);
    PanelReadOnly = addControl(TopPanel, "STATIC", "Read ONLY", SS_CENTER | SS_CENTERIMAGE, np::PanelReadOnly);
    LabelRow = addControl(TopPanel, "STATIC", "Row", SS_RIGHT | SS_CENTERIMAGE, np::LabelRow);
    PanelRow = addControl(TopPanel, "STATIC", "", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, np::PanelRow);
    LabelCol = addControl(TopPanel, "STATIC", "Col", SS_RIGHT | SS_CENTERIMAGE, np::LabelCol);
    PanelCol = addControl(TopPanel, "STATIC", "", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, np::PanelCol);
    // The starting rectangle is replaced by layout().
    Memo1.create(handle(), np::Memo1, RECT{0, kPanelHeight, kWidth, kHeight});
    // Each status report from the editor updates the Row and Col panels.
    Memo1.OnStatus = [this](int line, int column) { Memo1ShowStatus(line, column); };
}

void TfNotePad::createMenu()
{
    // The menu ids are the same ones the panel buttons use, so onCommand handles both through the
    // same handlers.
    static constexpr MenuItem kFileMenu[] = {
        {"&New ...\tCtrl+N", np::Opt_New},
        {"&Open ...\tCtrl+O", np::Opt_Open},
        {"&Save\tCtrl+S", np::Opt_Save},
        {"Save &As ...", np::Opt_SaveAs},
        {"Save as ZIP (encrypted) ...", np::SaveasZIPencrypted1},
        kMenuSeparator,
        {"&Print...\tCtrl+P", np::Print1},
        kMenuSeparator,
        {"Properties...", np::Properties1},
        kMenuSeparator,
        {"E&xit", np::Opt_Exit},
    };
    static constexpr MenuItem kOptionsMenu[] = {{"Read Only ...\tCtrl+R", np::ReadOnly1}};
    UniqueMenu bar(CreateMenu());
    UniqueMenu file = MakePopupMenu(kFileMenu);
    UniqueMenu options = MakePopupMenu(kOptionsMenu);
    // The raw handles are kept before ownership moves into the bar; they are needed later to check
    // and gray items.
    fileMenu_ = file.get();
    optionsMenu_ = options.get();
    AppendSubmenu(bar.get(), std::move(file), "&File");
    AppendSubmenu(bar.get(), std::move(options), "Options");
    // menu_ takes the bar only when SetMenu succeeds; otherwise the UniqueMenu still owns the bar
    // and frees it.
    if (SetMenu(handle(), bar.get())) menu_ = bar.release();

    // PreTranslate translates Ctrl+N, O, S, P and R into the same command ids as the menu items.
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', np::Opt_New},   {FCONTROL | FVIRTKEY, 'O', np::Opt_Open},
        {FCONTROL | FVIRTKEY, 'S', np::Opt_Save},  {FCONTROL | FVIRTKEY, 'P', np::Print1},
        {FCONTROL | FVIRTKEY, 'R', np::ReadOnly1},
    };
    accelerators_.reset(CreateAcceleratorTableA(keys, static_cast<int>(std::size(keys))));
}

// Places every control from the current client size. The left group uses fixed 96-DPI offsets that
// are scaled; Row and Col are measured from the panel's right edge. It runs on each WM_SIZE and
// after a DPI change.
void TfNotePad::layout()
{
    RECT client;
    GetClientRect(handle(), &client);
    const int width = client.right;
    const int panelHeight = scaled(kPanelHeight);
    MoveWindow(TopPanel, 0, 0, width, panelHeight, TRUE);
    RECT inner;
    GetClientRect(TopPanel, &inner);
    // A margin of 3 is left above and below the controls inside the panel's client area.
    const int top = scaled(3), height = inner.bottom - scaled(6);
    // Lengths of the 96-DPI layout, placed at the window's DPI.
    const auto place = [this](HWND control, int x, int y, int w, int h) {
        // The width is scaled(x + w) - scaled(x) rather than scaled(w), so rounding never opens a
        // gap or makes an overlap between neighbours. At 144 DPI, bOpen lands at 6 and is 66 wide.
        MoveWindow(control, scaled(x), y, scaled(x + w) - scaled(x), h, TRUE);
    };
    place(bOpen, 4, top, 44, height);
    place(bSave, 50, top, 44, height);
    place(bPrint, 96, top, 44, height);
    // The search box sits 2 further in at the top and at the bottom than the buttons.
    place(eSearchStr, 146, top + scaled(2), 130, height - scaled(4));
    place(Button1, 280, top, 56, height);
    place(bExit, 340, top, 44, height);
    place(PanelReadOnly, 390, top, 66, height);
    // Row and Col stay at the right edge.
    const int right = inner.right;
    // Col's value spans from right-48 to right-4 scaled; its label and Row's pair sit further
    // left.
    MoveWindow(PanelCol, right - scaled(48), top, scaled(44), height, TRUE);
    MoveWindow(LabelCol, right - scaled(74), top, scaled(22), height, TRUE);
    MoveWindow(PanelRow, right - scaled(128), top, scaled(50), height, TRUE);
    MoveWindow(LabelRow, right - scaled(158), top, scaled(26), height, TRUE);
    // The max keeps the editor's height at zero or more when the window is shorter than the panel.
    MoveWindow(Memo1.handle(), 0, panelHeight, width, std::max<LONG>(client.bottom - panelHeight, 0), TRUE);
}

void TfNotePad::applyDpi(UINT dpi)
{
    // A zero DPI or an unchanged DPI is ignored.
    if (dpi == 0 || dpi == dpi_) return;
    dpi_ = dpi;
    UniqueFont font = FontForDpi("Arial", 8, dpi_);
    SendMessageA(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // The controls take the new font before the old one goes.
    ReplaceChildFonts(handle(), font_.get(), font.get());
    font_ = std::move(font);
    Memo1.SetScreenDpi(dpi_);
    layout();
}

// Runs last in the constructor, so a setLandscape call made after construction, as in
// I_ViewTextFile, is kept.
void TfNotePad::FormCreate()
{
    fileName_.clear();
    landscape_ = false;
}

bool TfNotePad::readOnlyChecked() const
{
    // The check mark itself is the read-only state; nothing else stores it.
    return (GetMenuState(optionsMenu_, np::ReadOnly1, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TfNotePad::setReadOnlyChecked(bool checked)
{
    CheckMenuItem(optionsMenu_, np::ReadOnly1, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Makes the editor, the Save button, the Save menu item and the red "Read ONLY" label follow the
// check mark.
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
    // Applied on every load, so a toggle made in ReadOnly1Click takes effect when the file is
    // reloaded.
    applyReadOnlyState();
    std::string upper = name;
    // The copy is uppercased so that "a:" also matches the drive test.
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    // When drive A is not ready, the function returns with the caption, the text and fileName_
    // unchanged.
    if (upper.find("A:") != std::string::npos && !I_DriveReady('A', true)) return;
    SetWindowTextA(handle(), NotepadCaption(name, lastWriteOf(name)).c_str());
    if (readText) {
        // The name becomes the file's only once its text is in: a save must never
        // write what the editor held before over a file that did not load.
        try {
            BusyCursor busy;
            bool complete = true;
            // An existing file is read; an empty or missing name starts a new text under that name
            // instead.
            if (!name.empty() && I_FileExists(name, false))
                complete = Memo1.LoadFromFile(name);
            else
                Memo1.NewFile(name);
            // A load that returns false (incomplete) leaves an empty, unnamed text.
            if (!complete) {
                showNotLoaded();
                return;
            }
        } catch (...) {
            // The text is reset first, then the error is passed on; ShowModal catches
            // std::exception and shows it.
            showNotLoaded();
            throw;
        }
    }
    fileName_ = name;
    Memo1.SetModified(false);
}

void TfNotePad::showNotLoaded()
{
    // With the name cleared, the next Save goes through Save As.
    fileName_.clear();
    Memo1.NewFile("");
    SetWindowTextA(handle(), NotepadCaption("", std::nullopt).c_str());
}

// If SaveToFile throws, the modified flag and fileName_ stay as they were, so the changes still
// count as unsaved.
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
    // An unmodified text may always be replaced, without asking.
    if (!Memo1.Modified()) return true;
    switch (MessageDlg(SaveChangesQuestion(fileName_), MsgType::Confirmation, MsgButtons::YesNoCancel)) {
    // Yes returns the result of Opt_SaveClick: false when read-only mode or a cancelled Save As
    // stops the save, so the text stays.
    case IDYES: return Opt_SaveClick();
    case IDNO: return true;
    // Cancel, and a box closed without an answer, keep the text.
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
    // Uses the same prompt as Open before replacing the text.
    LoadFile(kUntitled);
}

void TfNotePad::Opt_OpenClick()
{
    if (!unsavedChangesResolved()) return;
    std::string chosen;
    // The dialog opens in the current file's folder with its name preset.
    if (!chooseFile(handle(), false, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", FolderOfPath(fileName_),
                    NameOfPath(fileName_), "", chosen))
        return;
    LoadFile(chosen);
}

bool TfNotePad::Opt_SaveClick()
{
    // Returning false makes unsavedChangesResolved keep the text.
    if (readOnlyChecked()) return false;
    // Without a name, for example after a failed load, Save goes through Save As.
    if (fileName_.empty()) return Opt_SaveAsClick();
    SaveFile(fileName_);
    return true;
}

bool TfNotePad::Opt_SaveAsClick()
{
    std::string chosen;
    if (!chooseFile(handle(), true, "All Files|*.*", FolderOfPath(fileName_), NameOfPath(fileName_),
                    DefaultExtensionOf(fileName_), chosen))
        return false;
    SaveFile(chosen);
    // The success message appears only once SaveFile has returned without throwing.
    MessageDlg(chosen + " is SAVED Succesfully !", MsgType::Information, MsgButtons::Ok);
    return true;
}

void TfNotePad::SaveasZIPencrypted1Click()
{
    // The archive takes the file from the disk: unsaved changes would be missing from it.
    if (Memo1.Modified() && !unsavedChangesResolved()) return;
    std::string zipName;
    // The suggested archive name is the current file's name with a .ZIP extension.
    if (!chooseFile(handle(), true, "ZIP Files|*.ZIP", FolderOfPath(fileName_),
                    ChangeExtension(NameOfPath(fileName_), ".ZIP"), "ZIP", zipName))
        return;
    std::string password;
    // Wiped however the export ends, an error thrown out of it included.
    struct WipeOnExit {
        std::string& text;
        ~WipeOnExit() { zipfmt::WipeString(text); }
    } wipePassword{password};
    // A cancelled prompt returns here, and wipePassword still clears whatever was typed.
    if (!PasswordQuery("Password", "Please type your password", "Please type it again", password, kMaxPassword)) return;
    bool made = false;
    {
        BusyCursor busy;
        // The success message depends on I_MakeZipFile returning true.
        made = I_MakeZipFile(zipName, fileName_, false, password);
    }
    if (made) MessageDlg(zipName + " is SAVED Succesfully !", MsgType::Information, MsgButtons::Ok);
}

void TfNotePad::Properties1Click() { I_ShowFileProperties(ApplicationWindow(), fileName_); }

// Posting WM_CLOSE sends Exit through FormCloseQuery, the same way as the closing box.
void TfNotePad::Opt_ExitClick() { PostMessageA(handle(), WM_CLOSE, 0, 0); }

void TfNotePad::ReadOnly1Click()
{
    // The toggle reloads the file from disk and drops the editor's text, so unsaved changes are
    // resolved first.
    if (!unsavedChangesResolved()) return;
    setReadOnlyChecked(!readOnlyChecked());
    // The reload applies the new state through applyReadOnlyState.
    LoadFile(fileName_);
}

void TfNotePad::Button1Click()
{
    // Beeps when FindNext finds no further match.
    if (!Memo1.FindNext(WindowText(eSearchStr))) MessageBeep(MB_OK);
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
    case WM_SIZE: layout(); return 0;
    // Every brush returned here is a system brush or a member brush, so it outlives the painting
    // that uses it. The Row and Col panels use button colours, "Read ONLY" is white on red, and
    // the labels are white on the panel's gray.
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
            return reinterpret_cast<LRESULT>(redBrush_.get());
        }
        SetBkColor(dc, RGB(128, 128, 128));
        return reinterpret_cast<LRESULT>(panelBrush_.get());
    }
    case WM_SETCURSOR:
        // While a BusyCursor is alive, the wait cursor replaces the class cursor.
        if (BusyCursor::active()) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // Keyboard focus comes back to the control that had it before a box or dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(handle(), focus)) lastFocus_ = focus;
        } else {
            // When no control was saved, or the saved one is gone, focus goes to the editor.
            SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : Memo1.handle());
        }
        return 0;
    case WM_CLOSE:
        // Returning 0 without DefWindowProc keeps the window alive; closed_ ends the modal loop
        // and ShowModal hides the window.
        if (FormCloseQuery()) closed_ = true;
        return 0;
    default: break;
    }
    return DefWindowProcA(handle(), message, wParam, lParam);
}

void TfNotePad::dpiChanged(UINT dpi, const RECT& suggested)
{
    // The fonts, the editor and the layout follow the new DPI before the window moves.
    applyDpi(dpi);
    // Its WM_SIZE lays the window out again at the new DPI.
    MoveToSuggestedRect(handle(), suggested);
}

LRESULT CALLBACK TfNotePad::panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunShowingErrors([&] { return handlePanelMessage(window, message, wParam, lParam); });
}

LRESULT TfNotePad::handlePanelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
        // The notepad instance is found in the parent's user data; without it, the default erase
        // runs.
        auto* self = reinterpret_cast<TfNotePad*>(GetWindowLongPtrA(GetParent(window), GWLP_USERDATA));
        if (!self) break;
        FillRect(reinterpret_cast<HDC>(wParam), &client, self->panelBrush_.get());
        return TRUE;
    }
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool TfNotePad::PreTranslate(MSG& msg)
{
    // Only keyboard messages are handled: accelerators first, then dialog navigation such as Tab
    // and Enter.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        if (TranslateAcceleratorA(handle(), accelerators_.get(), &msg)) return true;
        if (IsDialogMessageA(handle(), &msg)) return true;
    }
    return false;
}

void TfNotePad::ShowModal(const std::string& fileName, bool normalWindow)
{
    // The owner stays disabled for as long as this object lives, or until restore().
    OwnerDisabled owner(GetWindow(handle(), GW_OWNER));
    ShowWindow(handle(), normalWindow ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    UpdateWindow(handle());
    SetForegroundWindow(handle());
    // Reset so that an earlier close does not end the new loop at once.
    closed_ = false;
    // A load error is shown, and the window still opens with the state showNotLoaded left.
    try {
        LoadFile(fileName);
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    }
    RunModalLoop(
        handle(), [this] { return closed_; }, [this](MSG& msg) { return PreTranslate(msg); });
    // The owner comes back before this window goes, so it gets the activation.
    owner.restore();
    // The window is only hidden here; it is destroyed with window_ when the TfNotePad object goes.
    if (IsWindow(handle())) ShowWindow(handle(), SW_HIDE);
}

void I_ViewTextFile(const std::string& fileName, ViewOptions options)
{
    // With voCheckFile, a blank name or a missing file returns before any window is made.
    if (options.contains(voCheckFile)) {
        if (TrimText(fileName).empty()) {
            MessageDlg("Unable to view BLANK Filename !", MsgType::Information, MsgButtons::Ok);
            return;
        }
        if (!I_FileExists(fileName, true)) return;
    }
    TfNotePad form;
    form.setLandscape(options.contains(voLandscape));
    // Set before ShowModal, so the first LoadFile already applies read-only mode.
    form.setReadOnlyChecked(options.contains(voReadOnly));
    form.ShowModal(fileName, options.contains(voNormalWindow));
}
