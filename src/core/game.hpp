#pragma once
// One game of hangman: the hidden word, what is revealed of it, the wrong
// letters, the gallows stage and the outcome, as the main window shows them.

#include <string>

// What the main window shows of the game; the window logic copies each field
// into its control (named after it on the right).
struct GameView {
  std::string ShownWord;     // Edit1: the word being guessed, hidden characters as "."
  std::string WrongLetters;  // Edit2: the wrong letters in the order typed, repeats included
  std::string OutcomeLine;   // Edit3: "Hurra, det er gættet" or the loss line
  std::string RevealedWord;  // Edit4: the word, after a loss
  int Stage = 1;             // Image1..Image7: the gallows picture, 1 (empty) to 7 (whole figure)
};

inline constexpr int kMaxMisses = 6;

// What one key did to a game that was under way: revealed a character not
// shown before, matched only characters already shown, counted as a miss, or
// nothing (a key that is no letter and matches nothing). A key while the game
// is over, or before any word, is Guess::Nothing too.
enum class Guess { Revealed, AlreadyShown, Missed, Nothing };

// A new Game has no word: no misses, no outcome, the empty gallows.
class Game {
 public:
  // Ends the previous game's outcome: clears GameOver and forgets the misses
  // and the outcome. The word and the picture stay until the next key.
  void ClearOutcome();

  // Starts a game on a non-empty word in the form NormalizeWord gives: every
  // character but the space hidden, the empty gallows shown. Leaves GameOver
  // and the outcome alone; callers clear the outcome first.
  void StartWord(const std::string& word);

  // Judges one typed character, given by its Windows-1252 code. Every position
  // whose code equals the key's, or differs from it by exactly 32, is revealed;
  // a letter that reveals nothing is a miss; all revealed wins, the sixth miss
  // loses. After the game is over a key only redraws the picture (and, after a
  // loss, the loss texts). Before any word was started a key does nothing.
  // Says what the key did.
  Guess Tegn1(unsigned char key);

  // Ends the game without showing the word (the category box was used).
  void EndGame() { game_over_ = true; }

  const std::string& CurrentWord() const { return current_word_; }  // empty until the first game
  const std::string& ShownWord() const { return shown_word_; }      // "." where still hidden
  bool GameOver() const { return game_over_; }
  // How many times StartWord was called: a new count is a new game.
  unsigned WordsStarted() const { return words_started_; }
  // The number of misses, 0 to kMaxMisses.
  int Misses() const { return static_cast<int>(misses_.size()); }
  GameView View() const;

 private:
  enum class Outcome { kNone, kWon, kLost };

  std::string current_word_;
  std::string shown_word_;  // as long as current_word_
  std::string misses_;      // each wrong key as typed, in order, repeats included
  bool game_over_ = false;
  Outcome outcome_ = Outcome::kNone;
  int stage_ = 1;  // the picture shown; it follows the misses at each key
  unsigned words_started_ = 0;
};
