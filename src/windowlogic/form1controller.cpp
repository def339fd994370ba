#include "form1controller.hpp"

#include <algorithm>
#include <exception>

#include "../core/catalogue.hpp"
#include "labelfitting.hpp"

using forms::Form1Control;

namespace {

const forms::Control& Row(Form1Control control) { return forms::Form1Layout.controls[forms::RowOf(control)]; }

}  // namespace

// Brings the window up to date before each question and message, so that a
// question asked in the middle of a new word sees the fields as they now are.
class Form1Controller::RefreshingDesktop : public Desktop {
 public:
  RefreshingDesktop(Form1Controller& controller, Desktop& inner) : controller_(controller), inner_(inner) {}
  bool Ask(const std::string& question) override {
    controller_.Refresh();
    return inner_.Ask(question);
  }
  void Tell(const std::string& message) override {
    controller_.Refresh();
    inner_.Tell(message);
  }
  void LaunchEditor(const std::string& file_name) override { inner_.LaunchEditor(file_name); }
  int CurrentSecond() override { return inner_.CurrentSecond(); }

 private:
  Form1Controller& controller_;
  Desktop& inner_;
};

Form1Controller::Form1Controller(Form1View& view, ListStore& store, Desktop& desktop)
    : view_(view), desktop_(std::make_unique<RefreshingDesktop>(*this, desktop)), session_(store, *desktop_) {}

Form1Controller::~Form1Controller() = default;

template <typename Handler>
void Form1Controller::Guarded(Handler handler) {
  std::optional<std::string> error;
  try {
    handler();
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = std::string(kUnexpectedError);
  }
  // The window shows the state reached, also behind the error box.
  Refresh();
  if (error) view_.ShowError(*error);
}

void Form1Controller::Init() {
  Guarded([this] {
    Trace("Init");
    // The empty gallows is shown even when the first word fails to load.
    Refresh();
    session_.Init();
  });
}

void Form1Controller::CharacterTyped(std::optional<unsigned char> code, bool in_box) {
  // Key preview: the window judges the character before the control with
  // the focus has it; the category box's own handler comes second.
  if (code) Guarded([this, key = *code] { Tegn1(key); });
  if (in_box) Guarded([this] { Tegn2(); });
}

bool Form1Controller::EnterPressed(Form1Control focused) {
  // Enter presses the focused button, as on every desktop, and is then no
  // typed character.
  if (focused != Form1Control::Button1) return false;
  view_.PressButton(focused);
  return true;
}

void Form1Controller::ButtonPressed() {
  Guarded([this] { Button1Click(); });
}

void Form1Controller::BoxItemPicked(const std::string& box_text) {
  // The box has taken the item's text; the game ends, then the category
  // follows the text.
  Guarded([this] { finito2(); });
  Guarded([this, &box_text] { Omraade1(box_text); });
}

void Form1Controller::BoxEdited(const std::string& box_text) {
  view_.LimitBoxTyping(BoxTypingLimit(box_text.size()));
  Guarded([this, &box_text] { Omraade1(box_text); });
}

void Form1Controller::MenuChosen(forms::Form1Menu item) {
  switch (item) {
    case forms::Form1Menu::E1: Guarded([this] { E1Click(); }); break;
    case forms::Form1Menu::Om1: Guarded([this] { Om1Click(); }); break;
    case forms::Form1Menu::N1: break;  // a separator
  }
}

void Form1Controller::Showing() {
  if (fitted_) return;
  fitted_ = true;
  FitLabelsToTexts<forms::Form1Control>(forms::Form1Layout, 1.0, view_);
}

void Form1Controller::Button1Click() {
  Trace("Button1Click");
  session_.NewWord(FallBack::Never);
}

void Form1Controller::Tegn1(unsigned char key) {
  Trace("Tegn1");
  session_.Tegn1(key);
}

// Intended: Exit ends with code 1, closing the window with 0.
void Form1Controller::E1Click() {
  Trace("E1Click");
  view_.EndProgram(1);
}

void Form1Controller::Om1Click() {
  Trace("Om1Click");
  view_.ShowAbout();
}

void Form1Controller::Omraade1(const std::string& box_text) {
  Trace("Omraade1");
  session_.Omraade1(box_text);
}

void Form1Controller::Tegn2() {
  Trace("Tegn2");
  session_.Tegn2();
}

void Form1Controller::finito2() {
  Trace("finito2");
  session_.finito2();
}

int Form1Controller::BoxTypingLimit(std::size_t length) {
  const int limit = Row(Form1Control::ComboBox1).max_length;
  return length > static_cast<std::size_t>(limit) ? static_cast<int>(length) : limit;
}

std::string Form1Controller::OutcomeToAnnounce(const GameView& game) {
  std::string outcome = game.Edit3 + game.Edit4;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  outcome.erase(0, std::min(outcome.size(), outcome.find_first_not_of(kSpace)));
  outcome.erase(outcome.find_last_not_of(kSpace) + 1);
  return outcome;
}

void Form1Controller::Refresh() {
  const GameView game = session_.View();
  const std::array<const std::string*, kFields.size()> texts = {&game.Edit1, &game.Edit2, &game.Edit3, &game.Edit4};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // A field shows at most its layout's number of characters of a longer word.
    const int limit = Row(kFields[i]).max_length;
    const std::string_view visible =
        limit > 0 ? std::string_view(*texts[i]).substr(0, static_cast<std::size_t>(limit)) : *texts[i];
    if (visible == shown_fields_[i]) continue;
    shown_fields_[i].assign(visible);
    view_.SetFieldText(kFields[i], shown_fields_[i]);
  }

  if (game.Stage != shown_stage_) {
    shown_stage_ = game.Stage;
    for (std::size_t i = 0; i < kStagePictures.size(); ++i) {
      view_.ShowPicture(kStagePictures[i], static_cast<int>(i) + 1 == game.Stage);
    }
    if (game.Stage >= 1 && game.Stage <= static_cast<int>(kStagePictures.size())) {
      const Form1Control picture = kStagePictures[static_cast<std::size_t>(game.Stage) - 1];
      view_.StageChanged(picture, Row(picture).accessible_description);
    }
  }

  if (std::string outcome = OutcomeToAnnounce(game); outcome != announced_) {
    announced_ = std::move(outcome);
    view_.AnnounceOutcome(announced_);
  }

  // The box is written only when the program refilled it, so that what the
  // user is typing there is left alone.
  const CategoryBox& box = session_.Box();
  if (box.Revision != shown_box_revision_) {
    shown_box_revision_ = box.Revision;
    view_.LimitBoxTyping(BoxTypingLimit(box.Text.size()));
    view_.FillBox(box.Items, box.Text);
  }
}
