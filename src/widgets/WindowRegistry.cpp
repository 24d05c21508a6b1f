/*
 * Keeps the menu table, finds items by window key, and keeps a map from key to the factory or
 * runner that a module registered. Each registration first goes through checkedKey. It throws
 * unless a menu item of the same kind names the class's key, and unless the class derives from the
 * item's class wherever an item names its key as skipKey. The main window asks FindChildFactory or
 * FindDialogRunner by key, and an empty function means nothing is registered. An empty function
 * passed to a registration removes the key again.
 */
#include "widgets/WindowRegistry.h"

#include <QMetaClassInfo>

#include <map>
#include <stdexcept>

namespace sentor {

// The table is built once, on the first call. Fields after key are positional: skipKey, quiet,
// separatorBefore.
const std::vector<MenuItem>& MainMenu() {
  using K = WindowKind;
  static const std::vector<MenuItem> menu = {
      {"&Fail", "Varukoopia...", "Andmetest varukoopia tegemine", "Varukoopia1", K::Command, "backup"},
      {"&Fail", "Taasta varukoopiast...", "Andmete taastamine varukoopiast", "Taastavarukoopiast1", K::Command,
       "restore"},
      {"&Fail", "&Sulge aken", "Sulge aktiivne aken", "Sulgeaken1", K::Command, "closeWindow", nullptr, false, true},
      {"&Fail", "&Lõpp", "Lõpeta programmi töö", "Lopp1", K::Command, "close", nullptr, false, true},

      {"&Tegevused", "&Sissekanded...", "Sissetulekud ja väljaminekud", "Sissekanded1", K::Child, "TFTransfers",
       "TFRepeats"},
      // Opens by itself at start, when standing orders are due.
      {"&Tegevused", "Püsimaksete maksmine...", "Kontrollida tähtaja ületanud püsimakseid ", "Psimaksetemaksmine1",
       K::Dialog, "TFRepeatPayoff", nullptr, true},
      {"&Tegevused", "&Eelarve koostamine...", "Aasta eelarve koostamine", "Eelarvekoostamine1", K::Dialog, "TFBudget"},
      // Works on files the user picks, and says itself what it refuses.
      {"&Tegevused", "Toimingute &import", "Toimingute import internetipangast saadud failist", "Toiminguteimport1",
       K::Dialog, "TFImportForm", nullptr, true},

      {"&Aruanded", "&Kuu kokkuvõte...", "Ühe kuu tulemuste võrdlus eelarvega", "Kuukokkuvte1", K::Child,
       "TFExpenseMonthlyRaport"},
      {"&Aruanded", "&Aasta kokkuvõte...", "Eelarve aastaaruanne kuude lõikes", "Aastakokkuvte1", K::Child,
       "TFExpenseRaport"},
      {"&Aruanded", "Kulude &jaotus...", "Kulude jaotuse diagramm", "Kuludejaotus1", K::Child, "TFPieGraph"},
      {"&Aruanded", "&Eelarve täitmine...", "Kulude eelarve täitmise ülevaade", "Eelarvetitmine1", K::Child,
       "TFBudgetGraph"},
      {"&Aruanded", "&Saajate nimekiri", "Nimekiri firmadest, kelledele on makseid tehtud", "Saajatenimekiri1",
       K::Child, "TFCompanyRaport", "TFCompanyIncomeRaport"},
      {"&Aruanded", "&Maksjate nimekiri", "Nimekiri firmadest, kes on raha maksnud", "Maksjatenimekiri1", K::Child,
       "TFCompanyIncomeRaport"},

      {"&Püsiandmed", "Kontode &omanikud...", "Kontode omanikeringi määramine", "Kontodeomanikud1", K::Dialog,
       "TFAccountGroups"},
      {"&Püsiandmed", "&Kontode haldus...", "Kasutusel olevate kontode määramine", "Kontodehaldus1", K::Dialog,
       "TFAndmeloend"},
      {"&Püsiandmed", "Eelarve &struktuur...", "Eelarve struktuuri koostamine", "Eelarvestruktuur1", K::Dialog,
       "TFExpenseTypes"},
      {"&Püsiandmed", "&Püsimaksed...", "Perioodiliselt korduvad ülekanded", "Psimaksed1", K::Child, "TFRepeats"},
      {"&Püsiandmed", "P&arool...", "Juurdepääsu piiramine parooliga", "Parool1", K::Dialog, "TFChangePassw"},

      {"&Spikker", "&Spikriteemad", nullptr, "Spikriteemad1", K::Command, "helpContents"},
      {"&Spikker", "&Programmi uuendus", "Programmi uuenduse tõmbamine nternetist", "Programmiuuendus1", K::Command,
       "checkForUpdate", nullptr, false, true},
      {"&Spikker", "&Teave programmi kohta...", "Programmi andmed", "Teaveprogrammikohta1", K::Command, "about",
       nullptr, false, true},
  };
  return menu;
}

// Command items are passed over, so a command name such as "close" never stands for a window
// class. A skipKey does not count either: "TFRepeats" finds the Püsimaksed item, not Sissekanded.
const MenuItem* MenuItemFor(const QString& key) {
  for (const MenuItem& m : MainMenu())
    if (m.kind != WindowKind::Command && key == QLatin1String(m.key)) return &m;
  return nullptr;
}

QString WindowKey(const QMetaObject& mo) {
  // indexOfClassInfo searches the class and its bases; an index below classInfoOffset (or -1) is a
  // base's, so the class falls back to its own name.
  const int info = mo.indexOfClassInfo("WindowKey");
  // A class info is inherited; only the class's own counts.
  if (info >= mo.classInfoOffset()) return QString::fromUtf8(mo.classInfo(info).value());
  const QString name = QString::fromUtf8(mo.className());
  // "sentor::TFBudget" becomes "TFBudget"; without a colon lastIndexOf gives -1 and the whole name
  // is kept.
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

bool HasWindowKey(const QMetaObject& mo, const QString& key) {
  // Walks the superclass chain, comparing each class's own key.
  for (const QMetaObject* m = &mo; m; m = m->superClass())
    if (WindowKey(*m) == key) return true;
  return false;
}

namespace {

struct Registered {
  ChildFactory child;
  DialogRunner dialog;
};

std::map<QString, Registered>& registry() {
  static std::map<QString, Registered> m;
  return m;
}

// The class's key, checked against the menu: the kind of its item, and the
// premise of a skip rule (the class passed by derives from the item's class).
QString checkedKey(const QMetaObject& mo, WindowKind kind) {
  const QString key = WindowKey(mo);
  const MenuItem* item = MenuItemFor(key);
  if (!item || item->kind != kind)
    throw std::logic_error(QString("%1: no menu item opens this window as a %2")
                               .arg(key, kind == WindowKind::Child ? "child window" : "dialog")
                               .toStdString());
  // Example: TFCompanyIncomeRaport is the skipKey of the Saajate item, whose key is
  // TFCompanyRaport, so the class registered as TFCompanyIncomeRaport must have TFCompanyRaport
  // among its bases; likewise TFRepeats must derive from TFTransfers.
  for (const MenuItem& m : MainMenu()) {
    if (!m.skipKey || key != QLatin1String(m.skipKey)) continue;
    if (!HasWindowKey(mo, QString::fromUtf8(m.key)))
      throw std::logic_error(QString("%1 is passed by the item of %2 but is not derived from it")
                                 .arg(key, QString::fromUtf8(m.key))
                                 .toStdString());
  }
  return key;
}

}  // namespace

void RegisterChild(const QMetaObject& mo, ChildFactory factory) {
  const QString key = checkedKey(mo, WindowKind::Child);
  // Erasing a key that was never registered does nothing.
  if (!factory) {
    registry().erase(key);
    return;
  }
  // Replaces an earlier registration of the same key; the dialog member stays empty.
  registry()[key] = Registered{std::move(factory), {}};
}

void RegisterDialog(const QMetaObject& mo, DialogRunner runner) {
  const QString key = checkedKey(mo, WindowKind::Dialog);
  if (!runner) {
    registry().erase(key);
    return;
  }
  registry()[key] = Registered{{}, std::move(runner)};
}

// Returns a copy; for a key registered as a dialog this is the empty child member.
ChildFactory FindChildFactory(const QString& key) {
  auto it = registry().find(key);
  return it == registry().end() ? ChildFactory() : it->second.child;
}

DialogRunner FindDialogRunner(const QString& key) {
  auto it = registry().find(key);
  return it == registry().end() ? DialogRunner() : it->second.dialog;
}

}  // namespace sentor
