#pragma once
// The game's services in a browser.

#include <string>

#include "../core/services.hpp"

// The local clock; no editor but the window's own, which the window logic
// opens (EditorState::InWindow).
class BrowserServices : public Services {
 public:
  int CurrentSecond() override;
  EditorState EditList(const std::string& category) override;
};
