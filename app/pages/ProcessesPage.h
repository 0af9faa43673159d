// The "Processes" page.
#pragma once

#include "app/pages/Page.h"

// The running-process list page, with a "Show Programs" button and terminate and properties
// commands.
class ProcessesPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    void Button1Click();
    void RemovefromMemory1Click();
    void Properties1Click();

    void createControls() override;
    bool onCommand(int id) override;
};
