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
};

// True when the user pressed OK; value then holds the text entered.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool secret = false);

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
