#include "sysinfo/Cpu.h"

#include <windows.h>
#include <cpuid.h>

#include <cstring>

TcxCpu& TcxCpu::Instance()
{
    static TcxCpu cpu;
    return cpu;
}

int TcxCpu::ProcessorCount() const
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

std::string TcxCpu::ProcessorName(int) const
{
    unsigned int top = __get_cpuid_max(0x80000000u, nullptr);
    if (top < 0x80000004u) return {};
    char brand[49] = {};
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
        unsigned int r[4] = {};
        __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
        std::memcpy(brand + 16 * leaf, r, sizeof r);
    }
    std::string name(brand);
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}
