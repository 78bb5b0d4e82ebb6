#pragma once
// Long work on the interface thread, in time slices driven by a single-shot
// timer: a slice handles at least one element and ends after the first
// element that finishes more than 6 ticks (100 ms) after it began; the next
// slice follows 10 ms later, so the event loop keeps the window alive. While
// a dialog of the shared dialog routines is open (Fncts::DrapDiagBox) or a
// stop request waits, the timer polls without working, every `attenteMs`.
// A stop request (the stop token handed in, Occupation::arret(), only read)
// ends the work at the next slice.
//
// The work is a TravailEnTranches: how many elements, each element, the
// bounds of a slice, the stop, the end. Its elements may also still be
// arriving (a worker producing them): see elementsAVenir.

#include <QObject>
#include <atomic>

#include "util/FnctsFlags.h"

class QTimer;

class TravailEnTranches {
 public:
  virtual ~TravailEnTranches() = default;
  // The number of elements, read when the first slice runs (and again, while
  // more are to come, each time the known ones are handled).
  virtual int nombreElements() = 0;
  // More elements may still come: asked just before each reading of the
  // number; the work ends only once the known elements are handled and this
  // has answered false. A stop waits for it too.
  virtual bool elementsAVenir() { return false; }
  // Handles element i (0 .. nombreElements() - 1), in order.
  virtual void traiterElement(int i) = 0;
  // Around the elements of each slice (a batch of notifications, say).
  virtual void debutTranche() {}
  virtual void finTranche() {}
  // A stop was requested: elements [suivant, nombre), and any still to come, will not be handled.
  virtual void arretDemande(int /*suivant*/, int /*nombre*/) {}
  // The last slice has run, or the stop was taken into account.
  virtual void finTravail() = 0;
};

class Tranches : public QObject {
  Q_OBJECT
 public:
  static constexpr int Periode = 10;         // ms between slices
  static constexpr int TicksParTranche = 6;  // 1/60 s each

  // minuterie: the timer to drive (its owner keeps it; made single-shot
  // here); none: the runner makes its own. arret: the stop token (nullptr:
  // the work is never stopped).
  Tranches(TravailEnTranches* travail, int attenteMs, QTimer* minuterie, QObject* parent,
           const std::atomic<bool>* arret);

  // Starts the work: the first slice comes Periode ms later.
  void demarrer();
  // One slice now (the timer's action; benchmarks drive it by hand).
  void tranche();

  bool enCours() const { return enCours_; }
  int suivant() const { return suivant_; }  // the next element to handle
  int nombre() const { return nombre_; }
  int periode() const { return periode_; }  // delay of the next firing
  QTimer* minuterie() const { return minuterie_; }
  // The longest slice so far, in nanoseconds (a measure for benchmarks).
  qint64 trancheMaxNs() const { return trancheMaxNs_; }

 private:
  void armer(int periode);
  // The known elements are handled: reads the number again while more may come.
  bool rattraper();

  TravailEnTranches* travail_;
  const int attente_;
  QTimer* minuterie_;
  const std::atomic<bool>* arret_;
  int periode_ = Periode;
  int suivant_ = 0;
  int nombre_ = 0;
  bool nombreLu_ = false;
  bool aVenir_ = false;  // the work's last answer to elementsAVenir
  bool arretPris_ = false;
  bool enCours_ = false;
  qint64 trancheMaxNs_ = 0;
};
