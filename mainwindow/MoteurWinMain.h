#pragma once
// The renaming engine on the main window: the option handlers, the numbering
// masks, the new-name computation fed from the controls, the row preview and
// the row processing on the list's rows, the pass driver's host, the settings
// reset and the extension table check. WinMain makes one after its file list.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "engine/MasqueNumero.h"
#include "engine/NomsDossiers.h"
#include "engine/NouveauNom.h"
#include "engine/OptionsNombre.h"
#include "engine/Traitement.h"
#include "mainwindow/PasseMoteur.h"
#include "util/FnctsFlags.h"

class QMenu;
class QLineEdit;
class WinMain;
class FileList;
struct FileListRow;


class MoteurWinMain : public QObject, public HotePasse {
  Q_OBJECT
 public:
  explicit MoteurWinMain(WinMain* win);
  ~MoteurWinMain() override;

  // --- Services of the main window ----------------------------------------------
  QString MemPrefix(const QString& text, qint64 n);
  QString MemSuffix(const QString& text, qint64 n);
  void ChangeReglage();
  void ActButtTraiter();
  void ResetReglages();
  bool VerifListeExt();
  void RedessTxtFdate(int mode);
  QString EpureNom(const QString& name, const QString& allowed) const;
  NomCalcule TraiterNom(const QString& base, const QString& ext, bool keepExt,
                        const QString& typeCode, const QString& creatorCode, int row) const;
  bool TraiterLigne(const QString& elt, const QString& nom, bool doss, bool alias, bool verrouille,
                    bool invisible, int row);
  // lu: what the caller has just read of the element (null: read it here).
  bool TraiterFich(const QString& elt, bool doss, bool alias, bool verrouille, int row,
                   const ElementLu* lu = nullptr);
  // A row whose element vanished: path in italics, "?" and the missing marks.
  void marquerManquante(int row);

  PasseMoteur* passe() const { return passe_; }
  // The renaming options may be edited: the interface is idle, or a preview pass runs.
  bool optionsModifiables() const { return Fncts::DrapMenu || passe_->apercuEnCours(); }

  // --- Handlers ---------------------------------------------------------------------
  void CheckBoxEpureNom_ValueChanged();
  void RadGrpCasseNom_SelectionChanged();
  void TextFieldRechTxt_TextChanged();
  void TextFieldRemplTxt_TextChanged();
  void TextFieldAjoutExt_TextChanged();
  void TextFieldPrefix_TextChanged();
  void TextFieldSuffix_TextChanged();
  void SegButtListExt_Pressed();
  void SegButtCalend_Pressed();
  void CheckBoxContDoss_ValueChanged();
  void TextFieldNivSsDoss_TextChanged();
  void TextFieldMtPSfix_TextChanged();
  void TextFieldAjPSfix_TextChanged();
  void TextFieldSec_TextChanged();
  void UpDwnArrAjPSfix_Pressed(bool haut);
  void UpDwnArrSec_Pressed(bool haut);
  void UpDwnArrMtPSfix_Pressed(bool haut);
  void RadGrpModifDate_SelectionChanged();
  void PushButtResetReg_Pressed();
  void PushButtResetReg_ConstructContextualMenu(QMenu* menu);
  void PushButtResetReg_ContextualMenuItemSelected(int tag);

  // --- Host of the pass driver ----------------------------------------------------
  int nombreLignes() const override;
  bool traiterPosition(int p, bool traitement) override;
  void marquerNonAtteinte(int p) override;
  bool drapTraitFich() const override;
  void setDrapTraitFich(bool v) override;
  int memButDelList() const override;
  int memButResReg() const override;
  bool majIcFinder() const override;
  void afficherRafraich(std::function<void()> apres) override;
  bool traitEnCours() const override;
  bool autreTravailEnCours() const override;
  void setTraitEnCours(bool v) override;
  void enableMenuBoutons() override;
  void afficherRoue(bool v) override;
  bool roueVisible() const override;
  void beep() override;
  void jouer(const QString& son) override;
  void msgInterne(const QString& texte) override;
  bool dialogueArret() override;
  void dialogueProblemes() override;
  void resetListe() override;
  void resetReglages() override;
  void trierListe() override;
  bool eltsEnAttente() const override;
  void viderEltsEnAttente() override;
  void lancerDrop() override;
  bool altEnfonce() const override;
  bool ctrlEnfonce() const override;
  void debutPasse(bool traitement) override;
  void debutTranche() override;
  bool finTranche() override;
  void finPasse() override;

 private:
  void connecter();
  ReglagesApercu reglagesApercu() const;
  ReglagesTraitement reglagesTraitement() const;
  void preparerDossier(const QString& parent);
  // Within a preview pass or a batch of new rows, items are looked up in their open folder.
  bool dossierOuvert() const { return optionsPasse_.has_value() || optionsLot_.has_value(); }
  Disque::Info lireInfoApercu(const QString& elt);
  void fermerDossier();
  void suivreDescendants(const QString& ancien, const QString& nouveau);
  // Processing pass: the rows inside folders it renamed follow them a few at a
  // time (a folder of 100,000 items would hold the interface otherwise), and a
  // row before the pass reads it.
  void suivreEnAttente(int p);
  void avancerSuivis(size_t lot);
  OptionsNom optionsNom() const;
  QString memPreSuffix(MasqueNumero& masque, const QString& text, qint64 n);
  // noms: the names of the element's folder as a walk listed them (null: none).
  bool apercu(const QString& elt, const QString& nom, bool doss, bool alias, bool verrouille,
              bool invisible, int row, const Disque::Info& info, const platform::FolderNames* noms = nullptr);
  // How many rows from list position p on, up to n, are items of the folder last prepared.
  int rangeesDuDossier(int p, int n) const;
  void texteOption(QLineEdit* f, const QString& kind, QString& memoire, bool passe);
  void masqueOption(QLineEdit* f, MasqueNumero& m, bool coche);
  void champNombre(QLineEdit* f, ChampNombre champ);
  bool masqueNumeroteEnUsage() const;
  static void remettre(QLineEdit* f, const QString& t);

  WinMain* win_;
  FileList* liste_;
  PasseMoteur* passe_;
  MasqueNumero masquePrefix_;
  MasqueNumero masqueSuffix_;
  mutable CarAutorises carAutorisesCache_;
  mutable TableExt tableExt_;  // the application's extension table, as last read
  // While a pass runs the options cannot change: read once at its start.
  std::optional<OptionsNom> optionsPasse_;
  std::optional<ReglagesApercu> reglagesPasse_;
  std::optional<ReglagesTraitement> traitementPasse_;
  // Likewise while the list adds a batch of rows.
  std::optional<OptionsNom> optionsLot_;
  std::optional<ReglagesApercu> reglagesLot_;
  NomsDossiers nomsDossiers_;  // preview pass: the folders' names, where read
  QHash<QString, QList<int>> enfants_;  // processing pass: folder -> rows of its items
  // Processing pass: the folders renamed whose rows are still to follow, as
  // "old path/" and "new path/", in the order of the renames.
  struct Suivi {
    QString avant, apres;
  };
  std::vector<Suivi> suivis_;
  std::vector<int> aSuivre_;  // rows still to follow, in the order they were found
  size_t prochainSuivi_ = 0;
  std::vector<int> attente_;  // per row: 1 + the first of suivis_ it waits for, or 0
  // Processing pass: the folders it gave a date, by path, with their row and
  // that date; a rename inside one changes its date, which is then set again
  // (and checked) at the end of the slice.
  struct DateDossier {
    int rangee = -1;
    qint64 dateMs = 0;
  };
  QHash<QString, DateDossier> datesDossiers_;
  QSet<QString> aRedater_;
  bool redaterDossiers();
  QString dernierDossier_;
  QByteArray dernierDossierEnc_;
  int dernierDossierFd_ = -1;
};
