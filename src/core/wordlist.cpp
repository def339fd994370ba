#include "wordlist.hpp"

#include "text.hpp"

unsigned char OemToAnsi(unsigned char byte) {
  switch (byte) {
    case 132: return 228;  // ä
    case 134: return 229;  // å
    case 142: return 196;  // Ä
    case 143: return 197;  // Å
    case 145: return 230;  // æ
    case 146: return 198;  // Æ
    case 148: return 246;  // ö
    case 153: return 214;  // Ö
    case 155: return 248;  // ø
    case 157: return 216;  // Ø
    default: return byte;
  }
}

void WordListReader::Feed(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end && table_.WordCount < kMaxWords) {
    const auto* stop = p;
    while (stop != end && *stop >= 32) ++stop;
    const std::size_t from = line_.size();
    line_.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(stop - p));
    for (auto it = line_.begin() + static_cast<std::ptrdiff_t>(from); it != line_.end(); ++it) {
      const auto c = static_cast<unsigned char>(*it);
      *it = static_cast<char>(OemToAnsi(c));
      line_has_text_ |= c != 32;
    }
    if (stop == end) return;
    EndLine();
    p = stop + 1;
  }
  // Past the limit only the count matters: a line counts when it holds
  // anything but spaces (no DOS letter converts to a space).
  bool has_text = line_has_text_;
  for (; p != end; ++p) {
    if (*p < 32) {
      table_.WordCount += has_text;
      has_text = false;
    } else {
      has_text |= *p != 32;
    }
  }
  line_has_text_ = has_text;
}

void WordListReader::EndLine() {
  if (line_has_text_) {
    ++table_.WordCount;
    if (table_.WordCount <= kMaxWords) table_.Words.push_back(NormalizeWord(line_));
  }
  line_.clear();
  line_has_text_ = false;
}

WordTable WordListReader::Finish() {
  EndLine();
  return std::move(table_);
}

std::string TooManyWordsMessage(std::string_view category, std::int64_t word_count) {
  return "Filen \"" + std::string(category) + ".txt\" Indeholder mere end " + std::to_string(kMaxWords) +
         " ord. Resten (" + std::to_string(word_count - kMaxWords) + ") droppes";
}

void WriteWordLine(ListWriter& file, std::string_view word) {
  std::string line(word);
  line += "\r\n";
  file.Write(line);
}
