/*
 * The names live in one function-local static, built on the first call and shared by later calls,
 * so the returned reference stays valid until static objects are destroyed at the program's end.
 */
#include "builtinlist.hpp"

const std::vector<std::string>& BuiltinAnimals() {
  // \xE6 is æ, \xF8 ø and \xE5 å.
  static const std::vector<std::string> names = {
      "Gris",       "Bamse",   "Kanin",  "Bj\xF8rn", "R\xE6v",  "M\xE5ge",  "Vibe",     "Hund",
      "Kat",        "Ko",      "So",     "Gris",     "Ged",     "L\xF8ve",  "Tiger",    "Panda",
      "Skade",      "Solsort", "F\xE5r", "Lam",      "Leopard", "Orm",      "Lus",      "Bladlus",
      "Sommerfugl", "Marsvin", "Bi",     "Hveps",    "Mus",     "Hval",     "Skovdue",  "Ugle",
      "Natugle",    "S\xE6l",  "Kamel",  "Flue",     "Termit",  "Edderkop", "Myre",     "Marieh\xF8ne",
  };
  return names;
}
