/*
 * The second comes from LocalSecond; EditList ignores which list is asked for.
 */
#include "browserservices.hpp"

#include "clock.hpp"

int BrowserServices::CurrentSecond() { return LocalSecond(); }

EditorState BrowserServices::EditList(const std::string&) { return EditorState::InWindow; }
