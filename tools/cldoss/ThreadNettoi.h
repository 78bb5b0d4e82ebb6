#pragma once
// The worker of a cleaning run, for the job runner (jobs/Travail.h): the
// chosen folder, the names and ticks of the list and the confirmation option
// are copied at the launch; the report comes back.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ItemIdentity.h"

class ContexteTravail;

struct EntreeNettoyage {
  QString dossier;     // the chosen folder (native path)
  platform::ItemIdentity identite;  // the folder it led to when picked (unknown: as found)
  QStringList txt;     // App.NomsAnettTxt
  QList<bool> drp;     // App.NomsAnettDrp
  bool confirmer = false;  // ask before each deletion (ctx.confirmer, with the item's display path)
};

struct ResultatNettoyage {
  QStringList lignes;  // the report lines in the order met (TabLogErr)
  QStringList laisses;  // where deletions left items under private names
};

// Runs the whole cleaning run. The question's answer is the dialog's result:
// 1 "Supprimer", 3 "Arrêter", no answer (ContexteTravail::SansReponse: a box
// nobody answered, or the question released as its window or job went)
// stops as "Arrêter" does, anything else keeps the item. The run stops on
// ctx.arret(), on "Arrêter" and after a failed deletion; it never writes the
// user's stop request.
ResultatNettoyage ThreadNettoi_Run(const EntreeNettoyage& entree, ContexteTravail& ctx);
