// The machine's network identity: the adapter address through NetBIOS and the
// local IPv4 addresses.
#pragma once

#include <string>

// "00-1A-2B-3C-4D-5E", or the empty text when no adapter answers.
std::string I_GetMacAddress();

// One IPv4 address of the local host (the last the resolver lists), or empty.
std::string I_GetLocalIP();

// Every IPv4 address of the local host in the resolver's order, joined by ", ".
// Goes through the socket layer and lets its ESocketException pass.
std::string I_GetLocalIPList();
