// A socket that closes itself, and the socket library started for as long as
// an object lives. Include this before <windows.h>: the library's header must
// come first.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "platform/UniqueResource.h"

struct SocketTraits {
    using Handle = SOCKET;
    static constexpr Handle empty() { return INVALID_SOCKET; }
    static bool valid(Handle socket) { return socket != INVALID_SOCKET; }
    static bool free(Handle socket) { return closesocket(socket) == 0; }
};
using UniqueSocket = UniqueResource<SocketTraits>;

// WSAStartup with the given version; WSACleanup on destruction when it succeeded.
class WinsockSession {
public:
    explicit WinsockSession(WORD version) : started_(WSAStartup(version, &data_) == 0) {}
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    ~WinsockSession()
    {
        if (started_) WSACleanup();
    }
    bool started() const { return started_; }
    const WSADATA& data() const { return data_; }

private:
    WSADATA data_{};
    bool started_;
};
