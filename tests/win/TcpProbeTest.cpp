// Name resolution, the plain connection test and the parallel port probe,
// against real listeners on 127.0.0.1: accepting, full (requests dropped) and
// absent (refused).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sysinfo/TcpPortScan.h"
#include "sysinfo/TcpProbe.h"
#include "tests/support/Sockets.h"

using namespace fixtures;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A name that never reaches a name server: a label longer than 63 characters cannot be asked for.
const std::string kUnresolvable = std::string(70, 'x') + ".invalid";

// Measured on the steady clock, so changes to the wall clock cannot shift the timings.
long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(ResolveHostIP, AddressesNamesAndFailures)
{
    const struct {
        std::string host;
        const char* expected;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"127.4.5.6", "127.4.5.6"},
        {"localhost", "127.0.0.1"},
        {kUnresolvable, "0.0.0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(I_ResolveHostIP(c.host), c.expected) << c.host;
}

TEST(TcpPortOpen, AListenerIsOpenAndTheProbeClosesItsConnection)
{
    const LoopbackListener listener;
    ASSERT_TRUE(listener.valid());
    EXPECT_TRUE(I_TcpPortOpen(listener.port(), "127.0.0.1"));
    // The listener accepts the probe's connection and waits up to 2000 ms for the peer to close
    // it, so a probe that left its socket open fails here.
    EXPECT_TRUE(listener.acceptClosedByPeer(2000)) << "the probe's socket stayed open";
    EXPECT_TRUE(I_TcpPortOpen(listener.port(), "localhost"));
}

TEST(TcpPortOpen, ARefusedPortIsClosed) { EXPECT_FALSE(I_TcpPortOpen(ClosedLoopbackPort(), "127.0.0.1")); }

// Only the low 16 bits of the port are used: both 0x10000 + p and 0x7FFF0000 + p reach port p.
TEST(TcpPortOpen, OnlyTheLow16BitsOfThePortCount)
{
    const LoopbackListener listener;
    ASSERT_TRUE(listener.valid());
    EXPECT_TRUE(I_TcpPortOpen(0x10000u + listener.port(), "127.0.0.1"));
    EXPECT_TRUE(I_TcpPortOpen(0x7FFF0000u + listener.port(), "127.0.0.1"));
}

// Wine (like Linux) takes a connection to 0.0.0.0 for one to this machine.
TEST(TcpPortOpen, AHostThatDoesNotResolveIsNotTriedAsThisMachine)
{
    const LoopbackListener listener;
    ASSERT_TRUE(listener.valid());
    EXPECT_FALSE(I_TcpPortOpen(listener.port(), kUnresolvable));
    EXPECT_FALSE(I_TcpPortOpen(listener.port(), "0.0.0.0"));
}

TEST(SocketLibrary, StartsAndDescribesItself)
{
    const SocketLibrary library;
    ASSERT_TRUE(library.started());
    EXPECT_FALSE(library.description().empty());
}

// What a probe reported, and when.
struct Answers {
    // Parallel vectors with one entry per answer, in the order the answers arrived. Index i in
    // each vector describes the same callback.
    std::vector<size_t> order;
    std::vector<bool> open;
    std::vector<long long> atMs;
    Clock::time_point start = Clock::now();

    // The callback captures this, so the Answers object must outlive the ProbeTcpPorts call; each
    // test keeps it on the stack around that call.
    PortAnswer sink()
    {
        return [this](size_t index, bool result) {
            order.push_back(index);
            open.push_back(result);
            atMs.push_back(msSince(start));
        };
    }
    // Returns 0 to count-1, the order expected when answers arrive in list order; for example,
    // upTo(3) is {0, 1, 2}.
    static std::vector<size_t> upTo(size_t count)
    {
        std::vector<size_t> indices;
        for (size_t i = 0; i < count; ++i) indices.push_back(i);
        return indices;
    }
};

TEST(ProbeTcpPorts, AcceptedAndRefusedPortsAnswerAtOnceInListOrder)
{
    const LoopbackListener first, second;
    ASSERT_TRUE(first.valid() && second.valid());
    const std::uint16_t closed = ClosedLoopbackPort();
    Answers answers;
    // The empty braces pass a stop token that never stops. Port 0 and the refused port both answer
    // false, and the repeated closed port gets its own answer at each position.
    ASSERT_TRUE(ProbeTcpPorts("127.0.0.1", {closed, first.port(), closed, second.port(), 0}, 10s, {}, answers.sink()));
    EXPECT_EQ(answers.order, Answers::upTo(5));
    EXPECT_EQ(answers.open, (std::vector<bool>{false, true, false, true, false}));
    // A refusal is seen when it comes, not at the time-out.
    EXPECT_LT(msSince(answers.start), 1000);
}

// Answers are delivered in list order. The refused port after the dropped request is already known
// but is held until the 800 ms time-out: index 0 answers before 400 ms, index 1 at 750 ms or
// later, and index 2 no earlier than index 1.
TEST(ProbeTcpPorts, LaterAnswersWaitForAnEarlierDroppedRequest)
{
    const DroppingListener full;
    ASSERT_TRUE(full.dropping()) << "the listener's queue did not fill";
    const LoopbackListener open;
    ASSERT_TRUE(open.valid());
    const std::uint16_t closed = ClosedLoopbackPort();
    Answers answers;
    ASSERT_TRUE(ProbeTcpPorts("127.0.0.1", {open.port(), full.port(), closed, open.port()}, 800ms, {}, answers.sink()));
    EXPECT_EQ(answers.order, Answers::upTo(4));
    EXPECT_EQ(answers.open, (std::vector<bool>{true, false, false, true}));
    ASSERT_EQ(answers.atMs.size(), 4u);
    EXPECT_LT(answers.atMs[0], 400) << "the first port need not wait";
    EXPECT_GE(answers.atMs[1], 750) << "the dropped request counts as closed only at the time-out";
    EXPECT_GE(answers.atMs[2], answers.atMs[1]);
}

// Eighteen ports, twelve of them dropped. If each dropped port waited 700 ms on its own, the run
// would take about 8.4 s; a shared time-out keeps it between 650 and 1400 ms.
TEST(ProbeTcpPorts, ManyDroppedRequestsShareOneTimeOut)
{
    const DroppingListener first, second;
    ASSERT_TRUE(first.dropping() && second.dropping());
    const LoopbackListener open;
    ASSERT_TRUE(open.valid());
    std::vector<std::uint16_t> ports;
    for (int i = 0; i < 6; ++i) {
        ports.push_back(first.port());
        ports.push_back(open.port());
        ports.push_back(second.port());
    }
    Answers answers;
    ASSERT_TRUE(ProbeTcpPorts("127.0.0.1", ports, 700ms, {}, answers.sink()));
    EXPECT_EQ(answers.order, Answers::upTo(ports.size()));
    // The open listener sits at every third position starting from 1.
    for (size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(answers.open[i], i % 3 == 1) << i;
    const long long total = msSince(answers.start);
    EXPECT_GE(total, 650);
    EXPECT_LT(total, 1400) << "one time-out for all, not one per port";
}

TEST(ProbeTcpPorts, MorePortsThanOneWaitCanWatch)
{
    const LoopbackListener open;
    ASSERT_TRUE(open.valid());
    const std::uint16_t closed = ClosedLoopbackPort();
    std::vector<std::uint16_t> ports;
    // 150 ports, with even positions refused and odd positions open; every answer must still
    // arrive in list order.
    for (int i = 0; i < 150; ++i) ports.push_back(i % 2 ? open.port() : closed);
    Answers answers;
    ASSERT_TRUE(ProbeTcpPorts("127.0.0.1", ports, 5s, {}, answers.sink()));
    EXPECT_EQ(answers.order, Answers::upTo(ports.size()));
    for (size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(answers.open[i], i % 2 == 1) << i;
}

// The stop arrives after 300 ms, while index 1 is waiting on the dropped request under a 20 s
// time-out. Only index 0 has answered by then, the call returns false, and it ends far short of
// the time-out.
TEST(ProbeTcpPorts, AStopEndsTheWaitWithoutFurtherAnswers)
{
    const DroppingListener full;
    ASSERT_TRUE(full.dropping());
    const LoopbackListener open;
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    Answers answers;
    const bool finished =
        ProbeTcpPorts("127.0.0.1", {open.port(), full.port(), open.port()}, 20s, stop.get_token(), answers.sink());
    const long long took = msSince(answers.start);
    // Joined before the checks, so the thread never outlives the stop source it uses.
    stopper.join();
    EXPECT_FALSE(finished);
    EXPECT_EQ(answers.order, std::vector<size_t>{0});
    EXPECT_LT(took, 1500);
}

// Each address answers false once and the call still returns true. Even "localhost" answers closed
// here, although I_TcpPortOpen accepts it.
TEST(ProbeTcpPorts, NoAddressIsNeverTried)
{
    const LoopbackListener listener;
    ASSERT_TRUE(listener.valid());
    for (const char* address : {"0.0.0.0", "", "not an address", "localhost"}) {
        Answers answers;
        ASSERT_TRUE(ProbeTcpPorts(address, {listener.port()}, 2s, {}, answers.sink()));
        EXPECT_EQ(answers.open, std::vector<bool>{false}) << address;
    }
}

} // namespace
