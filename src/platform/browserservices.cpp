#include "browserservices.hpp"

#include <fstream>
#include <iterator>

#include "../core/cp1252.hpp"
#include "clock.hpp"

int BrowserServices::CurrentSecond() { return LocalSecond(); }

EditorState BrowserServices::EditList(const std::string&) { return EditorState::InWindow; }

std::vector<std::pair<std::string, std::string>> ReadSampleLists(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::string>> samples;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    samples.emplace_back(cp1252::FromUtf8Lossy(entry.path().filename().string()),
                         std::string(std::istreambuf_iterator<char>(file), {}));
  }
  return samples;
}
