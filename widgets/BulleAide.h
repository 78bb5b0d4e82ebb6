#pragma once
// Help tags that wrap. Qt shows a plain-text tooltip on a single line however
// long it is; installed once on the application, this filter shows a widget's
// long plain tooltip as rich text of bounded width instead. The widget keeps
// its plain text: toolTip() is untouched, only what is shown changes. A tag
// that names keys by the other platform's symbols also gives the widget an
// accessible description with this platform's key names (screen readers
// would read the tag itself otherwise).

#include <QObject>
#include <QString>

class QWidget;

class BulleAide : public QObject {
  Q_OBJECT
 public:
  static constexpr int LargeurMax = 400;  // pixels of text per line

  // Installs the filter on the running application; later calls do nothing.
  static void installer();

  // What the tag shows for `texte`: this platform's key names in place of the
  // other's key symbols (platform/KeySymbols.h); then a plain text with a line wider than
  // LargeurMax (tooltip font) becomes escaped rich text that wraps at that
  // width, keeping its spaces and line breaks; any other text is returned as is.
  static QString texteAffiche(const QString& texte);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit BulleAide(QObject* parent) : QObject(parent) {}
  static void decrireTouches(QWidget* w);
};
