/*
 * Edits the extension table kept in the settings as three parallel lists of extension, type and
 * creator. The constructor builds the form anchored to its edges and sets up the list.
 * Event_Opening restores the saved frame, rows, sort order and column widths. Rows are added
 * through a file dialog or by dropping files, removed by selection, or reset to the defaults. "Ok"
 * runs ValidationTabExt over the rows as displayed, removes the same rows from the table as the
 * check does, and writes the result back to the settings. Each close, "Ok" or not, saves the sort,
 * widths and frame in Event_CancelClosing.
 */
#include "windows/WinExt.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>
#include <set>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PlaySound.h"
#include "platform/KeyState.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "util/Sounds.h"
#include "util/WindowFrame.h"
#include "widgets/AncrageForm.h"
#include "widgets/EchelleForme.h"
#include "widgets/BoutonSegment.h"
#include "widgets/Dialogs.h"
#include "widgets/FondRangees.h"
#include "widgets/VoileDrag.h"
#include "widgets/WindowHelpers.h"
#include "windows/PrefsCalc.h"
#include "windows/TabExtCalc.h"
#include "windows/ValidationTabExt.h"

namespace {

// The designed form size, which every anchored control is placed against.
constexpr QSize TailleDessin(260, 500);
// The frame used when CadreFenetre::verifier rejects the saved WExtPos.
constexpr CadreFenetre::Cadre CadreDefaut{500, 60, 280, 500};

// The main list's row shading, on this list's display rows.
class FondListe : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // An invalid colour leaves the style's own background.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = FondRangees::couleur(index.row(), FondRangees::sombre(option->palette));
    if (c.isValid()) option->backgroundBrush = c;
  }
};

// Display cell; `modifiable` false only removes the editable flag.
QTableWidgetItem* cellule(const QString& texte, bool modifiable) {
  auto* it = new QTableWidgetItem(texte);
  if (!modifiable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  return it;
}

}  // namespace

WinExt::WinExt(QWidget* parent)
    : FenetreModale(QStringLiteral("WinExt"), GardeOccupation | RefusFermetureTitre, parent) {
  // No close box: its own two buttons close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(Localisation::GrBoxExt());
  resize(TailleDessin);
  // 300 pixels is the smallest height allowed.
  setMinimumSize(260, 300);
  setMaximumSize(32000, 32000);
  creerControles();
  // The list's headers, columns and font are set before the form is scaled.
  ListBoxTabExt_Opening();
  EchelleForme::installer(this, ancrage_);  // the form grows to the desktop's font
  preparer();  // each opening is a new window: it opens as it is made
}

// Destroyed without its close (its owner went first): the busy flag still
// goes back as it was, with the base's busy state.
WinExt::~WinExt() = default;

// A stack window; it is destroyed when executer returns.
void WinExt::afficher(QWidget* parent) {
  WinExt w(parent);
  w.executer();
}

// --- Form ----------------------------------------------------------------------------

void WinExt::creerControles() {
  ancrage_ = new AncrageForm(this);
  using E = Qt::Edge;
  // Every placed control is anchored to the given edges relative to TailleDessin.
  auto placer = [this](QWidget* w, const char* nom, const QRect& r, Qt::Edges ancres) {
    w->setObjectName(QString::fromLatin1(nom));
    ancrage_->ancrer(w, r, ancres, TailleDessin);
  };
  auto bouton = [&](QPushButton*& b, const char* nom, const QString& texte, const QRect& r, Qt::Edges ancres,
                    const QString& bulle) {
    b = new QPushButton(texte, this);
    b->setAutoDefault(false);
    if (!bulle.isEmpty()) b->setToolTip(bulle);
    placer(b, nom, r, ancres);
  };

  ListBoxTabExt = new QTableWidget(0, TabExtCalc::NbColonnes, this);
  // Anchored on all four edges, the list is the one control that grows with the window.
  placer(ListBoxTabExt, "ListBoxTabExt", {20, 14, 220, 410}, E::LeftEdge | E::TopEdge | E::RightEdge | E::BottomEdge);
  bouton(PushButtValFerme, "PushButtValFerme", Localisation::Btn_Ok(), {140, 460, 100, 20},
         E::RightEdge | E::BottomEdge, Localisation::Btn_OkWinExt_HT());
  PushButtValFerme->setDefault(true);
  bouton(PushButtAnnuler, "PushButtAnnuler", Localisation::Btn_Annuler(), {28, 460, 100, 20},
         E::RightEdge | E::BottomEdge, {});
  CanvDrag = new VoileDrag(this);
  CanvDrag->setObjectName(QStringLiteral("CanvDrag"));
  // The drop veil is not anchored; AffCanvDrag sets its geometry on each drag.
  CanvDrag->setGeometry(50, 429, 20, 20);
  placer(findChild<QLabel*>(QStringLiteral("LabBlockUI")), "LabBlockUI", {0, 0, 16, 16}, E::LeftEdge | E::TopEdge);
  bouton(PushButtAddExt, "PushButtAddExt", QStringLiteral("+"), {214, 429, 26, 20}, E::RightEdge | E::BottomEdge,
         Localisation::Btn_AddFich_HT());
  bouton(PushButtDelExt, "PushButtDelExt", QStringLiteral("-"), {185, 429, 26, 20}, E::RightEdge | E::BottomEdge,
         Localisation::Btn_Del_HT());
  bouton(PushButtDefTab, "PushButtDefTab", QStringLiteral("☷"), {20, 429, 26, 20}, E::LeftEdge | E::BottomEdge,
         Localisation::Btn_DefTab_HT());

  setTabOrder(ListBoxTabExt, PushButtValFerme);
  setTabOrder(PushButtValFerme, PushButtAnnuler);
  setTabOrder(PushButtAnnuler, PushButtAddExt);
  setTabOrder(PushButtAddExt, PushButtDelExt);
  setTabOrder(PushButtDelExt, PushButtDefTab);

  connect(PushButtValFerme, &QPushButton::clicked, this, &WinExt::PushButtValFerme_Pressed);
  connect(PushButtAnnuler, &QPushButton::clicked, this, &WinExt::PushButtAnnuler_Pressed);
  connect(PushButtAddExt, &QPushButton::clicked, this, &WinExt::PushButtAddExt_Pressed);
  connect(PushButtDelExt, &QPushButton::clicked, this, &WinExt::PushButtDelExt_Pressed);
  connect(PushButtDefTab, &QPushButton::clicked, this, &WinExt::PushButtDefTab_Pressed);
  // Escape is Cancel; Return and Enter reach the default button "Ok" through QDialog.
  setBoutonEchap(PushButtAnnuler);
}

void WinExt::ListBoxTabExt_Opening() {
  QTableWidget* l = ListBoxTabExt;
  // The tab-separated header text is the same one ValidationTabExt uses in its dialogs.
  l->setHorizontalHeaderLabels(Localisation::ListBoxExtTitre().split(QLatin1Char('\t')));
  l->setSelectionBehavior(QAbstractItemView::SelectRows);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Any key typed on a cell starts editing it.
  l->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setShowGrid(false);
  l->setDragDropMode(QAbstractItemView::NoDragDrop);
  l->verticalHeader()->setVisible(false);
  // The delegate is parented to the list, which deletes it.
  l->setItemDelegate(new FondListe(l));
  QHeaderView* h = l->horizontalHeader();
  h->setMinimumSectionSize(TabExtCalc::LargeurMinColonne);
  h->setStretchLastSection(false);
  h->setSectionsMovable(false);
  // Column 0 takes the room the others leave ("*"); column 3 stays out of sight.
  h->setSectionResizeMode(0, QHeaderView::Stretch);
  h->setSectionResizeMode(1, QHeaderView::Interactive);
  h->setSectionResizeMode(2, QHeaderView::Interactive);
  // Column 3 holds only empty, read-only cells and is never shown.
  l->setColumnHidden(3, true);

  // The user's list font (index 0 keeps the design value).
  const PrefsCalc::PoliceListe police = PrefsCalc::policeListe(App::instance()->reglages().IndLstBxFont,
                                                               Fncts::TabFontNoms, Fncts::TabFontTailles,
                                                               Fncts::TabFontHauts);
  QFont f = l->font();
  if (!police.famille.isEmpty()) f.setFamily(police.famille);
  if (police.taille > 0) f.setPointSizeF(police.taille);
  l->setFont(f);
  // Row height is the font's height + 4 + the extra: with a 16-pixel font and no extra that is 20,
  // and never below 1.
  l->verticalHeader()->setDefaultSectionSize(std::max(1, QFontMetrics(f).height() + 4 + police.hauteurEnPlus));
}

// --- Opening and closing -------------------------------------------------------------

// Busy from here on (the base's quiet busy state: the menus follow when they
// next open).
void WinExt::Event_Opening() {
  AppReglages& r = App::instance()->reglages();
  const QScreen* ecran = QGuiApplication::screens().value(0);
  const QRect geo = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
  // The saved frame is checked against the minimum size and the first screen; if it fails,
  // CadreDefaut is used. The result is written back to the settings.
  r.WExtPos = CadreFenetre::verifier(r.WExtPos, minimumSize(), geo, CadreDefaut);
  setGeometry(r.WExtPos[0], r.WExtPos[1], r.WExtPos[2], r.WExtPos[3]);

  // Marks the main window's toggle as selected while the editor is open.
  selectionnerSegment(true);
  AfficherTabExt(r.TabExt, r.TabType, r.TabCreat);
  // Kept so that Alt with the shortcut key on "+" can bring the design widths back.
  DefLargeColListTabExt = QString::fromLatin1(TabExtCalc::LargeursDessin);
  // With no saved widths, the design widths are saved.
  if (r.LargeColListTabExt.isEmpty()) r.LargeColListTabExt = DefLargeColListTabExt;
  // The list may not have its final width yet; showEvent applies the widths once more.
  appliquerLargeurs(r.LargeColListTabExt);

  // File drops of any kind, on the list.
  ListBoxTabExt->setAcceptDrops(true);
  ListBoxTabExt->viewport()->setAcceptDrops(true);
  // Drag and drop events reach the viewport, not the table, so the viewport is the object
  // filtered.
  ListBoxTabExt->viewport()->installEventFilter(this);
}

void WinExt::showEvent(QShowEvent* event) {
  FenetreModale::showEvent(event);
  // The list has its real width now: the width text's "*" can be shared out.
  if (!largeursAppliquees_) {
    largeursAppliquees_ = true;
    appliquerLargeurs(App::instance()->reglages().LargeColListTabExt);
  }
}

bool WinExt::Event_CancelClosing() {
  // Refused until "Ok" or "Annuler" decide; the application's quit closes it
  // as "Annuler" does.
  if (FenetreModale::Event_CancelClosing()) return true;
  AppReglages& r = App::instance()->reglages();
  const QHeaderView* h = ListBoxTabExt->horizontalHeader();
  // -1 when no column is sorted.
  const int colonne = h->isSortIndicatorShown() ? h->sortIndicatorSection() : -1;
  r.ColTriListTabExt = TabExtCalc::colonneTriBornee(colonne);
  // Ascending is saved only when the shown column passed the bound unchanged; a column that
  // colonneTriBornee replaced is saved as descending.
  r.SortTriListTabExt = colonne == r.ColTriListTabExt && h->sortIndicatorOrder() == Qt::AscendingOrder;
  r.LargeColListTabExt = texteLargeursActuelles();
  // Restored first, so the saved frame is the normal one and not the minimized one.
  if (isMinimized()) showNormal();
  const QRect g = geometry();
  // Each value is clamped into qint16: 40000 is saved as 32767.
  auto court = [](int v) { return qint16(std::clamp(v, -32768, 32767)); };
  r.WExtPos = {court(g.x()), court(g.y()), court(g.width()), court(g.height())};
  // Clears the main window's toggle on every close.
  selectionnerSegment(false);
  Fncts::WAcrashWinClose(this);
  return false;
}

void WinExt::selectionnerSegment(bool selectionne) {
  // The main window's "☰" toggle shows that the editor is open.
  QWidget* principale = App::instance()->fenetre(QStringLiteral("WinMain"));
  auto* b = principale ? principale->findChild<BoutonSegment*>(QStringLiteral("SegButtListExt")) : nullptr;
  // Set only when it differs from the wanted state.
  if (b && b->segmentSelectionne() != selectionne) b->setSegmentSelectionne(selectionne);
}

// --- The list ----------------------------------------------------------------------------

void WinExt::AfficherTabExt(const QStringList& ext, const QStringList& type, const QStringList& creat) {
  const QList<LigneExt> lignes = TabExtCalc::lignesDepuisTable(ext, type, creat);
  // Filled with sorting off: a sorted list would move a row between two of
  // its cells, and the codes would land in another row.
  ListBoxTabExt->setSortingEnabled(false);
  // Emptied first, so a reset drops every old row.
  ListBoxTabExt->setRowCount(0);
  ListBoxTabExt->setRowCount(int(lignes.size()));
  for (int i = 0; i < lignes.size(); ++i) {
    ListBoxTabExt->setItem(i, 0, cellule(lignes.at(i).ext, true));
    ListBoxTabExt->setItem(i, 1, cellule(lignes.at(i).type, true));
    ListBoxTabExt->setItem(i, 2, cellule(lignes.at(i).creat, true));
    ListBoxTabExt->setItem(i, 3, cellule(QString(), false));
  }
  // Then sorted once, as saved.
  AppReglages& r = App::instance()->reglages();
  // Out-of-range saved columns are corrected in the settings too.
  r.ColTriListTabExt = TabExtCalc::colonneTriBornee(r.ColTriListTabExt);
  ListBoxTabExt->horizontalHeader()->setSortIndicator(
      r.ColTriListTabExt, r.SortTriListTabExt ? Qt::AscendingOrder : Qt::DescendingOrder);
  // Turning sorting back on sorts the rows once by the indicator.
  ListBoxTabExt->setSortingEnabled(true);
}

QList<LigneExt> WinExt::lignesAffichees() const {
  QList<LigneExt> lignes;
  lignes.reserve(ListBoxTabExt->rowCount());
  // A missing cell reads as an empty text.
  auto texte = [this](int r, int c) {
    const QTableWidgetItem* it = ListBoxTabExt->item(r, c);
    return it ? it->text() : QString();
  };
  // Rows are read in displayed order, the order ValidationTabExt's returned indices refer to.
  for (int r = 0; r < ListBoxTabExt->rowCount(); ++r) lignes.append({texte(r, 0), texte(r, 1), texte(r, 2)});
  return lignes;
}

void WinExt::ajouterLigne(const LigneExt& ligne, bool editer) {
  // The whole row first, then the sort puts it in its place.
  ListBoxTabExt->setSortingEnabled(false);
  const int r = ListBoxTabExt->rowCount();
  // Appended at the bottom while sorting is off.
  ListBoxTabExt->insertRow(r);
  auto* ext = cellule(ligne.ext, true);
  ListBoxTabExt->setItem(r, 0, ext);
  ListBoxTabExt->setItem(r, 1, cellule(ligne.type, true));
  ListBoxTabExt->setItem(r, 2, cellule(ligne.creat, true));
  ListBoxTabExt->setItem(r, 3, cellule(QString(), false));
  ListBoxTabExt->setSortingEnabled(true);
  // ext->row() is read after the sort, so it gives the row's new place.
  if (editer) editerCellule(ext->row(), 0);
}

void WinExt::editerCellule(int rangee, int colonne) {
  QTableWidgetItem* it = ListBoxTabExt->item(rangee, colonne);
  // An index with no cell, such as ligneAEditer's -1, does nothing.
  if (!it) return;
  ListBoxTabExt->setCurrentItem(it);
  ListBoxTabExt->scrollToItem(it);
  ListBoxTabExt->setFocus();
  ListBoxTabExt->editItem(it);
}

void WinExt::AddLigne(const QString& item) {
  QString chemin = item;
  // An empty item opens the file dialog, and cancelling it adds nothing.
  if (chemin.isEmpty()) {
    const FileType* tous = FileTypes::Any();
    chemin = Fncts::MyDialogLoad(App::instance()->reglages().DerEltSelect, Localisation::Txt_SelectFichier(),
                                 tous ? tous->dialogFilter() : QString(), nullptr, true);
    if (chemin.isEmpty()) return;
  }
  ajouterLigne(TabExtCalc::ligneDepuisElement(chemin), true);
}

void WinExt::appliquerLargeurs(const QString& texte) {
  const QScrollBar* barre = ListBoxTabExt->verticalScrollBar();
  // The room for the columns: the list's width less both frame edges and the vertical scroll bar,
  // which is always shown.
  const int disponible = ListBoxTabExt->width() - 2 * ListBoxTabExt->frameWidth() -
                         (barre ? barre->sizeHint().width() : 0);
  auto largeurs = TabExtCalc::largeursColonnes(texte, disponible);
  // A width text that largeursColonnes cannot read falls back to the design widths.
  if (!largeurs) largeurs = TabExtCalc::largeursColonnes(QString::fromLatin1(TabExtCalc::LargeursDessin), disponible);
  // Column 0 stretches over what columns 1 and 2 leave.
  ListBoxTabExt->horizontalHeader()->resizeSection(1, largeurs->at(1));
  ListBoxTabExt->horizontalHeader()->resizeSection(2, largeurs->at(2));
}

QString WinExt::texteLargeursActuelles() const {
  const QHeaderView* h = ListBoxTabExt->horizontalHeader();
  // The hidden column 3 is saved with a width of 0.
  return TabExtCalc::texteLargeurs({h->sectionSize(0), h->sectionSize(1), h->sectionSize(2), 0});
}

// --- Buttons -----------------------------------------------------------------------------

void WinExt::PushButtAddExt_Pressed() {
  // Alt with the shortcut key resets the column widths instead of adding a row.
  if (platform::altKeyDown() && Fncts::KbAsyncShCutKey()) {
    appliquerLargeurs(DefLargeColListTabExt);
    return;
  }
  AddLigne(QString());
}

void WinExt::PushButtDelExt_Pressed() {
  // selectedIndexes gives one index per cell, so the set keeps each row once, in ascending order.
  std::set<int> rangees;
  for (const QModelIndex& ix : ListBoxTabExt->selectionModel()->selectedIndexes()) rangees.insert(ix.row());
  const TabExtCalc::Suppression s =
      TabExtCalc::suppressionSelection(QList<int>(rangees.begin(), rangees.end()), ListBoxTabExt->rowCount());
  // A selection that leaves nothing to remove only beeps.
  if (s.retirees.isEmpty()) {
    Fncts::BeepNbT(1);
    return;
  }
  // Rows are removed in the order suppressionSelection gives them.
  for (int r : s.retirees) ListBoxTabExt->removeRow(r);
  Fncts::PlayT(QStringLiteral("Whit"), false);
  ListBoxTabExt->clearSelection();
  // The row to select after the removal, if suppressionSelection names one.
  if (s.aSelectionner >= 0) ListBoxTabExt->selectRow(s.aSelectionner);
}

void WinExt::PushButtDefTab_Pressed() {
  const DialogueDecrit d = TabExtCalc::dialogueReset();
  Fncts::BeepNbT(d.bips);
  // Only Action resets the list; the settings change only when "Ok" is pressed.
  if (Fncts::MyDialogBox(d.message, d.explication, d.action, d.annuler, d.alterne, d.genre, nullptr, true) ==
      Fncts::Reponse::Action)
    AfficherTabExt(App::RetDefTabExt(0), App::RetDefTabExt(1), App::RetDefTabExt(2));
}

// Settings other than the layout that Event_CancelClosing saves stay as they were.
void WinExt::PushButtAnnuler_Pressed() { fermer(QDialog::Rejected); }

void WinExt::PushButtValFerme_Pressed() {
  // A cell being edited counts as typed.
  if (QWidget* f = QApplication::focusWidget(); f && ListBoxTabExt->isAncestorOf(f)) PushButtValFerme->setFocus();
  ValidationTabExt v(lignesAffichees());
  // Each dialog is shown with its beeps, and each answer is fed back until the check stops.
  while (v.etat() == ValidationTabExt::Etat::Dialogue) {
    const DialogueDecrit& d = v.dialogue();
    Fncts::BeepNbT(d.bips);
    const int retiree =
        v.repondre(Fncts::MyDialogBox(d.message, d.explication, d.action, d.annuler, d.alterne, d.genre, nullptr, true));
    // The same removal on the table keeps it in step with v.lignes().
    if (retiree >= 0) ListBoxTabExt->removeRow(retiree);
  }
  if (v.etat() == ValidationTabExt::Etat::Edition) {
    // Edits the type column of the row that the check stopped on.
    editerCellule(v.ligneAEditer(), 1);
    return;
  }
  AppReglages& r = App::instance()->reglages();
  // The checked rows replace the three lists in the settings.
  TabExtCalc::ecrireTable(v.lignes(), r.TabExt, r.TabType, r.TabCreat);
  fermer(QDialog::Accepted);
}

// --- Drops ---------------------------------------------------------------------------------

void WinExt::AffCanvDrag(int left, int top, int width, int height) {
  // A negative size hides the veil and parks it 30 pixels right of "☷". At design size that is 20
  // + 30 = 50, where it was created.
  if (width < 0 || height < 0) {
    CanvDrag->setVisible(false);
    CanvDrag->update();
    CanvDrag->setGeometry(PushButtDefTab->x() + 30, PushButtDefTab->y(), 20, 20);
    return;
  }
  CanvDrag->setGeometry(left, top, width, height);
  CanvDrag->raise();
  CanvDrag->setVisible(true);
}

void WinExt::ListBoxTabExt_DropObject(const QStringList& chemins) {
  AffCanvDrag(0, 0, -1, -1);
  const TabExtCalc::Depot d = TabExtCalc::lignesDeposees(chemins);
  // Only the last row added is opened for editing.
  for (int i = 0; i < d.lignes.size(); ++i) ajouterLigne(d.lignes.at(i), i == d.lignes.size() - 1);
  // Dropped items that gave no row cost one beep in all.
  if (d.ignores > 0) Fncts::BeepNbT(1);
}

bool WinExt::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ListBoxTabExt->viewport()) return FenetreModale::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      // Returning false passes drags without URLs on to the view.
      if (!e->mimeData() || !e->mimeData()->hasUrls()) return false;
      const QRect r = ListBoxTabExt->geometry();
      AffCanvDrag(r.x(), r.y(), r.width(), r.height());
      e->acceptProposedAction();
      // Returning true keeps the view's own drag handling out.
      return true;
    }
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!e->mimeData() || !e->mimeData()->hasUrls()) return false;
      e->acceptProposedAction();
      return true;
    }
    case QEvent::DragLeave:
      // A drag leaving the list hides the veil.
      AffCanvDrag(0, 0, -1, -1);
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!e->mimeData() || !e->mimeData()->hasUrls()) return false;
      e->acceptProposedAction();
      // Something that is not a file-system item counts as an empty path.
      QStringList chemins;
      // Keeps one entry per URL, so lignesDeposees can count the non-file entries as ignored.
      for (const QUrl& u : e->mimeData()->urls()) chemins.append(u.isLocalFile() ? u.toLocalFile() : QString());
      ListBoxTabExt_DropObject(chemins);
      return true;
    }
    default:
      return false;
  }
}
