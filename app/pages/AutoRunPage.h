// The "AutoRun" page.
#pragma once

#include "app/pages/Page.h"

// The AutoRun list page; its one command removes the selected autorun entry.
class AutoRunPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    void AutoRunUninstallProgramClick();

    bool onCommand(int id) override;
};
