/*
 * Formats adapter addresses and joins address lists. FirstAdapterAddressText tries adapters
 * through a caller-supplied status query, so the selection logic needs no NetBIOS.
 */
#include "sysinfo/NetTexts.h"

#include <cstdio>

std::string MacAddressText(const AdapterAddress& address)
{
    // 18 bytes: five "XX-" groups and a final "XX" make 17 characters, plus the terminator.
    char text[3 * 6];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", address[0], address[1], address[2], address[3],
                  address[4], address[5]);
    return text;
}

std::string FirstAdapterAddressText(const std::vector<uint8_t>& lanas,
                                    const std::function<std::optional<AdapterAddress>(uint8_t lana)>& status)
{
    static const std::string kZeros = MacAddressText(AdapterAddress{});
    // An empty adapter list still tries LANA 0.
    const std::vector<uint8_t> tried = lanas.empty() ? std::vector<uint8_t>{0} : lanas;
    std::string result;
    for (const uint8_t lana : tried) {
        const std::optional<AdapterAddress> address = status(lana);
        if (address) {
            const std::string text = MacAddressText(*address);
            if (text != kZeros) return text;
            // An all-zero answer is remembered, but a later non-zero one replaces it. If every
            // answer is zeros, the last one is returned; if none answers, the result is empty.
            result = text;
        }
    }
    return result;
}

std::string JoinAddressList(const std::vector<std::string>& addresses)
{
    std::string joined;
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += addresses[i];
    }
    return joined;
}
