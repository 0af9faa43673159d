// The system's own text of an error code, as the program shows it. Header-only:
// the ZIP libraries use it too.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

// The text of Code without its line end and final full stop; empty when the system has none.
inline std::string SystemMessageText(DWORD code)
{
    struct FreeLocal {
        void operator()(char* text) const { LocalFree(text); }
    };
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    const std::unique_ptr<char, FreeLocal> text(buffer);
    std::string message = length > 0 && text ? std::string(text.get(), length) : std::string();
    while (!message.empty() && (static_cast<unsigned char>(message.back()) <= ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}
