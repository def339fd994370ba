#pragma once
// The forty animal names written into a new list of the category "Dyr".

#include <string>
#include <vector>

// The names in Windows-1252, in the order they are written ("Gris" twice).
const std::vector<std::string>& BuiltinAnimals();

// The category that gets the built-in list when its list is created.
inline constexpr const char* kBuiltinCategory = "Dyr";
