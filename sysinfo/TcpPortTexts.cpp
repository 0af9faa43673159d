#include "sysinfo/TcpPortTexts.h"

#include "tools/TextUtils.h"

std::string CommonPortCaption(const CommonPort& entry)
{
    return std::string(entry.label) + " " + std::to_string(entry.port);
}

std::string ScanningText(const CommonPort& entry) { return "Scanning " + CommonPortCaption(entry) + "...Please Wait"; }

std::string PortRowCaption(std::string_view typed) { return "Port " + std::string(typed); }

std::string PortRemark(bool open) { return open ? "Opened" : "-"; }

std::uint16_t PortNumberOf(std::string_view typed)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(I_StrToIntDef(typed, 0)) & 0xFFFFu);
}
