// The texts of the General page's rows, built from what the probes answered.
// Pure code: no Windows headers.
#pragma once

#include <string>

// "NAME [N CORE]"
std::string CpuRowText(const std::string& processorName, int processorCount);
// Board trimmed, then " (BIOS text)" with the BIOS text as it comes.
std::string MotherBoardRowText(const std::string& board, const std::string& bios);
// "TOTAL MB  (Free: AVAILABLE MB)" in whole megabytes; a count that rounds to 0 leaves its number out.
std::string MemoryRowText(double totalBytes, double availableBytes);
// "MODEL / SERIAL", each trimmed.
std::string DiskRowText(const std::string& model, const std::string& serial);
// "PRODUCT (64bit) / Version VERSION (BUILD)"
std::string OsRowText(const std::string& product, bool windows64, const std::string& version, const std::string& build);
// "NAME (Administrator Rights)" or "NAME (Limited Rights)"
std::string UserRowText(const std::string& user, bool administrator);
// "[Local] ADDRESS [Full] LIST"
std::string IpRowText(const std::string& local, const std::string& list);
// "PORT [RDP Denied]" when the policy value is exactly "1", else "PORT [RDP Allowed]".
std::string RdpRowText(const std::string& port, const std::string& denyPolicy);
// "PATH [PRODUCT Ver VERSION]"
std::string OfficeText(const std::string& path, const std::string& product, const std::string& version);
// The App Paths "Path" value with "WINWORD.EXE" appended, a backslash between
// them unless the folder already ends in one.
std::string WordPathIn(const std::string& folder);
