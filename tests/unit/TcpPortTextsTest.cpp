// The TCP Port page's table and row texts.
#include <gtest/gtest.h>

#include "sysinfo/TcpPortTexts.h"

namespace {

// The captions in the order the table holds its ports, which is not numeric: MSSQL 135 comes after
// RDP 3389.
TEST(CommonPorts, TheTableInProbeOrderWithItsCaptions)
{
    const char* const captions[] = {"FTP 21",   "SSH/FTP 22", "TELNET 23",  "SMTP 25",   "DNS 53",
                                    "HTTP 80",  "POP3 110",   "IMAP 143",   "HTTPS 443", "SMTP 587",
                                    "RDP 3389", "MSSQL 135",  "MSSQL 1433", "MSSQL 1434"};
    // ASSERT rather than EXPECT, so a table of another length stops the test before the loop
    // indexes past the end of captions.
    ASSERT_EQ(kCommonPorts.size(), std::size(captions));
    for (size_t i = 0; i < kCommonPorts.size(); ++i) EXPECT_EQ(CommonPortCaption(kCommonPorts[i]), captions[i]) << i;
    EXPECT_EQ(ScanningText(kCommonPorts.front()), "Scanning FTP 21...Please Wait");
    EXPECT_EQ(ScanningText(kCommonPorts.back()), "Scanning MSSQL 1434...Please Wait");
}

TEST(PortRow, CaptionKeepsTheTextAsTypedAndRemarksSayOpened)
{
    EXPECT_EQ(PortRowCaption("80"), "Port 80");
    // The caption shows the typed text unchanged, even a number above 65535 or text wrapped in
    // spaces.
    EXPECT_EQ(PortRowCaption("65616"), "Port 65616");
    EXPECT_EQ(PortRowCaption(" http "), "Port  http ");
    EXPECT_EQ(PortRemark(true), "Opened");
    EXPECT_EQ(PortRemark(false), "-");
}

TEST(PortNumberOf, TheLow16BitsOfTheNumberAndZeroForText)
{
    const struct {
        const char* typed;
        unsigned port;
    } cases[] = {
        {"80", 80},
        {"65535", 65535},
        {"65536", 0},
        {"65616", 80},
        {"131152", 80},
        {"$50", 80},
        {" 443 ", 443},
        {"-1", 65535},
        {"http", 0},
        {"", 0},
        {"80x", 0},
        {"4294967376", 0}, // beyond 32 bits is no number
        {"2147483647", 65535},
    };
    // The port is the low 16 bits of the typed integer. 65616 is 65536 + 80 and gives 80, and $50
    // is hex for 80. Both -1 and 2147483647 end in 0xFFFF, so they give 65535. Text that is no
    // 32-bit integer gives 0.
    for (const auto& c : cases) EXPECT_EQ(PortNumberOf(c.typed), c.port) << '"' << c.typed << '"';
}

} // namespace
