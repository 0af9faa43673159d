// The "Drives" page.
#pragma once

#include "app/pages/Page.h"

class DrivesPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();
};
