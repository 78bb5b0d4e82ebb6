/*
 * Keeps the cleaner's rows as a list of Ligne and serves them to item views in two columns: the
 * tick as check state and the name in its displayed form. Edits typed in a cell pass through the
 * cell rule, while setItemData, used when rows are dragged, stores values as given. Each
 * insertion, removal and move is wrapped in the model's begin/end notifications, and FaireTabList
 * is where the rows and the program's two arrays are exchanged.
 */
#include "tools/cldoss/ModeleNomsNettoyage.h"

#include "util/Sounds.h"

using NomsNettoyage::Ligne;

ModeleNomsNettoyage::ModeleNomsNettoyage(QObject* parent) : QAbstractTableModel(parent) {}

int ModeleNomsNettoyage::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleNomsNettoyage::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ModeleNomsNettoyage::data(const QModelIndex& index, int role) const {
  // IndexIsValid also checks that the row and column lie within this model, so lignes_.at stays in
  // range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const Ligne& l = lignes_.at(index.row());
  if (index.column() == ColCoche && role == Qt::CheckStateRole) return l.coche ? Qt::Checked : Qt::Unchecked;
  // EditRole gives the same displayed text, so an editor opens on "Icon␍" rather than on a line
  // break.
  if (index.column() == ColNom && (role == Qt::DisplayRole || role == Qt::EditRole))
    return NomsNettoyage::formeAffichee(l.nom);
  return {};
}

bool ModeleNomsNettoyage::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  Ligne& l = lignes_[index.row()];
  if (index.column() == ColCoche && role == Qt::CheckStateRole) {
    l.coche = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  if (index.column() == ColNom && (role == Qt::EditRole || role == Qt::DisplayRole)) {
    // The editor's text is turned back to internal form first, so "Icon␍" becomes the built-in
    // name before the rule; for example "a" TAB "b" becomes "ab" with one beep.
    const NomsNettoyage::Cellule c = NomsNettoyage::regleCellule(NomsNettoyage::formeInterne(value.toString()));
    if (c.bip) Fncts::BeepNbT(1);
    l.nom = c.texte;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
  }
  return false;
}

bool ModeleNomsNettoyage::setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  Ligne& l = lignes_[index.row()];
  if (index.column() == ColCoche && roles.contains(Qt::CheckStateRole)) {
    l.coche = roles.value(Qt::CheckStateRole).toInt() == Qt::Checked;
  } else if (index.column() == ColNom && (roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole))) {
    // EditRole is preferred when both roles are present; only formeInterne applies, so a TAB in a
    // dropped name is kept.
    l.nom = NomsNettoyage::formeInterne(
        roles.value(roles.contains(Qt::EditRole) ? Qt::EditRole : Qt::DisplayRole).toString());
  } else {
    return false;
  }
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags ModeleNomsNettoyage::flags(const QModelIndex& index) const {
  // Rows are dropped between rows only: a drop on a row would overwrite it.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  f |= index.column() == ColCoche ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return f;
}

bool ModeleNomsNettoyage::insertRows(int row, int count, const QModelIndex& parent) {
  // A row equal to the size appends; a count below 1 is refused, so no empty range is announced.
  if (parent.isValid() || row < 0 || row > lignes_.size() || count < 1) return false;
  beginInsertRows(parent, row, row + count - 1);
  lignes_.insert(row, count, Ligne{});
  endInsertRows();
  return true;
}

bool ModeleNomsNettoyage::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count < 1 || row + count > lignes_.size()) return false;
  beginRemoveRows(parent, row, row + count - 1);
  lignes_.remove(row, count);
  endRemoveRows();
  return true;
}

bool ModeleNomsNettoyage::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                   const QModelIndex& destinationParent, int destinationChild) {
  if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
      sourceRow + count > lignes_.size() || destinationChild < 0 || destinationChild > lignes_.size())
    return false;
  // beginMoveRows refuses a destination from sourceRow to sourceRow + count, for example rows 2–3
  // moved to 2, 3 or 4; nothing then changes.
  if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild)) return false;
  const QList<Ligne> bloc = lignes_.mid(sourceRow, count);
  lignes_.remove(sourceRow, count);
  // destinationChild counts rows before the removal: row 1 moved before row 4 lands at 3 once the
  // block is taken out, while a target above the block is unchanged.
  const int cible = destinationChild > sourceRow ? destinationChild - count : destinationChild;
  for (int i = 0; i < count; ++i) lignes_.insert(cible + i, bloc.at(i));
  endMoveRows();
  return true;
}

Qt::DropActions ModeleNomsNettoyage::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions ModeleNomsNettoyage::supportedDragActions() const { return Qt::MoveAction; }

void ModeleNomsNettoyage::remplir(const QList<Ligne>& lignes) {
  beginResetModel();
  lignes_ = lignes;
  endResetModel();
}

QModelIndex ModeleNomsNettoyage::ajouter() {
  const int r = int(lignes_.size());
  beginInsertRows({}, r, r);
  // The new row is ticked with an empty name; a rebuild by FaireTabList with -2 drops it if it is
  // still empty.
  lignes_.append(Ligne{QString(), true});
  endInsertRows();
  return index(r, ColNom);
}

NomsNettoyage::Suppression ModeleNomsNettoyage::supprimer(const QList<int>& lignesChoisies) {
  const NomsNettoyage::Suppression s = NomsNettoyage::regleSupprimer(lignes_, lignesChoisies);
  // The rows come from the highest down, so each removal leaves the lower rows' numbers unchanged.
  for (const int r : s.lignesRetirees) removeRows(r, 1);
  return s;
}

int ModeleNomsNettoyage::FaireTabList(int Fin_iNbre, bool DrapRemplir, QStringList& txt, QList<bool>& drp) {
  // The rows are read only when Fin_iNbre is -2; otherwise the arrays alone are used.
  const int dernier = NomsNettoyage::FaireTabList(Fin_iNbre, txt, drp, Fin_iNbre == -2 ? lignes_ : QList<Ligne>{});
  if (DrapRemplir) {
    QList<Ligne> nouvelles;
    nouvelles.reserve(txt.size());
    for (qsizetype i = 0; i < txt.size(); ++i) nouvelles.append(Ligne{txt.at(i), drp.at(i)});
    remplir(nouvelles);
  }
  return dernier;
}
