/*
 * Turns CPUID registers into text and processor facts: number formats, which leaves each range
 * offers, the vendor from leaf 0, family, model and stepping from leaf 1, and a processor name.
 * Every read goes through ReadCpuidLeaf, which asks the range's base leaf first and answers empty
 * registers for a leaf the processor does not offer. The vendor index from TProcessorVendor
 * selects a row of the vendor table and, through MakeProcessorLookup, the per-vendor name table.
 * TProcessorNameDetect uses the brand-string leaves when they exist and sets lookupNeeded_ when
 * the name must come from those tables instead.
 */
#include "sysinfo/CpuDecode.h"

#include <bit>
#include <cstdio>

#include "sysinfo/CpuParts.h"
#include "tools/Regional.h"
#include "tools/TextUtils.h"

// ---------------------------------------------------------------- value holders

std::string TCpuNumber::AsText() const { return std::to_string(value_); }

std::string TCpuNumber::AsHex() const
{
    char text[16];
    // Eight zero-padded hex digits after a dollar sign: 255 gives "$000000ff".
    std::snprintf(text, sizeof text, "$%1.8x", static_cast<unsigned>(value_));
    return text;
}

// Binary steps of 1024: 1000 gives "1000 bytes", 1536 gives 1.5 with the " Kb" unit, one decimal
// through FormatNumberGrouped.
std::string TCpuNumber::AsSize() const
{
    constexpr double KiB = 1024.0, MiB = KiB * 1024, GiB = MiB * 1024;
    const double bytes = value_;
    if (bytes < KiB) return std::to_string(value_) + " bytes";
    if (bytes < MiB) return FormatNumberGrouped(bytes / KiB, 1) + " Kb";
    if (bytes < GiB) return FormatNumberGrouped(bytes / MiB, 1) + " Mb";
    return FormatNumberGrouped(bytes / GiB, 1) + " Gb";
}

std::string TCpuNumber::AsClock() const
{
    // The value is taken as MHz: 950 gives "950 Mhz", 2400 gives 2.4 with " Ghz".
    if (value_ < 1000) return std::to_string(value_) + " Mhz";
    return FormatNumberGrouped(value_ / 1000.0, 1) + " Ghz";
}

std::string TCpuNumber::AsVersion() const
{
    char text[32];
    // Top byte, next byte, then the low 16 bits with at least two digits: 0x01020003 gives
    // "1.2.03".
    std::snprintf(text, sizeof text, "%d.%d.%2.2d", static_cast<int>(value_ >> 24),
                  static_cast<int>((value_ >> 16) & 0xFF), static_cast<int>(value_ & 0xFFFF));
    return text;
}

std::string TCpuNumber::AsRegisterText() const
{
    std::string text(4, '\0');
    // Low byte first, the order in which CPUID packs text into a register; zero bytes are kept, so
    // the result is always 4 characters.
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((value_ >> (8 * i)) & 0xFF);
    return text;
}

uint32_t TCpuNumber::Bits(int first, int last) const
{
    // The field is bits first through last inclusive; a range outside 0..31 or reversed gives 0.
    if (first < 0 || last > 31 || first > last) return 0;
    const int width = last - first + 1;
    // A width of 32 takes the whole mask, since shifting 1u by 32 is undefined; e.g. 0x6B1 with
    // Bits(4,7) gives 0xB.
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
    return (value_ >> first) & mask;
}

int TCpuNumber::BitCount() const { return std::popcount(value_); }

// ---------------------------------------------------------------- leaf ranges

CpuidRange RangeOfLeaf(uint32_t leaf)
{
    // The high half of the leaf picks the range: 0x80000004 is extended, and anything not extended
    // or Transmeta counts as standard.
    if ((leaf & 0xFFFF0000u) == kExtendedBaseLeaf) return CpuidRange::Extended;
    if ((leaf & 0xFFFF0000u) == kTransmetaBaseLeaf) return CpuidRange::Transmeta;
    return CpuidRange::Standard;
}

uint32_t BaseLeafOf(CpuidRange range)
{
    switch (range) {
    case CpuidRange::Extended: return kExtendedBaseLeaf;
    case CpuidRange::Transmeta: return kTransmetaBaseLeaf;
    case CpuidRange::Standard: break;
    }
    return kStandardBaseLeaf;
}

TCpuidInformation::TCpuidInformation(const CpuidSource& source, CpuidRange range) : range_(range)
{
    const uint32_t base = BaseLeafOf(range);
    maximum_ = source.Execute(base).eax;
    // The base leaf's EAX holds the highest leaf of the range; an extended or Transmeta reply
    // whose high half differs from the base marks the range absent, and HasLeaf then refuses every
    // leaf in it.
    available_ = range == CpuidRange::Standard || (maximum_ & 0xFFFF0000u) == base;
}

bool TCpuidInformation::HasLeaf(uint32_t leaf) const
{
    // With a maximum of 0x80000008, 0x80000004 is available and 0x80000009 is not; a leaf of
    // another range never is.
    return available_ && RangeOfLeaf(leaf) == range_ && leaf <= maximum_;
}

// The three base leaves are executed once each, here.
TProcessorCpuid::TProcessorCpuid(const CpuidSource& source)
    : standard_(source, CpuidRange::Standard), extended_(source, CpuidRange::Extended),
      transmeta_(source, CpuidRange::Transmeta)
{
}

bool TProcessorCpuid::IsLeafAvailable(uint32_t leaf) const
{
    switch (RangeOfLeaf(leaf)) {
    case CpuidRange::Extended: return extended_.HasLeaf(leaf);
    case CpuidRange::Transmeta: return transmeta_.HasLeaf(leaf);
    case CpuidRange::Standard: break;
    }
    return standard_.HasLeaf(leaf);
}

CpuRegisters ReadCpuidLeaf(const CpuidSource& source, uint32_t leaf)
{
    // A fresh range check runs the base leaf first, so each read costs two CPUID executions; a
    // leaf the range lacks gives value-initialized registers instead.
    if (!TCpuidInformation(source, RangeOfLeaf(leaf)).HasLeaf(leaf)) return {};
    return source.Execute(leaf);
}

// ---------------------------------------------------------------- vendor

const std::vector<CpuVendorRow>& CpuVendorTable()
{
    // The index column counts 1 upward in table order, which Name relies on when it takes row
    // vendorIndex - 1; the first row is the fallback for anything unknown.
    static const std::vector<CpuVendorRow> table = {
        {1, "BadCpuVendor", "Unknown ", "Unknown Vendor", 0x0000},
        {2, "GenuineIntel", "Intel ", "Intel Corporation", 0x0001},
        {3, "AuthenticAMD", "AMD ", "Advanced Micro Devices", 0x0102},
        {4, "CyrixInstead", "Cyrix ", "Via Technologies Inc", 0x0203},
        {5, "CentaurHauls", "Via ", "Via Technologies Inc", 0x0100},
        {6, "NexGenDriven", "NexGen ", "NexGen Inc", 0x0000},
        {7, "UMC UMC UMC ", "UMC ", "United Microelectronics Corp", 0x0000},
        {8, "RiseRiseRise", "Rise ", "Rise Technology", 0x0000},
        {9, "GenuineTMx86", "Transmeta ", "Transmeta", 0x0102},
    };
    return table;
}

const CpuVendorRow& CpuVendorByIdentification(const std::string& identification)
{
    const auto& table = CpuVendorTable();
    for (const auto& row : table)
        if (identification == row.identification) return row;
    // An identification found in no row maps to the first row.
    return table.front();
}

TProcessorVendor::TProcessorVendor(const CpuidSource& source)
{
    const CpuRegisters leaf0 = ReadCpuidLeaf(source, 0);
    // Register order EBX, EDX, ECX gives the 12-character identification, e.g. "GenuineIntel".
    identification_ = TCpuNumber(leaf0.ebx).AsRegisterText() + TCpuNumber(leaf0.edx).AsRegisterText() +
                      TCpuNumber(leaf0.ecx).AsRegisterText();
    // Points into the static table, so it stays valid for the life of the program.
    row_ = &CpuVendorByIdentification(identification_);
}

// ---------------------------------------------------------------- signature

std::string TCpuSignatureInformation::Text() const
{
    char text[96];
    // Family 6, model 11, stepping 1 gives "x86 Family 6 Model 11 Stepping 1".
    std::snprintf(text, sizeof text, "x86 Family %d Model %d Stepping %d", family, model, stepping);
    return text;
}

TCpuSignatureInformation DecodeCpuSignature(int vendorIndex, uint32_t leaf1Eax, uint32_t leaf1Ebx,
                                            uint32_t extendedLeaf1Ebx)
{
    const TCpuNumber eax(leaf1Eax);
    TCpuSignatureInformation info;
    info.signature = leaf1Eax;
    // Trace for 0x6B1: stepping 1, model 0xB = 11, family 6, type 0.
    info.stepping = static_cast<int>(eax.Bits(0, 3));
    info.model = static_cast<int>(eax.Bits(4, 7));
    info.family = static_cast<int>(eax.Bits(8, 11));
    info.type = static_cast<int>(eax.Bits(12, 13));
    // Only a family field of 15 gets bits 20..27 added, e.g. an extended family of 1 makes 16;
    // likewise only model 15 gets bits 16..19 added.
    if (info.family == 15) info.family += static_cast<int>(eax.Bits(20, 27));
    if (info.model == 15) info.model += static_cast<int>(eax.Bits(16, 19));
    // The low byte of leaf 1 EBX.
    info.brandIndex = leaf1Ebx & 0xFF;
    // Later AMD family 15 parts moved the brand number to the extended leaf.
    if (vendorIndex == kVendorAmd && info.family == 15 && info.model > 4 && info.brandIndex == 0)
        info.brandIndex = extendedLeaf1Ebx;
    return info;
}

TProcessorSignature::TProcessorSignature(const CpuidSource& source)
{
    const CpuRegisters leaf1 = ReadCpuidLeaf(source, 1);
    const int vendor = TProcessorVendor(source).Index();
    // The extended leaf is read only for AMD, where DecodeCpuSignature may need it; other vendors
    // pass 0.
    const uint32_t extendedEbx = vendor == kVendorAmd ? ReadCpuidLeaf(source, 0x80000001).ebx : 0;
    info_ = DecodeCpuSignature(vendor, leaf1.eax, leaf1.ebx, extendedEbx);
}

// ---------------------------------------------------------------- name

std::string BrandStringFromRegisters(const std::vector<CpuRegisters>& leaves)
{
    std::string text;
    // Leaves in the given order, registers in EAX, EBX, ECX, EDX order, 16 bytes per leaf.
    for (const auto& r : leaves)
        for (uint32_t value : {r.eax, r.ebx, r.ecx, r.edx}) text += TCpuNumber(value).AsRegisterText();
    // The processor ends the string with a zero byte; what follows it is left-over
    // data that would otherwise cut every text the name is put into.
    if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
    return TrimText(text);
}

TProcessorLookup::TProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature, int vendorIndex)
    : source_(source), signature_(std::move(signature)), vendorIndex_(vendorIndex)
{
}

std::string TProcessorLookup::Name() const
{
    std::string name = TableName();
    if (!name.empty()) return name;
    const auto& table = CpuVendorTable();
    const auto& row =
        vendorIndex_ >= 1 && vendorIndex_ <= static_cast<int>(table.size()) ? table[vendorIndex_ - 1] : table.front();
    // Without a table name the result is the vendor's short name and the signature, e.g. "Intel
    // x86 Family 6 Model 11 Stepping 1".
    return row.shortName + signature_.Text();
}

namespace {

struct FamilyModelName {
    int family;
    int model;
    const char* name;
};

template <size_t N>
std::string FindFamilyModel(const FamilyModelName (&table)[N], const TCpuSignatureInformation& signature)
{
    // The first matching row wins; no match gives the empty text, which sends Name to its
    // fallback.
    for (const auto& row : table)
        if (row.family == signature.family && row.model == signature.model) return row.name;
    return {};
}

// Leaf 1 EDX bit 18: the processor serial number.
bool HasStandardFeature18(const CpuidSource& source) { return TCpuNumber(ReadCpuidLeaf(source, 1).edx).Bit(18); }

std::string IntelByBrandIndex(uint32_t brandIndex, uint32_t s)
{
    // Brand index 0 and any unlisted one give the empty text, leaving the name to the family and
    // model checks; s is the whole leaf 1 signature, compared as one number.
    switch (brandIndex) {
    case 1:
    case 10: return "Intel Celeron";
    case 2:
    case 4: return "Intel Pentium III";
    case 3: return s == 0x6B1 ? "Intel Celeron" : "Intel Pentium III Xeon";
    case 6: return "Intel Mobile Pentium III";
    case 7:
    case 15: return "Intel Mobile Celeron";
    case 8:
    case 9: return s < 0xF13 ? "Intel Pentium 4" : "Intel Geniune Processor";
    case 11: return s < 0xF13 ? "Intel Xeon MP" : "Intel Xeon";
    case 12: return "Intel Xeon MP";
    case 14: return s < 0xF13 ? "Intel Xeon" : "Intel Mobile Pentium 4";
    default: return {};
    }
}

} // namespace

std::string TIntelProcessorLookup::TableName() const
{
    // A known brand index decides before family and model are looked at.
    if (std::string name = IntelByBrandIndex(signature_.brandIndex, signature_.signature); !name.empty()) return name;
    const int family = signature_.family, model = signature_.model;
    if (family == 4) {
        if (model == 4) return "Intel 80486SX";
        if (model == 7) return "Intel 80486DX2";
        if (model == 8) return "Intel 80486DX4";
    } else if (family == 5) {
        if (model == 0 || model == 1 || model == 2 || model == 7) return "Intel Pentium";
        if (model == 3) return "Intel Pentium Overdrive";
        if (model == 4) return "Intel Pentium MMX";
    } else if (family == 6) {
        if (model == 0 || model == 1) return "Intel Pentium Pro";
        if (model == 3) return signature_.type == 1 ? "Intel Pentium II Overdrive" : "Intel Pentium II";
        if (model == 5) {
            // Level 2 cache size decides: at most 0x1FFFF bytes (just under 128 KiB) names a
            // Celeron, more than 0xFFFFF a Xeon, anything between a Pentium II.
            const uint32_t l2 = Level2CacheBytes(source_);
            if (l2 <= 0x1FFFF) return "Intel Celeron";
            if (l2 > 0xFFFFF) return "Intel Pentium II Xeon";
            return "Intel Pentium II";
        }
        if (model == 6) {
            if (Level2CacheBytes(source_) > 0x1FFFF) return "Intel Mobile Pentium II";
            // With the larger cache ruled out, the serial-number feature bit separates the two
            // Celeron names.
            return HasStandardFeature18(source_) ? "Intel Mobile Celeron" : "Intel Celeron";
        }
        if (model == 7) return Level2CacheBytes(source_) > 0xFFFFF ? "Intel Pentium III Xeon" : "Intel Pentium III";
    }
    return {};
}

std::string TAmdProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {
        {4, 3, "AMD AM486DX2"}, {4, 7, "AMD AM486DX2"}, {4, 8, "AMD AM486DX2"}, {4, 9, "AMD AM486DX2"},
        {4, 14, "AMD AM5x86"},  {4, 15, "AMD AM5x86"},  {5, 0, "AMD K5"},       {5, 1, "AMD K5"},
        {5, 2, "AMD K5"},       {5, 3, "AMD K5"},       {5, 6, "AMD K6"},       {5, 7, "AMD K6"},
        {5, 8, "AMD K6 2"},     {5, 9, "AMD K6 III"},   {5, 13, "AMD K6 III"},
    };
    return FindFamilyModel(table, signature_);
}

std::string TCyrixProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {
        {4, 4, "Cyrix Media GX"}, {4, 9, "Cyrix Cx5x86"},  {5, 2, "Cyrix 6x86"},
        {5, 4, "Cyrix GXm"},      {6, 0, "Cyrix 6x86MX"},  {6, 5, "Cyrix M2"},
        {6, 6, "Via Cyrix III"},  {6, 7, "Via Cyrix III"}, {6, 8, "Via Cyrix III"},
    };
    return FindFamilyModel(table, signature_);
}

std::string TIdtProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {
        {5, 4, "IDT WinChip"},
        {5, 8, "IDT WinChip 2"},
        {5, 9, "IDT WinChip 3"},
    };
    return FindFamilyModel(table, signature_);
}

std::string TNexGenProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {{5, 0, "NexGen Nx586"}};
    return FindFamilyModel(table, signature_);
}

std::string TUmcProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {{4, 1, "UMC U5D"}, {4, 2, "UMC U5D"}};
    return FindFamilyModel(table, signature_);
}

std::string TRiseProcessorLookup::TableName() const
{
    static const FamilyModelName table[] = {{5, 0, "Rise iDragon"}, {5, 2, "Rise iDragon II"}};
    return FindFamilyModel(table, signature_);
}

// No table: Name always falls back to the short name and signature.
std::string TTransmetaProcessorLookup::TableName() const { return {}; }

std::string TUnknownProcessorLookup::TableName() const { return {}; }

std::unique_ptr<TProcessorLookup> MakeProcessorLookup(int vendorIndex, const CpuidSource& source,
                                                      TCpuSignatureInformation signature)
{
    // The vendor index selects the name table; any index without a case, the unknown vendor
    // included, gets the lookup with no table.
    switch (vendorIndex) {
    case kVendorIntel: return std::make_unique<TIntelProcessorLookup>(source, std::move(signature));
    case kVendorAmd: return std::make_unique<TAmdProcessorLookup>(source, std::move(signature));
    case kVendorCyrix: return std::make_unique<TCyrixProcessorLookup>(source, std::move(signature));
    case kVendorCentaur: return std::make_unique<TIdtProcessorLookup>(source, std::move(signature));
    case kVendorNexGen: return std::make_unique<TNexGenProcessorLookup>(source, std::move(signature));
    case kVendorUmc: return std::make_unique<TUmcProcessorLookup>(source, std::move(signature));
    case kVendorRise: return std::make_unique<TRiseProcessorLookup>(source, std::move(signature));
    case kVendorTransmeta: return std::make_unique<TTransmetaProcessorLookup>(source, std::move(signature));
    default: return std::make_unique<TUnknownProcessorLookup>(source, std::move(signature));
    }
}

TProcessorNameDetect::TProcessorNameDetect(const CpuidSource& source)
    : source_(source), vendorIndex_(TProcessorVendor(source).Index())
{
    // A name lookup is needed when the last brand-string leaf is missing; Transmeta parts are
    // checked in their own range.
    if (vendorIndex_ == kVendorTransmeta)
        lookupNeeded_ = !TCpuidInformation(source, CpuidRange::Transmeta).HasLeaf(0x80860006);
    else
        lookupNeeded_ = !TCpuidInformation(source, CpuidRange::Extended).HasLeaf(0x80000004);
}

std::string TProcessorNameDetect::BrandString() const
{
    // Transmeta reads 4 leaves from 0x80860003 (64 bytes), others 3 from 0x80000002 (48 bytes).
    const uint32_t first = vendorIndex_ == kVendorTransmeta ? 0x80860003 : 0x80000002;
    std::vector<CpuRegisters> leaves;
    for (uint32_t leaf = first; leaf < first + (vendorIndex_ == kVendorTransmeta ? 4 : 3); ++leaf)
        leaves.push_back(ReadCpuidLeaf(source_, leaf));
    return BrandStringFromRegisters(leaves);
}

std::string TProcessorNameDetect::LookupName() const
{
    // The signature is read from the source again on every call.
    return MakeProcessorLookup(vendorIndex_, source_, TProcessorSignature(source_).Information())->Name();
}
