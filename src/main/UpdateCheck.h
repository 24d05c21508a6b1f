#pragma once
// "Programmi uuendus": asks the update server whether a newer release exists.
// The address of the information file is a setting ([Update] Url= in the
// program's settings file; none by default) and must be https. The file is
// a small INI text:
//
//   [Release]
//   Number=9                      ; release number, compared with our own
//   Description=Versioon 2.1\nVeaparandused.   ; "\n" starts a new line
//   Page=https://...              ; the release's page
//
// Nothing is downloaded or run: on a newer release the user is shown its
// description and may open its page in the web browser.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace sentor {

// Our own release number.
constexpr int kOwnRelease = 8;

struct UpdateInfo {
  bool valid = false;  // a release number was found
  int number = 0;
  QString description;
  QUrl page;  // empty unless an https address was given
};
UpdateInfo ParseUpdateInfo(const QByteArray& text);

// What came back from the server, in the terms the user is told about.
struct FetchResult {
  enum class Status { Ok, LostConnection, HostUnreachable, NotFound, AuthRequired, Failed };
  Status status = Status::Failed;
  QByteArray body;    // Ok only
  QString errorText;  // the network layer's own text, for Failed
};
// The status for a network error code (QNetworkReply::NetworkError).
FetchResult::Status FetchStatusFor(int networkError);

struct UpdateOutcome {
  enum class Kind {
    NoAddress,
    BadAddress,
    LostConnection,
    HostUnreachable,
    MissingFile,
    MissingInfo,
    AuthRequired,
    Failed,
    UpToDate,
    NewRelease
  };
  Kind kind = Kind::Failed;
  QString message;  // what the user is shown (for NewRelease, the question)
  QUrl page;        // NewRelease: the page to open on Yes; may be empty
};

// The decisions of the update check, without any network.
class UpdateCheck {
 public:
  explicit UpdateCheck(int ownRelease = kOwnRelease) : own_(ownRelease) {}
  // The address to fetch, or the outcome to show when there is none usable.
  std::optional<UpdateOutcome> checkAddress(const QString& url) const;
  UpdateOutcome decide(const QUrl& url, const FetchResult& reply) const;

 private:
  int own_;
};

// The address from the settings file ([Update] Url=), trimmed.
QString UpdateUrl(const QString& iniFile);

// Fetches a URL and calls done once with the result. The program's fetcher
// uses the network over HTTPS; tests put canned replies in its place.
using UpdateFetcher = std::function<void(const QUrl& url, std::function<void(const FetchResult&)> done)>;
UpdateFetcher& Fetcher();
// Opens a page in the web browser; tests replace it to see what would open.
using UrlOpener = std::function<bool(const QUrl& url)>;
UrlOpener& Browser();

// The whole command: reads the address, fetches, shows the outcome; on a
// newer release asks whether to open its page. finished runs at the end.
void RunUpdateCheck(const QString& iniFile, const std::function<void()>& finished = {});

}  // namespace sentor
