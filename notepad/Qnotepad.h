// The notepad: a modal window that shows, edits, prints and saves a text file,
// also as an encrypted ZIP archive.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "editor/TextEditor.h"
#include "platform/UiHandles.h"

enum ViewOption : unsigned {
    voReadOnly = 1u << 0,     // opens read-only ("Read Only ..." checked)
    voNormalWindow = 1u << 1, // opens in its normal size; without it, maximized
    voLandscape = 1u << 2,    // prints in landscape
    voCheckFile = 1u << 3,    // the file name is checked before the window opens
};

class ViewOptions {
public:
    constexpr ViewOptions() = default;
    constexpr ViewOptions(std::initializer_list<ViewOption> options)
    {
        for (ViewOption option : options) bits_ |= option;
    }
    constexpr bool contains(ViewOption option) const { return (bits_ & option) != 0; }
    constexpr ViewOptions with(ViewOption option) const
    {
        ViewOptions more = *this;
        more.bits_ |= option;
        return more;
    }

private:
    unsigned bits_ = 0;
};

class TfNotePad {
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 454;

    TfNotePad();
    TfNotePad(const TfNotePad&) = delete;
    TfNotePad& operator=(const TfNotePad&) = delete;

    HWND handle() const { return window_.get(); }
    HMENU menu() const { return menu_; }
    HACCEL accelerators() const { return accelerators_.get(); }
    TTextEditor& editor() { return Memo1; }
    const std::string& fileName() const { return fileName_; }
    bool landscape() const { return landscape_; }
    void setLandscape(bool landscape) { landscape_ = landscape; }
    bool readOnlyChecked() const;
    void setReadOnlyChecked(bool checked);

    // Shows the window (maximized unless Normal), loads FileName and runs the
    // modal loop until the window is closed; the owner stays disabled meanwhile.
    void ShowModal(const std::string& fileName, bool normalWindow);
    // Handles one keyboard message as the modal loop does (shortcuts, Tab, Enter, Escape).
    bool PreTranslate(MSG& msg);
    bool closed() const { return closed_; }

    void LoadFile(const std::string& name);
    void SaveFile(const std::string& name);

    // Handlers.
    void FormCreate();
    bool FormCloseQuery();
    void Opt_NewClick();
    void Opt_OpenClick();
    bool Opt_SaveClick();
    bool Opt_SaveAsClick();
    void SaveasZIPencrypted1Click();
    void Print1Click();
    void Properties1Click();
    void Opt_ExitClick();
    void ReadOnly1Click();
    void Button1Click();
    void Memo1ShowStatus(int line, int column);

private:
    template <typename Form>
    friend LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window) { window_.reset(window); }
    // Takes the rectangle Windows suggests and lays the window out for Dpi.
    void dpiChanged(UINT dpi, const RECT& suggested);
    static LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT handlePanelMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id);
    void layout();
    // A length of the 96-DPI layout at the window's DPI.
    int scaled(int value96) const { return MulDiv(value96, static_cast<int>(dpi_), 96); }
    // Fonts and layout for a screen of Dpi (WM_DPICHANGED).
    void applyDpi(UINT dpi);
    void createControls();
    void createMenu();
    // Before the text is replaced: true when it may go (saved, or the user said
    // so); false when the user cancelled or the save did not happen.
    bool unsavedChangesResolved();
    void applyReadOnlyState();
    // LoadFile without reading the text again (after a save, the text is the file).
    void loadFile(const std::string& name, bool readText);
    // After a load that failed or was cancelled: an empty text with no name, so
    // that a save asks for one.
    void showNotLoaded();
    HWND addControl(HWND parent, const char* className, const char* text, DWORD style, int id, DWORD exStyle = 0);

    UINT dpi_ = 96;
    HWND TopPanel = nullptr;
    HWND bOpen = nullptr;
    HWND bSave = nullptr;
    HWND bPrint = nullptr;
    HWND eSearchStr = nullptr;
    HWND Button1 = nullptr;
    HWND bExit = nullptr;
    HWND PanelReadOnly = nullptr;
    HWND LabelRow = nullptr;
    HWND LabelCol = nullptr;
    HWND PanelRow = nullptr;
    HWND PanelCol = nullptr;
    TTextEditor Memo1;
    // The menu bar and its two menus belong to the window and go with it.
    HMENU menu_ = nullptr;
    HMENU fileMenu_ = nullptr;
    HMENU optionsMenu_ = nullptr;
    UniqueAccelerators accelerators_;
    UniqueFont font_;
    UniqueBrush panelBrush_{CreateSolidBrush(RGB(128, 128, 128))};
    UniqueBrush redBrush_{CreateSolidBrush(RGB(255, 0, 0))};

    std::string fileName_;
    bool landscape_ = false;
    bool closed_ = false;
    HWND lastFocus_ = nullptr;
    // Last, so that the window goes first, while what it uses is still there.
    UniqueFormWindow window_;
};

// Shows FileName in the notepad and returns when the window is closed.
void I_ViewTextFile(const std::string& fileName, ViewOptions options);
