#pragma once
// The main window's behaviour, without a toolkit: the order of its events,
// the one error guard around them, the refresh before each question, and
// what changed on the window since the last refresh. The Qt and the Win32
// front ends each build the window's controls from Form1Layout, translate
// their toolkit's events into the calls below and apply what the controller
// reports through Form1View; they decide nothing themselves.
//
// How to drive it. Make the window's controls, then one Form1Controller over
// the window (as Form1View), the word lists and the desktop, and call Init()
// while the window is still hidden: it empties the fields, sets the category
// "Dyr" and brings in the first word, asking any question about the lists
// before the window shows. From then on, one call for each thing the user
// does:
//
//   types a character, wherever the focus is   CharacterTyped(code, in_box)
//     once for each character, before the control with the focus gets it;
//     code is its Windows-1252 code, or nothing when the code page lacks it
//     (then it is no guess); in_box says the category box has the focus.
//     The guess is judged (Tegn1), then the box ends the game (Tegn2).
//   presses Enter                              EnterPressed(focused)
//     on the button it presses the button and is used up (true); elsewhere
//     it is a typed character like any other (false).
//   presses the "Nyt ord" button               ButtonPressed()
//   picks an item from the category box        BoxItemPicked(box text)
//     after the box took the item's text: the game ends (finito2), then the
//     category follows the text (Omraade1).
//   edits the category box's text              BoxEdited(box text)
//   chooses a menu item, or its Alt shortcut   MenuChosen(item)
//
// And when the window is about to show, however: Showing(). The first time,
// each label too small for its text in the face the system put in place of
// the layout's is made larger (labelfitting.hpp).
//
// Each call runs its handlers in the error guard: an error ends the handler
// where it arose, the window is brought up to date, and the view shows the
// error box. Every call, and every question or message the game asks on the
// way, ends with a refresh, which tells the view only what changed: a
// field's text, the stage picture and its description, the category box's
// items (each time the program refills them, never while the user types),
// and an outcome to announce to screen readers, once.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/desktop.hpp"
#include "../core/game.hpp"
#include "../core/liststore.hpp"
#include "../core/session.hpp"
#include "../forms/form1layout.hpp"

// What the controller asks of the main window's front end.
class Form1View {
 public:
  virtual ~Form1View() = default;
  // A field (Edit1 to Edit4) shows this text, already cut to the field's length.
  virtual void SetFieldText(forms::Form1Control field, const std::string& text) = 0;
  // A stage picture is shown or hidden.
  virtual void ShowPicture(forms::Form1Control picture, bool visible) = 0;
  // The gallows now shows this picture, which screen readers describe so.
  virtual void StageChanged(forms::Form1Control picture, std::string_view description) = 0;
  // The program refilled the category box: these items, in this order, and
  // this text; none of the box's handlers may run for it.
  virtual void FillBox(const std::vector<std::string>& items, const std::string& text) = 0;
  // The most characters the box's text may hold as the user types.
  virtual void LimitBoxTyping(int characters) = 0;
  // Screen readers are told this outcome of the game once; empty: there is
  // no outcome any more.
  virtual void AnnounceOutcome(const std::string& outcome) = 0;
  // The error box (the message without its full stop).
  virtual void ShowError(const std::string& message) = 0;
  // Presses a button as the user would; its press comes back as ButtonPressed.
  virtual void PressButton(forms::Form1Control button) = 0;
  // Shows the about window, or brings it to the front.
  virtual void ShowAbout() = 0;
  // Ends the program at once with this exit code, asking nothing.
  virtual void EndProgram(int exit_code) = 0;
  // How much room a label's text takes in the label's font, in pixels.
  virtual forms::Size TextSize(forms::Form1Control label) = 0;
  // A label now lies at `bounds`, with room for its text.
  virtual void PlaceLabel(forms::Form1Control label, forms::Rect bounds) = 0;
};

class Form1Controller {
 public:
  // The stage pictures, for no miss up to kMaxMisses misses.
  static constexpr std::array<forms::Form1Control, kMaxMisses + 1> kStagePictures = {
      forms::Form1Control::Image1, forms::Form1Control::Image2, forms::Form1Control::Image3,
      forms::Form1Control::Image4, forms::Form1Control::Image5, forms::Form1Control::Image6,
      forms::Form1Control::Image7};

  // The text fields, in the order of GameView's.
  static constexpr std::array<forms::Form1Control, 4> kFields = {
      forms::Form1Control::Edit1, forms::Form1Control::Edit2, forms::Form1Control::Edit3,
      forms::Form1Control::Edit4};

  // The view, store and desktop must outlive the controller. Nothing is
  // shown or asked until Init().
  Form1Controller(Form1View& view, ListStore& store, Desktop& desktop);
  ~Form1Controller();
  Form1Controller(const Form1Controller&) = delete;
  Form1Controller& operator=(const Form1Controller&) = delete;

  // The window's creation, in the error guard: the empty gallows, then the
  // start of the game.
  void Init();

  // The user's actions, each in the error guard (see the top of this file).
  void CharacterTyped(std::optional<unsigned char> code, bool in_box);
  bool EnterPressed(forms::Form1Control focused);
  void ButtonPressed();
  void BoxItemPicked(const std::string& box_text);
  void BoxEdited(const std::string& box_text);
  void MenuChosen(forms::Form1Menu item);
  void Showing();

  // The window's handlers, without the guard: what each event does.
  void Button1Click();
  void Tegn1(unsigned char key);
  void E1Click();
  void Om1Click();
  void Omraade1(const std::string& box_text);
  void Tegn2();
  void finito2();

  // Tells the view what changed since the last refresh.
  void Refresh();

  // Has each handler named ("Tegn1", "finito2", ...) as it starts, in the
  // order they run: for tests and for tracing a fault. Nothing by default.
  void TraceHandlers(std::function<void(std::string_view handler)> trace) { trace_ = std::move(trace); }

  GameSession& Session() { return session_; }

  // How many characters the user may type into a box that holds `length`:
  // 255, or what it holds, so that nothing the program put there is cut.
  static int BoxTypingLimit(std::size_t length);

  // The text to tell screen readers of a game's outcome: the outcome line
  // and the lost word, without the spaces around them.
  static std::string OutcomeToAnnounce(const GameView& game);

 private:
  class RefreshingDesktop;

  template <typename Handler>
  void Guarded(Handler handler);
  void Trace(std::string_view handler) const {
    if (trace_) trace_(handler);
  }

  Form1View& view_;
  std::unique_ptr<RefreshingDesktop> desktop_;
  GameSession session_;
  std::array<std::string, kFields.size()> shown_fields_;
  int shown_stage_ = 0;  // none yet: the layout shows all seven
  std::string announced_;
  unsigned shown_box_revision_ = 0;
  bool fitted_ = false;
  std::function<void(std::string_view)> trace_;
};
