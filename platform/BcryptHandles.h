// Objects of the system's cryptography (CNG, bcrypt.dll) that free themselves:
// an algorithm provider, a key, a hash or MAC. Empty is a null handle.
#pragma once

#include <windows.h>

#include <bcrypt.h>

#include "platform/UniqueResource.h"

struct CloseBcryptAlgorithm {
    void operator()(BCRYPT_ALG_HANDLE h) const { BCryptCloseAlgorithmProvider(h, 0); }
};
struct DestroyBcryptKey {
    void operator()(BCRYPT_KEY_HANDLE h) const { BCryptDestroyKey(h); }
};
struct DestroyBcryptHash {
    void operator()(BCRYPT_HASH_HANDLE h) const { BCryptDestroyHash(h); }
};

using BcryptAlgorithm = UniqueResource<NullHandleTraits<BCRYPT_ALG_HANDLE, CloseBcryptAlgorithm>>;
using BcryptKey = UniqueResource<NullHandleTraits<BCRYPT_KEY_HANDLE, DestroyBcryptKey>>;
using BcryptHash = UniqueResource<NullHandleTraits<BCRYPT_HASH_HANDLE, DestroyBcryptHash>>;
