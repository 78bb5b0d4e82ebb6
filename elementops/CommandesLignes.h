#pragma once
// The element commands on the selected rows of the main list: copy, delete,
// shortcut or symbolic link, hidden flag (File menu), the information pass
// ("?") and the checksum pass against the clipboard ("※"), and, with Alt and
// Control on "※", the checksum-file rewrite. The list is reached through
// ListeElements only.
//
// Work that can take long (copies, deletions, checksums, the hidden flag of
// many rows, the rewrite) runs on a worker job while the interface is busy;
// a stopped job counts what it did not do as not done.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "elementops/ChecksumPressPap.h"
#include "elementops/ListeElements.h"

namespace platform {
class PlacedItem;
}

namespace ElementOps {

class CommandesLignes : public QObject {
  Q_OBJECT
 public:
  CommandesLignes(std::unique_ptr<ListeElements> liste, QObject* parent = nullptr);
  ~CommandesLignes() override;

  ListeElements& liste() const { return *liste_; }

  // --- File menu --------------------------------------------------------------
  // Each: one beep and nothing else when no row is selected. A row's element
  // is reached as the row added it (platform/PlacedItem.h), when the command
  // acts on it: a row whose folder or item is no longer the one added is
  // left alone and counts as not done ("Certains éléments n'ont pas été
  // traités.").
  void EltsSelCopy();
  // After a confirmation; the rows of the elements deleted leave the list,
  // the others stay. The failure's message names where removals left items
  // under private names.
  void EltsSelSupp();
  void EltsSelAlias(bool raccourci);
  // Switches the hidden flag of every selected row's element, without asking,
  // and rewrites the rows' marks (column 2).
  void FichierInvVisSelElts();

  // --- Buttons ------------------------------------------------------------------
  void PushButtInfo_Pressed();
  // Alt and Control held: CreerFichTxtHash; otherwise the checksum pass.
  void PushButtHash_Pressed();
  // The selected-row pass: information (true) or checksum against the clipboard.
  void InfoHash(bool information);
  // The checksum files of the selected files, in a folder the user picks,
  // checked and rewritten when they differ; a report ends it.
  void CreerFichTxtHash();

 private:
  struct Passe;
  void continuer(const std::shared_ptr<Passe>& passe);
  void terminer(const std::shared_ptr<Passe>& passe);
  bool etapeInformation(int rangee, const platform::PlacedItem& element, const QString& texte);
  bool etapeChecksum(const Passe& passe, const QString& element, const QString& texte, const QStringList& checksums);
  // The selected rows that hold an element and where it stood when added;
  // whether it is still there is checked when the command acts on it.
  struct Cibles {
    std::vector<int> rangees;
    QStringList elements;
    QList<platform::ItemPlace> places;
    QStringList absentes;  // display paths of the rows that hold none
  };
  Cibles cibles(const std::vector<int>& rangees) const;
  // Copy or link of every target into a folder chosen first.
  void versDossier(bool copie, bool raccourci);
  // One beep and the message when something was not done, else the sound;
  // where the command left items under names the user did not give is said
  // on that message, or on a box of its own after the sound.
  void conclure(bool echec, const char* son, const QStringList& laisses = {});

  std::unique_ptr<ListeElements> liste_;
};

}  // namespace ElementOps
