// A list carried by a link: base64url both ways, the payload both ways with
// every byte a list or a name may hold, and every check of a payload that
// comes in.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>

#include "core/catalogue.hpp"
#include "core/listlink.hpp"
#include "core/text.hpp"

namespace {

using namespace std::string_literals;
using Packed = std::optional<std::variant<std::string, LinkFault>>;

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(ListLink, Base64UrlGivesBackEveryByteAtEveryLength) {
  const std::string bytes = EveryByte() + EveryByte();
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    // Suffixes of growing length are taken, so the encoder meets all three remainders of a
    // division by 3, and parts that begin with many different bytes.
    const std::string part = bytes.substr(bytes.size() - length);
    const std::string text = Base64UrlEncode(part);
    ASSERT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // Each three bytes give four characters and a remainder is rounded up: 1 byte gives 2
    // characters, 2 give 3, 3 give 4.
    ASSERT_EQ(text.size(), (length * 4 + 2) / 3) << "no padding";
    ASSERT_EQ(Base64UrlDecode(text), part) << length;
  }
  // The bits 111110 111111 1111(00) are the values 62, 63 and 60, so this one text holds both
  // characters in which base64url differs from plain base64.
  EXPECT_EQ(Base64UrlEncode("\xFB\xFF"), "-_8");
  EXPECT_EQ(Base64UrlDecode("-_8="), "\xFB\xFF") << "padding is taken";
  // "abcde" is refused for its length: the fifth character carries six bits, too few for a byte.
  // The last literal is split because a hex escape would otherwise swallow the letters a, b and c
  // as digits.
  for (const char* bad : {"ab+c", "ab/c", "ab c", "abcde", "a%41b", "\xC3\xA6" "abc"}) {
    EXPECT_EQ(Base64UrlDecode(bad), std::nullopt) << bad;
  }
}

TEST(ListLink, ThePayloadGivesBackTheListByteForByteAndItsName) {
  // Every byte a list may hold, line breaks of every kind among them, in words.
  std::string bytes;
  for (int b = 32; b < 256; ++b) bytes += std::string("Ord") + static_cast<char>(b) + "\r\n";
  // The s suffix keeps the zero byte and what follows it; as a plain C string the text would end
  // at \0 and "Slut" would be lost.
  bytes += "\x84\x86\x91\x9B\tUtf-8 \xC3\xB8\n\x1A\0Slut"s;
  for (const std::string name : {"Fugle", "\xC6" "bler, \xF8" "l og \xE5" "l", "R\xE6v \x80 \x9F"}) {
    const std::string payload = ListLinkPayload(name, bytes);
    EXPECT_EQ(payload[0], '\x01');
    const auto read = ReadListLinkPayload(payload);
    ASSERT_TRUE(std::holds_alternative<LinkedList>(read)) << name;
    // Reading changes the name but not the list: the name comes back normalised, the bytes as they
    // were.
    EXPECT_EQ(std::get<LinkedList>(read), (LinkedList{NormalizeWord(name), bytes}));
  }
}

TEST(ListLink, APayloadThatBringsNoListIsRefusedWithWhy) {
  const std::string words = "Ugle\r\n";
  struct Case {
    const char* what;
    std::string payload;
    LinkRefusal refusal;
  };
  // A payload is a version byte, the name, a zero byte and then the list. A refusal carries the
  // name as it was sent, once it could be read, and a reason for a bad name. An empty name counts
  // as malformed, a name of spaces as a bad one. In the last case the words alone fill the limit,
  // so the version and name push it over.
  const Case cases[] = {
      {"empty", "", {LinkFault::Malformed}},
      {"a newer version", "\x02" "Fugle\0Ugle"s, {LinkFault::NewerVersion}},
      {"no end of the name", "\x01" "Fugle", {LinkFault::Malformed}},
      {"no name", ListLinkPayload("", words), {LinkFault::Malformed}},
      {"a name of spaces", ListLinkPayload("   ", words), {LinkFault::BadName, "   ", std::string(kNameEndsBadly)}},
      {"no words", ListLinkPayload("Fugle", "\r\n   \r\n\t"), {LinkFault::NoWords, "Fugle"}},
      {"a bad name", ListLinkPayload("../Fugle", words), {LinkFault::BadName, "../Fugle", ForbiddenCharacterText('/')}},
      {"over 1 MB", ListLinkPayload("Fugle", std::string(kMaxLinkPayload, 'a')), {LinkFault::TooBig}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadListLinkPayload(c.payload);
    ASSERT_TRUE(std::holds_alternative<LinkRefusal>(read));
    EXPECT_EQ(std::get<LinkRefusal>(read), c.refusal);
  }
  // The name comes back as a category: normalised.
  EXPECT_EQ(std::get<LinkedList>(ReadListLinkPayload(ListLinkPayload("vilde dyr", words))).name, "Vilde Dyr");
  // Exactly 1 MB is taken.
  const std::string payload = ListLinkPayload("Fugle", "Ugle\r\n");
  EXPECT_TRUE(std::holds_alternative<LinkedList>(
      ReadListLinkPayload(payload + std::string(kMaxLinkPayload - payload.size(), 'a'))));
}

TEST(ListLink, ANameThatCannotBeAListsIsRefusedWithItsReason) {
  const std::string control = FileErrorText(FileError::ControlCharacterInName);
  const std::string device = FileErrorText(FileError::DeviceName);
  // No value means the name is accepted. "Console" and "COM10" only begin like devices, while
  // "NUL.txt" and "Lpt1 " are devices despite the ending or the space, and the device is reported
  // before the bad ending. "\xB9" is a raised 1 in Windows-1252, which Windows also reserves after
  // COM. The longest length is itself allowed; one more is not.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Fugle", std::nullopt},
      {"\xC6" "bler og \xF8" "l", std::nullopt},
      {"Dyr. I skoven", std::nullopt},
      {"Console", std::nullopt},
      {"COM10", std::nullopt},
      {std::string(kLongestLinkName, 'x'), std::nullopt},
      {"mappe/Fugle", ForbiddenCharacterText('/')},
      {"mappe\\Fugle", ForbiddenCharacterText('\\')},
      {"..", std::string(kTwoFullStopsInName)},
      {"Fugle..Fisk", std::string(kTwoFullStopsInName)},
      {"Fugle\tFisk", control},
      {"Fugle\x7F", control},
      {"Fugle\nFisk", control},
      {"<b>Fugle", ForbiddenCharacterText('<')},
      {"<img src=x onerror=alert(1)>", ForbiddenCharacterText('<')},
      {"Fugle: Hav", ForbiddenCharacterText(':')},
      {"Hvad?", ForbiddenCharacterText('?')},
      {"con", device},
      {"NUL.txt", device},
      {"Lpt1 ", device},
      {"COM\xB9", device},
      {"Fugle.", std::string(kNameEndsBadly)},
      {std::string(kLongestLinkName + 1, 'x'), FileErrorText(FileError::NameTooLong)},
  };
  for (const auto& [name, fault] : cases) EXPECT_EQ(ListLinkNameFault(name), fault) << name;
}

TEST(ListLink, TheFragmentGivesThePackedDataOrSaysWhy) {
  // Three results are told apart: no value for a fragment that is no list link, a string for
  // packed data, a fault for a list link that cannot be used. The percent sign in "ab%20cd" is not
  // decoded but refused. In "-_8A-" the first four characters give FB FF 00, and the explicit
  // length of 3 keeps that zero byte in the expected string.
  const std::pair<std::string, Packed> cases[] = {
      {"", std::nullopt},
      {"#", std::nullopt},
      {"#top", std::nullopt},
      {"#listen=AAAA", std::nullopt},
      {"#liste=-_8", std::string("\xFB\xFF")},
      {"liste=-_8", std::string("\xFB\xFF")},
      // Cut short: a lone last character holds no byte and is left for the
      // unpacking to find the data too short.
      {"#liste=-_8A-", std::string("\xFB\xFF\x00", 3)},
      {"#liste=", LinkFault::CutShort},
      {"#liste=A", LinkFault::CutShort},
      {"#liste=ab+c", LinkFault::NotBase64Url},
      {"#liste=ab%20cd", LinkFault::NotBase64Url},
      {"#liste=ab<i>", LinkFault::NotBase64Url},
  };
  for (const auto& [fragment, result] : cases) EXPECT_EQ(PackedFromFragment(fragment), result) << fragment;
}

TEST(ListLink, TheLinkIsThePagesAddressAndThePackedDataAfterTheMark) {
  EXPECT_EQ(ListLink("https://skole.example/ordfange/", "\xFB\xFF"), "https://skole.example/ordfange/#liste=-_8");
  // An old fragment is replaced, while the query before it stays. The byte of "a" gives the two
  // characters YQ.
  EXPECT_EQ(ListLink("http://127.0.0.1:8000/index.html?x=1#liste=old", "a"), "http://127.0.0.1:8000/index.html?x=1#liste=YQ");
  const std::string link = ListLink("http://localhost/", "packed bytes");
  EXPECT_EQ(PackedFromFragment(link.substr(link.find('#'))), Packed("packed bytes"));
}

TEST(ListLink, ThePreviewCountsTheWordsAsTheGameReadsThemAndShowsTheFirstFew) {
  // Empty lines and lines of spaces are not words, so nine lines give six. The preview stops at
  // five, which leaves "svane" out, and raises the first letters.
  const ListPreview preview = PreviewList("gr\xE5" "and\r\n\r\n  \r\nravn\nugle\nstork\nhejre\nsvane\n");
  EXPECT_EQ(preview.word_count, 6);
  EXPECT_EQ(preview.first_words, (std::vector<std::string>{"Gr\xE5" "and", "Ravn", "Ugle", "Stork", "Hejre"}));
}

TEST(ListLink, AFreeNameCountsOnFromTwo) {
  const std::set<std::string> taken = {"Fugle 2", "Fugle 3"};
  // The plain name is never offered, even where nothing is taken; whether it is free is for the
  // caller to find out first.
  EXPECT_EQ(FreeListName("Fugle", [](const std::string&) { return false; }), "Fugle 2");
  EXPECT_EQ(FreeListName("Fugle", [&](const std::string& name) { return taken.count(name) > 0; }), "Fugle 4");
}

}  // namespace
