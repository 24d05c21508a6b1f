#pragma once
// The empty book a first start copies: made by the build with the program's
// own scripts and installed beside the help pages. Creating a book and running
// every schema step writes thousands of pages, each waited for on the disk;
// a copy of the finished file is one write.

#include "db/FbDatabase.h"

#include <QString>

namespace sentor::db {

// The file's name, beside the program in the build folder and in
// share/sentor of an installed program.
inline constexpr const char* kEmptyBookName = "sentor-empty.fdb";

// The empty book for a program in programFolder: beside it, else in
// ../share/sentor; empty when there is none.
QString FindEmptyBook(const QString& programFolder);

// Makes the empty book at path as a first start without one does: created at
// version 1 and brought to the current version. A file already there is
// replaced. Throws DbError.
void MakeEmptyBook(const QString& path);

// Copies the empty book emptyBook to params.path (which must not exist; an
// embedded book only), readable by its user only, and leaves conn open on
// it. A copy at an older version is left for the caller's upgrade. Returns
// false, with nothing left at params.path, when there is no empty book or it
// cannot serve (unreadable, not a book, newer than this program, without
// synchronous writes); the caller then creates the book itself.
bool CopyEmptyBook(Connection& conn, const ConnectParams& params, const QString& emptyBook);

}  // namespace sentor::db
