// The "TCP Port" page: a host and a port to test, one port or the common ones.
#pragma once

#include <memory>

#include "app/TcpPortTester.h"
#include "app/pages/Page.h"

class TcpPortPage : public Page {
public:
    using Page::Page;
    static const PageEntry& Entry();

    // "Go": tests the one port.
    void Button4Click();
    // "Test Common Ports".
    void Button5Click();

    void createControls() override;
    bool onCommand(int id) override;
    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Goes with the page, before the window: a running test ends first.
    std::unique_ptr<TcpPortTester> tester_;
};
