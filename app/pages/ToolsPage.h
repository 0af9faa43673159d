// The "Tools" page: the folder scans, the spreadsheet version and the links
// that start the system's administration tools.
#pragma once

#include <string>

#include "app/pages/Page.h"
#include "dialogs/FoldrDlg.h"

class ToolsPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    // "Scan Long File".
    void Button2Click();
    // "Scan File in Use".
    void Button3Click();
    // "Excel Info".
    void Button6Click();
    // The links StaticText1 ... StaticText10, by index from 0.
    void StaticTextClick(int index);

    void createControls() override;
    bool onCommand(int id) override;
    std::optional<COLORREF> textColorOf(HWND control) const override;
    HCURSOR cursorOver(HWND control) const override;

private:
    // Offers the start share and gives the chosen folder, or empty after Cancel.
    std::string chooseFolder();

    HWND Label2 = nullptr;
    TFolderDialog FolderDialog1;
};

// "Scan Long File" of Folder: asks at each too-long path whether to go on, then
// shows the Warning or the "Directory OK !" box. True when a too-long path was found.
bool ScanFolderForLongFiles(const std::string& folder);
// "Scan File in Use" of Folder: one Error box per file in use, then the result box.
// True when a file in use was found.
bool ScanFolderForFilesInUse(const std::string& folder);
// "Excel Info" of File: the plain box with the version, or the Error box.
void ShowExcelInfo(const std::string& file);
// Hands launcher Index's command to the shell; false (after the error box) when it cannot start.
[[nodiscard]] bool RunLauncher(int index, bool wow64);
