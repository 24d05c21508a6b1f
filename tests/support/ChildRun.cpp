/*
 * Forks a child that may set one resource limit, runs the body and exits with its result, while
 * the parent polls every 20 ms until the child ends or waitSeconds pass.
 */
#include "ChildRun.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace sentor::test {

int RunInChild(const std::function<int()>& body, ChildLimit limit, int waitSeconds) {
  // Flushes stdio before forking so that text still buffered is not written twice, once by each
  // process.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (limit.resource >= 0) {
      const rlimit r{limit.bytes, limit.bytes};
      if (::setrlimit(limit.resource, &r) != 0) ::_exit(101);
    }
    int status = 100;
    try {
      status = body();
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  const time_t until = std::time(nullptr) + waitSeconds;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A failed waitpid and a passed deadline both end in SIGKILL and a blocking reap, so no zombie
    // child is left.
    if (done < 0 || std::time(nullptr) > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::usleep(20000);
  }
}

rlim_t AddressSpaceInUse() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmSize: %llu kB", &kb) == 1) break;
  std::fclose(f);
  // VmSize is read in kB, so 1000 kB gives 1024000 bytes; 0 when the file or the line is missing.
  return static_cast<rlim_t>(kb) * 1024;
}

}  // namespace sentor::test
