// Every message box of the program goes through here: the four typed boxes
// ("Warning", "Error", "Information", "Confirm"), the same under the
// application title, the plain box and the application's error box. Tests may
// answer boxes instead of the user.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

struct MessageRequest {
    std::string text;
    std::string caption;
    UINT style = 0; // MB_* flags as MessageBoxA would get them
};

// Shows a typed box; returns the button pressed (IDOK, IDYES, IDNO, IDCANCEL, IDRETRY).
int MessageDlg(std::string_view text, MsgType type, MsgButtons buttons);

// A box with the application title as caption and an OK button.
void ShowPlainMessage(std::string_view text);

// A typed box with the application title as caption instead of the type's
// name (the ZIP component's notices and questions); returns the button pressed.
int ApplicationMessageDlg(std::string_view text, MsgType type, MsgButtons buttons);

// The application's error box: the message with a full stop added where it has
// none, titled with the application title.
void ShowApplicationError(std::string_view message);

// Runs Action; an error it raises is shown in the application's error box
// instead of going on (no error may leave a window procedure or the entry).
// Gives Action's result, or a default value after an error.
template <typename Action>
auto RunShowingErrors(Action&& action) noexcept -> decltype(action())
{
    try {
        return action();
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    } catch (...) {
        ShowApplicationError("Unexpected error");
    }
    if constexpr (!std::is_void_v<decltype(action())>) return {};
}
std::string ApplicationErrorText(std::string_view message);

// Replaces the real boxes while it lives; the responder returns the button pressed.
using MessageResponder = std::function<int(const MessageRequest&)>;
class [[nodiscard]] ScopedMessageResponder {
public:
    explicit ScopedMessageResponder(MessageResponder responder);
    ScopedMessageResponder(const ScopedMessageResponder&) = delete;
    ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;
    ~ScopedMessageResponder();

private:
    MessageResponder previous_;
};
