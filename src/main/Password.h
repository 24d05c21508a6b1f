#pragma once
// The password that guards the household's data. It is kept in VERSION.PASSW
// as a salted hash (Argon2id in libsodium's string form), never as typed; a
// plain value left by an older version is still accepted until the next change.

#include <QString>

namespace sentor {

class TDModule;

// The longest password the change dialog takes.
constexpr int kMaxPasswordLength = 10;

// The work a new hash costs: libsodium's interactive level. Verifying reads
// the cost from the stored hash, so hashes of any cost open; only test
// programs choose the least, to hash hundreds of times in a run.
enum class PasswordHashCost { Interactive, Least };
void SetPasswordHashCost(PasswordHashCost cost);

// Salted hash of a password; a new salt every time. Throws std::runtime_error
// when the hash cannot be made (no memory, library not usable).
QString HashPassword(const QString& plain);
// Whether a stored value is a hash (otherwise it is an older plain value, at
// most kMaxPasswordLength characters).
bool IsPasswordHash(const QString& stored);
// Whether the typed text opens the stored value: a hash is verified, a plain
// value compared exactly (letter case counts). An empty stored value is
// opened only by an empty text.
bool PasswordMatches(const QString& stored, const QString& typed);

// What the login and the change dialog decide and write.
class PasswordKeeper {
 public:
  explicit PasswordKeeper(TDModule& dm) : dm_(dm) {}

  // Login: whether start-up may go on after the dialog was closed with OK
  // (accepted) or otherwise, the typed text being typed.
  static bool loginAccepted(const QString& stored, bool accepted, const QString& typed);

  // After a login that opened an older plain value: stores the hash of the
  // typed password in its place and commits it, so the plain text does not
  // stay readable until the next change. Does nothing for a stored hash.
  // Database errors come as db::DbError.
  void replacePlainValue(const QString& stored, const QString& typed);

  // The change dialog's OK. Checks in order: the two new fields alike, the
  // old password right, the new one not too long. On success writes the hash
  // of the new password (an empty one removes the password) and commits it
  // at once, and returns an empty text; otherwise returns the message to
  // show and writes nothing. Database errors come as db::DbError.
  QString change(const QString& old, const QString& passw, const QString& passw2);

 private:
  void store(const QString& value);
  TDModule& dm_;
};

}  // namespace sentor
