#pragma once
// The game's services in a browser, and the sample lists built into the page.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../core/services.hpp"

// The local clock; no editor but the window's own, which the window logic
// opens (EditorState::InWindow).
class BrowserServices : public Services {
 public:
  int CurrentSecond() override;
  EditorState EditList(const std::string& category) override;
};

// Every file of a folder: its name (Windows-1252) and its bytes, for
// BrowserListStore::OfferSamples. A folder that cannot be read gives nothing.
std::vector<std::pair<std::string, std::string>> ReadSampleLists(const std::filesystem::path& folder);
