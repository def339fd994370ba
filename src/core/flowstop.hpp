#pragma once
// Where a flow stopped. A flow is what the program does for one thing the
// player did, when it may have to wait on the way: a new word coming into
// play (GameSession) or an action on the player's lists (the window logic's
// ListsController). A flow does not block: it returns a stop that says what
// it waits for, and the flow's own calls take it on from there once that
// came (the answer to a dialog, the editor closed, and for the lists the
// front end's packing, unpacking or writing). The window logic follows every
// flow's stops in one place (Form1Controller::Follow).

#include <cstddef>
#include <string>
#include <utility>

#include "dialogs.hpp"

struct FlowStop {
  enum class Waits {
    Nothing,       // the flow is done
    Answer,        // the player's answer to `dialog`
    Editor,        // the front end's own editor, started on the list, to close
    WindowEditor,  // the window's editor, to open on `editor_text` and to close
    Pack,          // the front end packing `bytes` for a link (raw deflate)
    Unpack,        // the front end unpacking `bytes`, stopping past `limit` bytes
    Written,       // the front end writing the lists it was asked to write
  };
  Waits waits = Waits::Nothing;
  Dialog dialog;  // what is asked or told, when it waits for an answer
  // When it waits for the window's editor: the list's file name, as the
  // store names it, as the caption, and its words, one a line (EditorText).
  std::string editor_caption;
  std::string editor_text;
  std::string bytes;      // what to pack or unpack
  std::size_t limit = 0;  // when it unpacks: where the front end stops
  // When done: the category of a list just added, which is played at once.
  std::string play;

  // A stop waiting for the answer to this dialog.
  static FlowStop Asking(Dialog asked) {
    FlowStop stop;
    stop.waits = Waits::Answer;
    stop.dialog = std::move(asked);
    return stop;
  }
};
