// Objects of the system's cryptography (CNG, bcrypt.dll) that free themselves:
// an algorithm provider, a key, a hash or MAC. Empty is a null handle.
#pragma once

#include <windows.h>

#include <bcrypt.h>

#include <utility>

template <typename Handle, typename Closer>
class BcryptObject {
public:
    BcryptObject() = default;
    BcryptObject(const BcryptObject&) = delete;
    BcryptObject& operator=(const BcryptObject&) = delete;
    BcryptObject(BcryptObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    BcryptObject& operator=(BcryptObject&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~BcryptObject() { reset(); }

    explicit operator bool() const { return handle_ != nullptr; }
    Handle get() const { return handle_; }
    // For the creating call's out parameter; frees what was held.
    Handle* receive()
    {
        reset();
        return &handle_;
    }
    void reset(Handle handle = nullptr)
    {
        if (handle_) Closer{}(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

struct CloseBcryptAlgorithm {
    void operator()(BCRYPT_ALG_HANDLE h) const { BCryptCloseAlgorithmProvider(h, 0); }
};
struct DestroyBcryptKey {
    void operator()(BCRYPT_KEY_HANDLE h) const { BCryptDestroyKey(h); }
};
struct DestroyBcryptHash {
    void operator()(BCRYPT_HASH_HANDLE h) const { BCryptDestroyHash(h); }
};

using BcryptAlgorithm = BcryptObject<BCRYPT_ALG_HANDLE, CloseBcryptAlgorithm>;
using BcryptKey = BcryptObject<BCRYPT_KEY_HANDLE, DestroyBcryptKey>;
using BcryptHash = BcryptObject<BCRYPT_HASH_HANDLE, DestroyBcryptHash>;
