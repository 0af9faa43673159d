// The AES primitives of the ZIP code from the system's cryptography (CNG):
// PBKDF2 with HMAC-SHA1, AES (its key stream made in ECB mode), HMAC-SHA1 and
// the system's random numbers. One provider serves every entry of a call, on
// any thread; each entry gets key and MAC objects of its own.
#pragma once

#include "platform/BcryptHandles.h"
#include "ziplibs/format/ZipAes.h"

namespace ziplib {

class CngAesProvider : public zipfmt::AesProvider {
public:
    CngAesProvider();
    // False when the system lacks one of the algorithms; nothing is encrypted or decrypted then.
    bool ready() const { return aes_ && hmac_; }

    bool deriveKey(std::string_view password, const unsigned char* salt, std::size_t saltSize, unsigned iterations,
                   unsigned char* out, std::size_t outSize) const override;
    std::unique_ptr<zipfmt::AesBlocks> aes(const unsigned char* key, std::size_t keySize) const override;
    std::unique_ptr<zipfmt::Sha1Mac> hmacSha1(const unsigned char* key, std::size_t keySize) const override;
    bool random(unsigned char* out, std::size_t n) const override;

private:
    BcryptAlgorithm aes_;
    BcryptAlgorithm hmac_;
};

} // namespace ziplib
