#pragma once
// The run step of the permission command list: the confirmed list, command
// by command, with the rights the program already has (no privilege
// escalation). Programs run with argument lists through the shell runner
// (platform/ShellRunner.h, so tests can script them), never through a shell
// line. A stop request is honoured between commands; the first failure ends
// the run; success only when every command succeeded (a program that exited
// 0, a step of the program's own that met no failure).
//
// The item is held from the start of the run (platform/HeldItem.h): when its
// path no longer leads to the item chosen (same device and inode, not a
// link), nothing runs and the run fails. Every command then acts on the held
// item, whatever is put at its path meanwhile: a program gets it as
// /proc/self/fd/N, the program's own steps through its descriptor.
//
// A pure function of its input, made to run on a worker: it touches no
// widget and no state of the program.

#include <QByteArray>
#include <QString>
#include <functional>

#include "tools/btmod/ListePerm.h"

namespace Btmod {

// True once the user has asked to stop.
using DemandeArret = std::function<bool()>;

// One step on one item, named by the descriptor of the folder holding it and
// its name there; an empty name is the item open as that descriptor itself
// (see platform::applyPermStepAt).
using EtapeElement = std::function<bool(int dirFd, const QByteArray& nom, QString* erreur)>;

// Applies `etape` to the folder held as `sommetFd` (its path `sommet`) and to
// every item below it, never following or entering a symbolic link. It goes
// on after an item that fails, as a recursive command does, and answers
// false when an item failed or a folder could not be read, with the first
// reason in *erreur. It stops early (false) once `arret` answers true. This
// is the shared tree walk, handed in.
using ParcoursArbre = std::function<bool(int sommetFd, const QString& sommet, const EtapeElement& etape,
                                         const DemandeArret& arret, QString* erreur)>;

struct ResultatExecution {
  bool succes = false;
  bool arrete = false;    // a stop request ended the run before its end
  int terminees = 0;      // commands that succeeded, from the first
  QString ligneEchouee;   // the line of the command that failed
  QString erreur;         // its output or the reason

  // The shell result marker: "#Succes Cde Shell#" on success, else "#Echec Cde Shell#".
  QString marqueur() const;
};

QString marqueurSucces();
QString marqueurEchec();

// `arret` may be empty (no stop); `parcours` may be empty when the list holds
// no recursive step of the program's own (such a step then fails).
ResultatExecution executerListe(const ListePerm& liste, const DemandeArret& arret, const ParcoursArbre& parcours);

}  // namespace Btmod
