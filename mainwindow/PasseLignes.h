#pragma once
// The row work of the main list's passes, without widgets: each row read in
// its folder (kept open for the rows of that folder), checked against the
// folder and item it was added with (another one found there is a vanished
// row, never touched), previewed or processed on disk through that folder,
// the rows inside a renamed folder following it, the folders this pass dated
// dated again after a rename inside them. It also previews the new rows the
// list adds. The rows come through LignesPasse, the options through
// the source given at construction (read once per pass or batch of new rows;
// the processing settings only for a processing pass, their date costs a mktime).

#include <sys/stat.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Disque.h"
#include "engine/NomsDossiers.h"
#include "engine/Traitement.h"
#include "mainwindow/LignesPasse.h"
#include "mainwindow/OptionsRenommage.h"
#include "mainwindow/TravailPasse.h"
#include "platform/FolderNames.h"
#include "platform/HeldFolder.h"
#include "platform/WaitingAside.h"
#include "platform/Leftovers.h"

class PasseLignes : public TravailPasse {
 public:
  using SourceOptions = std::function<OptionsRenommage(bool traitement)>;
  PasseLignes(LignesPasse& lignes, SourceOptions options);
  ~PasseLignes() override;
  PasseLignes(const PasseLignes&) = delete;
  PasseLignes& operator=(const PasseLignes&) = delete;

  // --- The pass, row by row ----------------------------------------------------------
  int nombreLignes() const override { return lignes_.nombre(); }
  bool traiterPosition(int p, bool traitement) override;
  void marquerNonAtteinte(int p) override;
  void debutPasse(bool traitement) override;
  void debutTranche() override { lignes_.debutLot(); }
  bool finTranche() override;
  void finPasse() override;

  // --- New rows --------------------------------------------------------------------
  // A batch of new rows begins or ends: the options are read once for it.
  void debutLotNouvelles();
  void finLotNouvelles();
  // Preview of a new row; `lu` is what the caller has just read of its element
  // (null: read here), `noms` its folder's names as a walk listed them.
  // `aVenir`: the rows of its folder, this one included, that the list still
  // adds (elements named by themselves): where they outweigh the folder's
  // size, its names are read once for their collision tests, as a preview
  // pass does, instead of a look-up each.
  bool apercuNouvelle(const QString& elt, const QString& nom, bool doss, bool alias, bool invisible, int row,
                      const Disque::Info* lu, const platform::FolderNames* noms, int aVenir = 0);
  // The list has added what it was given: the folders' names read for it are not kept.
  void finNouvelles() { nomsDossiers_.vider(); }

  // A row whose element vanished: path in italics, "?" and the missing marks.
  void marquerManquante(int p);

  // --- The report of a processing pass ----------------------------------------------
  // What the report of the last processing pass with problems explains: the
  // items a rename reached instead of a row's and that could not go back to
  // their names, each where it stands, and a line for each place of laisses()
  // (util/LaisseSous.h). Empty when there was none.
  QString explicationProblemes() const;
  // Every place the last processing pass has to say: where it left items
  // under names the user did not give (a row that did so counts as a problem
  // of the pass), then what killed runs left in its folders that could not be
  // proven the program's own (no problem of the pass: said all the same).
  QStringList laisses() const { return laisses_ + balayage_.left(); }

 private:
  // Within a pass or a batch of new rows, the folder stays open for the rows
  // that follow; outside, it is opened for one row.
  bool dossierOuvert() const { return optionsPasse_.has_value() || optionsLot_.has_value(); }
  const OptionsRenommage& options(std::optional<OptionsRenommage>& lues, bool traitement = false) const;
  void preparerDossier(const QString& parent);
  // The row's element read in its folder; `enPlace`: that folder and that item
  // are the ones the row was added with (`place`). With `tenu`, the element is
  // held there and read through its descriptor. `traitement`: a processing
  // pass, which changes the folder; a preview only reads and makes nothing there.
  Disque::Info lireEnPlace(const QString& elt, const platform::ItemPlace& place, bool& enPlace, bool traitement,
                           Disque::Tenu* tenu = nullptr);
  bool estEnPlace(const platform::ItemPlace& place, const Disque::Info& info, bool traitement) const;
  void fermerDossier();
  // How many rows from list position p on, up to n, are items of the folder last prepared.
  int rangeesDuDossier(int p, int n) const;
  bool apercu(const QString& elt, const QString& nom, bool doss, bool alias, bool verrouille, bool invisible,
              int row, const Disque::Info& info, const platform::FolderNames* noms = nullptr, int aVenir = 0);
  bool traiterLue(int p, bool traitement, const QString& elt, const Disque::Info& info, bool enPlace,
                  Disque::Tenu* tenu = nullptr);
  bool traiter(const QString& elt, bool doss, bool verrouille, int row, const ElementLu& lu);
  void suivreDescendants(const QString& ancien, const QString& nouveau);
  // Processing pass: the rows inside folders it renamed follow them a few at a
  // time (a folder of 100,000 items would hold the interface otherwise), and a
  // row before the pass reads it.
  void suivreEnAttente(int p);
  void avancerSuivis(size_t lot);
  bool redaterDossiers();

  LignesPasse& lignes_;
  SourceOptions source_;
  // While a pass runs the options cannot change: read once at its start.
  std::optional<OptionsRenommage> optionsPasse_;
  // Processing pass: its steps date or lock, so each row's item is held from its read on.
  bool tenir_ = false;
  // The items of the rows done, let go of together every few rows and at the end of each slice.
  std::vector<Disque::Tenu> tenus_;
  void garderTenu(Disque::Tenu&& tenu);
  void libererTenus();
  // Likewise while the list adds a batch of rows.
  std::optional<OptionsRenommage> optionsLot_;
  NomsDossiers nomsDossiers_;  // preview pass, or the list's adding: the folders' names, where read
  QHash<QString, QList<int>> enfants_;  // processing pass: folder -> rows of its items
  // Processing pass: the folders renamed whose rows are still to follow, as
  // "old path/" and "new path/", in the order of the renames.
  struct Suivi {
    QString avant, apres;
  };
  std::vector<Suivi> suivis_;
  std::vector<int> aSuivre_;  // rows still to follow, in the order they were found
  size_t prochainSuivi_ = 0;
  std::vector<int> attente_;  // per row: 1 + the first of suivis_ it waits for, or 0
  // Processing pass: the folders it gave a date, by path, with their row and
  // that date; a rename inside one changes its date, which is then set again
  // (and checked) at the end of the slice, through the folder's own row.
  struct DateDossier {
    int rangee = -1;
    qint64 dateMs = 0;
  };
  QHash<QString, DateDossier> datesDossiers_;
  QSet<QString> aRedater_;
  // Processing pass: the items renamed instead of a row's that did not go
  // back, where each stands, with the name it had.
  struct NonRemis {
    QString chemin, nom;
  };
  std::vector<NonRemis> nonRemis_;
  QString dernierDossier_;
  QByteArray dernierDossierEnc_;
  // The last folder, held open with what it was when opened: a row acts only
  // when that is its folder.
  platform::HeldFolder dossier_;
  // Where renameat2's flags are refused, the old name of the file renamed
  // last in that folder waits for the next one's (platform/WaitingAside.h);
  // released with the folder, and what could not go is said.
  platform::WaitingAside departs_;
  void libererDeparts();
  QStringList laisses_;
  // The whole lstat of the last row read, when it was read by name (ElementLu::vu).
  struct stat vu_ {};
  bool vuParNom_ = false;
  // Processing pass: what killed runs left in the folders it changes (a row
  // delete's item put aside, a probe, a move's steps), each folder cleared
  // once before its first row there, whatever its file system, and what is
  // left there.
  platform::FolderSweep balayage_;
};
