#pragma once
// The services around the game in the page: the clock, and the page's own
// list editor in place of the desktop's text editor. The page's editor is a
// dialog, so the game waits for it (EditorState::Waits) and goes on, with the
// list as saved, when it is closed.

#include <functional>
#include <string>

#include "../core/liststore.hpp"
#include "../core/services.hpp"

class WebServices : public Services {
 public:
  explicit WebServices(ListStore& store) : store_(store) {}
  // What runs when the editor that EditList opened is closed.
  void WhenEditorCloses(std::function<void()> closed) { editor_closed_ = std::move(closed); }

  int CurrentSecond() override;
  // Opens the editor on the category's list. Waits, unless the list cannot
  // be read (the reason is shown): then the game goes on at once.
  EditorState EditList(const std::string& category) override;

 private:
  ListStore& store_;
  std::function<void()> editor_closed_;
};
