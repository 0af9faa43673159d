// Processor identification from CPUID answers: recorded answers of real
// processors and small made-up processors for the table rules. Each expected
// name is worked out from the registers by the naming rules, not taken from
// the code's output.
#include <gtest/gtest.h>

#include "sysinfo/CpuDecode.h"
#include "sysinfo/CpuParts.h"
#include "tests/unit/CpuDump.h"

namespace {

RecordedCpuid LoadDump(const std::string& name)
{
    RecordedCpuid cpu;
    EXPECT_TRUE(cpu.Load(CpuDumpPath(name))) << name;
    return cpu;
}

TEST(CpuName, RecordedProcessors)
{
    const struct {
        const char* dump;
        bool withoutExtendedLeaves; // as the same processor would be without brand-string leaves
        int vendor;
        const char* name;
    } cases[] = {
        // Brand strings, trailing blanks and zero bytes trimmed.
        {"intel_x86-64_golden-cove_12th-gen-intel-core-i5-12400", false, kVendorIntel,
         "12th Gen Intel(R) Core(TM) i5-12400"},
        {"intel_x86-64_lion-cove_intel-core-ultra-7-265k", false, kVendorIntel, "Intel(R) Core(TM) Ultra 7 265K"},
        {"amd_zen5_amd-ryzen-7-9800x3d-8-core-processor", false, kVendorAmd, "AMD Ryzen 7 9800X3D 8-Core Processor"},
        {"amd_k8_amd-athlon-64-processor-3000+", false, kVendorAmd, "AMD Athlon(tm) 64 Processor 3000+"},
        {"amd_k7_amd-athlon-xp", false, kVendorAmd, "AMD Athlon(tm) XP"},
        {"amd_k6_amd-k6", false, kVendorAmd, "AMD-K6tm w/ multimedia extensions"},
        // Vendors the table does not know: the brand string still names them.
        {"hygon_dhyana_hygon-c86-7185-32-core-processor", false, kVendorUnknown, "Hygon C86 7185 32-core Processor"},
        // This Zhaoxin part reports the Centaur identification.
        {"zhaoxin_lujiazui_zhaoxin-kaixian-kx-6000g", false, kVendorCentaur, "ZHAOXIN KaiXian KX-6000G/4@2.6GHz"},
        // Leading blanks (NetBurst, Pentium M, VIA): gone; inner blanks stay.
        {"via_isaiah_via-nano-l3050", false, kVendorCentaur, "VIA Nano L3050@1800MHz"},
        {"intel_ia-32_netburst_intel-celeron-cpu-1.70ghz", false, kVendorIntel, "Intel(R) Celeron(R) CPU 1.70GHz"},
        {"intel_ia-32_netburst_intel-pentium-4-cpu-1700mhz", false, kVendorIntel, "Intel(R) Pentium(R) 4 CPU 1700MHz"},
        {"intel_x86-64_netburst_intel-celeron-326", false, kVendorIntel, "Intel(R) Celeron(R) CPU 2.53GHz"},
        {"intel_ia-32_p6_intel-pentium-m-processor-1.60ghz", false, kVendorIntel,
         "Intel(R) Pentium(R) M processor 1.60GHz"},
        {"intel_ia-32_p6_intel-pentium-iii-cpu-family-1266mhz", false, kVendorIntel,
         "Intel(R) Pentium(R) III CPU family      1266MHz"},
        {"intel_ia-32_p6_intel-celeron-processor-600mhz", false, kVendorIntel,
         "Intel(R) Celeron(R) processor            600MHz"},
        // "VIA Samuel", a zero byte, then a stray "M": the name ends at the zero.
        {"via_samuel_via-samuel", false, kVendorCentaur, "VIA Samuel"},

        // No brand-string leaves. 0x673: family 6, model 7, brand index 0;
        // leaf 2 descriptor 0x43 = 512 KiB level 2, not above 0xFFFFF.
        {"intel_ia-32_p6_intel-pentium-iii-katmai", false, kVendorIntel, "Intel Pentium III"},
        // 0x68A with brand index 2; leaf 0x80000000 echoes leaf 2 (0x03020101),
        // so the leaves 0x80000002-4 that the dump holds are not brand leaves.
        {"intel_ia-32_p6_intel-pentium-iii-coppermine", false, kVendorIntel, "Intel Pentium III"},
        // 0x68A with brand index 1.
        {"intel_ia-32_p6_intel-celeron-coppermine", false, kVendorIntel, "Intel Celeron"},
        // 0x66A: family 6, model 6; descriptor 0x42 = 256 KiB, above 0x1FFFF.
        {"intel_ia-32_p6_intel-pentium-ii-dixon", false, kVendorIntel, "Intel Mobile Pentium II"},
        // 0x6B1 with brand index 4.
        {"intel_ia-32_p6_intel-pentium-iii-cpu-family-1266mhz", true, kVendorIntel, "Intel Pentium III"},
        // 0x695 with brand index 0x14 (no entry): family 6 model 9 is not in the table.
        {"intel_ia-32_p6_intel-celeron-processor-600mhz", true, kVendorIntel, "Intel x86 Family 6 Model 9 Stepping 5"},
        // 0xF0A with brand index 8, signature below 0xF13.
        {"intel_ia-32_netburst_intel-pentium-4-cpu-1700mhz", true, kVendorIntel, "Intel Pentium 4"},
        // 0xF24 with brand index 9, signature from 0xF13 on.
        {"intel_ia-32_netburst_intel-pentium-4-cpu-1.60ghz", true, kVendorIntel, "Intel Geniune Processor"},
        // 0xF13 with brand index 10.
        {"intel_ia-32_netburst_intel-celeron-cpu-1.70ghz", true, kVendorIntel, "Intel Celeron"},
        // 0xF41 with brand index 0: family 15 has no table entry.
        {"intel_x86-64_netburst_intel-celeron-326", true, kVendorIntel, "Intel x86 Family 15 Model 4 Stepping 1"},
        // 0x501: family 5 model 0 (the PR100 has no extended leaves at all).
        {"amd_k5_amd-k5-pr100", false, kVendorAmd, "AMD K5"},
        // 0x562, 0x580, 0x5D0: family 5 models 6, 8 and 13.
        {"amd_k6_amd-k6", true, kVendorAmd, "AMD K6"},
        {"amd_k6_amd-k6-2-chomper", true, kVendorAmd, "AMD K6 2"},
        {"amd_k6_amd-k6-iii+", true, kVendorAmd, "AMD K6 III"},
        // 0x680 family 6 model 8: AMD's table ends at family 5.
        {"amd_k7_amd-athlon-xp", true, kVendorAmd, "AMD x86 Family 6 Model 8 Stepping 1"},
        // 0x660: family 6 model 6 is not in the WinChip table.
        {"via_samuel_via-samuel", true, kVendorCentaur, "Via x86 Family 6 Model 6 Stepping 0"},
        // 0x900F01: family 15 + extended family 9 = 24, model 0, stepping 1.
        {"hygon_dhyana_hygon-c86-7185-32-core-processor", true, kVendorUnknown,
         "Unknown x86 Family 24 Model 0 Stepping 1"},
    };
    for (const auto& c : cases) {
        RecordedCpuid cpu = LoadDump(c.dump);
        if (c.withoutExtendedLeaves) cpu.DropExtendedLeaves();
        SCOPED_TRACE(std::string(c.dump) + (c.withoutExtendedLeaves ? " without extended leaves" : ""));
        EXPECT_EQ(TProcessorVendor(cpu).Index(), c.vendor);
        EXPECT_EQ(TProcessorName(cpu).Text(), c.name);
    }
}

TEST(CpuLeaves, LeavesAboveTheReportedMaximumReadAsZeros)
{
    // The Pentium M reports standard leaf 2 as its highest but answers leaf 3 and on.
    const RecordedCpuid pentiumM = LoadDump("intel_ia-32_p6_intel-pentium-m-processor-1.60ghz");
    ASSERT_NE(pentiumM.Execute(3), CpuRegisters{});
    EXPECT_EQ(ReadCpuidLeaf(pentiumM, 3), CpuRegisters{});
    EXPECT_EQ(ReadCpuidLeaf(pentiumM, 0x1F), CpuRegisters{});
    EXPECT_NE(ReadCpuidLeaf(pentiumM, 2), CpuRegisters{});
    EXPECT_NE(ReadCpuidLeaf(pentiumM, 0x80000004), CpuRegisters{});
    EXPECT_EQ(ReadCpuidLeaf(pentiumM, 0x80000005), CpuRegisters{});

    // The Pentium III answers every extended leaf with its leaf 2 data.
    const RecordedCpuid coppermine = LoadDump("intel_ia-32_p6_intel-pentium-iii-coppermine");
    const TProcessorCpuid ranges(coppermine);
    EXPECT_EQ(ranges.Standard().MaximumLeaf().Value(), 2u);
    EXPECT_FALSE(ranges.Extended().Available().Value());
    EXPECT_FALSE(ranges.IsLeafAvailable(0x80000002));
    EXPECT_FALSE(ranges.IsLeafAvailable(3));
    EXPECT_TRUE(ranges.IsLeafAvailable(2));
    EXPECT_EQ(ReadCpuidLeaf(coppermine, 0x80000004), CpuRegisters{});
    EXPECT_EQ(ReadCpuidLeaf(coppermine, 3), CpuRegisters{});

    // Brand leaves the processor answers above a lowered extended maximum are
    // not read: 0xF24 with brand index 9 is named by the lookup.
    RecordedCpuid p4 = LoadDump("intel_ia-32_netburst_intel-pentium-4-cpu-1.60ghz");
    p4.Set(0x80000000, {0x80000003, 0, 0, 0});
    EXPECT_EQ(TProcessorName(p4).Text(), "Intel Geniune Processor");
}

TEST(CpuLeaves, RangesByTheLeafNumber)
{
    const struct {
        uint32_t leaf;
        CpuidRange range;
    } cases[] = {
        {0, CpuidRange::Standard},           {0x20, CpuidRange::Standard},        {0x40000000, CpuidRange::Standard},
        {0x80000000, CpuidRange::Extended},  {0x80000008, CpuidRange::Extended},  {0x8000001E, CpuidRange::Extended},
        {0x80860000, CpuidRange::Transmeta}, {0x80860007, CpuidRange::Transmeta},
    };
    for (const auto& c : cases) EXPECT_EQ(RangeOfLeaf(c.leaf), c.range) << std::hex << c.leaf;

    // An extended leaf past 0x80000008 is judged against the extended maximum.
    const RecordedCpuid zen = LoadDump("amd_zen5_amd-ryzen-7-9800x3d-8-core-processor");
    EXPECT_TRUE(TProcessorCpuid(zen).IsLeafAvailable(0x8000001E));
    EXPECT_FALSE(TProcessorCpuid(zen).IsLeafAvailable(0x80000029));
}

// A processor made of the few leaves a rule reads.
RecordedCpuid MadeUpCpu(const char* vendor, uint32_t leaf1Eax, uint32_t leaf1Ebx = 0, uint32_t leaf1Edx = 0,
                        uint32_t leaf2Edx = 0)
{
    auto word = [vendor](int i) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(vendor[i * 4 + b])) << (8 * b);
        return value;
    };
    RecordedCpuid cpu;
    cpu.Set(0, {2, word(0), word(2), word(1)});
    cpu.Set(1, {leaf1Eax, leaf1Ebx, 0, leaf1Edx});
    cpu.Set(2, {0x00000001, 0, 0, leaf2Edx});
    return cpu;
}

TEST(CpuName, IntelTables)
{
    constexpr uint32_t kSerialNumberFeature = 1u << 18;
    const struct {
        uint32_t signature;
        uint32_t brandIndex;
        uint32_t features;
        uint32_t descriptors; // leaf 2 EDX
        const char* name;
    } cases[] = {
        {0x6B1, 3, 0, 0, "Intel Celeron"},
        {0x6B4, 3, 0, 0, "Intel Pentium III Xeon"},
        {0x6B4, 6, 0, 0, "Intel Mobile Pentium III"},
        {0x6B4, 7, 0, 0, "Intel Mobile Celeron"},
        {0x6B4, 15, 0, 0, "Intel Mobile Celeron"},
        {0xF12, 11, 0, 0, "Intel Xeon MP"},
        {0xF13, 11, 0, 0, "Intel Xeon"},
        {0xF29, 12, 0, 0, "Intel Xeon MP"},
        {0xF12, 14, 0, 0, "Intel Xeon"},
        {0xF29, 14, 0, 0, "Intel Mobile Pentium 4"},
        // Brand indexes without an entry go on to the family table.
        {0x673, 5, 0, 0x43, "Intel Pentium III"},
        {0x544, 13, 0, 0, "Intel Pentium MMX"},
        {0x633, 16, 0, 0, "Intel Pentium II"},
        {0x484, 0, 0, 0, "Intel 80486DX4"},
        {0x470, 0, 0, 0, "Intel 80486DX2"},
        {0x527, 0, 0, 0, "Intel Pentium"},
        {0x1532, 0, 0, 0, "Intel Pentium Overdrive"},
        {0x617, 0, 0, 0, "Intel Pentium Pro"},
        {0x1632, 0, 0, 0, "Intel Pentium II Overdrive"},
        // Model 5 by level 2 size: none (0x40), 128 KiB (0x41), 1 MiB (0x44).
        {0x652, 0, 0, 0x40, "Intel Celeron"},
        {0x652, 0, 0, 0x41, "Intel Pentium II"},
        {0x652, 0, 0, 0x43, "Intel Pentium II"},
        {0x652, 0, 0, 0x44, "Intel Pentium II Xeon"},
        // Model 6: 128 KiB is a Pentium II; without, the serial number feature decides.
        {0x66A, 0, 0, 0x41, "Intel Mobile Pentium II"},
        {0x660, 0, kSerialNumberFeature, 0x40, "Intel Mobile Celeron"},
        {0x660, 0, 0, 0x40, "Intel Celeron"},
        {0x672, 0, 0, 0x44, "Intel Pentium III Xeon"},
        {0x672, 0, 0, 0x45, "Intel Pentium III Xeon"},
        {0x500 | (0x6 << 4), 0, 0, 0, "Intel x86 Family 5 Model 6 Stepping 0"},
    };
    for (const auto& c : cases) {
        const RecordedCpuid cpu = MadeUpCpu("GenuineIntel", c.signature, c.brandIndex, c.features, c.descriptors);
        EXPECT_EQ(TProcessorName(cpu).Text(), c.name) << std::hex << c.signature << " brand " << c.brandIndex;
    }
}

TEST(CpuName, OtherVendorsTables)
{
    const struct {
        const char* vendor;
        uint32_t signature;
        const char* name;
    } cases[] = {
        {"AuthenticAMD", 0x435, "AMD AM486DX2"},
        {"AuthenticAMD", 0x494, "AMD AM486DX2"},
        {"AuthenticAMD", 0x4E4, "AMD AM5x86"},
        {"AuthenticAMD", 0x4F4, "AMD AM5x86"},
        {"AuthenticAMD", 0x533, "AMD K5"},
        {"AuthenticAMD", 0x591, "AMD K6 III"},
        {"AuthenticAMD", 0x540, "AMD x86 Family 5 Model 4 Stepping 0"},
        {"CyrixInstead", 0x440, "Cyrix Media GX"},
        {"CyrixInstead", 0x490, "Cyrix Cx5x86"},
        {"CyrixInstead", 0x520, "Cyrix 6x86"},
        {"CyrixInstead", 0x540, "Cyrix GXm"},
        {"CyrixInstead", 0x600, "Cyrix 6x86MX"},
        {"CyrixInstead", 0x650, "Cyrix M2"},
        {"CyrixInstead", 0x680, "Via Cyrix III"},
        {"CyrixInstead", 0x530, "Cyrix x86 Family 5 Model 3 Stepping 0"},
        {"CentaurHauls", 0x541, "IDT WinChip"},
        {"CentaurHauls", 0x585, "IDT WinChip 2"},
        {"CentaurHauls", 0x590, "IDT WinChip 3"},
        {"NexGenDriven", 0x504, "NexGen Nx586"},
        {"NexGenDriven", 0x510, "NexGen x86 Family 5 Model 1 Stepping 0"},
        {"UMC UMC UMC ", 0x412, "UMC U5D"},
        {"UMC UMC UMC ", 0x423, "UMC U5D"},
        {"RiseRiseRise", 0x500, "Rise iDragon"},
        {"RiseRiseRise", 0x522, "Rise iDragon II"},
        {"RiseRiseRise", 0x580, "Rise x86 Family 5 Model 8 Stepping 0"},
        {"GenuineTMx86", 0x543, "Transmeta x86 Family 5 Model 4 Stepping 3"},
        // Not in the vendor table, not even by case or a blank less.
        {"AnotherVendr", 0x543, "Unknown x86 Family 5 Model 4 Stepping 3"},
        {"genuineintel", 0x673, "Unknown x86 Family 6 Model 7 Stepping 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TProcessorName(MadeUpCpu(c.vendor, c.signature)).Text(), c.name)
            << c.vendor << " " << std::hex << c.signature;
}

TEST(CpuName, TransmetaBrandStringFromItsOwnLeaves)
{
    RecordedCpuid cpu = MadeUpCpu("GenuineTMx86", 0x543);
    // Extended brand leaves must not count for this vendor.
    cpu.Set(0x80000000, {0x80000004, 0, 0, 0});
    cpu.Set(0x80000002, {0x41414141, 0x41414141, 0x41414141, 0x41414141});
    cpu.Set(0x80860000, {0x80860006, 0, 0, 0});
    cpu.Set(0x80860003, {0x6E617254, 0x74656D73, 0x72542061, 0x0000202E}); // "Transmeta Tr. "
    EXPECT_EQ(TProcessorName(cpu).Text(), "Transmeta Tr.");
    cpu.Set(0x80860000, {0x80860005, 0, 0, 0});
    EXPECT_EQ(TProcessorName(cpu).Text(), "Transmeta x86 Family 5 Model 4 Stepping 3");
}

TEST(CpuName, BrandStringTrimming)
{
    auto pack = [](const std::string& text) {
        std::string padded = text;
        padded.resize(48, '\0');
        std::vector<CpuRegisters> leaves(3);
        for (size_t i = 0; i < 48; ++i) {
            uint32_t& reg = (&leaves[i / 16].eax)[(i % 16) / 4];
            reg |= static_cast<uint32_t>(static_cast<unsigned char>(padded[i])) << (8 * (i % 4));
        }
        return leaves;
    };
    using namespace std::string_literals;
    const struct {
        std::string raw;
        std::string name;
    } cases[] = {
        {"   Inner  blanks stay   ", "Inner  blanks stay"},
        {"\t\x01"
         "Controls\x7f\x1f",
         "Controls\x7f"},
        {"Ends at the zero\0left-over"s, "Ends at the zero"},
        {"Trademark \xAE kept \xAE", "Trademark \xAE kept \xAE"},
        {"", ""},
        {std::string(48, ' '), ""},
        {std::string(48, 'x'), std::string(48, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(BrandStringFromRegisters(pack(c.raw)), c.name) << c.raw;
}

TEST(CpuSignature, FieldsAndExtendedParts)
{
    const struct {
        int vendor;
        uint32_t eax, ebx, extendedEbx;
        int type, family, model, stepping;
        uint32_t brandIndex;
    } cases[] = {
        {kVendorIntel, 0x673, 0, 0, 0, 6, 7, 3, 0},
        {kVendorIntel, 0x1632, 0x0A, 0, 1, 6, 3, 2, 10},
        {kVendorIntel, 0x2F41, 0x01010800, 0, 2, 15, 4, 1, 0},
        // The extended family counts only with family field 15.
        {kVendorIntel, 0x0FF00673, 0, 0, 0, 6, 7, 3, 0},
        {kVendorAmd, 0x00100F23, 0, 0, 0, 16, 2, 3, 0},
        {kVendorAmd, 0x00A20F12, 0, 0, 0, 25, 1, 2, 0},
        // The extended model counts only with model field 15, added as it is.
        {kVendorIntel, 0x000106F2, 0, 0, 0, 6, 16, 2, 0},
        {kVendorIntel, 0x000006FD, 0, 0, 0, 6, 15, 13, 0},
        {kVendorIntel, 0x000906EA, 0, 0, 0, 6, 14, 10, 0},
        // AMD family 15 above model 4 without a leaf 1 brand: the extended leaf's EBX.
        {kVendorAmd, 0x00020FC2, 0x00000800, 0x00000108, 0, 15, 12, 2, 0x108},
        {kVendorAmd, 0x00020FC2, 0x00000805, 0x00000108, 0, 15, 12, 2, 5},
        {kVendorAmd, 0x00000F4A, 0x00000800, 0x00000106, 0, 15, 4, 10, 0},
        {kVendorIntel, 0x00000FC2, 0x00000800, 0x00000108, 0, 15, 12, 2, 0},
    };
    for (const auto& c : cases) {
        const TCpuSignatureInformation s = DecodeCpuSignature(c.vendor, c.eax, c.ebx, c.extendedEbx);
        SCOPED_TRACE(testing::Message() << std::hex << c.eax);
        EXPECT_EQ(s.signature, c.eax);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.family, c.family);
        EXPECT_EQ(s.model, c.model);
        EXPECT_EQ(s.stepping, c.stepping);
        EXPECT_EQ(s.brandIndex, c.brandIndex);
    }
    EXPECT_EQ(DecodeCpuSignature(kVendorAmd, 0x00A20F12, 0, 0).Text(), "x86 Family 25 Model 1 Stepping 2");

    // The AMD rule through a recorded processor: leaf 1 EBX 0x800, 0x80000001 EBX 0x108.
    EXPECT_EQ(TProcessorSignature(LoadDump("amd_k8_amd-athlon-64-processor-3000+")).BrandIndex().Value(), 0x108u);
    EXPECT_EQ(TProcessorSignature(LoadDump("amd_k8_amd-athlon-64-processor-2800+")).BrandIndex().Value(), 0u);
}

TEST(CpuVendor, TableRowsAndUnknown)
{
    const auto& table = CpuVendorTable();
    ASSERT_EQ(table.size(), 9u);
    const struct {
        const char* identification;
        const char* shortName;
        const char* fullName;
        uint16_t code;
    } rows[] = {
        {"BadCpuVendor", "Unknown ", "Unknown Vendor", 0x0000},
        {"GenuineIntel", "Intel ", "Intel Corporation", 0x0001},
        {"AuthenticAMD", "AMD ", "Advanced Micro Devices", 0x0102},
        {"CyrixInstead", "Cyrix ", "Via Technologies Inc", 0x0203},
        {"CentaurHauls", "Via ", "Via Technologies Inc", 0x0100},
        {"NexGenDriven", "NexGen ", "NexGen Inc", 0x0000},
        {"UMC UMC UMC ", "UMC ", "United Microelectronics Corp", 0x0000},
        {"RiseRiseRise", "Rise ", "Rise Technology", 0x0000},
        {"GenuineTMx86", "Transmeta ", "Transmeta", 0x0102},
    };
    for (int i = 0; i < 9; ++i) {
        const TProcessorVendor vendor(MadeUpCpu(rows[i].identification, 0x500));
        EXPECT_EQ(vendor.Index(), i + 1);
        EXPECT_EQ(vendor.Identification(), rows[i].identification);
        EXPECT_EQ(vendor.ShortName(), rows[i].shortName);
        EXPECT_EQ(vendor.FullName(), rows[i].fullName);
        EXPECT_EQ(vendor.Code().Value(), rows[i].code);
    }
    const TProcessorVendor hygon(LoadDump("hygon_dhyana_hygon-c86-7185-32-core-processor"));
    EXPECT_EQ(hygon.Identification(), "HygonGenuine");
    EXPECT_EQ(hygon.ShortName(), "Unknown ");
}

TEST(CpuValues, NumberTexts)
{
    const struct {
        uint32_t value;
        const char *text, *hex, *size, *clock, *version;
    } cases[] = {
        {0, "0", "$00000000", "0 bytes", "0 Mhz", "0.0.00"},
        {999, "999", "$000003e7", "999 bytes", "999 Mhz", "0.0.999"},
        {1000, "1000", "$000003e8", "1000 bytes", "1.0 Ghz", "0.0.1000"},
        {1023, "1023", "$000003ff", "1023 bytes", "1.0 Ghz", "0.0.1023"},
        {1024, "1024", "$00000400", "1.0 Kb", "1.0 Ghz", "0.0.1024"},
        {1536, "1536", "$00000600", "1.5 Kb", "1.5 Ghz", "0.0.1536"},
        {2160, "2160", "$00000870", "2.1 Kb", "2.2 Ghz", "0.0.2160"},
        {524288, "524288", "$00080000", "512.0 Kb", "524.3 Ghz", "0.8.00"},
        {1048575, "1048575", "$000fffff", "1,024.0 Kb", "1,048.6 Ghz", "0.15.65535"},
        {1048576, "1048576", "$00100000", "1.0 Mb", "1,048.6 Ghz", "0.16.00"},
        {0x01020003, "16908291", "$01020003", "16.1 Mb", "16,908.3 Ghz", "1.2.03"},
        {0x40000000, "1073741824", "$40000000", "1.0 Gb", "1,073,741.8 Ghz", "64.0.00"},
        {0xFFFFFFFF, "4294967295", "$ffffffff", "4.0 Gb", "4,294,967.3 Ghz", "255.255.65535"},
    };
    for (const auto& c : cases) {
        const TCpuNumber n(c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(n.AsText(), c.text);
        EXPECT_EQ(n.AsHex(), c.hex);
        EXPECT_EQ(n.AsSize(), c.size);
        EXPECT_EQ(n.AsClock(), c.clock);
        EXPECT_EQ(n.AsVersion(), c.version);
    }
}

TEST(CpuValues, BitsHalvesAndRegisterText)
{
    const TCpuNumber n(0x756E6547);
    EXPECT_EQ(n.AsRegisterText(), "Genu");
    EXPECT_EQ(TCpuNumber(0x00303034).AsRegisterText(), std::string("400\0", 4));
    EXPECT_EQ(n.HighWord().Value(), 0x756E);
    EXPECT_EQ(n.HighWord().HighByte(), 0x75);
    EXPECT_EQ(n.HighWord().LowByte(), 0x6E);
    EXPECT_EQ(n.LowWord().Value(), 0x6547);
    EXPECT_EQ(TCpuNumber(0).BitCount(), 0);
    EXPECT_EQ(TCpuNumber(0x80000001).BitCount(), 2);
    EXPECT_EQ(TCpuNumber(0xFFFFFFFF).BitCount(), 32);
    EXPECT_TRUE(TCpuNumber(0x80000000).Bit(31));
    EXPECT_FALSE(TCpuNumber(0x80000000).Bit(30));
    EXPECT_FALSE(TCpuNumber(0xFFFFFFFF).Bit(32));
    EXPECT_FALSE(TCpuNumber(0xFFFFFFFF).Bit(-1));
    EXPECT_EQ(TCpuNumber(0x00A20F12).Bits(20, 27), 0x0Au);
    EXPECT_EQ(TCpuNumber(0xFFFFFFFF).Bits(0, 31), 0xFFFFFFFFu);
    EXPECT_EQ(TCpuBoolean(true).AsText(), "True");
    EXPECT_EQ(TCpuBoolean(false).AsText(), "False");
    EXPECT_EQ(TCpuBoolean(true).AsYesNo(), "Yes");
    EXPECT_EQ(TCpuBoolean(false).AsYesNo(), "No");
}

TEST(CpuParts, FeaturesSerialAndCaches)
{
    // Pentium III: leaf 1 EDX 0x0387F9FF has SSE and the serial number, not SSE2.
    const RecordedCpuid katmai = LoadDump("intel_ia-32_p6_intel-pentium-iii-katmai");
    const TProcessorFeatures features(katmai);
    EXPECT_TRUE(features.ByName("SSE").Value());
    EXPECT_TRUE(features.ByName("psn").Value());
    EXPECT_FALSE(features.ByName("SSE2").Value());
    EXPECT_FALSE(features.ByName("NoSuchFeature").Value());
    EXPECT_TRUE(features.Standard().Present(18));
    EXPECT_FALSE(features.Standard().Feature(10).Available().Value());
    EXPECT_FALSE(features.Standard().Feature(10).Known());
    EXPECT_EQ(features.Standard().Feature(10).Name(), "Unknown feature 10");
    // Leaf 1 EAX, then leaf 3 EDX and ECX.
    EXPECT_EQ(TProcessorSerial(katmai).Text(), "0000-0673-0000-D043-8EF1-8AEE");
    EXPECT_EQ(TProcessorSerial(LoadDump("intel_ia-32_p6_intel-pentium-iii-coppermine")).Text(), "");
    EXPECT_EQ(Level2CacheBytes(katmai), 512u * 1024);
    const TCpuSegmentedCache l1 = TProcessorCache(katmai).Level1();
    EXPECT_EQ(l1.code.size.Value(), 16u * 1024); // descriptor 0x08
    EXPECT_EQ(l1.data.size.Value(), 16u * 1024); // descriptor 0x0C
    EXPECT_EQ(l1.data.associativity.Text(), "4-way set associative");

    // Athlon 64: extended features, and caches from the extended leaves.
    const RecordedCpuid athlon = LoadDump("amd_k8_amd-athlon-64-processor-3000+");
    const TProcessorFeatures amd(athlon);
    EXPECT_TRUE(amd.ByName("LM").Value());
    EXPECT_TRUE(amd.ByName("3DNOW").Value());
    EXPECT_TRUE(amd.Extended().Present(29));
    EXPECT_TRUE(amd.ByName("SSE3").Value());
    EXPECT_FALSE(amd.ByName("SSSE3").Value());
    EXPECT_EQ(TProcessorSerial(athlon).Text(), "");
}

TEST(CpuParts, CacheFromExtendedLeaves)
{
    RecordedCpuid cpu = MadeUpCpu("AuthenticAMD", 0x00A20F12);
    cpu.Set(0x80000000, {0x80000006, 0, 0, 0});
    cpu.Set(0x80000005, {0, 0, 0x20080140, 0x40FF0140}); // 32 KiB 8-way data, 64 KiB fully associative code
    cpu.Set(0x80000006, {0, 0, 0x02006140, 0x0200A140}); // 512 KiB 8-way; 0x80 x 512 KiB = 64 MiB 32-way
    const TProcessorCache cache(cpu);
    EXPECT_EQ(cache.Level1().data.size.Value(), 32u * 1024);
    EXPECT_EQ(cache.Level1().data.associativity.Ways(), 8);
    EXPECT_EQ(cache.Level1().data.lineSize, 64);
    EXPECT_EQ(cache.Level1().code.size.Value(), 64u * 1024);
    EXPECT_EQ(cache.Level1().code.associativity.Text(), "Fully associative");
    EXPECT_EQ(cache.Level2().size.Value(), 512u * 1024);
    EXPECT_EQ(cache.Level2().associativity.Text(), "8-way set associative");
    EXPECT_EQ(cache.Level3().size.AsSize(), "64.0 Mb");
    EXPECT_EQ(cache.Level3().associativity.Ways(), 32);

    // Leaf 2 counts only up to the reported maximum.
    RecordedCpuid k6 = MadeUpCpu("AuthenticAMD", 0x591, 0, 0, 0x43);
    EXPECT_EQ(Level2CacheBytes(k6), 512u * 1024);
    CpuRegisters leaf0 = k6.Execute(0);
    leaf0.eax = 1;
    k6.Set(0, leaf0);
    EXPECT_EQ(Level2CacheBytes(k6), 0u);
}

} // namespace
