/*
 * Checks whether a newer release exists by reading a small INI-style information file over https.
 * RunUpdateCheck reads the address from the settings file and refuses an empty or non-https
 * address at once. Otherwise it hands the URL to the replaceable Fetcher. The callback reduces the
 * network result to a FetchResult status, UpdateCheck::decide turns it into one outcome, and show
 * presents it. For a new release, show may open its page through the replaceable Browser. finished
 * is called after the outcome is shown.
 */
#include "main/UpdateCheck.h"

#include "common/Common.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>

namespace sentor {

namespace {

// An information file is a few lines; anything much larger is not one.
constexpr qint64 kMaxInfoSize = qint64{64} * 1024;
// 20-second transfer timeout; when it runs out, Qt reports OperationCanceledError, which
// FetchStatusFor maps to LostConnection.
constexpr int kTimeoutMs = 20000;

// Strips one pair of surrounding double quotes after trimming: `  "abc" ` becomes abc, while a
// lone `"` stays as it is.
QString unquote(QString v) {
  v = v.trimmed();
  if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
  return v;
}

void fetchOverNetwork(const QUrl& url, const std::function<void(const FetchResult&)>& done) {
  // Created once, on the first fetch, and parented to the application object so it is deleted with
  // it; an application object must exist by then.
  static QNetworkAccessManager* nam = new QNetworkAccessManager(QCoreApplication::instance());
  QNetworkRequest request(url);
  // Redirects may not leave https.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(kTimeoutMs);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString("Sentor/%1").arg(kOwnRelease));
  QNetworkReply* reply = nam->get(request);
  // Aborts once more than 64 KiB has arrived. The tooLarge property tells finished that this abort
  // came from the size limit and not from a network error.
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxInfoSize) {
      reply->setProperty("tooLarge", true);
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
    // Deleted later, after this handler returns, because the reply is still read below.
    reply->deleteLater();
    FetchResult r;
    // The second test catches a body over the limit whose progress never crossed it.
    if (reply->property("tooLarge").toBool() || reply->bytesAvailable() > kMaxInfoSize) {
      r.status = FetchResult::Status::Failed;
      r.errorText = "vastus on infofaili jaoks liiga suur";
    } else {
      r.status = FetchStatusFor(reply->error());
      r.errorText = reply->errorString();
      // The body is kept only on success; other statuses carry just the error text.
      if (r.status == FetchResult::Status::Ok) r.body = reply->readAll();
    }
    done(r);
  });
}

}  // namespace

// Only keys inside a [Release] section count, with the section name matched case-insensitively.
// Blank lines and lines starting with ; or # are skipped, and a later key overwrites an earlier
// one. For example, "[Release]" followed by `Number = "42"` gives number 42 and valid true.
UpdateInfo ParseUpdateInfo(const QByteArray& text) {
  UpdateInfo info;
  bool inRelease = false;
  for (QString line : QString::fromUtf8(text).split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      inRelease = line.compare("[Release]", Qt::CaseInsensitive) == 0;
      continue;
    }
    const int eq = line.indexOf('=');
    // Skips lines outside the section, lines without '=' and lines with an empty key.
    if (!inRelease || eq <= 0) continue;
    const QString key = line.left(eq).trimmed().toLower();
    const QString value = unquote(line.mid(eq + 1));
    if (key == "number") {
      bool ok = false;
      const int n = value.toInt(&ok);
      if (ok && n > 0) {
        info.number = n;
        info.valid = true;
      }
    } else if (key == "description") {
      // A literal backslash-n in the value becomes a line break.
      info.description = QString(value).replace("\\n", "\n").trimmed();
    } else if (key == "page") {
      const QUrl page(value, QUrl::StrictMode);
      // The page is kept only as a strict https URL with a host; otherwise it stays empty and the
      // message says no page was given.
      if (page.isValid() && page.scheme() == "https" && !page.host().isEmpty()) info.page = page;
    }
  }
  return info;
}

// Groups Qt's network errors: a connection dropped during transfer, no connection at all, a
// missing file and a password demand each get their own status, and everything else is Failed.
FetchResult::Status FetchStatusFor(int networkError) {
  using S = FetchResult::Status;
  switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::NoError: return S::Ok;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::OperationCanceledError:  // also the transfer timeout
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownNetworkError: return S::LostConnection;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return S::HostUnreachable;
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError: return S::NotFound;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return S::AuthRequired;
    default: return S::Failed;
  }
}

std::optional<UpdateOutcome> UpdateCheck::checkAddress(const QString& url) const {
  using K = UpdateOutcome::Kind;
  // Returns an outcome only when the address cannot be used; nullopt means the fetch may go ahead.
  if (url.trimmed().isEmpty()) return UpdateOutcome{K::NoAddress, "Programmi uuenduste aadress on määramata.", {}};
  const QUrl u(url.trimmed(), QUrl::StrictMode);
  if (!u.isValid() || u.scheme() != "https" || u.host().isEmpty())
    return UpdateOutcome{K::BadAddress,
                         QString("Programmi uuenduste aadress peab algama \"https://\":\n%1").arg(url.trimmed()),
                         {}};
  return std::nullopt;
}

UpdateOutcome UpdateCheck::decide(const QUrl& url, const FetchResult& reply) const {
  using K = UpdateOutcome::Kind;
  using S = FetchResult::Status;
  // Every status except Ok ends here with its own message; only Ok goes on to parse the body.
  switch (reply.status) {
    case S::LostConnection:
      return {K::LostConnection, "Ühendus uuenduste serveriga katkes. Proovige hiljem uuesti.", {}};
    case S::HostUnreachable:
      return {K::HostUnreachable,
              QString("Uuenduste serveriga %1 ei saanud ühendust. Kontrollige internetiühendust.").arg(url.host()),
              {}};
    case S::NotFound: return {K::MissingFile, QString("Uuenduste serveris ei ole faili\n%1").arg(url.toString()), {}};
    case S::AuthRequired: return {K::AuthRequired, "Uuenduste server nõuab parooli. Uuendusi ei saa kontrollida.", {}};
    case S::Failed: return {K::Failed, QString("Uuenduste kontrollimine ebaõnnestus: %1").arg(reply.errorText), {}};
    case S::Ok: break;
  }
  const UpdateInfo info = ParseUpdateInfo(reply.body);
  if (!info.valid)
    return {K::MissingInfo, "Uuenduste serveri vastuses ei ole programmi uuenduse andmeid (väljalaske numbrit).", {}};
  // A release number at or below own_ means up to date: with own_ 41, a file number of 41 gives
  // UpToDate and 42 gives NewRelease.
  if (info.number <= own_) return {K::UpToDate, "Uuendusi ei ole: teil on programmi uusim versioon.", {}};
  QString text = QString("Saadaval on programmi uus versioon (väljalase %1, teil on %2).").arg(info.number).arg(own_);
  if (!info.description.isEmpty()) text += "\n\n" + info.description;
  if (info.page.isEmpty()) text += "\n\nUue versiooni kodulehe aadressi server ei teatanud.";
  else text += "\n\nKas avada uue versiooni kodulehekülg veebilehitsejas?";
  return {K::NewRelease, text, info.page};
}

QString UpdateUrl(const QString& iniFile) {
  QSettings ini(iniFile, QSettings::IniFormat);
  // Reads the key Url of group Update; a missing key gives an empty string, which checkAddress
  // reports as NoAddress.
  return ini.value("Update/Url").toString().trimmed();
}

UpdateFetcher& Fetcher() {
  // Replaceable fetch function, set to the network fetch until something assigns another.
  static UpdateFetcher f = fetchOverNetwork;
  return f;
}

UrlOpener& Browser() {
  // Replaceable opener, set to the desktop's default browser unless replaced.
  static UrlOpener o = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return o;
}

namespace {

// A new release with a page asks Yes/No and, if the browser fails to open, shows the address
// instead. Up to date is shown as information and every other kind as an error.
void show(const UpdateOutcome& o) {
  using K = UpdateOutcome::Kind;
  if (o.kind == K::NewRelease) {
    if (o.page.isEmpty()) {
      ShowMessage(o.message);
    } else if (Ask(Choices::YesNo, o.message) == Answer::Yes && !Browser()(o.page)) {
      ErrorMsg(QString("Veebilehitsejat ei õnnestunud avada. Uue versiooni lehekülg:\n%1").arg(o.page.toString()));
    }
  } else if (o.kind == K::UpToDate) {
    ShowMessage(o.message);
  } else {
    ErrorMsg(o.message);
  }
}

}  // namespace

void RunUpdateCheck(const QString& iniFile, const std::function<void()>& finished) {
  const UpdateCheck check;
  const QString address = UpdateUrl(iniFile);
  if (auto refused = check.checkAddress(address)) {
    show(*refused);
    if (finished) finished();
    return;
  }
  // UpdateUrl already trimmed the address, so it parses the same way checkAddress accepted it.
  const QUrl url(address, QUrl::StrictMode);
  // check and url are copied into the callback because it runs after this function has returned.
  Fetcher()(url, [check, url, finished](const FetchResult& reply) {
    show(check.decide(url, reply));
    if (finished) finished();
  });
}

}  // namespace sentor
