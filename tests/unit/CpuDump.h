// A recorded processor: the CPUID answers of a dump file, "LEAF EAX EBX ECX EDX"
// in hexadecimal per line. A leaf the recording lacks answers zeros.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "sysinfo/CpuDecode.h"

class RecordedCpuid : public CpuidSource {
public:
    RecordedCpuid() = default;
    // False when the file cannot be read or holds no leaf.
    bool Load(const std::string& path)
    {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            uint32_t leaf = 0;
            CpuRegisters r;
            if (fields >> std::hex >> leaf >> r.eax >> r.ebx >> r.ecx >> r.edx) leaves_.try_emplace(leaf, r);
        }
        return !leaves_.empty();
    }
    CpuRegisters Execute(uint32_t leaf) const override
    {
        const auto found = leaves_.find(leaf);
        return found == leaves_.end() ? CpuRegisters{} : found->second;
    }
    void Set(uint32_t leaf, CpuRegisters r) { leaves_[leaf] = r; }
    // The processor without its extended leaves, as the generations before them.
    void DropExtendedLeaves()
    {
        for (auto it = leaves_.begin(); it != leaves_.end();)
            it = RangeOfLeaf(it->first) == CpuidRange::Extended ? leaves_.erase(it) : std::next(it);
    }

private:
    std::map<uint32_t, CpuRegisters> leaves_;
};

inline std::string CpuDumpPath(const std::string& name) { return std::string(CPU_DUMP_DIR) + "/" + name + ".txt"; }
