// The processors of this machine: how many Windows schedules on, and what each
// one is, by asking it through CPUID while the process is kept on it.
// CPUID questions come from one thread at a time: keeping the process on one
// processor changes the affinity of the whole process while a question lasts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "sysinfo/CpuDecode.h"
#include "sysinfo/CpuParts.h"

// Keeps the process on processor Processor while it lives, then sets the
// previous process mask back. Only on a machine with more than one processor,
// for processors 0 to 31, and where the system has SetProcessAffinityMask; a
// processor number the machine does not have means processor 0.
class [[nodiscard]] TCpuAffinity {
public:
    TCpuAffinity(int processor, int processorCount, bool multiProcessor);
    ~TCpuAffinity();
    TCpuAffinity(const TCpuAffinity&) = delete;
    TCpuAffinity& operator=(const TCpuAffinity&) = delete;
    bool Pinned() const { return pinned_; }

private:
    DWORD_PTR saved_ = 0;
    bool pinned_ = false;
};

// The answers of one processor, each leaf asked while the process is kept on it.
class TProcessorCpuidSource final : public CpuidSource {
public:
    TProcessorCpuidSource(int processor, int processorCount, bool multiProcessor)
        : processor_(processor), processorCount_(processorCount), multiProcessor_(multiProcessor)
    {
    }
    CpuRegisters Execute(uint32_t leaf) const override;

private:
    int processor_;
    int processorCount_;
    bool multiProcessor_;
};

// One leaf asked of one processor (Repeat times, the last answer kept); four
// zeros when the processor does not have the leaf.
class TCpuid {
public:
    TCpuid(int processor, uint32_t leaf, int repeat = 1);
    uint32_t Leaf() const { return leaf_; }
    const CpuRegisters& Registers() const { return registers_; }
    TCpuNumber Eax() const { return TCpuNumber(registers_.eax); }
    TCpuNumber Ebx() const { return TCpuNumber(registers_.ebx); }
    TCpuNumber Ecx() const { return TCpuNumber(registers_.ecx); }
    TCpuNumber Edx() const { return TCpuNumber(registers_.edx); }
    // The register texts of EAX, EBX, ECX and EDX, in that order.
    std::string Text() const;

private:
    uint32_t leaf_;
    CpuRegisters registers_;
};

// Processors by Windows (logical processors, as GetSystemInfo counts them) and
// by the processors themselves (distinct APIC numbers of leaf 1).
class TProcessorCount {
public:
    static int WindowsCount();
    int CpuidCount() const;
};

// The clock of one processor: time-stamp counter ticks against the
// performance counter over Milliseconds, measured in a worker thread that
// keeps itself on that processor. 0 without a time-stamp counter.
class TCpuSpeedThread {
public:
    TCpuSpeedThread(int processor, int milliseconds) : processor_(processor), milliseconds_(milliseconds) {}
    uint32_t MeasureMhz() const;

private:
    int processor_;
    int milliseconds_;
};

class TProcessorSpeedInformation {
public:
    TProcessorSpeedInformation(int processor, int milliseconds = 50);
    TCpuNumber Mhz() const { return TCpuNumber(mhz_); }
    std::string Text() const { return TCpuNumber(mhz_).AsClock(); }

private:
    uint32_t mhz_;
};

// The share of time the machine's processors were busy over Milliseconds, in percent.
class TProcessorUsage {
public:
    explicit TProcessorUsage(int milliseconds = 100);
    int Percent() const { return percent_; }

private:
    int percent_ = 0;
};

// The parts of one processor, each computed afresh when asked.
class TProcessorInformation {
public:
    TProcessorInformation(int processor, int processorCount, bool multiProcessor);
    int Processor() const { return processor_; }
    const CpuidSource& Source() const { return *source_; }

    TProcessorCache Cache() const { return TProcessorCache(*source_); }
    TProcessorCpuid Cpuid() const { return TProcessorCpuid(*source_); }
    TProcessorErrata Errata() const { return TProcessorErrata(*source_); }
    TProcessorFeatures Features() const { return TProcessorFeatures(*source_); }
    TProcessorName Name() const { return TProcessorName(*source_); }
    TProcessorSerial Serial() const { return TProcessorSerial(*source_); }
    TProcessorSignature Signature() const { return TProcessorSignature(*source_); }
    TProcessorSpeedInformation Speed() const { return TProcessorSpeedInformation(processor_); }
    TProcessorUsage Usage() const { return TProcessorUsage(); }
    TProcessorVendor Vendor() const { return TProcessorVendor(*source_); }

private:
    int processor_;
    std::unique_ptr<TProcessorCpuidSource> source_;
};

// The root: one per process, made on first use and kept until the program ends.
class TcxCpu {
public:
    static TcxCpu& Instance();
    TcxCpu(const TcxCpu&) = delete;
    TcxCpu& operator=(const TcxCpu&) = delete;

    // Logical processors Windows schedules on.
    [[nodiscard]] int ProcessorCount() const;
    // The marketing name of processor Index (its brand string, or a name from
    // the tables for processors without one).
    [[nodiscard]] std::string ProcessorName(int index) const;
    bool MultiProcessor() const { return multiProcessor_; }
    TProcessorInformation Processor(int index) const;

private:
    TcxCpu();
    int processorCount_;
    bool multiProcessor_;
};
