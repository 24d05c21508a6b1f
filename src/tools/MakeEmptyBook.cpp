// Makes the empty book a first start copies (db/EmptyBook.h); run by the build.
//   sentor-empty-book FILE
#include "db/EmptyBook.h"
#include "db/EngineFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace sentor;

int main(int argc, char** argv) {
  db::PrepareEngineFolder();
  int rc = 0;
  {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
      std::fputs("Usage: sentor-empty-book FILE\n", stderr);
      rc = 2;
    } else {
      const QString target = QFile::decodeName(argv[1]);
      // Made under another name first: a build broken off midway leaves no
      // half book that looks finished.
      const QString temp = target + ".new";
      try {
        db::MakeEmptyBook(temp);
        QFile::remove(target);
        if (!QFile::rename(temp, target)) {
          std::fprintf(stderr, "sentor-empty-book: cannot rename %s\n", argv[1]);
          rc = 1;
        }
      } catch (const db::DbError& e) {
        std::fprintf(stderr, "sentor-empty-book: %s\n", e.what());
        QFile::remove(temp);
        rc = 1;
      }
    }
  }
  // Everything is detached; as sentor-cli, the program ends without
  // unloading the engine.
  std::fflush(stderr);
  std::_Exit(rc);
}
