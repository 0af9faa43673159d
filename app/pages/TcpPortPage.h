// The "TCP Port" page: a host and a port to test, one port or the common ones.
#pragma once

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
};
