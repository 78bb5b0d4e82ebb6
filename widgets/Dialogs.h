#pragma once
// Message, open, save and folder dialogs. Each is application-modal, keeps
// the interface marked busy while it is open (DialogGuard) and, in tests,
// takes its answer from the dialog seam instead of showing anything.

#include <QString>

#include "util/Reponse.h"

class QWidget;

namespace Fncts {

// Icon codes of MyDialogBox.
enum DialogKind : qint16 { DlgInfo = 0, DlgWarning = 1, DlgQuestion = 2, DlgFatal = 3 };

struct DialogAnswer {
  Reponse reponse = Reponse::Aucune;
  bool dismissed = false;  // a person closed it by Escape or the title bar, no button clicked
};

// Shows message and explanation joined (TexteDialogue) with up to three
// buttons; empty cancel/alternate captions hide those buttons. Escape gives
// Annuler when there is a cancel button, else Aucune; a person's close in the
// title bar gives Aucune whatever the buttons (no button was pressed). A box
// closed by the program's quit (a signal, the session's end, the
// application's quit) answers Personne; once a signal or the session's end
// asked the quit (SortieProgramme), no box is shown and the answer is
// Personne at once.
// parent, when given, is shown and raised first. block has no effect here.
Reponse MyDialogBox(const QString& message, const QString& explanation, const QString& actionCaption,
                    const QString& cancelCaption, const QString& alternateCaption, qint16 kind,
                    QWidget* parent = nullptr, bool block = true);
// The same, telling also whether a person dismissed it without a button.
DialogAnswer MyDialogBoxEx(const QString& message, const QString& explanation,
                           const QString& actionCaption, const QString& cancelCaption,
                           const QString& alternateCaption, qint16 kind,
                           QWidget* parent = nullptr, bool block = true);

// File and folder choosers. startItem: a native path or empty; the start
// folder is the item when it is a folder, else its parent, else Documents
// (else the program's folder). filter: a Qt name filter ("Textes (*.txt)"),
// empty for every file; an open dialog accepts the typed path of any existing
// file, a save gives a name without an extension the filter's (SuffixeParDefaut).
// Result: the chosen native path, empty when cancelled (at once, with no
// chooser shown, once a signal or the session's end asked the quit).
QString MyDialogLoad(const QString& startItem, const QString& title, const QString& filter,
                     QWidget* parent = nullptr, bool block = true);
// suggestedName empty and startItem a file: its name less its extension.
QString MyDialogSave(const QString& startItem, const QString& title, const QString& filter,
                     const QString& suggestedName, QWidget* parent = nullptr, bool block = true);
QString MyDialogFolder(const QString& startItem, const QString& title, QWidget* parent = nullptr,
                       bool block = true);

// The folder the last file or folder chooser showed when it closed (its
// start folder when a test answered it); empty before the first one.
QString DossierDernierSelecteur();

// The folder that holds the program's executable.
QString RetDossCetApp();

// Installs the interface side of the Qt Core routines: the plain box of
// MsgBoxDev and the system beep. Done automatically when this file is linked;
// App calls it at start-up to be sure (calling it again is harmless).
void InstallGuiHooks();

}  // namespace Fncts
