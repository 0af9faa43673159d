// The "General" page.
#pragma once

#include "app/pages/Page.h"

class GeneralPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();
};
