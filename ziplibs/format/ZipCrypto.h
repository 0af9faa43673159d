// The traditional PKWARE encryption of ZIP entries: a 12-byte header whose last
// byte checks the password, then every byte of the entry's data. Weak by today's
// standards, but what every ZIP reader can open with a password.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zipfmt {

class ZipCryptoKeys {
public:
    explicit ZipCryptoKeys(std::string_view password);
    ZipCryptoKeys(const ZipCryptoKeys&) = default;
    ZipCryptoKeys& operator=(const ZipCryptoKeys&) = default;
    // The keys stand for the password: wiped like it.
    ~ZipCryptoKeys();

    void encrypt(unsigned char* data, std::size_t n);
    void decrypt(unsigned char* data, std::size_t n);

private:
    unsigned char streamByte() const
    {
        const std::uint32_t t = (key2_ | 2) & 0xFFFF;
        return static_cast<unsigned char>((t * (t ^ 1)) >> 8);
    }
    void update(unsigned char plain);

    std::uint32_t key0_ = 0x12345678;
    std::uint32_t key1_ = 0x23456789;
    std::uint32_t key2_ = 0x34567890;
};

// The check byte the last header byte must hold: the CRC's top byte, or the
// time's top byte for an entry whose sizes follow its data.
inline unsigned char PasswordCheckByte(std::uint16_t flags, std::uint32_t crc, std::uint16_t dosTime)
{
    return (flags & 0x0008) ? static_cast<unsigned char>(dosTime >> 8) : static_cast<unsigned char>(crc >> 24);
}

} // namespace zipfmt
