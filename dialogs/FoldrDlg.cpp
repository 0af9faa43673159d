/*
 * Wraps the shell's browse-for-folder dialog. Execute builds the browse request from the stored
 * root, options and instruction text and blocks in SHBrowseForFolderA; the shell calls
 * browseCallback, which on initialization subclasses the dialog, places it, preselects the stored
 * directory and copies CustomButton into it, and on each selection change updates OK, the copy's
 * enabled state and the status line. dialog_ is set only while the dialog is open, and the title
 * and directory accessors act on the live dialog then and on stored fields otherwise. The subclass
 * passes clicks on the copied button on to the original control.
 */
#include "dialogs/FoldrDlg.h"

#include <commctrl.h>

#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Application.h"
#include "platform/ComPtr.h"
#include "platform/Gui.h"
#include "platform/UiHandles.h"
#include "tools/ui/MessageDlg.h"

namespace {

// Child id of the copied custom button inside the shell dialog; WM_COMMAND with this id is
// forwarded to CustomButton.
constexpr int kCustomButtonId = 0x5000;
constexpr UINT_PTR kSubclassId = 1;

// Null items and items without a file-system path give an empty string, which callers read as "not
// a file-system folder".
std::string pathOf(const ITEMIDLIST* item)
{
    if (!item) return {};
    // The shell writes at most MAX_PATH characters here.
    std::vector<char> path(MAX_PATH + 1, '\0');
    if (!SHGetPathFromIDListA(item, path.data())) return {};
    return path.data();
}

// Accepts "C:" and "C:\" for any ASCII letter, so selectPath lets drive roots through even when
// their attributes cannot be read.
bool isDriveRoot(const std::string& path)
{
    return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

UINT buttonType(HWND button) { return static_cast<UINT>(GetWindowLongPtrA(button, GWL_STYLE)) & BS_TYPEMASK; }

// Only these types carry a check state worth copying between the original and its copy; push
// buttons give false.
bool isCheckOrRadio(HWND button)
{
    switch (buttonType(button)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
    }
}

} // namespace

// Draws onto a memory DC that is never shown, only so DT_MODIFYSTRING rewrites the buffer with an
// ellipsis inside the path; without a DC the path comes back unshortened, and a null font falls
// back to the stock GUI font.
std::string FitPathToWidth(const std::string& path, HFONT font, int width)
{
    UniqueDc dc;
    {
        const WindowDc screen(nullptr);
        dc.reset(CreateCompatibleDC(screen.get()));
    }
    if (!dc) return path;
    const SelectedObject selected(dc.get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    // The shortened text is written back into the buffer, which needs room for the ellipsis.
    std::vector<char> buffer(path.begin(), path.end());
    // The five extra bytes cover the characters the ellipsis adds and the terminator.
    buffer.resize(path.size() + 5, '\0');
    // The height only has to hold one line; the width decides where the path is cut.
    RECT area{0, 0, width, 64};
    DrawTextExA(dc.get(), buffer.data(), -1, &area, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX,
                nullptr);
    return buffer.data();
}

TFolderDialog::TFolderDialog(HWND owner) : owner_(owner) {}

TFolderDialog::~TFolderDialog()
{
    // Cancelling a dialog still open makes SHBrowseForFolderA return, so the shell stops calling
    // back into this object.
    if (dialog_ && IsWindow(dialog_)) SendMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
}

std::string TFolderDialog::Title() const
{
    // Outside Execute the stored title; while open, the caption as the dialog shows it now.
    if (!dialog_) return title_;
    return WindowText(dialog_);
}

void TFolderDialog::SetTitle(const std::string& title)
{
    title_ = title;
    if (dialog_) SetWindowTextA(dialog_, title_.c_str());
}

std::string TFolderDialog::Directory() const { return dialog_ ? pathOf(selection_.get()) : directory_; }

void TFolderDialog::SetDirectory(const std::string& directory)
{
    directory_ = directory;
    // While open, the folder is selected in the tree at once; the stored text is also what the
    // next Execute preselects.
    if (dialog_) selectPath(directory_);
}

void TFolderDialog::SetOptions(TFolderDialogOptions options)
{
    const FolderOptionsChange change = ConsistentFolderOptions(options_, options);
    options_ = change.options;
    // A newly added browse-for-computer moves the root to the network through the same reset as a
    // direct call.
    if (change.rootToNetwork) SetRootFolder(sfoNetwork);
}

void TFolderDialog::SetRootFolder(TShellFolder folder)
{
    // Changing the root also drops the remembered result, so the next Execute preselects the
    // directory by parsing its path rather than reusing the old item.
    rootFolder_ = folder;
    root_.reset();
    selection_.reset();
    result_.reset();
    resultPath_.clear();
    const int number = ShellFolderNumber(folder);
    // sfoDesktopExpanded and out-of-range folders leave root_ empty, so the tree shows the whole
    // namespace; a failed lookup does the same.
    if (number < 0) return;
    ITEMIDLIST* item = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, number, &item))) root_.reset(item);
}

bool TFolderDialog::Execute()
{
    ComApartment apartment;
    // Receives the chosen item's display name; the shell writes at most MAX_PATH characters here.
    std::vector<char> displayName(MAX_PATH + 1, '\0');
    BROWSEINFOA request{};
    request.hwndOwner = owner_ ? owner_ : ApplicationWindow();
    request.pidlRoot = root_.get();
    request.pszDisplayName = displayName.data();
    request.lpszTitle = Text.empty() ? nullptr : Text.c_str();
    request.ulFlags = BrowseFlags(options_);
    request.lpfn = browseCallback;
    // The callback gets this object back through lParam.
    request.lParam = reinterpret_cast<LPARAM>(this);
    focusedTree_ = false;
    customCopy_ = nullptr;

    // Blocks until the dialog closes; every callback and subclassed message runs inside this call.
    ItemIdList chosen(SHBrowseForFolderA(&request));
    // Cleared as soon as it closes, so handle(), Title and Directory fall back to the stored
    // fields.
    dialog_ = nullptr;
    okButton_ = nullptr;
    customCopy_ = nullptr;
    selection_.reset();
    if (OnClose) OnClose();
    // Cancel clears the stored directory, so Directory() reads empty afterwards.
    if (!chosen) {
        directory_.clear();
        return false;
    }
    // Keeping the item and its path lets the next Execute reselect this exact item while Directory
    // still holds that path.
    result_ = std::move(chosen);
    displayName_ = displayName.data();
    directory_ = pathOf(result_.get());
    resultPath_ = directory_;
    return true;
}

int CALLBACK TFolderDialog::browseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data)
{
    auto* self = reinterpret_cast<TFolderDialog*>(data);
    // Without an object there is nothing to do; the callback answers 0 in every case.
    if (!self) return 0;
    // Nothing may leave a callback of the shell.
    RunShowingErrors([&] {
        if (message == BFFM_INITIALIZED)
            self->onInitialized(dialog);
        else if (message == BFFM_SELCHANGED) {
            // A selection change may come before initialization, so the dialog handle is taken
            // from whichever message arrives first.
            if (!self->dialog_) self->dialog_ = dialog;
            self->onSelectionChanged(reinterpret_cast<const ITEMIDLIST*>(lParam));
        }
    });
    return 0;
}

LRESULT CALLBACK TFolderDialog::dialogSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR data)
{
    return RunShowingErrors(
        [&] { return reinterpret_cast<TFolderDialog*>(data)->handleDialogMessage(window, message, wParam, lParam); });
}

LRESULT TFolderDialog::handleDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TFolderDialog* self = this;
    switch (message) {
    case WM_SHOWWINDOW: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // Focus moves to the tree only on the first showing, after the default handling has shown
        // the window.
        if (wParam && !self->focusedTree_) {
            self->focusedTree_ = true;
            if (HWND tree = GetDlgItem(window, kTreeId)) SetFocus(tree);
        }
        return result;
    }
    case WM_COMMAND:
        // A click on the copy first copies its check state to the original, then sends the
        // original's parent a BN_CLICKED from the original, so the owner's handler runs as if the
        // original had been clicked.
        if (LOWORD(wParam) == kCustomButtonId && self->customCopy_ && self->CustomButton) {
            HWND source = self->CustomButton;
            if (isCheckOrRadio(source))
                SendMessageA(source, BM_SETCHECK, SendMessageA(self->customCopy_, BM_GETCHECK, 0, 0), 0);
            SendMessageA(GetParent(source), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(source), BN_CLICKED),
                         reinterpret_cast<LPARAM>(source));
            return 0;
        }
        break;
    // The subclass removes itself as the dialog is destroyed, so no later message reaches this
    // object.
    case WM_NCDESTROY: RemoveWindowSubclass(window, dialogSubclass, kSubclassId); break;
    default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void TFolderDialog::onInitialized(HWND dialog)
{
    dialog_ = dialog;
    // From here on the dialog's messages pass through handleDialogMessage with this object.
    SetWindowSubclass(dialog, dialogSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    RECT client{};
    GetClientRect(dialog, &client);
    // Kept for the status line's fallback width and the custom button's bottom alignment.
    clientSize_ = SIZE{client.right, client.bottom};
    okButton_ = GetDlgItem(dialog, IDOK);
    placeDialog();
    if (!directory_.empty()) {
        // The item chosen last time is reselected as it is when Directory still holds its path;
        // any other text is parsed.
        if (result_ && directory_ == resultPath_)
            SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(result_.get()));
        else
            selectPath(directory_);
    }
    copyCustomButton();
    SetWindowTextA(dialog, title_.c_str());
    if (OnShow) OnShow();
}

void TFolderDialog::placeDialog()
{
    RECT frame{};
    GetWindowRect(dialog_, &frame);
    // Placement is measured against the dialog's actual owner and that owner's monitor; without an
    // owner the dialog's own monitor serves as both screen and owner area.
    HWND owner = GetWindow(dialog_, GW_OWNER);
    const RECT monitor = MonitorAreaOf(owner ? owner : dialog_);
    const ScreenRect screen{monitor.left, monitor.top, monitor.right, monitor.bottom};
    ScreenRect ownerArea = screen;
    POINT leftTop{Left, Top};
    if (owner) {
        RECT bounds{};
        GetWindowRect(owner, &bounds);
        ownerArea = ScreenRect{bounds.left, bounds.top, bounds.right, bounds.bottom};
        // Left and Top are client coordinates of the owner, turned into screen coordinates here;
        // without an owner they are used as screen coordinates.
        ClientToScreen(owner, &leftTop);
    }
    const ScreenPoint at = FolderDialogPlacement(options_, ownerArea, screen, frame.right - frame.left,
                                                 frame.bottom - frame.top, ScreenPoint{leftTop.x, leftTop.y});
    SetWindowPos(dialog_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TFolderDialog::selectPath(const std::string& directory)
{
    std::string path = directory;
    // A trailing "\." is cut to "\": "C:\Data\." becomes "C:\Data\".
    if (path.size() >= 2 && path.compare(path.size() - 2, 2, "\\.") == 0) path.pop_back();
    if (path.empty()) return false;
    // Paths that neither exist nor are drive roots are refused before the shell parses them.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && !isDriveRoot(path)) return false;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.put())))) return false;
    std::wstring wide = ToWide(path);
    ITEMIDLIST* parsed = nullptr;
    ULONG attributes = SFGAO_FILESYSTEM;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &parsed, &attributes))) return false;
    ItemIdList item(parsed);
    // Some shells leave the attribute out; an item with a file-system path is one all the same.
    if (!item || ((attributes & SFGAO_FILESYSTEM) == 0 && pathOf(item.get()).empty())) return false;
    SendMessageA(dialog_, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(item.get()));
    // Where the tree cannot find the item itself, it still finds the path.
    if (pathOf(selection_.get()).empty() || !ILIsEqual(selection_.get(), item.get()))
        SendMessageA(dialog_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return true;
}

void TFolderDialog::onSelectionChanged(const ITEMIDLIST* item)
{
    // A clone is kept because the item belongs to the shell's callback.
    selection_.reset(item ? ILClone(item) : nullptr);
    const std::string path = pathOf(item);
    // With file-system folders only, OK and a synced copied button are enabled just for items that
    // have a path.
    if (options_.has(bfFileSysDirsOnly)) {
        const bool enable = !path.empty();
        SendMessageA(dialog_, BFFM_ENABLEOK, 0, enable ? TRUE : FALSE);
        if (options_.has(bfSyncCustomButton) && customCopy_) EnableWindow(customCopy_, enable);
    }
    if (!path.empty()) {
        if (options_.has(bfShowPathInStatusArea)) setStatusPath(path);
        if (OnChange) OnChange();
    } else if (options_.has(bfFileSysDirsOnly) || options_.has(bfShowPathInStatusArea)) {
        SendMessageA(dialog_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(""));
    }
}

void TFolderDialog::setStatusPath(const std::string& path)
{
    HWND status = GetDlgItem(dialog_, kStatusTextId);
    // Used when the dialog has no status control: the client width less 20, so a 400-pixel client
    // gives 380; a non-positive result becomes 200.
    int width = clientSize_.cx - 20;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0));
    if (status) {
        RECT area{};
        GetClientRect(status, &area);
        width = area.right;
        // The status control's own font wins over the dialog's.
        if (HFONT own = reinterpret_cast<HFONT>(SendMessageA(status, WM_GETFONT, 0, 0))) font = own;
    }
    const std::string fitted = FitPathToWidth(path, font, width > 0 ? width : 200);
    SendMessageA(dialog_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(fitted.c_str()));
}

void TFolderDialog::copyCustomButton()
{
    // Without a live original nothing is copied; customCopy_ stays null, so click forwarding and
    // OK syncing are skipped.
    if (!CustomButton || !IsWindow(CustomButton)) return;
    char className[64] = {};
    GetClassNameA(CustomButton, className, sizeof className);
    const std::string text = WindowText(CustomButton);
    RECT bounds{};
    GetWindowRect(CustomButton, &bounds);
    // The original's rectangle in its parent's client coordinates becomes the copy's place in the
    // dialog unless it is aligned below.
    MapWindowPoints(nullptr, GetParent(CustomButton), reinterpret_cast<POINT*>(&bounds), 2);
    int x = bounds.left, y = bounds.top;
    const int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    const bool plainButton = buttonType(CustomButton) == BS_PUSHBUTTON || buttonType(CustomButton) == BS_DEFPUSHBUTTON;
    // Push buttons always, and other types when asked, take the OK button's height so they match
    // the dialog's buttons.
    if ((options_.has(bfResizeCustomButton) || plainButton) && okButton_) {
        RECT ok{};
        GetWindowRect(okButton_, &ok);
        height = ok.bottom - ok.top;
    }
    if (options_.has(bfAlignCustomButton)) {
        // Seven dialog units from the left edge and from the bottom.
        RECT margin{7, 7, 0, 0};
        MapDialogRect(dialog_, &margin);
        x = margin.left;
        // Bottom-aligned: a 300-pixel client, a margin mapped to 11 pixels and a 23-pixel button
        // give y = 266.
        y = clientSize_.cy - margin.top - height;
    }
    // The copy keeps the original's style but is made a visible child and tab stop, never a popup
    // or disabled at creation; the enabled state is copied afterwards.
    const DWORD style = (static_cast<DWORD>(GetWindowLongPtrA(CustomButton, GWL_STYLE)) & ~(WS_POPUP | WS_DISABLED)) |
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    customCopy_ = CreateWindowExA(0, className, text.c_str(), style, x, y, width, height, dialog_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCustomButtonId)),
                                  GetModuleHandleA(nullptr), nullptr);
    if (!customCopy_) return;
    SendMessageA(customCopy_, WM_SETFONT, SendMessageA(dialog_, WM_GETFONT, 0, 0), FALSE);
    if (isCheckOrRadio(CustomButton))
        SendMessageA(customCopy_, BM_SETCHECK, SendMessageA(CustomButton, BM_GETCHECK, 0, 0), 0);
    EnableWindow(customCopy_, IsWindowEnabled(CustomButton));
}
