#pragma once
// The row work the pass driver hands each row of a pass to, and the steps
// around it: a pass starts (the options cannot change until it ends), a slice
// starts and ends, the pass ends.

class TravailPasse {
 public:
  virtual ~TravailPasse() = default;
  virtual int nombreLignes() const = 0;
  // Handles the row at list position p (presence check, then preview or
  // processing, or the vanished marks). True when the row has a problem.
  virtual bool traiterPosition(int p, bool traitement) = 0;
  // A row a stopped preview pass did not reach: "∆" and the missing marker.
  virtual void marquerNonAtteinte(int p) = 0;
  virtual void debutPasse(bool /*traitement*/) {}
  virtual void debutTranche() {}
  // True when rows of the slice turned out to have a problem after all (a
  // folder's date that could not be set again).
  virtual bool finTranche() { return false; }
  virtual void finPasse() {}
};
