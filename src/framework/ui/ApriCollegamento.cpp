#include "framework/ui/ApriCollegamento.h"

#include "framework/CollegamentiDocumento.h"
#include "lib/util/Exceptions.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace kelvo::framework::ui {

void ApriCollegamento(const std::string &Link, const std::string &MessaggioVuoto)
{
    const TCollegamento c = VerificaCollegamento(Link, MessaggioVuoto);
    const QString d = QString::fromStdString(c.Destinazione);
    const QUrl url = c.Tipo == TTipoCollegamento::File ? QUrl::fromLocalFile(d) : QUrl(d, QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        throw EWarning("Impossibile aprire \"" + c.Destinazione + "\"");
}

} // namespace kelvo::framework::ui
