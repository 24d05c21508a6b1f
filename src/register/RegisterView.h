#pragma once
// The register list. Before the user moves to another row it asks the window
// whether the entry being edited may be left (the window saves it first); a
// refused save keeps the user on the row.

#include <QTableView>
#include <functional>

namespace sentor {

class RegisterModel;

class RegisterView : public QTableView {
  Q_OBJECT
 public:
  explicit RegisterView(QWidget* parent = nullptr);

  void setRegisterModel(RegisterModel* model);

  // Asked before a move made by the user; false keeps the current row. The
  // window may re-read the list meanwhile: the view then finds the row asked
  // for again by its id.
  std::function<bool()> beforeLeave;

  // Moves to a row as a click on it does (with the question above).
  void userMoveTo(int row);
  // Moves to a row without asking (the window's own moves).
  void goTo(int row);
  int currentRow() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Leave { Go, Stay, Done };
  Leave leaveFor(int row);
  RegisterModel* model_ = nullptr;
  int resets_ = 0;
};

}  // namespace sentor
