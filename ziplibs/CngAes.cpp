/*
 * Implements the ZIP code's AES provider over Windows CNG (BCrypt). The constructor opens an AES
 * algorithm, set to ECB, and an HMAC-SHA1 algorithm once. deriveKey, aes and hmacSha1 then work
 * from these shared handles and return false or null when their algorithm did not open. aes and
 * hmacSha1 create a key or hash object on each call and wrap it in CngAesBlocks or CngSha1Mac,
 * which hold that handle and do the per-block work.
 */
#include "ziplibs/CngAes.h"

#include <algorithm>
#include <vector>

namespace ziplib {

namespace {

// NTSTATUS values at or above zero mean success or information; negative values are errors.
bool succeeded(NTSTATUS status) { return status >= 0; }

class CngAesBlocks : public zipfmt::AesBlocks {
public:
    explicit CngAesBlocks(BcryptKey key) : key_(std::move(key)) {}
    // The last output is key stream.
    ~CngAesBlocks() override { SecureZeroMemory(out_.data(), out_.size()); }
    bool encrypt(unsigned char* blocks, std::size_t count) override
    {
        // count blocks of kAesBlockSize bytes each; with AES's 16-byte block, 4 blocks make 64
        // bytes, and the total must fit in a ULONG.
        const ULONG size = static_cast<ULONG>(count * zipfmt::kAesBlockSize);
        out_.resize(size);
        ULONG done = 0;
        // ECB was set on the algorithm, so no IV is passed, and without a padding flag the output
        // is exactly as long as the input; any other byte count is treated as failure.
        if (!succeeded(BCryptEncrypt(key_.get(), blocks, size, nullptr, nullptr, 0, out_.data(), size, &done, 0)) ||
            done != size)
            return false;
        // Encrypted into a separate buffer and then copied back, so the caller's blocks hold the
        // result in place.
        std::copy(out_.begin(), out_.end(), blocks);
        return true;
    }

private:
    BcryptKey key_;
    std::vector<unsigned char> out_;
};

class CngSha1Mac : public zipfmt::Sha1Mac {
public:
    explicit CngSha1Mac(BcryptHash hash) : hash_(std::move(hash)) {}
    bool update(const unsigned char* data, std::size_t n) override
    {
        // The API takes 32-bit lengths and a non-const pointer it does not write through.
        while (n > 0) {
            // Feeds at most 2^30 bytes per call so that each length fits the ULONG parameter; 3
            // GiB goes in as three calls.
            const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(n, 1u << 30));
            if (!succeeded(BCryptHashData(hash_.get(), const_cast<unsigned char*>(data), chunk, 0))) return false;
            data += chunk;
            n -= chunk;
        }
        return true;
    }
    bool finish(unsigned char (&mac)[zipfmt::kSha1Size]) override
    {
        // Passes the full array of kSha1Size bytes as the output length.
        return succeeded(BCryptFinishHash(hash_.get(), mac, sizeof mac, 0));
    }

private:
    BcryptHash hash_;
};

} // namespace

CngAesProvider::CngAesProvider()
{
    // If either step fails, the AES handle is reset, so ready() and aes() see no algorithm rather
    // than one left in the default chaining mode.
    if (!succeeded(BCryptOpenAlgorithmProvider(aes_.receive(), BCRYPT_AES_ALGORITHM, nullptr, 0)) ||
        !succeeded(BCryptSetProperty(aes_.get(), BCRYPT_CHAINING_MODE,
                                     reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                     sizeof BCRYPT_CHAIN_MODE_ECB, 0)))
        aes_.reset();
    // The HMAC flag makes hash objects created from this handle keyed, with the key given to
    // BCryptCreateHash.
    if (!succeeded(
            BCryptOpenAlgorithmProvider(hmac_.receive(), BCRYPT_SHA1_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        hmac_.reset();
}

bool CngAesProvider::deriveKey(std::string_view password, const unsigned char* salt, std::size_t saltSize,
                               unsigned iterations, unsigned char* out, std::size_t outSize) const
{
    if (!hmac_) return false;
    // Password and salt are copied into writable buffers because the API takes non-const pointers;
    // the password copy is wiped afterwards.
    std::vector<unsigned char> secret(password.begin(), password.end());
    std::vector<unsigned char> saltCopy(salt, salt + saltSize);
    // An empty vector's data() may be null, so a one-byte dummy is passed with a length of zero
    // instead.
    unsigned char none = 0;
    const NTSTATUS status =
        BCryptDeriveKeyPBKDF2(hmac_.get(), secret.empty() ? &none : secret.data(), static_cast<ULONG>(secret.size()),
                              saltCopy.empty() ? &none : saltCopy.data(), static_cast<ULONG>(saltCopy.size()),
                              iterations, out, static_cast<ULONG>(outSize), 0);
    SecureZeroMemory(secret.data(), secret.size());
    return succeeded(status);
}

std::unique_ptr<zipfmt::AesBlocks> CngAesProvider::aes(const unsigned char* key, std::size_t keySize) const
{
    if (!aes_) return nullptr;
    BcryptKey handle;
    if (!succeeded(BCryptGenerateSymmetricKey(aes_.get(), handle.receive(), nullptr, 0, const_cast<unsigned char*>(key),
                                              static_cast<ULONG>(keySize), 0)))
        return nullptr;
    return std::make_unique<CngAesBlocks>(std::move(handle));
}

std::unique_ptr<zipfmt::Sha1Mac> CngAesProvider::hmacSha1(const unsigned char* key, std::size_t keySize) const
{
    if (!hmac_) return nullptr;
    BcryptHash handle;
    if (!succeeded(BCryptCreateHash(hmac_.get(), handle.receive(), nullptr, 0, const_cast<unsigned char*>(key),
                                    static_cast<ULONG>(keySize), 0)))
        return nullptr;
    return std::make_unique<CngSha1Mac>(std::move(handle));
}

bool CngAesProvider::random(unsigned char* out, std::size_t n) const
{
    // A null algorithm handle together with the system-preferred flag uses the default generator,
    // so no provider is needed.
    return succeeded(BCryptGenRandom(nullptr, out, static_cast<ULONG>(n), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

} // namespace ziplib
