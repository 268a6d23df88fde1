#include "framework/ui/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kelvo::framework::ui {

void TSystemClipboard::SetFormatData(const std::string &format, const std::string &bytes)
{
    auto *data = new QMimeData;
    data->setData(QString::fromStdString(format), QByteArray(bytes.data(), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> TSystemClipboard::GetFormatData(const std::string &format) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString name = QString::fromStdString(format);
    if (!data || !data->hasFormat(name))
        return std::nullopt;
    const QByteArray bytes = data->data(name);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace kelvo::framework::ui
