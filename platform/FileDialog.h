// The system's open and save dialogs, as every window of the program asks for a file.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>

struct FileDialogRequest {
    HWND owner = nullptr;
    std::string filter = "All Files (*.*)|*.*";    // "Text|*.txt|All|*.*": pairs of caption and masks
    std::string folder{};                          // where it opens; empty: where the system chooses
    std::string name{};                            // the name it offers
    std::string defaultExtension{};                // added to a name typed without one; empty: none
    DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY; // OFN_* flags
};

// The file chosen, or nothing when the user cancelled. Where several may be
// chosen (OFN_ALLOWMULTISELECT), the first of them.
std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request);
std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request);

// "A|B|C|D" as the dialogs want it: zero-separated, ending in two zeros.
std::string DialogFilter(const std::string& filter);
// The first file of an open dialog's answer: a full path, or a folder followed by names.
std::string FirstChosenFile(const char* answer);
