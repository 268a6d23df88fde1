#pragma once
// The update wizard: the source (Internet or a local control file), the
// analysis of the installed programs with the revision list, the apply step,
// and the connection options.

#include "apps/upgrade/Aggiornamento.h"
#include "apps/upgrade/FileControllo.h"
#include "UpgradeCaptions.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::framework::ui {
class THTMLLabel;
}

namespace kelvo::upgrade::ui {

class TImageButton;

namespace MasterTexts {
inline constexpr const char *Caption = "Tessaril - Upgrade";
inline constexpr const char *MissingLocal = "Attenzione: Impossibile trovare il file locale delle revisioni:";
inline constexpr const char *NothingSelected =
    "Attenzione: Non è presente (o selezionata) nessuna revisione da applicare";
inline constexpr const char *NotCompleted = "Attenzione: L'aggiornamento non è stato completato.\rChiudere lo stesso?";
inline constexpr const char *Applying =
    "Operazione di aggiornamento in corso.\rCompletare la procedura per chiudere l'applicazione.";
inline constexpr const char *AllApplied =
    "Gli aggiornamenti sono stati eseguiti tutti con successo.\rBuon lavoro dal team Tessaril.";
inline constexpr const char *NotAllApplied =
    "Non tutti gli aggiornamenti sono stati eseguiti con successo.\rProvare a rieseguire l'operazione in un secondo "
    "momento.\rNel caso di ripetuti insuccessi contatta l'assistenza (";
inline constexpr const char *NotAllAppliedEnd = ") per avere maggiori informazioni";
inline constexpr const char *UpToDate =
    "Dalle analisi effettuate il tuo sistema risulta aggiornato con tutte le revisioni rilasciate.";
} // namespace MasterTexts

class TFormMaster : public QWidget {
    Q_OBJECT
public:
    explicit TFormMaster(const QStringList &arguments, QWidget *parent = nullptr);
    ~TFormMaster() override;

    void GoToPage(int page);
    void CambiaPagina(int page);
    bool AnalyzeRevisions();
    void UpdateSectionChecks();
    void SelectAll(bool checked);
    void Forward();
    void Back();
    void OpenOptions();
    void ConfirmOptions();
    void CancelOptions();
    void ShowBackup();

    int CurrentPage() const;
    bool NoTools() const { return noTools_; }
    bool NeedToUpdate() const { return needToUpdate_; }
    bool Internet() const { return internet_; }
    void SetLocalFile(const QString &file);
    void SetInternet(bool internet);
    int AnalysisCount() const { return analyses_; }
    QTreeWidget *RevisionTree() const { return tree_; }
    QTreeWidget *UpdateTree() const { return updateTree_; }
    QString TitleText() const;
    QString FooterSelected() const;
    QString FooterSize() const;
    bool ForwardEnabled() const;
    QString TitleHtml() const;

    // Information boxes, warning boxes (a package not put in place) and
    // questions (tests answer them).
    std::function<void(const QString &)> Messaggia;
    std::function<void(const QString &)> Avverte;
    std::function<bool(const QString &)> Ask;
    // How packages are put in place; the elevated helper when not set.
    TApplier *Applier = nullptr;
    // What closing starts (the hand-off to the notifier).
    std::function<void()> HandOff;
    // The authorities believed for the check and the downloads (tests); empty: the system's.
    std::string CABundle;
    // The percentage a bar of the update list shows ("Download" 1, "Aggiornamento" 2).
    static int Bar(const QTreeWidgetItem *item, int column);
    QString DownloadStatus() const;
    QString StepStatus() const;
    QString DownloadResult() const;
    // The right click's menu with Ctrl held (tests pick an entry).
    std::function<QAction *(class QMenu &, const QPoint &)> ExecMenu;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildSourcePage();
    QWidget *BuildAnalysisPage();
    QWidget *BuildUpdatePage();
    QWidget *BuildOptionsPage();
    void AddPackageToRevisionTree(TPackage &package);
    void FocusRow(QTreeWidgetItem *item);
    void ItemChanged(QTreeWidgetItem *item, int column);
    void TreeMenu(const QPoint &at);
    void ContatoriPatch();
    bool StartUpdate();
    void LoadOptions();
    void UpdateOptionStates();
    void Language();
    // Every caption again in the language now in force.
    void Retranslate();
    // The information panels from texts to translate (null: left as they are).
    void SetPanels(const char *title, const char *description);
    static void SetBar(QTreeWidgetItem *item, int column, int percent);
    bool DownloadProgress(double max, double position);
    void FeedRow(size_t index, TRowStep step);

    QStringList arguments_;
    std::string revisions_;
    TPackageList packages_, linked_;
    bool internet_ = true;
    QString localFile_, localFolder_;
    bool analysedLocal_ = false;
    bool needToUpdate_ = false;
    bool noTools_ = false;
    bool applying_ = false;
    bool stop_ = false;
    bool filling_ = false;
    int optionsFrom_ = 0;
    int analyses_ = 0;
    QPoint dragFrom_;
    // The apply step's rows (by package index) and what their bars count.
    struct TUpdateGroupCount {
        int Downloaded = 0, Applied = 0;
    };
    std::vector<QTreeWidgetItem *> updateRows_;
    std::vector<TPackage *> updateChosen_;
    std::map<QTreeWidgetItem *, TUpdateGroupCount> groupCounts_;
    int feedRow_ = -1;
    int updateCount_ = -1;
    const char *titleSource_ = nullptr, *descriptionSource_ = nullptr;
    TUpgradeCaptions captions_;
    double downloadedMiB_ = 0, totalMiB_ = 0;

    QStackedWidget *pages_ = nullptr;
    QLabel *title_ = nullptr, *backLabel_ = nullptr, *forwardLabel_ = nullptr;
    QLabel *status_[3] = {nullptr, nullptr, nullptr};
    QLabel *footerSelected_ = nullptr, *footerSize_ = nullptr, *updateFooter_ = nullptr;
    TImageButton *exit_ = nullptr, *options_ = nullptr, *info_ = nullptr, *back_ = nullptr, *forward_ = nullptr,
                 *logo_ = nullptr;
    QLabel *background_ = nullptr;
    QRadioButton *internetChoice_ = nullptr, *localChoice_ = nullptr;
    QLineEdit *path_ = nullptr;
    QPushButton *setLanguage_ = nullptr, *stopButton_ = nullptr;
    QTreeWidget *tree_ = nullptr, *updateTree_ = nullptr;
    kelvo::framework::ui::THTMLLabel *titlePanel_ = nullptr, *descriptionPanel_ = nullptr;
    // Options.
    QRadioButton *method_[3] = {nullptr, nullptr, nullptr};
    QCheckBox *useProxy_ = nullptr, *automatic_ = nullptr;
    QRadioButton *noAuth_ = nullptr, *auth_ = nullptr;
    QLineEdit *user_ = nullptr, *password_ = nullptr, *server_ = nullptr, *port_ = nullptr;
    QLabel *userLabel_ = nullptr, *passwordLabel_ = nullptr;

public:
    QCheckBox *AutomaticBox() const { return automatic_; }
    QCheckBox *ProxyBox() const { return useProxy_; }
    QRadioButton *AuthChoice() const { return auth_; }
    QLineEdit *UserBox() const { return user_; }
    QLineEdit *PasswordBox() const { return password_; }
    QPushButton *SetLanguageButton() const { return setLanguage_; }
};

} // namespace kelvo::upgrade::ui
