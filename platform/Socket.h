// A socket that closes itself, and the socket library started for as long as
// an object lives. Include this before <windows.h>: the library's header must
// come first.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <utility>

class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
    UniqueSocket(const UniqueSocket&) = delete;
    UniqueSocket& operator=(const UniqueSocket&) = delete;
    UniqueSocket(UniqueSocket&& other) noexcept : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.socket_, INVALID_SOCKET));
        return *this;
    }
    ~UniqueSocket() { reset(); }

    bool valid() const { return socket_ != INVALID_SOCKET; }
    SOCKET get() const { return socket_; }
    // Gives up ownership without closing.
    SOCKET release() { return std::exchange(socket_, INVALID_SOCKET); }
    void reset(SOCKET socket = INVALID_SOCKET)
    {
        if (valid()) closesocket(socket_);
        socket_ = socket;
    }

private:
    SOCKET socket_ = INVALID_SOCKET;
};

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
