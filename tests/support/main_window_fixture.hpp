#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "memory_store.hpp"
#include "scripted_desktop.hpp"
#include "ui/tform1.hpp"

// A main window over an in-memory store and a scripted desktop, with every
// error box's message recorded instead of shown.
class MainWindowFixture : public testing::Test {
 protected:
  // A window on a list of one word, shown and active.
  std::unique_ptr<TForm1> Open(const std::string& list = "Kat\r\n") {
    store.Add("Dyr.txt", list);
    auto form = std::make_unique<TForm1>(store, desktop, [this](const std::string& m) { errors.push_back(m); });
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }

  MemoryStore store;
  ScriptedDesktop desktop;
  std::vector<std::string> errors;
};
