// The "StartUp" page.
#pragma once

#include "app/pages/Page.h"

// The Startup-folder shortcut list page, with delete and properties commands.
class StartUpPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    void WindowsStartupUninstallProgramClick();
    void ShortCutProperties1Click();

    bool onCommand(int id) override;
};
