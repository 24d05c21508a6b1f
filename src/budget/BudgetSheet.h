#pragma once
// What the budget window shows and does, without the window: one year of
// planned amounts per category and month, the totals rolled up the category
// tree, copy and spread over the months, which cells take input, where the
// cursor may go, and loading, saving, copying and deleting a year.

#include "core/CategoryRows.h"
#include "common/Money.h"
#include "core/CategoryTree.h"
#include "db/FbDatabase.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace sentor {

class TDModule;

// Largest amount a cell takes (999 999 999,9999).
constexpr BudgetMoney kBudgetMax = BudgetMoney::fromUnits(9999999999999LL);

enum class AmountParse { Ok, Empty, NotANumber, TooLarge };

// Reads a typed amount: optional sign (a minus sign too), digits with blanks
// anywhere between them, a decimal comma or point. Decimals beyond the fourth
// are rounded half away from zero, as the database would store them.
AmountParse ParseBudgetAmount(const QString& text, BudgetMoney& out);

class BudgetSheet {
 public:
  static constexpr int kIdCol = 3;
  static constexpr int kFirstMonthCol = 4;
  static constexpr int kLastMonthCol = 15;
  static constexpr int kTotalCol = 16;
  static constexpr int kColCount = 17;
  static constexpr int kIncomeRootRow = 1;

  explicit BudgetSheet(TDModule& dm);
  ~BudgetSheet();
  BudgetSheet(const BudgetSheet&) = delete;
  BudgetSheet& operator=(const BudgetSheet&) = delete;

  // ---- Rows and cells ------------------------------------------------------
  // The category tree the rows were laid out from at the last load.
  const CategoryTree& tree() const { return tree_; }
  int numRows() const { return layout_.numRows(); }
  const GridRow& row(int row) const { return layout_.row(row); }
  const CategoryRows& rows() const { return layout_; }
  int expenseRootRow() const { return layout_.expenseRoot(); }
  // The closing row "Jääk".
  int balanceRow() const { return layout_.total(); }
  // Roots, groups with categories and the balance row: always computed.
  bool isSummary(int row) const;
  // A category or a group without categories.
  bool isEntryRow(int row) const;
  // Only the month cells of entry rows take figures; "Kokku" is always the
  // sum of the months, so it is read-only. Nothing takes figures while no
  // year is loaded (its reading failed): there would be no year to save
  // them under.
  bool canEdit(int col, int row) const;
  // The cell's figure, none for an empty cell (columns 4 to 16).
  std::optional<BudgetMoney> value(int col, int row) const;
  // Text for the grid: the money format, empty for an empty cell.
  QString displayText(int col, int row) const;
  QString editText(int col, int row) const;
  // The first entry row, -1 when there is none or no year is loaded.
  int firstEntryRow() const;

  // ---- Editing ---------------------------------------------------------------
  // Takes text typed into a month cell. Empty text empties the cell; text that
  // is not an amount is refused with a message and the old figure stays.
  bool enterText(int col, int row, const QString& text);
  // Writes the figure of the cell (a month or "Kokku") into all twelve months.
  bool copyToMonths(int col, int row);
  // Spreads the figure evenly: each month gets a twelfth rounded to cents.
  bool spreadOverMonths(int col, int row);
  void recalcTotals();

  // The row the cursor goes to when the given row is requested coming from
  // previous: the row itself when it is an entry row, else the next entry row
  // in the direction of travel (down when below previous and above the
  // balance row, otherwise up); -1 when there is none and the move is refused.
  int nextSelectableRow(int requested, int previous) const;

  // ---- The year ----------------------------------------------------------------
  bool changed() const { return changed_; }
  // Grows with every load, so a view knows when to lay itself out again.
  int loads() const { return loads_; }
  int loadedYear() const { return loadedYear_; }
  // False after a load that failed.
  bool loaded() const { return loadedYear_ != 0; }

  // Lays out the rows from the data module's category tree and reads the
  // year's figures; changed is cleared.
  // A database error is shown and leaves false.
  bool loadBudget(int year);
  // Writes the loaded year as a whole: its rows are deleted and every filled
  // month cell of every row with an id above 0 is inserted, in one
  // transaction. A database error is shown, everything is rolled back and the
  // edits stay (changed stays set).
  bool saveBudget();

  // The window's commands, with their questions.
  // Changing the year: unsaved edits are saved (Yes) or dropped (No). False
  // when saving failed; the loaded year and the edits then stay.
  bool changeYear(int year);
  // Replaces the loaded year with a copy of the year before it.
  bool importPreviousYear();
  // Deletes the loaded year's budget.
  bool deleteYear();
  // OK: saves. True when the window may close; after a failed save the user
  // chooses between dropping the edits and staying to try again.
  bool confirmOk();
  // "Katkesta": true when the window may close.
  bool confirmCancel();
  // The window's close button: drop the edits (Yes) or save them (No).
  bool confirmClose();

  // The window's own snapshot transaction and statements.
  db::Transaction BTrans;
  db::Query SQLDelete;
  db::Query SQLAdd;
  db::Query CopyProc;
  // Reads a year's figures in the shared reader.
  db::Query CBudget;

 private:
  using Cells = std::array<std::optional<BudgetMoney>, kColCount - kFirstMonthCol>;
  Cells& cells(int row) { return cells_.at(row); }
  bool checkedFigure(int col, int row, const char* emptyMessage, BudgetMoney& v);
  bool runAndReload(const std::function<void()>& write);
  // Shows a failed write's error and throws the write away; always false.
  bool writeFailed(const db::DbError& e);

  TDModule& dm_;
  CategoryTree tree_;
  CategoryRows layout_;
  std::vector<Cells> cells_;
  bool changed_ = false;
  int loadedYear_ = 0;
  int loads_ = 0;
};

}  // namespace sentor
