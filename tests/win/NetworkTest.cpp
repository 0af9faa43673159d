// Network identity and the socket probes against wine's real stack, on
// loopback only: a listener the test opens on 127.0.0.1, a port closed there.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>

#include "sysinfo/NetworkInfo.h"
#include "sysinfo/TcpProbe.h"
#include "sysinfo/WSocket.h"

namespace {

// A TCP listener on 127.0.0.1 at a port the system chooses.
class LoopbackListener {
public:
    LoopbackListener()
    {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket_, 64);
        int length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener()
    {
        closesocket(socket_);
        if (started_) WSACleanup();
    }
    unsigned port() const { return port_; }

    // Accepts what is waiting; the accepted sockets tell whether the caller closed its end.
    std::vector<SOCKET> acceptWaiting() const
    {
        std::vector<SOCKET> accepted;
        for (;;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(socket_, &set);
            timeval none{0, 0};
            if (select(0, &set, nullptr, nullptr, &none) != 1) break;
            accepted.push_back(accept(socket_, nullptr, nullptr));
        }
        return accepted;
    }

private:
    bool started_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    unsigned port_ = 0;
};

// A loopback port with nothing listening: one the system gave and took back.
unsigned closedLoopbackPort()
{
    LoopbackListener listener;
    return listener.port();
}

// Ends every start-up of Windows Sockets in this process; how many there were.
// Called first to begin from none, then to count what the code under test left.
int drainWinsockStarts()
{
    int count = 0;
    while (count < 1000 && WSACleanup() == 0) ++count;
    return count;
}

TEST(ResolveHostIP, DottedAddressAndUnknownName)
{
    EXPECT_EQ(I_ResolveHostIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(I_ResolveHostIP("127.1.2.3"), "127.1.2.3");
    EXPECT_EQ(I_ResolveHostIP("no-such-host.invalid"), "0.0.0.0");
    // An empty name asks for this machine: still one dotted address, or the failure text.
    EXPECT_TRUE(std::regex_match(I_ResolveHostIP(""), std::regex("[0-9]{1,3}(\\.[0-9]{1,3}){3}")))
        << I_ResolveHostIP("");
}

TEST(TcpPortOpen, ListeningClosedAndHighPorts)
{
    const unsigned closed = closedLoopbackPort();
    LoopbackListener listener;
    ASSERT_NE(listener.port(), 0u);
    EXPECT_TRUE(I_TcpPortOpen(listener.port(), "127.0.0.1"));
    EXPECT_FALSE(I_TcpPortOpen(closed, "127.0.0.1"));
    // Only the low 16 bits name the port.
    EXPECT_TRUE(I_TcpPortOpen(listener.port() + 65536, "127.0.0.1"));
    EXPECT_TRUE(I_TcpPortOpen(listener.port() + 3 * 65536, "127.0.0.1"));
    // An unknown host resolves to 0.0.0.0: no connection, not even to this machine's listener.
    EXPECT_FALSE(I_TcpPortOpen(listener.port(), "no-such-host.invalid"));
}

TEST(TcpPortOpen, ClosesItsSocketAndBalancesStartupOnEveryPath)
{
    drainWinsockStarts();
    const unsigned closed = closedLoopbackPort();
    {
        LoopbackListener listener;
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(I_TcpPortOpen(listener.port(), "127.0.0.1"));
        // Every connection the probe made is closed at its end: the accepted sockets read end-of-stream.
        const std::vector<SOCKET> accepted = listener.acceptWaiting();
        EXPECT_EQ(accepted.size(), 40u);
        for (SOCKET s : accepted) {
            char byte;
            EXPECT_EQ(recv(s, &byte, 1, 0), 0) << "the probe's socket is still open";
            closesocket(s);
        }
    }
    const DWORD handlesBefore = [] {
        DWORD count = 0;
        GetProcessHandleCount(GetCurrentProcess(), &count);
        return count;
    }();
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(I_TcpPortOpen(closed, "127.0.0.1"));
        EXPECT_EQ(I_ResolveHostIP("127.0.0.1"), "127.0.0.1");
    }
    DWORD handlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
    EXPECT_LT(handlesAfter, handlesBefore + 20) << "sockets or handles leaked";
    EXPECT_EQ(drainWinsockStarts(), 0) << "a start-up without its clean-up";
}

TEST(LocalAddresses, IPv4TextsInTheResolversOrder)
{
    drainWinsockStarts();
    const std::regex address("[0-9]{1,3}(\\.[0-9]{1,3}){3}");
    const std::string local = I_GetLocalIP();
    EXPECT_TRUE(std::regex_match(local, address)) << local;
    const std::string list = I_GetLocalIPList();
    EXPECT_TRUE(std::regex_match(list, std::regex("[0-9.]+(, [0-9.]+)*"))) << list;
    // The single address is the last of the list.
    EXPECT_EQ(list.size() >= local.size() ? list.substr(list.size() - local.size()) : "", local);
    ASSERT_FALSE(HostAddressList().empty());
    for (const std::string& each : HostAddressList()) EXPECT_TRUE(std::regex_match(each, address)) << each;
    UnloadSocketLibrary();
    EXPECT_EQ(drainWinsockStarts(), 0) << "I_GetLocalIP cleans up its own start-up, the layer at its unload";
}

TEST(MacAddress, SixUpperCaseHexPairs)
{
    const std::string mac = I_GetMacAddress();
    EXPECT_TRUE(std::regex_match(mac, std::regex("[0-9A-F]{2}(-[0-9A-F]{2}){5}"))) << mac;
    EXPECT_NE(mac, "00-00-00-00-00-00");
}

TEST(SocketLayer, LoadsOnFirstUseCountsCallsAndUnloads)
{
    UnloadSocketLibrary();
    drainWinsockStarts();
    EXPECT_FALSE(SocketLibraryLoaded());
    EXPECT_EQ(LoadSocketProc(""), nullptr);
    EXPECT_TRUE(SocketLibraryLoaded());
    const FARPROC first = LoadSocketProc("gethostname");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadSocketProc("gethostname"), first);
    (void)I_GetLocalIPList();
    EXPECT_EQ(SocketLayerUsage(), 0) << "every call through the layer is counted back";
    UnloadSocketLibrary();
    EXPECT_FALSE(SocketLibraryLoaded());
    // Loading again after an unload works as the first time.
    EXPECT_FALSE(I_GetLocalIPList().empty());
    UnloadSocketLibrary();
    EXPECT_EQ(drainWinsockStarts(), 0) << "the layer's start-up is cleaned up at unload";
}

TEST(SocketLayer, MissingProcedureRaisesWithItsText)
{
    try {
        (void)LoadSocketProc("NoSuchSocketProcedure");
        FAIL() << "no exception";
    } catch (const ESocketException& error) {
        const std::string text = error.what();
        const std::string start = "Procedure NoSuchSocketProcedure not found in wsock32.dll - ";
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex(" \\(#127\\)$"))) << text;
    }
    UnloadSocketLibrary();
}

TEST(SocketLayer, ErrorTextCarriesTheCode)
{
    const std::string text = SocketErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(std::regex_match(text, std::regex(".+ \\(#2\\)"))) << text;
    EXPECT_GT(text.size(), std::string(" (#2)").size() + 3) << "the system's message comes first: " << text;
}

} // namespace
