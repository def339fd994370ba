#include "desktopservices.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kOpener = "xdg-open";

// The opener's full path, looked up on PATH before forking, so the children
// need nothing but async-signal-safe calls.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    const std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

void OpenInTextEditor(const std::string& file_name) {
  const std::string opener = FindOnPath(kOpener);
  if (opener.empty()) return;
  // A file name beginning with "-" must not be read as an option.
  const std::string argument = file_name.starts_with('-') ? "./" + file_name : file_name;
  char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(argument.c_str()), nullptr};

  // Fork twice so the editor is adopted by init and never left as a zombie,
  // while the game waits only for the short-lived middle process.
  const pid_t middle = ::fork();
  if (middle < 0) return;
  if (middle == 0) {
    ::setsid();
    if (::fork() == 0) {
      const int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0 && null != STDIN_FILENO) {
        ::dup2(null, STDIN_FILENO);
        ::close(null);
      }
      // The game ignores SIGXFSZ for its own writing; an ignored signal stays
      // ignored across exec, and the editor must get the usual disposition.
      struct sigaction usual {};
      usual.sa_handler = SIG_DFL;
      ::sigemptyset(&usual.sa_mask);
      ::sigaction(SIGXFSZ, &usual, nullptr);
      ::execv(opener.c_str(), argv);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}
