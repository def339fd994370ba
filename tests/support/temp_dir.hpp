#pragma once
// Runs a test in a fresh, empty working directory of its own, removed after.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Makes a fresh, empty folder the working directory for as long as it lives,
// then goes back and removes it with all it holds, read-only files included.
class TempWorkingDirectory {
 public:
  TempWorkingDirectory() : previous_(std::filesystem::current_path()) {
    dir_ = std::filesystem::temp_directory_path() /
           ("ordfange-" + std::to_string(ProcessId()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~TempWorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code error;
#ifdef _WIN32
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, error)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#else
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
#endif
    std::filesystem::remove_all(dir_, error);
  }
  TempWorkingDirectory(const TempWorkingDirectory&) = delete;
  TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  static unsigned long ProcessId() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
  }

  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

class InTempDirectory : public testing::Test {
 protected:
  void SetUp() override { dir_.emplace(); }
  void TearDown() override { dir_.reset(); }

  // Names are the file system's own bytes (UTF-8 on Linux).
  static void Write(const std::filesystem::path& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Contents(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::optional<TempWorkingDirectory> dir_;
};
