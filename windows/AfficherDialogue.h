#pragma once
// Shows a dialog that a computation described: its beeps, then the message
// dialog (Fncts::MyDialogBox) over `parent` when one is given.

#include "windows/DialogueDecrit.h"

class QWidget;

// The dialog's answer: 1 action, 2 cancel, 3 alternate, 0 anything else.
qint16 afficherDialogue(const DialogueDecrit& dialogue, QWidget* parent = nullptr);
