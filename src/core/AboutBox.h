#pragma once
// The about box ("Teave programmi kohta...").

#include <QDialog>

class QLabel;
class QPushButton;

namespace sentor {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // marvik: the edition switch of the settings file; non-zero adds "Marvik senti".
  explicit TAboutBox(int marvik, QWidget* parent = nullptr);

  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;  // "Marvik senti"; hidden in the plain edition
  QPushButton* OKButton;
};

// The version text read back from the running program file, or the one
// compiled in when the file carries none.
QString ProgramVersionText();

}  // namespace sentor
