#include "framework/ui/dlgAppConfBase.h"

#include "framework/CommonAppConf.h"
#include "framework/MailAccount.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {

// The pictures of the two window modes: one page, or pages one over another.
QPixmap WindowModePicture(bool several)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QColor(70, 80, 100));
    const int pages = several ? 3 : 1;
    for (int i = 0; i < pages; ++i) {
        const QRect page = several ? QRect(2 + i * 6, 2 + i * 6, 18, 18) : QRect(4, 4, 24, 24);
        p.fillRect(page, Qt::white);
        p.drawRect(page);
        p.fillRect(page.adjusted(1, 1, 0, -page.height() + 4), QColor(60, 110, 180));
    }
    return picture;
}

QLabel *PageTitle(const QString &text, QVBoxLayout *box)
{
    auto *title = new QLabel(text);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    title->setWordWrap(true);
    box->addWidget(title);
    return title;
}

// Reads the shared settings without letting an unreadable file stop the dialog.
template <class T, class F>
T Shared(F read, T fallback)
{
    try {
        return read(GetCommonAppConf());
    } catch (const std::exception &) {
        return fallback;
    }
}

// The account of the installed mail client: there is none on this system,
// so reading it always fails.
bool MailClientAccountReadable()
{
    try {
        ReadMailAccount();
        return true;
    } catch (const EWarning &) {
        return false;
    }
}

} // namespace

TAppConfFormBase::TAppConfFormBase(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QString("Opzioni di %1").arg(MainForm() ? MainForm()->GetProgramName() : QString()));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);

    Groups = new QListWidget;
    Groups->setObjectName("Groups");
    Groups->setFixedWidth(190);
    int tag = 0;
    for (const char *caption : {"Generale", "Strumenti di correzione", "Salvataggio", "Impostazioni avanzate"}) {
        auto *item = new QListWidgetItem(QString::fromUtf8(caption), Groups);
        item->setData(Qt::UserRole, tag++);
    }
    Groups->installEventFilter(this);
    row->addWidget(Groups);
    Pages = new QStackedWidget;
    row->addWidget(Pages, 1);
    BuildPages();
    connect(Groups, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            Pages->setCurrentIndex(item->data(Qt::UserRole).toInt());
    });

    Pan_Btn = new QWidget;
    Pan_Btn->setObjectName("Pan_Btn");
    Pan_Btn->setFocusPolicy(Qt::StrongFocus);
    auto *buttons = new QHBoxLayout(Pan_Btn);
    buttons->addStretch(1);
    btnOk = new QPushButton("OK");
    btnOk->setToolTip("Salva le modifiche");
    btnOk->setDefault(true);
    btnAnnulla = new QPushButton("Annulla");
    btnAnnulla->setToolTip("Annulla le modifiche");
    btnApplica = new QPushButton("Applica");
    btnApplica->setToolTip("Applica le modifiche");
    btnApplica->setEnabled(false);
    for (QPushButton *b : {btnOk, btnAnnulla, btnApplica}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    btnOk->setDefault(true);
    outer->addWidget(Pan_Btn);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        GuardAction([this] {
            WriteSettings();
            done(QDialog::Accepted);
        }, this);
    });
    connect(btnApplica, &QPushButton::clicked, this, [this] { GuardAction([this] { Apply(); }, this); });
    connect(btnAnnulla, &QPushButton::clicked, this, [this] { GuardAction([this] { Cancel(); }, this); });

    cbColorScheme->addItems({"Bianco", "Grigio chiaro", "Grigio scuro"});
    SetPanelCaptions();
    ShowPage(0);
}

TAppConfFormBase::~TAppConfFormBase() = default;

QLabel *TAppConfFormBase::AddSection(QVBoxLayout *page)
{
    auto *panel = new QLabel;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(225, 230, 238));
    panel->setPalette(palette);
    QFont font = panel->font();
    font.setBold(true);
    panel->setFont(font);
    panel->setContentsMargins(0, 3, 0, 3);
    page->addSpacing(6);
    page->addWidget(panel);
    return panel;
}

void TAppConfFormBase::BuildPages()
{
    auto mark = [this] { MarkModified(); };

    // --- Generale
    tabGenerale = new QWidget;
    tabGenerale->setObjectName("tabGenerale");
    auto *general = new QVBoxLayout(tabGenerale);
    PageTitle("Opzioni generali", general);
    panInterfaccia = AddSection(general);
    auto *history = new QHBoxLayout;
    cbCronologia = new QCheckBox("Elenco ultimi documenti usati");
    edCronologia = new QSpinBox;
    edCronologia->setRange(1, 100);
    btnCronologia = new QPushButton("Cancella cronologia documenti");
    history->addWidget(cbCronologia);
    history->addWidget(edCronologia);
    history->addWidget(btnCronologia);
    history->addStretch(1);
    general->addLayout(history);
    auto *scheme = new QFormLayout;
    cbColorScheme = new QComboBox;
    scheme->addRow("Combinazione colori:", cbColorScheme);
    general->addLayout(scheme);
    panStampa = AddSection(general);
    auto *footer = new QFormLayout;
    Ed_FOOTER = new QLineEdit;
    Ed_FOOTER->setToolTip(QString::fromUtf8("Testo per piè di pagina personalizzato"));
    footer->addRow(QString::fromUtf8("Riga pié di pagina:"), Ed_FOOTER);
    general->addLayout(footer);
    panApertura = AddSection(general);
    auto *mode = new QHBoxLayout;
    auto *radios = new QVBoxLayout;
    rbMonoDocumento = new QRadioButton("Apri documenti usando una sola finestra");
    rbMultiDocumento = new QRadioButton("Apri documenti usando finestre diverse");
    radios->addWidget(rbMonoDocumento);
    radios->addWidget(rbMultiDocumento);
    mode->addLayout(radios);
    PaintBox1 = new QLabel;
    PaintBox1->setFixedSize(32, 32);
    mode->addWidget(PaintBox1);
    mode->addStretch(1);
    general->addLayout(mode);
    cbReopen = new QCheckBox("Riapri gli ultimi documenti aperti all'avvio del programma");
    general->addWidget(cbReopen);
    general->addStretch(1);

    // --- Strumenti di correzione
    tabCorrezione = new QWidget;
    tabCorrezione->setObjectName("tabCorrezione");
    auto *correction = new QVBoxLayout(tabCorrezione);
    PageTitle("Modifica delle opzioni di correzione del testo", correction);
    auto *note = new QLabel(QString::fromUtf8(
        "Con il controllo durante la digitazione le parole non riconosciute sono sottolineate in rosso; facendo "
        "click con il tasto destro del mouse sulla parola si possono scegliere le correzioni proposte. Con la "
        "correzione automatica le parole scritte in modo errato sono sostituite durante la digitazione."));
    note->setWordWrap(true);
    correction->addWidget(note);
    panCorrezione = AddSection(correction);
    cbOrtoControllo = new QCheckBox("Controlla ortografia durante la digitazione");
    cbOrtoCorrezione = new QCheckBox("Correzione automatica durante la digitazione");
    correction->addWidget(cbOrtoControllo);
    correction->addWidget(cbOrtoCorrezione);
    correction->addStretch(1);

    // --- Salvataggio
    tabSalvataggio = new QWidget;
    tabSalvataggio->setObjectName("tabSalvataggio");
    auto *saving = new QVBoxLayout(tabSalvataggio);
    PageTitle("Personalizzazione delle opzioni di salvataggio dei documenti", saving);
    auto *backupNote = new QLabel(
        "Il sistema di backup consente di conservare in modo automatico una versione precedente di ogni "
        "documento modificato.");
    backupNote->setWordWrap(true);
    saving->addWidget(backupNote);
    panBackup = AddSection(saving);
    cbBackup = new QCheckBox("Attivazione backup automatico");
    saving->addWidget(cbBackup);
    auto *copies = new QHBoxLayout;
    lblBackup = new QLabel("Numero massimo copie di emergenza:");
    edBackup = new QSpinBox;
    edBackup->setRange(1, 30);
    copies->addWidget(lblBackup);
    copies->addWidget(edBackup);
    copies->addStretch(1);
    saving->addLayout(copies);
    cbSalvataggioNodo = new QCheckBox("Richiedi la conferma delle modifiche");
    saving->addWidget(cbSalvataggioNodo);
    saving->addStretch(1);

    // --- Impostazioni avanzate
    tabAvanzate = new QWidget;
    tabAvanzate->setObjectName("tabAvanzate");
    advancedBox_ = new QVBoxLayout(tabAvanzate);
    PageTitle("Opzioni avanzate", advancedBox_);
    panMail = AddSection(advancedBox_);
    rbServerSMTPAuto = new QRadioButton(QString::fromUtf8("Modalità automatica (impostazioni di Outlook)"));
    rbServerSMTPMan = new QRadioButton(QString::fromUtf8("Modalità personalizzata"));
    advancedBox_->addWidget(rbServerSMTPAuto);
    advancedBox_->addWidget(rbServerSMTPMan);
    auto *account = new QFormLayout;
    edNomeMittente = new QLineEdit;
    edMailMittente = new QLineEdit;
    edServerSMTP = new QLineEdit;
    // Whole numbers of the port range only: the field takes no other text.
    edPortSMTP = new QSpinBox;
    edPortSMTP->setRange(kMinSmtpPort, kMaxSmtpPort);
    edPortSMTP->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edPortSMTP->setValue(25);
    account->addRow("Nome mittente:", edNomeMittente);
    account->addRow("E-mail mittente:", edMailMittente);
    account->addRow("Server per invio posta (SMTP):", edServerSMTP);
    account->addRow("Porta del server (SMTP):", edPortSMTP);
    edUtenteSMTP = new QLineEdit;
    edPasswordSMTP = new QLineEdit;
    edPasswordSMTP->setEchoMode(QLineEdit::Password);
    account->addRow("Nome utente:", edUtenteSMTP);
    account->addRow("Password:", edPasswordSMTP);
    advancedBox_->addLayout(account);
    lblAccountNotFound = new QLabel(QString::fromUtf8(AppConfFormTexts::AccountNotFound));
    lblAccountNotFound->setStyleSheet("color: #C00000");
    lblAccountNotFound->hide();
    advancedBox_->addWidget(lblAccountNotFound);
    advancedBox_->addStretch(1);

    for (QWidget *page : {tabGenerale, tabCorrezione, tabSalvataggio, tabAvanzate})
        Pages->addWidget(page);

    // Every change of a control marks the settings modified.
    for (QCheckBox *box : {cbCronologia, cbReopen, cbOrtoControllo, cbOrtoCorrezione, cbBackup, cbSalvataggioNodo})
        connect(box, &QCheckBox::toggled, this, mark);
    for (QSpinBox *spin : {edCronologia, edBackup, edPortSMTP})
        connect(spin, &QSpinBox::valueChanged, this, mark);
    for (QLineEdit *edit : {Ed_FOOTER, edNomeMittente, edMailMittente, edServerSMTP, edUtenteSMTP, edPasswordSMTP})
        connect(edit, &QLineEdit::textEdited, this, mark);
    connect(cbColorScheme, &QComboBox::currentIndexChanged, this, mark);
    connect(cbCronologia, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(cbBackup, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(btnCronologia, &QPushButton::clicked, this, [this] { GuardAction([this] { ClearHistory(); }, this); });
    connect(rbMonoDocumento, &QRadioButton::clicked, this,
            [this] { GuardAction([this] { SingleWindowChosen(); }, this); });
    connect(rbMultiDocumento, &QRadioButton::clicked, this, [this] { SeveralWindowsChosen(); });
    connect(rbServerSMTPAuto, &QRadioButton::clicked, this, [this] { MailModeChanged(); });
    connect(rbServerSMTPMan, &QRadioButton::clicked, this, [this] { MailModeChanged(); });
}

void TAppConfFormBase::SetPanelCaptions()
{
    panInterfaccia->setText("  Opzioni interfaccia utente");
    panStampa->setText("  Personalizzazione stampa");
    panApertura->setText("  Apertura documenti");
    panCorrezione->setText("  Opzioni di correzione automatica");
    panBackup->setText("  Copia di emergenza");
    panMail->setText("  Impostazioni per la funzione di invio documenti per e-mail");
}

void TAppConfFormBase::ShowPage(int tag)
{
    for (int i = 0; i < Groups->count(); ++i) {
        if (Groups->item(i)->data(Qt::UserRole).toInt() != tag)
            continue;
        Groups->setCurrentRow(i);
        Pages->setCurrentIndex(tag);
        return;
    }
}

bool TAppConfFormBase::Execute()
{
    ReadSettings();
    ShowPage(0);
    const bool ok = exec() == QDialog::Accepted;
    return ok;
}

void TAppConfFormBase::MarkModified()
{
    if (loading_)
        return;
    modified_ = true;
    btnApplica->setEnabled(true);
}

void TAppConfFormBase::UpdateEnabled()
{
    edCronologia->setEnabled(cbCronologia->isChecked());
    edBackup->setEnabled(cbBackup->isChecked());
    lblBackup->setEnabled(cbBackup->isChecked());
}

void TAppConfFormBase::UpdateWindowModePicture() { PaintBox1->setPixmap(WindowModePicture(rbMultiDocumento->isChecked())); }

void TAppConfFormBase::ReadSettings()
{
    TAppConfBase &conf = MainForm()->AppConf();
    struct Loading {
        bool &flag;
        bool was;
        ~Loading() { flag = was; }
    } loading {loading_, loading_};
    loading_ = true;
    cbCronologia->setChecked(conf.GetUsaCronologia());
    edCronologia->setValue(conf.GetMaxRecenti());
    cbColorScheme->setCurrentIndex(
        std::clamp(Shared([](TCommonAppConf &c) { return c.GetColorScheme(); }, 0), 0, kColorSchemeCount - 1));
    Ed_FOOTER->setText(QString::fromStdString(conf.GetFooter()));
    (conf.GetMultiDocumento() ? rbMultiDocumento : rbMonoDocumento)->setChecked(true);
    cbReopen->setChecked(conf.GetAutoOpen());
    cbOrtoControllo->setChecked(conf.GetControlloOrtoAuto());
    cbOrtoCorrezione->setChecked(conf.GetCorrezioneOrtoAuto());
    cbBackup->setChecked(conf.GetBackupEnabled());
    edBackup->setValue(conf.GetMaxBackupFiles());
    cbSalvataggioNodo->setChecked(conf.GetAskSaveForNode());
    UpdateEnabled();
    UpdateWindowModePicture();
    (Shared([](TCommonAppConf &c) { return c.GetSmtpServerAuto(); }, true) ? rbServerSMTPAuto : rbServerSMTPMan)
        ->setChecked(true);
    MailModeChanged();
    // The stored custom account, whatever the mode.
    edNomeMittente->setText(
        QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPNomeMittente(); }, std::string())));
    edMailMittente->setText(
        QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPMailMittente(); }, std::string())));
    edServerSMTP->setText(
        QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPServer(); }, std::string())));
    edPortSMTP->setValue(Shared([](TCommonAppConf &c) { return c.GetSMTPPort(); }, int32_t(25)));
    edUtenteSMTP->setText(
        QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPUserName(); }, std::string())));
    edPasswordSMTP->clear();
    loading_ = loading.was;
    modified_ = false;
    btnApplica->setEnabled(false);
}

void TAppConfFormBase::WriteSettings()
{
    TMainFormBase *main = MainForm();
    TAppConfBase &conf = main->AppConf();
    edPortSMTP->interpretText();
    if (cbCronologia->isChecked() != conf.GetUsaCronologia()) {
        conf.SetUsaCronologia(cbCronologia->isChecked());
        if (main->HasDocsManager())
            main->DocsManager().RecentFiles().SetEnabled(cbCronologia->isChecked());
    }
    if (edCronologia->value() != conf.GetMaxRecenti())
        conf.SetMaxRecenti(edCronologia->value());
    conf.SetFooter(Ed_FOOTER->text().toStdString());
    conf.SetMultiDocumento(rbMultiDocumento->isChecked());
    conf.SetAutoOpen(cbReopen->isChecked());
    conf.SetControlloOrtoAuto(cbOrtoControllo->isChecked());
    conf.SetCorrezioneOrtoAuto(cbOrtoCorrezione->isChecked());
    conf.SetBackupEnabled(cbBackup->isChecked());
    conf.SetMaxBackupFiles(edBackup->value());
    conf.SetAskSaveForNode(cbSalvataggioNodo->isChecked());
    TCommonAppConf &shared = GetCommonAppConf();
    shared.SetSmtpServerAuto(rbServerSMTPAuto->isChecked());
    shared.SetSMTPNomeMittente(edNomeMittente->text().toStdString());
    shared.SetSMTPMailMittente(edMailMittente->text().toStdString());
    shared.SetSMTPServer(edServerSMTP->text().toStdString());
    shared.SetSMTPPort(edPortSMTP->value());
    shared.SetSMTPUserName(edUtenteSMTP->text().trimmed().toStdString());
    shared.SetColorScheme(cbColorScheme->currentIndex());
    modified_ = false;
    btnApplica->setEnabled(false);
    // Last, so that a keyring that refuses it loses nothing else.
    const QString password = edPasswordSMTP->text();
    if (!password.isEmpty()) {
        edPasswordSMTP->clear();
        if (!StoreMailPassword(edServerSMTP->text().trimmed().toStdString(),
                               edUtenteSMTP->text().trimmed().toStdString(), password.toStdString()))
            throw EWarning(AppConfFormTexts::PasswordNotStored);
    }
}

void TAppConfFormBase::Apply() { WriteSettings(); }

void TAppConfFormBase::Cancel()
{
    ReadSettings();
    QDialog::reject();
}

void TAppConfFormBase::reject()
{
    if (modified_) {
        const auto answer = MessageDlg(QString::fromUtf8(AppConfFormTexts::CloseQuestion), TMsgDlgType::Confirmation,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        if (answer == QMessageBox::Yes) {
            GuardAction([this] {
                WriteSettings();
                done(QDialog::Accepted);
            }, this);
            return;
        }
        if (answer != QMessageBox::No)
            return;
    }
    QDialog::reject();
}

void TAppConfFormBase::ClearHistory()
{
    TMainFormBase *main = MainForm();
    if (!main || !main->HasDocsManager())
        return;
    TRecentFiles &recent = main->DocsManager().RecentFiles();
    const int n = recent.MaxCount();
    if (n <= 0)
        return;
    recent.SetMaxCount(0);
    recent.SetMaxCount(n);
    recent.Save();
}

void TAppConfFormBase::SingleWindowChosen()
{
    struct Repaint {
        TAppConfFormBase *form;
        ~Repaint() { form->UpdateWindowModePicture(); }
    } repaint {this};
    auto backToSeveral = [this] {
        const QSignalBlocker block(rbMultiDocumento);
        rbMultiDocumento->setChecked(true);
    };
    if (DocumentFormCount() < 2) {
        MarkModified();
        return;
    }
    if (MessageDlg(QString::fromUtf8(AppConfFormTexts::SingleWindowQuestion), TMsgDlgType::Warning,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes) {
        backToSeveral();
        Pan_Btn->setFocus();
        throw EAbort();
    }
    Pan_Btn->setFocus();
    TDocumentFormBase *active = ActiveDocumentForm();
    if (!active)
        active = DocumentFormByIndex(0);
    try {
        for (int i = DocumentFormCount() - 1; i >= 0; --i) {
            if (i >= DocumentFormCount())
                continue;
            TDocumentFormBase *window = DocumentFormByIndex(i);
            if (window != active)
                window->CloseWindow();
        }
    } catch (...) {
        backToSeveral();
        throw;
    }
    MarkModified();
}

void TAppConfFormBase::SeveralWindowsChosen()
{
    UpdateWindowModePicture();
    MarkModified();
}

void TAppConfFormBase::MailModeChanged()
{
    const bool custom = rbServerSMTPMan->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(edNomeMittente), static_cast<QWidget *>(edMailMittente),
                           static_cast<QWidget *>(edServerSMTP), static_cast<QWidget *>(edPortSMTP)})
        field->setEnabled(custom);
    edUtenteSMTP->setEnabled(custom);
    const bool keyring = MailKeyringAvailable();
    edPasswordSMTP->setEnabled(custom && keyring);
    edPasswordSMTP->setPlaceholderText(keyring ? QString() : QString::fromUtf8(AppConfFormTexts::NoKeyring));
    edPasswordSMTP->setToolTip(keyring ? QString() : QString::fromUtf8(AppConfFormTexts::NoKeyringTip));
    if (MailClientAccountReadable()) {
        lblAccountNotFound->hide();
    } else {
        lblAccountNotFound->show();
        rbServerSMTPAuto->setEnabled(false);
        rbServerSMTPMan->setChecked(true);
        for (QWidget *field : {static_cast<QWidget *>(edNomeMittente), static_cast<QWidget *>(edMailMittente),
                               static_cast<QWidget *>(edServerSMTP), static_cast<QWidget *>(edPortSMTP),
                               static_cast<QWidget *>(edUtenteSMTP)})
            field->setEnabled(true);
        edPasswordSMTP->setEnabled(keyring);
    }
    // In the custom mode the fields show the stored account (no account of
    // a mail client can be read here for the automatic one).
    if (rbServerSMTPMan->isChecked() && !loading_) {
        edNomeMittente->setText(
            QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPNomeMittente(); }, std::string())));
        edMailMittente->setText(
            QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPMailMittente(); }, std::string())));
        edServerSMTP->setText(
            QString::fromStdString(Shared([](TCommonAppConf &c) { return c.GetSMTPServer(); }, std::string())));
        edPortSMTP->setValue(Shared([](TCommonAppConf &c) { return c.GetSMTPPort(); }, int32_t(25)));
    }
    MarkModified();
}

bool TAppConfFormBase::eventFilter(QObject *watched, QEvent *event)
{
    // In the page list every key is consumed; the arrows move the choice.
    if (watched == Groups && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = Groups->currentRow();
        if ((key == Qt::Key_Left || key == Qt::Key_Up) && row > 0)
            Groups->setCurrentRow(row - 1);
        else if ((key == Qt::Key_Right || key == Qt::Key_Down) && row + 1 < Groups->count())
            Groups->setCurrentRow(row + 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo::framework::ui
