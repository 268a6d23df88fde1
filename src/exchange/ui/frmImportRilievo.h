#pragma once
// The survey-app import window: the surveys of an export in a tree with
// check boxes and the ticked ones imported, behind the wait dialog, into new
// project documents of the work area, which are then opened.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::framework {
class TDocsManagerBase;
}

namespace kelvo::exchange {
class TJSONValue;
class TImportRilievo;
}

namespace kelvo::exchange::ui {

inline constexpr const char *kCaptionImportaSopralluoghi = "Importazione sopralluoghi";

class TImportRilievoForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportRilievoForm(QWidget *parent = nullptr);
    ~TImportRilievoForm() override;

    // The whole command: the file dialog, the surveys, the import and its
    // messages, then the new documents opened. True when confirmed with OK
    // (even if surveys then failed); EWarning for a file that is not an
    // export or holds no survey.
    bool Execute(framework::TDocsManagerBase &manager);

    // Reads the export and fills the tree, without showing anything; the
    // same EWarning as Execute.
    void Prepare(const std::string &fileName);
    // Imports the ticked surveys behind the wait dialog; the files to open
    // (every new one in multi-document mode, else the first) and the titles
    // that failed, in tree order.
    void ImportaSelezionati(framework::TDocsManagerBase &manager, bool multiDocumento);
    const std::vector<std::string> &DaAprire() const { return daAprire_; }
    const std::vector<std::string> &Falliti() const { return falliti_; }
    // The warning or information text of the finished import.
    QString MessaggioFinale() const;

    QTreeWidget *Tree() const { return tree_; }
    QTextEdit *Preview() const { return preview_; }
    QPushButton *OkButton() const { return ok_; }

private:
    void TreeChecked();
    void TreeFocusChanged();
    void TreeDblClick(QTreeWidgetItem *item);
    TJSONValue *Survey(QTreeWidgetItem *item) const;
    void Libera();

    QTreeWidget *tree_;
    QTextEdit *preview_;
    QPushButton *ok_;
    std::unique_ptr<TJSONValue> root_;
    std::unique_ptr<TImportRilievo> import_;
    std::vector<TJSONValue *> surveys_;
    std::vector<std::string> daAprire_, falliti_;
};

// The command of the document window.
void ImportaSopralluoghi(framework::TDocsManagerBase &manager, QWidget *parent);

} // namespace kelvo::exchange::ui
