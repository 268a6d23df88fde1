/*
 * Encodes a pattern picture as PNG, identifies it by the CRC-32 of those bytes and writes it to
 * the dataset it is given. ScriviRetino drives the work: it encodes the picture, looks for the
 * CRC, then edits the row found or appends one, with the preview from AnteprimaRetino. CRCRetino
 * uses the same encoding and seed, so its answer can be compared with a stored CRC. The last two
 * functions share one SQL condition to find and to delete the patterns no material refers to.
 */
#include "archives/RetiniMateriali.h"

#include "framework/CRC.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QBuffer>
#include <QPainter>

#include <cstdio>

namespace kelvo::archives {

namespace {

constexpr int kLatoAnteprima = 64;
constexpr int kLatoMassimo = 512;
// The IS NOT NULL is needed: a single null in the list would keep NOT IN from being true for any
// row, and no pattern would count as unused.
constexpr const char *kNonUtilizzati =
    "FROM Materiali_Retini WHERE ID NOT IN (SELECT ID_Retino FROM Materiali WHERE ID_Retino IS NOT NULL)";

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::vector<uint8_t> Vettore(const QByteArray &b) { return std::vector<uint8_t>(b.begin(), b.end()); }

} // namespace

QByteArray ImmagineRetinoSalvata(const QImage &picture) { return Png(picture); }

std::string FormatCRCRetino(uint32_t crc)
{
    // Eight digits and the terminating null; 0x1A2B gives 00001A2B.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

std::string CRCRetino(const QImage &picture)
{
    const QByteArray bytes = ImmagineRetinoSalvata(picture);
    return FormatCRCRetino(framework::BufferCRC32(bytes.constData(), bytes.size(), 0xFFFFFFFFu));
}

QImage AnteprimaRetino(const QImage &picture, int tipo)
{
    QImage anteprima(kLatoAnteprima, kLatoAnteprima, QImage::Format_ARGB32);
    anteprima.fill(Qt::white);
    if (picture.isNull()) return anteprima;
    QImage copia = picture;
    if (copia.width() > kLatoMassimo || copia.height() > kLatoMassimo)
        copia = copia.scaled(kLatoMassimo, kLatoMassimo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&anteprima);
    if (tipo == trAffianca) {
        // A picture 40 pixels wide is drawn at x 0 and 40, the second copy cut off at 64.
        for (int y = 0; y < kLatoAnteprima; y += copia.height())
            for (int x = 0; x < kLatoAnteprima; x += copia.width()) p.drawImage(x, y, copia);
    } else {
        // A 128 x 32 picture becomes 64 x 16 and is drawn at (0, 24).
        const QImage s = copia.scaled(kLatoAnteprima, kLatoAnteprima, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage((kLatoAnteprima - s.width()) / 2, (kLatoAnteprima - s.height()) / 2, s);
    }
    return anteprima;
}

Variant ScriviRetino(db::TDataSet &r, const QImage &picture, int tipo)
{
    if (picture.isNull()) throw EWarning("Nessuna immagine scelta per il retino");
    const QByteArray salvata = ImmagineRetinoSalvata(picture);
    const std::string crc = FormatCRCRetino(framework::BufferCRC32(salvata.constData(), salvata.size(), 0xFFFFFFFFu));
    if (!r.Active()) r.Open();
    if (r.Locate("CRC", Variant(crc))) r.Edit();
    else r.Append();
    try {
        r.FieldByName("Tipo").SetAsInteger(tipo);
        r.FieldByName("CRC").SetAsString(crc);
        r.FieldByName("Immagine").SetAsBytes(Vettore(salvata));
        r.FieldByName("Immagine_Combo").SetAsBytes(Vettore(Png(AnteprimaRetino(picture, tipo))));
        r.Post();
    } catch (...) {
        // Takes the dataset out of edit or insert before the error goes on to the caller.
        r.Cancel();
        throw;
    }
    return r.FieldByName("ID").Value();
}

bool HaRetiniNonUtilizzati(db::TADOConnection &connection)
{
    return !db::LookupValue(connection, std::string("SELECT TOP 1 ID ") + kNonUtilizzati).IsNullOrEmpty();
}

int SvuotaRetiniNonUtilizzati(db::TADOConnection &connection)
{
    return int(db::ExecSQLParams(connection, std::string("DELETE ") + kNonUtilizzati));
}

} // namespace kelvo::archives
