#pragma once
// The game behind the main window: the current game, the category box, the
// current category and the flow that brings in each new word, with its
// questions. The window logic forwards the window's events here and shows
// View and Box afterwards.

#include <optional>
#include <string>
#include <vector>

#include "dialogs.hpp"
#include "game.hpp"
#include "liststore.hpp"
#include "random.hpp"
#include "services.hpp"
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

// Where a new word's flow stopped: done, or waiting for the answer to a
// dialog (GameSession::Answer), or for the editor (GameSession::EditorClosed).
struct FlowStop {
  enum class Waits { Nothing, Answer, Editor };
  Waits waits = Waits::Nothing;
  Dialog dialog;  // what is asked or told, when it waits for an answer
};

class GameSession {
 public:
  GameSession(ListStore& store, Services& services) : store_(store), services_(services) {}

  // The start of the program: empty fields, the category "Dyr" and the first
  // word, falling back to the first list found when "Dyr" has none.
  FlowStop Init();

  // Brings a new word into play: refreshes the category box from the lists
  // found, settles the category (normalised; with FallBack::ToFirstList, the
  // first list found when the category has none), offers to create a missing
  // list and to edit an empty one, reads the list and starts a game on a word
  // chosen from it.
  //
  // The flow stops where it asks the player something or waits for the
  // editor, and says so; Answer() or EditorClosed() take it on from there to
  // its next stop. Until it is done, no other flow may start (a front end's
  // modal box, or the window logic, sees to that). Every step throws
  // IoError (and whatever the store throws); the flow is then over, and what
  // was done before the failure stays done.
  FlowStop NewWord(FallBack fall_back);
  // The player's answer to the dialog the flow waits for: true for OK.
  FlowStop Answer(bool ok);
  // The editor the flow waits for was closed; the list is read as it now is.
  FlowStop EditorClosed();
  // Whether a flow is stopped, waiting.
  bool Waiting() const { return step_ != Step::Done; }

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
  // Where the flow goes on from: each step stands for what happens next.
  enum class Step {
    Done,
    Start,                // the lists are looked over and the category settled
    MissingListAnswered,  // the question whether to create the missing list
    EditorOfNewList,      // the new list is open in the editor
    ReadList,
    TooManyWordsTold,     // the message that the list holds too many words
    EmptyListAnswered,    // the question whether to edit the empty list
    EditorOfEmptyList,    // the empty list is open in the editor
  };

  // Takes the flow on to its next stop, with the answer to the dialog it
  // waited for (OK or not); on a failure the flow is over.
  FlowStop Run(bool ok);
  FlowStop Go(bool ok);
  FlowStop Stop(Step next, Dialog dialog);
  FlowStop Finish();
  // Refills the category box from the lists found and settles the category.
  void ScanLists();
  // Creates the missing list, with the animals for "Dyr"; a list that turned
  // out to exist after all is left as it is.
  void CreateMissingList();
  WordTable ReadList();
  const std::string& ChooseWord(const WordTable& table);

  ListStore& store_;
  Services& services_;
  Step step_ = Step::Done;
  FallBack fall_back_ = FallBack::Never;
  bool list_found_ = false;
  bool empty_list_edited_ = false;
  WordTable table_;
  Game game_;
  CategoryBox box_;
  std::string category_;
  RandomGenerator random_;
};
