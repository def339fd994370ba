#pragma once
// Small helpers for the tests of the list stores.

#include <algorithm>
#include <string>
#include <vector>

#include "core/ioerror.hpp"
#include "core/liststore.hpp"

// The message of the IoError that action throws, or "no error".
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const IoError& error) {
    return error.what();
  }
  return "no error";
}

// A list's whole contents, read in small blocks so that reading on matters.
inline std::string ReadAll(ListStore& store, const std::string& category) {
  const auto reader = store.OpenList(category);
  std::string bytes;
  char buffer[5];
  while (const std::size_t n = reader->Read(buffer, sizeof buffer)) bytes.append(buffer, n);
  return bytes;
}

// The names the store lists, sorted.
inline std::vector<std::string> SortedNames(ListStore& store) {
  std::vector<std::string> names;
  for (const DirEntry& entry : store.Search()) names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  return names;
}
