#pragma once
// "Nuovo retino": a hatch pattern from a picture and its fill mode, with the
// 64 x 64 preview the pattern list shows (rules: archives/RetiniMateriali.h).

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::archives::ui {

// Asks for a picture file; a null image when cancelled. An unreadable file
// raises a warning.
QImage ScegliImmagineRetino(QWidget *parent);

class TInputFormRetino : public QDialog {
    Q_OBJECT
public:
    explicit TInputFormRetino(QWidget *parent = nullptr);
    // Starts from the picture (none allowed) and fill mode (1..3); True on OK.
    bool Execute(const QImage &picture, int tipo);
    void Prepara(const QImage &picture, int tipo);
    QImage GetImmagine() const { return immagine_; }
    int GetTipo() const;
    QImage GetAnteprima() const { return anteprima_; }
    void btnApriClick();
    void AggiornaAnteprima();

    QLabel *imImmagine, *imAnteprima;
    QComboBox *cbTipo;
    QPushButton *btnApri, *btnOk;

private:
    QImage immagine_, anteprima_;
};

} // namespace kelvo::archives::ui
