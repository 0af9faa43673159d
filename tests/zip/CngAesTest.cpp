// The system's cryptography behind the AES entries, against published test
// vectors: PBKDF2-HMAC-SHA1 (RFC 6070), AES-256 (FIPS-197), HMAC-SHA1 (RFC 2202).
#include <gtest/gtest.h>

#include <string>

#include "ziplibs/CngAes.h"

namespace {

std::string hex(const unsigned char* p, std::size_t n)
{
    // Lower-case digits, high nibble first, the spelling the expected vectors use.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

TEST(CngAes, PrimitivesGiveThePublishedVectors)
{
    const ziplib::CngAesProvider cng;
    ASSERT_TRUE(cng.ready());

    const unsigned char salt[] = {'s', 'a', 'l', 't'};
    const struct {
        unsigned iterations;
        const char* expected;
    } pbkdf2[] = {
        {1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {4096, "4b007901b765489abead49d926f721d065a429c1"},
    };
    for (const auto& v : pbkdf2) {
        unsigned char key[20];
        // A 20-byte key from "password" and "salt" at each iteration count.
        ASSERT_TRUE(cng.deriveKey("password", salt, sizeof salt, v.iterations, key, sizeof key));
        EXPECT_EQ(hex(key, sizeof key), v.expected) << v.iterations << " iterations";
    }

    unsigned char aesKey[32];
    // The key bytes run 0 to 31.
    for (int i = 0; i < 32; ++i) aesKey[i] = static_cast<unsigned char>(i);
    const auto aes = cng.aes(aesKey, sizeof aesKey);
    ASSERT_TRUE(aes);
    unsigned char blocks[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // Copies the first 16-byte block into the second half, so one call encrypts two equal blocks.
    std::copy(blocks, blocks + 16, blocks + 16);
    ASSERT_TRUE(aes->encrypt(blocks, 2));
    EXPECT_EQ(hex(blocks, 16), "8ea2b7ca516745bfeafc49904b496089");
    EXPECT_EQ(hex(blocks + 16, 16), "8ea2b7ca516745bfeafc49904b496089"); // no chaining between blocks

    const unsigned char jefe[] = {'J', 'e', 'f', 'e'};
    const auto mac = cng.hmacSha1(jefe, sizeof jefe);
    ASSERT_TRUE(mac);
    const std::string text = "what do ya want for nothing?";
    // Fed in two pieces, as the entries' data arrive.
    ASSERT_TRUE(mac->update(reinterpret_cast<const unsigned char*>(text.data()), 10));
    // The second piece is the rest of the text, so the two calls cover all of it once.
    ASSERT_TRUE(mac->update(reinterpret_cast<const unsigned char*>(text.data()) + 10, text.size() - 10));
    unsigned char code[zipfmt::kSha1Size];
    ASSERT_TRUE(mac->finish(code));
    EXPECT_EQ(hex(code, sizeof code), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");

    unsigned char a[16] = {}, b[16] = {};
    // Two 16-byte draws must differ; equal draws would mean the generator returned fixed bytes.
    ASSERT_TRUE(cng.random(a, sizeof a) && cng.random(b, sizeof b));
    EXPECT_NE(hex(a, 16), hex(b, 16));
}

} // namespace
