#pragma once
// The baseline of a composed print: the boxes a composition put in its spool,
// read back before the clock runs, written to a spool again the plainest way
// (a page's boxes in one append, as a composer of many pages does). What a
// composition costs beyond that is its own work: laying the boxes out.
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"

#include <QFile>
#include <QList>
#include <QString>
#include <vector>

namespace BenchSupport {

class SameSpool {
public:
    // The boxes of the spool at `path`, made to be written again to the same path.
    explicit SameSpool(const QString& path)
    {
        QList<CxTxt> page;
        for (CxTxt c : ImpreCxTxt::readSpool(path)) {
            c.Ficheiro = path;  // the box keeps the path cut short
            if (!page.isEmpty() && page.back().Pagina != c.Pagina)
                m_pages.push_back(std::exchange(page, {}));
            page.append(std::move(c));
        }
        if (!page.isEmpty())
            m_pages.push_back(std::move(page));
    }

    // Writes the same boxes again, a page at a time, into a fresh spool.
    void write() const
    {
        if (!m_pages.empty())
            QFile::remove(m_pages.front().front().Ficheiro);
        for (const QList<CxTxt>& page : m_pages)
            ImpreCxTxt::GravarCxTxt(page);
        ImpreCxTxt::closeSpool();
    }

    qsizetype pages() const { return qsizetype(m_pages.size()); }

private:
    std::vector<QList<CxTxt>> m_pages;
};

}  // namespace BenchSupport
