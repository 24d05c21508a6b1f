#pragma once
// For the database layer's own files: the engine's master interface, and a
// status wrapper whose lifetime matches one call site (calls through it throw
// FbException on an error).

#include <firebird/Interface.h>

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

}  // namespace sentor::db::detail
