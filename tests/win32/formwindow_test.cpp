// The windows built from their layouts, under Wine: wide texts, the owner of
// the about window, labels that fit their texts, what screen readers are told,
// and what the program file carries about itself.
//
// Wine's oleacc builds no objects of its own for the system's controls, so
// the names that screen readers take from the hidden labels are checked by
// the labels' texts and their place in the z-order, as the readers find
// them; the objects the windows hand out themselves are read back through
// oleacc.

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/form1layout.hpp"
#include "forms/form2layout.hpp"
#include "platform/widetext_win32.hpp"
#include "win32/formwindow.hpp"
#include "windowlogic/labelfitting.hpp"

namespace {

// Makes the abstract form usable in tests and opens its measuring and placing to them: callers
// name a control, and forms::RowOf turns that name into the row the base works with.
class TestForm : public FormWindow {
 public:
  explicit TestForm(const forms::Form& layout, double scale = 1.0)
      : FormWindow(GetModuleHandleW(nullptr), layout, scale), scale_(scale) {
    // Runs in this constructor's body because the base is complete by then and virtual calls reach
    // the OnMessage below; during the base's own constructor they would not.
    Ready();
  }

  // What the windows' controllers do when a window first shows.
  template <typename Name>
  void FitLabels() {
    // The form hands itself over for the fitting, along with the same scale its window was built
    // with.
    FitLabelsToTexts<Name>(Layout(), scale_, *this);
  }
  template <typename Name>
  forms::Size TextSize(Name label) {
    return FormWindow::TextSize(forms::RowOf(label));
  }
  template <typename Name>
  void PlaceLabel(Name label, forms::Rect bounds) {
    FormWindow::PlaceLabel(forms::RowOf(label), bounds);
  }

 protected:
  // Claims no message and leaves the result unset, so what the tests see comes from the base and
  // not from a controller.
  bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }

 private:
  double scale_;
};

// The extra character is room for the terminating null, which GetWindowTextW writes but does not
// count. For "Ordfange" the length is 8, the buffer 9, and the resize brings it back to 8. An
// empty text gives a buffer of 1 and ends as an empty string.
std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// Events from an out-of-context hook reach Listen while this thread fetches messages, so a test
// must call this before it looks at heard. Three rounds with 20 ms between them give late events
// time to arrive.
void PumpMessages() {
  MSG message{};
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(20);
  }
}

// The events that screen readers would hear from this process.
struct Heard {
  DWORD event;
  HWND window;
  LONG object;
  LONG child;
};
// Global because the system's callback signature has no room for a pointer to the test's own data.
// It holds the events of the latest Listening, in the order they arrived.
std::vector<Heard> heard;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  heard.push_back({event, window, object, child});
}

// Hooks a single event for as long as the object lives. The event is given as both ends of the
// range, and the process id with thread 0 takes in each thread of this process but no other
// program.
class Listening {
 public:
  explicit Listening(DWORD event)
      : hook_(SetWinEventHook(event, event, nullptr, Listen, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {
    // Drops what an earlier test heard. Nothing new can be lost here, since the hook just set
    // delivers nothing until messages are pumped.
    heard.clear();
  }
  ~Listening() { UnhookWinEvent(hook_); }
  bool Hooked() const { return hook_ != nullptr; }

 private:
  HWINEVENTHOOK hook_;
};

// What a screen reader reads of an object a window answers for.
struct Read {
  std::wstring name, description;
  long role = 0;
};

// Asks the window for the object through oleacc, as a reader would after an event. On failure it
// records a non-fatal test failure and returns empty texts and role 0, so the caller's own
// expectations still run.
Read ReadObject(HWND window, LONG object) {
  Read read;
  IAccessible* accessible = nullptr;
  VARIANT child{};
  VariantInit(&child);
  // The call also fills in child, and each getter below must be asked with that value.
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), CHILDID_SELF, &accessible, &child)) ||
      accessible == nullptr) {
    ADD_FAILURE() << "no object for " << object;
    return read;
  }
  BSTR text = nullptr;
  // An object without a name answers S_FALSE and leaves a null string, which must not be assigned
  // to a std::wstring. SysFreeString accepts null, so it needs no check.
  if (accessible->get_accName(child, &text) == S_OK) read.name = text;
  SysFreeString(text);
  // Without this reset, a description call that fails without touching text would have the name
  // freed a second time.
  text = nullptr;
  if (accessible->get_accDescription(child, &text) == S_OK) read.description = text;
  SysFreeString(text);
  VARIANT role{};
  VariantInit(&role);
  // A role may also come back as a string; such a role is left at 0 here.
  if (accessible->get_accRole(child, &role) == S_OK && role.vt == VT_I4) read.role = role.lVal;
  accessible->Release();
  return read;
}

class WindowTest : public testing::Test {
 protected:
  // COM is initialised once, before the suite's first test, on the thread that also creates the
  // windows and reads their accessible objects.
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
};

TEST_F(WindowTest, TextsAreWideAndTypedCharactersArriveAsUnicode) {
  TestForm form(forms::Form1Layout);
  EXPECT_TRUE(IsWindowUnicode(form.Handle()));
  EXPECT_EQ(TextOf(form.Handle()), L"Ordfange");
  EXPECT_EQ(TextOf(form.Control(forms::Form1Control::Label1)), L"G\u00E6t Ord  ");
  HMENU menu = GetMenu(form.Handle());
  ASSERT_NE(menu, nullptr);
  wchar_t item[32] = L"";
  // Positions count from zero, so this is the second item of the menu bar. The ampersand that
  // marks the access key is part of the stored text.
  GetMenuStringW(menu, 1, item, 32, MF_BYPOSITION);
  EXPECT_STREQ(item, L"&Om");
  for (const auto name : {forms::Form1Control::Edit1, forms::Form1Control::ComboBox1, forms::Form1Control::Button1}) {
    // No typing is simulated: a Unicode window is sent its characters as UTF-16, so the kind of
    // window is what gets checked.
    EXPECT_TRUE(IsWindowUnicode(form.Control(name))) << forms::RowOf(name);
  }
  TestForm about(forms::Form2Layout, 0.8);
  EXPECT_EQ(TextOf(about.Control(forms::Form2Control::Label16)), L"\u00A9 2026 Ordfange-holdet");
}

TEST_F(WindowTest, TheAboutWindowIsOwnedByTheMainWindowAndGoesWithIt) {
  // The order matters: the main window must exist before the about window is built, or there is no
  // owner for it to take.
  TestForm main_window(forms::Form1Layout);
  EXPECT_EQ(FormWindow::MainWindow(), main_window.Handle());
  EXPECT_EQ(GetWindow(main_window.Handle(), GW_OWNER), nullptr);
  TestForm about(forms::Form2Layout, 0.8);
  EXPECT_EQ(GetWindow(about.Handle(), GW_OWNER), main_window.Handle());
  // Closing the main window takes the about window along; the object then
  // holds no handle of a window that is gone.
  DestroyWindow(main_window.Handle());
  // DestroyWindow destroys owned windows before it returns, so both handles can be checked at once
  // without pumping messages.
  EXPECT_EQ(about.Handle(), nullptr);
  EXPECT_EQ(main_window.Handle(), nullptr);
}

TEST_F(WindowTest, EveryLabelFitsItsTextOnceShown) {
  for (const forms::Form* layout : {&forms::Form1Layout, &forms::Form2Layout}) {
    // Built at the default scale of 1.0, because the centre check below compares pixels with the
    // layout's unscaled bounds.
    TestForm form(*layout);
    // Shows the window without activating it.
    ShowWindow(form.Handle(), SW_SHOWNA);
    if (layout == &forms::Form1Layout) {
      form.FitLabels<forms::Form1Control>();
    } else {
      form.FitLabels<forms::Form2Control>();
    }
    HDC dc = GetDC(form.Handle());
    for (std::size_t index = 0; index < layout->controls.size(); ++index) {
      const forms::Control& row = layout->controls[index];
      if (row.kind != forms::Kind::Label) continue;
      HWND label = form.ControlAt(index);
      const std::wstring text = TextOf(label);
      // The text must be measured in the label's own font; a fresh device context holds the
      // system's default font, whose widths differ.
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      // Puts the earlier font back, so that the label's font is not left selected when the device
      // context is released.
      SelectObject(dc, old);
      RECT box{};
      GetClientRect(label, &box);
      // A client rectangle starts at 0,0, so its right and bottom are the width and height.
      EXPECT_GE(box.right, extent.cx) << layout->name << ' ' << row.name;
      EXPECT_GE(box.bottom, extent.cy) << layout->name << ' ' << row.name;
      if (row.align == forms::Align::Centre) {
        // A centred label keeps its centre within a pixel.
        MapWindowPoints(label, form.Handle(), reinterpret_cast<POINT*>(&box), 2);
        // Both sides are twice the centre, which avoids halves, so a difference of 2 means one
        // pixel. With left 10 and width 21 the layout gives 41; a box from 8 to 32 gives 40, half
        // a pixel off, and passes.
        EXPECT_LE(std::abs((box.left + box.right) - (2 * row.bounds.left + row.bounds.width)), 2)
            << layout->name << ' ' << row.name;
      }
    }
    ReleaseDC(form.Handle(), dc);
  }
}

TEST_F(WindowTest, EachControlIsNamedAsScreenReadersLookForTheName) {
  TestForm form(forms::Form1Layout);
  for (std::size_t index = 0; index < forms::Form1Layout.controls.size(); ++index) {
    const forms::Control& row = forms::Form1Layout.controls[index];
    if (row.kind == forms::Kind::Bevel || row.kind == forms::Kind::Label) continue;
    HWND control = form.ControlAt(index);
    ASSERT_NE(control, nullptr) << row.name;
    const std::wstring name = Wide(row.accessible_name);
    // Each control that is neither bevel nor label must have an accessible name in the layout; a
    // new one without it stops the test here.
    ASSERT_FALSE(name.empty()) << row.name;
    if (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox) {
      // The static text just before the control, never shown.
      HWND label = GetWindow(control, GW_HWNDPREV);
      ASSERT_NE(label, nullptr) << row.name;
      // Window class names ignore case, so the comparison does too.
      EXPECT_EQ(_wcsicmp(ClassOf(label).c_str(), L"Static"), 0) << row.name;
      // Reads the style bit because IsWindowVisible would also be false for a visible label in
      // this form, which is never shown.
      EXPECT_FALSE(GetWindowLongW(label, GWL_STYLE) & WS_VISIBLE) << row.name;
      EXPECT_EQ(TextOf(label), name) << row.name;
    } else {
      // A button and a picture are named by their own text.
      EXPECT_EQ(TextOf(control), name) << row.name;
    }
  }
}

TEST_F(WindowTest, APictureAnswersWithItsNameRoleAndTheDescriptionOfItsStage) {
  TestForm form(forms::Form1Layout);
  HWND picture = form.Control(forms::Form1Control::Image2);
  Read read = ReadObject(picture, OBJID_CLIENT);
  EXPECT_EQ(read.name, L"Galge");
  EXPECT_EQ(read.role, ROLE_SYSTEM_GRAPHIC);
  // Before any change, the description is the one the layout gives.
  EXPECT_EQ(read.description, Wide(forms::FindControl(forms::Form1Layout, "Image2")->accessible_description));

  Listening listening(EVENT_OBJECT_DESCRIPTIONCHANGE);
  ASSERT_TRUE(listening.Hooked());
  // The narrow text holds ø as the single byte F8, which must come back as U+00F8. A hex escape
  // runs on through any hex digits after it, so take care when changing the letter that follows.
  form.SetAccessibleDescription(picture, "Galgen med et hoved i l\xF8kken og et ord");
  form.SetAccessibleDescription(picture, "Galgen med et hoved i l\xF8kken og et ord");  // no change: no event
  PumpMessages();
  // Fatal, so that heard[0] is not read from an empty list.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].window, picture);
  EXPECT_EQ(heard[0].object, OBJID_CLIENT);
  EXPECT_EQ(heard[0].child, CHILDID_SELF);
  EXPECT_EQ(ReadObject(picture, OBJID_CLIENT).description, L"Galgen med et hoved i l\u00F8kken og et ord");
}

TEST_F(WindowTest, AnOutcomeIsRaisedOnceAsAnAlertThatReadsItsText) {
  TestForm form(forms::Form1Layout);
  Listening listening(EVENT_SYSTEM_ALERT);
  ASSERT_TRUE(listening.Hooked());
  form.AnnounceAlert("Hurra, det er g\xE6ttet");
  form.AnnounceAlert("");  // nothing to tell
  PumpMessages();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].window, form.Handle());
  EXPECT_EQ(heard[0].object, FormWindow::kAlertObject);
  EXPECT_EQ(heard[0].child, CHILDID_SELF);
  // Read after the empty announcement, so this also shows that an empty text does not wipe out the
  // last alert.
  const Read read = ReadObject(form.Handle(), FormWindow::kAlertObject);
  EXPECT_EQ(read.name, L"Hurra, det er g\u00E6ttet");
  EXPECT_EQ(read.role, ROLE_SYSTEM_ALERT);
}

TEST_F(WindowTest, APoliteTextIsRaisedEachTimeAsALiveRegionThatReadsIt) {
  TestForm form(forms::Form1Layout);
  Listening listening(EVENT_OBJECT_LIVEREGIONCHANGED);
  ASSERT_TRUE(listening.Hooked());
  form.AnnouncePolitely("Allerede g\xE6ttet: a.");
  form.AnnouncePolitely("Allerede g\xE6ttet: a.");  // the same again is told again
  form.AnnouncePolitely("");
  PumpMessages();
  // Three calls, two events: the repeat counts, the empty text does not.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].window, form.Handle());
  EXPECT_EQ(heard[1].object, FormWindow::kLiveObject);
  const Read read = ReadObject(form.Handle(), FormWindow::kLiveObject);
  EXPECT_EQ(read.name, L"Allerede g\u00E6ttet: a.");
  EXPECT_EQ(read.role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(ReadObject(form.Handle(), FormWindow::kAlertObject).role, ROLE_SYSTEM_ALERT) << "the alert stays apart";
}

// What the program file carries about itself: the resources are read from
// the built program.
class ProgramFileTest : public testing::Test {
 protected:
  // The path is compiled in through a macro, so the program must be built before these tests run.
  static std::wstring Path() { return Wide(ORDFANGE_PROGRAM); }
};

TEST_F(ProgramFileTest, VersionResourceNamesTheProductVersionAndTheAboutWindowsCopyright) {
  const std::wstring path = Path();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << ORDFANGE_PROGRAM;
  std::vector<unsigned char> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
  // Looks up one string of the version resource. A missing entry gives an empty string, so the
  // expectation fails showing the wanted text. The result is copied, as the pointer found leads
  // into data.
  auto value = [&](const wchar_t* name) {
    void* found = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040604B0\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &found, &length) || found == nullptr) return std::wstring();
    return std::wstring(static_cast<const wchar_t*>(found));
  };
  EXPECT_EQ(value(L"ProductName"), L"Ordfange");
  EXPECT_EQ(value(L"ProductVersion"), Wide(ORDFANGE_VERSION));
  EXPECT_EQ(value(L"FileVersion"), Wide(ORDFANGE_VERSION));
  EXPECT_EQ(value(L"LegalCopyright"), Wide(forms::FindControl(forms::Form2Layout, "Label16")->text));
  EXPECT_EQ(value(L"FileDescription"), L"Ordfange, galgeleg p\u00E5 dansk");
  EXPECT_EQ(value(L"OriginalFilename"), L"ORDFANGE.EXE");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root block holds the fixed, binary part of the resource; fixed points into data and is
  // valid as long as that is.
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The major number sits in the high 16 bits and the minor in the low: 1.2 is stored as
  // 0x00010002.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), ORDFANGE_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), ORDFANGE_VERSION_MINOR);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(ProgramFileTest, ManifestNamesTheWindowsVersionsLongPathsAndNoScreenResolution) {
  // Mapped as data, the program's resources can be read without running any of its code.
  HMODULE program = LoadLibraryExW(Path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  // The resource has no terminating null to rely on, so its size is passed. The copy must be made
  // before FreeLibrary, which unmaps the bytes.
  const std::string manifest(bytes, SizeofResource(program, found));
  FreeLibrary(program);
  // These are matched as plain text, not parsed as XML, so even a change of quotes or spacing in
  // the manifest makes a match fail.
  for (const char* expected : {
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
           "WindowsSettings\">true</longPathAware>",
           "WindowsSettings\">false</dpiAware>",
           "version=\"" ORDFANGE_VERSION_QUAD "\"",
       }) {
    EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
  }
  // The system's controls keep the classic look the layout was made for.
  EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
}

}  // namespace
