// The application object: the title every box shows, the
// main window that owns boxes and shell requests, the busy cursor and the
// message pump. It sits at the bottom so that every layer can reach them.
#pragma once

#include <windows.h>

#include <string>

extern const char* const kApplicationTitle;

const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

// The main window while it exists, else null.
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);

// Makes Window the application window for the guard's lifetime.
class [[nodiscard]] ApplicationWindowScope {
public:
    explicit ApplicationWindowScope(HWND window) : window_(window) { SetApplicationWindow(window); }
    ApplicationWindowScope(const ApplicationWindowScope&) = delete;
    ApplicationWindowScope& operator=(const ApplicationWindowScope&) = delete;
    ~ApplicationWindowScope()
    {
        if (ApplicationWindow() == window_) SetApplicationWindow(nullptr);
    }

private:
    HWND window_;
};

// The screen cursor: while busy, every window of the program shows the hourglass.
class [[nodiscard]] BusyCursor {
public:
    BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor();
    static bool active();
};

// Runs every pending message once, as the splash and long tasks need; false
// when the program was asked to quit (the request stays posted for the main loop).
bool ProcessPendingMessages();
