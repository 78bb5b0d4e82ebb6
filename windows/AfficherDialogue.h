#pragma once
// Shows a dialog that a computation described: its beeps, then the message
// dialog (Fncts::MyDialogBox) over `parent` when one is given.

#include "util/Reponse.h"
#include "windows/DialogueDecrit.h"

class QWidget;

// The dialog's answer (Fncts::MyDialogBox's).
Fncts::Reponse afficherDialogue(const DialogueDecrit& dialogue, QWidget* parent = nullptr);
