// The engine's folders plus a scratch folder outside them, with archives made and read by
// Info-ZIP and by Python's zipfile as independent witnesses.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "support/temp_folder.h"

namespace zyrtest {

// Relative path ("/"-separated) to content, of every regular file below a folder.
using FileMap = std::map<std::string, std::string>;

inline FileMap FilesBelow(const std::filesystem::path& folder) {
  FileMap files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    if (item.is_regular_file()) files[item.path().lexically_relative(folder).generic_string()] = TempFolder::Read(item);
  return files;
}

// Reproducible bytes: text that deflates well when compressible, else noise.
inline std::string TestBytes(size_t size, uint32_t seed, bool compressible = false) {
  std::string bytes(size, 0);
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes[i] = compressible ? char('a' + (i / 7 + seed % 3) % 26) : char(seed >> 24);
  }
  return bytes;
}

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += {kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

struct ZipEntry {
  std::string name;
  std::string bytes;
  int method;  // 0 stored, 8 deflated, 12 bzip2
};

class ZipFolders : public EngineFolders {
 protected:
  // The exit status of a shell command, with its output discarded.
  static int Shell(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs a Python script that may call make(path, entries), patch(path, offset, data) and the
  // offsets of an entry's local header and data; its
  // standard output, or "<failed>" when it fails.
  std::string Python(const std::string& script) const {
    const auto file = scripts_.Write("script.py", std::string(kPrelude) + script);
    FILE* pipe = popen(("/usr/bin/python3 " + Quoted(file)).c_str(), "r");
    if (!pipe) return "<failed>";
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
    return pclose(pipe) == 0 ? output : "<failed>";
  }

  static std::string PyText(const std::string& text) { return "h('" + Hex(text) + "')"; }

  // Writes an archive with Python's zipfile, which takes any entry name as it is.
  void MakeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries) const {
    std::string list;
    for (const ZipEntry& e : entries)
      list += "(" + PyText(e.name) + ", b('" + Hex(e.bytes) + "'), " + std::to_string(e.method) + "),";
    ASSERT_EQ(Python("make(" + PyText(archive.string()) + ", [" + list + "])\n"), "");
  }

  std::filesystem::path Scratch(const std::string& relative = "") const { return scratch_.Path() / relative; }

  TempFolder scratch_;

 private:
  TempFolder scripts_;  // apart from the scratch folder, which tests sweep for stray files
  static constexpr const char* kPrelude = R"(import struct, sys, zipfile
def b(x): return bytes.fromhex(x)
def h(x): return b(x).decode()
def make(path, entries):
    with zipfile.ZipFile(path, 'w') as z:
        for name, data, method in entries:
            z.writestr(zipfile.ZipInfo(name), data, compress_type=method)
def header_offset(path, name):
    return zipfile.ZipFile(path).getinfo(name).header_offset
def data_offset(path, name):
    offset = header_offset(path, name)
    with open(path, 'rb') as f:
        f.seek(offset + 26)
        n, m = struct.unpack('<HH', f.read(4))
    return offset + 30 + n + m
def patch(path, offset, data):
    with open(path, 'r+b') as f:
        f.seek(offset)
        f.write(data)
)";
};

}  // namespace zyrtest
