/*
 * Keeps the three 32-bit keys of the traditional ZIP cipher: the password's bytes set them, and
 * each byte encrypted or decrypted is xored with a keystream byte, then its plain value advances
 * the keys.
 */
#include "ziplibs/format/ZipCrypto.h"

#include "ziplibs/format/Secret.h"
#include "ziplibs/format/ZipRecords.h"

namespace zipfmt {

ZipCryptoKeys::ZipCryptoKeys(std::string_view password)
{
    for (char c : password) update(static_cast<unsigned char>(c));
}

ZipCryptoKeys::~ZipCryptoKeys()
{
    WipeBytes(&key0_, sizeof key0_);
    WipeBytes(&key1_, sizeof key1_);
    WipeBytes(&key2_, sizeof key2_);
}

void ZipCryptoKeys::update(unsigned char plain)
{
    key0_ = Crc32Byte(key0_, plain);
    key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
    key2_ = Crc32Byte(key2_, static_cast<unsigned char>(key1_ >> 24));
}

void ZipCryptoKeys::encrypt(unsigned char* data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char plain = data[i];
        data[i] = plain ^ streamByte();
        update(plain);
    }
}

void ZipCryptoKeys::decrypt(unsigned char* data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        data[i] ^= streamByte();
        // Updated with the byte after the xor, which is the plain byte, so decrypt stays in step
        // with encrypt.
        update(data[i]);
    }
}

} // namespace zipfmt
