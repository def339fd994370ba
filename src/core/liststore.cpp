/*
 * Looks up a category's entry by comparing case-folded file names across the store's listing, and
 * gathers a list's bytes block by block.
 */
#include "liststore.hpp"

#include "catalogue.hpp"
#include "text.hpp"

std::optional<DirEntry> FindList(ListStore& store, const std::string& category) {
  const std::string wanted = FoldCase(ListFileName(category));
  for (DirEntry& entry : store.Search()) {
    // The first match wins; it can be moved out because the listing is a temporary.
    if (FoldCase(entry.Name) == wanted) return std::move(entry);
  }
  return std::nullopt;
}

std::string ReadWholeList(ListStore& store, const std::string& category) {
  const auto file = store.OpenList(category);
  std::string bytes;
  std::string block(256 * 1024, '\0');
  while (const std::size_t count = file->Read(block.data(), block.size())) bytes.append(block, 0, count);
  return bytes;
}
