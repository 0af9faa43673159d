/*
 * Runs CPUID on a chosen processor by pinning the whole process to it for one call, and from that
 * and system timers derives processor counts, clock speed and load. TProcessorCpuidSource wraps
 * each execution in a TCpuAffinity, which saves the process mask and restores it on destruction.
 * TCpuid, TProcessorCount and TCpuSpeedThread read leaves through ReadCpuidLeaf with such a
 * source. TcxCpu is one shared instance, built on first use, that caches the processor count used
 * when sources are made.
 */
#include "sysinfo/Cpu.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <set>
#include <thread>

namespace {

using SetProcessAffinityMaskProc = BOOL(WINAPI*)(HANDLE, DWORD_PTR);

// Looked up by name once: systems without it simply run CPUID unpinned.
SetProcessAffinityMaskProc SetProcessAffinityMaskAddress()
{
    // A function-local static is initialised once, on the first call; it stays null when KERNEL32
    // or the export cannot be found.
    static const SetProcessAffinityMaskProc address = [] {
        const HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
        // GetProcAddress gives a generic function pointer; the detour through void(*)() says the cast is meant.
        return kernel == nullptr ? nullptr
                                 : reinterpret_cast<SetProcessAffinityMaskProc>(
                                       reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetProcessAffinityMask")));
    }();
    return address;
}

CpuRegisters ExecuteCpuid(uint32_t leaf)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Sub-leaf 0, so leaves that have sub-leaves answer the same on every call.
    __cpuid_count(leaf, 0, eax, ebx, ecx, edx);
    return {eax, ebx, ecx, edx};
}

} // namespace

// ---------------------------------------------------------------- pinning

TCpuAffinity::TCpuAffinity(int processor, int processorCount, bool multiProcessor)
{
    const SetProcessAffinityMaskProc setMask = SetProcessAffinityMaskAddress();
    // No pinning on a single processor, for index 32 or above, or without the function; pinned_
    // then stays false and the destructor restores nothing.
    if (!multiProcessor || processor >= 32 || setMask == nullptr) return;
    DWORD_PTR processMask = 0, systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) return;
    // Kept for the destructor, which puts this mask back.
    saved_ = processMask;
    // An index outside 0..processorCount-1 pins to processor 0; for example processor 3 gives mask
    // 8.
    const DWORD_PTR mask = processor >= 0 && processor < processorCount ? DWORD_PTR{1} << processor : DWORD_PTR{1};
    if (!setMask(GetCurrentProcess(), mask)) return;
    pinned_ = true;
    // Give up the time slice so that the thread continues on that processor.
    Sleep(0);
}

TCpuAffinity::~TCpuAffinity()
{
    // Restores only when the constructor's set succeeded, so a failed pin never writes a mask.
    if (pinned_) SetProcessAffinityMaskAddress()(GetCurrentProcess(), saved_);
}

// ---------------------------------------------------------------- leaves

CpuRegisters TProcessorCpuidSource::Execute(uint32_t leaf) const
{
    // The pin lasts just this one CPUID; while it lives, every thread of the process is confined
    // to that processor.
    const TCpuAffinity pin(processor_, processorCount_, multiProcessor_);
    return ExecuteCpuid(leaf);
}

TCpuid::TCpuid(int processor, uint32_t leaf, int repeat) : leaf_(leaf)
{
    const TcxCpu& cpu = TcxCpu::Instance();
    const TProcessorCpuidSource source(processor, cpu.ProcessorCount(), cpu.MultiProcessor());
    // A repeat below 1 counts as 1; each read replaces registers_, so the last one is kept.
    for (int i = 0; i < (repeat < 1 ? 1 : repeat); ++i) registers_ = ReadCpuidLeaf(source, leaf);
}

std::string TCpuid::Text() const
{
    // Four 4-byte register texts in EAX, EBX, ECX, EDX order, 16 characters in all.
    return Eax().AsRegisterText() + Ebx().AsRegisterText() + Ecx().AsRegisterText() + Edx().AsRegisterText();
}

// ---------------------------------------------------------------- count

int TProcessorCount::WindowsCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

int TProcessorCount::CpuidCount() const
{
    const int count = WindowsCount();
    std::set<uint32_t> apicNumbers;
    for (int i = 0; i < count && i < 32; ++i) {
        const TProcessorCpuidSource source(i, count, count > 1);
        // The top byte of leaf 1 EBX is the initial APIC ID; the set keeps each ID once, so the
        // result counts the distinct IDs among at most 32 processors. If leaf 1 is unavailable
        // every read is zero and the count is 1.
        apicNumbers.insert(ReadCpuidLeaf(source, 1).ebx >> 24);
    }
    return static_cast<int>(apicNumbers.size());
}

// ---------------------------------------------------------------- speed and load

uint32_t TCpuSpeedThread::MeasureMhz() const
{
    const TProcessorCpuidSource source(processor_, TProcessorCount::WindowsCount(),
                                       TcxCpu::Instance().MultiProcessor());
    // Leaf 1 EDX bit 4 is the time-stamp counter flag; without it no speed is measured and the
    // result is 0.
    if (!TCpuNumber(ReadCpuidLeaf(source, 1).edx).Bit(4)) return 0;
    uint32_t mhz = 0;
    // A separate thread is pinned instead of the caller, whose affinity stays untouched; an index
    // outside the mask's width runs unpinned.
    std::thread worker([this, &mhz] {
        if (processor_ >= 0 && processor_ < static_cast<int>(8 * sizeof(DWORD_PTR)))
            SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << processor_);
        Sleep(0);
        LARGE_INTEGER frequency{}, start{}, end{};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        const unsigned long long ticksStart = __rdtsc();
        // A duration of zero or less sleeps 1 ms.
        Sleep(static_cast<DWORD>(milliseconds_ > 0 ? milliseconds_ : 1));
        const unsigned long long ticksEnd = __rdtsc();
        QueryPerformanceCounter(&end);
        const double seconds =
            frequency.QuadPart > 0 ? double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart) : 0;
        // The performance counter measures the time that really passed rather than the requested
        // sleep; e.g. 2,400,000,000 ticks in 1.0 s gives 2400, and the +0.5 rounds to the nearest
        // MHz.
        if (seconds > 0) mhz = static_cast<uint32_t>(double(ticksEnd - ticksStart) / seconds / 1e6 + 0.5);
    });
    // Joined before mhz is read, since the thread writes it by reference.
    worker.join();
    return mhz;
}

TProcessorSpeedInformation::TProcessorSpeedInformation(int processor, int milliseconds)
    : mhz_(TCpuSpeedThread(processor, milliseconds).MeasureMhz())
{
}

namespace {

unsigned long long Ticks(const FILETIME& time)
{
    // Joins the FILETIME halves into one 64-bit count of 100-nanosecond units.
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

TProcessorUsage::TProcessorUsage(int milliseconds)
{
    FILETIME idle1{}, kernel1{}, user1{}, idle2{}, kernel2{}, user2{};
    if (!GetSystemTimes(&idle1, &kernel1, &user1)) return;
    Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 1));
    if (!GetSystemTimes(&idle2, &kernel2, &user2)) return;
    // Kernel time includes the idle time.
    const unsigned long long total = (Ticks(kernel2) - Ticks(kernel1)) + (Ticks(user2) - Ticks(user1));
    const unsigned long long idle = Ticks(idle2) - Ticks(idle1);
    // When no time passed or the readings disagree, percent_ is left as initialised.
    if (total == 0 || idle > total) return;
    percent_ = static_cast<int>((total - idle) * 100 / total);
}

// ---------------------------------------------------------------- root

TProcessorInformation::TProcessorInformation(int processor, int processorCount, bool multiProcessor)
    : processor_(processor), source_(std::make_unique<TProcessorCpuidSource>(processor, processorCount, multiProcessor))
{
}

TcxCpu& TcxCpu::Instance()
{
    // Built on the first call and shared by every later one.
    static TcxCpu root;
    return root;
}

// The count is read once here; the machine counts as a multiprocessor when it has more than one.
TcxCpu::TcxCpu() : processorCount_(TProcessorCount::WindowsCount()), multiProcessor_(processorCount_ > 1) {}

int TcxCpu::ProcessorCount() const { return TProcessorCount::WindowsCount(); }

std::string TcxCpu::ProcessorName(int index) const { return Processor(index).Name().Text(); }

TProcessorInformation TcxCpu::Processor(int index) const
{
    // Each call builds a new object with its own CPUID source for that index, using the cached
    // count.
    return TProcessorInformation(index, processorCount_, multiProcessor_);
}
