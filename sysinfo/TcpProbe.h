// Name resolution and a plain TCP connection test. Both start and clean up the
// socket library themselves, never raise and keep nothing between calls.
#pragma once

#include <string>

// The dotted text of Host's first IPv4 address ("0.0.0.0" when it does not
// resolve); a dotted address gives itself back.
[[nodiscard]] std::string I_ResolveHostIP(const std::string& host);

// Whether a TCP connection to Host on Port can be made; only the low 16 bits of
// Port count. Blocks until the system accepts, refuses or gives up. A host that
// does not resolve is never tried: some systems take 0.0.0.0 for this machine.
[[nodiscard]] bool I_TcpPortOpen(unsigned port, const std::string& host);
