// Passwords and keys wiped from memory when done, so that a later read of the
// process's memory (a crash dump, a swapped page) finds none of them. Pure code
// has no SecureZeroMemory: volatile writes are what keep the compiler from
// dropping a store to memory that is about to be freed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zipfmt {

inline void WipeBytes(void* data, std::size_t n)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) p[i] = 0;
}

// The whole buffer, capacity included (what was longer before is there too), then empty.
inline void WipeString(std::string& text)
{
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}

// A password held by value and wiped when it goes.
class SecretString {
public:
    SecretString() = default;
    SecretString(std::string_view text) : text_(text) {}
    SecretString(const char* text) : text_(text ? text : "") {}
    SecretString(const SecretString& other) : text_(other.text_) {}
    // Copied, not moved: a short text lives inside the object and would stay behind.
    SecretString(SecretString&& other) noexcept : text_(other.text_) { WipeString(other.text_); }
    SecretString& operator=(const SecretString& other)
    {
        if (this != &other) assign(other.text_);
        return *this;
    }
    SecretString& operator=(SecretString&& other) noexcept
    {
        if (this != &other) {
            assign(other.text_);
            WipeString(other.text_);
        }
        return *this;
    }
    SecretString& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    SecretString& operator=(const char* text)
    {
        assign(text ? text : "");
        return *this;
    }
    ~SecretString() { WipeString(text_); }

    void clear() { WipeString(text_); }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    const char* c_str() const { return text_.c_str(); }
    std::string_view view() const { return text_; }
    operator std::string_view() const { return text_; }
    bool operator==(const SecretString& other) const { return text_ == other.text_; }

private:
    // Into the old buffer when it is large enough, so no copy is left in freed memory.
    void assign(std::string_view text)
    {
        if (text.size() > text_.capacity()) WipeString(text_);
        text_.assign(text.data(), text.size());
    }

    std::string text_;
};

} // namespace zipfmt
