// The folder picker: the shell's browse-for-folder dialog with a preset folder,
// a caption, placement, a status line with the selected path, OK only for
// file-system folders and an optional custom button copied into it.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

#include "dialogs/FolderOptions.h"
#include "platform/ItemIdList.h"

class TFolderDialog {
public:
    static constexpr int kTreeId = 14145;       // the folder tree of the shell dialog
    static constexpr int kStatusTextId = 14147; // its status line

    // Owner: the window the dialog belongs to; none means the application's main window.
    explicit TFolderDialog(HWND owner = nullptr);
    TFolderDialog(const TFolderDialog&) = delete;
    TFolderDialog& operator=(const TFolderDialog&) = delete;
    ~TFolderDialog();

    bool Ctl3D = true; // kept for compatibility; no effect
    short Top = 0;     // position in the owner's client area, used without a centring option
    short Left = 0;
    std::string Text;            // the instruction above the tree; empty: none
    HWND CustomButton = nullptr; // a check box, radio button or button copied into the dialog
    std::function<void()> OnShow;
    std::function<void()> OnClose;
    std::function<void()> OnChange;

    std::string Title() const;
    void SetTitle(const std::string& title);
    // While open: the path of the current selection; otherwise the stored text
    // (after Execute, the chosen folder, empty after Cancel).
    std::string Directory() const;
    void SetDirectory(const std::string& directory);
    TFolderDialogOptions Options() const { return options_; }
    void SetOptions(TFolderDialogOptions options);
    TShellFolder RootFolder() const { return rootFolder_; }
    void SetRootFolder(TShellFolder folder);

    // Shows the dialog modally; true when the user chose a folder with OK.
    bool Execute();

    HWND handle() const { return dialog_; } // the open dialog, or null
    const std::string& DisplayName() const { return displayName_; }

private:
    static int CALLBACK browseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
    LRESULT handleDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK dialogSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR data);
    void onInitialized(HWND dialog);
    void onSelectionChanged(const ITEMIDLIST* item);
    void placeDialog();
    bool selectPath(const std::string& path);
    void copyCustomButton();
    void setStatusPath(const std::string& path);

    HWND owner_;
    std::string title_ = "Browse for Folder";
    std::string directory_;
    TFolderDialogOptions options_ = kDefaultFolderDialogOptions;
    TShellFolder rootFolder_ = sfoDesktopExpanded;
    ItemIdList root_;
    ItemIdList selection_;
    ItemIdList result_;
    std::string resultPath_;
    HWND dialog_ = nullptr;
    HWND okButton_ = nullptr;
    HWND customCopy_ = nullptr;
    SIZE clientSize_{};
    bool focusedTree_ = false;
    std::string displayName_;
};

// The path shortened with an ellipsis inside it so that it fits Width pixels in Font.
std::string FitPathToWidth(const std::string& path, HFONT font, int width);
