// The "General" page.
#pragma once

#include <string>

#include "app/pages/Page.h"

class GeneralPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();
};

// The "MS-OFFICE Path" row's text; shows the missing-file box for a folder the
// registry names that has no WINWORD.EXE.
std::string GetMsOfficePath();
