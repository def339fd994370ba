// The main window's behaviour without a toolkit: the order of its events,
// the refresh before each question, what each refresh reports, and the
// error guard, seen through a view that records what it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/text.hpp"
#include "forms/form1layout.hpp"
#include "memory_store.hpp"
#include "scripted_services.hpp"
#include "windowlogic/form1controller.hpp"

namespace {

using forms::Form1Control;
using forms::Form1Menu;

// The layout's name for a control; it is what stands in the recorded calls, as in "SetFieldText
// Edit1 K..".
std::string NameOf(Form1Control control) { return std::string(forms::Form1Layout.controls[forms::RowOf(control)].name); }

// What the window shows when a dialog comes up.
struct Seen {
  std::string edit2;
  std::string box_text;
  std::vector<std::string> box_items;
  // As VisibleStage counts: 1 is the picture before any miss, so one wrong letter gives 2, and 0
  // means that no single picture is shown.
  int stage = 0;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it when two Seen values differ. The
// box's items appear by their number only.
void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "Edit2 \"" << seen.edit2 << "\", box \"" << seen.box_text << "\" with " << seen.box_items.size()
       << " items, stage " << seen.stage;
}

// Types a Windows-1252 character as a front end reports it.
Form1Controller::KeyRoute TypeCode(Form1Controller& controller, unsigned char code, bool in_box) {
  // The controller takes Unicode, so the code is translated first and the controller has to find
  // its way back to it. A control code such as 8 also goes in as Key::Character here, with "\b" as
  // its text.
  const std::u32string text(1, cp1252::ToUnicode(code));
  return controller.KeyTyped({.key = Key::Character, .text = text, .shortcut = false}, in_box);
}

// Keeps what a front end would show, and a line for every call.
class RecordingView : public Form1View {
 public:
  // VisibleStage therefore gives 0 until the controller first calls ShowStage.
  RecordingView() {
    // As laid out: every stage picture visible.
    for (Form1Control picture : Form1Controller::kStagePictures) visible.insert(picture);
  }

  void SetFieldText(Form1Control field, const std::string& text) override {
    Log("SetFieldText " + NameOf(field) + " " + text);
    fields[field] = text;
  }
  // Replaces the whole set, so the picture shown before is hidden. The description is added to a
  // list, whose size tells how many times a stage was shown.
  void ShowStage(Form1Control picture, std::string_view description) override {
    Log("ShowStage " + NameOf(picture));
    visible = {picture};
    described.push_back(std::string(description));
  }
  void FillBox(const std::vector<std::string>& items, const std::string& text) override {
    Log("FillBox " + text);
    box_items = items;
    box_text = text;
  }
  void LimitBoxTyping(int characters) override {
    Log("LimitBoxTyping " + std::to_string(characters));
    box_limit = characters;
  }
  void AnnounceOutcome(const std::string& outcome) override {
    Log("AnnounceOutcome " + outcome);
    announced.push_back(outcome);
  }
  void Announce(const std::string& text) override {
    Log("Announce " + text);
    told.push_back(text);
  }
  // Records the dialog and the state of the window before anything can answer or throw, so both
  // survive an exception from on_dialog. Then either the scripted player answers at once, or, with
  // later set, nullopt tells the controller that the answer will come through DialogClosed.
  std::optional<bool> ShowDialog(const Dialog& dialog) override {
    Log("ShowDialog " + dialog.Text);
    dialogs.push_back(dialog);
    seen.push_back({fields[Form1Control::Edit2], box_text, box_items, VisibleStage()});
    if (dialog.Kind == DialogKind::Error) errors.push_back(dialog.Text);
    // May throw, which is how the tests bring a foreign exception into a running flow.
    if (on_dialog) on_dialog(dialog);
    if (later) return std::nullopt;
    return player.Answer(dialog);
  }
  // Re-enters the controller while it is still inside EnterPressed.
  void PressButton(Form1Control button) override {
    Log("PressButton " + NameOf(button));
    // As a toolkit does: the press comes back as the button's event.
    if (controller != nullptr) controller->ButtonPressed();
  }
  void ShowAbout() override { Log("ShowAbout"); }
  void EndProgram(int exit_code) override { Log("EndProgram " + std::to_string(exit_code)); }
  forms::Size TextSize(Form1Control label) override {
    Log("TextSize " + NameOf(label));
    const auto found = text_sizes.find(label);
    return found != text_sizes.end() ? found->second : forms::Size{1, 1};
  }
  void PlaceLabel(Form1Control label, forms::Rect bounds) override { placed[label] = bounds; }

  std::map<Form1Control, forms::Size> text_sizes;  // 1 x 1 for any other label
  std::map<Form1Control, forms::Rect> placed;

  // The one stage picture shown, 1 to 7; 0 for none or several.
  int VisibleStage() const {
    if (visible.size() != 1) return 0;
    const auto& pictures = Form1Controller::kStagePictures;
    return static_cast<int>(std::find(pictures.begin(), pictures.end(), *visible.begin()) - pictures.begin()) + 1;
  }

  // Not owned; it stays null in tests that build their own view, where a press is just logged.
  Form1Controller* controller = nullptr;
  ScriptedPlayer player;             // answers the dialogs at once, as a modal box
  bool later = false;                // or leave them open, as a page does
  std::function<void(const Dialog&)> on_dialog;
  std::vector<Dialog> dialogs;
  std::vector<Seen> seen;
  std::vector<std::string> calls;
  std::map<Form1Control, std::string> fields;
  std::set<Form1Control> visible;
  std::vector<std::string> described;
  std::vector<std::string> box_items;
  std::string box_text;
  int box_limit = 255;
  std::vector<std::string> announced;
  std::vector<std::string> told;  // Announce's texts
  std::vector<std::string> errors;

 private:
  void Log(std::string line) { calls.push_back(std::move(line)); }
};

class Form1ControllerTest : public testing::Test {
 protected:
  Form1ControllerTest() {
    // The view exists before the controller, so the way back is set here, once both are built.
    view.controller = &controller;
    // Each name is copied into a string, since a string_view need not outlive the call.
    controller.TraceHandlers([this](std::string_view handler) { handlers.emplace_back(handler); });
  }

  // The window started on "Dyr", with the records of the start cleared.
  void Start(const std::string& list = "Kat\r\n") {
    // The list must be in the store before Init, which reads it; without it Init would ask whether
    // to make the file.
    store.Add("Dyr.txt", list);
    controller.Init();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(view.errors.empty());
    handlers.clear();
    // The records of the dialogs, announcements and stage descriptions are kept, so tests count
    // them from the start of the window on.
    view.calls.clear();
  }

  // The keys are Windows-1252 codes, one byte a character; a Danish letter has to go through Ansi
  // first, since its UTF-8 form would be typed as two characters.
  void Type(std::string_view keys, bool in_box = false) {
    for (const char key : keys) TypeCode(controller, static_cast<unsigned char>(key), in_box);
  }

  std::string Field(Form1Control field) { return view.fields[field]; }

  MemoryStore store;
  ScriptedServices services;
  RecordingView view;
  // Is given the view, the store and the services, so it must stay declared after them: members
  // are built in this order and destroyed in the reverse one.
  Form1Controller controller{view, store, services, "Ordfange"};
  std::vector<std::string> handlers;
};

TEST_F(Form1ControllerTest, EachEventRunsItsHandlersInTheWindowsOrder) {
  // handlers is the exact list, in order, of the traced names. edit1 tells whether the event
  // reached the word: "a" turns "..." into ".a.", and the other events leave the dots.
  struct Case {
    const char* what;
    std::function<void(Form1Controller&)> act;
    std::vector<std::string> handlers;
    std::string edit1;  // what the word field shows afterwards, on the word "Kat"
    bool game_over;
    std::string view_call = {};  // a call the view must have had
  };
  // The box's items carry two trailing spaces, so Enter on "Dyr  " names an item and runs the same
  // handlers as a pick, while "Dyr" names none and runs nothing. A character outside the code page
  // skips Tegn1 but, in the box, still reaches Tegn2 and ends the game. Tab does neither, even in
  // the box.
  const Case cases[] = {
      {"a character typed in a field", [](Form1Controller& c) { TypeCode(c, 'a', false); }, {"Tegn1"}, ".a.",
       false},
      // Key preview: the guess is judged before the box ends the game.
      {"a character typed in the box", [](Form1Controller& c) { TypeCode(c, 'a', true); }, {"Tegn1", "Tegn2"},
       ".a.", true},
      {"a character the code page lacks, in a field",
       [](Form1Controller& c) { EXPECT_EQ(c.KeyTyped({.text = U"\u0142"}, false), Form1Controller::KeyRoute::AsQuestionMark); }, {}, "...", false},
      {"a character the code page lacks, in the box",
       [](Form1Controller& c) { c.KeyTyped({.text = U"\u0142"}, true); }, {"Tegn2"}, "...", true},
      {"an item picked from the box", [](Form1Controller& c) { c.BoxItemPicked("Dyr  "); }, {"finito2", "Omraade1"},
       "...", true},
      {"the box's text edited", [](Form1Controller& c) { c.BoxEdited("Dy"); }, {"Omraade1"}, "...", false},
      {"Enter in the box naming an item", [](Form1Controller& c) { c.BoxEnterPressed("Dyr  "); },
       {"finito2", "Omraade1"}, "...", true},
      {"Enter in the box naming none", [](Form1Controller& c) { c.BoxEnterPressed("Dyr"); }, {}, "...", false},
      {"the button", [](Form1Controller& c) { c.ButtonPressed(); }, {"Button1Click"}, "...", false},
      {"Enter on the button", [](Form1Controller& c) { EXPECT_TRUE(c.EnterPressed(Form1Control::Button1)); },
       {"Button1Click"}, "...", false, "PressButton Button1"},
      {"Exit", [](Form1Controller& c) { c.MenuChosen(Form1Menu::E1); }, {"E1Click"}, "...", false, "EndProgram 1"},
      {"Om", [](Form1Controller& c) { c.MenuChosen(Form1Menu::Om1); }, {"Om1Click"}, "...", false, "ShowAbout"},
      {"the menu's separator", [](Form1Controller& c) { c.MenuChosen(Form1Menu::N1); }, {}, "...", false},
      {"closing the window", [](Form1Controller& c) { c.CloseRequested(); }, {}, "...", false, "EndProgram 0"},
      {"Tab", [](Form1Controller& c) { c.KeyTyped({.key = Key::Tab, .text = U"\t"}, true); }, {}, "...", false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controller.ButtonPressed();  // a fresh game on "Kat"
    handlers.clear();
    view.calls.clear();
    c.act(controller);
    EXPECT_EQ(handlers, c.handlers);
    EXPECT_EQ(Field(Form1Control::Edit1), c.edit1);
    EXPECT_EQ(controller.Session().game().GameOver(), c.game_over);
    if (!c.view_call.empty()) {
      EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), c.view_call), view.calls.end());
    }
  }
}

TEST_F(Form1ControllerTest, EnterAnywhereButOnTheButtonIsATypedCharacter) {
  // Codes 32 apart match, so Enter, code 13, would reveal the "-", code 45, if EnterPressed played
  // it as a guess. It must return false and do nothing, which leaves the key to be reported
  // through KeyTyped.
  Start("(-;!\r\n");
  for (Form1Control focused : {Form1Control::Edit1, Form1Control::Edit2, Form1Control::ComboBox1}) {
    EXPECT_FALSE(controller.EnterPressed(focused)) << NameOf(focused);
  }
  EXPECT_TRUE(handlers.empty());
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(Form1ControllerTest, APickedItemIsTheCategoryOfTheNextWord) {
  store.Add("Frugt.txt", "Banan\r\n");
  Start();
  controller.BoxItemPicked("Frugt  ");
  controller.ButtonPressed();
  EXPECT_EQ(Field(Form1Control::Edit1), ".....");
  // The item already ends in two spaces, and refilling the box adds two more: "Frugt" is followed
  // by four.
  EXPECT_EQ(view.box_text, "Frugt    ");
  EXPECT_FALSE(controller.Session().game().GameOver());
}

TEST(Form1ControllerQuestions, EachQuestionAndMessageSeesTheWindowAsItIsAtThatMoment) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lists;
    std::function<void(Form1Controller&)> before;  // after the start
    std::string box;                               // the category then typed into the box
    std::string asked;                             // the question, or the message
    Seen seen;
  };
  std::string many;
  for (int i = 0; i < 1001; ++i) many += "Ko\r\n";
  // In the last three rows "x" has been guessed wrong, hence stage 2. The missing list is asked
  // about while Edit2 still shows the "x"; for the empty and the overlong list Edit2 is already
  // blank. The box shows the typed name with two spaces added, and its items include the new list
  // only where the store has it.
  const Case cases[] = {
      {"the missing list at the start", {}, nullptr, "", "Filen \"Dyr.txt\" findes ikke. Vil du lave filen nu?",
       {"", "Dyr  ", {}, 1}},
      {"a missing list from the button, the wrong letter still shown",
       {{"Dyr.txt", "Kat\r\n"}},
       [](Form1Controller& c) { TypeCode(c, 'x', false); },
       "Ny",
       "Filen \"Ny.txt\" findes ikke. Vil du lave filen nu?",
       {"x", "Ny  ", {"Dyr  "}, 2}},
      {"an empty list, after the outcome was cleared",
       {{"Dyr.txt", "Kat\r\n"}, {"Tom.txt", ""}},
       [](Form1Controller& c) { TypeCode(c, 'x', false); },
       "Tom",
       "Filen \"Tom.txt\" er tom. Vil du redigere filen nu?",
       {"", "Tom  ", {"Dyr  ", "Tom  "}, 2}},
      {"too many words, after the outcome was cleared",
       {{"Dyr.txt", "Kat\r\n"}, {"Mange.txt", many}},
       [](Form1Controller& c) { TypeCode(c, 'x', false); },
       "Mange",
       TooManyWordsMessage("Mange", 1001),
       {"", "Mange  ", {"Dyr  ", "Mange  "}, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    RecordingView view;
    ScriptedServices services;
    for (const auto& [name, bytes] : c.lists) store.Add(name, bytes);
    Form1Controller controller(view, store, services, "Ordfange");
    controller.Init();
    if (c.before) c.before(controller);
    if (!c.box.empty()) {
      // The start's own records are dropped, so that the one counted below comes from the button.
      // The first row types no category and keeps what the start asked.
      view.seen.clear();
      view.dialogs.clear();
      controller.BoxEdited(c.box);
      controller.ButtonPressed();
    }
    ASSERT_EQ(view.seen.size(), 1U);
    ASSERT_EQ(view.dialogs.size(), 1U);
    EXPECT_EQ(view.dialogs.front().Text, c.asked);
    EXPECT_EQ(view.dialogs.front().Caption, "Meddelelse");
    EXPECT_EQ(view.seen.front(), c.seen);
    EXPECT_TRUE(view.errors.empty());
  }
}

TEST_F(Form1ControllerTest, ARefreshReportsOnlyWhatChanged) {
  Start();
  controller.MenuChosen(Form1Menu::Om1);
  EXPECT_EQ(view.calls, std::vector<std::string>{"ShowAbout"}) << "the refresh after it reports nothing";
  view.calls.clear();

  Type("k");
  // Nothing else may be reported: no stage, since a right letter costs no miss, and no box. Each
  // hidden letter is told as "streg".
  EXPECT_EQ(view.calls, (std::vector<std::string>{"SetFieldText Edit1 K..", "Announce Rigtigt: k. K, streg, streg."}));

  view.calls.clear();
  Type("k");
  EXPECT_EQ(view.calls, std::vector<std::string>{Ansi("Announce Allerede gættet: k.")})
      << "a correct letter again changes nothing on the window";

  // The box is the user's while they type: the program leaves it alone.
  view.calls.clear();
  controller.BoxEdited("Dy");
  EXPECT_EQ(view.calls, std::vector<std::string>{"LimitBoxTyping 255"});
}

TEST_F(Form1ControllerTest, EachMissShowsTheNextStageAloneAndDescribesIt) {
  Start();
  EXPECT_EQ(view.VisibleStage(), 1);
  ASSERT_EQ(view.described.size(), 1U);
  const std::string misses = "bcdefg";
  for (std::size_t i = 0; i < misses.size(); ++i) {
    Type(misses.substr(i, 1));
    // The start shows stage 1, so the miss at index 0 gives stage 2 and the last, at index 5,
    // stage 7.
    const int stage = static_cast<int>(i) + 2;
    EXPECT_EQ(view.VisibleStage(), stage);
    const auto& row = forms::Form1Layout.controls[forms::RowOf(Form1Controller::kStagePictures[i + 1])];
    EXPECT_EQ(view.described.back(), row.accessible_description);
    // One description from the start and one for each miss; a second call for the same stage would
    // be noticed here.
    EXPECT_EQ(view.described.size(), i + 2);
  }
  // The outcome is split over two fields, hence the space at the end; the word field keeps its
  // dots even when the word is given away in Edit4.
  EXPECT_EQ(Field(Form1Control::Edit3), Ansi("Du er hængt! Ordet var "));
  EXPECT_EQ(Field(Form1Control::Edit4), "Kat");
  EXPECT_EQ(Field(Form1Control::Edit1), "...");
}

TEST(Form1ControllerLayout, TheStagePicturesAreTheLayoutsSevenPicturesOneForEachMissCount) {
  // No miss is a state of its own: six misses need seven pictures.
  static_assert(Form1Controller::kStagePictures.size() == kMaxMisses + 1);
  std::size_t pictures_in_layout = 0;
  for (const forms::Control& row : forms::Form1Layout.controls) pictures_in_layout += row.kind == forms::Kind::Image;
  EXPECT_EQ(pictures_in_layout, Form1Controller::kStagePictures.size());
  for (std::size_t i = 0; i < Form1Controller::kStagePictures.size(); ++i) {
    const auto& row = forms::Form1Layout.controls[forms::RowOf(Form1Controller::kStagePictures[i])];
    EXPECT_EQ(row.kind, forms::Kind::Image);
    EXPECT_EQ(row.picture, "stage" + std::to_string(i + 1) + ".bmp");
  }
}

TEST_F(Form1ControllerTest, AnOutcomeIsAnnouncedOnceAndWithdrawnWithTheNextWord) {
  Start();
  Type("bcdefg");
  EXPECT_EQ(view.announced, std::vector<std::string>{Ansi("Du er hængt! Ordet var Kat")});
  // The game is over, so these keys cause no new announcement, though "k" is in the word.
  Type("hk");
  EXPECT_EQ(view.announced.size(), 1U) << "the same outcome is not told twice";

  controller.ButtonPressed();
  // Withdrawing is an announcement of "", which counts too: hanged, withdrawn and won make the
  // three expected below.
  EXPECT_EQ(view.announced.back(), "");
  Type("kat");
  EXPECT_EQ(view.announced.back(), Ansi("Hurra, det er gættet"));
  EXPECT_EQ(view.announced.size(), 3U);
}

TEST_F(Form1ControllerTest, EachGuessIsToldOnceAndAGuessThatEndsTheGameOnlyByTheOutcome) {
  struct Case {
    const char* list;
    std::string keys;
    std::vector<std::string> told;  // after the new word's
    std::string outcome;            // announced once, at the end
  };
  // In the first row q and Q cost a miss each, "1" and the space are told nothing, t ends the game
  // and leaves the telling to the outcome, and x comes too late. In the second the sixth miss, g,
  // is told by the outcome alone. "0" is 0x30 and "P" 0x50, 32 apart, so "P" is revealed but "p",
  // 0x70, is not.
  const Case cases[] = {
      {"Kat\r\n", "qkQa1 tx",
       {"Forkert: q. 1 af 6.", "Rigtigt: k. K, streg, streg.", "Forkert: Q. 2 af 6.", "Rigtigt: a. K, a, streg."},
       "Hurra, det er gættet"},
      {"Kat\r\n", "bcdefgh",
       {"Forkert: b. 1 af 6.", "Forkert: c. 2 af 6.", "Forkert: d. 3 af 6.", "Forkert: e. 4 af 6.",
        "Forkert: f. 5 af 6."},
       "Du er hængt! Ordet var Kat"},
      // Spaces and a word's own "." are shown from the start; punctuation is named.
      {"Ja-da St. Hans\r\n", "as-",
       {"Rigtigt: a. streg, a, streg, streg, a, mellemrum, streg, streg, punktum, mellemrum, streg, a, streg, streg.",
        "Rigtigt: s. streg, a, streg, streg, a, mellemrum, S, streg, punktum, mellemrum, streg, a, streg, s.",
        "Rigtigt: bindestreg. streg, a, bindestreg, streg, a, mellemrum, S, streg, punktum, mellemrum, streg, a, "
        "streg, s."},
       ""},
      // Codes 32 apart match: "0" reveals "P"; Backspace reveals "(" and has no name.
      {"Pop(\r\n", "0\b",
       {"Rigtigt: 0. P, streg, streg, streg.", "Rigtigt. P, streg, streg, venstre parentes."}, ""},
      {"Høne\r\n", "ØØ", {"Rigtigt: Ø. streg, ø, streg, streg.", "Allerede gættet: Ø."}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    MemoryStore store;
    RecordingView view;
    Form1Controller controller{view, store, services, "Ordfange"};
    store.Add("Dyr.txt", Ansi(c.list));
    controller.Init();
    ASSERT_EQ(view.told.size(), 1U);
    view.told.clear();
    // Ansi gives one byte a character, so "Ø" is typed as the single code 0xD8. It matches the "ø"
    // of the word, 0xF8, again 32 apart.
    for (const char key : Ansi(c.keys)) TypeCode(controller, static_cast<unsigned char>(key), false);
    std::vector<std::string> told;
    for (const std::string& text : c.told) told.push_back(Ansi(text));
    EXPECT_EQ(view.told, told);
    EXPECT_EQ(view.announced, c.outcome.empty() ? std::vector<std::string>{} : std::vector{Ansi(c.outcome)});
  }
}

TEST_F(Form1ControllerTest, ANewWordIsToldWithItsCategoryAndLengthAfterAnyQuestionOnTheWay) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lists;
    std::string told;
  };
  // Spaces are left out of the count: "Sankt Hans" has 5 + 4 = 9 letters in 2 words. A single
  // letter takes the singular.
  const Case cases[] = {
      {"a word", {{"Dyr.txt", "Kat\r\n"}}, "Nyt ord fra Dyr: 3 bogstaver."},
      {"a phrase", {{"Dyr.txt", "Sankt Hans\r\n"}}, "Nyt ord fra Dyr: 2 ord, 9 bogstaver."},
      {"one letter", {{"Dyr.txt", "Ø\r\n"}}, "Nyt ord fra Dyr: 1 bogstav."},
      {"the first list, when Dyr has none", {{"Frugt.txt", "Banan\r\n"}}, "Nyt ord fra Frugt: 5 bogstaver."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    RecordingView view;
    Form1Controller controller{view, store, services, "Ordfange"};
    for (const auto& [name, list] : c.lists) store.Add(name, Ansi(list));
    controller.Init();
    // A second round through the button: the list holds one word, so Init and the button must tell
    // exactly the same line.
    controller.ButtonPressed();
    EXPECT_EQ(view.told, (std::vector<std::string>(2, Ansi(c.told))));
  }

  // The word comes after the question that made its list; a flow that
  // brings no word tells none.
  view.player.Answers = {true};
  // The fixture's own controller starts here for the first time, on an empty store, so it asks
  // about the missing list. The scripted OK lets the list be made, and the new word must be the
  // last call recorded.
  controller.Init();
  const auto question = std::find_if(view.calls.begin(), view.calls.end(),
                                     [](const std::string& call) { return call.starts_with("ShowDialog"); });
  ASSERT_NE(question, view.calls.end());
  EXPECT_TRUE(view.calls.back().starts_with("Announce Nyt ord fra Dyr: ")) << view.calls.back();
  EXPECT_EQ(view.told.size(), 1U);
  store.Add("Tom.txt", "");
  controller.BoxEdited("Tom");
  controller.ButtonPressed();
  EXPECT_EQ(view.told.size(), 1U);
}

TEST_F(Form1ControllerTest, TheBoxIsFilledOnlyWhenTheProgramRefillsIt) {
  store.Add("Frugt.txt", "Banan\r\n");
  Start();
  EXPECT_EQ(view.box_items, (std::vector<std::string>{"Dyr  ", "Frugt  "}));
  EXPECT_EQ(view.box_text, "Dyr  ");
  controller.BoxEdited("frugt");
  EXPECT_EQ(view.box_text, "Dyr  ") << "the user's typing is left alone";
  // The button refills the box with the text as typed, in small letters, plus two spaces, and
  // still finds Frugt.txt: "Banan" gives five dots.
  controller.ButtonPressed();
  EXPECT_EQ(view.box_text, "frugt  ");
  EXPECT_EQ(Field(Form1Control::Edit1), ".....");
}

TEST_F(Form1ControllerTest, TheBoxTakes255TypedCharactersButNeverCutsWhatItHolds) {
  Start();
  struct Case {
    std::size_t length;
    int limit;
  };
  // The limit is the larger of 255 and the length of the text now in the box: 255 gives 255, 256
  // gives 256.
  for (const Case& c : {Case{0, 255}, Case{1, 255}, Case{255, 255}, Case{256, 256}, Case{300, 300}}) {
    controller.BoxEdited(std::string(c.length, 'q'));
    EXPECT_EQ(view.box_limit, c.limit) << c.length;
  }
  // The program's own long text: the limit is raised before the text goes in.
  view.player.Answers.clear();
  view.calls.clear();
  controller.ButtonPressed();  // the missing-list question for "Qqq...", answered Cancel
  // The loop left 300 characters in the box and the refill adds two spaces, so 302 are to be put
  // in. The order matters: with a limit of 300 still in force a toolkit could cut the text.
  const auto limit = std::find(view.calls.begin(), view.calls.end(), "LimitBoxTyping 302");
  ASSERT_NE(limit, view.calls.end());
  ASSERT_NE(limit + 1, view.calls.end());
  EXPECT_EQ((limit + 1)->substr(0, 8), "FillBox ");
  EXPECT_EQ(view.box_text.size(), 302U);
}

TEST_F(Form1ControllerTest, AFieldShowsAtMostItsLayoutsLengthOfALongerWord) {
  // One letter 40000 times, far more than the field shows, which a single guess solves.
  Start(std::string(40000, 'a') + "\r\n");
  const auto& row = forms::Form1Layout.controls[forms::RowOf(Form1Control::Edit1)];
  ASSERT_GT(row.max_length, 0);
  EXPECT_EQ(Field(Form1Control::Edit1), std::string(static_cast<std::size_t>(row.max_length), '.'));
  Type("a");
  EXPECT_EQ(Field(Form1Control::Edit1).size(), static_cast<std::size_t>(row.max_length));
  EXPECT_EQ(Field(Form1Control::Edit3), Ansi("Hurra, det er gættet")) << "the whole word was played";
}

TEST_F(Form1ControllerTest, TheHeadingMakesRoomForAWiderOrTallerFaceOnceAtTheFirstShowing) {
  // Label1 lies at 136, 16, 249 x 74, its text centred.
  struct Case {
    forms::Size text;
    std::map<Form1Control, forms::Rect> placed;
  };
  // Label1 is widened around its centre: 295 - 249 = 46, half of which, 23, moves the left edge
  // from 136 to 113. In height 91 - 74 = 17 does not halve evenly, and the top goes from 16 to 7,
  // 9 up. A text that fits, 200 x 60, places nothing.
  const Case cases[] = {
      {{200, 60}, {}},
      {{295, 60}, {{Form1Control::Label1, {113, 16, 295, 74}}}},
      {{249, 91}, {{Form1Control::Label1, {136, 7, 249, 91}}}},
  };
  for (const Case& c : cases) {
    RecordingView fresh;
    Form1Controller shown(fresh, store, services, "Ordfange");
    fresh.text_sizes[Form1Control::Label1] = c.text;
    shown.Showing();
    EXPECT_EQ(fresh.placed, c.placed) << c.text.width << " x " << c.text.height;
    fresh.calls.clear();
    // TextSize is logged, so an empty log proves that nothing was measured again.
    shown.Showing();
    EXPECT_TRUE(fresh.calls.empty()) << "measured once";
  }
}

TEST(Form1ControllerErrors, AnErrorIsShownAfterTheWindowShowsTheStateReachedAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    std::function<void(MemoryStore&)> arrange;
    std::function<void(Form1Controller&, MemoryStore&)> act;  // after the start
    std::function<void(const Dialog&)> on_question;           // what showing a question does
    std::string error;
    std::string edit1;
    std::string trace = {};  // what standard error is told
  };
  // The first two rows fail in the store and show its own text. The last two throw while the
  // question about the missing list is up, which their arrange step brings about by emptying the
  // store; the player then sees one general text, and only the std::exception leaves a line on
  // standard error. edit1 is "" where the start brought no word.
  const Case cases[] = {
      {"reading the first list", [](MemoryStore& s) { s.FailRead = true; }, nullptr, nullptr, "cannot read.", ""},
      {"opening the list from the button", nullptr,
       [](Form1Controller& c, MemoryStore& s) {
         s.FailOpen = true;
         c.ButtonPressed();
       },
       nullptr, "cannot open Dyr.", "..."},
      {"something other than an exception", [](MemoryStore& s) { s.Files.clear(); }, nullptr,
       [](const Dialog&) { throw 42; }, "Der skete en uventet fejl.", ""},
      {"an exception of no error of the game's", [](MemoryStore& s) { s.Files.clear(); }, nullptr,
       [](const Dialog&) { throw std::runtime_error("basic_string::_M_create"); }, "Der skete en uventet fejl.", "",
       "ordfange: basic_string::_M_create\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    store.Add("Dyr.txt", "Kat\r\n");
    // Runs after Dyr.txt is added, so a row can take the list away again, and before Init, so it
    // can make the start itself fail.
    if (c.arrange) c.arrange(store);
    RecordingView view;
    view.on_dialog = [&c](const Dialog& dialog) {
      // Questions only: the error box that follows is a dialog too and must not throw again.
      if (dialog.Kind == DialogKind::Question && c.on_question) c.on_question(dialog);
    };
    ScriptedServices services;
    Form1Controller controller(view, store, services, "Ordfange");
    testing::internal::CaptureStderr();
    controller.Init();
    if (c.act) c.act(controller, store);
    const std::string trace = testing::internal::GetCapturedStderr();
#ifndef __EMSCRIPTEN__
    // Under Node, standard error goes to the console whatever GoogleTest
    // does with its file descriptor, so there is nothing to read back.
    EXPECT_EQ(trace, c.trace) << "what() reaches the trace, never the player";
#endif
    EXPECT_EQ(view.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(view.dialogs.back(), (Dialog{DialogKind::Error, "Ordfange", c.error}));
    EXPECT_EQ(view.calls.back(), "ShowDialog " + c.error) << "the window was brought up to date first";
    EXPECT_EQ(view.VisibleStage(), 1) << "the empty gallows";
    EXPECT_EQ(view.box_text, "Dyr  ") << "the state reached stays";
    EXPECT_EQ(view.fields[Form1Control::Edit1], c.edit1);
    EXPECT_FALSE(controller.Waiting());

    store.FailOpen = store.FailRead = false;
    TypeCode(controller, 'x', false);
    EXPECT_EQ(view.errors.size(), 1U) << "the program goes on";
  }
}

// A whole first start through its dialogs, each left open as a page leaves
// it and answered later: the window is brought up to date before each, and
// while one is open the user's input is ignored.
TEST(Form1ControllerFlow, AFirstStartGoesThroughItsDialogsAnsweredLater) {
  std::string many;
  for (int i = 0; i < 1001; ++i) many += "Ko\r\n";
  const std::string missing = "Filen \"Dyr.txt\" findes ikke. Vil du lave filen nu?";
  const std::string empty = "Filen \"Dyr.txt\" er tom. Vil du redigere filen nu?";
  struct Case {
    const char* what;
    std::function<void(MemoryStore&)> arrange;
    std::vector<std::pair<Dialog, bool>> dialogs;  // each dialog and the answer given to it
    // Set: the editor waits, and this is what the player does in it.
    std::function<void(MemoryStore&)> in_editor;
    std::string edit1;                // the word field at the end
    std::vector<std::string> edited;  // the categories opened in the editor
    std::size_t dyr_bytes;            // the size of Dyr.txt at the end
  };
  // An editor that waits changes where the flow pauses: it stops after opening the list and reads
  // it when EditorClosed comes. The player's "Ko" then gives two dots and 4 bytes. Where the
  // editor does not wait, a new Dyr is played at once with the built-in animals, and an empty one
  // ends without a word. A list left empty is not asked about a second time.
  const Case cases[] = {
      {"a missing list, OK: the built-in animals", nullptr, {{QuestionDialog(missing), true}}, nullptr, ".....",
       {"Dyr"}, 268},
      {"a missing list, Cancel", nullptr, {{QuestionDialog(missing), false}}, nullptr, "", {}, 0},
      {"a missing list, OK, and an editor that waits",
       nullptr,
       {{QuestionDialog(missing), true}},
       [](MemoryStore& s) { s.Files.front().bytes = "Ko\r\n"; },
       "..",
       {"Dyr"},
       4},
      {"an empty list, OK", [](MemoryStore& s) { s.Add("Dyr.txt", ""); }, {{QuestionDialog(empty), true}}, nullptr,
       "", {"Dyr"}, 0},
      {"an empty list, OK, and an editor that waits",
       [](MemoryStore& s) { s.Add("Dyr.txt", ""); },
       {{QuestionDialog(empty), true}},
       [](MemoryStore& s) { s.Files.front().bytes = "Ko\r\n"; },
       "..",
       {"Dyr"},
       4},
      {"an empty list left empty in an editor that waits: asked once",
       [](MemoryStore& s) { s.Add("Dyr.txt", ""); },
       {{QuestionDialog(empty), true}},
       [](MemoryStore&) {},
       "",
       {"Dyr"},
       0},
      {"too many words",
       [&many](MemoryStore& s) { s.Add("Dyr.txt", many); },
       {{MessageDialog(TooManyWordsMessage("Dyr", 1001)), true}},
       nullptr,
       "..",
       {},
       many.size()},
      {"an unreadable list",
       [](MemoryStore& s) {
         s.Add("Dyr.txt", "Ko\r\n");
         s.FailRead = true;
       },
       {{Dialog{DialogKind::Error, "Ordfange", "cannot read."}, true}},
       nullptr,
       "",
       {},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    if (c.arrange) c.arrange(store);
    RecordingView view;
    view.later = true;
    ScriptedServices services;
    if (c.in_editor) services.Editor = EditorState::Waits;
    Form1Controller controller(view, store, services, "Ordfange");
    std::vector<std::string> handlers;
    controller.TraceHandlers([&handlers](std::string_view handler) { handlers.emplace_back(handler); });
    controller.Init();

    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
      ASSERT_EQ(view.dialogs.size(), i + 1);
      EXPECT_EQ(view.dialogs.back(), c.dialogs[i].first);
      // The items differ between rows, so the view's own are put in and just the other three
      // members are really compared.
      EXPECT_EQ(view.seen.back(), (Seen{"", "Dyr  ", view.box_items, 1})) << "brought up to date first";
      EXPECT_EQ(view.box_text, "Dyr  ");
      ASSERT_TRUE(controller.Waiting());

      // Everything the user does now is ignored, as under a modal box.
      handlers.clear();
      view.calls.clear();
      EXPECT_EQ(TypeCode(controller, 'k', false), Form1Controller::KeyRoute::Nothing);
      // True means that the key is used up: the front end must not pass it on as a typed
      // character.
      EXPECT_TRUE(controller.EnterPressed(Form1Control::Button1));
      controller.ButtonPressed();
      controller.BoxItemPicked("Dyr  ");
      controller.BoxEdited("x");
      controller.MenuChosen(Form1Menu::E1);
      controller.EditorClosed();
      // front() is evaluated only when the check fails, that is when there is an element.
      EXPECT_TRUE(handlers.empty()) << handlers.front();
      EXPECT_TRUE(view.calls.empty()) << view.calls.front();

      // The flow takes up where it stopped, with the answer, and runs on to its end or to a
      // waiting editor.
      controller.DialogClosed(c.dialogs[i].second);
    }
    if (c.in_editor) {
      ASSERT_TRUE(controller.Waiting()) << "the flow waits for the editor";
      controller.ButtonPressed();
      EXPECT_EQ(view.dialogs.size(), c.dialogs.size()) << "ignored";
      c.in_editor(store);
      controller.EditorClosed();
    }
    EXPECT_EQ(view.dialogs.size(), c.dialogs.size());
    EXPECT_FALSE(controller.Waiting());
    EXPECT_EQ(view.fields[Form1Control::Edit1], c.edit1);
    EXPECT_EQ(services.Edited, c.edited);
    const MemoryStore::File* dyr = store.Find("Dyr");
    // A list that was never made counts as 0 bytes, as after Cancel.
    EXPECT_EQ(dyr != nullptr ? dyr->bytes.size() : 0U, c.dyr_bytes);

    // The game takes input again.
    store.FailRead = false;
    controller.ButtonPressed();
    EXPECT_EQ(handlers.back(), "Button1Click");
  }
}

// A desktop window hands the controller no ListsView: the calls of the menu
// "Lister", of imports and of links do nothing, and a new word's flow whose
// services would edit in the window goes on as if the editor was cancelled.
TEST_F(Form1ControllerTest, AWindowWithoutListsViewOffersNoLists) {
  Start();
  for (const ListCommand command : {ListCommand::Import, ListCommand::Download, ListCommand::Edit,
                                    ListCommand::Delete, ListCommand::SaveAll, ListCommand::Share}) {
    controller.ListCommandChosen(command);
  }
  controller.FilesImported({{"Fugle.txt", "Due\r\n"}});
  controller.LinkOpened("#liste=AAAA");
  controller.LinkPacked(std::string("x"), "https://example.invalid/");
  controller.ListsWritten({});
  // Neither view nor store may notice the calls above: no Fugle is added, and Dyr is not deleted.
  EXPECT_TRUE(view.calls.empty()) << view.calls.front();
  EXPECT_FALSE(controller.Waiting());
  EXPECT_EQ(store.Find("Fugle"), nullptr);
  EXPECT_NE(store.Find("Dyr"), nullptr);

  services.Editor = EditorState::InWindow;
  view.player.Answers = {true, true};  // make the missing list, then edit it
  // Ny is missing, so the first OK makes it, empty; the second, to the question about an empty
  // list, asks for the editor in the window. With no ListsView that ends as a cancel: no wait, no
  // error, and Ny stays empty.
  controller.BoxEdited("Ny");
  controller.ButtonPressed();
  EXPECT_FALSE(controller.Waiting());
  EXPECT_EQ(view.player.Questions.size(), 2U) << "made, then found empty";
  ASSERT_NE(store.Find("Ny"), nullptr);
  EXPECT_EQ(store.Find("Ny")->bytes, "");
  EXPECT_TRUE(view.errors.empty());
}

}  // namespace

namespace {

// The one key table, as both desktops and the page report their keys.
TEST(KeyTable, SaysWhichKeysTypeAndWithWhichCode) {
  struct Case {
    const char* what;
    KeyPress press;
    // Three kinds of result: a code, which can be a guess; TypedCharacter{} for a text without a
    // single Windows-1252 code; nullopt for a press that types nothing.
    std::optional<TypedCharacter> typed;
  };
  const Case cases[] = {
      {"a letter", {.text = U"a"}, TypedCharacter{'a'}},
      {"a Danish letter", {.text = U"\u00F8"}, TypedCharacter{0xF8}},
      {"the euro sign, 0x80 in the code page", {.text = U"\u20AC"}, TypedCharacter{0x80}},
      {"Backspace", {.key = Key::Backspace, .text = U"\b"}, TypedCharacter{8}},
      {"Backspace reported without a text", {.key = Key::Backspace, .text = U""}, TypedCharacter{8}},
      {"Enter", {.key = Key::Enter, .text = U"\r"}, TypedCharacter{13}},
      {"Esc", {.key = Key::Escape, .text = U"\x1B"}, TypedCharacter{27}},
      {"Tab", {.key = Key::Tab, .text = U"\t"}, std::nullopt},
      {"Delete", {.key = Key::Delete, .text = U"\x7F"}, std::nullopt},
      {"Alt and a letter", {.text = U"e", .shortcut = true}, std::nullopt},
      {"Alt and Backspace", {.key = Key::Backspace, .text = U"", .shortcut = true}, std::nullopt},
      {"a key that types nothing (Shift)", {}, std::nullopt},
      {"a character the code page lacks", {.text = U"\u0142"}, TypedCharacter{}},
      {"a character beyond the basic plane", {.text = U"\U0001F600"}, TypedCharacter{}},
      {"half of a pair, as Windows hands it over", {.text = U"\xD83D"}, TypedCharacter{}},
      {"two characters at once", {.text = U"ab"}, TypedCharacter{}},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterOf(c.press), c.typed) << c.what;
}

TEST(Form1ControllerMenu, EachItemsAltShortcutIsTheLetterAfterItsMark) {
  // E for E1, O for Om1; the separator N1 has no letter and is left out.
  EXPECT_EQ(Form1Controller::MenuShortcuts(),
            (std::vector<Form1Controller::MenuShortcut>{{'E', Form1Menu::E1}, {'O', Form1Menu::Om1}}));
}

}  // namespace
