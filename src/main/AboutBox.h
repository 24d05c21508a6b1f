#pragma once
// The about box ("Teave programmi kohta...").

#include <QDialog>

namespace sentor {

// Its labels "ProductName", "Version" and "Comments" ("Marvik senti",
// hidden in the plain edition), and "OKButton".
class AboutBox : public QDialog {
  Q_OBJECT
 public:
  // marvik: the edition switch of the settings file; non-zero adds "Marvik senti".
  explicit AboutBox(int marvik, QWidget* parent = nullptr);
};

// The version text read back from the running program file, or the one
// compiled in when the file carries none.
QString ProgramVersionText();

}  // namespace sentor
