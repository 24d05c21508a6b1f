#include "widgets/QtUi.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "common/HelpSearch.h"

// Resources of a static library are registered by hand; the macro only works
// outside a namespace.
static void initTranslationResources() { Q_INIT_RESOURCE(qt_translations); }

namespace sentor {
namespace {

// Pixels a title bar takes besides its caption (the icon, the buttons and
// their margins), and the narrowest box.
constexpr int kTitleBarRoom = 160;
constexpr int kMessageMinWidth = 240;

// Non-modal window with the help pages; one for the whole program.
class HelpViewer : public QWidget {
 public:
  HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("helpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Help alone never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Sentor - spikker"));
    resize(640, 520);

    auto* back = new QPushButton(QStringLiteral("< &Tagasi"), this);
    auto* forward = new QPushButton(QStringLiteral("&Edasi >"), this);
    auto* contents = new QPushButton(QStringLiteral("&Sisukord"), this);
    back->setObjectName(QStringLiteral("helpBack"));
    forward->setObjectName(QStringLiteral("helpForward"));
    contents->setObjectName(QStringLiteral("helpContents"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Spikri lehekülg"));
    browser_->setOpenExternalLinks(true);
    setupSearch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(searchLabel_);
    buttons->addWidget(searchEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(results_);
    layout->addWidget(browser_, 1);

    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] {
      const QString index = QDir(folder_).filePath(QStringLiteral("index.html"));
      if (QFileInfo::exists(index)) browser_->setSource(QUrl::fromLocalFile(index));
    });
  }

  void open(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (folder != folder_) search_.reset();
    folder_ = folder;
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  }

 private:
  // The search field beside the buttons; what it finds is listed over the
  // page while there is a query.
  void setupSearch() {
    searchLabel_ = new QLabel(QStringLiteral("&Otsi:"), this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("helpSearch"));
    searchEdit_->setClearButtonEnabled(true);
    searchEdit_->setPlaceholderText(QStringLiteral("sõna spikri lehtedelt"));
    searchEdit_->setMinimumWidth(180);
    searchLabel_->setBuddy(searchEdit_);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("helpResults"));
    results_->setAccessibleName(QStringLiteral("Leitud lehed"));
    results_->setWordWrap(true);
    results_->setSpacing(2);
    results_->setAlternatingRowColors(true);
    results_->setMaximumHeight(180);
    results_->hide();
    connect(searchEdit_, &QLineEdit::textChanged, this, &HelpViewer::search);
    // Enter takes the best page.
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] {
      if (results_->count() > 0) openResult(results_->item(0));
    });
    connect(results_, &QListWidget::itemActivated, this, &HelpViewer::openResult);
    connect(results_, &QListWidget::itemClicked, this, &HelpViewer::openResult);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
      searchEdit_->setFocus(Qt::ShortcutFocusReason);
      searchEdit_->selectAll();
    });
  }

  void search(const QString& query) {
    results_->clear();
    results_->setVisible(!query.trimmed().isEmpty());
    if (query.trimmed().isEmpty()) return;
    if (!search_) search_.emplace(folder_);
    for (const HelpHit& hit : search_->find(query)) {
      auto* item = new QListWidgetItem(hit.excerpt.isEmpty() ? hit.title : hit.title + "\n    " + hit.excerpt);
      item->setData(Qt::UserRole, QDir(folder_).filePath(hit.file));
      results_->addItem(item);
    }
    if (results_->count() == 0) {
      auto* none = new QListWidgetItem(QStringLiteral("Ükski leht ei sisalda neid sõnu."));
      none->setFlags(Qt::NoItemFlags);
      results_->addItem(none);
    }
  }

  void openResult(QListWidgetItem* item) {
    const QString file = item ? item->data(Qt::UserRole).toString() : QString();
    if (file.isEmpty()) return;
    browser_->setSource(QUrl::fromLocalFile(file));
    // The first word shown marked, as the page's first place that has it.
    const QString word = searchEdit_->text().simplified().section(QLatin1Char(' '), 0, 0);
    if (!word.isEmpty()) browser_->find(word);
  }

  QTextBrowser* browser_ = nullptr;
  QLabel* searchLabel_ = nullptr;
  QLineEdit* searchEdit_ = nullptr;
  QListWidget* results_ = nullptr;
  QString folder_;
  std::optional<HelpSearch> search_;  // read at the first query
};

QPointer<HelpViewer>& viewer() {
  static QPointer<HelpViewer> v;
  return v;
}

QWidget* dialogParent() { return QApplication::activeWindow(); }

// The size, type and date columns of the file dialog in Estonian. Qt takes
// them from the system's locale and the MIME database, which speak the
// language of the desktop session, and ships no Estonian translation.
class FileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case 1: return info.isDir() ? QString() : QtUi::fileSizeText(info.size());
      case 2: return QtUi::fileTypeText(info);
      default: return info.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
  }
};

// Qt's own dialog, so that its texts can be given in Estonian.
QString runFileDialog(QFileDialog::AcceptMode mode, const QString& caption, const QString& dir, const QString& filter) {
  const std::unique_ptr<QFileDialog> dialog = QtUi::makeFileDialog(mode, caption, dir, filter, dialogParent());
  if (dialog->exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

std::unique_ptr<QMessageBox> QtUi::makeMessageBox(MsgKind kind, const QString& caption, const QString& text,
                                                  const MsgButtons& buttons, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(caption);
  // Texts carry names the user typed and descriptions from the network:
  // "<b>" must show as typed, never as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  switch (kind) {
    case MsgKind::Error: box->setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box->setIcon(QMessageBox::Question); break;
    case MsgKind::Information: box->setIcon(QMessageBox::Information); break;
  }
  const struct {
    bool offered;
    QMessageBox::StandardButton button;
    Answer result;
    const char* text;
  } order[] = {
      {buttons.yes, QMessageBox::Yes, Answer::Yes, "&Jah"},
      {buttons.no, QMessageBox::No, Answer::No, "&Ei"},
      {buttons.ok, QMessageBox::Ok, Answer::Ok, "OK"},
      {buttons.cancel, QMessageBox::Cancel, Answer::Cancel, "Loobu"},
      {buttons.abort, QMessageBox::Abort, Answer::Abort, "&Katkesta"},
      {buttons.retry, QMessageBox::Retry, Answer::Retry, "&Proovi uuesti"},
  };
  QPushButton* first = nullptr;
  QPushButton* named = nullptr;
  for (const auto& b : order) {
    if (!b.offered) continue;
    QPushButton* button = box->addButton(b.button);
    button->setText(QString::fromUtf8(b.text));
    if (!first) first = button;
    if (b.result == buttons.defaultButton) named = button;
  }
  if (!first) {
    first = box->addButton(QMessageBox::Ok);
    first->setText(QStringLiteral("OK"));
  }
  box->setDefaultButton(named ? named : first);
  // A short text makes a box narrower than its title bar needs: the window
  // manager then shortens the caption to a letter or two. The box keeps room
  // for the caption beside the bar's icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = std::max(kMessageMinWidth, title.horizontalAdvance(caption) + kTitleBarRoom);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return box;
}

Answer QtUi::message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) {
  const std::unique_ptr<QMessageBox> box = makeMessageBox(kind, caption, text, buttons, dialogParent());
  box->exec();
  // Escape picks the box's escape button; a box closed otherwise counts as Cancel.
  switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Cancel;
  }
}

std::unique_ptr<QFileDialog> QtUi::makeFileDialog(QFileDialog::AcceptMode mode, const QString& caption,
                                                  const QString& dir, const QString& filter, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent, caption, dir, qtFilter(filter));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // The program asks about an existing file itself, after adding the suffix.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Kaust:"));
  dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Faili nimi:"));
  dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Faili tüüp:"));
  dialog->setLabelText(QFileDialog::Accept,
                       mode == QFileDialog::AcceptOpen ? QStringLiteral("&Ava") : QStringLiteral("&Salvesta"));
  dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Loobu"));
  dialog->setProxyModel(new FileColumns(dialog.get()));
  return dialog;
}

QString QtUi::fileSizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  const char* const units[] = {"kB", "MB", "GB", "TB"};
  double size = static_cast<double>(bytes);
  int unit = -1;
  while (size >= 1024 && unit < 3) {
    size /= 1024;
    ++unit;
  }
  // One decimal below ten, with the Estonian decimal comma.
  const QString number = QString::number(size, 'f', size < 10 ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char(','));
  return QStringLiteral("%1 %2").arg(number, QLatin1String(units[unit]));
}

QString QtUi::fileTypeText(const QFileInfo& info) {
  if (info.isDir()) return QStringLiteral("Kaust");
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? QStringLiteral("Fail") : QStringLiteral("%1-fail").arg(suffix.toUpper());
}

QString QtUi::openFileName(const QString& caption, const QString& dir, const QString& filter) {
  return runFileDialog(QFileDialog::AcceptOpen, caption, dir, filter);
}

QString QtUi::saveFileName(const QString& caption, const QString& dir, const QString& filter) {
  return runFileDialog(QFileDialog::AcceptSave, caption, dir, filter);
}

bool QtUi::showHelp(const QString& htmlFile) {
  if (!QFileInfo::exists(htmlFile)) return false;
  QPointer<HelpViewer>& v = viewer();
  if (!v) v = new HelpViewer;
  // A modal dialog blocks every window except its own: help asked for from
  // one becomes that dialog's window, so it can be read and clicked while
  // the dialog is open, and goes with it.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == v) owner = nullptr;
  if (v->parentWidget() != owner) {
    const QRect geometry = v->geometry();
    const bool placed = v->isVisible();
    v->setParent(owner, Qt::Window);
    if (placed) v->setGeometry(geometry);
  }
  v->open(htmlFile);
  v->show();
  v->raise();
  v->activateWindow();
  return true;
}

bool QtUi::openUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

QString QtUi::qtFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|')) || filter.contains(QLatin1String(";;"))) return filter;
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString name = parts[i].trimmed();
    const QString shown = QStringLiteral("(%1)").arg(patterns.trimmed());
    // A name that already shows its patterns keeps them once.
    out << (name.endsWith(shown) ? name : QStringLiteral("%1 %2").arg(name, shown));
  }
  return out.join(QLatin1String(";;"));
}

void QtUi::closeHelp() {
  if (QWidget* v = viewer().data()) v->close();
}

QWidget* QtUi::helpWindow() { return viewer().data(); }

void InstallQtUi() { setUi(std::make_unique<QtUi>()); }

bool InstallQtTranslation() {
  static QPointer<QTranslator> installed;
  if (installed) return true;
  initTranslationResources();
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral(":/i18n/qt_et.qm"))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace sentor
