#include "builtinlist.hpp"

#include "text.hpp"

const std::vector<std::string>& BuiltinAnimals() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const char* name : {
             "Gris",    "Bamse",  "Kanin",   "Bjørn",   "Ræv",        "Måge",    "Vibe", "Hund",
             "Kat",     "Ko",     "So",      "Gris",    "Ged",        "Løve",    "Tiger", "Panda",
             "Skade",   "Solsort", "Får",    "Lam",     "Leopard",    "Orm",     "Lus",  "Bladlus",
             "Sommerfugl", "Marsvin", "Bi",  "Hveps",   "Mus",        "Hval",    "Skovdue", "Ugle",
             "Natugle", "Sæl",    "Kamel",   "Flue",    "Termit",     "Edderkop", "Myre", "Mariehøne",
         }) {
      result.push_back(Ansi(name));
    }
    return result;
  }();
  return names;
}
