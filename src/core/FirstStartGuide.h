#pragma once
// Whether the main window shows a newcomer what to do first: on a book that
// has no account yet (a deleted one does not count) the guide stands in place
// of the empty frame of the child windows; the first account saved ends it.

#include "db/FbDatabase.h"

namespace sentor {

class FirstStartGuide {
 public:
  // Reads through the given (read-committed) transaction, which sees what
  // the other windows commit.
  FirstStartGuide(db::Connection& conn, db::Transaction& tra) : conn_(conn), tra_(tra) {}

  // Reads again whether the book has an account; true when the guide is to
  // show. A book not yet open shows none. Throws db::DbError.
  bool refresh();
  bool wanted() const { return wanted_; }

 private:
  db::Connection& conn_;
  db::Transaction& tra_;
  bool wanted_ = false;
};

}  // namespace sentor
