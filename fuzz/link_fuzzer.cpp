// libFuzzer target for what a link to a list brings from outside: the
// page's fragment and the payload unpacked from it.
//
// The input is tried both as a fragment ("#liste=..." in front of it) and
// as a payload. A payload the game takes must be one it could have made:
// its name passes the receiver's check and comes back from a payload made
// of it, with the same bytes. Base64url must give back what it was given.
// (The unpacking between the two is the page's, raw deflate.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/listlink.hpp"

namespace {

void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const auto packed = PackedFromFragment("#liste=" + std::string(bytes));
  Check(packed.has_value(), "a fragment with the mark is a link");
  const std::string encoded = Base64UrlEncode(bytes);
  const std::optional<std::string> back = Base64UrlDecode(encoded);
  Check(back && *back == bytes, "base64url gives back what it was given");

  const std::variant<LinkedList, LinkRefusal> read = ReadListLinkPayload(bytes);
  if (const LinkedList* list = std::get_if<LinkedList>(&read)) {
    Check(!ListLinkNameFault(list->name).has_value(), "a list taken has a name the receiver takes");
    Check(PreviewList(list->bytes).word_count > 0, "a list taken has words");
    const auto again = ReadListLinkPayload(ListLinkPayload(list->name, list->bytes));
    const LinkedList* same = std::get_if<LinkedList>(&again);
    Check(same != nullptr && *same == *list, "a list taken comes back whole from a link made of it");
  }
  return 0;
}
