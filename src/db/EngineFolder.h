#pragma once
// The embedded engine's shared files (lock tables, the user mapping, sort
// files) live in one folder, by default /tmp/firebird for every user of the
// machine: a folder the first user (or the server package) owns, and where a
// process killed at the wrong moment leaves a mutex that every later attach
// waits on for ever. Each program therefore gives the engine a folder of its
// user's own and clears what a dead run left in it.

#include <QString>

namespace sentor::db {

struct EngineFolder {
  QString path;            // the folder the engine uses; empty when none could be made
  bool ownChoice = false;  // chosen here (not set by the person through FIREBIRD_LOCK)
  bool locked = false;     // this run holds its shared lock on the folder
  int cleared = 0;         // files of a dead run removed at this start
};

// Points FIREBIRD_LOCK and FIREBIRD_TMP at $XDG_RUNTIME_DIR/sentor, else at
// ~/.cache/sentor/firebird (made 0700), unless the person has set them; takes
// the folder's lock for this run and, when no other run holds it, removes the
// engine files a killed run left behind. Called once, first thing in main(),
// before anything loads the engine; later calls return the first answer.
// Problems go to the log: the engine then reports its own.
const EngineFolder& PrepareEngineFolder();

// The name of the lock file each run holds shared in the folder.
inline constexpr const char* kEngineFolderLock = "sentor.lock";

}  // namespace sentor::db
