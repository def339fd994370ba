#pragma once
// The game behind the main window: the current game, the category box, the
// current category and the flow that brings in each new word, with its
// questions. The window logic forwards the window's events here and shows
// View and Box afterwards.

#include <optional>
#include <string>
#include <vector>

#include "dialogs.hpp"
#include "flowstop.hpp"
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

class GameSession {
 public:
  GameSession(ListStore& store, Services& services) : store_(store), services_(services) {}

  // The start of the program: empty fields, the category "Dyr" and the first
  // word, falling back to the first list found when "Dyr" has none.
  FlowStop Init();

  // Brings a new word into play: refreshes the category box from the lists
  // found, settles the category (normalised; with FallBack::ToFirstList, the
  // first list found when the category has none), tells the player when the
  // category's list is too big to be listed, offers to create a missing
  // list and to edit an empty one, reads the list and starts a game on a word
  // chosen from it.
  //
  // The flow stops where it asks the player something or waits for the
  // editor, and says so; Answer() or EditorClosed() take it on from there to
  // its next stop. When the services edit in the window (EditorState::
  // InWindow), the flow reads the list for the window's editor, and saves
  // what the editor gives back, whole (ListStore::ReplaceList). Until it is
  // done, no other flow may start (a front end's modal box, or the window
  // logic, sees to that). Every step throws
  // IoError (and whatever the store throws); the flow is then over, and what
  // was done before the failure stays done.
  FlowStop NewWord(FallBack fall_back);
  // The player's answer to the dialog the flow waits for: true for OK.
  FlowStop Answer(bool ok);
  // The editor the flow waits for was closed; the list is read as it now is.
  // The window's editor gives its text when the player saved it (Windows-
  // 1252, lines ended by "\n"), which is first written to the list as
  // ListBytes; nothing when cancelled. Any other editor's text is ignored.
  FlowStop EditorClosed(std::optional<std::string> text = std::nullopt);
  // Whether a flow is stopped, waiting.
  bool Waiting() const { return step_ != Step::Done; }
  // How many lists the flows have saved for the player so far: a missing
  // list made, the window's editor's text written.
  unsigned ListsSaved() const { return lists_saved_; }

  // The category box's text as the user left it becomes the category.
  void Omraade1(const std::string& box_text) { category_ = box_text; }
  // A character typed anywhere in the main window is judged as a guess.
  Guess Tegn1(unsigned char key) { return game_.Tegn1(key); }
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
  // Where the flow goes on from, each step named for what it does when the
  // flow goes on (after the dialog or the editor it may wait for).
  enum class Step {
    Done,            // nothing: no flow is under way
    ScanLists,       // the lists are looked over and the category settled
    End,             // the flow ends (after the message that the list is too big)
    CreateIfAsked,   // the missing list is made, if the player agreed
    TakeEditedList,  // what the window's editor saved is written; the list is read
    ReadList,        // the list is read
    StartGame,       // a game starts on a word of the list, or the empty list is asked about
    EditIfAsked,     // the empty list is opened in the editor, if the player agreed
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
  // out to exist after all is left as it is. Whether this flow created it.
  bool CreateMissingList();
  // Reads the list, up to kMaxListBytes; past that it sets list_too_long_.
  WordTable ReadList();
  // Opens the category's list in the editor the services have, and says
  // what the flow then waits for; nothing when it goes on at once.
  std::optional<FlowStop> Edit();
  const std::string& ChooseWord(const WordTable& table);

  ListStore& store_;
  Services& services_;
  Step step_ = Step::Done;
  FallBack fall_back_ = FallBack::Never;
  bool list_found_ = false;
  bool list_too_big_ = false;  // the category's list is left out for its size
  bool list_too_long_ = false;  // the category's list is longer than is read
  std::int64_t list_size_ = 0;  // the size the scan found for the category's list
  bool empty_list_edited_ = false;
  bool editor_in_window_ = false;      // the flow waits for the window's editor
  std::optional<std::string> edited_;  // what the window's editor saved, to be written
  unsigned lists_saved_ = 0;
  WordTable table_;
  Game game_;
  CategoryBox box_;
  std::string category_;
  RandomGenerator random_;
};
