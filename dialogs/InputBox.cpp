/*
 * Shows a modal text or password prompt made of plain windows, or hands the request to an
 * installed responder instead. runBox registers the class, creates the box and its controls scaled
 * to the owner's DPI, disables the owner and runs a modal loop until BoxState.done is set; the
 * box's window procedure passes messages to BoxState, which checks the input on OK and records the
 * result. ScopedInputResponder swaps the process-wide responder for its lifetime and puts the
 * previous one back.
 */
#include "dialogs/InputBox.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/Gui.h"
#include "platform/ModalLoop.h"
#include "platform/UiHandles.h"
#include "tools/ui/FormWindow.h"
#include "tools/ui/MessageDlg.h"

namespace {

constexpr char kClassName[] = "WinInfoInputBox";
constexpr int kEditId = 100;
constexpr int kConfirmId = 101;

InputResponder& responder()
{
    // One responder for the whole process; an empty one means the real box is shown.
    static InputResponder current;
    return current;
}

struct BoxState {
    bool done = false;
    bool accepted = false;
    bool confirm = false; // a password box: two fields, no empty text
    std::string value;
    UINT dpi = kDefaultDpi;     // what the box is laid out for
    UniqueFont* font = nullptr; // the box's font, made for that DPI
    HWND box = nullptr;

    // The box's window procedure reaches the state through these.
    void attach(HWND window) { box = window; }
    void dpiChanged(UINT newDpi, const RECT& suggested);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

std::string fieldText(HWND box, int id) { return WindowText(GetDlgItem(box, id)); }

// A password box keeps asking until both fields hold the same, non-empty text.
bool acceptable(HWND box, const BoxState& state, const std::string& value)
{
    // Plain input boxes accept any text, including empty.
    if (!state.confirm) return true;
    const char* problem = nullptr;
    if (value.empty())
        problem = kEmptyPasswordText;
    else if (fieldText(box, kConfirmId) != value)
        problem = kPasswordMismatchText;
    if (!problem) return true;
    MessageDlg(problem, MsgType::Warning, MsgButtons::Ok);
    // Both fields are cleared after a refusal so the password is typed twice again.
    SetDlgItemTextA(box, kEditId, "");
    SetDlgItemTextA(box, kConfirmId, "");
    SetFocus(GetDlgItem(box, kEditId));
    return false;
}

LRESULT BoxState::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            const std::string text = fieldText(box, kEditId);
            // A refused password leaves the box open: done stays false and the modal loop keeps
            // running.
            if (!acceptable(box, *this, text)) return 0;
            value = text;
            accepted = true;
            done = true;
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            done = true;
            return 0;
        }
        break;
    // Closing from the caption counts as Cancel: accepted stays false.
    case WM_CLOSE: done = true; return 0;
    default: break;
    }
    return DefWindowProcA(box, message, wParam, lParam);
}

void BoxState::dpiChanged(UINT newDpi, const RECT& suggested)
{
    // An unchanged DPI does nothing, so a repeated notification does not rescale twice.
    if (newDpi == dpi) return;
    MoveToSuggestedRect(box, suggested);
    // Children are scaled before dpi is updated, since the old value is the scale's starting
    // point.
    ScaleChildWindows(box, dpi, newDpi);
    dpi = newDpi;
    if (font) {
        UniqueFont made = ProgramFont(dpi);
        // Children switch to the new font before the stored font is overwritten with it.
        ReplaceChildFonts(box, font->get(), made.get());
        *font = std::move(made);
    }
}

bool runBox(const InputRequest& request, std::string& value, int maxLength)
{
    RegisterWindowClass(kClassName, FormWindowProc<BoxState>);
    // The active window of the program owns the box (the notepad over the main window).
    HWND owner = GetActiveWindow();
    if (!owner) owner = ApplicationWindow();
    const bool confirm = !request.confirmPrompt.empty();
    // Laid out in 96-DPI pixels, scaled to the DPI of the owner's screen.
    const UINT dpi = WindowDpi(owner);
    const auto scaled = [dpi](int value) { return ScaleForDpi(value, dpi); };
    // Sizes are 96-DPI pixels; the password box is 50 taller for its second field.
    const int width = 360, height = confirm ? 200 : 150;
    const POINT at = CenteredOver(owner, scaled(width), scaled(height));
    // The font and the state outlive the box, which goes first.
    UniqueFont font = ProgramFont(dpi);
    BoxState state;
    state.confirm = confirm;
    state.dpi = dpi;
    state.font = &font;
    const UniqueWindow owned(CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, request.caption.c_str(),
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y, scaled(width),
                                             scaled(height), owner, nullptr, GetModuleHandleA(nullptr), &state));
    HWND box = owned.get();
    if (!box) return false;
    auto child = [&](const char* cls, const char* text, DWORD style, int cx, int cy, int w, int h, int id,
                     DWORD exStyle = 0) {
        // Each edge is scaled on its own and the size taken as the difference, so neighbouring
        // controls meet without rounding gaps.
        HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, scaled(cx), scaled(cy),
                                 scaled(cx + w) - scaled(cx), scaled(cy + h) - scaled(cy), box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        return c;
    };
    child("STATIC", request.prompt.c_str(), SS_LEFT | SS_NOPREFIX, 10, 10, width - 30, 32, -1);
    HWND edit = child("EDIT", value.c_str(), WS_TABSTOP | ES_AUTOHSCROLL | (request.secret ? ES_PASSWORD : 0), 10, 46,
                      width - 30, 22, kEditId, WS_EX_CLIENTEDGE);
    // Zero or less sets no limit here.
    if (maxLength > 0) SendMessageA(edit, EM_LIMITTEXT, maxLength, 0);
    int buttonsTop = 80;
    if (confirm) {
        child("STATIC", request.confirmPrompt.c_str(), SS_LEFT | SS_NOPREFIX, 10, 76, width - 30, 18, -1);
        HWND second = child("EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 10, 96, width - 30, 22, kConfirmId,
                            WS_EX_CLIENTEDGE);
        if (maxLength > 0) SendMessageA(second, EM_LIMITTEXT, maxLength, 0);
        // The second field pushes the buttons down by 50.
        buttonsTop = 130;
    }
    child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, width - 190, buttonsTop, 80, 26, IDOK);
    child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, width - 100, buttonsTop, 80, 26, IDCANCEL);

    // The owner is disabled while the box runs and enabled again before the result is returned.
    OwnerDisabled disabled(owner);
    ShowWindow(box, SW_SHOW);
    SetFocus(edit);
    RunModalLoop(box, [&state] { return state.done; });
    disabled.restore();
    // On Cancel the caller's value keeps what was passed in.
    if (state.accepted) value = state.value;
    return state.accepted;
}

} // namespace

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool secret)
{
    const InputRequest request{caption, prompt, secret, ""};
    // A responder answers without any window; no answer counts as Cancel.
    if (responder()) {
        std::optional<std::string> answer = responder()(request);
        if (!answer) return false;
        value = *answer;
        return true;
    }
    // Plain queries set no length limit.
    return runBox(request, value, 0);
}

bool PasswordQuery(const std::string& caption, const std::string& prompt, const std::string& confirmPrompt,
                   std::string& password, int maxLength)
{
    const InputRequest request{caption, prompt, true, confirmPrompt};
    if (responder()) {
        // A test's answer goes through the same checks as typing.
        while (true) {
            std::optional<std::string> answer = responder()(request);
            if (!answer) return false;
            if (!answer->empty()) {
                password = *answer;
                return true;
            }
            // An empty answer gets the same warning as the box and the responder is asked again.
            MessageDlg(kEmptyPasswordText, MsgType::Warning, MsgButtons::Ok);
        }
    }
    // The box starts empty, and the caller's password is left untouched on Cancel.
    std::string value;
    if (!runBox(request, value, maxLength)) return false;
    password = value;
    return true;
}

// std::exchange installs the replacement and keeps the old responder, so nested scopes restore in
// reverse order.
ScopedInputResponder::ScopedInputResponder(InputResponder replacement)
    : previous_(std::exchange(responder(), std::move(replacement)))
{
}

ScopedInputResponder::~ScopedInputResponder() { responder() = std::move(previous_); }
