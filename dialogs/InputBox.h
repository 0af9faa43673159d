// A small modal box that asks for one line of text (OK and Cancel). Tests may
// answer it instead of the user.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct InputRequest {
    std::string caption;
    std::string prompt;
    bool secret = false; // the text is shown as dots
    // Not empty: a second field with this prompt must repeat the text, and an
    // empty text is refused (a password box).
    std::string confirmPrompt;
};

// True when the user pressed OK; value then holds the text entered.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool secret = false);

// A masked password typed twice; refuses an empty one and two that differ, and
// keeps asking until OK with a valid password (true) or Cancel (false).
bool PasswordQuery(const std::string& caption, const std::string& prompt, const std::string& confirmPrompt,
                   std::string& password, int maxLength);
inline constexpr const char* kEmptyPasswordText =
    "An empty password cannot protect the archive: please type a password !";
inline constexpr const char* kPasswordMismatchText = "The two passwords are not the same: please type them again !";

// Replaces the real box while it lives; the responder gives the text, or nothing for Cancel.
using InputResponder = std::function<std::optional<std::string>(const InputRequest&)>;
class ScopedInputResponder {
public:
    explicit ScopedInputResponder(InputResponder responder);
    ScopedInputResponder(const ScopedInputResponder&) = delete;
    ScopedInputResponder& operator=(const ScopedInputResponder&) = delete;
    ~ScopedInputResponder();

private:
    InputResponder previous_;
};
