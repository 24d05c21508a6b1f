#pragma once
// Runs a piece of a test in a forked child, under a resource limit: a full
// file system (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write fails
// instead of killing), a small address space (RLIMIT_AS), and a time guard
// so that a hang fails instead of holding the run. Only for code that needs
// no database engine: the engine's threads do not survive a fork.

#include <functional>
#include <sys/resource.h>

namespace sentor::test {

struct ChildLimit {
  int resource = -1;  // RLIMIT_FSIZE, RLIMIT_AS; -1: none
  rlim_t bytes = 0;
};

// The body's result as the child's exit status (an exception gives 100); -1
// when the child died of a signal or was killed after waitSeconds.
int RunInChild(const std::function<int()>& body, ChildLimit limit = {}, int waitSeconds = 60);

// The process's address space now, in bytes (VmSize).
rlim_t AddressSpaceInUse();

}  // namespace sentor::test
