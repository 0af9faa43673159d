// The TCP Port page's two tests: "Go" tries the typed port, "Test Common Ports"
// the table of common ports, all of them at once. The attempts run on a worker
// thread that the tester owns; the worker queues rows and progress texts and
// posts a message, and the window adds them to the page in the order of the
// table. One test at a time: a press while a test runs is refused.
#pragma once

#include <windows.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/RowList.h"

class TcpPortTester {
public:
    // Posted to the window when the worker has queued something for it.
    static constexpr UINT kQueuedMessage = WM_APP + 41;
    // How long a port may take to accept or refuse before it counts as closed.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};

    // Page holds the host and port fields, the two buttons and the progress
    // label; List is the page's list; Window receives kQueuedMessage.
    TcpPortTester(HWND window, HWND page, RowList& list, std::chrono::milliseconds timeout = kConnectTimeout);
    TcpPortTester(const TcpPortTester&) = delete;
    TcpPortTester& operator=(const TcpPortTester&) = delete;
    ~TcpPortTester();

    void Button4Click();
    void Button5Click();
    bool running() const { return running_; }
    int testsEnded() const { return testsEnded_; }

    // Takes what the worker queued; the window calls it for kQueuedMessage.
    void OnQueued();
    // Ends a running test where it stands and waits for its worker: for closing
    // the window, after which the page is not used.
    void Stop();

    struct Step {
        enum class Kind { Row, Info, Done };
        Kind kind = Kind::Row;
        std::string text;       // Row: Description; Info: the progress text
        std::string remark;     // Row: Remarks
        bool completed = false; // Done: the socket library started and every row came
    };

private:
    void start(bool commonPorts);
    void queue(unsigned test, Step step);
    void apply(const Step& step);
    void finish(const Step& done);

    HWND window_;
    HWND hostEdit_;
    HWND portEdit_;
    HWND goButton_;
    HWND commonButton_;
    HWND info_;
    RowList& list_;
    std::chrono::milliseconds timeout_;

    bool running_ = false;
    bool commonPorts_ = false;
    int testsEnded_ = 0;
    unsigned test_ = 0; // steps of any other test are stale

    std::mutex mutex_;
    std::vector<std::pair<unsigned, Step>> queued_;
    std::jthread worker_; // last: stopped and joined before the rest goes
};
