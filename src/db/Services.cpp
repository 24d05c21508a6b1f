/*
 * Drives the engine's service manager to back up, restore, shut down or bring online a database.
 * Each action creates a Service, which attaches within the answer time and detaches in its
 * destructor. It then starts one action from a parameter block filled by a lambda, and polls query
 * until the answer shows no further output. Backup and restore also stream the database through
 * the service, with progress callbacks that can stop the work.
 */
#include "db/Services.h"

#include <QDir>
#include <QFileInfo>

#include "db/FbStatus.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QIODevice>
#include <memory>
#include <vector>

using namespace Firebird;

namespace sentor::db {

namespace {

using detail::master;
using detail::Status;

// Info answers carry integers least significant byte first, so the bytes 0x10 0x02 read as 528.
unsigned readShort(const unsigned char* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }
unsigned readLong(const unsigned char* p) {
  return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8) | (static_cast<unsigned>(p[2]) << 16) |
         (static_cast<unsigned>(p[3]) << 24);
}

constexpr unsigned kAnswerSize = 32768;
// Caps the bytes read from the input for each restore send, keeping the length within the two-byte
// field and the whole block within 64 KB.
constexpr qint64 kSendChunk = 32768;

// One started service: attached to the engine's service manager ("service_mgr"
// of the embedded engine, or "host:service_mgr" of a server), detached at the end.
class Service {
 public:
  explicit Service(const ConnectParams& p) {
    try {
      // The call owns what it reads: it is left behind when the engine does not answer.
      auto result = std::make_shared<IService*>(nullptr);
      const QByteArray user = p.user.toUtf8();
      const QByteArray password = p.password.toUtf8();
      const QByteArray name = (p.server.isEmpty() ? QString("service_mgr") : p.server + ":service_mgr").toUtf8();
      const bool server = !p.server.isEmpty();
      // The lambda copies everything it uses, including the shared_ptr result slot, so a call left
      // running after the timeout still has valid data. The DbError for a stuck engine is not an
      // FbException, so it passes the catch below unchanged.
      detail::RunWithinAnswerTime(
          [=] {
            Status st;
            IXpbBuilder* spb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
            IProvider* prov = master()->getDispatcher();
            try {
              spb->insertString(&st, isc_spb_user_name, user.constData());
              if (!password.isEmpty()) spb->insertString(&st, isc_spb_password, password.constData());
              if (server) spb->insertInt(&st, isc_spb_connect_timeout, ServerConnectSeconds());
              *result =
                  prov->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
            } catch (...) {
              spb->dispose();
              prov->release();
              throw;
            }
            spb->dispose();
            prov->release();
          },
          p);
      svc_ = *result;
    } catch (const FbException& e) {
      // Engine errors during the attach are turned into ExplainAttachError's description for the
      // user.
      throw ExplainAttachError(ErrorFromStatus(e.getStatus()), p);
    }
  }
  ~Service() {
    if (!svc_) return;
    try {
      Status st;
      svc_->detach(&st);
    } catch (const FbException&) {
      // When detach fails, release still drops the interface, so no exception from detach leaves
      // the destructor.
      svc_->release();
    }
  }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  template <typename Build>
  void start(Build&& build) {
    try {
      Status st;
      IXpbBuilder* spb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
      try {
        // build adds the action tag and its arguments; the block is disposed whether start
        // succeeds or throws.
        build(spb, &st);
        svc_->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
      } catch (...) {
        spb->dispose();
        throw;
      }
      spb->dispose();
    } catch (const FbException& e) {
      throw ErrorFromStatus(e.getStatus());
    }
  }

  // Waits until the started service has done its work; its failure is thrown.
  void finish() {
    const std::vector<unsigned char> receive{isc_info_svc_line};
    std::vector<unsigned char> answer(kAnswerSize);
    for (;;) {
      // Each round asks for one output line. An empty line (length 0) means the service has
      // nothing more to report, while a truncated, not-ready or timeout tag means another round is
      // needed. For example, an answer of isc_info_svc_line, 0, 0, isc_info_end ends the wait.
      query({}, receive, answer);
      const unsigned char* p = answer.data();
      bool more = false;
      while (p < answer.data() + answer.size() && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag == isc_info_svc_line) {
          const unsigned len = readShort(p);
          p += 2 + len;
          if (len > 0) more = true;
        } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
          more = true;
        } else {
          // An unknown tag stops parsing of this answer, because its length format is not known
          // here.
          break;
        }
      }
      if (!more) return;
    }
  }

  // Returns the answer's bytes (the whole buffer; the caller parses tags).
  void query(const std::vector<unsigned char>& send, const std::vector<unsigned char>& receive,
             std::vector<unsigned char>& answer) {
    try {
      Status st;
      svc_->query(&st, static_cast<unsigned>(send.size()), send.empty() ? nullptr : send.data(),
                  static_cast<unsigned>(receive.size()), receive.data(), static_cast<unsigned>(answer.size()),
                  answer.data());
    } catch (const FbException& e) {
      throw ErrorFromStatus(e.getStatus());
    }
  }

 private:
  IService* svc_ = nullptr;
};

// Thrown when a progress callback returns false; the Service's destructor then detaches as the
// exception unwinds.
void stopped() { throw DbError(QString::fromUtf8("Töö katkestati.")); }

}  // namespace

void BackupToDevice(const ConnectParams& database, QIODevice& out, const ServiceProgress& progress) {
  Service svc(database);
  svc.start([&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
    spb->insertTag(st, isc_action_svc_backup);
    spb->insertString(st, isc_spb_dbname, database.path.toUtf8().constData());
    // The stream comes back through the service; no file on the engine's side.
    spb->insertString(st, isc_spb_bkp_file, "stdout");
  });
  // isc_info_svc_to_eof asks for as much backup output as fits in the answer buffer. Each clump is
  // a two-byte length followed by that many bytes of the backup stream.
  const std::vector<unsigned char> receive{isc_info_svc_to_eof};
  std::vector<unsigned char> answer(kAnswerSize);
  qint64 written = 0;
  for (;;) {
    svc.query({}, receive, answer);
    const unsigned char* p = answer.data();
    const unsigned char* end = p + answer.size();
    bool more = false;
    while (p < end && *p != isc_info_end) {
      const unsigned char tag = *p++;
      if (tag == isc_info_svc_to_eof) {
        const unsigned len = readShort(p);
        p += 2;
        if (len > 0) {
          if (out.write(reinterpret_cast<const char*>(p), len) != static_cast<qint64>(len))
            throw DbError(QString::fromUtf8("Varukoopia faili ei saanud kirjutada: %1").arg(out.errorString()),
                          {kErrBackupWrite});
          written += len;
          more = true;
        }
        p += len;
      } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
        more = true;
      } else {
        break;
      }
    }
    // After every round, progress receives the total bytes written so far, including rounds that
    // only waited.
    if (progress && !progress(written)) stopped();
    // The loop ends on the first answer that has neither data nor a waiting tag.
    if (!more) break;
  }
}

void RestoreFromDevice(QIODevice& in, const ConnectParams& target, const ServiceProgress& progress) {
  Service svc(target);
  svc.start([&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
    spb->insertTag(st, isc_action_svc_restore);
    spb->insertString(st, isc_spb_bkp_file, "stdin");
    spb->insertString(st, isc_spb_dbname, target.path.toUtf8().constData());
    spb->insertInt(st, isc_spb_options, isc_spb_res_create);
  });
  const std::vector<unsigned char> receive{isc_info_svc_stdin, isc_info_svc_line};
  std::vector<unsigned char> answer(kAnswerSize);
  std::vector<unsigned char> send;
  unsigned wanted = 0;
  qint64 sent = 0;
  for (;;) {
    send.clear();
    // The service states through isc_info_svc_stdin how many bytes it wants, and they are sent on
    // the next query as one isc_info_svc_line clump. For example, a request for 100000 bytes sends
    // 32768 of them with the length bytes 0x00 0x80, then waits for the next request.
    if (wanted > 0) {
      // Never more than the service asked for, and the whole send block
      // (tag and length included) must stay within 64 KB.
      const QByteArray data = in.read(std::min<qint64>(wanted, kSendChunk));
      send.push_back(isc_info_svc_line);
      send.push_back(static_cast<unsigned char>(data.size() & 0xff));
      send.push_back(static_cast<unsigned char>((data.size() >> 8) & 0xff));
      send.insert(send.end(), data.begin(), data.end());
      sent += data.size();
      wanted = 0;
    }
    svc.query(send, receive, answer);
    const unsigned char* p = answer.data();
    const unsigned char* end = p + answer.size();
    bool lines = false, waiting = false;
    while (p < end && *p != isc_info_end) {
      const unsigned char tag = *p++;
      if (tag == isc_info_svc_stdin) {
        wanted = readLong(p);
        p += 4;
      } else if (tag == isc_info_svc_line) {
        const unsigned len = readShort(p);
        p += 2 + len;
        // Output lines are skipped, but a non-empty one keeps the loop going.
        if (len > 0) lines = true;
      } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
        waiting = true;
      } else {
        break;
      }
    }
    if (progress && !progress(sent)) stopped();
    // The restore is done only when the service wants no input, gives no output and is no longer
    // busy.
    if (wanted == 0 && !lines && !waiting) break;
  }
}

void ShutDownDatabase(const ConnectParams& database) {
  Service svc(database);
  svc.start([&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
    spb->insertTag(st, isc_action_svc_properties);
    spb->insertString(st, isc_spb_dbname, database.path.toUtf8().constData());
    // Full: not even the owner may attach. No wait: if anybody is attached
    // now, the shutdown fails instead of throwing them out.
    const unsigned char mode = isc_spb_prp_sm_full;
    spb->insertBytes(st, isc_spb_prp_shutdown_mode, &mode, 1);
    spb->insertInt(st, isc_spb_prp_attachments_shutdown, 0);
  });
  svc.finish();
}

void BringOnline(const ConnectParams& database) {
  Service svc(database);
  svc.start([&](IXpbBuilder* spb, ThrowStatusWrapper* st) {
    spb->insertTag(st, isc_action_svc_properties);
    spb->insertString(st, isc_spb_dbname, database.path.toUtf8().constData());
    const unsigned char mode = isc_spb_prp_sm_normal;
    // Returns the database to normal online mode, undoing ShutDownDatabase's full shutdown.
    spb->insertBytes(st, isc_spb_prp_online_mode, &mode, 1);
  });
  svc.finish();
}

QString RestoreLockFile(const QString& bookPath) {
  const QFileInfo book(bookPath);
  // The lock file sits beside the book and is named after its base name: /data/raamat.fdb gives
  // /data/raamat-taastamine.lock. completeBaseName keeps inner dots, so a.b.fdb gives
  // a.b-taastamine.lock.
  return book.dir().filePath(book.completeBaseName() + "-taastamine.lock");
}

}  // namespace sentor::db
