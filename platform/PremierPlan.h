#pragma once
// Bringing a window of the running program forward when the user launches
// the program again: un-minimised, raised and activated, with the activation
// token the launcher gave the new launch, so that the desktop lets it take
// the focus and ends the launch's busy feedback.

#include <QByteArray>

class QWidget;

namespace platform {

struct JetonActivation {
  QByteArray xdgActivation;  // XDG_ACTIVATION_TOKEN (Wayland)
  QByteArray startupId;      // DESKTOP_STARTUP_ID (X11 startup notification)

  // The launch's own token, read from the environment. Qt takes the variables
  // away as it starts: read it before the application object exists.
  static JetonActivation duLancement();
  bool vide() const { return xdgActivation.isEmpty() && startupId.isEmpty(); }
};

// Shows `fenetre` normal if it was minimised, raises it and activates it
// with `jeton` when there is one; a modal window open over it comes to the
// front as well, above it.
void amenerAuPremierPlan(QWidget* fenetre, const JetonActivation& jeton = {});

// The launch time a startup id carries ("…_TIME<time>"), 0 when none.
quint32 tempsDuLancement(const QByteArray& startupId);

}  // namespace platform
