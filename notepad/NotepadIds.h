// Control and menu command identifiers of the notepad window. The window tests
// find controls and send commands by these numbers.
#pragma once

#include <windows.h>

namespace np {

constexpr const char* kWindowClass = "TfNotePad";

constexpr int TopPanel = 100;
constexpr int bOpen = 101;
constexpr int bSave = 102;
constexpr int bPrint = 103;
constexpr int eSearchStr = 104;
constexpr int Button1 = IDOK;   // "Search", the default button: Enter presses it
constexpr int bExit = IDCANCEL; // Escape presses it
constexpr int PanelReadOnly = 107;
constexpr int LabelRow = 108;
constexpr int LabelCol = 109;
constexpr int PanelRow = 110;
constexpr int PanelCol = 111;
constexpr int Memo1 = 120;

// Menu items.
constexpr int Opt_New = 201;
constexpr int Opt_Open = 202;
constexpr int Opt_Save = 203;
constexpr int Opt_SaveAs = 204;
constexpr int SaveasZIPencrypted1 = 205;
constexpr int Print1 = 206;
constexpr int Properties1 = 207;
constexpr int Opt_Exit = 208;
constexpr int ReadOnly1 = 209;

} // namespace np
