/*
 * Every message box the program shows passes through showBox. It hands the request to an installed
 * responder when one is set, and otherwise to MessageBoxA owned by the application window.
 * MessageDlg builds the caption and style from a kind and a button set. The application variants
 * use the program title as caption. ScopedMessageResponder swaps a responder into the
 * function-local static for its lifetime.
 */
#include "tools/MessageDlg.h"

#include "platform/Application.h"

#include <utility>

namespace {

MessageResponder& responder()
{
    static MessageResponder current;
    return current;
}

int showBox(MessageRequest request)
{
    // The responder's return value stands in for the button code the box would have returned, so
    // callers cannot tell the two apart.
    if (responder()) return responder()(request);
    return MessageBoxA(ApplicationWindow(), request.text.c_str(), request.caption.c_str(), request.style);
}

} // namespace

int MessageDlg(std::string_view text, MsgType type, MsgButtons buttons)
{
    MessageRequest request;
    request.text = std::string(text);
    switch (type) {
    case MsgType::Warning:
        request.caption = "Warning";
        request.style = MB_ICONWARNING;
        break;
    case MsgType::Error:
        request.caption = "Error";
        request.style = MB_ICONERROR;
        break;
    case MsgType::Information:
        request.caption = "Information";
        request.style = MB_ICONINFORMATION;
        break;
    case MsgType::Confirmation:
        request.caption = "Confirm";
        request.style = MB_ICONQUESTION;
        break;
    }
    // Icon and buttons combine into one style: Error with YesNo gives MB_ICONERROR | MB_YESNO.
    switch (buttons) {
    case MsgButtons::Ok: request.style |= MB_OK; break;
    case MsgButtons::OkCancel: request.style |= MB_OKCANCEL; break;
    case MsgButtons::YesNo: request.style |= MB_YESNO; break;
    case MsgButtons::YesNoCancel: request.style |= MB_YESNOCANCEL; break;
    case MsgButtons::RetryCancel: request.style |= MB_RETRYCANCEL; break;
    }
    return showBox(std::move(request));
}

void ShowPlainMessage(std::string_view text) { showBox(MessageRequest{std::string(text), ApplicationTitle(), MB_OK}); }

int ShowApplicationMessage(std::string_view text, UINT style)
{
    return showBox(MessageRequest{std::string(text), ApplicationTitle(), style});
}

std::string ApplicationErrorText(std::string_view message)
{
    std::string text(message);
    // Adds a final period unless one is there: "Disk full" becomes "Disk full."; an empty message
    // stays empty.
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

void ShowApplicationError(std::string_view message)
{
    showBox(MessageRequest{ApplicationErrorText(message), ApplicationTitle(), MB_OK | MB_ICONERROR});
}

// std::exchange installs the replacement and keeps the old responder for the destructor to
// restore, so nested scopes must end in reverse order for each previous responder to come back.
ScopedMessageResponder::ScopedMessageResponder(MessageResponder replacement)
    : previous_(std::exchange(responder(), std::move(replacement)))
{
}

ScopedMessageResponder::~ScopedMessageResponder() { responder() = std::move(previous_); }
