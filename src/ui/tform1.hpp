#pragma once
// The main window: the whole game on one form.
//
// It builds its controls, forwards every event to the GameSession and shows
// the session's state afterwards. Every entry from Qt is guarded: an error is
// reported in the error box and the program goes on with the state reached.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "../core/session.hpp"

class QAction;
class FormCanvas;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Shows an error message (Windows-1252) to the user.
  using ErrorReporter = std::function<void(const std::string& message)>;

  // Builds the window, still hidden, and runs Init: the first word, with any
  // question about the word lists asked before the window is shown.
  TForm1(ListStore& store, Desktop& desktop, ErrorReporter report_error = ShowErrorBox);
  ~TForm1() override;

  // The framework's error box: the message and ".", the application title as
  // caption, the error icon and one OK button.
  static void ShowErrorBox(const std::string& message);

  GameSession& Session() { return session_; }

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QFrame* Bevel1;
  std::array<QLabel*, 7> Images{};  // Image1 .. Image7
  QAction* E1;
  QAction* Om1;
  QAction* N1;
  QFrame* Bevel2;
  QFrame* Bevel3;
  QComboBox* ComboBox1;

  void Button1Click();
  void Tegn1(unsigned char key);
  void Init();
  void E1Click();
  void Om1Click();
  void Omraade1();
  void Tegn2();
  void finito2();

  // Copies the session's state into the controls.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class RefreshingDesktop;

  void BuildMenu();
  void BuildControls();
  void ConnectHandlers();
  void KeepBoxLimit();
  template <typename Handler>
  void Guarded(Handler handler);

  void ShowStage(int stage);
  void ShowOutcome();

  FormCanvas* canvas_ = nullptr;
  // What screen readers are told of the game besides the controls: the
  // category box's label, and the outcome of a game, raised as a
  // notification when it appears.
  QLabel* box_label_ = nullptr;
  QWidget* outcome_notice_ = nullptr;
  QString announced_outcome_;
  int shown_stage_ = 0;
  std::unique_ptr<RefreshingDesktop> desktop_;
  GameSession session_;
  ErrorReporter report_error_;
  unsigned shown_box_revision_ = 0;
};

// The program's two windows, each created once at start.
extern TForm1* Form1;
