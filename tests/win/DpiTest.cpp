// Windows that move to a screen of another DPI (WM_DPICHANGED with the size
// Windows suggests) lay themselves out again, and come back pixel for pixel.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "about/AboutBox.h"
#include "app/res/resource.h"
#include "app/ControlIds.h"
#include "app/MsWinInfo.h"
#include "app/pages/AutoRunPage.h"
#include "app/pages/GeneralPage.h"
#include "notepad/NotepadIds.h"
#include "notepad/QMakeTZip32.h"
#include "notepad/Qnotepad.h"
#include "platform/Dpi.h"

namespace {

// GetClientRect always reports the top-left corner as 0,0, so right and bottom are the client
// width and height in pixels.
SIZE clientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

// The screen rectangle's two corners are mapped as two POINTs into the parent's client
// coordinates. Positions then stay comparable across DPI changes wherever the window sits on
// screen. For nested controls this is relative to the direct parent, such as a panel.
RECT boundsInParent(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Asks the control for its font with WM_GETFONT and reads that font's lfHeight. The checks below
// expect a negative value, meaning a character height in pixels: -16 for 8 points at 144 DPI.
int fontHeight(HWND control)
{
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

// Sends what Windows sends when the window reaches a screen of another DPI:
// the suggested window has the client area scaled by the ratio of the DPIs.
void moveToScreenOf(HWND window, UINT fromDpi, UINT toDpi)
{
    // The current top-left is kept so that only the window's size changes, as when Windows moves a
    // window between screens.
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const SIZE client = clientSize(window);
    // The client area is scaled by the DPI ratio with MulDiv. Example: 810 wide going from 96 to
    // 192 gives MulDiv(810, 192, 96) = 1620.
    RECT suggested{0, 0, MulDiv(client.cx, static_cast<int>(toDpi), static_cast<int>(fromDpi)),
                   MulDiv(client.cy, static_cast<int>(toDpi), static_cast<int>(fromDpi))};
    // Grows the client rectangle by the frame, caption and menu that the window's styles imply, so
    // the suggestion is a whole window rectangle.
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    // AdjustWindowRectEx leaves left and top negative. This shift puts the suggested rectangle at
    // the window's present top-left.
    OffsetRect(&suggested, bounds.left - suggested.left, bounds.top - suggested.top);
    // Both halves of wParam carry the new DPI. The lParam rectangle lives on this stack, which is
    // enough because SendMessage returns only after the window has handled it.
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(toDpi, toDpi), reinterpret_cast<LPARAM>(&suggested));
}

// The expected values show that halves round up: 810 * 120 / 96 = 1012.5 gives 1013, and 41 * 144
// / 96 = 61.5 gives 62. At 144 DPI an 8-point font is -(8 * 144 / 72) = -16.
TEST(Dpi, ScalingKeepsA96DpiLayoutAsItIs)
{
    EXPECT_EQ(ScaleForDpi(810, 96), 810);
    EXPECT_EQ(ScaleForDpi(810, 120), 1013);
    EXPECT_EQ(ScaleForDpi(41, 144), 62);
    EXPECT_EQ(ScaleForDpi(16, 192), 32);
    LOGFONTA font{};
    const UniqueFont eightPoints = FontForDpi("Arial", 8, 144);
    GetObjectA(eightPoints.get(), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -16);
}

TEST(Dpi, TheMainWindowLaysItselfOutAgainOnAnotherScreen)
{
    TfMsWinInfo form(Collectors{});
    // Every pixel figure in this test is a 96-DPI value, so the test stops at once on any other
    // screen.
    ASSERT_EQ(form.dpi(), 96u) << "the tests' screen";
    HWND bExit = GetDlgItem(form.handle(), ctl::bExit);
    HWND list = form.list<AutoRunPage>().handle();
    const RECT exitAt96 = boundsInParent(bExit);
    const RECT listAt96 = boundsInParent(list);
    const int fontAt96 = fontHeight(bExit);
    EXPECT_EQ(clientSize(form.handle()).cx, 810);
    EXPECT_EQ(exitAt96.left, 720);

    moveToScreenOf(form.handle(), 96, 192);
    EXPECT_EQ(form.dpi(), 192u);
    const SIZE client = clientSize(form.handle());
    // The client size may differ from twice 810 x 450 by 2 pixels, while the control checks below
    // are exact.
    EXPECT_NEAR(client.cx, 1620, 2);
    EXPECT_NEAR(client.cy, 900, 2);
    const RECT exitAt192 = boundsInParent(bExit);
    // Doubling 720 gives 1440. The width of 162 must likewise be exact.
    EXPECT_EQ(exitAt192.left, 1440);
    EXPECT_EQ(exitAt192.top, 832);
    EXPECT_EQ(exitAt192.right - exitAt192.left, 162);
    // -21 equals -(8 * 192 / 72) with the fraction dropped, the same height an 8-point font gets
    // at 192 DPI.
    EXPECT_EQ(fontHeight(bExit), -21);
    EXPECT_EQ(fontHeight(GetDlgItem(form.handle(), ctl::Label1)), -21) << "the bold label too";
    // The columns are 150, 300 and 300 at 96 DPI, and each must exactly double.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(ListView_GetColumnWidth(list, column), 2 * (column == 0 ? 150 : 300)) << column;
    EXPECT_EQ(boundsInParent(list).top, 82) << "below the doubled panel";
    int iconWidth = 0, iconHeight = 0;
    // The tab icons are 16 pixels at 96 DPI; ScaleForDpi(16, 192) = 32.
    ImageList_GetIconSize(TabCtrl_GetImageList(GetDlgItem(form.handle(), ctl::PageControl1)), &iconWidth, &iconHeight);
    EXPECT_EQ(iconWidth, 32);

    // Going back must restore every rectangle exactly. EqualRect compares all four sides, so
    // rounding drift from scaling up and then down would fail here.
    moveToScreenOf(form.handle(), 192, 96);
    EXPECT_EQ(clientSize(form.handle()).cx, 810);
    EXPECT_EQ(clientSize(form.handle()).cy, 450);
    const RECT exitBack = boundsInParent(bExit);
    EXPECT_TRUE(EqualRect(&exitBack, &exitAt96));
    const RECT listBack = boundsInParent(list);
    EXPECT_TRUE(EqualRect(&listBack, &listAt96));
    EXPECT_EQ(fontHeight(bExit), fontAt96);
    EXPECT_EQ(ListView_GetColumnWidth(list, 1), 300);
}

TEST(Dpi, TheAboutBoxAndTheNotepadFollowTheirScreen)
{
    {
        TfAboutBox box(IDI_MAINICON);
        EXPECT_EQ(clientSize(box.handle()).cx, 452);
        // At 144 DPI the scale is 1.5: 452 * 1.5 = 678.
        moveToScreenOf(box.handle(), 96, 144);
        EXPECT_NEAR(clientSize(box.handle()).cx, 678, 2);
        const RECT exit = boundsInParent(GetDlgItem(box.handle(), about::bExit));
        EXPECT_NEAR(exit.right - exit.left, 122, 1);
        EXPECT_EQ(fontHeight(GetDlgItem(box.handle(), about::bExit)), -16);
    }
    {
        TfNotePad notepad;
        moveToScreenOf(notepad.handle(), 96, 144);
        // Button1 is a child of TopPanel, so its bounds are relative to the panel rather than the
        // notepad window.
        const RECT search = boundsInParent(GetDlgItem(GetDlgItem(notepad.handle(), np::TopPanel), np::Button1));
        EXPECT_EQ(search.left, 420);
        EXPECT_EQ(search.right - search.left, 84);
        EXPECT_EQ(fontHeight(GetDlgItem(GetDlgItem(notepad.handle(), np::TopPanel), np::Button1)), -16);
        EXPECT_EQ(fontHeight(notepad.editor().handle()), -16) << "Courier New 8 points";
    }
}

TEST(Dpi, TheZipProgressWindowScalesItsControls)
{
    TfMakeTZip form;
    EXPECT_EQ(clientSize(form.handle()).cx, 401);
    const RECT atStart = boundsInParent(form.eZipTo);
    EXPECT_EQ(atStart.left, 12);
    moveToScreenOf(form.handle(), 96, 144);
    // 401 * 1.5 = 601.5, which is why a difference of 1 is allowed.
    EXPECT_NEAR(clientSize(form.handle()).cx, 602, 1);
    const RECT label = boundsInParent(form.eZipTo);
    // The left edge of 12 scales to 18 exactly.
    EXPECT_EQ(label.left, 18);
    EXPECT_NEAR(label.right - label.left, 566, 1);
    const RECT bar = boundsInParent(form.ProgressBar1);
    EXPECT_EQ(bar.top, 48) << "on the panel, from 32";
    EXPECT_EQ(fontHeight(form.eZipTo), -16) << "its fonts are made again for the new DPI";
    EXPECT_EQ(fontHeight(form.StatusBar1), -16);
}

} // namespace
