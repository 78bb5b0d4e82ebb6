#include "tools/OccupationOutils.h"

#include <QRadioButton>
#include <QWidget>

#include "texts/Localisation.h"

namespace {
QWidget* ctl(QWidget& win, const char* name) { return win.findChild<QWidget*>(QString::fromLatin1(name)); }
void setEn(QWidget& win, const char* name, bool on) {
  if (QWidget* w = ctl(win, name)) w->setEnabled(on);
}
bool coche(QWidget& win, const char* name) {
  QWidget* w = ctl(win, name);
  return w && w->property("checked").toBool();
}
// Selected index of a radio group: its "selectedIndex" property, or the index
// of its checked radio button.
int indexRadio(QWidget& win, const char* name) {
  QWidget* w = ctl(win, name);
  if (!w) return -1;
  const QVariant v = w->property("selectedIndex");
  if (v.isValid()) return v.toInt();
  const auto buttons = w->findChildren<QRadioButton*>();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}
void setCaption(QWidget& win, const char* name, const QString& text) {
  if (QWidget* w = ctl(win, name)) w->setProperty("text", text);
}
// Every member of a control set ("ChBoxRd" members are named ChBoxRd...).
void setEnSet(QWidget& win, const char* prefix, bool on) {
  const QString p = QString::fromLatin1(prefix);
  for (QWidget* w : win.findChildren<QWidget*>())
    if (w->objectName().startsWith(p)) w->setEnabled(on);
}
}  // namespace

namespace OccupationOutils {

void nettoyeur(QWidget& cl, bool D) {
  for (const char* n : {"PushButtClDoss", "PushButtAdd", "PushButtSupp", "ListboxNoms", "CheckBoxConfSupp"})
    setEn(cl, n, D);
  setCaption(cl, "PushButtNettoyer", D ? Localisation::Btn_Nettoyer() : Localisation::Btn_Arreter());
}

void alias(QWidget& al, bool D) {
  setEn(al, "PushButtAlDoss", D);
  setEn(al, "RadGrpAlias", D);
  setEn(al, "CheckBoxVrifExtLnk", D && indexRadio(al, "RadGrpAlias") == 0);
  setEn(al, "CheckBoxConfAlias", D && indexRadio(al, "RadGrpAlias") == 1);
  setCaption(al, "PushButtTraitAlias", D ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}

void permissions(QWidget& bm, bool D) {
  for (const char* n : {"PushButtBmFich", "PushButtBmDoss", "PopMenuUser", "PopMenuGroup"}) setEn(bm, n, D);
  for (const char* n : {"ChBoxRd", "ChBoxWr", "ChBoxXc"}) setEnSet(bm, n, D);
  setEn(bm, "PushButtPasUGrwx", D);
  const bool Z = D && bm.property("DpEltPermDoss").toBool();
  setEn(bm, "CheckBoxSsRep", Z);
  setEn(bm, "CheckBoxDeVerr", Z && coche(bm, "CheckBoxSsRep"));
  for (const char* n : {"CheckBoxEffACL", "CheckBoxEffXattrs", "CheckBoxPressPap"}) setEn(bm, n, D);
  setCaption(bm, "PushButtTrait", D ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}

}  // namespace OccupationOutils
