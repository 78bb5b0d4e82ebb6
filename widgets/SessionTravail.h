#pragma once
// One job's life on the interface. Construction: the program is busy with job
// `kind`, no stop is pending, every window and then the menu apply the change
// (Occupation::diffuser), and the widget that had the focus is remembered.
// terminer() (or the destructor) reverses it: idle, the kind cleared, no stop
// pending, the change applied, and the focus put back where the job found it
// when only the disabling of controls moved it.
//
// A window keeps the session of a job that ends later (a worker, a slice
// runner) in a std::optional and ends it when the job's end comes.

#include "util/Occupation.h"
#include "widgets/GardeFocus.h"

class SessionTravail {
 public:
  explicit SessionTravail(Occupation::Travail kind);
  ~SessionTravail();
  SessionTravail(const SessionTravail&) = delete;
  SessionTravail& operator=(const SessionTravail&) = delete;

  void terminer();
  bool active() const { return active_; }
  Occupation::Travail kind() const { return kind_; }

 private:
  Occupation::Travail kind_;
  bool active_ = true;
  GardeFocus focus_;
};
