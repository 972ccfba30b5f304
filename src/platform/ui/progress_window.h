#pragma once
// The progress window shared by every long operation: a caption, a task text, a bar
// from 0 to 100 and the percentage. One instance for the program; not modal, no owner.

#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tq {

class Frm_ProgressBar : public QWidget {
  Q_OBJECT
 public:
  // The shared instance, created on first use.
  static Frm_ProgressBar* instance();
  static bool exists();

  // Captions the window, sets the range 0..100 and forgets the values shown so far.
  void begin(const QString& caption, const QString& task);
  // begin(), "0%" shown, and the window placed in the middle of the screen (not shown yet).
  void beginCentred(const QString& caption, const QString& task);
  // Sets the bar and the percentage text ("<p>%") and repaints.
  void setPercent(int percent);
  int percent() const;
  QString percentText() const;
  QString taskText() const;

  // Every value shown since begin(), in order (what the user saw).
  const QList<int>& valuesShown() const { return values_; }

  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;

 private:
  Frm_ProgressBar();
  QList<int> values_;
};

}  // namespace tq
