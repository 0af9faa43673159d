/*
 * Reads the adapter address and the local IPv4 addresses. The adapter address comes from NetBIOS:
 * the LANAs are listed, then each is reset and its status asked in turn. The single local address
 * comes from the Winsock resolver, and the full list comes from the socket layer.
 */
#include "sysinfo/NetworkInfo.h"

#include <winsock2.h>
#include <windows.h>
#include <nb30.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Socket.h"
#include "sysinfo/NetTexts.h"
#include "sysinfo/WSocket.h"

namespace {

constexpr UCHAR kStatusOk = NRC_GOODRET;
constexpr UCHAR kStatusBufferTooShort = NRC_BUFLEN; // the name table is cut, the address is there

UCHAR netbios(NCB& block) { return Netbios(&block); }

} // namespace

std::string I_GetMacAddress()
{
    LANA_ENUM lanas{};
    NCB block{};
    block.ncb_command = NCBENUM;
    block.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
    block.ncb_length = sizeof lanas;
    netbios(block);
    // The count the enumeration reports is clamped to the array's MAX_LANA + 1 entries, so a bad
    // length cannot read past it.
    const std::vector<uint8_t> listed(lanas.lana, lanas.lana + std::min<size_t>(lanas.length, MAX_LANA + 1));

    return FirstAdapterAddressText(listed, [](uint8_t lana) -> std::optional<AdapterAddress> {
        NCB reset{};
        reset.ncb_command = NCBRESET;
        reset.ncb_lana_num = lana;
        // The adapter is reset before its status query; the reset's return code is not checked.
        netbios(reset);

        // The first six bytes of the status are the adapter address.
        uint8_t status[60] = {};
        NCB query{};
        query.ncb_command = NCBASTAT;
        query.ncb_lana_num = lana;
        // "*" padded with spaces to the 16-byte NetBIOS name asks for the local adapter's own
        // status.
        std::memcpy(query.ncb_callname, "*               ", NCBNAMSZ);
        query.ncb_buffer = status;
        query.ncb_length = sizeof status;
        const UCHAR code = netbios(query);
        // NRC_BUFLEN still counts as success, because the 60-byte buffer always holds the first
        // six bytes.
        if (code != kStatusOk && code != kStatusBufferTooShort) return std::nullopt;
        AdapterAddress address;
        std::memcpy(address.data(), status, address.size());
        return address;
    });
}

std::string I_GetLocalIP()
{
    // Keeps a Winsock 1.1 session open for the whole lookup.
    const WinsockSession winsock(MAKEWORD(1, 1));
    char name[64] = {};
    // One byte less than the buffer is passed, so the zero-filled last byte stays a terminator.
    gethostname(name, sizeof name - 1);
    const hostent* host = gethostbyname(name);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4) return {};
    std::string result;
    // Each address overwrites the previous one, so the last address listed is returned.
    for (char** address = host->h_addr_list; *address; ++address) {
        in_addr value;
        std::memcpy(&value, *address, sizeof value);
        result = inet_ntoa(value);
    }
    return result;
}

std::string I_GetLocalIPList()
{
    RefreshHostAddressList();
    return JoinAddressList(HostAddressList());
}
