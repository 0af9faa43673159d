// "Test Common Ports" as the page runs it: the tester with its worker, a
// hidden list and a hidden page with the host field, timed from the press to
// the end of the test (every row in the list, the "Completed !" box answered).
//   bench_tcp common HOST RUNS   prints one line per run: milliseconds, rows, ports open
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/ControlIds.h"
#include "app/TcpPortTester.h"
#include "bench/HiddenList.h"
#include "platform/ModalLoop.h"
#include "platform/UiHandles.h"
#include "tools/ui/MessageDlg.h"

namespace {

int common(const char* host, int runs)
{
    HiddenList hidden({{"Description", 300}, {"Remarks", 100}}, false);
    const UniqueWindow owned(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                             GetModuleHandleA(nullptr), nullptr));
    HWND page = owned.get();
    const struct {
        const char* className;
        const char* text;
        int id;
    } controls[] = {
        {"EDIT", host, ctl::eTCP_IP},   {"EDIT", "80", ctl::eTCP_Port},
        {"BUTTON", "Go", ctl::Button4}, {"BUTTON", "Test Common Ports", ctl::Button5},
        {"STATIC", "...", ctl::eInfo},
    };
    for (const auto& control : controls)
        CreateWindowExA(0, control.className, control.text, WS_CHILD, 0, 0, 100, 20, page,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), GetModuleHandleA(nullptr), nullptr);
    const ScopedMessageResponder answer([](const MessageRequest&) { return IDOK; });
    TcpPortTester tester(page, page, hidden.list());
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        tester.Button5Click();
        RunModalLoop(
            page, [&] { return !tester.running(); },
            [&](MSG& msg) {
                if (msg.hwnd != page || msg.message != TcpPortTester::kQueuedMessage) return false;
                tester.OnQueued();
                return true;
            });
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int open = 0;
        for (const ListRow& row : hidden.list().rows()) open += row.sub1 == "Opened";
        std::printf("%.3f ms, %zu rows, %d open\n", ms, hidden.list().rows().size(), open);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], "common") == 0) return common(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_tcp common HOST RUNS\n");
    return 2;
}
