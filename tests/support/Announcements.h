#pragma once
// Records what the commits on a connection announce, while it lives.

#include "db/FbDatabase.h"

#include <QObject>
#include <vector>

namespace sentor::test {

class Announcements : public QObject {
 public:
  explicit Announcements(db::Connection& conn) {
    connect(&conn.announcer(), &db::BookAnnouncer::changed, this,
            [this](const db::BookChanges& changes) { seen.push_back(changes); });
  }
  static db::BookChanges of(std::initializer_list<db::BookPart> parts) {
    db::BookChanges c;
    for (db::BookPart p : parts) c.add(p);
    return c;
  }
  std::vector<db::BookChanges> seen;
};

}  // namespace sentor::test
