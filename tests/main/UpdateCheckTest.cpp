/*
 * Tests the update check in four layers, from parsing up to the whole command. ParseUpdateInfo
 * reads a release information file. UpdateCheck::decide turns one fetch result into an outcome for
 * running release 8. FetchStatusFor sorts QNetworkReply errors into fetch statuses. RunUpdateCheck
 * runs end to end against settings text and a scripted UI. For the whole command, CannedNetwork
 * swaps the assignable Fetcher() and Browser() hooks for recorders that answer at once, so the
 * command's completion callback has already run when RunUpdateCheck returns.
 */
#include "MainTestSupport.h"
#include "ScriptedUi.h"
#include "main/UpdateCheck.h"

#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace sentor;
using K = UpdateOutcome::Kind;
using S = FetchResult::Status;

namespace {

// The address handed to decide; its host and file name are what the unreachable-host and
// missing-file cases look for in the message.
const QUrl kInfo("https://uuendus.example.ee/sentor/release.ini");

// A successful fetch carrying the given body; the third field holds error text, which the "other
// failure" case expects to see repeated in the message.
FetchResult ok(const QByteArray& body) { return {S::Ok, body, {}}; }

// Puts canned replies in place of the network and a recorder in place of the
// browser for one test.
class CannedNetwork {
 public:
  // The current hooks are saved before being replaced, and the destructor puts them back, so the
  // canned ones last exactly as long as this object. The lambdas capture this, so the object must
  // outlive every fetch it answers.
  explicit CannedNetwork(FetchResult reply) : reply_(std::move(reply)) {
    savedFetcher_ = Fetcher();
    savedBrowser_ = Browser();
    Fetcher() = [this](const QUrl& url, std::function<void(const FetchResult&)> done) {
      fetched << url;
      // Calling done inside the fetch itself makes the whole check run to the end before
      // RunUpdateCheck returns, which WholeCommand relies on when it tests finished straight after
      // the call.
      done(reply_);
    };
    Browser() = [this](const QUrl& url) {
      opened << url;
      return true;
    };
  }
  ~CannedNetwork() {
    Fetcher() = savedFetcher_;
    Browser() = savedBrowser_;
  }
  // URLs in call order; WholeCommand checks only whether fetched is empty, but compares opened
  // exactly.
  QList<QUrl> fetched, opened;

 private:
  FetchResult reply_;
  UpdateFetcher savedFetcher_;
  UrlOpener savedBrowser_;
};

}  // namespace

TEST(UpdateInfo, Parsing) {
  struct Case {
    const char* text;
    bool valid;
    int number;
    const char* description;
    const char* page;
  };
  // The first two cases cover the accepted forms: an escaped \n in Description becomes a real line
  // break; the section name matches in either case; CRLF ends, comment lines, spaces around key
  // and value, and quotes around a value are all tolerated; a missing Page leaves it empty. A
  // Number of zero, a non-number, the wrong section or a non-ini body gives an invalid result.
  // Pages that are not https leave the info valid but drop the page.
  const Case cases[] = {
      {"[Release]\nNumber=9\nDescription=Versioon 2.1\\nVeaparandused.\nPage=https://example.ee/2.1\n", true, 9,
       "Versioon 2.1\nVeaparandused.", "https://example.ee/2.1"},
      {"; kommentaar\r\n[release]\r\n number = 12 \r\nDescription=\"Uus\"\r\n", true, 12, "Uus", ""},
      {"[Other]\nNumber=9\n", false, 0, "", ""},         // not in its section
      {"[Release]\nNumber=üheksa\n", false, 0, "", ""},  // not a number
      {"[Release]\nNumber=0\n", false, 0, "", ""},
      {"<html><body>Not found</body></html>", false, 0, "", ""},  // an error page
      {"", false, 0, "", ""},
      {"[Release]\nNumber=9\nPage=http://example.ee/\n", true, 9, "", ""},  // only https pages
      {"[Release]\nNumber=9\nPage=file:///etc/passwd\n", true, 9, "", ""},
      {"[Release]\nNumber=9\nPage=javascript:alert(1)\n", true, 9, "", ""},
  };
  // The input text is streamed into every expectation so a failure names its case.
  for (const Case& c : cases) {
    const UpdateInfo info = ParseUpdateInfo(QByteArray(c.text));
    EXPECT_EQ(info.valid, c.valid) << c.text;
    EXPECT_EQ(info.number, c.number) << c.text;
    EXPECT_EQ(info.description, QString::fromUtf8(c.description)) << c.text;
    // Comparing the URL as text makes an absent page compare equal to "".
    EXPECT_EQ(info.page.toString(), c.page) << c.text;
  }
}

TEST(UpdateCheck, OutcomeOfEachReply) {
  struct Case {
    const char* what;
    FetchResult reply;
    K kind;
    const char* says;  // part of the message
  };
  // Each says entry is only a fragment, checked with contains, so the rest of the wording can
  // change freely. The running release is 8, so Number=9 is newer, and 8 or 7 are both up to date.
  const Case cases[] = {
      {"newer release", ok("[Release]\nNumber=9\nDescription=Versioon 2.1\nPage=https://example.ee/2.1\n"),
       K::NewRelease, "Versioon 2.1"},
      {"newer, no page", ok("[Release]\nNumber=9\n"), K::NewRelease, "aadressi server ei teatanud"},
      {"same release", ok("[Release]\nNumber=8\n"), K::UpToDate, "Uuendusi ei ole"},
      {"older release", ok("[Release]\nNumber=7\n"), K::UpToDate, "Uuendusi ei ole"},
      {"not an information file", ok("<html>Tere</html>"), K::MissingInfo, "väljalaske numbrit"},
      {"empty reply", ok(""), K::MissingInfo, "väljalaske numbrit"},
      {"lost connection", {S::LostConnection, {}, {}}, K::LostConnection, "katkes"},
      {"unreachable host", {S::HostUnreachable, {}, {}}, K::HostUnreachable, "uuendus.example.ee"},
      {"missing file", {S::NotFound, {}, {}}, K::MissingFile, "release.ini"},
      {"password asked", {S::AuthRequired, {}, {}}, K::AuthRequired, "parooli"},
      {"other failure", {S::Failed, {}, "SSL handshake failed"}, K::Failed, "SSL handshake failed"},
  };
  // 8 is the release number of the running program that each reply is compared with.
  const UpdateCheck check(8);
  for (const Case& c : cases) {
    const UpdateOutcome o = check.decide(kInfo, c.reply);
    EXPECT_EQ(o.kind, c.kind) << c.what;
    EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.says))) << c.what << ": " << o.message.toStdString();
  }
  // Only a newer release with an https Page carries the page on to the outcome, for the browser to
  // open.
  EXPECT_EQ(check.decide(kInfo, cases[0].reply).page, QUrl("https://example.ee/2.1"));
}

TEST(UpdateCheck, NetworkErrorsByKind) {
  struct Case {
    QNetworkReply::NetworkError error;
    S status;
  };
  // Both a closed remote host and a cancelled operation count as a lost connection, and both an
  // unknown host and a refused connection count as unreachable. Errors not listed in the mapping,
  // such as SSL or server errors, fall to Failed.
  for (const Case c :
       {Case{QNetworkReply::NoError, S::Ok}, Case{QNetworkReply::RemoteHostClosedError, S::LostConnection},
        Case{QNetworkReply::OperationCanceledError, S::LostConnection},
        Case{QNetworkReply::HostNotFoundError, S::HostUnreachable},
        Case{QNetworkReply::ConnectionRefusedError, S::HostUnreachable},
        Case{QNetworkReply::ContentNotFoundError, S::NotFound},
        Case{QNetworkReply::AuthenticationRequiredError, S::AuthRequired},
        Case{QNetworkReply::SslHandshakeFailedError, S::Failed}, Case{QNetworkReply::InternalServerError, S::Failed}})
    EXPECT_EQ(FetchStatusFor(c.error), c.status) << c.error;
}

TEST(UpdateCheck, WholeCommand) {
  struct Case {
    const char* what;
    const char* ini;
    FetchResult reply;
    Answer answer;  // to the question, when there is one
    bool fetched;
    bool pageOpened;
    MsgKind shownAs;
    const char* says;
  };
  const QByteArray newer = "[Release]\nNumber=9\nDescription=Versioon 2.1\nPage=https://example.ee/2.1\n";
  // The first two rows stop before any fetch: no Url under [Update], and a plain http address.
  // Only a newer release asks a question, and the scripted answer decides whether the page is
  // opened.
  const Case cases[] = {
      {"no address set", "[Type]\nMarvik=0\n", ok(newer), Answer::None, false, false, MsgKind::Error, "määramata"},
      {"plain http refused", "[Update]\nUrl=http://uuendus.example.ee/r.ini\n", ok(newer), Answer::None, false, false,
       MsgKind::Error, "https://"},
      {"newer, user opens the page", "[Update]\nUrl=https://uuendus.example.ee/r.ini\n", ok(newer), Answer::Yes, true,
       true, MsgKind::Confirmation, "Kas avada"},
      {"newer, user declines", "[Update]\nUrl=https://uuendus.example.ee/r.ini\n", ok(newer), Answer::No, true, false,
       MsgKind::Confirmation, "Kas avada"},
      {"up to date", "[Update]\nUrl=https://uuendus.example.ee/r.ini\n", ok("[Release]\nNumber=8\n"), Answer::None,
       true, false, MsgKind::Information, "Uuendusi ei ole"},
      {"server unreachable",
       "[Update]\nUrl=https://uuendus.example.ee/r.ini\n",
       {S::HostUnreachable, {}, {}},
       Answer::None,
       true,
       false,
       MsgKind::Error,
       "ei saanud ühendust"},
  };
  for (const Case& c : cases) {
    // Each row gets fresh settings, a fresh scripted UI and fresh canned replies, so rows cannot
    // see each other's messages or recorded URLs.
    test::ScopedSettings settings(c.ini);
    ScopedScriptedUi ui;
    // An answer is queued only for rows that expect the confirmation question.
    if (c.answer != Answer::None) ui->answers.push_back(c.answer);
    CannedNetwork net(c.reply);
    bool finished = false;
    RunUpdateCheck(settings.iniFile(), [&] { finished = true; });
    EXPECT_TRUE(finished) << c.what;
    EXPECT_EQ(!net.fetched.isEmpty(), c.fetched) << c.what;
    EXPECT_EQ(net.opened, c.pageOpened ? QList<QUrl>{QUrl("https://example.ee/2.1")} : QList<QUrl>{}) << c.what;
    // Every path ends with exactly one message. ASSERT stops the row before lastMessage is read
    // when none was shown.
    ASSERT_EQ(ui->count(), 1) << c.what;
    EXPECT_EQ(ui->lastMessage()->msgKind, c.shownAs) << c.what;
    EXPECT_TRUE(ui->lastText().contains(QString::fromUtf8(c.says))) << c.what;
  }
}
