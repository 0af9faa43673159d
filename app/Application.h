// The application object: the title every box shows, the module instance and
// the main window that owns boxes and shell requests.
#pragma once

#include <windows.h>

#include <string>

extern const char* const kApplicationTitle;

const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

HINSTANCE ApplicationInstance();

// The main window while it exists, else null.
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);

// The screen cursor: while busy, every window of the program shows the hourglass.
class BusyCursor {
public:
    BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor();
    static bool active();
};
