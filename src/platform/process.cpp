/*
 * Ignores SIGXFSZ process-wide, so an oversized write fails with EFBIG.
 */
#include "process.hpp"

#include <csignal>

void PrepareProcessForFileWriting() { std::signal(SIGXFSZ, SIG_IGN); }
