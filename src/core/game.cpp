#include "game.hpp"

#include <algorithm>

#include "catalogue.hpp"
#include "text.hpp"

namespace {
constexpr char kHidden = '.';
constexpr char kSpace = ' ';
}  // namespace

void Game::ClearOutcome() {
  game_over_ = false;
  misses_.clear();
  outcome_ = Outcome::kNone;
}

void Game::StartWord(const std::string& word) {
  current_word_ = word;
  shown_word_ = word;
  std::replace_if(shown_word_.begin(), shown_word_.end(), [](char c) { return c != kSpace; }, kHidden);
  stage_ = 1;
  ++words_started_;
}

Guess Game::Tegn1(unsigned char key) {
  // With no word there is nothing to reveal; counting the key as a miss and the
  // empty word as guessed would announce a win that never happened.
  if (current_word_.empty()) return Guess::Nothing;

  Guess guess = Guess::Nothing;
  if (!game_over_) {
    const int k = key;
    bool matched = false;
    bool revealed = false;
    for (std::size_t i = 0; i < current_word_.size(); ++i) {
      const int c = static_cast<unsigned char>(current_word_[i]);
      // Intended: codes 32 apart match for any key: "0" reveals "P", Backspace "(" (Cases/RevealTest.MatchesByTheCodeRule).
      if (c == k || c == k + 32 || c == k - 32) {
        revealed = revealed || shown_word_[i] != current_word_[i];
        shown_word_[i] = current_word_[i];
        matched = true;
      }
    }
    if (!matched && IsLetter(key)) {
      misses_ += static_cast<char>(key);
      guess = Guess::Missed;
    } else if (matched) {
      guess = revealed ? Guess::Revealed : Guess::AlreadyShown;
    }
    game_over_ = shown_word_ == current_word_;
    if (game_over_) outcome_ = Outcome::kWon;
  }

  stage_ = Misses() + 1;
  if (Misses() == kMaxMisses) {
    outcome_ = Outcome::kLost;
    game_over_ = true;
  }
  return guess;
}

GameView Game::View() const {
  GameView view;
  // current_word_ is normalised and spaces are never hidden, so shown_word_ is
  // already in normalised form.
  view.ShownWord = shown_word_;
  view.WrongLetters = misses_;
  if (outcome_ == Outcome::kWon) view.OutcomeLine = kWonText;
  if (outcome_ == Outcome::kLost) {
    view.OutcomeLine = kLostText;
    view.RevealedWord = current_word_;
  }
  view.Stage = stage_;
  return view;
}
