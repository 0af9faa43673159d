// Files and folders for the ZIP tests that run under wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ziptest {

// The folder of the running test program (the libraries sit beside it).
std::string ExeDir();
// A fresh empty folder below the system's temporary folder.
std::string ScratchDir(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);
// Files below root, given by relative path and bytes; their folders are made as needed.
struct TreeFile {
    std::string path;
    std::string bytes;
};
void WriteTree(const std::string& root, const std::vector<TreeFile>& files);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
void DeleteTree(const std::string& path);
// True when nothing matches the search mask (for "nothing was left behind").
bool NoFileMatches(const std::string& mask);
// Deterministic text that compresses well, and bytes that do not compress.
std::string TextData(std::size_t n, unsigned seed = 1);
std::string NoiseData(std::size_t n, unsigned seed = 1);

} // namespace ziptest
