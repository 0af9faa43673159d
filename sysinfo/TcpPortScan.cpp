#include "sysinfo/TcpPortScan.h"

#include "platform/Socket.h"

#include <algorithm>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
// How often a wait looks whether it should stop.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

enum class State { Pending, Open, Closed };

struct Attempt {
    UniqueSocket socket;
    State state = State::Closed;
};

// Starts a non-blocking connection; it may be decided at once (loopback does that).
Attempt startAttempt(unsigned long address, std::uint16_t port)
{
    Attempt attempt;
    if (address == INADDR_ANY || address == INADDR_NONE) return attempt;
    attempt.socket.reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!attempt.socket.valid()) return attempt;
    u_long nonBlocking = 1;
    if (ioctlsocket(attempt.socket.get(), FIONBIO, &nonBlocking) != 0) {
        attempt.socket.reset();
        return attempt;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (connect(attempt.socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        attempt.state = State::Open;
        attempt.socket.reset();
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        attempt.state = State::Pending;
    } else {
        attempt.socket.reset();
    }
    return attempt;
}

// A refused connection shows in the exception set on Windows; some systems put
// it in the write set with the error pending, so a writable socket is open only
// without a pending error.
State settled(SOCKET socket, bool writable, bool failed)
{
    if (failed) return State::Closed;
    if (!writable) return State::Pending;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) return State::Closed;
    return error == 0 ? State::Open : State::Closed;
}

// One batch of at most FD_SETSIZE ports; First is the index of its first port in the caller's list.
bool probeBatch(unsigned long address, const std::vector<std::uint16_t>& ports, size_t first, size_t count,
                std::chrono::milliseconds timeout, const std::stop_token& stop, const PortAnswer& answer)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::vector<Attempt> attempts;
    attempts.reserve(count);
    for (size_t i = 0; i < count; ++i) attempts.push_back(startAttempt(address, ports[first + i]));

    size_t next = 0; // the first attempt not yet reported
    for (;;) {
        while (next < count && attempts[next].state != State::Pending) {
            if (stop.stop_requested()) return false;
            answer(first + next, attempts[next].state == State::Open);
            ++next;
        }
        if (next == count) return true;
        if (stop.stop_requested()) return false;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            for (size_t i = next; i < count; ++i)
                if (attempts[i].state == State::Pending) attempts[i].state = State::Closed;
            continue;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        for (size_t i = next; i < count; ++i) {
            if (attempts[i].state != State::Pending) continue;
            FD_SET(attempts[i].socket.get(), &writable);
            FD_SET(attempts[i].socket.get(), &failed);
        }
        const auto wait = std::min<Clock::duration>(deadline - now, kStopPoll);
        const auto waitUs = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
        timeval limit{static_cast<long>(waitUs / 1000000), static_cast<long>(waitUs % 1000000)};
        if (select(0, nullptr, &writable, &failed, &limit) == SOCKET_ERROR) {
            // Nothing can be waited for any more: what has not answered counts as closed.
            for (size_t i = next; i < count; ++i) attempts[i].state = State::Closed;
            continue;
        }
        for (size_t i = next; i < count; ++i) {
            Attempt& attempt = attempts[i];
            if (attempt.state != State::Pending) continue;
            const SOCKET s = attempt.socket.get();
            attempt.state = settled(s, FD_ISSET(s, &writable) != 0, FD_ISSET(s, &failed) != 0);
            if (attempt.state != State::Pending) attempt.socket.reset();
        }
    }
}

} // namespace

SocketLibrary::SocketLibrary() : session_(std::make_unique<WinsockSession>(MAKEWORD(2, 0)))
{
    if (!session_->started()) return;
    const WSADATA& data = session_->data();
    description_.assign(data.szDescription, strnlen(data.szDescription, sizeof data.szDescription));
    systemStatus_.assign(data.szSystemStatus, strnlen(data.szSystemStatus, sizeof data.szSystemStatus));
}

SocketLibrary::~SocketLibrary() = default;

bool SocketLibrary::started() const { return session_->started(); }

bool ProbeTcpPorts(const std::string& address, const std::vector<std::uint16_t>& ports,
                   std::chrono::milliseconds timeout, std::stop_token stop, const PortAnswer& answer)
{
    const WinsockSession session(MAKEWORD(2, 0));
    const unsigned long target = session.started() ? inet_addr(address.c_str()) : INADDR_NONE;
    for (size_t first = 0; first < ports.size(); first += FD_SETSIZE) {
        const size_t count = std::min<size_t>(FD_SETSIZE, ports.size() - first);
        if (!probeBatch(target, ports, first, count, timeout, stop, answer)) return false;
    }
    return true;
}
