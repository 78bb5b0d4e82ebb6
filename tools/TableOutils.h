#pragma once
// The tool windows of the program, one row each, in the order of their
// toggles and Window menu entries. A new tool window adds its row here.

#include <QList>

#include "app/OutilFenetre.h"

namespace TableOutils {
const QList<OutilFenetre>& lignes();
const OutilFenetre* parNom(const QString& nom);
}  // namespace TableOutils
