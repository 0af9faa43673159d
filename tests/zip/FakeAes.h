// Stand-in AES primitives for the native tests and the fuzzer, where the
// system's cryptography is not at hand: deterministic, cheap, and different
// for every key and password, which is all the entry layout needs. They are
// not encryption; the libraries use the system's.
#pragma once

#include <cstdint>
#include <memory>

#include "ziplibs/format/ZipAes.h"

namespace ziptest {

// Folds n bytes into h one at a time: each byte is XORed into the low bits, then h is multiplied
// by the constant, wrapping modulo 2^64. With n of zero it returns h unchanged, and one call's
// result can seed the next, so several buffers hash in turn.
inline std::uint64_t fnv(std::uint64_t h, const unsigned char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

class FakeAesProvider : public zipfmt::AesProvider {
public:
    // identityBlocks: the "cipher" hands the counter blocks back unchanged, so the key stream shows them.
    explicit FakeAesProvider(bool identityBlocks = false) : identity_(identityBlocks) {}

    bool deriveKey(std::string_view password, const unsigned char* salt, std::size_t saltSize, unsigned iterations,
                   unsigned char* out, std::size_t outSize) const override
    {
        std::uint64_t h =
            fnv(0xCBF29CE484222325ull, reinterpret_cast<const unsigned char*>(password.data()), password.size());
        // The iteration count is XORed in once and no rounds are run, so the cost does not grow
        // with iterations, but a different count still gives a different key.
        h = fnv(h, salt, saltSize) ^ iterations;
        // Each output byte hashes one more byte holding its index (wrapping after 255) and takes
        // bits 32 to 39. The same password, salt and count always give the same key.
        for (std::size_t i = 0; i < outSize; ++i) {
            const unsigned char index = static_cast<unsigned char>(i);
            h = fnv(h, &index, 1);
            out[i] = static_cast<unsigned char>(h >> 32);
        }
        return true;
    }
    std::unique_ptr<zipfmt::AesBlocks> aes(const unsigned char* key, std::size_t keySize) const override
    {
        // The key is reduced to one 64-bit value here, so Blocks keeps no pointer to the caller's
        // key bytes.
        return std::make_unique<Blocks>(fnv(0xCBF29CE484222325ull, key, keySize), identity_);
    }
    std::unique_ptr<zipfmt::Sha1Mac> hmacSha1(const unsigned char* key, std::size_t keySize) const override
    {
        // The starting value differs from the one in aes, so one key gives unrelated block and MAC
        // states.
        return std::make_unique<Mac>(fnv(0x84222325CBF29CE4ull, key, keySize));
    }
    bool random(unsigned char* out, std::size_t n) const override
    {
        // next_ keeps counting across calls (it is mutable because the method is const). A fresh
        // provider gives 37, 74, 111 and so on, wrapped to a byte, so every run sees the same
        // bytes.
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(++next_ * 37);
        return true;
    }

private:
    struct Blocks : zipfmt::AesBlocks {
        Blocks(std::uint64_t key, bool identity) : key(key), identity(identity) {}
        bool encrypt(unsigned char* blocks, std::size_t count) override
        {
            // With identity set, the counter blocks are left exactly as the caller wrote them.
            if (identity) return true;
            for (std::size_t b = 0; b < count; ++b) {
                unsigned char* block = blocks + b * zipfmt::kAesBlockSize;
                // Each block is replaced by bytes derived from its own contents and the key value,
                // so equal counter blocks give equal output under one key.
                const std::uint64_t h = fnv(key, block, zipfmt::kAesBlockSize);
                for (std::size_t i = 0; i < zipfmt::kAesBlockSize; ++i)
                    block[i] = static_cast<unsigned char>((h >> (4 * (i % 16))) ^ (h >> 56) ^ i);
            }
            return true;
        }
        std::uint64_t key;
        bool identity;
    };
    struct Mac : zipfmt::Sha1Mac {
        explicit Mac(std::uint64_t h) : h(h) {}
        bool update(const unsigned char* data, std::size_t n) override
        {
            // Chaining h means split updates give the same MAC as one update over all the bytes
            // joined.
            h = fnv(h, data, n);
            return true;
        }
        bool finish(unsigned char (&mac)[zipfmt::kSha1Size]) override
        {
            // h is not changed here, so calling finish twice gives the same MAC. Each byte hashes
            // its index and takes bits 40 to 47.
            for (std::size_t i = 0; i < zipfmt::kSha1Size; ++i) {
                const unsigned char index = static_cast<unsigned char>(i);
                mac[i] = static_cast<unsigned char>(fnv(h, &index, 1) >> 40);
            }
            return true;
        }
        std::uint64_t h;
    };
    bool identity_;
    mutable unsigned next_ = 0;
};

} // namespace ziptest
