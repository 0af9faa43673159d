// Loopback sockets for the port tests: a listener that accepts, a listener
// whose accept queue is full (the system then drops further connection
// requests, so attempts hang until their time-out) and a port nobody listens
// on. Everything is on 127.0.0.1 and closed by its owner.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

class LoopbackListener {
public:
    // Port 0: any free port. Check valid(): a port another program holds cannot be had.
    explicit LoopbackListener(std::uint16_t port = 0, int backlog = 0x7fffffff);
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener();

    bool valid() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }
    // Accepts one connection that waits (up to TimeoutMs) and gives what its
    // peer did: true when the peer had closed it without sending anything.
    bool acceptClosedByPeer(unsigned timeoutMs) const;
    // Accepts every connection that waits now and closes it again: how many there were.
    int acceptWaiting() const;

private:
    bool winsock_ = false;
    std::uintptr_t socket_;
    std::uint16_t port_ = 0;
};

class DroppingListener {
public:
    explicit DroppingListener(std::uint16_t port = 0);
    DroppingListener(const DroppingListener&) = delete;
    DroppingListener& operator=(const DroppingListener&) = delete;
    ~DroppingListener();

    // True once a connection request was seen to go unanswered.
    bool dropping() const { return dropping_; }
    std::uint16_t port() const { return listener_.port(); }

private:
    LoopbackListener listener_;
    std::vector<std::uintptr_t> fillers_;
    bool dropping_ = false;
};

// A loopback port with nothing listening: bound to any free port and closed again.
std::uint16_t ClosedLoopbackPort();

} // namespace fixtures
