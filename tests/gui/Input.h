// Input a user gives beyond clicks: keys typed into the program's window, the
// file dialog filled in, the clipboard read back, the popup menu found.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "tests/gui/Driver.h"

namespace gui {

// Brings the program's window to the front and types the keys as one chord:
// pressed in order, released in reverse order.
void pressKeys(ProgramUnderTest& program, std::initializer_list<WORD> keys);

// Fills the file name of an open file dialog and presses its OK (Save/Open) button.
void fillFileDialog(HWND dialog, const std::string& fileName);

// The text on the clipboard in the format, or nullopt-like "<none>" when there is none.
std::string clipboardText();
std::wstring clipboardUnicodeText();
// Waits until the clipboard changes from the sequence number given.
bool waitForClipboardChange(DWORD sequence, DWORD timeoutMs = 10000);

// A box of the program other than Dialog (the question a file dialog asks over
// itself, for example); an empty result when none opened in time.
MessageBoxInfo waitForBoxOver(const ProgramUnderTest& program, HWND dialog, DWORD timeoutMs = 5000);

// The program's open popup menu, waiting for it; null when none opened.
HWND waitForPopupMenu(const ProgramUnderTest& program, DWORD timeoutMs = 10000);
// Chooses the item Steps places below the first one of an open popup menu.
void chooseMenuItem(HWND menu, int steps);

} // namespace gui
