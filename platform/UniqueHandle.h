// Kernel handles that close themselves. Both NULL and INVALID_HANDLE_VALUE count
// as empty, because the API uses either for "no handle" depending on the call.
// Search handles close with FindClose, everything else with CloseHandle.
#pragma once

#include <windows.h>

#include <utility>

template <typename Closer>
class BasicHandle {
public:
    BasicHandle() = default;
    explicit BasicHandle(HANDLE handle) : handle_(handle) {}
    BasicHandle(const BasicHandle&) = delete;
    BasicHandle& operator=(const BasicHandle&) = delete;
    BasicHandle(BasicHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    BasicHandle& operator=(BasicHandle&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~BasicHandle() { reset(); }

    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }
    HANDLE get() const { return handle_; }

    void reset(HANDLE handle = nullptr)
    {
        if (valid()) Closer{}(handle_);
        handle_ = handle;
    }
    // Closes now; false when the system reports the close failed (for files,
    // the last data may not have reached the disk).
    bool close() { return !valid() || Closer{}(std::exchange(handle_, nullptr)); }

private:
    HANDLE handle_ = nullptr;
};

struct CloseKernelHandle {
    bool operator()(HANDLE handle) const { return CloseHandle(handle) != FALSE; }
};
struct CloseFindHandle {
    bool operator()(HANDLE handle) const { return FindClose(handle) != FALSE; }
};

using UniqueHandle = BasicHandle<CloseKernelHandle>;
using UniqueFindHandle = BasicHandle<CloseFindHandle>;
