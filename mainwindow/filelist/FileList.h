#pragma once
// The main list of WinMain: its rows and element arrays, the drop run that
// expands queued elements on a worker thread, the ways elements enter the list,
// the row commands, the clipboard copy and the cell clicks.
//
// WinMain constructs one FileList with itself as `winMain`, then calls
// attacherVue(ListBoxFich). The option controls (CheckBoxAliasOrg,
// CheckBoxContDoss, CheckBoxListSsDoss, CheckBoxListInvis, TextFieldNivSsDoss),
// the buttons (PushButtAddFich, PushButtAddDoss, PushButtReordNoList,
// PushButtPressPapList, PushButtDelElt, PushButtDelList, LabPopArwDelList),
// ProgWheelTt and CanvDrag are found under `winMain` by objectName.

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "jobs/Arrivage.h"
#include "jobs/Tranches.h"
#include "jobs/Travail.h"
#include "mainwindow/filelist/DropWalk.h"
#include "mainwindow/filelist/EnsembleTextes.h"
#include "mainwindow/filelist/FileListHooks.h"
#include "mainwindow/filelist/FileListModel.h"
#include "platform/ItemIdentity.h"
#include "widgets/SessionTravail.h"

class QMenu;

class QWidget;

class FileList : public QObject, private TravailEnTranches {
  Q_OBJECT
 public:
  explicit FileList(QWidget* winMain);
  ~FileList() override;

  FileListHooks hooks;

  // Sets the model on the list, configures its columns, drops and clicks,
  // and connects the list's buttons found under winMain.
  void attacherVue(QTableView* listBoxFich);
  QTableView* vue() const { return vue_; }
  FileListModel* modele() const { return modele_; }

  // --- Rows and elements -----------------------------------------------------
  // The list keeps, for the row numbered n, its element's native path and its
  // display path (the duplicate key) at entry n-1; a removed row leaves "".
  const std::vector<QString>& elts() const { return TabElts; }
  const std::vector<QString>& upathElts() const { return TabUpathElts; }
  quint32 noElt() const { return NoElt; }  // elements added since the list was emptied
  // The rows show the result of a processing pass.
  bool drapTraitFich() const { return DrapTraitFich; }
  void setDrapTraitFich(bool v) { DrapTraitFich = v; }
  // The clear mode: 0 on demand only, 1 after each processing pass.
  qint16 memButDelList() const { return MemButDelList; }
  void setMemButDelList(qint16 mode) { MemButDelList = mode; }
  static constexpr const char* DefLargeColListFich = "40,*,40,25%,60,140,20,0,0,0";

  // Adds one element (native path) as a new row, or refuses it as a duplicate.
  // A path already listed whose row no longer holds the item now there is no
  // duplicate: that row takes the item, in its place in the list.
  void AddElt(const QString& elt, bool doss, bool alias);
  // Empties the arrays and, with True, the rows (sorting back on column 0 ascending).
  void ResetListe(bool clearRows);
  // Display order index of the row numbered n, or -1.
  int indexDeNo(quint32 n) const;
  // Removes rows by display index, blanking their array entries (element operations use it).
  void SupprimerRangees(const std::vector<int>& indexes);
  // After a rename on disk: the element of a display row follows it to its new
  // path (the row's path column is the caller's), and the duplicate key moves with it.
  void suivreRenommage(int row, const QString& nouveauChemin);
  // The same when the caller knows whether the element is a folder (no disk read).
  void suivreRenommage(int row, const QString& nouveauChemin, bool dossier);
  // The item of a display row is now known by `item` (a rename by a link on
  // a file system whose names own their numbers) and seen as `vu` (its date
  // set by a pass); either unknown: as it was. Its folder is unchanged.
  void suivreElement(int row, const platform::ItemIdentity& item, const platform::ItemLook& vu);
  // Where the element of a display row stood when it was added: its item,
  // its folder and what was seen of the item (unknown when removed or out of
  // range). A rename by the program keeps them, but on a file system that
  // gives each name its own number, and a pass's date (suivreElement).
  platform::ItemPlace placeDeRangee(int row) const {
    if (row < 0 || row >= modele_->nbRangees()) return {};
    const quint32 n = modele_->rangee(row).no;
    return n == 0 || n > TabPlaces.size() ? platform::ItemPlace() : TabPlaces[n - 1];
  }
  // The element (native path) of a display row ("" when removed or out of range).
  QString eltDeRangee(int row) const {
    if (row < 0 || row >= modele_->nbRangees()) return {};
    const quint32 n = modele_->rangee(row).no;
    return n == 0 || n > TabElts.size() ? QString() : TabElts[n - 1];
  }
  // Whether a row's element is still in place: the item added is found at its
  // path, and its display path equals column 1.
  bool rangeeEnPlace(int row) const;
  // Display indexes of the selected rows, ascending.
  std::vector<int> rangeesSelectionnees() const;
  // Removes rows by display index, selects the row after the highest removed
  // (or the last row), and empties the arrays when no row is left.
  void retirerRangees(std::vector<int> indexes);

  // --- Drop run ---------------------------------------------------------------
  // Elements waiting for a drop run ("" stands for one that could not be taken).
  const std::vector<QString>& eltsEnAttente() const { return EltsDrop; }
  void viderEltsEnAttente() { EltsDrop.clear(); }
  // The last run refused a duplicate, an alias without target, or failed on an element.
  bool erreurDoublon() const { return ThErrDbl; }
  // Launches the drop worker on the queue (the interface is already busy).
  void L_ThreadDropElts();
  bool dropEnCours() const;  // a drop run is between its launch and its close

  // --- The main list's busy spell -------------------------------------------------
  // One session from the entry of elements (or the first pass) to the end of
  // the last job it leads to: a pass hands it on to the drop run that follows.
  // occuper() starts it, or applies it again for the next job of the spell.
  void occuper();
  // Idle again: the session ends (one is taken over first if the interface
  // was left busy without one).
  void liberer();
  // The spell is on.
  bool occupee() const { return session_.has_value(); }
  // The window goes while a job of the list runs: no job of the list is left
  // registered, and the interface is freed.
  void interrompre();
  // The order an idle list shows, at the end of a pass or a drop run while
  // its session still holds the interface.
  void trierFinTravail();
  qint64 trancheMaxNs() const;  // longest slice of the rows so far (a measure)

  // --- Element entry ------------------------------------------------------------
  // Drop of URLs on the list (what a QDropEvent carries).
  void ListBoxFich_DropObject(const QList<QUrl>& urls);
  // Add-file / add-folder actions: given an empty path, ask for one in a dialog.
  void ActButtAddFich(const QString& item = {});
  void ActButtAddDoss(const QString& item = {});
  // Documents handed over by the system (a batch): refused with a beep while a job
  // runs; otherwise queued and handed to a drop run. `collecte`: the busy spell
  // of their gathering, which the run carries on.
  void OuvrirDocuments(const QStringList& chemins, std::optional<SessionTravail> collecte = {});
  void AffCanvDrag(int left, int top, int width, int height);

  // --- Row commands ---------------------------------------------------------------
  void PushButtDelElt_Pressed();
  void PushButtDelList_Pressed();
  void PushButtReordNoList_Pressed();
  // The clear-mode menu (two checkable items tagged 0 and 1).
  QMenu* PushButtDelList_ConstructContextualMenu(QWidget* parent);
  void PushButtDelList_ContextualMenuItemSelected(int tag);
  // Column widths in the "40,*,40,25%,..." form: "*" columns share what is left and "25%" is a
  // quarter of the list's width, both following its resizes; a column the user drags keeps its width.
  void appliquerLargeurs(const QString& largeurs);
  QString largeursColonnes() const;

  // --- Clipboard and cell clicks ----------------------------------------------------
  void PushButtPressPapList_Pressed(bool contextuel = false);
  bool ListBoxFich_CellPressed(int row, int column, bool contextuel);
  // The text of the copy button for the current selection and key mode ("" = nothing to copy).
  QString texteCopieListe(int mode) const;
  static int modeCopie(Qt::KeyboardModifiers keys, bool contextuel);

  // The veil's drawing, shared with the other windows' drop veils.
  static void CanvDrag_Paint(class QPainter& p, const class QRect& r);

 signals:
  // Emitted at the end of each drop run, after the report.
  void dropRunTermine();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  std::vector<QString> TabElts;       // the element's native path, by row number - 1
  std::vector<QString> TabUpathElts;  // its display path: the duplicate key
  std::vector<platform::ItemPlace> TabPlaces;  // its item and folder as added
  quint32 NoElt = 0;
  bool DrapTraitFich = false;
  qint16 MemButDelList = 0;
  std::vector<QString> EltsDrop;      // the queue of the next drop run
  // The run's queued elements by folder: the rows of each folder still to come
  // from elements named by themselves (a file manager hands over thousands).
  QHash<QString, int> nommesParDossier_;
  bool ThErrGen = false, ThErrDbl = false, ThErrAlias = false;

  // What the drop worker is given; it hands its elements over as it finds them.
  struct EntreeDrop {
    std::vector<QString> queue;
    DropOptions opts;
    std::shared_ptr<Arrivage<DropElement>> arrivage;
  };
  // The slices that move the worker's results into rows, while the worker still runs.
  int nombreElements() override;
  bool elementsAVenir() override;
  void traiterElement(int i) override;
  void debutTranche() override;
  void finTranche() override;
  void finTravail() override;

  void prendreArrivees();  // the worker's elements handed over so far, after those taken before
  void ajouter(DropElement&& e);
  // The listed row `no` of the same path takes the item now at `chemin`, when
  // its own item is no longer there: its display index, or -1 (a duplicate).
  int renouveler(quint32 no, const QString& chemin, const platform::ItemPlace& place);
  // A path too long for the system is refused as an element not processed.
  bool refuserHorsLimite(const QString& chemin);
  // The row's display path leaves the duplicate test, unless another row holds it.
  void retirerCle(quint32 no);
  void ajouterChoisi(const QString& item, bool dossier);
  void threadFini();
  void fermerRun();
  void passerLaMain(bool regleEntreeVide);
  void rendreOccupe();
  QString entreeDepuisChemin(const QString& chemin, bool* refuse) const;
  DropOptions lireOptions() const;
  bool aliasOrgCoche() const;
  bool traitEnCours() const;
  void setTraitEnCours(bool v);
  void beep(int n = 1);
  void jouer(const QString& son);
  void dialogue(const QString& message, const QString& explication = {});
  // Opens or closes a batch of new rows: one model notification, options read once.
  void lot(bool debut);
  void msgInterne(const QString& texte);
  void msgBox(const QString& message);
  QWidget* enfant(const char* nom) const;
  QWidget* voile();
  void appliquerSpec();
  int largeurContenu(int col) const;  // the width that shows a column's widest value; 0: any
  void mesurerExtensions();           // the extensions' widths in the list's font
  void nombreRangeesChange();
  void sectionRedimensionnee(int col, int largeur);
  void afficherRoue(bool v);
  qint64 ticks() const;

  QWidget* win_;
  QPointer<QTableView> vue_;
  // The view and its viewport as plain objects, for the event filter: their
  // last events come while the view is being destroyed, no longer a QTableView.
  QPointer<QObject> vueFiltree_;
  QPointer<QObject> viewportFiltre_;
  FileListModel* modele_;
  EnsembleTextes indexUpath_;  // display paths of the elements in the list: the duplicate test
  Travail<EntreeDrop, DropRunResult>* drop_;  // the drop worker ("ThreadDropElts")
  Tranches* tranches_;                        // its results into rows ("TimerDropElts")
  // Results of the worker (with their flags) taken so far and not yet all handled; the first
  // is the run's element number baseThTabFichs_.
  std::vector<DropElement> ThTabFichs;
  size_t baseThTabFichs_ = 0;
  std::shared_ptr<Arrivage<DropElement>> arrivage_;  // the worker's hand-over
  bool marcheEnCours_ = false;                       // the worker still finds elements
  bool aliasOrgTranche_ = false;              // CheckBoxAliasOrg, read once per slice
  bool runActif_ = false;
  bool lotOuvert_ = false;
  std::optional<SessionTravail> session_;  // the main list's busy spell
  QString derEltSelect_;
  QPointer<QWidget> canvDrag_;
  QStringList specLargeurs_;
  int chiffresNo_ = 1;  // digits of the largest row number when the widths were applied
  bool applique_ = false;
};
