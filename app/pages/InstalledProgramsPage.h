// The "Installed Programs" page.
#pragma once

#include "app/pages/Page.h"

// The uninstall-key list page, with uninstall and force-delete commands in its popup menu.
class InstalledProgramsPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    void InstalledProgramsUninstallProgramClick();
    void ForceDeleteRegistryKey1Click();

    bool onCommand(int id) override;
};
