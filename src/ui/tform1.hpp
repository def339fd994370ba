#pragma once
// The main window: the whole game on one form, in Qt.
//
// It builds its controls from the layout, hands every event to the window's
// controller (src/windowlogic) and applies what the controller reports. The
// controller guards every entry: an error is reported in the error box and
// the program goes on with the state reached. Its dialogs are modal message
// boxes (dialogbox.hpp), answered as soon as they close.

#include <QList>
#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "../core/session.hpp"
#include "dialogbox.hpp"
#include "../windowlogic/form1controller.hpp"

class QAction;
class FormCanvas;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QMainWindow, private Form1View {
  Q_OBJECT

 public:
  // Shows a dialog to the user and waits for the answer: true for OK.
  using DialogShower = std::function<bool(const Dialog& dialog)>;

  // Builds the window, still hidden, and runs Init: the first word, with any
  // question about the word lists asked before the window is shown. The
  // application's name is the error box's caption.
  TForm1(ListStore& store, Services& services, DialogShower show_dialog = DialogShower(ShowDialogBoxOf));
  ~TForm1() override;

  // The game as it stands, to look at (for tests).
  const GameSession& Session() const { return controller_.Session(); }

  // The menu items, whose Alt shortcuts the about window passes on.
  QList<QAction*> MenuActions() const;

  // The window's controls by their names in the layout. They are the
  // window's own; the window tests reach them through WindowTestAccess.
  struct Controls {
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QFrame* Bevel1 = nullptr;
    std::array<QLabel*, Form1Controller::kStagePictures.size()> Images{};  // Image1 .. Image7
    QAction* E1 = nullptr;
    QAction* Om1 = nullptr;
    QAction* N1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class WindowTestAccess;

  void BuildMenu();
  void BuildControls();
  void ConnectHandlers();
  // The control a widget is, or belongs to (the category box's field).
  std::optional<forms::Form1Control> ControlOf(const QWidget* widget) const;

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

  Controls controls_;
  QList<QAction*> menu_;  // by Form1Menu
  FormCanvas* canvas_ = nullptr;
  // What screen readers are told of the game besides the controls: the
  // category box's label, and the outcome of a game, raised as a
  // notification when it appears.
  QLabel* box_label_ = nullptr;
  QWidget* outcome_notice_ = nullptr;
  // What a guess did, or the new word: notifications taken in turn, since
  // a screen reader reads a notification's name when it comes to it, which
  // may be after the next key.
  std::array<QWidget*, 8> game_notices_{};
  std::size_t next_game_notice_ = 0;
  static bool ShowDialogBoxOf(const Dialog& dialog);

  DialogShower show_dialog_;
  Form1Controller controller_;
};

// The program's two windows, each created once at start.
extern TForm1* Form1;
