#pragma once
// For the database layer's own files: the engine's master interface, and a
// status wrapper whose lifetime matches one call site (calls through it throw
// FbException on an error).

#include <firebird/Interface.h>

#include <functional>

namespace sentor::db {
struct ConnectParams;
}

namespace sentor::db::detail {

inline Firebird::IMaster* master() {
  static Firebird::IMaster* m = Firebird::fb_get_master_interface();
  return m;
}

class Status {
 public:
  Status() : st_(master()->getStatus()), wrap_(st_) {}
  ~Status() { wrap_.dispose(); }
  Firebird::ThrowStatusWrapper* operator&() { return &wrap_; }

 private:
  Firebird::IStatus* st_;
  Firebird::ThrowStatusWrapper wrap_;
};

// Runs an attach on a thread of its own and waits for it at most
// EngineAnswerSeconds(); then throws DbError kErrEngineStuck with the user's
// words for it and leaves the call running. The call must therefore own all it
// touches. Its own exceptions reach the caller as they are.
void RunWithinAnswerTime(std::function<void()> call, const ConnectParams& params);

}  // namespace sentor::db::detail
