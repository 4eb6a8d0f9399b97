#pragma once
// The rules dialog: a message box whose text lies in a read-only text view, which a screen
// reader reads line by line and the player moves through with the keys; no taller than the
// work area of its screen, so that the text scrolls in its place and OK stays in view.

#include <QMessageBox>

class QTextEdit;

class TRulesBox : public QMessageBox {
 public:
  TRulesBox(const QString& title, const QString& richText, QWidget* parent);
  QTextEdit* view() const { return view_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTextEdit* view_;
};
