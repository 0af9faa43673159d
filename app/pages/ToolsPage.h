// The "Tools" page: the folder scans, the spreadsheet version and the links
// that start the system's administration tools.
#pragma once

#include "app/ToolsActions.h"
#include "app/pages/Page.h"

class ToolsPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    // "Scan Long File".
    void Button2Click();
    // "Scan File in Use".
    void Button3Click();
    // "Excel Info".
    void Button6Click();
    // The links, StaticText1 to StaticText10 in the order of kToolLinks.
    void StaticText1Click();
    void StaticText2Click();
    void StaticText3Click();
    void StaticText4Click();
    void StaticText5Click();
    void StaticText6Click();
    void StaticText7Click();
    void StaticText8Click();
    void StaticText9Click();
    void StaticText10Click();

    void createControls() override;
    bool onCommand(int id) override;
    std::optional<COLORREF> textColorOf(HWND control) const override;
    HCURSOR cursorOver(HWND control) const override;

private:
    HWND Label2 = nullptr;
    ToolsActions actions_;
};
