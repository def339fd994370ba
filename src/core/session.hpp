#pragma once
// Everything the main window does apart from drawing itself: the current game,
// the category box, the current category and the choice of each new word.
// The window forwards its events here and shows View and Box afterwards.

#include <string>
#include <vector>

#include "desktop.hpp"
#include "game.hpp"
#include "liststore.hpp"
#include "random.hpp"
#include "wordlist.hpp"

// What the category box shows: one item per list found, each name followed by
// two spaces, kept in sorted order; and the box's editable text.
struct CategoryBox {
  std::string Text;
  std::vector<std::string> Items;
  unsigned Revision = 0;  // counts the times the program refilled the box

  // Puts the items in order; items that sort alike keep the order they were added in.
  void Sort();
};

// Whether a new word for a category without a list falls back to the first
// list found: at the program's start it does, from the "Nyt ord" button never.
enum class FallBack { ToFirstList, Never };

class GameSession {
 public:
  GameSession(ListStore& store, Desktop& desktop) : store_(store), desktop_(desktop) {}

  // The start of the program: empty fields, the category "Dyr" and the first
  // word, falling back to the first list found when "Dyr" has none. Throws
  // IoError, leaving the empty gallows and the state reached.
  void Init();

  // Brings a new word into play: refreshes the category box from the lists
  // found, settles the category (normalised; with FallBack::ToFirstList, the first
  // list found when the category has none), tells the player when the category's
  // list is too big to be listed, offers to create a missing list and to
  // edit an empty one, reads the list and starts a game on a word chosen from
  // it. Throws IoError; what was done before the failure stays done.
  void NewWord(FallBack fall_back);

  // The category box's text as the user left it becomes the category.
  void Omraade1(const std::string& box_text) { category_ = box_text; }
  // A character typed anywhere in the main window is judged as a guess.
  void Tegn1(unsigned char key) { game_.Tegn1(key); }
  // A key typed into the category box, or an item picked from it, ends the game.
  void Tegn2() { game_.EndGame(); }
  void finito2() { game_.EndGame(); }

  const Game& game() const { return game_; }
  GameView View() const { return game_.View(); }
  const CategoryBox& Box() const { return box_; }

  // The current category: the box's text as the user left it, or, after
  // NewWord, its normal form or the list it fell back to.
  const std::string& Category() const { return category_; }
  // The generator behind the choice of words, never seeded.
  const RandomGenerator& Random() const { return random_; }

 private:
  // Offers to create the missing list; true when it was created (or turned
  // out to exist after all) and opened in the editor.
  bool CreateMissingList();
  WordTable ReadList();
  const std::string& ChooseWord(const WordTable& table);

  ListStore& store_;
  Desktop& desktop_;
  Game game_;
  CategoryBox box_;
  std::string category_;
  RandomGenerator random_;
};
