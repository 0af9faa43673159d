// The TCP Port page of the real program against listeners on 127.0.0.1 that
// this test holds: ports that accept, ports that refuse, full listeners whose
// connection requests are dropped, names that do not resolve. The host field
// is always changed to a loopback host before a button is pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/ControlIds.h"
#include "sysinfo/TcpPortScan.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Sockets.h"

using gui::ProgramUnderTest;
using namespace fixtures;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::vector<std::string>>;

namespace {

constexpr int kTcpPage = 7;
// The program's time-out for one connection attempt.
constexpr long long kTimeoutMs = 3000;
// A name that never reaches a name server: a label longer than 63 characters cannot be asked for.
const std::string kUnresolvable = std::string(70, 'x') + ".invalid";

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The header row the program shows: the socket library's own texts, as this process gets them.
std::vector<std::string> libraryRow()
{
    const SocketLibrary library;
    return {library.description(), library.systemStatus()};
}

class TcpPortGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.main());
        program_.clickTab(kTcpPage);
    }

    void type(int id, const std::string& text)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(program_.control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                            10000, &result);
    }
    std::string info() { return program_.text(program_.control(ctl::eInfo)); }
    int testsEnded() const
    {
        return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(program_.main(), WININFO_TCP_TEST_COUNT_PROP)));
    }
    bool waitFor(const std::function<bool()>& condition, long long timeoutMs)
    {
        const Clock::time_point start = Clock::now();
        while (!condition()) {
            if (msSince(start) > timeoutMs) return false;
            Sleep(20);
        }
        return true;
    }
    bool waitForTestsEnded(int count, long long timeoutMs = 4 * kTimeoutMs)
    {
        return waitFor([&] { return testsEnded() >= count; }, timeoutMs);
    }
    // How long the window takes to answer a message: short while a test runs.
    long long answerTimeMs()
    {
        const Clock::time_point start = Clock::now();
        program_.sync();
        return msSince(start);
    }
    bool enabled(int id) { return IsWindowEnabled(program_.control(id)) != FALSE; }

    ProgramUnderTest program_{ProgramExe()};
};

TEST_F(TcpPortGui, GoShowsTheLibraryTheAddressAndThePortAsTyped)
{
    const LoopbackListener open;
    ASSERT_TRUE(open.valid());
    const std::uint16_t closed = ClosedLoopbackPort();
    const std::string openPort = std::to_string(open.port());
    const struct {
        std::string host;
        std::string port;
        const char* address;
        const char* remark;
    } cases[] = {
        {"127.0.0.1", openPort, "127.0.0.1", "Opened"},
        {"127.0.0.1", std::to_string(closed), "127.0.0.1", "-"},
        {"localhost", openPort, "127.0.0.1", "Opened"},
        // Only the low 16 bits count; the row keeps the text as typed.
        {"127.0.0.1", std::to_string(65536 + open.port()), "127.0.0.1", "Opened"},
        {"127.0.0.1", "http", "127.0.0.1", "-"},
        {"127.0.0.1", "", "127.0.0.1", "-"},
        // Not tried as this machine, though something listens here on that port.
        {kUnresolvable, openPort, "0.0.0.0", "-"},
    };
    EXPECT_EQ(info(), "...");
    int ended = 0;
    for (const auto& c : cases) {
        type(ctl::eTCP_IP, c.host);
        type(ctl::eTCP_Port, c.port);
        program_.clickButton(ctl::Button4);
        ASSERT_TRUE(waitForTestsEnded(++ended)) << c.host << ":" << c.port;
        program_.sync();
        const Rows expected = {libraryRow(), {"IP", c.address}, {"Port " + c.port, c.remark}};
        EXPECT_EQ(program_.rows(ctl::ListView_TCPInfo), expected) << c.host << ":" << c.port;
        EXPECT_EQ(info(), "...") << "Go leaves the progress label as it was";
        EXPECT_TRUE(enabled(ctl::Button4) && enabled(ctl::Button5));
    }
    gui::expectNoBox(program_);
}

TEST_F(TcpPortGui, GoOnADroppedRequestEndsAtTheTimeOutAndTheWindowStaysResponsive)
{
    const DroppingListener full;
    ASSERT_TRUE(full.dropping()) << "the listener's queue did not fill";
    type(ctl::eTCP_IP, "127.0.0.1");
    type(ctl::eTCP_Port, std::to_string(full.port()));
    const Clock::time_point start = Clock::now();
    program_.clickButton(ctl::Button4);
    ASSERT_TRUE(waitFor([&] { return program_.rows(ctl::ListView_TCPInfo).size() == 2; }, kTimeoutMs));
    EXPECT_LT(answerTimeMs(), 500) << "the window waits for no connection";
    EXPECT_FALSE(enabled(ctl::Button4)) << "a running test shows on its buttons";
    EXPECT_FALSE(enabled(ctl::Button5));
    ASSERT_TRUE(waitForTestsEnded(1));
    const long long took = msSince(start);
    EXPECT_GE(took, kTimeoutMs - 200);
    EXPECT_LT(took, kTimeoutMs + 2000);
    program_.sync();
    const Rows rows = program_.rows(ctl::ListView_TCPInfo);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Port " + std::to_string(full.port()), "-"}));
    EXPECT_TRUE(enabled(ctl::Button4) && enabled(ctl::Button5));
}

// The common ports this test holds: some accept, two drop every request, the rest refuse.
struct CommonPortListeners {
    LoopbackListener ftp{21}, http{80}, https{443}, mssql{1433};
    DroppingListener smtp{25}, rdp{3389};

    bool ready() const
    {
        return ftp.valid() && http.valid() && https.valid() && mssql.valid() && smtp.dropping() && rdp.dropping();
    }
};

const Rows kCommonRows = {
    {"FTP 21", "Opened"},  {"SSH/FTP 22", "-"}, {"TELNET 23", "-"},       {"SMTP 25", "-"},        {"DNS 53", "-"},
    {"HTTP 80", "Opened"}, {"POP3 110", "-"},   {"IMAP 143", "-"},        {"HTTPS 443", "Opened"}, {"SMTP 587", "-"},
    {"RDP 3389", "-"},     {"MSSQL 135", "-"},  {"MSSQL 1433", "Opened"}, {"MSSQL 1434", "-"},
};

TEST_F(TcpPortGui, CommonPortsComeInTableOrderWithinOneTimeOut)
{
    const CommonPortListeners listeners;
    ASSERT_TRUE(listeners.ready()) << "a common port of 127.0.0.1 is held by another program";
    type(ctl::eTCP_IP, "127.0.0.1");
    const Clock::time_point start = Clock::now();
    program_.clickButton(ctl::Button5);

    // The rows stop before the first port whose request was dropped, and the label names it.
    ASSERT_TRUE(waitFor([&] { return info() == "Scanning SMTP 25...Please Wait"; }, kTimeoutMs));
    Rows rows = program_.rows(ctl::ListView_TCPInfo);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"IP", "127.0.0.1"}));
    EXPECT_EQ(Rows(rows.begin() + 2, rows.end()), Rows(kCommonRows.begin(), kCommonRows.begin() + 3));
    EXPECT_LT(answerTimeMs(), 500) << "the window waits for no connection";
    program_.screenshot("tcp-port-common-running");

    // Presses while the test runs are refused; a Refresh fills the other pages and leaves this list alone.
    program_.command(ctl::Button5);
    program_.command(ctl::Button4);
    program_.clickButton(ctl::Button5);
    program_.clickButton(ctl::bRefresh);
    ASSERT_TRUE(program_.waitForFillCount(2));

    const gui::MessageBoxInfo box = program_.waitForMessageBox("Information", 3 * kTimeoutMs);
    ASSERT_TRUE(box.window);
    const long long took = msSince(start);
    EXPECT_EQ(box.text, "Completed !");
    EXPECT_LT(took, 2 * kTimeoutMs) << "one time-out for the test, not one per dropped port";
    rows = program_.rows(ctl::ListView_TCPInfo);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0], libraryRow());
    EXPECT_EQ(rows[1], (std::vector<std::string>{"IP", "127.0.0.1"}));
    EXPECT_EQ(Rows(rows.begin() + 2, rows.end()), kCommonRows);
    EXPECT_EQ(info(), "Completed");
    program_.answer(box, IDOK);
    ASSERT_TRUE(waitForTestsEnded(1));
    gui::expectNoBox(program_);
    EXPECT_EQ(testsEnded(), 1) << "no second test ran";
    // A press that restarted the test, or a Go that ran beside it, would have tried these again.
    EXPECT_EQ(listeners.ftp.acceptWaiting(), 1) << "port 21 was tried more than once";
    EXPECT_EQ(listeners.http.acceptWaiting(), 1) << "port 80 was tried more than once";
    EXPECT_EQ(program_.rows(ctl::ListView_TCPInfo).size(), 16u);
    program_.screenshot("tcp-port-common-ports");

    // A host that does not resolve: every port "-", though 127.0.0.1 has listeners.
    type(ctl::eTCP_IP, kUnresolvable);
    program_.clickButton(ctl::Button5);
    gui::expectBox(program_, "Information", "Completed !", IDOK);
    ASSERT_TRUE(waitForTestsEnded(2));
    rows = program_.rows(ctl::ListView_TCPInfo);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"IP", "0.0.0.0"}));
    for (size_t i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], kCommonRows[i - 2][0]);
        EXPECT_EQ(rows[i][1], "-") << rows[i][0];
    }
}

TEST_F(TcpPortGui, ClosingTheWindowDuringATestEndsIt)
{
    const DroppingListener ftp(21);
    ASSERT_TRUE(ftp.dropping()) << "port 21 of 127.0.0.1 is held by another program";
    type(ctl::eTCP_IP, "127.0.0.1");
    program_.clickButton(ctl::Button5);
    ASSERT_TRUE(waitFor([&] { return info() == "Scanning FTP 21...Please Wait"; }, kTimeoutMs));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(program_.close(), 0);
    EXPECT_LT(msSince(start), kTimeoutMs) << "closing waits for no connection";
}

} // namespace
