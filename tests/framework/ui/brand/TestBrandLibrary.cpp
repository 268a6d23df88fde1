// A branding library for the tests: a 64 x 40 SPLASH picture and an ABOUT
// resource whose bytes are no picture; nothing else.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>

extern "C" __attribute__((visibility("default"))) int KelvoBrandResource(const char *name,
                                                                          const unsigned char **data,
                                                                          unsigned long *size)
{
    static QByteArray splash;
    static const QByteArray about("XXnot a picture");
    const QByteArray *chosen = nullptr;
    if (std::strcmp(name, "SPLASH") == 0) {
        if (splash.isEmpty()) {
            QImage picture(64, 40, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QBuffer buffer(&splash);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        chosen = &splash;
    } else if (std::strcmp(name, "ABOUT") == 0) {
        chosen = &about;
    }
    if (!chosen)
        return 0;
    *data = reinterpret_cast<const unsigned char *>(chosen->constData());
    *size = static_cast<unsigned long>(chosen->size());
    return 1;
}
