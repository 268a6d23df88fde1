#pragma once
// The base of the subjects archive window: the persons and companies of the
// work area's subjects archive, in categories under its root, each shown on
// the subject page.

#include "framework/ui/frmArchiveBase.h"

namespace kelvo::framework::ui {

// What a subject's node keeps of its record.
class TNodeDataSogg : public TNodeData {
public:
    std::string Cognome;
    std::string Nome;
    bool PersonaFisica = false;
};

class TArchiveSoggettiFormBase : public TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveSoggettiFormBase(QWidget *owner = nullptr);
    ~TArchiveSoggettiFormBase() override;

    // The class of the subject page (registered for subjects before the
    // window first shows).
    virtual const TFramedPageClass *GetPageClass() = 0;

    std::string GetTableName() override { return "Soggetti"; }
    // The subjects table of the document manager's subjects archive, whatever the source.
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "soggetto"; }
    int GetPageWidth() override { return 445; }
    std::string GetSearchFields() override { return "Nome"; }
    std::unique_ptr<TInputFormBase> CreateInputForm() override;
    std::string GetKindCaption(int level) override;
    std::vector<Variant> GetInputValues(TDBVirtualNode *node) override;
    void AfterInputRecord(TDBVirtualNode *parentNode, TInputFormBase &inputForm, bool isNew) override;
    void SetupTree() override;

    // The image of a node: 0 the root, 1 a category or export folder, 2 a subject.
    static int TreeGetImageIndex(const TDBVirtualNode *node);
    // Keeps a subject's surname, name and kind of person on its node.
    void TreeRefreshNode(TDBVirtualNode *node);

protected:
    void DataSourceUpdateData() override;
    void DataSourceStateChange() override;
    void MultiPageCreatePage(TFramedPage &page) override;

private:
    bool pageRegistered_ = false;
};

} // namespace kelvo::framework::ui
