#pragma once
// One tool window as the rest of the program meets it: its job kind, its
// name, its caption, its Window menu entry, the main window's toggle that
// opens and closes it, its shown-at-quit setting and the call that makes it.
// The rows live in tools/TableOutils; the start-up hands them to the
// application (Window menu, check mark) and the main window builds its
// toggles and keeps their settings from them.

#include <QRect>
#include <QString>
#include <functional>

#include "util/Occupation.h"

class QWidget;

struct OutilFenetre {
  using Texte = QString (*)(const QString& langue);

  Occupation::Travail travail;        // its job kind and open marker (Occupation::travailOutil)
  const char* nom;                    // the window's name and objectName ("WinClDoss")
  Texte titre;                        // caption of the toggle and of the menu entry
  const char* entreeMenu;             // its Window menu entry ("WinClDossMenu")
  const char* bascule;                // the main window's toggle ("SegButtWinClDoss")
  QRect cadreBascule;                 // the toggle's frame on the main window's form
  int ordreBascule;                   // the toggle's place in the tab order
  bool menuPendantTravail;            // its run leaves the Window menu usable
  // The single instance: with creer=false the existing one or nullptr.
  std::function<QWidget*(bool creer)> fenetre;
};
