#pragma once
// The report-text pages of the project: the descriptive data (tree kind 139,
// on the general record), the renewable sources (140), the exemptions (141)
// and the attachments (142) on the document's one Memo record. The
// descriptive data are rich texts checked for spelling while typed, kept as
// RTF; the other texts are rich texts kept as HTML.

#include "framework/ui/framePageBase.h"

#include <initializer_list>
#include <utility>

class QTextEdit;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}

namespace kelvo::editor::ui {

class TEdificioTestiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    // The texts: caption and field; with Ortografia checked for spelling.
    TEdificioTestiFrame(QWidget *owner, std::initializer_list<std::pair<const char *, const char *>> Testi,
                        bool Ortografia = false);
    ~TEdificioTestiFrame() override;
    QTextEdit *Testo(const std::string &Campo) const;
};

class TEdificioDatiDescrittiviFrame : public TEdificioTestiFrame {
    Q_OBJECT
public:
    explicit TEdificioDatiDescrittiviFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;

private:
    void AggiornaSuggerimento();
    archives::ui::TScreenTipHolder *tipSchermi_ = nullptr;
};

class TEdificioFontiFrame : public TEdificioTestiFrame {
    Q_OBJECT
public:
    explicit TEdificioFontiFrame(QWidget *owner = nullptr);
};

class TEdificioDerogheFrame : public TEdificioTestiFrame {
    Q_OBJECT
public:
    explicit TEdificioDerogheFrame(QWidget *owner = nullptr);
};

class TEdificioAllegatiFrame : public TEdificioTestiFrame {
    Q_OBJECT
public:
    explicit TEdificioAllegatiFrame(QWidget *owner = nullptr);
};

} // namespace kelvo::editor::ui
