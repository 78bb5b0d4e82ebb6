#pragma once
// What the preferences window edits, apart from any widget. The window loads
// these values from the application object when it opens, works on them
// while it is open, and hands them back only when the user confirms.

#include <QString>
#include <QStringList>
#include <array>

struct ValeursPrefs {
  QString carFindWeb;       // web purge: the texts replaced, joined by ":"
  QString carReplWeb;       // their replacements, joined by ":"
  QString carAutorisesWeb;  // the characters the web purge keeps
  bool fermCalClic = true;     // the date chooser closes when a day is clicked
  bool autoCheckUpdt = false;  // daily automatic update check
  bool appNapHighCpu = false;  // high-energy mode
  QString tnrmCryptHash;       // algorithm of the checksum button
  QString tspcCryptHash;       // algorithm of the checksum text files (the special hash)
  std::array<qint16, 3> indLstBxFont{0, 0, 0};  // font name, size, row height of the lists
  int volume = 80;             // sound volume, 0..100

  friend bool operator==(const ValeursPrefs&, const ValeursPrefs&) = default;

  // The built-in settings: those of a first launch.
  static ValeursPrefs defauts();

  // The values of the application object `A` (App, or any type with the
  // same fields and a static DefVolSon).
  template <class A>
  static ValeursPrefs depuisApp(const A& app);

  // "Réglages par défaut": every field back to its built-in value; the
  // volume alone reaches the sounds at once (80).
  template <class A>
  static ValeursPrefs reglagesParDefaut();

  // Confirmation: the values become the application object's, and the
  // volume is applied to the sounds.
  template <class A>
  void versApp(A& app) const;

  // A "/" is this platform's path separator and never part of a name: it is
  // removed from the allowed characters and the replacement texts.
  static QString sansBarre(QString texte);

  // ":"-joined text <-> list, as the preferences file keeps them (an empty
  // text is an empty list).
  static QString joindre(const QStringList& liste);
  static QStringList decouper(const QString& texte);
};

template <class A>
ValeursPrefs ValeursPrefs::depuisApp(const A& app) {
  ValeursPrefs v;
  v.carFindWeb = joindre(app.reglages().CarFindWeb);
  v.carReplWeb = sansBarre(joindre(app.reglages().CarReplWeb));
  v.carAutorisesWeb = sansBarre(app.reglages().CarAutorisesWeb);
  v.fermCalClic = app.reglages().FermCalClic;
  v.autoCheckUpdt = app.reglages().AutoCheckUpdt;
  v.appNapHighCpu = app.reglages().AppNapHighCpu;
  v.tnrmCryptHash = app.reglages().TnrmCryptHash;
  v.tspcCryptHash = app.reglages().TspcCryptHash;
  v.indLstBxFont = app.reglages().IndLstBxFont;
  v.volume = A::DefVolSon(-1, false);
  return v;
}

template <class A>
ValeursPrefs ValeursPrefs::reglagesParDefaut() {
  ValeursPrefs v = defauts();
  v.volume = A::DefVolSon(-1, true);
  return v;
}

template <class A>
void ValeursPrefs::versApp(A& app) const {
  app.reglages().CarFindWeb = decouper(carFindWeb);
  app.reglages().CarReplWeb = decouper(carReplWeb);
  app.reglages().CarAutorisesWeb = carAutorisesWeb;
  app.reglages().FermCalClic = fermCalClic;
  app.reglages().AutoCheckUpdt = autoCheckUpdt;
  app.reglages().AppNapHighCpu = appNapHighCpu;
  app.reglages().TnrmCryptHash = tnrmCryptHash;
  app.reglages().TspcCryptHash = tspcCryptHash;
  app.reglages().IndLstBxFont = indLstBxFont;
  A::DefVolSon(volume, true);
}
