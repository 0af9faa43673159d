// Long use of the real main window: the same round of everyday actions again
// and again, with the program's memory read from outside (wine reports no
// handle or GDI counts, so the kernel's figure for the wine process is used).
// The window test runs a short soak, bench/soak.sh a long one.
#pragma once

#include <windows.h>

#include <string>

#include "tests/gui/Driver.h"
#include "tests/support/Sockets.h"

namespace gui {

// The long soak: its rounds, those it lets the program settle in, and the
// memory (kB) the program may gain after them; shorter soaks scale the budget.
constexpr int kSoakRounds = 200;
constexpr int kSoakWarmUpRounds = 20;
constexpr long long kSoakGrowthBudgetKb = 2048;

// The resident anonymous memory (RssAnon, in kB) of the Linux process whose
// command line starts with ExePath, the way wine names its processes; -1 when
// there is none. The first call finds the process, later ones read it again.
class LinuxProcessMemory {
public:
    explicit LinuxProcessMemory(std::string exePath) : exePath_(std::move(exePath)) {}
    long long rssAnonKb();
    int linuxPid() const { return pid_; }

private:
    bool find();
    std::string exePath_;
    int pid_ = 0;
};

class Soak {
public:
    // ReportFile: where "Save Result to File..." writes (the notepad then opens it);
    // Listener: the loopback port the TCP Port page's "Go" tries (its connections
    // are taken and closed after each round).
    Soak(ProgramUnderTest& program, std::string reportFile, const fixtures::LoopbackListener& listener);

    // One round: Refresh; every page in turn; the report saved and opened in the
    // notepad, which is closed again; the About box opened and closed; "Go" on the
    // TCP Port page; Ctrl+C on the first General row. False when a step did not
    // complete; problem() then says which.
    bool cycle();
    const std::string& problem() const { return problem_; }
    // The longest the window took to answer between steps, over all rounds so far.
    DWORD slowestAnswerMs() const { return slowest_; }

private:
    bool fail(const std::string& what);
    // Measures how long the window takes to answer a message; false when it did not within 30 s.
    bool answer();
    bool refresh();
    bool everyPage();
    bool reportInNotepad();
    bool aboutBox();
    bool portTest();
    bool copyRow();

    ProgramUnderTest& program_;
    std::string reportFile_;
    const fixtures::LoopbackListener& listener_;
    std::string problem_;
    DWORD slowest_ = 0;
};

} // namespace gui
