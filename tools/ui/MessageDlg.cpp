/*
 * Builds each kind of message box as a MessageRequest (text, caption, MB_* style) and passes it to
 * showBox. showBox gives the request to the current responder when one is set, and otherwise to
 * MessageBoxA, owned by the application window. The responder is a function-local static, so it
 * exists on first use. ScopedMessageResponder swaps in a replacement and puts back the one it
 * displaced when it is destroyed.
 */
#include "tools/ui/MessageDlg.h"

#include "platform/Application.h"

#include <utility>

namespace {

// Every caller shares this one responder; an empty std::function means no replacement is set.
MessageResponder& responder()
{
    static MessageResponder current;
    return current;
}

int showBox(MessageRequest request)
{
    // A set responder answers instead of the system box, and the value it returns stands for the
    // button pressed.
    if (responder()) return responder()(request);
    return MessageBoxA(ApplicationWindow(), request.text.c_str(), request.caption.c_str(), request.style);
}

const char* typeCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return "Warning";
    case MsgType::Error: return "Error";
    case MsgType::Information: return "Information";
    case MsgType::Confirmation: return "Confirm";
    }
    return "";
}

UINT typedStyle(MsgType type, MsgButtons buttons)
{
    // The icon flag comes from the type and the button flag is ORed onto it; for example,
    // Confirmation with YesNo gives MB_ICONQUESTION | MB_YESNO.
    UINT style = 0;
    switch (type) {
    case MsgType::Warning: style = MB_ICONWARNING; break;
    case MsgType::Error: style = MB_ICONERROR; break;
    case MsgType::Information: style = MB_ICONINFORMATION; break;
    case MsgType::Confirmation: style = MB_ICONQUESTION; break;
    }
    switch (buttons) {
    case MsgButtons::Ok: style |= MB_OK; break;
    case MsgButtons::OkCancel: style |= MB_OKCANCEL; break;
    case MsgButtons::YesNo: style |= MB_YESNO; break;
    case MsgButtons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    case MsgButtons::RetryCancel: style |= MB_RETRYCANCEL; break;
    }
    return style;
}

} // namespace

int MessageDlg(std::string_view text, MsgType type, MsgButtons buttons)
{
    return showBox(MessageRequest{std::string(text), typeCaption(type), typedStyle(type, buttons)});
}

int ApplicationMessageDlg(std::string_view text, MsgType type, MsgButtons buttons)
{
    return showBox(MessageRequest{std::string(text), ApplicationTitle(), typedStyle(type, buttons)});
}

void ShowPlainMessage(std::string_view text) { showBox(MessageRequest{std::string(text), ApplicationTitle(), MB_OK}); }

std::string ApplicationErrorText(std::string_view message)
{
    std::string text(message);
    // An empty message, or one already ending in a full stop, is kept as it is; "Disk full"
    // becomes "Disk full.".
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

void ShowApplicationError(std::string_view message)
{
    showBox(MessageRequest{ApplicationErrorText(message), ApplicationTitle(), MB_OK | MB_ICONERROR});
}

// std::exchange installs the replacement and keeps the responder it displaced in previous_.
ScopedMessageResponder::ScopedMessageResponder(MessageResponder replacement)
    : previous_(std::exchange(responder(), std::move(replacement)))
{
}

// Restores the displaced responder, so nested scopes unwind correctly only when they are destroyed
// in reverse order of creation.
ScopedMessageResponder::~ScopedMessageResponder() { responder() = std::move(previous_); }
