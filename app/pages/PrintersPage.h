// The "Printers" page.
#pragma once

#include "app/pages/Page.h"

// The printer list page; it adds nothing beyond its entry.
class PrintersPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();
};
