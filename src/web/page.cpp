#include "page.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "pagecontract.hpp"

// Each function hands its texts over as pointer and length; the JavaScript
// side does the rest: the object `page` that the script hands the game's
// module when it starts it (js/page.js), as Module.page.
namespace {

// clang-format off
EM_JS(void, js_create, (const char* parent, int parent_len, const char* tag, int tag_len, const char* id, int id_len,
                        const char* before, int before_len), {
  Module.page.create(UTF8ToString(parent, parent_len), UTF8ToString(tag, tag_len), UTF8ToString(id, id_len),
              UTF8ToString(before, before_len));
});
EM_JS(void, js_attribute, (const char* id, int id_len, const char* name, int name_len, const char* value, int value_len), {
  Module.page.el(UTF8ToString(id, id_len)).setAttribute(UTF8ToString(name, name_len), UTF8ToString(value, value_len));
});
EM_JS(void, js_style, (const char* id, int id_len, const char* name, int name_len, const char* value, int value_len), {
  Module.page.el(UTF8ToString(id, id_len)).style.setProperty(UTF8ToString(name, name_len), UTF8ToString(value, value_len));
});
EM_JS(void, js_text, (const char* id, int id_len, const char* text, int text_len), {
  Module.page.el(UTF8ToString(id, id_len)).textContent = UTF8ToString(text, text_len);
});
EM_JS(void, js_announce, (const char* text, int text_len), { Module.page.announce(UTF8ToString(text, text_len)); });
EM_JS(void, js_set_value, (const char* id, int id_len, const char* text, int text_len), {
  Module.page.setValue(UTF8ToString(id, id_len), UTF8ToString(text, text_len));
});
EM_JS(char*, js_value, (const char* id, int id_len), {
  return allocateUTF8(Module.page.el(UTF8ToString(id, id_len)).value);
});
EM_JS(void, js_hidden, (const char* id, int id_len, int hidden), {
  Module.page.el(UTF8ToString(id, id_len)).hidden = !!hidden;
});
EM_JS(void, js_picture, (const char* id, int id_len, const char* file, int file_len), {
  Module.page.el(UTF8ToString(id, id_len)).src = Module.page.base + UTF8ToString(file, file_len);
});
EM_JS(void, js_place, (const char* id, int id_len, int left, int top, int width, int height), {
  const s = Module.page.el(UTF8ToString(id, id_len)).style;
  s.left = left + "px"; s.top = top + "px"; s.width = width + "px"; s.height = height + "px";
});
EM_JS(int, js_measure, (const char* id, int id_len), {
  return Module.page.measure(UTF8ToString(id, id_len));
});
EM_JS(void, js_show_window, (const char* id, int id_len, int shown), {
  Module.page.showWindow(UTF8ToString(id, id_len), !!shown);
});
EM_JS(void, js_focus, (const char* id, int id_len), { Module.page.el(UTF8ToString(id, id_len)).focus(); });
EM_JS(void, js_clear_options, (), { Module.page.clearOptions(); });
EM_JS(void, js_add_option, (const char* text, int text_len), { Module.page.addOption(UTF8ToString(text, text_len)); });
EM_JS(void, js_show_dialog, (int kind, const char* caption, int caption_len, const char* text, int text_len,
                             int safe_default), {
  Module.page.showDialog(kind, UTF8ToString(caption, caption_len), UTF8ToString(text, text_len), !!safe_default);
});
EM_JS(void, js_open_editor, (const char* name, int name_len, const char* text, int text_len), {
  Module.page.openEditor(UTF8ToString(name, name_len), UTF8ToString(text, text_len));
});
EM_JS(void, js_keep_list, (const char* name, int name_len, const char* bytes, int length), {
  Module.page.keepList(UTF8ToString(name, name_len), HEAPU8.subarray(bytes, bytes + length));
});
EM_JS(void, js_remove_list, (const char* name, int name_len), { Module.page.removeList(UTF8ToString(name, name_len)); });
EM_JS(void, js_set_offered, (const char* record, int record_len), {
  Module.page.setOffered(UTF8ToString(record, record_len));
});
EM_JS(void, js_keep_for_good, (), { Module.page.keepForGood(); });
EM_JS(void, js_await_writes, (), { Module.page.awaitWrites(); });
EM_JS(void, js_stopped_text, (const char* text, int text_len), { Module.page.setStoppedText(UTF8ToString(text, text_len)); });
EM_JS(void, js_choose_files, (), { Module.page.chooseFiles(); });
EM_JS(void, js_download, (const char* name, int name_len, const char* bytes, int length), {
  Module.page.download(UTF8ToString(name, name_len), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, js_archive_add, (const char* name, int name_len, const char* bytes, int length), {
  Module.page.archiveAdd(UTF8ToString(name, name_len), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, js_archive_offer, (const char* name, int name_len, const char* caption, int caption_len, const char* text,
                               int text_len), {
  Module.page.archiveOffer(UTF8ToString(name, name_len), UTF8ToString(caption, caption_len), UTF8ToString(text, text_len));
});
EM_JS(void, js_pack_link, (const char* bytes, int length), {
  Module.page.packLink(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, js_unpack_link, (const char* bytes, int length, int limit), {
  Module.page.unpackLink(HEAPU8.slice(bytes, bytes + length), limit);
});
EM_JS(void, js_show_share, (const char* caption, int caption_len, const char* link, int link_len, const char* words,
                            int words_len, int qr_code, const char* note, int note_len, const char* copied,
                            int copied_len, const char* not_copied, int not_copied_len), {
  Module.page.showShare({
    caption: UTF8ToString(caption, caption_len),
    link: UTF8ToString(link, link_len),
    words: UTF8ToString(words, words_len),
    qrCode: !!qr_code,
    note: UTF8ToString(note, note_len),
    copied: UTF8ToString(copied, copied_len),
    notCopied: UTF8ToString(not_copied, not_copied_len),
  });
});
EM_JS(void, js_forget_link, (), { Module.page.forgetLink(); });
EM_JS(void, js_ready, (), { Module.page.ready(); });
EM_JS(void, js_ended, (), { Module.page.ended(); });
// clang-format on

int Length(std::string_view text) { return static_cast<int>(text.size()); }


}  // namespace

namespace page {

std::string Take(char* text) {
  if (text == nullptr) return {};
  std::string result(text);
  std::free(text);
  return result;
}

ElementSink& Elements() {
  struct PageSink : ElementSink {
    void Create(std::string_view parent_id, std::string_view tag, std::string_view id) override {
      js_create(parent_id.data(), Length(parent_id), tag.data(), Length(tag), id.data(), Length(id), "", 0);
    }
    void SetAttribute(std::string_view id, std::string_view name, std::string_view value) override {
      page::SetAttribute(id, name, value);
    }
    void SetStyle(std::string_view id, std::string_view property, std::string_view value) override {
      js_style(id.data(), Length(id), property.data(), Length(property), value.data(), Length(value));
    }
    void SetText(std::string_view id, std::string_view text) override { page::SetText(id, text); }
    void SetPicture(std::string_view id, std::string_view file) override {
      const std::string path = std::string(pagecontract::idpart::kPictureFolder).append(file);
      js_picture(id.data(), Length(id), path.data(), Length(path));
    }
  };
  static PageSink sink;
  return sink;
}

void SetAttribute(std::string_view id, std::string_view name, std::string_view value) {
  js_attribute(id.data(), Length(id), name.data(), Length(name), value.data(), Length(value));
}

void SetText(std::string_view id, std::string_view text) { js_text(id.data(), Length(id), text.data(), Length(text)); }

void Announce(std::string_view text) { js_announce(text.data(), Length(text)); }

void SetValue(std::string_view id, std::string_view text) {
  js_set_value(id.data(), Length(id), text.data(), Length(text));
}

std::string Value(std::string_view id) { return Take(js_value(id.data(), Length(id))); }

void SetHidden(std::string_view id, bool hidden) { js_hidden(id.data(), Length(id), hidden ? 1 : 0); }

void Place(std::string_view id, int left, int top, int width, int height) {
  js_place(id.data(), Length(id), left, top, width, height);
}

TextExtent MeasureText(std::string_view id) {
  const int packed = js_measure(id.data(), Length(id));
  return {packed >> pagecontract::textextent::kWidthShift, packed & ((1 << pagecontract::textextent::kWidthShift) - 1)};
}

void ShowWindow(std::string_view id, bool shown) { js_show_window(id.data(), Length(id), shown ? 1 : 0); }

void Focus(std::string_view id) { js_focus(id.data(), Length(id)); }

void ClearOptions() { js_clear_options(); }

void AddOption(std::string_view text) { js_add_option(text.data(), Length(text)); }

void ShowDialog(DialogKind kind, std::string_view caption, std::string_view text, bool safe_default) {
  js_show_dialog(static_cast<int>(kind), caption.data(), Length(caption), text.data(), Length(text),
                 safe_default ? 1 : 0);
}

void OpenEditor(std::string_view file_name, std::string_view text) {
  js_open_editor(file_name.data(), Length(file_name), text.data(), Length(text));
}

void KeepList(std::string_view file_name, std::string_view bytes) {
  js_keep_list(file_name.data(), Length(file_name), bytes.data(), Length(bytes));
}

void RemoveList(std::string_view file_name) { js_remove_list(file_name.data(), Length(file_name)); }

void SetOfferedLists(std::string_view record) { js_set_offered(record.data(), Length(record)); }

void KeepStorageForGood() { js_keep_for_good(); }

void AwaitWrites() { js_await_writes(); }

void SetStoppedText(std::string_view text) { js_stopped_text(text.data(), Length(text)); }

void ChooseFiles() { js_choose_files(); }

void OfferDownload(std::string_view file_name, std::string_view bytes) {
  js_download(file_name.data(), Length(file_name), bytes.data(), Length(bytes));
}

void AddToArchive(std::string_view file_name, std::string_view bytes) {
  js_archive_add(file_name.data(), Length(file_name), bytes.data(), Length(bytes));
}

void OfferArchive(std::string_view archive_name, std::string_view error_caption, std::string_view error_text) {
  js_archive_offer(archive_name.data(), Length(archive_name), error_caption.data(), Length(error_caption),
                   error_text.data(), Length(error_text));
}

void Ready() { js_ready(); }

void ShowEnded() { js_ended(); }

void PackForLink(std::string_view payload) { js_pack_link(payload.data(), Length(payload)); }

void UnpackLink(std::string_view packed, std::size_t limit) {
  js_unpack_link(packed.data(), Length(packed), static_cast<int>(limit));
}

void ShowShare(const Share& share) {
  js_show_share(share.caption.data(), Length(share.caption), share.link.data(), Length(share.link),
                share.words.data(), Length(share.words), share.qr_code ? 1 : 0, share.note.data(), Length(share.note),
                share.copied.data(), Length(share.copied), share.not_copied.data(), Length(share.not_copied));
}

void ForgetLink() { js_forget_link(); }


}  // namespace page
