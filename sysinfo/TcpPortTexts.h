// The TCP Port page's table of common ports and the texts of its rows.
// Pure code: no Windows headers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct CommonPort {
    const char* label;
    std::uint16_t port;
};

// Probed and listed in this order; some labels repeat.
inline constexpr std::array<CommonPort, 14> kCommonPorts = {{
    {"FTP", 21},
    {"SSH/FTP", 22},
    {"TELNET", 23},
    {"SMTP", 25},
    {"DNS", 53},
    {"HTTP", 80},
    {"POP3", 110},
    {"IMAP", 143},
    {"HTTPS", 443},
    {"SMTP", 587},
    {"RDP", 3389},
    {"MSSQL", 135},
    {"MSSQL", 1433},
    {"MSSQL", 1434},
}};

// "FTP 21": the Description of a common port's row.
std::string CommonPortCaption(const CommonPort& entry);
// "Scanning FTP 21...Please Wait".
std::string ScanningText(const CommonPort& entry);
// "Port " and the port text as the user typed it.
std::string PortRowCaption(std::string_view typed);
// The Remarks of a port row.
std::string PortRemark(bool open);
// The port a typed text names: the low 16 bits of its number, 0 for a text that is no number.
std::uint16_t PortNumberOf(std::string_view typed);
