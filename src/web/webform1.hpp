#pragma once
// The main window in the page: its controls are elements made from
// Form1Layout, which the page arrives with (the build writes them,
// formpage::BuildMainWindow) and which are found by their ids. The page's
// events come here (main.cpp) and go to the window logic, whose changes
// come back through Form1View. Nothing is decided here.

#include <string>
#include <vector>

#include "../windowlogic/form1controller.hpp"
#include "../windowlogic/keytable.hpp"
#include "../windowlogic/listsview.hpp"

class WebForm2;

class WebForm1 : public Form1View, public ListsView {
 public:
  WebForm1(ListStore& store, Services& services, WebForm2& about);
  // The control the layout makes active takes the focus: once the game has
  // started, so that the page is laid out once for it with the game's texts.
  void FocusActiveControl();
  Form1Controller& Controller() { return controller_; }
  bool Ended() const { return ended_; }

  // The page's events. Typed answers what the control with the focus gets
  // of the key (Form1Controller::KeyRoute); the page reports keys as ::Key's
  // numbers (PAGE_ENUM, pagecontract.hpp).
  Form1Controller::KeyRoute Typed(::Key key, char32_t code, bool shortcut, int focus);
  void BoxEdited();
  void BoxItemPicked();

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

  void ChooseFilesToImport() override;
  void OpenEditor(const std::string& caption, const std::string& text) override;
  void OfferDownload(const std::string& file_name, std::string_view bytes) override;
  void OfferArchive(const std::string& archive_name, const std::vector<ArchivedList>& lists,
                    const Dialog& not_made) override;
  void KeepListsForGood() override;
  bool AwaitWrites() override;
  void ShowShare(const ListShare& share) override;
  void ForgetLink() override;
  void PackForLink(const std::string& payload) override;
  void UnpackLink(const std::string& packed, std::size_t limit) override;
  void ShowListsState(const std::string& menu_line, const std::string& stopped) override;

 private:
  Form1Controller controller_;
  WebForm2& about_;
  bool ended_ = false;
};
