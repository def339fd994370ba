#pragma once
// A .zip written byte by byte for the tests: each entry's local header and
// data, the central directory and its end. The data is put in as given,
// whatever the method says, and a size can be declared that the data does
// not have, as a hostile file would.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;
  std::string data;                              // as stored in the file
  std::uint16_t method = 0;                      // 0: stored, 8: deflated
  std::optional<std::uint32_t> declared = {};    // the size unpacked, if not data's
};

inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
  const auto put16 = [](std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  const auto put32 = [&](std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
  };
  std::string file;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const auto offset = static_cast<std::uint32_t>(file.size());
    const auto packed = static_cast<std::uint32_t>(entry.data.size());
    const std::uint32_t size = entry.declared.value_or(packed);
    put32(file, 0x04034b50);
    put16(file, 20);
    put16(file, 0);
    put16(file, entry.method);
    put32(file, 0);  // time and date
    put32(file, 0);  // CRC, which the game does not look at
    put32(file, packed);
    put32(file, size);
    put16(file, static_cast<std::uint32_t>(entry.name.size()));
    put16(file, 0);
    file += entry.name + entry.data;
    put32(directory, 0x02014b50);
    put16(directory, 20);
    put16(directory, 20);
    put16(directory, 0);
    put16(directory, entry.method);
    put32(directory, 0);
    put32(directory, 0);
    put32(directory, packed);
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(entry.name.size()));
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, offset);
    directory += entry.name;
  }
  const auto directory_at = static_cast<std::uint32_t>(file.size());
  file += directory;
  put32(file, 0x06054b50);
  put16(file, 0);
  put16(file, 0);
  put16(file, static_cast<std::uint32_t>(entries.size()));
  put16(file, static_cast<std::uint32_t>(entries.size()));
  put32(file, static_cast<std::uint32_t>(directory.size()));
  put32(file, directory_at);
  put16(file, 0);
  return file;
}
