// The one owner of a system resource: frees it once, in its destructor, also
// when the constructor of the object holding it throws half way. Non-copyable,
// movable. What is "empty" and how the resource is freed come from Traits:
//   using Handle = ...;  static Handle empty();  static bool valid(Handle);
//   static bool free(Handle);  (false when the system reports the free failed)
#pragma once

#include <type_traits>
#include <utility>

template <typename Traits>
class UniqueResource {
public:
    using Handle = typename Traits::Handle;

    UniqueResource() = default;
    explicit UniqueResource(Handle handle) : handle_(handle) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : handle_(std::exchange(other.handle_, Traits::empty())) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, Traits::empty()));
        return *this;
    }
    ~UniqueResource() { reset(); }

    bool valid() const { return Traits::valid(handle_); }
    explicit operator bool() const { return valid(); }
    Handle get() const { return handle_; }

    void reset(Handle handle = Traits::empty())
    {
        if (valid()) Traits::free(handle_);
        handle_ = handle;
    }
    // Frees now; false when the system reports the free failed (for files, the
    // last data may not have reached the disk).
    bool close() { return !valid() || Traits::free(std::exchange(handle_, Traits::empty())); }
    // Hands the resource to a new owner (the system, another window) without freeing it.
    [[nodiscard]] Handle release() { return std::exchange(handle_, Traits::empty()); }
    // For a creating call's out parameter; frees what was held.
    Handle* receive()
    {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::empty();
};

// Traits of a handle whose empty value is null, freed by the function object Free
// (which may return nothing, or whether the free succeeded as a BOOL or bool).
template <typename H, typename Free>
struct NullHandleTraits {
    using Handle = H;
    static constexpr Handle empty() { return nullptr; }
    static bool valid(Handle handle) { return handle != nullptr; }
    static bool free(Handle handle)
    {
        if constexpr (std::is_void_v<decltype(Free{}(handle))>) {
            Free{}(handle);
            return true;
        } else {
            return static_cast<bool>(Free{}(handle));
        }
    }
};
