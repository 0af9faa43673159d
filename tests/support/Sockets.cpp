#include "tests/support/Sockets.h"

#include "platform/Socket.h"

namespace fixtures {

namespace {

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address are put into network byte order.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::uint16_t boundPort(SOCKET socket)
{
    sockaddr_in address{};
    int length = sizeof address;
    // 0 on failure, which valid() treats as a listener that failed.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// Waits for a connect started without blocking: true when it neither succeeded nor failed within TimeoutMs.
bool unanswered(SOCKET socket, unsigned timeoutMs)
{
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    // Milliseconds are split into seconds and microseconds: 1500 gives {1, 500000}.
    timeval limit{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000 * 1000)};
    // select returns 0 only when neither set fired before the limit.
    return select(0, nullptr, &writable, &failed, &limit) == 0;
}

} // namespace

LoopbackListener::LoopbackListener(std::uint16_t port, int backlog) : socket_(INVALID_SOCKET)
{
    WSADATA data;
    // Each listener makes its own WSAStartup call, paired with WSACleanup in the destructor.
    winsock_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    if (!winsock_) return;
    UniqueSocket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const sockaddr_in address = loopback(port);
    if (!listener.valid() || bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.get(), backlog) != 0)
        return;
    port_ = boundPort(listener.get());
    // Ownership moves out only after listen succeeded. On any earlier failure, UniqueSocket closes
    // the socket and port_ stays 0.
    socket_ = listener.release();
}

LoopbackListener::~LoopbackListener()
{
    UniqueSocket(static_cast<SOCKET>(socket_)).reset();
    if (winsock_) WSACleanup();
}

bool LoopbackListener::acceptClosedByPeer(unsigned timeoutMs) const
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(static_cast<SOCKET>(socket_), &readable);
    timeval limit{static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000 * 1000)};
    // No connection within the limit gives false.
    if (select(0, &readable, nullptr, nullptr, &limit) <= 0) return false;
    const UniqueSocket connection(accept(static_cast<SOCKET>(socket_), nullptr, nullptr));
    if (!connection.valid()) return false;
    // The peer's close reads as the end of the data, at once.
    FD_ZERO(&readable);
    FD_SET(connection.get(), &readable);
    if (select(0, &readable, nullptr, nullptr, &limit) <= 0) return false;
    char byte;
    // recv returning 0 means the peer closed the connection in order, with nothing sent.
    return recv(connection.get(), &byte, 1, 0) == 0;
}

int LoopbackListener::acceptWaiting() const
{
    int count = 0;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(static_cast<SOCKET>(socket_), &readable);
        timeval now{0, 0};
        // A zero limit only polls, so the loop stops at the first empty queue.
        if (select(0, &readable, nullptr, nullptr, &now) <= 0) return count;
        const UniqueSocket connection(accept(static_cast<SOCKET>(socket_), nullptr, nullptr));
        if (!connection.valid()) return count;
        ++count;
    }
}

DroppingListener::DroppingListener(std::uint16_t port) : listener_(port, 0)
{
    if (!listener_.valid()) return;
    // Connections nobody accepts fill the queue; the first that stays
    // unanswered shows the system now drops requests to this port.
    for (int i = 0; i < 64 && !dropping_; ++i) {
        UniqueSocket filler(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        if (!filler.valid()) return;
        u_long nonBlocking = 1;
        ioctlsocket(filler.get(), FIONBIO, &nonBlocking);
        const sockaddr_in address = loopback(listener_.port());
        connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        dropping_ = unanswered(filler.get(), 300);
        // Fillers stay open until the destructor, so their queued requests keep the queue full.
        fillers_.push_back(filler.release());
    }
}

DroppingListener::~DroppingListener()
{
    for (std::uintptr_t filler : fillers_) UniqueSocket(static_cast<SOCKET>(filler)).reset();
}

std::uint16_t ClosedLoopbackPort()
{
    // The listener is destroyed on return, which frees the port again.
    const LoopbackListener bound(0);
    return bound.port();
}

} // namespace fixtures
