// The Tools page's handlers: they ask for the workbook or the folder, then run
// the checks and launchers of tools/ToolsPage.h.
#pragma once

#include <string>

#include "dialogs/FoldrDlg.h"

class ToolsActions {
public:
    ToolsActions();

    void Button6Click(); // "Excel Info"
    void Button3Click(); // "Scan File in Use"
    void Button2Click(); // "Scan Long File"
    // StaticText1Click ... StaticText10Click, by index from 0.
    void StaticTextClick(int index);

    TFolderDialog FolderDialog1;

private:
    // The first chosen file, or empty when the user cancelled.
    std::string OpenDialog1Execute();
    // Offers the start share and gives the chosen folder, or empty after Cancel.
    std::string chooseFolder();

    std::string openFilter_ = "All Files (*.*)|*.*";
};

// "A|B|C|D" as the open dialog wants it: zero-separated, ending in two zeros.
std::string DialogFilter(const std::string& filter);
// The first file of an open dialog's answer: a full path, or a folder followed by names.
std::string FirstChosenFile(const char* answer);
