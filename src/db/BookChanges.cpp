#include "db/BookChanges.h"

namespace sentor::db {

void BookChanges::merge(const BookChanges& other) {
  // An "any account" on either side stays "any account".
  const bool anyHere = has(BookPart::Entries) && accounts_.empty();
  const bool anyThere = other.has(BookPart::Entries) && other.accounts_.empty();
  parts_ |= other.parts_;
  if (anyHere || anyThere) accounts_.clear();
  else accounts_.insert(other.accounts_.begin(), other.accounts_.end());
}

void BookAnnouncer::announce(const BookChanges& changes) {
  if (!changes.empty()) emit changed(changes);
}

}  // namespace sentor::db
