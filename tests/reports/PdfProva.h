#pragma once
// A filled report printed to PDF by the program's own page painter, and the
// tools the tests read it back with.

#include "lib/rtf/layout/PageLayout.h"
#include "reports/ReportsTestSupport.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvo::reports::testing {

// The filled report as a PDF drawn by the program's own page painter, each
// page in its section's size; gives the number of pages.
inline int ScriviPdf(const std::string &rtfFile, const std::string &pdf)
{
    const rtf::layout::PageLayout layout(rtf::ReadRtf(ReadFile(rtfFile)));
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

inline std::string Uscita(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

inline bool HaProgramma(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace kelvo::reports::testing
