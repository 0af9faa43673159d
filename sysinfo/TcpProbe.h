// Name resolution and a TCP connection test for one host and port.
#pragma once

#include <string>

// The dotted IPv4 address of Host (a name or a dotted address), or "0.0.0.0".
std::string I_ResolveHostIP(const std::string& host);

// True when a TCP connection to Port (its low 16 bits) on Host could be made.
// Blocks until the system answers; the socket is closed again on every path.
bool I_TcpPortOpen(unsigned port, const std::string& host);
