/*
 * Reads feature flags, caches, the serial number and known errata from the CPUID answers of a
 * CpuidSource, each through ReadCpuidLeaf, so a leaf outside its range reads as four zeros. Each
 * feature set holds one leaf's EDX as entries 0 to 31 and, in the 64-entry sets, its ECX as
 * entries 32 to 63, and maps entry numbers to names in both directions. Cache sizes come from two
 * builders, one decoding the descriptor bytes of leaf 2 and one decoding leaves 0x80000005 and
 * 0x80000006. TProcessorCache merges them kind by kind, preferring the descriptor result. Every
 * constructor reads its leaves afresh, so building TProcessorCache queries the source through both
 * builders.
 */
#include "sysinfo/CpuParts.h"

#include <cstdio>

#include "tools/TextUtils.h"

// ---------------------------------------------------------------- features

namespace {

// Leaf 1 with 64 entries: entries 0 to 31 are EDX bits and 32 to 63 are ECX bits, so SSE3 at 32 is
// ECX bit 0. Entries missing from the list, such as 10 or 48, have no name and come back from
// Feature as unknown features.
const TFeatureSetDefinition kStandardSet(
    CpuFeatureSetKind::Standard, 0x00000001, 64,
    {{0, "FPU"},        {1, "VME"},        {2, "DE"},       {3, "PSE"},      {4, "TSC"},     {5, "MSR"},
     {6, "PAE"},        {7, "MCE"},        {8, "CX8"},      {9, "APIC"},     {11, "SEP"},    {12, "MTRR"},
     {13, "PGE"},       {14, "MCA"},       {15, "CMOV"},    {16, "PAT"},     {17, "PSE36"},  {18, "PSN"},
     {19, "CLFSH"},     {21, "DS"},        {22, "ACPI"},    {23, "MMX"},     {24, "FXSR"},   {25, "SSE"},
     {26, "SSE2"},      {27, "SS"},        {28, "HTT"},     {29, "TM"},      {30, "IA64"},   {31, "PBE"},
     {32, "SSE3"},      {33, "PCLMULQDQ"}, {34, "DTES64"},  {35, "MONITOR"}, {36, "DSCPL"},  {37, "VMX"},
     {38, "SMX"},       {39, "EST"},       {40, "TM2"},     {41, "SSSE3"},   {42, "CNXTID"}, {43, "SDBG"},
     {44, "FMA"},       {45, "CX16"},      {46, "XTPR"},    {47, "PDCM"},    {49, "PCID"},   {50, "DCA"},
     {51, "SSE4.1"},    {52, "SSE4.2"},    {53, "X2APIC"},  {54, "MOVBE"},   {55, "POPCNT"}, {56, "TSCDEADLINE"},
     {57, "AES"},       {58, "XSAVE"},     {59, "OSXSAVE"}, {60, "AVX"},     {61, "F16C"},   {62, "RDRAND"},
     {63, "HYPERVISOR"}});

// Leaf 0x80000001, laid out like the standard set: LAHFLM at entry 32 is ECX bit 0 of that leaf.
const TFeatureSetDefinition kExtendedSet(
    CpuFeatureSetKind::Extended, 0x80000001, 64,
    {{11, "SYSCALL"},       {19, "MP"},      {20, "NX"},        {22, "MMXEXT"}, {25, "FFXSR"},  {26, "PAGE1GB"},
     {27, "RDTSCP"},        {29, "LM"},      {30, "3DNOWEXT"},  {31, "3DNOW"},  {32, "LAHFLM"}, {33, "CMPLEGACY"},
     {34, "SVM"},           {35, "EXTAPIC"}, {36, "CR8LEGACY"}, {37, "ABM"},    {38, "SSE4A"},  {39, "MISALIGNSSE"},
     {40, "3DNOWPREFETCH"}, {41, "OSVW"},    {42, "IBS"},       {43, "XOP"},    {44, "SKINIT"}, {45, "WDT"},
     {47, "LWP"},           {48, "FMA4"},    {53, "TBM"},       {54, "TOPOEXT"}});

// Only 32 entries, so the constructor reads just EDX of leaf 0x80000007 and ignores its ECX.
const TFeatureSetDefinition kPowerManagementSet(CpuFeatureSetKind::PowerManagement, 0x80000007, 32,
                                                {{0, "TS"},
                                                 {1, "FID"},
                                                 {2, "VID"},
                                                 {3, "TTP"},
                                                 {4, "HTC"},
                                                 {5, "STC"},
                                                 {6, "100MHZSTEPS"},
                                                 {7, "HWPSTATE"},
                                                 {8, "TSCINVARIANT"},
                                                 {9, "CPB"},
                                                 {10, "EFFFREQRO"}});

} // namespace

// Any kind other than Extended or PowerManagement, including a value outside the enum, gets the
// standard set.
const TFeatureSetDefinition& TFeatureSetDefinition::Of(CpuFeatureSetKind kind)
{
    switch (kind) {
    case CpuFeatureSetKind::Extended: return kExtendedSet;
    case CpuFeatureSetKind::PowerManagement: return kPowerManagementSet;
    case CpuFeatureSetKind::Standard: break;
    }
    return kStandardSet;
}

// A linear search of the name list; nullptr marks an entry the set has no name for.
const char* TFeatureSetDefinition::NameOf(int entry) const
{
    for (const auto& n : names_)
        if (n.entry == entry) return n.name;
    return nullptr;
}

// Matches case-insensitively, so "sse2" finds entry 26; -1 for an unknown name, which Present
// rejects, making ByName false.
int TFeatureSetDefinition::EntryOf(std::string_view name) const
{
    for (const auto& n : names_)
        if (SameTextIgnoringCase(n.name, name)) return n.entry;
    return -1;
}

TCpuFeatureSet::TCpuFeatureSet(const CpuidSource& source, CpuFeatureSetKind kind)
    : definition_(TFeatureSetDefinition::Of(kind))
{
    // An unavailable leaf reads as zeros, so every feature of that set is then absent.
    const CpuRegisters r = ReadCpuidLeaf(source, definition_.Leaf());
    bits_ = r.edx;
    // The shift is done in 64 bits; in 32 bits ECX would be lost.
    if (definition_.EntryCount() > 32) bits_ |= static_cast<uint64_t>(r.ecx) << 32;
}

bool TCpuFeatureSet::Present(int entry) const
{
    // The range check also keeps the shift below 64: entry 40 in the 32-entry power set is false,
    // not undefined.
    return entry >= 0 && entry < definition_.EntryCount() && ((bits_ >> entry) & 1u) != 0;
}

TCpuBoolean TCpuFeatureSet::ByName(std::string_view name) const
{
    return TCpuBoolean(Present(definition_.EntryOf(name)));
}

TCpuFeature TCpuFeatureSet::Feature(int entry) const
{
    if (const char* name = definition_.NameOf(entry)) return TCpuFeature(entry, name, Present(entry));
    return TUnknownFeature(entry, Present(entry));
}

// Names come out in ascending entry order; a present bit without a name still adds the name of its
// unknown feature.
std::vector<std::string> TCpuFeatureSet::PresentNames() const
{
    std::vector<std::string> names;
    for (int entry = 0; entry < definition_.EntryCount(); ++entry)
        if (Present(entry)) names.push_back(Feature(entry).Name());
    return names;
}

TProcessorFeatures::TProcessorFeatures(const CpuidSource& source)
    : standard_(source, CpuFeatureSetKind::Standard), extended_(source, CpuFeatureSetKind::Extended),
      power_(source, CpuFeatureSetKind::PowerManagement)
{
}

// True when any of the three sets has a present entry of that name; a name none of them knows
// gives false.
TCpuBoolean TProcessorFeatures::ByName(std::string_view name) const
{
    return TCpuBoolean(standard_.ByName(name).Value() || extended_.ByName(name).Value() || power_.ByName(name).Value());
}

// ---------------------------------------------------------------- caches

std::string TCpuCacheAssociativity::Text() const
{
    // kFully is tested first so the special value never reaches the numeric text; 8 ways gives
    // "8-way set associative".
    if (ways_ == kFully) return "Fully associative";
    if (ways_ == 0) return "Unknown";
    if (ways_ == 1) return "Direct mapped";
    return std::to_string(ways_) + "-way set associative";
}

namespace {

using K = CpuCacheKind;

// Rows are descriptor byte, kind, size in KiB, ways and line size; trace rows carry line size 0.
// Bytes not listed here are skipped by the descriptor builder.
const CpuCacheDescriptor kDescriptors[] = {
    {0x06, K::Level1Code, 8, 4, 32},  {0x08, K::Level1Code, 16, 4, 32}, {0x09, K::Level1Code, 32, 4, 64},
    {0x0A, K::Level1Data, 8, 2, 32},  {0x0C, K::Level1Data, 16, 4, 32}, {0x0D, K::Level1Data, 16, 4, 64},
    {0x0E, K::Level1Data, 24, 6, 64}, {0x1D, K::Level2, 128, 2, 64},    {0x21, K::Level2, 256, 8, 64},
    {0x22, K::Level3, 512, 4, 64},    {0x23, K::Level3, 1024, 8, 64},   {0x24, K::Level2, 1024, 16, 64},
    {0x25, K::Level3, 2048, 8, 64},   {0x29, K::Level3, 4096, 8, 64},   {0x2C, K::Level1Data, 32, 8, 64},
    {0x30, K::Level1Code, 32, 8, 64}, {0x39, K::Level2, 128, 4, 64},    {0x3A, K::Level2, 192, 6, 64},
    {0x3B, K::Level2, 128, 2, 64},    {0x3C, K::Level2, 256, 4, 64},    {0x3D, K::Level2, 384, 6, 64},
    {0x3E, K::Level2, 512, 4, 64},    {0x41, K::Level2, 128, 4, 32},    {0x42, K::Level2, 256, 4, 32},
    {0x43, K::Level2, 512, 4, 32},    {0x44, K::Level2, 1024, 4, 32},   {0x45, K::Level2, 2048, 4, 32},
    {0x46, K::Level3, 4096, 4, 64},   {0x47, K::Level3, 8192, 8, 64},   {0x48, K::Level2, 3072, 12, 64},
    {0x49, K::Level2, 4096, 16, 64},  {0x4A, K::Level3, 6144, 12, 64},  {0x4B, K::Level3, 8192, 16, 64},
    {0x4C, K::Level3, 12288, 12, 64}, {0x4D, K::Level3, 16384, 16, 64}, {0x4E, K::Level2, 6144, 24, 64},
    {0x60, K::Level1Data, 16, 8, 64}, {0x66, K::Level1Data, 8, 4, 64},  {0x67, K::Level1Data, 16, 4, 64},
    {0x68, K::Level1Data, 32, 4, 64}, {0x70, K::Trace, 12, 8, 0},       {0x71, K::Trace, 16, 8, 0},
    {0x72, K::Trace, 32, 8, 0},       {0x73, K::Trace, 64, 8, 0},       {0x78, K::Level2, 1024, 4, 64},
    {0x79, K::Level2, 128, 8, 64},    {0x7A, K::Level2, 256, 8, 64},    {0x7B, K::Level2, 512, 8, 64},
    {0x7C, K::Level2, 1024, 8, 64},   {0x7D, K::Level2, 2048, 8, 64},   {0x7F, K::Level2, 512, 2, 64},
    {0x80, K::Level2, 512, 8, 64},    {0x82, K::Level2, 256, 8, 32},    {0x83, K::Level2, 512, 8, 32},
    {0x84, K::Level2, 1024, 8, 32},   {0x85, K::Level2, 2048, 8, 32},   {0x86, K::Level2, 512, 4, 64},
    {0x87, K::Level2, 1024, 8, 64},   {0xD0, K::Level3, 512, 4, 64},    {0xD1, K::Level3, 1024, 4, 64},
    {0xD2, K::Level3, 2048, 4, 64},   {0xD6, K::Level3, 1024, 8, 64},   {0xD7, K::Level3, 2048, 8, 64},
    {0xD8, K::Level3, 4096, 8, 64},   {0xDC, K::Level3, 1536, 12, 64},  {0xDD, K::Level3, 3072, 12, 64},
    {0xDE, K::Level3, 6144, 12, 64},  {0xE2, K::Level3, 2048, 16, 64},  {0xE3, K::Level3, 4096, 16, 64},
    {0xE4, K::Level3, 8192, 16, 64},  {0xEA, K::Level3, 12288, 24, 64}, {0xEB, K::Level3, 18432, 24, 64},
    {0xEC, K::Level3, 24576, 24, 64},
};

// AMD's four-bit associativity code of the level-2 and level-3 leaves.
int WaysOfCode(uint32_t code)
{
    // Indexed by the low four bits; codes without a meaning map to 0, which the associativity text
    // shows as "Unknown". Code 6 gives 8 ways, 0xF fully associative.
    static const int ways[16] = {0, 1, 2, 0, 4, 0, 8, 0, 16, 0, 32, 48, 64, 96, 128, TCpuCacheAssociativity::kFully};
    return ways[code & 0xF];
}

// The level-1 leaf gives the ways as a byte, 0xFF for fully associative.
int WaysOfByte(uint32_t value) { return value == 0xFF ? TCpuCacheAssociativity::kFully : static_cast<int>(value); }

// Sizes above 32 bits are clamped to 0xFFFFFFFF, since TCpuNumber holds only 32 bits.
TCpuCache MakeCache(uint64_t bytes, int ways, int lineSize)
{
    TCpuCache cache;
    cache.size = TCpuNumber(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes));
    cache.associativity = TCpuCacheAssociativity(ways);
    cache.lineSize = lineSize;
    return cache;
}

} // namespace

const CpuCacheDescriptor* TCpuCacheDescriptors::Find(uint8_t descriptor)
{
    for (const auto& d : kDescriptors)
        if (d.descriptor == descriptor) return &d;
    return nullptr;
}

// Bytes are collected from EAX to EDX, low byte first: EAX 0x665B5001 gives 0x50, 0x5B, 0x66.
std::vector<uint8_t> TCpuCacheDescriptors::FromLeaf2(const CpuRegisters& leaf2)
{
    std::vector<uint8_t> bytes;
    const uint32_t registers[] = {leaf2.eax, leaf2.ebx, leaf2.ecx, leaf2.edx};
    for (int r = 0; r < 4; ++r) {
        // A register with bit 31 set carries no descriptors and is skipped whole.
        if (registers[r] & 0x80000000u) continue;
        // The low byte of EAX is not a descriptor and is left out; zero bytes are dropped as empty
        // slots.
        for (int i = r == 0 ? 1 : 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(registers[r] >> (8 * i));
            if (byte != 0) bytes.push_back(byte);
        }
    }
    return bytes;
}

TCacheByDescriptor::TCacheByDescriptor(const CpuidSource& source)
{
    // Unlisted bytes are skipped, so a kind whose descriptors are all unknown stays empty and can
    // be filled from the extended leaves.
    for (uint8_t byte : TCpuCacheDescriptors::FromLeaf2(ReadCpuidLeaf(source, 2))) {
        const CpuCacheDescriptor* d = TCpuCacheDescriptors::Find(byte);
        if (d == nullptr) continue;
        // Widened before multiplying so the KiB count cannot wrap in 32 bits.
        const uint64_t bytes = uint64_t{d->sizeKiB} * 1024;
        // A processor that lists two descriptors of one kind: the larger counts.
        if (bytes > caches_.Get(d->kind).size.Value()) caches_.Set(d->kind, MakeCache(bytes, d->ways, d->lineSize));
    }
}

TCacheByExtendedCpuid::TCacheByExtendedCpuid(const CpuidSource& source)
{
    // In ECX (data) and EDX (code), bits 24 to 31 are the size in KiB, 16 to 23 the ways byte and
    // 0 to 7 the line size; a size of zero leaves the kind empty.
    const TCpuNumber l1Data(ReadCpuidLeaf(source, 0x80000005).ecx), l1Code(ReadCpuidLeaf(source, 0x80000005).edx);
    if (l1Data.Bits(24, 31) != 0)
        caches_.Set(K::Level1Data, MakeCache(uint64_t{l1Data.Bits(24, 31)} * 1024, WaysOfByte(l1Data.Bits(16, 23)),
                                             static_cast<int>(l1Data.Bits(0, 7))));
    if (l1Code.Bits(24, 31) != 0)
        caches_.Set(K::Level1Code, MakeCache(uint64_t{l1Code.Bits(24, 31)} * 1024, WaysOfByte(l1Code.Bits(16, 23)),
                                             static_cast<int>(l1Code.Bits(0, 7))));
    // Level 2 in ECX: bits 16 to 31 are KiB and 12 to 15 the ways code. Level 3 in EDX counts bits
    // 18 to 31 in 512 KiB units: a field of 12 gives 12 × 512 × 1024 bytes, 6 MiB.
    const CpuRegisters leaf6 = ReadCpuidLeaf(source, 0x80000006);
    const TCpuNumber l2(leaf6.ecx), l3(leaf6.edx);
    if (l2.Bits(16, 31) != 0)
        caches_.Set(K::Level2, MakeCache(uint64_t{l2.Bits(16, 31)} * 1024, WaysOfCode(l2.Bits(12, 15)),
                                         static_cast<int>(l2.Bits(0, 7))));
    if (l3.Bits(18, 31) != 0)
        caches_.Set(K::Level3, MakeCache(uint64_t{l3.Bits(18, 31)} * 512 * 1024, WaysOfCode(l3.Bits(12, 15)),
                                         static_cast<int>(l3.Bits(0, 7))));
}

// For each kind the descriptor result wins when present; otherwise the extended result is taken as
// it is, empty or not.
TProcessorCache::TProcessorCache(const CpuidSource& source)
{
    const TCpuCacheSet byDescriptor = TCacheByDescriptor(source).Caches();
    const TCpuCacheSet byExtended = TCacheByExtendedCpuid(source).Caches();
    // Covers kinds 0 to 5 by casting the loop counter.
    for (int k = 0; k < 6; ++k) {
        const auto kind = static_cast<CpuCacheKind>(k);
        caches_.Set(kind, byDescriptor.Get(kind).Present() ? byDescriptor.Get(kind) : byExtended.Get(kind));
    }
}

TCpuSegmentedCache TProcessorCache::Level1() const
{
    return {caches_.Get(K::Level1Code), caches_.Get(K::Level1Data), caches_.Get(K::Level1Unified)};
}

// Builds the whole cache picture on each call and returns only the level-2 size.
uint32_t Level2CacheBytes(const CpuidSource& source) { return TProcessorCache(source).Level2().size.Value(); }

// ---------------------------------------------------------------- serial and errata

TProcessorSerial::TProcessorSerial(const CpuidSource& source)
{
    // Needs leaf 1 EDX bit 18, the PSN entry of the standard set, and an available leaf 3;
    // otherwise the text stays empty.
    const CpuRegisters leaf1 = ReadCpuidLeaf(source, 1);
    if (!TCpuNumber(leaf1.edx).Bit(18) || !TProcessorCpuid(source).IsLeafAvailable(3)) return;
    const CpuRegisters leaf3 = ReadCpuidLeaf(source, 3);
    char text[40];
    // Six groups of four hex digits: the high and low halves of leaf 1 EAX, then of leaf 3 EDX,
    // then of leaf 3 ECX. The 29 characters and the terminator fit in 40.
    std::snprintf(text, sizeof text, "%04X-%04X-%04X-%04X-%04X-%04X", leaf1.eax >> 16, leaf1.eax & 0xFFFF,
                  leaf3.edx >> 16, leaf3.edx & 0xFFFF, leaf3.ecx >> 16, leaf3.ecx & 0xFFFF);
    text_ = text;
}

TProcessorErrata::TProcessorErrata(const CpuidSource& source)
{
    // The vendor and the signature each read the source again.
    const int vendor = TProcessorVendor(source).Index();
    const TProcessorSignature signature(source);
    const int family = signature.Family(), model = signature.Model();
    // Items are appended in this order, and the list stays empty when no rule matches.
    if (vendor == kVendorIntel && family == 5 && model != 3)
        items_.emplace_back("Locked CMPXCHG8B with a register operand hangs the processor");
    if (vendor == kVendorCyrix && ((family == 5 && model == 2) || (family == 6 && model == 0)))
        items_.emplace_back("A tight loop of locked XCHG keeps interrupts out");
}
