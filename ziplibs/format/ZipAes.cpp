/*
 * Reads and writes the 0x9901 extra field and runs one AES entry's counter-mode key stream and
 * HMAC. begin derives the encryption key, the MAC key and the verifier from one PBKDF2 output, and
 * it must come first. encrypt, authenticate and decrypt depend on the objects it creates, and
 * finish closes the code.
 */
#include "ziplibs/format/ZipAes.h"

#include <algorithm>
#include <vector>

#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipRecords.h"

namespace zipfmt {

std::size_t AesKeySize(std::uint8_t strength)
{
    switch (strength) {
    case 1: return 16;
    case 2: return 24;
    case 3: return 32;
    default: return 0;
    }
}

bool FindAesField(const Bytes& extra, AesField& field)
{
    // Walks the extra data as records of a 2-byte id and a 2-byte length. Comparing by subtraction
    // cannot overflow, because pos never passes the size.
    for (std::size_t pos = 0; extra.size() - pos >= 4;) {
        const std::uint16_t id = Get16(extra.data() + pos);
        const std::size_t length = Get16(extra.data() + pos + 2);
        // A record that runs past the end stops the search with false.
        if (extra.size() - pos - 4 < length) return false;
        if (id != kAesExtraId) {
            pos += 4 + length;
            continue;
        }
        const unsigned char* p = extra.data() + pos + 4;
        // Read by its fields: bytes after them (a longer field) change nothing.
        if (length < kAesExtraDataSize || p[2] != 'A' || p[3] != 'E') return false;
        field.vendorVersion = Get16(p);
        field.strength = p[4];
        field.method = Get16(p + 5);
        return (field.vendorVersion == kAesVendorAe1 || field.vendorVersion == kAesVendorAe2) &&
               AesKeySize(field.strength) != 0;
    }
    return false;
}

// Eleven bytes: the id, the data size 7, the version, "AE", the strength and the method.
Bytes MakeAesField(const AesField& field)
{
    Bytes out;
    Put16(out, kAesExtraId);
    Put16(out, static_cast<std::uint16_t>(kAesExtraDataSize));
    Put16(out, field.vendorVersion);
    out.push_back('A');
    out.push_back('E');
    out.push_back(field.strength);
    Put16(out, field.method);
    return out;
}

bool AesEntryCipher::begin(const AesProvider& provider, std::string_view password, std::uint8_t strength,
                           const unsigned char* salt, unsigned char (&verifier)[kAesVerifierSize])
{
    const std::size_t keySize = AesKeySize(strength);
    if (keySize == 0) return false;
    // Encryption key, then the key of the code, then the verifier.
    std::vector<unsigned char> keys(2 * keySize + kAesVerifierSize);
    if (!provider.deriveKey(password, salt, AesSaltSize(strength), kAesIterations, keys.data(), keys.size()))
        return false;
    blocks_ = provider.aes(keys.data(), keySize);
    mac_ = provider.hmacSha1(keys.data() + keySize, keySize);
    std::copy_n(keys.data() + 2 * keySize, kAesVerifierSize, verifier);
    WipeBytes(keys.data(), keys.size());
    counter_ = 0;
    // Marks the stream as used up, so the first xorStream makes blocks from counter 1.
    used_ = stream_.size();
    return blocks_ && mac_;
}

bool AesEntryCipher::xorStream(unsigned char* data, std::size_t n)
{
    for (std::size_t done = 0; done < n;) {
        if (used_ == stream_.size()) {
            // Each block holds the next counter in its first 8 bytes, low byte first, with zeros
            // after. Encrypting them in place turns 64 counters into 1024 bytes of key stream.
            for (std::size_t b = 0; b < stream_.size() / kAesBlockSize; ++b) {
                ++counter_;
                unsigned char* block = stream_.data() + b * kAesBlockSize;
                std::fill_n(block, kAesBlockSize, 0);
                for (int i = 0; i < 8; ++i) block[i] = static_cast<unsigned char>(counter_ >> (8 * i));
            }
            if (!blocks_->encrypt(stream_.data(), stream_.size() / kAesBlockSize)) return false;
            used_ = 0;
        }
        // Unused key stream carries over between calls, so splitting the data across calls gives
        // the same bytes.
        const std::size_t take = std::min(n - done, stream_.size() - used_);
        for (std::size_t i = 0; i < take; ++i) data[done + i] ^= stream_[used_ + i];
        used_ += take;
        done += take;
    }
    return true;
}

bool AesEntryCipher::encrypt(unsigned char* data, std::size_t n)
{
    if (!blocks_ || !mac_) return false;
    // The code is taken over the encrypted bytes, after the xor.
    return xorStream(data, n) && mac_->update(data, n);
}

bool AesEntryCipher::authenticate(const unsigned char* data, std::size_t n) { return mac_ && mac_->update(data, n); }

bool AesEntryCipher::decrypt(unsigned char* data, std::size_t n) { return blocks_ && xorStream(data, n); }

AesEntryCipher::~AesEntryCipher() { WipeBytes(stream_.data(), stream_.size()); }

bool AesEntryCipher::finish(unsigned char (&mac)[kAesMacSize])
{
    if (!mac_) return false;
    unsigned char full[kSha1Size];
    const bool done = mac_->finish(full);
    // Only the first 10 of the 20 HMAC bytes are kept; the full value is then wiped.
    std::copy_n(full, kAesMacSize, mac);
    WipeBytes(full, sizeof full);
    return done;
}

} // namespace zipfmt
