#pragma once
// A busy state the windows are not told of: a dialog, a modal window or the
// update check holds the interface while it is open, and the controls keep
// their look. Construction saves idle/busy and sets busy; rendre() (or the
// destructor) puts the saved state back, once.

class OccupationDiscrete {
 public:
  OccupationDiscrete();
  ~OccupationDiscrete();
  OccupationDiscrete(const OccupationDiscrete&) = delete;
  OccupationDiscrete& operator=(const OccupationDiscrete&) = delete;

  void rendre();
  // Idle before construction.
  bool libreAvant() const { return libreAvant_; }

 private:
  bool libreAvant_;
  bool rendu_ = false;
};
