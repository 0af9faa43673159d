// The processor's features, caches, serial number and known errata, decoded
// from CPUID answers. Pure code: no Windows headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sysinfo/CpuDecode.h"

// ---------------------------------------------------------------- features

// Standard: leaf 1 (entries 0-31 are EDX bits, 32-63 ECX bits); Extended: leaf
// 0x80000001 in the same layout; PowerManagement: EDX of leaf 0x80000007.
enum class CpuFeatureSetKind { Standard, Extended, PowerManagement };

struct CpuFeatureName {
    int entry;
    const char* name;
};

// The names a set gives its entries; entries without one are unknown features.
class TFeatureSetDefinition {
public:
    TFeatureSetDefinition(CpuFeatureSetKind kind, uint32_t leaf, int entryCount, std::vector<CpuFeatureName> names)
        : kind_(kind), leaf_(leaf), entryCount_(entryCount), names_(std::move(names))
    {
    }
    static const TFeatureSetDefinition& Of(CpuFeatureSetKind kind);
    CpuFeatureSetKind Kind() const { return kind_; }
    uint32_t Leaf() const { return leaf_; }
    int EntryCount() const { return entryCount_; }
    // The name of Entry, or nullptr.
    const char* NameOf(int entry) const;
    // The entry of a name (case-insensitive), or -1.
    int EntryOf(std::string_view name) const;

private:
    CpuFeatureSetKind kind_;
    uint32_t leaf_;
    int entryCount_;
    std::vector<CpuFeatureName> names_;
};

class TCpuFeature {
public:
    TCpuFeature(int entry, std::string name, bool available) : TCpuFeature(entry, std::move(name), available, true) {}
    int Entry() const { return entry_; }
    const std::string& Name() const { return name_; }
    TCpuBoolean Available() const { return TCpuBoolean(available_); }
    bool Known() const { return known_; }

protected:
    TCpuFeature(int entry, std::string name, bool available, bool known)
        : entry_(entry), name_(std::move(name)), available_(available), known_(known)
    {
    }

private:
    int entry_;
    std::string name_;
    bool available_;
    bool known_;
};

// An entry the set has no name for: "Unknown feature N". Kept by value as a
// plain TCpuFeature, so it adds no members.
class TUnknownFeature final : public TCpuFeature {
public:
    TUnknownFeature(int entry, bool available)
        : TCpuFeature(entry, "Unknown feature " + std::to_string(entry), available, false)
    {
    }
};

class TCpuFeatureSet {
public:
    TCpuFeatureSet(const CpuidSource& source, CpuFeatureSetKind kind);
    const TFeatureSetDefinition& Definition() const { return definition_; }
    bool Present(int entry) const;
    TCpuBoolean ByName(std::string_view name) const;
    TCpuFeature Feature(int entry) const;
    // The names of the present entries, unknown ones included, in entry order.
    std::vector<std::string> PresentNames() const;

private:
    const TFeatureSetDefinition& definition_;
    uint64_t bits_ = 0;
};

class TProcessorFeatures {
public:
    explicit TProcessorFeatures(const CpuidSource& source);
    const TCpuFeatureSet& Standard() const { return standard_; }
    const TCpuFeatureSet& Extended() const { return extended_; }
    const TCpuFeatureSet& PowerManagement() const { return power_; }
    // Present in any set under that name.
    TCpuBoolean ByName(std::string_view name) const;

private:
    TCpuFeatureSet standard_, extended_, power_;
};

// ---------------------------------------------------------------- caches

enum class CpuCacheKind { Level1Code, Level1Data, Level1Unified, Level2, Level3, Trace };

class TCpuCacheAssociativity {
public:
    static constexpr int kFully = -1;
    constexpr explicit TCpuCacheAssociativity(int ways = 0) : ways_(ways) {}
    int Ways() const { return ways_; }
    // "Unknown", "Direct mapped", "N-way set associative" or "Fully associative".
    std::string Text() const;

private:
    int ways_;
};

struct TCpuCache {
    TCpuNumber size; // bytes (the trace cache: micro-operations)
    TCpuCacheAssociativity associativity;
    int lineSize = 0; // bytes
    bool Present() const { return size.Value() != 0; }
};

// Level 1: a code and a data segment, or one unified cache.
struct TCpuSegmentedCache {
    TCpuCache code;
    TCpuCache data;
    TCpuCache unified;
};

struct CpuCacheDescriptor {
    uint8_t descriptor;
    CpuCacheKind kind;
    uint32_t sizeKiB; // the trace cache: thousands of micro-operations
    int ways;
    int lineSize;
};

// The leaf 2 descriptor table.
class TCpuCacheDescriptors {
public:
    static const CpuCacheDescriptor* Find(uint8_t descriptor);
    // The descriptor bytes of one leaf 2 answer: registers with bit 31 set hold
    // none, and the low byte of EAX is the repeat count, not a descriptor.
    static std::vector<uint8_t> FromLeaf2(const CpuRegisters& leaf2);
};

// The caches of a set of descriptors or of extended leaves, by kind.
class TCpuCacheSet {
public:
    const TCpuCache& Get(CpuCacheKind kind) const { return caches_[static_cast<int>(kind)]; }
    void Set(CpuCacheKind kind, const TCpuCache& cache) { caches_[static_cast<int>(kind)] = cache; }

private:
    TCpuCache caches_[6];
};

class TCacheByDescriptor {
public:
    explicit TCacheByDescriptor(const CpuidSource& source);
    const TCpuCacheSet& Caches() const { return caches_; }

private:
    TCpuCacheSet caches_;
};

// Leaves 0x80000005 (level 1) and 0x80000006 (levels 2 and 3).
class TCacheByExtendedCpuid {
public:
    explicit TCacheByExtendedCpuid(const CpuidSource& source);
    const TCpuCacheSet& Caches() const { return caches_; }

private:
    TCpuCacheSet caches_;
};

// The descriptors where the processor gives them; what they leave out, from the
// extended cache leaves.
class TProcessorCache {
public:
    explicit TProcessorCache(const CpuidSource& source);
    TCpuSegmentedCache Level1() const;
    const TCpuCache& Level2() const { return caches_.Get(CpuCacheKind::Level2); }
    const TCpuCache& Level3() const { return caches_.Get(CpuCacheKind::Level3); }
    const TCpuCache& Trace() const { return caches_.Get(CpuCacheKind::Trace); }

private:
    TCpuCacheSet caches_;
};

// The level-2 cache size in bytes, 0 when unknown.
uint32_t Level2CacheBytes(const CpuidSource& source);

// ---------------------------------------------------------------- serial and errata

// The 96-bit serial number "XXXX-XXXX-XXXX-XXXX-XXXX-XXXX" of processors that
// have it switched on (leaf 1 EDX bit 18 and leaf 3); empty otherwise.
class TProcessorSerial {
public:
    explicit TProcessorSerial(const CpuidSource& source);
    TCpuBoolean Available() const { return TCpuBoolean(!text_.empty()); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Known faults of the processor's model, one text each.
class TProcessorErrata {
public:
    explicit TProcessorErrata(const CpuidSource& source);
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};
