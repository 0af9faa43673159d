/*
 * Gives Page's controls the host's font when none is passed, and shows the "select an item" error
 * box.
 */
#include "app/pages/Page.h"

#include "tools/ui/MessageDlg.h"

HWND Page::addControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id,
                      HFONT font, DWORD exStyle)
{
    return host_.addControl(window_, className, text, style, x, y, width, height, id, font ? font : host_.font(),
                            exStyle);
}

void Page::askForSelection() { MessageDlg("Please Select an Item !", MsgType::Error, MsgButtons::Ok); }
