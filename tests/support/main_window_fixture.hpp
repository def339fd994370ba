#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "memory_store.hpp"
#include "scripted_services.hpp"
#include "ui/tform1.hpp"

// A main window over an in-memory store and scripted services, with every
// dialog answered by a scripted player instead of shown.
class MainWindowFixture : public testing::Test {
 protected:
  // A window on a list of one word, shown and active.
  std::unique_ptr<TForm1> Open(const std::string& list = "Kat\r\n") {
    store.Add("Dyr.txt", list);
    auto form = std::make_unique<TForm1>(store, services, [this](const Dialog& d) { return player.Answer(d); });
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }

  MemoryStore store;
  ScriptedServices services;
  ScriptedPlayer player;
  std::vector<std::string>& errors = player.Errors;  // the error boxes' texts
};
