#include "app/TcpPortTester.h"

#include <functional>
#include <utility>

#include "app/ControlIds.h"
#include "platform/Gui.h"
#include "sysinfo/TcpPortScan.h"
#include "sysinfo/TcpPortTexts.h"
#include "sysinfo/TcpProbe.h"
#include "tools/ui/MessageDlg.h"

namespace {

using Step = TcpPortTester::Step;
using Emit = std::function<void(Step)>;

Step row(std::string description, std::string remarks)
{
    return Step{Step::Kind::Row, std::move(description), std::move(remarks), false};
}
Step info(std::string text) { return Step{Step::Kind::Info, std::move(text), {}, false}; }
Step done(bool completed) { return Step{Step::Kind::Done, {}, {}, completed}; }

// The rows both tests begin with; the address to try, or empty when the
// socket library did not start (the test then ends with no rows).
std::string headerRows(const SocketLibrary& library, const std::string& host, const Emit& emit)
{
    if (!library.started()) return {};
    emit(row(library.description(), library.systemStatus()));
    std::string address = I_ResolveHostIP(host);
    emit(row("IP", address));
    return address;
}

void testOnePort(const std::string& host, const std::string& portText, std::chrono::milliseconds timeout,
                 const std::stop_token& stop, const Emit& emit)
{
    bool started = false;
    {
        const SocketLibrary library;
        started = library.started();
        const std::string address = headerRows(library, host, emit);
        if (started) {
            bool open = false;
            if (!ProbeTcpPorts(address, {PortNumberOf(portText)}, timeout, stop,
                               [&](size_t, bool result) { open = result; }))
                return;
            emit(row(PortRowCaption(portText), PortRemark(open)));
        }
    }
    emit(done(started));
}

void testCommonPorts(const std::string& host, std::chrono::milliseconds timeout, const std::stop_token& stop,
                     const Emit& emit)
{
    bool started = false;
    {
        const SocketLibrary library;
        started = library.started();
        const std::string address = headerRows(library, host, emit);
        if (started) {
            std::vector<std::uint16_t> ports;
            for (const CommonPort& entry : kCommonPorts) ports.push_back(entry.port);
            // The label names the first port whose row has yet to come.
            emit(info(ScanningText(kCommonPorts.front())));
            const bool finished = ProbeTcpPorts(address, ports, timeout, stop, [&](size_t index, bool open) {
                emit(row(CommonPortCaption(kCommonPorts[index]), PortRemark(open)));
                if (index + 1 < kCommonPorts.size()) emit(info(ScanningText(kCommonPorts[index + 1])));
            });
            if (!finished) return;
        }
    }
    emit(done(started));
}

} // namespace

TcpPortTester::TcpPortTester(HWND window, HWND page, RowList& list, std::chrono::milliseconds timeout)
    : window_(window), hostEdit_(GetDlgItem(page, ctl::eTCP_IP)), portEdit_(GetDlgItem(page, ctl::eTCP_Port)),
      goButton_(GetDlgItem(page, ctl::Button4)), commonButton_(GetDlgItem(page, ctl::Button5)),
      info_(GetDlgItem(page, ctl::eInfo)), list_(list), timeout_(timeout)
{
}

TcpPortTester::~TcpPortTester()
{
    Stop();
    if (window_) RemovePropA(window_, WININFO_TCP_TEST_COUNT_PROP);
}

void TcpPortTester::Button4Click() { start(false); }

void TcpPortTester::Button5Click() { start(true); }

void TcpPortTester::start(bool commonPorts)
{
    if (running_) return;
    running_ = true;
    commonPorts_ = commonPorts;
    const unsigned test = ++test_;
    list_.clear();
    if (commonPorts) SetWindowTextA(info_, "In Progress...Please Wait");
    // The buttons say that a test runs; a disabled button must not keep the focus.
    const HWND focus = GetFocus();
    if (focus == goButton_ || focus == commonButton_) SetFocus(list_.handle());
    EnableWindow(goButton_, FALSE);
    EnableWindow(commonButton_, FALSE);

    std::string host = WindowText(hostEdit_);
    std::string portText = WindowText(portEdit_);
    const std::chrono::milliseconds timeout = timeout_;
    // The previous worker has queued its last step; assigning joins it.
    worker_ = std::jthread([this, test, commonPorts, host = std::move(host), portText = std::move(portText),
                            timeout](std::stop_token stop) {
        const Emit emit = [this, test](Step step) { queue(test, std::move(step)); };
        // Nothing may leave the thread; an error ends the test like a library that did not start.
        try {
            if (commonPorts)
                testCommonPorts(host, timeout, stop, emit);
            else
                testOnePort(host, portText, timeout, stop, emit);
        } catch (...) {
            try {
                emit(done(false));
            } catch (...) {
            }
        }
    });
}

void TcpPortTester::queue(unsigned test, Step step)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        wake = queued_.empty();
        queued_.emplace_back(test, std::move(step));
    }
    // One message for everything queued until the window takes it. A window
    // that is gone only makes the post fail.
    if (wake) PostMessageA(window_, kQueuedMessage, 0, 0);
}

void TcpPortTester::OnQueued()
{
    std::vector<std::pair<unsigned, Step>> steps;
    {
        const std::lock_guard lock(mutex_);
        steps.swap(queued_);
    }
    for (const auto& [test, step] : steps)
        if (test == test_ && running_) apply(step);
}

void TcpPortTester::apply(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Row: AddListRow(list_, step.text, step.remark, "", ""); break;
    case Step::Kind::Info: SetWindowTextA(info_, step.text.c_str()); break;
    case Step::Kind::Done: finish(step); break;
    }
}

void TcpPortTester::finish(const Step& done)
{
    if (commonPorts_ && done.completed) {
        SetWindowTextA(info_, "Completed");
        MessageDlg("Completed !", MsgType::Information, MsgButtons::Ok);
    }
    running_ = false;
    EnableWindow(goButton_, TRUE);
    EnableWindow(commonButton_, TRUE);
    ++testsEnded_;
    SetPropA(window_, WININFO_TCP_TEST_COUNT_PROP, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(testsEnded_)));
}

void TcpPortTester::Stop()
{
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
    const std::lock_guard lock(mutex_);
    queued_.clear();
    ++test_;
}
