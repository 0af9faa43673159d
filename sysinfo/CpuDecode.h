// The processor's identity decoded from CPUID answers: registers in, texts out.
// Pure code: no Windows headers, so recorded register dumps of other processors
// can be fed to it in tests. Nothing here is cached: each part reads its leaves
// afresh from the source it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The four registers CPUID answers, in this order.
struct CpuRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
    bool operator==(const CpuRegisters&) const = default;
};

// Where the answers of CPUID come from: the processor itself or a recording.
// Execute answers whatever the leaf gives, available or not; ReadCpuidLeaf
// decides availability.
class CpuidSource {
public:
    virtual ~CpuidSource() = default;
    virtual CpuRegisters Execute(uint32_t leaf) const = 0;
};

// ---------------------------------------------------------------- value holders

class TCpuWord {
public:
    constexpr explicit TCpuWord(uint16_t value = 0) : value_(value) {}
    uint16_t Value() const { return value_; }
    uint8_t HighByte() const { return static_cast<uint8_t>(value_ >> 8); }
    uint8_t LowByte() const { return static_cast<uint8_t>(value_ & 0xFF); }

private:
    uint16_t value_;
};

class TCpuBoolean {
public:
    constexpr explicit TCpuBoolean(bool value = false) : value_(value) {}
    bool Value() const { return value_; }
    std::string AsText() const { return value_ ? "True" : "False"; }
    std::string AsYesNo() const { return value_ ? "Yes" : "No"; }

private:
    bool value_;
};

class TCpuNumber {
public:
    constexpr explicit TCpuNumber(uint32_t value = 0) : value_(value) {}
    uint32_t Value() const { return value_; }
    std::string AsText() const; // decimal
    std::string AsHex() const;  // "$%1.8x"
    // A byte count: "%d bytes" below 1 KiB, then "%1.1n Kb", "%1.1n Mb", "%1.1n Gb".
    std::string AsSize() const;
    // A count of MHz: "%d Mhz" below 1000, "%1.1n Ghz" from 1000.
    std::string AsClock() const;
    // "%d.%d.%2.2d": the top byte, the next byte, the low 16 bits.
    std::string AsVersion() const;
    // The register read as four characters, lowest byte first.
    std::string AsRegisterText() const;
    bool Bit(int index) const { return index >= 0 && index < 32 && ((value_ >> index) & 1u) != 0; }
    // Bits First..Last (inclusive) moved down to bit 0.
    uint32_t Bits(int first, int last) const;
    int BitCount() const;
    TCpuWord HighWord() const { return TCpuWord(static_cast<uint16_t>(value_ >> 16)); }
    TCpuWord LowWord() const { return TCpuWord(static_cast<uint16_t>(value_ & 0xFFFF)); }

private:
    uint32_t value_;
};

// ---------------------------------------------------------------- leaf ranges

enum class CpuidRange { Standard, Extended, Transmeta };

constexpr uint32_t kStandardBaseLeaf = 0x00000000;
constexpr uint32_t kExtendedBaseLeaf = 0x80000000;
constexpr uint32_t kTransmetaBaseLeaf = 0x80860000;

// The range a leaf belongs to: 0x8000xxxx extended, 0x8086xxxx Transmeta,
// everything else standard.
CpuidRange RangeOfLeaf(uint32_t leaf);
uint32_t BaseLeafOf(CpuidRange range);

// One range: whether the processor has it and its highest leaf (EAX of the base
// leaf). An extended or Transmeta range whose base leaf answers a number outside
// the range (old processors echo another leaf there) is not available.
class TCpuidInformation {
public:
    TCpuidInformation(const CpuidSource& source, CpuidRange range);
    CpuidRange Range() const { return range_; }
    TCpuBoolean Available() const { return TCpuBoolean(available_); }
    TCpuNumber MaximumLeaf() const { return TCpuNumber(maximum_); }
    bool HasLeaf(uint32_t leaf) const;

private:
    CpuidRange range_;
    uint32_t maximum_ = 0;
    bool available_ = false;
};

// The three ranges of one processor.
class TProcessorCpuid {
public:
    explicit TProcessorCpuid(const CpuidSource& source);
    const TCpuidInformation& Standard() const { return standard_; }
    const TCpuidInformation& Extended() const { return extended_; }
    const TCpuidInformation& Transmeta() const { return transmeta_; }
    bool IsLeafAvailable(uint32_t leaf) const;

private:
    TCpuidInformation standard_, extended_, transmeta_;
};

// The registers of a leaf when its range has it; four zeros otherwise, even
// where the processor would answer (it then repeats some other leaf).
CpuRegisters ReadCpuidLeaf(const CpuidSource& source, uint32_t leaf);

// ---------------------------------------------------------------- vendor

enum CpuVendorIndex : int {
    kVendorUnknown = 1,
    kVendorIntel = 2,
    kVendorAmd = 3,
    kVendorCyrix = 4,
    kVendorCentaur = 5,
    kVendorNexGen = 6,
    kVendorUmc = 7,
    kVendorRise = 8,
    kVendorTransmeta = 9,
};

struct CpuVendorRow {
    int index;
    const char* identification; // the 12 characters of leaf 0: EBX, EDX, ECX
    const char* shortName;      // ends with a blank: the prefix of fallback names
    const char* fullName;
    uint16_t code;
};

// Rows 1 to 9, in order.
const std::vector<CpuVendorRow>& CpuVendorTable();
// The row whose identification equals Identification exactly; row 1 otherwise.
const CpuVendorRow& CpuVendorByIdentification(const std::string& identification);

class TProcessorVendor {
public:
    explicit TProcessorVendor(const CpuidSource& source);
    int Index() const { return row_->index; }
    // What the processor answered, even when it is not in the table.
    const std::string& Identification() const { return identification_; }
    std::string ShortName() const { return row_->shortName; }
    std::string FullName() const { return row_->fullName; }
    TCpuWord Code() const { return TCpuWord(row_->code); }

private:
    std::string identification_;
    const CpuVendorRow* row_;
};

// ---------------------------------------------------------------- signature

struct TCpuSignatureInformation {
    uint32_t signature = 0; // EAX of leaf 1
    int type = 0;
    int family = 0;
    int model = 0;
    int stepping = 0;
    uint32_t brandIndex = 0;
    // "x86 Family %d Model %d Stepping %d"
    std::string Text() const;
};

// Leaf 1 EAX decoded; the brand index from leaf 1 EBX, or for an AMD family 15
// model above 4 without one there, from EBX of leaf 0x80000001.
TCpuSignatureInformation DecodeCpuSignature(int vendorIndex, uint32_t leaf1Eax, uint32_t leaf1Ebx,
                                            uint32_t extendedLeaf1Ebx);

class TProcessorSignature {
public:
    explicit TProcessorSignature(const CpuidSource& source);
    const TCpuSignatureInformation& Information() const { return info_; }
    TCpuNumber Signature() const { return TCpuNumber(info_.signature); }
    int Type() const { return info_.type; }
    int Family() const { return info_.family; }
    int Model() const { return info_.model; }
    int Stepping() const { return info_.stepping; }
    TCpuNumber BrandIndex() const { return TCpuNumber(info_.brandIndex); }
    std::string Text() const { return info_.Text(); }

private:
    TCpuSignatureInformation info_;
};

// ---------------------------------------------------------------- name

// Register texts of the brand-string leaves, cut at the first zero byte and
// trimmed at both ends (every character up to the blank).
std::string BrandStringFromRegisters(const std::vector<CpuRegisters>& leaves);

// A name from tables, for processors without brand-string leaves. Each lookup
// gives the vendor's short name + the signature text when it has no entry.
class TProcessorLookup {
public:
    TProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature, int vendorIndex);
    virtual ~TProcessorLookup() = default;
    std::string Name() const;

protected:
    // The table's name, or empty when the table has none.
    virtual std::string TableName() const = 0;
    const CpuidSource& source_;
    const TCpuSignatureInformation signature_;

private:
    int vendorIndex_;
};

class TIntelProcessorLookup final : public TProcessorLookup {
public:
    TIntelProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorIntel)
    {
    }

protected:
    std::string TableName() const override;
};

class TAmdProcessorLookup final : public TProcessorLookup {
public:
    TAmdProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorAmd)
    {
    }

protected:
    std::string TableName() const override;
};

class TCyrixProcessorLookup final : public TProcessorLookup {
public:
    TCyrixProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorCyrix)
    {
    }

protected:
    std::string TableName() const override;
};

class TIdtProcessorLookup final : public TProcessorLookup {
public:
    TIdtProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorCentaur)
    {
    }

protected:
    std::string TableName() const override;
};

class TNexGenProcessorLookup final : public TProcessorLookup {
public:
    TNexGenProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorNexGen)
    {
    }

protected:
    std::string TableName() const override;
};

class TUmcProcessorLookup final : public TProcessorLookup {
public:
    TUmcProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorUmc)
    {
    }

protected:
    std::string TableName() const override;
};

class TRiseProcessorLookup final : public TProcessorLookup {
public:
    TRiseProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorRise)
    {
    }

protected:
    std::string TableName() const override;
};

class TTransmetaProcessorLookup final : public TProcessorLookup {
public:
    TTransmetaProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorTransmeta)
    {
    }

protected:
    std::string TableName() const override;
};

class TUnknownProcessorLookup final : public TProcessorLookup {
public:
    TUnknownProcessorLookup(const CpuidSource& source, TCpuSignatureInformation signature)
        : TProcessorLookup(source, std::move(signature), kVendorUnknown)
    {
    }

protected:
    std::string TableName() const override;
};

// The lookup of a vendor index (Centaur processors use the IDT table).
std::unique_ptr<TProcessorLookup> MakeProcessorLookup(int vendorIndex, const CpuidSource& source,
                                                      TCpuSignatureInformation signature);

// Decides between the brand string and the vendor's lookup.
class TProcessorNameDetect {
public:
    explicit TProcessorNameDetect(const CpuidSource& source);
    int VendorIndex() const { return vendorIndex_; }
    // True when the processor has no brand-string leaves.
    bool LookupNeeded() const { return lookupNeeded_; }
    std::string BrandString() const;
    std::string LookupName() const;
    std::string Name() const { return lookupNeeded_ ? LookupName() : BrandString(); }

private:
    const CpuidSource& source_;
    int vendorIndex_;
    bool lookupNeeded_;
};

class TProcessorName {
public:
    explicit TProcessorName(const CpuidSource& source) : name_(TProcessorNameDetect(source).Name()) {}
    const std::string& Text() const { return name_; }

private:
    std::string name_;
};
