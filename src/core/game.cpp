#include "game.hpp"

#include <algorithm>

#include "text.hpp"

namespace {
constexpr char kHidden = '.';
constexpr char kSpace = ' ';
}  // namespace

void Game::ClearOutcome() {
  GameOver = false;
  View.Edit2.clear();
  View.Edit3.clear();
  View.Edit4.clear();
}

void Game::StartWord(const std::string& word) {
  CurrentWord = word;
  ShownWord = word;
  std::replace_if(ShownWord.begin(), ShownWord.end(), [](char c) { return c != kSpace; }, kHidden);
  View.Edit1 = ShownWord;
  View.Stage = 1;
}

void Game::Tegn1(unsigned char key) {
  // With no word there is nothing to reveal; counting the key as a miss and the
  // empty word as guessed would announce a win that never happened.
  if (CurrentWord.empty()) return;

  if (!GameOver) {
    const int k = key;
    bool matched = false;
    for (std::size_t i = 0; i < CurrentWord.size(); ++i) {
      const int c = static_cast<unsigned char>(CurrentWord[i]);
      if (c == k || c == k + 32 || c == k - 32) {
        ShownWord[i] = CurrentWord[i];
        matched = true;
      }
    }
    // CurrentWord is normalised and spaces are never hidden, so ShownWord is
    // already in normalised form.
    View.Edit1 = ShownWord;
    if (!matched && IsLetter(key)) View.Edit2 += static_cast<char>(key);
    GameOver = ShownWord == CurrentWord;
    if (GameOver) View.Edit3 = Ansi("Hurra, det er gættet");
  }

  const int misses = static_cast<int>(std::min<std::size_t>(View.Edit2.size(), kMaxMisses));
  View.Stage = misses + 1;
  if (misses == kMaxMisses) {
    View.Edit3 = Ansi("Du er hængt! Ordet var ");
    View.Edit4 = CurrentWord;
    GameOver = true;
  }
}
