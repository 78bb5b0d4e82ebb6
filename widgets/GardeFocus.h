#pragma once
// The focus across a busy spell: the controls a window disables while busy
// push the focus elsewhere; back to idle, it returns where it was unless the
// user has put it somewhere else meanwhile.

#include <QPointer>
#include <QWidget>

class GardeFocus {
 public:
  // Before the broadcast that goes busy: remembers the focus (the first time).
  void avantOccupation();
  // After that broadcast: where the disabling put the focus.
  void apresOccupation();
  // After the broadcast back to idle: puts the focus back and forgets it.
  void rendre();

 private:
  QPointer<QWidget> avant_;
  QPointer<QWidget> apres_;
};
