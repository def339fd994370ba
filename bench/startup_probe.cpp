// Starts a program on the X display and reports how long it took from the
// exec to its first top-level window being mapped, and the program's peak
// resident memory.
//
//   startup_probe SETTLE_MS PROGRAM [ARGS...]
//
// Prints "<milliseconds to map> <peak RSS in KiB> <processor milliseconds>".
// After the map the program runs SETTLE_MS more milliseconds (to paint its
// window) before it is ended with SIGTERM; the peak memory and the processor
// time (user and system) cover that time too.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
  std::exit(2);
}

// The process id a client has put on its window, or 0 when it has put none.
long WindowPid(Display* display, Window window) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) Die("usage: startup_probe SETTLE_MS PROGRAM [ARGS...]");
  const int settle_ms = std::atoi(argv[1]);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Die("cannot open the display");
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) Die("fork failed");
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  double map_ms = -1;
  const auto deadline = start + std::chrono::seconds(20);
  while (map_ms < 0 && Clock::now() < deadline) {
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 50);
      if (waitpid(child, nullptr, WNOHANG) == child) Die(std::string(argv[2]) + " ended before showing a window");
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect) continue;
    const long pid = WindowPid(display, event.xmap.window);
    if (pid != 0 && pid != child) continue;
    map_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  if (map_ms < 0) {
    kill(child, SIGKILL);
    Die(std::string(argv[2]) + " showed no window within 20 seconds");
  }

  usleep(static_cast<useconds_t>(settle_ms) * 1000);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
  std::printf("%.2f %ld %.2f\n", map_ms, usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime));
  return 0;
}
