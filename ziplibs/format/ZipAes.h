// AES encryption of ZIP entries in the AE-1 and AE-2 layouts that current
// archivers read: method 99 in the headers, an extra field 0x9901 naming the
// key strength and the real method, and entry data of salt, 2-byte password
// verifier, the encrypted data (AES in counter mode) and a 10-byte HMAC-SHA1
// code over it.
// The primitives (key derivation, AES, HMAC, random bytes) come from outside:
// the libraries take them from the system, tests and fuzzers give their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ziplibs/format/ByteIo.h"

namespace zipfmt {

constexpr std::uint16_t kMethodAes = 99;
constexpr std::uint16_t kAesExtraId = 0x9901;
constexpr std::size_t kAesExtraDataSize = 7;
constexpr std::size_t kAesVerifierSize = 2;
constexpr std::size_t kAesMacSize = 10;
constexpr std::size_t kAesBlockSize = 16;
constexpr std::size_t kSha1Size = 20;
constexpr unsigned kAesIterations = 1000;
// Strength 3: AES-256, the one this code writes.
constexpr std::uint8_t kAesStrength256 = 3;
// AE-2 leaves the CRC at 0 (the code over the encrypted data stands for it); AE-1 keeps it.
constexpr std::uint16_t kAesVendorAe1 = 1;
constexpr std::uint16_t kAesVendorAe2 = 2;
// The CRC of a few bytes can give them away, so small entries are written AE-2;
// larger ones AE-1, whose CRC lets readers check the inflated data as well.
constexpr std::uint64_t kAesAe1MinSize = 20;
inline std::uint16_t AesVendorFor(std::uint64_t size) { return size >= kAesAe1MinSize ? kAesVendorAe1 : kAesVendorAe2; }
// The largest salt, verifier and code an entry's data carries besides its own bytes.
constexpr std::size_t kMaxAesOverhead = 16 + kAesVerifierSize + kAesMacSize;

struct AesField {
    std::uint16_t vendorVersion = kAesVendorAe2;
    std::uint8_t strength = kAesStrength256;
    std::uint16_t method = 0; // the real compression method
};

// Key and salt sizes of strengths 1 to 3 (AES-128, -192, -256); 0 for others.
std::size_t AesKeySize(std::uint8_t strength);
inline std::size_t AesSaltSize(std::uint8_t strength) { return AesKeySize(strength) / 2; }

// The entry's 0x9901 field, read by its fields; false when there is none or it
// is malformed (shorter than its fields, vendor other than "AE", unknown
// version or strength).
bool FindAesField(const Bytes& extra, AesField& field);
// The field with its 4-byte header, as it goes into both headers.
Bytes MakeAesField(const AesField& field);

// The primitives. Each cipher or MAC object serves one entry; the provider
// itself may be shared by threads.
class AesBlocks {
public:
    virtual ~AesBlocks() = default;
    // Encrypts count whole 16-byte blocks in place (the key set at creation).
    virtual bool encrypt(unsigned char* blocks, std::size_t count) = 0;
};

class Sha1Mac {
public:
    virtual ~Sha1Mac() = default;
    virtual bool update(const unsigned char* data, std::size_t n) = 0;
    virtual bool finish(unsigned char (&mac)[kSha1Size]) = 0;
};

class AesProvider {
public:
    virtual ~AesProvider() = default;
    // PBKDF2 with HMAC-SHA1.
    virtual bool deriveKey(std::string_view password, const unsigned char* salt, std::size_t saltSize,
                           unsigned iterations, unsigned char* out, std::size_t outSize) const = 0;
    virtual std::unique_ptr<AesBlocks> aes(const unsigned char* key, std::size_t keySize) const = 0;
    virtual std::unique_ptr<Sha1Mac> hmacSha1(const unsigned char* key, std::size_t keySize) const = 0;
    virtual bool random(unsigned char* out, std::size_t n) const = 0;
};

// One entry's data: the counter-mode key stream (a little-endian block counter
// from 1) and the code over the encrypted bytes. A reader checks the code over
// the whole entry (authenticate, finish) before it decrypts a byte of it.
class AesEntryCipher {
public:
    AesEntryCipher() = default;
    AesEntryCipher(const AesEntryCipher&) = delete;
    AesEntryCipher& operator=(const AesEntryCipher&) = delete;
    ~AesEntryCipher();

    // Derives the keys from password and salt; verifier receives the 2 bytes
    // that stand after the salt. False when the provider fails or the strength is unknown.
    bool begin(const AesProvider& provider, std::string_view password, std::uint8_t strength, const unsigned char* salt,
               unsigned char (&verifier)[kAesVerifierSize]);
    // Encrypts and adds the result to the code.
    bool encrypt(unsigned char* data, std::size_t n);
    // Adds encrypted bytes, as stored, to the code.
    bool authenticate(const unsigned char* data, std::size_t n);
    // The key stream only: the code is not touched.
    bool decrypt(unsigned char* data, std::size_t n);
    // The code that ends the entry's data.
    bool finish(unsigned char (&mac)[kAesMacSize]);

private:
    bool xorStream(unsigned char* data, std::size_t n);

    std::unique_ptr<AesBlocks> blocks_;
    std::unique_ptr<Sha1Mac> mac_;
    std::uint64_t counter_ = 0;
    // Key stream made ahead, many blocks per call: a call per block would be slow.
    std::array<unsigned char, 64 * kAesBlockSize> stream_{};
    std::size_t used_ = 0;
};

} // namespace zipfmt
