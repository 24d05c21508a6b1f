#include "main/Password.h"

#include "core/DModule.h"

#include <sodium.h>

#include <stdexcept>

namespace sentor {

namespace {

void initSodium() {
  static const int rc = sodium_init();  // once; 1 means it was already done
  if (rc < 0) throw std::runtime_error("Krüptoteeki ei õnnestunud käivitada.");
}

// Every hash starts so; a plain value from the old column is at most 10
// characters, so a longer text with this start cannot be one.
const char* const kHashPrefix = "$argon2";

PasswordHashCost hashCost = PasswordHashCost::Interactive;

}  // namespace

void SetPasswordHashCost(PasswordHashCost cost) { hashCost = cost; }

QString HashPassword(const QString& plain) {
  initSodium();
  const QByteArray bytes = plain.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        hashCost == PasswordHashCost::Least ? crypto_pwhash_OPSLIMIT_MIN
                                                            : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        hashCost == PasswordHashCost::Least ? crypto_pwhash_MEMLIMIT_MIN
                                                            : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("Parooli räsi arvutamiseks ei jätkunud mälu.");
  return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) {
  return stored.size() > kMaxPasswordLength && stored.startsWith(QLatin1String(kHashPrefix));
}

bool PasswordMatches(const QString& stored, const QString& typed) {
  if (!IsPasswordHash(stored)) return stored == typed;
  initSodium();
  const QByteArray hash = stored.toLatin1();
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray bytes = typed.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) ==
         0;
}

bool PasswordKeeper::loginAccepted(const QString& stored, bool accepted, const QString& typed) {
  return accepted && PasswordMatches(stored, typed);
}

void PasswordKeeper::replacePlainValue(const QString& stored, const QString& typed) {
  if (stored.isEmpty() || IsPasswordHash(stored) || !PasswordMatches(stored, typed)) return;
  store(HashPassword(typed));
}

QString PasswordKeeper::change(const QString& old, const QString& passw, const QString& passw2) {
  const QString stored = dm_.storedPassword();
  if (passw != passw2) return QStringLiteral("Paroolid ei ole sarnased");
  if (!PasswordMatches(stored, old)) return QStringLiteral("Vana parool ei ole õige");
  if (passw.size() > kMaxPasswordLength) return QStringLiteral("Parooli pikkus võib olla kuni 10 sümbolit");
  store(passw.isEmpty() ? QString() : HashPassword(passw));
  return QString();
}

void PasswordKeeper::store(const QString& value) {
  // VERSION holds more than one row; all carry the same password so that
  // whichever row the login reads first, it reads this one.
  // Kept at once: a crash before the program ends must not bring back the
  // old password.
  db::ExecCommitted(dm_.connection, "update VERSION set PASSW=:PASSW", {{"PASSW", value}});
}

}  // namespace sentor
