#pragma once

namespace sentor {

// The database engine takes over SIGTERM and SIGINT, and a signal delivered
// into one of its threads can leave a later disconnect spinning. Call first
// thing in main(), before any thread starts: the signals (and SIGHUP) are
// blocked in every thread and taken by one waiting thread, which asks the
// event loop to close every window as if by the user (so the shared
// transaction is committed) and end the program.
void QuitOnTerminationSignals();

}  // namespace sentor
