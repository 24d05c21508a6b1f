#pragma once
// What a committed write changed in the book. A writer names what it touched
// on its transaction guard; the guard hands the set to the connection's
// announcer once the commit has gone through, so nobody hears of a change
// that was rolled back and nobody misses one that stayed.

#include <QMetaType>
#include <QObject>
#include <set>

namespace sentor::db {

enum class BookPart : unsigned {
  Entries = 1u << 0,  // entries and their split lines; accounts() says whose
  Accounts = 1u << 1,
  Owners = 1u << 2,
  Categories = 1u << 3,  // the budget structure
  Budget = 1u << 4,
  StandingOrders = 1u << 5,
};

class BookChanges {
 public:
  void add(BookPart part) { parts_ |= static_cast<unsigned>(part); }
  // Entries of this account were written, moved or deleted.
  void addEntries(int accountId) {
    add(BookPart::Entries);
    accounts_.insert(accountId);
  }
  void merge(const BookChanges& other);

  bool has(BookPart part) const { return (parts_ & static_cast<unsigned>(part)) != 0; }
  bool empty() const { return parts_ == 0; }
  // The accounts whose entries changed. Empty while has(Entries) means any
  // account may have changed (a writer that cannot tell, such as a restore).
  const std::set<int>& accounts() const { return accounts_; }
  bool touchesEntriesOf(int accountId) const {
    return has(BookPart::Entries) && (accounts_.empty() || accounts_.count(accountId) > 0);
  }
  bool operator==(const BookChanges& other) const { return parts_ == other.parts_ && accounts_ == other.accounts_; }
  bool operator!=(const BookChanges& other) const { return !(*this == other); }

 private:
  unsigned parts_ = 0;
  std::set<int> accounts_;
};

// One per connection: windows and the shared models follow changed().
class BookAnnouncer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Emits once, and only when something changed.
  void announce(const BookChanges& changes);

 signals:
  void changed(const sentor::db::BookChanges& changes);
};

}  // namespace sentor::db

Q_DECLARE_METATYPE(sentor::db::BookChanges)
