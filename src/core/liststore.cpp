#include "liststore.hpp"

#include "catalogue.hpp"
#include "text.hpp"

std::optional<DirEntry> FindList(ListStore& store, const std::string& category) {
  const std::string wanted = FoldCase(ListFileName(category));
  for (DirEntry& entry : store.Search()) {
    if (FoldCase(entry.Name) == wanted) return std::move(entry);
  }
  return std::nullopt;
}
