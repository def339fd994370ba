#pragma once
// The main window: the whole game on one form.
//
// It builds its controls from the layout table, forwards every event to the
// GameSession and shows the session's state afterwards. Every entry from the
// message loop is guarded: an error is reported in the error box and the
// program goes on with the state reached.

#include <windows.h>

#include <array>
#include <string>

#include "../core/session.hpp"
#include "formwindow.hpp"

class TForm1 : public FormWindow {
 public:
  // Builds the window, still hidden, and runs Init: the first word, with any
  // question about the word lists asked before the window is shown.
  TForm1(HINSTANCE instance, ListStore& store, Desktop& desktop);
  ~TForm1() override;

  // Makes the window visible with the focus in the word field.
  void Show();

  // Runs the message loop until the main window is closed; returns the exit code.
  int Run();

  // Copies the session's state into the controls.
  void Refresh();

  GameSession& Session() { return session_; }

  void Button1Click();
  void Tegn1(unsigned char key);
  void Init();
  void E1Click();
  void Om1Click();
  void Omraade1(const std::string& box_text);
  void Tegn2();
  void finito2();

 protected:
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  // The message loop's look at a message before it is dispatched: the menu
  // shortcuts, Tab, and the key preview. True when the message was used up.
  bool PreTranslate(const MSG& message);
  void MoveFocus(bool backwards);
  void OnBoxCommand(WORD code);
  template <typename Handler>
  void Guarded(Handler handler);
  void SetText(HWND control, const std::string& text, std::string& shown);

  GameSession session_;
  HACCEL shortcuts_ = nullptr;
  HWND Edit1 = nullptr, Edit2 = nullptr, Edit3 = nullptr, Edit4 = nullptr;
  HWND Button1 = nullptr, ComboBox1 = nullptr;
  std::array<HWND, 7> Images{};
  std::array<std::string, 4> shown_texts_;
  int shown_stage_ = 0;
  unsigned shown_box_revision_ = 0;
  bool writing_box_ = false;  // the program is changing the category box
  HWND last_focus_ = nullptr;
};

// The program's main window, created once at start.
extern TForm1* Form1;
