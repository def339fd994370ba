#pragma once
// One game of hangman: the hidden word, what is revealed of it, the wrong
// letters, the gallows stage and the outcome, as the main window shows them.

#include <string>

// What the main window shows of the game. The window copies these into its
// controls; the wrong-letters text is the only record of misses.
struct GameView {
  std::string Edit1;  // the word being guessed, hidden characters as "."
  std::string Edit2;  // the wrong letters in the order typed, repeats included
  std::string Edit3;  // the outcome line
  std::string Edit4;  // the word, after a loss
  int Stage = 1;      // the visible gallows picture, 1 (empty) to 7 (whole figure)
};

class Game {
 public:
  // Ends the previous game's outcome: clears GameOver and empties the wrong
  // letters and both outcome lines. The word and the picture stay.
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
  void Tegn1(unsigned char key);

  // Ends the game without showing the word (the category box was used).
  void EndGame() { GameOver = true; }

  std::string CurrentWord;  // the word in play; empty until the first game
  std::string ShownWord;    // as long as CurrentWord, "." where still hidden
  bool GameOver = false;
  GameView View;
};

inline constexpr int kMaxMisses = 6;
