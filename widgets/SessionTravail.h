#pragma once
// One job's life on the interface. Construction: the program is busy with job
// `kind`, no stop is pending, every window and then the menu apply the change
// (Occupation::diffuser), and the widget that had the focus is remembered.
// terminer() (or the destructor) reverses it: idle, the kind cleared, no stop
// pending, the change applied, and the focus put back where the job found it
// when only the disabling of controls moved it.
//
// A window keeps the session of a job that ends later (a worker, a slice
// runner) in a std::optional and ends it when the job's end comes. A session
// moves: the main list's busy spell goes from the documents collected to the
// drop run, and from a pass to the drop run that follows it; one focus keeper
// goes with it.

#include <optional>

#include "util/Occupation.h"
#include "widgets/GardeFocus.h"

class SessionTravail {
 public:
  // Without a kind: the busy spell begins before its job does (the main list
  // reads dropped entries, may ask, then starts a pass or a drop run, which
  // register their kind themselves); a stop may be asked from its start.
  explicit SessionTravail(std::optional<Occupation::Travail> kind);
  ~SessionTravail();
  SessionTravail(SessionTravail&& autre) noexcept;
  SessionTravail(const SessionTravail&) = delete;
  SessionTravail& operator=(const SessionTravail&) = delete;
  SessionTravail& operator=(SessionTravail&&) = delete;

  // The busy state as it stands, taken over without a change, so that its end
  // frees it: the program's start, and the main list's repair of an interface
  // left busy.
  static SessionTravail reprise();

  // A new job in the same spell: the change applied again, the focus kept.
  void appliquer();
  void terminer();
  bool active() const { return active_; }
  std::optional<Occupation::Travail> kind() const { return kind_; }

 private:
  struct Reprise {};
  explicit SessionTravail(Reprise);

  std::optional<Occupation::Travail> kind_;
  bool repris_ = false;
  bool active_ = true;
  GardeFocus focus_;
};
