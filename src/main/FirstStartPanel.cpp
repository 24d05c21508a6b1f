#include "main/FirstStartPanel.h"

#include "common/Log.h"
#include "core/DModule.h"
#include "widgets/WindowRegistry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace sentor {

namespace {

// "Püsiandmed → Kontode haldus...", as the menu shows the item.
QString menuPath(const char* objectName) {
  for (const MenuItem& m : MainMenu())
    if (QLatin1String(m.objectName) == QLatin1String(objectName))
      return "<b>" + QString::fromUtf8(m.menu).remove('&') + QString::fromUtf8(" → ") +
             QString::fromUtf8(m.caption).remove('&') + "</b>";
  return QString();
}

}  // namespace

QString FirstStartPanel::text() {
  return QString::fromUtf8(
             "<p>Raamat on veel tühi. Alustage nii:</p>"
             "<ol>"
             "<li style='margin-bottom:6px'>%1: kirjutage üles pere kontod – pangakontod, kaardid ja sularaha. "
             "Kellele konto kuulub, saab enne määrata: %2.</li>"
             "<li style='margin-bottom:6px'>%3: tulude ja kulude jaotised, mille järgi raha arvestatakse.</li>"
             "<li style='margin-bottom:6px'>%4: aasta eelarve iga jaotise ja kuu kohta.</li>"
             "<li>Siis sisestage tulud ja kulud: %5, või lugege need pangast saadud failist: %6.</li>"
             "</ol>"
             "<p>Kui teil on varem tehtud varukoopia, taastage see: %7.</p>"
             "<p>Proovimiseks sobib näidisraamat: käsk <tt>sentor-cli demo ~/sentor-demo</tt> teeb selle ja "
             "<tt>sentor --dir ~/sentor-demo</tt> avab selle.</p>")
      .arg(menuPath("Kontodehaldus1"), menuPath("Kontodeomanikud1"), menuPath("Eelarvestruktuur1"),
           menuPath("Eelarvekoostamine1"), menuPath("Sissekanded1"), menuPath("Toiminguteimport1"),
           menuPath("Taastavarukoopiast1"));
}

FirstStartPanel::FirstStartPanel(TDModule& dm, QMdiArea* area)
    : QWidget(area->viewport()), guide_(dm.connection, dm.reader), area_(area) {
  setObjectName("FirstStartGuide");
  connect(&dm.connection.announcer(), &db::BookAnnouncer::changed, this, [this](const db::BookChanges& changes) {
    if (changes.has(db::BookPart::Accounts)) refresh();
  });

  auto* card = new QFrame(this);
  card->setObjectName("GuideCard");
  // A fixed width lets the wrapped text take the height it needs.
  card->setFixedWidth(620);
  card->setAutoFillBackground(true);
  card->setFrameShape(QFrame::StyledPanel);
  card->setStyleSheet("#GuideCard { background: palette(base); border: 1px solid palette(mid); border-radius: 8px; }");

  auto* title = new QLabel(QString::fromUtf8("Tere tulemast!"), card);
  title->setObjectName("GuideTitle");
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);

  auto* text = new QLabel(this->text(), card);
  text->setObjectName("GuideText");
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  // The outer layout does not ask for the height at the card's width.
  text->setMinimumHeight(text->heightForWidth(620 - 2 * 28));

  auto* note = new QLabel(QString::fromUtf8("See juhend kaob, kui raamatus on esimene konto."), card);
  note->setObjectName("GuideNote");
  note->setEnabled(false);  // the palette's quieter text

  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(28, 22, 28, 22);
  inner->setSpacing(12);
  inner->addWidget(title);
  inner->addWidget(text);
  inner->addWidget(note);

  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addWidget(card, 0, Qt::AlignHCenter);
  outer->addStretch(2);

  area_->viewport()->installEventFilter(this);
  connect(area_, &QMdiArea::subWindowActivated, this, &FirstStartPanel::follow);
  setGeometry(area_->viewport()->rect());
  hide();
}

void FirstStartPanel::refresh() {
  try {
    guide_.refresh();
  } catch (const db::DbError& e) {
    // Only a help: a book that cannot be read shows none.
    LogError(QStringLiteral("first-start guide"), e);
  }
  follow();
}

void FirstStartPanel::follow() {
  // A child window of its own goes over it: it stays hidden while one is open.
  const bool show = guide_.wanted() && area_->subWindowList().isEmpty();
  setVisible(show);
  if (show) lower();
}

bool FirstStartPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == area_->viewport()) {
    if (e->type() == QEvent::Resize) setGeometry(area_->viewport()->rect());
    // A child window's frame comes and goes as a child of the viewport;
    // the area's own list follows a moment later.
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
      QTimer::singleShot(0, this, &FirstStartPanel::follow);
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace sentor
