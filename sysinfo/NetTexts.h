// Texts of the network identity probes. Pure code: no Windows headers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using AdapterAddress = std::array<uint8_t, 6>;

// "00-1A-2B-3C-4D-5E": two upper-case hex digits a byte, in byte order.
std::string MacAddressText(const AdapterAddress& address);

// The address of the first adapter that reports a real one: the adapters are
// asked in order (LANA 0 alone when none is listed), and one whose status query
// fails or gives only zeros does not hide the next. All zeros when that is all
// there is; empty when no adapter answers.
std::string FirstAdapterAddressText(const std::vector<uint8_t>& lanas,
                                    const std::function<std::optional<AdapterAddress>(uint8_t lana)>& status);

// Texts joined with ", " between neighbours.
std::string JoinAddressList(const std::vector<std::string>& addresses);
