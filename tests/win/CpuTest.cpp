// The machine's real processor: its name against its own brand string, read
// here by a CPUID of the test's own; the count against the system's; and the
// process affinity mask put back after every question.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>

#include "sysinfo/Cpu.h"

namespace {

CpuRegisters DirectCpuid(uint32_t leaf)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(leaf, a, b, c, d);
    return {a, b, c, d};
}

// The brand string as a C string, blanks at both ends removed.
std::string DirectBrandString()
{
    char text[49] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        const CpuRegisters r = DirectCpuid(0x80000002 + i);
        std::memcpy(text + 16 * i, &r, 16);
    }
    std::string brand(text);
    brand.erase(0, brand.find_first_not_of(' '));
    brand.erase(brand.find_last_not_of(' ') + 1);
    return brand;
}

DWORD_PTR ProcessMask()
{
    DWORD_PTR process = 0, system = 0;
    EXPECT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    return process;
}

// Puts the process mask the test found back, whatever the test did to it.
class SavedProcessMask {
public:
    SavedProcessMask() : mask_(ProcessMask()) {}
    ~SavedProcessMask() { SetProcessAffinityMask(GetCurrentProcess(), mask_); }
    SavedProcessMask(const SavedProcessMask&) = delete;
    SavedProcessMask& operator=(const SavedProcessMask&) = delete;

private:
    DWORD_PTR mask_;
};

int SystemProcessorCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

TEST(Cpu, NameIsTheProcessorsOwnBrandString)
{
    ASSERT_GE(DirectCpuid(0x80000000).eax, 0x80000004u) << "this processor has no brand string";
    const std::string brand = DirectBrandString();
    ASSERT_FALSE(brand.empty());
    EXPECT_EQ(TcxCpu::Instance().ProcessorName(0), brand);
    for (int i = 0; i < TcxCpu::Instance().ProcessorCount(); ++i)
        EXPECT_EQ(TcxCpu::Instance().ProcessorName(i), brand) << i;
    // A processor the machine does not have is asked on processor 0.
    EXPECT_EQ(TcxCpu::Instance().ProcessorName(64), brand);
}

TEST(Cpu, CountIsTheSystemsAndTheRootStays)
{
    TcxCpu& cpu = TcxCpu::Instance();
    EXPECT_EQ(&cpu, &TcxCpu::Instance());
    EXPECT_EQ(cpu.ProcessorCount(), SystemProcessorCount());
    EXPECT_EQ(cpu.MultiProcessor(), SystemProcessorCount() > 1);
    EXPECT_EQ(TProcessorCount::WindowsCount(), SystemProcessorCount());
    const int byProcessors = TProcessorCount().CpuidCount();
    EXPECT_GE(byProcessors, 1);
    EXPECT_LE(byProcessors, SystemProcessorCount());
}

TEST(Cpu, PinningPutsThePreviousProcessMaskBack)
{
    const int count = SystemProcessorCount();
    if (count < 2) GTEST_SKIP() << "one processor: the process is never pinned";
    const SavedProcessMask saved;
    // Processor 1 alone: a mask no pinning sets, so a lost restore shows.
    const DWORD_PTR distinctive = 2;
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), distinctive));
    ASSERT_EQ(ProcessMask(), distinctive);

    {
        const TCpuAffinity pin(0, count, true);
        EXPECT_TRUE(pin.Pinned());
        EXPECT_EQ(ProcessMask(), DWORD_PTR{1});
    }
    EXPECT_EQ(ProcessMask(), distinctive);
    {
        const TCpuAffinity pin(count, count, true); // not a processor of this machine: processor 0
        EXPECT_EQ(ProcessMask(), DWORD_PTR{1});
    }
    EXPECT_EQ(ProcessMask(), distinctive);
    {
        const TCpuAffinity single(0, count, false);
        const TCpuAffinity beyond(32, count, true);
        EXPECT_FALSE(single.Pinned());
        EXPECT_FALSE(beyond.Pinned());
        EXPECT_EQ(ProcessMask(), distinctive);
    }

    // Whole questions: the name, and every part of processor 1.
    EXPECT_FALSE(TcxCpu::Instance().ProcessorName(0).empty());
    EXPECT_EQ(ProcessMask(), distinctive);
    const TProcessorInformation processor = TcxCpu::Instance().Processor(1);
    EXPECT_GE(processor.Signature().Family(), 6);
    EXPECT_TRUE(processor.Features().ByName("SSE2").Value());
    EXPECT_FALSE(processor.Vendor().Identification().empty());
    EXPECT_EQ(ProcessMask(), distinctive);
}

TEST(Cpu, PartsAgreeWithTheProcessor)
{
    const TProcessorInformation processor = TcxCpu::Instance().Processor(0);
    const CpuRegisters leaf0 = DirectCpuid(0), leaf1 = DirectCpuid(1);
    std::string vendor(12, '\0');
    std::memcpy(vendor.data(), &leaf0.ebx, 4);
    std::memcpy(vendor.data() + 4, &leaf0.edx, 4);
    std::memcpy(vendor.data() + 8, &leaf0.ecx, 4);
    EXPECT_EQ(processor.Vendor().Identification(), vendor);
    EXPECT_EQ(processor.Signature().Signature().Value(), leaf1.eax);
    EXPECT_EQ(processor.Signature().Stepping(), static_cast<int>(leaf1.eax & 0xF));
    EXPECT_EQ(processor.Cpuid().Standard().MaximumLeaf().Value(), leaf0.eax);
    EXPECT_TRUE(processor.Cpuid().Extended().Available().Value());

    EXPECT_EQ(TCpuid(0, 1).Registers().eax, leaf1.eax);
    EXPECT_EQ(TCpuid(0, 0, 3).Text().substr(4, 12), vendor.substr(0, 4) + vendor.substr(8, 4) + vendor.substr(4, 4));
    // Past the processor's highest standard leaf: zeros, whatever the processor answers.
    EXPECT_EQ(TCpuid(0, leaf0.eax + 1).Registers(), CpuRegisters{});
    EXPECT_EQ(TCpuid(0, DirectCpuid(0x80000000).eax + 1).Registers(), CpuRegisters{});

    EXPECT_GT(processor.Speed().Mhz().Value(), 100u);
    EXPECT_NE(processor.Speed().Text().find("hz"), std::string::npos);
    const int usage = processor.Usage().Percent();
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}

} // namespace
