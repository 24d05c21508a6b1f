/*
 * Builds a made-up family's book inside one transaction. Builder writes, in a fixed order, the
 * owners, the accounts, a two-level category tree, month-by-month entries, budget rows, standing
 * orders and learned payees. The random choices come from a std::mt19937 seeded from the options,
 * so the same options and last day give the same rows. Builder keeps account balances in memory,
 * so transfers and purchases only use accounts that can afford them, and at the end it sets the
 * database generators to the last ids used. FillDemoBook refuses a book that already has accounts
 * or categories and commits only after Builder::run returns. CreateDemoBook makes and upgrades the
 * database file first.
 */
#include "core/DemoBook.h"

#include "common/Clock.h"
#include "common/Money.h"
#include "common/SafeFile.h"
#include "db/Upgrade.h"
#include "register/EntryWriter.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace sentor {

namespace {

struct Category {
  const char* name;
  int id = 0;
};

// One top-level group of the tree. inout is 1 for income and -1 for expense, and it is copied to
// every row of the group. An empty categories list makes the group itself the category that
// entries are booked to.
struct Group {
  const char* name;
  int inout;
  std::vector<const char*> categories;
};

// The tree: income groups first, then expense groups; a group without
// categories takes entries itself.
const std::vector<Group> kTree = {
    {"Palk", 1, {"Põhipalk", "Preemia", "Puhkusetasu"}},
    {"Muu tulu", 1, {"Intressid", "Müük", "Kingitused"}},
    {"Toetused", 1, {}},
    {"Kodu", -1, {"Kodulaen", "Elekter", "Vesi", "Küte", "Internet", "Remont"}},
    {"Toit", -1, {"Pood", "Turg", "Söögikohad"}},
    {"Auto", -1, {"Kütus", "Hooldus", "Kindlustus", "Parkimine"}},
    {"Lapsed", -1, {"Kool", "Trennid", "Taskuraha"}},
    {"Tervis", -1, {"Arst", "Apteek"}},
    {"Vaba aeg", -1, {"Reisid", "Kino", "Raamatud", "Sport"}},
    {"Riided", -1, {}},
};

// Where the family shops: the name on the card slip, the one in the bank
// statement, the usual category and a typical amount in euros.
struct Shop {
  // name is what purchases and remembered correspondents are booked under; statementName is what
  // the learned payees are taught. typical is in whole euros and is multiplied by 100 wherever it
  // is used.
  const char* name;
  const char* statementName;
  const char* category;
  const char* otherCategory;  // a purchase is now and then split with this one
  int typical;
};
// Each shop is drawn with equal chance for a purchase, and plan() assumes that same chance. A null
// otherCategory means purchases there are never split.
const std::vector<Shop> kShops = {
    {"Selver", "SELVER AS", "Pood", "Apteek", 45},
    {"Rimi", "RIMI EESTI FOOD AS", "Pood", "Riided", 38},
    {"Prisma", "PRISMA PEREMARKET AS", "Pood", "Riided", 70},
    {"Keskturg", "TALLINNA KESKTURG", "Turg", nullptr, 20},
    {"Circle K", "CIRCLE K EESTI AS", "Kütus", "Pood", 55},
    {"Neste", "NESTE EESTI AS", "Kütus", nullptr, 50},
    {"Apotheka", "APOTHEKA", "Apteek", nullptr, 15},
    {"Vapiano", "VAPIANO", "Söögikohad", nullptr, 30},
    {"Apollo", "APOLLO KINOD OU", "Kino", "Raamatud", 25},
    {"Rahva Raamat", "RAHVA RAAMAT AS", "Raamatud", nullptr, 22},
    {"Sportland", "SPORTLAND EESTI AS", "Sport", "Riided", 60},
    {"Kaubamaja", "TALLINNA KAUBAMAJA AS", "Riided", "Pood", 80},
    {"Ühisteenused", "UHISTEENUSED AS", "Parkimine", nullptr, 5},
};

// Holds all the state of one fill: the id counters, the name-to-id lookup of categories and the
// running balances. run() must be called once. categories() has to run before anything that calls
// category(), because an unknown name yields 0.
class Builder {
 public:
  // Members are built in the order they are declared, so entries_ and orders_ exist before the
  // batches that wrap them. The generator is seeded from the options, which makes the whole
  // sequence of draws repeatable.
  Builder(db::Connection& conn, db::Transaction& tra, const DemoOptions& o)
      : conn_(conn),
        tra_(tra),
        o_(o),
        rnd_(o.seed),
        entries_(conn, tra, EntryTables::movements()),
        orders_(conn, tra, EntryTables::repeats()),
        entryBatch_(entries_),
        orderBatch_(orders_) {}

  // The order of steps is required. accounts() fills balance_ and categories() fills the lookup
  // that every later step reads. The months are walked one after another, so each month starts
  // from the balances the previous month left.
  DemoSummary run() {
    owners();
    accounts();
    categories();
    const QDate last = o_.lastDay.isValid() ? o_.lastDay : CurrentDate();
    // With years 3 and a last day in year Y, entries start on 1 January of year Y-2, so the first
    // year is always whole.
    const QDate first(last.year() - o_.years + 1, 1, 1);
    // Every month value stays on day 1, so addMonths never clamps. The month that holds the last
    // day is visited in full, but monthEntries drops the events that fall after that day.
    for (QDate month = first; month <= last; month = month.addMonths(1)) monthEntries(month, last);
    budgets(first.year(), last.year());
    standingOrders(last);
    learnedPayees();
    // Entries, their lines and the standing orders all take ids from nextId_. The generators are
    // set to the last id each counter used, so rows the program adds later get higher ids.
    db::ExecSql(conn_, tra_, QString("set generator GEN_TRANSFER to %1").arg(nextId_));
    db::ExecSql(conn_, tra_, QString("set generator ID to %1").arg(nextPair_));
    db::ExecSql(conn_, tra_, QString("set generator EXPENSE_ID to %1").arg(nextCategory_));
    return sum_;
  }

 private:
  // Returns a value in [0, n). For n equal to 0 it returns 0 without advancing the generator, so
  // no draw is spent.
  quint32 draw(quint32 n) { return n ? rnd_() % n : 0; }
  // An amount within spread per cent of a typical one in cents: salaries
  // hardly move, shopping varies a lot.
  Money around(qint64 cents, int spread) {
    // A spread of 20 gives percent = 80 + a draw from 0..40, so between 80 and 120. For 6000 cents
    // that means 4800..7200. The result is never below 50 cents.
    const qint64 percent = 100 - spread + static_cast<qint64>(draw(static_cast<quint32>(2 * spread + 1)));
    return Money::fromUnits(std::max<qint64>(50, cents * percent / 100));
  }
  static QString text(Money m) { return m.toPlain(); }
  // A linear search over groups and categories together; the first equal name wins. A name that is
  // not in the tree gives 0.
  int category(const char* name) const {
    for (const auto& [n, id] : categoryIds_)
      if (n == QString::fromUtf8(name)) return id;
    return 0;
  }

  // The ids are fixed at 1 and 2. nextPair_ starts at 10, so the first transfer pair gets 11.
  void owners() {
    db::ExecSql(conn_, tra_, "insert into accgroups (id, name) values (1, 'Mari')");
    db::ExecSql(conn_, tra_, "insert into accgroups (id, name) values (2, 'Jaan')");
    nextPair_ = 10;
  }

  void accounts() {
    struct A {
      int id;
      const char* name;
      int type;
      int group;
      int bank;
      qint64 number;
      qint64 balance;
    };
    // Balances are in cents, so 125000 is 1250.00. Bank code 0 marks the cash account, which gets
    // no IBAN. Account 3 is the one kCreditCard names.
    const A list[] = {{1, "Pere arvelduskonto", 1, 0, 22, 1020145685, 125000},
                      {2, "Mari pangakaart", 2, 1, 10, 2200334455, 20000},
                      {3, "Jaani krediitkaart", 3, 2, 22, 1101987654, 0},
                      {4, "Sularaha", 4, 0, 0, 0, 5000},
                      {5, "Hoiukonto", 5, 0, 22, 1020999001, 300000}};
    db::Query q(conn_, tra_,
                "insert into accounts (id, name, atype, number, balance, groupid) values (?, ?, ?, ?, ?, ?)");
    for (const A& a : list) {
      q.setParam(0, a.id);
      q.setParam(1, QString::fromUtf8(a.name));
      q.setParam(2, a.type);
      // The cash account gets a null string instead of an IBAN.
      q.setParam(3, a.bank ? EstonianIban(a.bank, a.number) : QString());
      q.setParam(4, text(Money::fromUnits(a.balance)));
      q.setParam(5, a.group);
      q.execute();
      // The opening balances seed balance_, so that the first month's payments and transfers see
      // them.
      balance_[a.id] = Money::fromUnits(a.balance);
    }
  }

  // Ids are given out in tree order from 101. The first group gets 101 and its three categories
  // 102..104, and the next group gets 105. A group row has itself as master, and a category row
  // has its group as master.
  void categories() {
    db::Query q(conn_, tra_, "insert into expensetypes (id, master, name, inout) values (?, ?, ?, ?)");
    int id = 100;
    for (const Group& g : kTree) {
      const int master = ++id;
      auto add = [&](int key, const char* name) {
        q.setParam(0, key);
        q.setParam(1, master);
        q.setParam(2, QString::fromUtf8(name));
        q.setParam(3, g.inout);
        q.execute();
      };
      add(master, g.name);
      categoryIds_.push_back({QString::fromUtf8(g.name), master});
      if (g.categories.empty()) leafIds_.push_back({master, g.inout});
      for (const char* c : g.categories) {
        add(++id, c);
        categoryIds_.push_back({QString::fromUtf8(c), id});
        leafIds_.push_back({id, g.inout});
      }
    }
    // The last id handed out becomes the EXPENSE_ID generator value in run().
    nextCategory_ = id;
  }

  // One income or expense with its split lines (amounts positive).
  void book(int account, const QDate& day, const QString& who, const QString& details, int kind,
            const std::vector<std::pair<int, Money>>& split) {
    // The lines hold positive amounts. The entry holds their total, with a positive sign for kind
    // > 0 and a negative one otherwise. The entry takes the next id and each line takes one more
    // from the same counter.
    Money total;
    for (const auto& l : split) total += l.second;
    const int id = ++nextId_;
    entryBatch_.insert({id, account, day, who, details, kind > 0 ? total : -total, kind, 0, std::nullopt}, QString());
    balance_[account] += kind > 0 ? total : -total;
    ++sum_.entries;
    for (const auto& [expense, amount] : split) {
      entryBatch_.insertLine(++nextId_, id, {expense, amount});
      ++sum_.lines;
    }
  }

  // Two legs tied by PAIR; each carries the other account's name.
  void transfer(int from, const QString& fromName, int to, const QString& toName, const QDate& day, Money amount,
                const QString& details) {
    // Each pair takes a fresh id from nextPair_, and its two entries take consecutive ids from
    // nextId_. The paying leg gets -amount and names the receiving account; the receiving leg gets
    // +amount and names the paying one.
    const int pair = ++nextPair_;
    const struct {
      int acc;
      QString other;
      Money income;
    } legs[] = {{from, toName, -amount}, {to, fromName, amount}};
    for (const auto& leg : legs) {
      entryBatch_.insert({++nextId_, leg.acc, day, leg.other, details, leg.income, kindTransfer, pair, std::nullopt},
                         QString());
      balance_[leg.acc] += leg.income;
      ++sum_.entries;
    }
    ++sum_.transfers;
  }

  // The incomes and bills of a month that come every time, with the amount
  // the family plans for them: the budget is made of these figures.
  struct Regular {
    int day;
    int account;
    const char* who;
    const char* details;
    int kind;
    std::vector<std::pair<const char*, qint64>> split;  // category, planned cents
    int spread;                                         // per cent
  };
  // Takes a month number from 1 to 12. Both monthEntries (which varies the amounts by spread) and
  // plan (which uses the planned cents as they are) read this list, so budgets and bookings start
  // from the same figures.
  static std::vector<Regular> regulars(int month) {
    // Heating is charged at the higher figure in months 1–4 and 10–12.
    const bool heating = month < 5 || month > 9;
    std::vector<Regular> r = {
        {5, 1, "Tarkvaraarendus OÜ", "Mari palk", 1, {{"Põhipalk", 165000}}, 2},
        {10, 1, "Ehitus AS", "Jaani palk", 1, {{"Põhipalk", 185000}}, 2},
        {20, 1, "Sotsiaalkindlustusamet", "Lapsetoetus", 1, {{"Toetused", 8000}}, 0},
        {15, 1, "Swedbank", "Kodulaenu makse", -1, {{"Kodulaen", 65000}}, 0},
        {18,
         1,
         "Ühisteenused",
         "Kommunaalmaksed",
         -1,
         {{"Elekter", 6000}, {"Vesi", 2500}, {"Küte", heating ? 12000 : 2000}},
         20},
        {22, 1, "Elisa", "Internet ja telefon", -1, {{"Internet", 3990}}, 0},
        {25, 1, "Huviring MTÜ", "Trenni kuutasu", -1, {{"Trennid", 4500}}, 0},
    };
    // Once-a-year items are added only in the month they are due, so the budget of that month
    // includes them as well.
    if (month == 12) r.push_back({20, 1, "Ehitus AS", "Jõulupreemia", 1, {{"Preemia", 80000}}, 10});
    if (month == 7) r.push_back({1, 1, "Tarkvaraarendus OÜ", "Puhkusetasu", 1, {{"Puhkusetasu", 120000}}, 5});
    if (month == 3) r.push_back({1, 5, "Swedbank", "Hoiuse intress", 1, {{"Intressid", 4000}}, 10});
    if (month == 5) r.push_back({10, 1, "Kindlustus AS", "Liikluskindlustus", -1, {{"Kindlustus", 18000}}, 5});
    return r;
  }

  // Whether an account may pay: the card, the cash and the bank accounts
  // cannot go below zero; the credit card can, and is paid off monthly.
  bool canPay(int account, Money amount) { return account == kCreditCard || balance_[account] >= amount; }

  void monthEntries(const QDate& month, const QDate& last) {
    // Clamps the day to the length of the month, so day(31) in a 30-day month gives the 30th.
    auto day = [&](int d) { return QDate(month.year(), month.month(), std::min(d, month.daysInMonth())); };
    // Made in date order, so that each payment sees the balances of its day.
    std::vector<std::pair<QDate, std::function<void()>>> events;
    // Events after the last day are never queued, which cuts the final month short.
    auto at = [&](int d, std::function<void()> f) {
      if (day(d) <= last) events.emplace_back(day(d), std::move(f));
    };
    const QString bank = QString::fromUtf8("Pere arvelduskonto");
    for (const Regular& r : regulars(month.month())) {
      // r and the day are copied into the closure, because it runs only after the loop has ended
      // and the events have been sorted.
      at(r.day, [this, r, d = day(r.day)] {
        std::vector<std::pair<int, Money>> split;
        for (const auto& [name, cents] : r.split) split.push_back({category(name), around(cents, r.spread)});
        book(r.account, d, QString::fromUtf8(r.who), QString::fromUtf8(r.details), r.kind, split);
      });
    }
    // Money moved between the family's accounts, when there is money to move.
    auto move = [this, bank](int to, const char* toName, const QDate& d, Money amount, const char* details) {
      // A move happens only if the bank account keeps at least kReserve (500.00) afterwards. With
      // 700.00 in the account, a 300.00 move is skipped for that month.
      if (balance_[1] - amount >= Money::fromUnits(kReserve))
        transfer(1, bank, to, QString::fromUtf8(toName), d, amount, QString::fromUtf8(details));
    };
    // day(2) is evaluated now. move is copied into the closure, and it holds this and bank.
    at(2, [=, d = day(2)] { move(2, "Mari pangakaart", d, Money::fromUnits(30000), "Kaardile"); });
    at(12, [=, d = day(12)] { move(4, "Sularaha", d, Money::fromUnits(10000), "Sularahaautomaat"); });
    at(25, [=, d = day(25)] { move(5, "Hoiukonto", d, Money::fromUnits(kSaving), "Kuu sääst"); });
    // The credit card's debt is paid off in full.
    at(28, [this, bank, d = day(28)] {
      // A debt shows as a negative credit card balance. It is paid only when the bank account can
      // cover all of it; otherwise it carries over to the next month.
      const Money debt = -balance_[kCreditCard];
      if (debt > Money() && balance_[1] >= debt)
        transfer(1, bank, kCreditCard, QString::fromUtf8("Jaani krediitkaart"), d, debt, "Krediitkaardi tagasimakse");
    });

    for (int i = 0; i < o_.purchasesPerMonth; ++i) {
      // Gives a day from 1 to the length of the month.
      const int date = 1 + static_cast<int>(draw(static_cast<quint32>(month.daysInMonth())));
      // s refers into the namespace-level table, so capturing it by reference in the closure is
      // still valid when the event runs.
      const Shop& s = kShops[draw(static_cast<quint32>(kShops.size()))];
      // Most purchases are paid with the debit card of the family's account.
      const quint32 payer = draw(10);
      // For a draw d from 0..9: 0–5 picks the family's bank account (6 in 10), 6–7 the debit card,
      // 8 the credit card and 9 the cash.
      const int account = payer < 6 ? 1 : payer < 8 ? 2 : payer < 9 ? kCreditCard : 4;
      // A shop with a second category splits about one purchase in five.
      const bool split = s.otherCategory && draw(5) == 0;
      at(date, [this, &s, account, split, d = day(date)] {
        // The amount is the typical euros ±50%. For 45, that is 4500 cents × 50..150 / 100, so
        // 22.50..67.50. These draws happen when the events run in date order, after all the choice
        // draws for the month.
        std::vector<std::pair<int, Money>> lines{{category(s.category), around(qint64{s.typical} * 100, 50)}};
        // For a typical 45, the split-off line is around 16 euros (45/3+1), again ±50%.
        if (split) lines.push_back({category(s.otherCategory), around(qint64{s.typical / 3 + 1} * 100, 50)});
        Money total;
        for (const auto& l : lines) total += l.second;
        // An empty wallet or card: the bank card pays, else the credit card.
        int payer = account;
        // When the chosen account cannot pay, the bank account pays. If that cannot pay either,
        // the credit card pays, and canPay always lets it.
        if (!canPay(payer, total)) payer = 1;
        if (!canPay(payer, total)) payer = kCreditCard;
        book(payer, d, QString::fromUtf8(s.name), QString(), -1, lines);
      });
    }
    // The sort is stable, so events on the same day keep the order they were queued in: the
    // regulars, then the moves and the card payoff, then the purchases in the order they were
    // drawn.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : events) e.second();
  }

  // The plan of a month in cents per category: the regular items and the
  // shopping the family expects (purchases spread over the shops alike).
  std::map<int, qint64> plan(int month) const {
    // The expected shopping per category is purchasesPerMonth × typical × 100 / number of shops,
    // because every shop is equally likely. With 30 purchases, 13 shops and a typical 45, that is
    // 10384 cents. Split-off lines add a fifth of the same figure computed with typical/3+1. Shops
    // that share a category add up.
    std::map<int, qint64> out;
    const qint64 shops = static_cast<qint64>(kShops.size());
    for (const Shop& s : kShops) {
      out[category(s.category)] += qint64{o_.purchasesPerMonth} * s.typical * 100 / shops;
      if (s.otherCategory)
        out[category(s.otherCategory)] += qint64{o_.purchasesPerMonth} * (s.typical / 3 + 1) * 100 / shops / 5;
    }
    // Shopping is planned in whole tens of euros, as a family would.
    for (auto& [id, cents] : out) cents = (cents + 500) / 1000 * 1000;
    for (const Regular& r : regulars(month))
      for (const auto& [name, cents] : r.split) out[category(name)] += cents;
    // A category whose figure rounds to zero is dropped, so it gets no budget row.
    for (auto it = out.begin(); it != out.end();) it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
  }

  // The rows the budget window writes: each category (and group without
  // categories) with a figure, and each group with categories as the sum
  // of its categories, every month.
  void budgets(int firstYear, int lastYear) {
    // For each year and month: a group without categories gets a row only if it has a figure. A
    // group with categories gets one row per category that has a figure, and then always a group
    // row holding their sum, which may be 0.
    db::Query q(conn_, tra_, "insert into budget (byear, mon, expense, amount) values (?, ?, ?, ?)");
    auto add = [&](int year, int month, int id, qint64 cents) {
      q.setParam(0, year);
      q.setParam(1, month);
      q.setParam(2, id);
      q.setParam(3, text(Money::fromUnits(cents)));
      q.execute();
      ++sum_.budgetRows;
    };
    for (int y = firstYear; y <= lastYear; ++y)
      for (int m = 1; m <= 12; ++m) {
        const std::map<int, qint64> p = plan(m);
        for (const Group& g : kTree) {
          const int group = category(g.name);
          if (g.categories.empty()) {
            if (p.count(group)) add(y, m, group, p.at(group));
            continue;
          }
          qint64 sum = 0;
          for (const char* c : g.categories) {
            const auto it = p.find(category(c));
            if (it == p.end()) continue;
            add(y, m, it->first, it->second);
            sum += it->second;
          }
          add(y, m, group, sum);
        }
      }
  }

  // Each order is written on account 1. The next due day is the order's day in the last day's
  // month, clamped to the month's length. If that day is not after the last day, it moves one
  // period on: 12 months for period 1000, otherwise 1 month. With a last day on the 20th, day 15
  // gives the 15th of next month and day 22 gives the 22nd of this month.
  void standingOrders(const QDate& last) {
    struct R {
      const char* who;
      const char* details;
      const char* category;
      qint64 cents;
      int period;
      int day;
    };
    const R list[] = {{"Swedbank", "Kodulaenu makse", "Kodulaen", 65000, 100, 15},
                      {"Elisa", "Internet ja telefon", "Internet", 3990, 100, 22},
                      {"Kindlustus AS", "Liikluskindlustus", "Kindlustus", 18000, 1000, 10}};
    for (const R& r : list) {
      const int id = ++nextId_;
      QDate next(last.year(), last.month(), std::min(r.day, last.daysInMonth()));
      if (next <= last) next = next.addMonths(r.period == 1000 ? 12 : 1);
      orderBatch_.insert({id, 1, next, QString::fromUtf8(r.who), QString::fromUtf8(r.details),
                          -Money::fromUnits(r.cents), kindExpense, 0, r.period},
                         QString());
      // The single line takes its id from the same counter as the order, right after it, and holds
      // the positive amount, while the order holds it negated.
      orderBatch_.insertLine(++nextId_, id, {category(r.category), Money::fromUnits(r.cents)});
      ++sum_.standingOrders;
    }
  }

  // Teaches ADD_IMPCORRESP a shop's statement name with its usual category 1 to 6 times, and once
  // more with its other category if it has one. ADD_CORRESP is called once per shop with the shop
  // name, empty details, the usual category and the typical amount. learnedPayees counts shops,
  // not calls.
  void learnedPayees() {
    db::Query learn(conn_, tra_, "EXECUTE PROCEDURE ADD_IMPCORRESP ?NAME, ?EXPENSE");
    db::Query corresp(conn_, tra_, "EXECUTE PROCEDURE ADD_CORRESP ?NAME, ?DETAILS, ?EXPENSE, ?AMOUNT");
    for (const Shop& s : kShops) {
      const int times = 1 + static_cast<int>(draw(6));
      for (int i = 0; i < times; ++i) {
        learn.setParam("NAME", QString::fromUtf8(s.statementName));
        learn.setParam("EXPENSE", category(s.category));
        learn.execute();
      }
      if (s.otherCategory) {
        learn.setParam("NAME", QString::fromUtf8(s.statementName));
        learn.setParam("EXPENSE", category(s.otherCategory));
        learn.execute();
      }
      ++sum_.learnedPayees;
      corresp.setParam("NAME", QString::fromUtf8(s.name));
      corresp.setParam("DETAILS", QString());
      corresp.setParam("EXPENSE", category(s.category));
      corresp.setParam("AMOUNT", text(Money::fromUnits(qint64{s.typical} * 100)));
      corresp.execute();
    }
  }

  db::Connection& conn_;
  db::Transaction& tra_;
  DemoOptions o_;
  // std::mt19937 produces the same sequence on every platform for the same seed, which makes the
  // book repeatable.
  std::mt19937 rnd_;
  EntryWriter entries_;
  EntryWriter orders_;
  // These must stay declared after entries_ and orders_, since each batch is built from its
  // writer.
  EntryWriter::Batch entryBatch_;
  EntryWriter::Batch orderBatch_;
  std::vector<std::pair<QString, int>> categoryIds_;
  // Filled by categories() but read nowhere in the code shown here.
  std::vector<std::pair<int, int>> leafIds_;  // categories that take entries, with INOUT
  // Must match the id of the credit card account in accounts(). canPay lets this account go
  // negative.
  static constexpr int kCreditCard = 3;
  static constexpr qint64 kReserve = 50000;  // cents the bank account keeps before moving money
  static constexpr qint64 kSaving = 100000;  // cents saved a month
  // operator[] creates a default Money for an account it has not seen yet.
  std::map<int, Money> balance_;             // by account, as booked so far
  // The first id used is 1001. Entries, lines, standing orders and order lines all share this
  // counter.
  int nextId_ = 1000;
  int nextPair_ = 0;
  int nextCategory_ = 0;
  DemoSummary sum_;
};

}  // namespace

QString EstonianIban(int bankCode, qint64 account) {
  // The bank code is padded to 2 digits and the account number to 14. Bank 22 with account
  // 1020145685 gives 2200001020145685.
  const QString bban = QString("%1%2").arg(bankCode, 2, 10, QLatin1Char('0')).arg(account, 14, 10, QLatin1Char('0'));
  // "EE00" moved to the end, letters as numbers (E = 14).
  const QString digits = bban + "141400";
  int mod = 0;
  // Reduces modulo 97 one digit at a time, because the 22-digit number would overflow any integer
  // type.
  for (QChar c : digits) mod = (mod * 10 + c.digitValue()) % 97;
  // mod is between 0 and 96, so the check digits are between 02 and 98, padded to two digits. The
  // result is always 20 characters long.
  return QString("EE%1%2").arg(98 - mod, 2, 10, QLatin1Char('0')).arg(bban);
}

// Both counts must be zero. Category id 0 is ignored, so a book that has only that row still
// counts as empty. The listed parts are marked as changed before building; the entries and orders
// mark themselves through their writers. The commit happens only after run() returns.
DemoSummary FillDemoBook(db::Connection& conn, const DemoOptions& options) {
  db::Transaction tra(conn);
  db::TransactionGuard guard(tra);
  if (db::QueryValue(conn, tra, "select count(*) from accounts").asInt() > 0 ||
      db::QueryValue(conn, tra, "select count(*) from expensetypes where id<>0").asInt() > 0)
    throw db::DbError(QString::fromUtf8("Näidisandmed saab lisada ainult tühja andmebaasi."));
  // The entries and orders name themselves as they are written; the rest of
  // the book is made here by hand.
  for (db::BookPart part :
       {db::BookPart::Owners, db::BookPart::Accounts, db::BookPart::Categories, db::BookPart::Budget})
    guard.changed(part);
  const DemoSummary sum = Builder(conn, tra, options).run();
  guard.commit();
  return sum;
}

// Refuses an existing file. A failure to make the folder is rethrown as DbError, so callers catch
// a single error type. The database is created at version 1, made private and upgraded. The
// upgrade's transaction ends with its block, before FillDemoBook opens its own.
DemoSummary CreateDemoBook(const QString& programDir, const DemoOptions& options) {
  db::ConnectParams p;
  p.path = QDir(programDir).filePath("DATA/sentor.fdb");
  if (QFileInfo::exists(p.path))
    throw db::DbError(
        QString::fromUtf8("Kaustas \"%1\" on andmebaas juba olemas.").arg(QDir::toNativeSeparators(programDir)));
  try {
    MakePrivateFolder(QFileInfo(p.path).absolutePath());
  } catch (const FileError& e) {
    throw db::DbError(e.text());
  }
  db::Connection conn;
  db::CreateVersion1Database(conn, p);
  MakePrivate(p.path);
  {
    db::Transaction tra(conn);
    db::UpgradeDatabase(conn, tra);
  }
  return FillDemoBook(conn, options);
}

}  // namespace sentor
