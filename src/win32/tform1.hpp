#pragma once
// The main window: the whole game on one form, on Windows.
//
// It builds its controls from the layout table, hands every event to the
// window's controller (src/windowlogic) and applies what the controller
// reports. The controller guards every entry: an error is reported in the
// error box and the program goes on with the state reached.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "../core/session.hpp"
#include "../windowlogic/form1controller.hpp"
#include "formwindow.hpp"

class TForm1 : public FormWindow, private Form1View {
 public:
  // Builds the window, still hidden, and runs Init: the first word, with any
  // question about the word lists asked before the window is shown.
  TForm1(HINSTANCE instance, ListStore& store, Services& services);
  ~TForm1() override;

  // Makes the window visible with the focus in the word field.
  void Show();

  // Runs the message loop until the main window is closed; returns the exit code.
  int Run();

 protected:
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  // The message loop's look at a message before it is dispatched: the menu
  // shortcuts, Tab, Enter and the key preview. True when the message was
  // used up.
  bool PreTranslate(const MSG& message);
  // A typed character (a UTF-16 unit of WM_CHAR); true when it was used up.
  bool OnCharacter(const MSG& message);
  void MoveFocus(bool backwards);
  void OnBoxCommand(WORD code);
  // The control a window is, or belongs to (the edit inside the category box).
  std::optional<forms::Form1Control> ControlOf(HWND window) const;

  // What the controller reports.
  void SetFieldText(forms::Form1Control field, const std::string& text) override;
  void ShowStage(forms::Form1Control picture, std::string_view description) override;
  void FillBox(const std::vector<std::string>& items, const std::string& text) override;
  void LimitBoxTyping(int characters) override;
  void AnnounceOutcome(const std::string& outcome) override;
  void Announce(const std::string& text) override;
  std::optional<bool> ShowDialog(const Dialog& dialog) override;
  void PressButton(forms::Form1Control button) override;
  void ShowAbout() override;
  void EndProgram(int exit_code) override;
  forms::Size TextSize(forms::Form1Control label) override;
  void PlaceLabel(forms::Form1Control label, forms::Rect bounds) override;

  Form1Controller controller_;
  HACCEL shortcuts_ = nullptr;
  HWND box_ = nullptr;  // the category box
  bool writing_box_ = false;  // the program is changing the category box
  bool high_surrogate_typed_ = false;  // the first half of a character typed as "?"
  HWND last_focus_ = nullptr;
};

// The program's main window, created once at start.
extern TForm1* Form1;
