#pragma once
// The busy state of the whole program, in one object.
//
//  - Idle or busy: Fncts::DrapMenu stays readable under its name, and this
//    object is its only writer (setLibre, for SessionTravail and
//    OccupationDiscrete alone).
//  - The register of running jobs, one flag per kind (Travail): the main
//    list's job (Liste: drop runs and passes), an element operation
//    (Element), a tool window's run (a kind per tool window, travailOutil).
//    A job sets its flag when it starts and clears it when it ends.
//  - Which tool windows are open (their toggles on the main window): a tool
//    window's job counts for the others only while its window is open.
//
//  - The stop request of the running job (Fncts::ArretUrg), handed to the
//    worker jobs and slice runners as their stop token (arret()).
//
// A job's life goes through a SessionTravail (widgets/), the busy state the
// windows are not told of through an OccupationDiscrete: nothing else writes
// Fncts::DrapMenu or Fncts::ArretUrg. A change reaches the windows through
// diffuser(): etatApplique(libre), from which every window enables its own
// controls in a private slot, then etatChange(libre), which the menu follows.
// Nothing asks another window for its state.
//
// One object for the program run (instance()); tests put it back with
// reinitialiser().

#include <QObject>
#include <atomic>
#include <vector>

class Occupation : public QObject {
  Q_OBJECT
 public:
  // A kind of job. Only one job runs at a time. Two kinds are the program's
  // own; each tool window that runs a job registers one (travailOutil).
  class Travail {
   public:
    static const Travail Liste;    // the main list: a drop run or a preview/processing pass
    static const Travail Element;  // a long element operation (copy, delete, checksum)
    bool operator==(const Travail&) const = default;

   private:
    friend class Occupation;
    constexpr explicit Travail(int indice) : indice_(indice) {}
    int indice_;
  };

  // The job kind of the tool window `Fenetre`, registered at the first call.
  // Such a kind has a window: its job counts for the others only while that
  // window is open.
  template <class Fenetre>
  static Travail travailOutil() {
    static const Travail t = instance().enregistrerOutil();
    return t;
  }

  static Occupation& instance();

  // --- Idle or busy -----------------------------------------------------------
  // True when the interface is idle (Fncts::DrapMenu).
  bool libre() const;

  // --- The register of running jobs ----------------------------------------------
  void setEnCours(Travail t, bool enCours);
  bool enCours(Travail t) const;
  // Any job but `sauf` runs; a tool window's job counts only while its window is open.
  bool autreTravail(Travail sauf) const;
  // Any job runs (the same rule for the tool windows).
  bool unTravail() const;
  // A busy spell has begun before its job (the main list's: the start button
  // reads "Arrêter").
  bool sessionSansGenre() const { return sessionsSansGenre_ > 0; }

  // Escape, the Stop command, a start button reading "Arrêter": when a job
  // runs, or a busy spell has begun before its job (the main list's), and no
  // stop is pending yet, sets the stop request Fncts::ArretUrg and returns
  // true (the caller plays "Zoum"); otherwise changes nothing. A stop asked
  // in a spell is for its job, even one not started yet.
  bool demanderArret();
  // The program stops the running job itself (an error on the way, the quit):
  // sets the stop request whatever runs.
  void arreterTravail();
  // Whether a stop is requested.
  bool arretDemande() const;
  // The one stop token: handed to Travail and Tranches, which only read it.
  const std::atomic<bool>* arret() const;
  // A job starts or ends (SessionTravail): no stop pending.
  void effacerArret();

  // --- Tool windows open ------------------------------------------------------------
  // The tool windows' kinds have a window of their own (the toggles of the
  // main window); Liste and Element are always counted.
  void setFenetreOuverte(Travail t, bool ouverte);
  bool fenetreOuverte(Travail t) const;

  // Every window applies the busy state now, then the menu.
  void diffuser();

  // Tests: idle flag untouched, no job, no session, no tool window open (the kinds stay).
  void reinitialiser();

 signals:
  // Every window enables its own controls: libre is Fncts::DrapMenu.
  void etatApplique(bool libre);
  // After the windows: the menu entries follow (App).
  void etatChange(bool libre);
  // A tool window opened or closed (its open marker, the main window's toggle).
  void fenetreOuverteChangee(Occupation::Travail t, bool ouverte);

 private:
  friend class SessionTravail;
  friend class OccupationDiscrete;

  // One registered kind: whether it has a window, whether its job runs,
  // whether its window is open.
  struct Genre {
    bool fenetre = false;
    bool enCours = false;
    bool ouverte = false;
  };

  // Sets Fncts::DrapMenu; the windows follow at the next diffuser().
  void setLibre(bool libre);
  // A session without a kind (a busy spell begun before its job) starts or ends.
  void setSessionSansGenre(bool debut);

  Occupation() = default;
  Travail enregistrerOutil();
  bool compte(const Genre& g) const { return g.enCours && (!g.fenetre || g.ouverte); }

  std::vector<Genre> genres_{Genre{}, Genre{}};  // Liste, Element, then the tools
  int sessionsSansGenre_ = 0;
};

inline constexpr Occupation::Travail Occupation::Travail::Liste{0};
inline constexpr Occupation::Travail Occupation::Travail::Element{1};
