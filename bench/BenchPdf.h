#pragma once
// A filled report printed to PDF as the preview prints it: laid out in pages
// and painted by the program's own page painter, each page in its section's
// size. Answers the number of pages.

#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace kelvo::bench {

inline int StampaPdf(const std::string &rtf, const std::string &pdf)
{
    // Read whole at once, as the preview reads its file.
    std::ifstream in(rtf, std::ios::binary | std::ios::ate);
    std::string testo(size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(testo.data(), std::streamsize(testo.size()));
    if (!in) throw std::runtime_error("impossibile leggere " + rtf);
    const rtf::layout::PageLayout layout(rtf::ReadRtf(testo));
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1440);
    auto formato = [&](int i) {
        const rtf::layout::Page &p = layout.PageAt(i);
        writer.setPageSize(QPageSize(QSizeF(p.width / 20.0, p.height / 20.0), QPageSize::Point));
    };
    if (layout.PageCount() > 0) formato(0);
    QPainter painter(&writer);
    for (int i = 0; i < layout.PageCount(); ++i) {
        if (i > 0) {
            formato(i);
            writer.newPage();
        }
        layout.PaintPage(painter, i);
    }
    return layout.PageCount();
}

} // namespace kelvo::bench
