#pragma once
// The program's own sound and picture files ("Bip.wav", "IconApp_128.png",
// "Logo_Light.png", ...), found by name in the resources folder: the source
// tree's folder in a development build, else the installed data folder.
// Pictures are loaded on first use and kept. Interface thread only.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Resources {

// Absolute path of the resource file `nom` (a plain file name), or an empty
// text when no such resource exists.
QString resourcePath(const QString& nom);

// The picture `nom`, loaded on first use (with its "@2x"/"@3x" variants for
// high-density screens) and cached; a null pixmap when it is missing.
const QPixmap& picture(const QString& nom);

// The program icon with all its sizes.
const QIcon& iconApp();

// The logo for a dark or a light background.
const QPixmap& logo(bool fondSombre);

// Dark mode, read from the lightness of the palette's window colour.
bool modeSombre();

}  // namespace Resources
