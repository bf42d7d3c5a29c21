// The member-sheet side of DataFolderBuilder: photos, extra-field values and
// layout designs.
#include "core/files/RecordFile.h"
#include "tests/support/DataFolderBuilder.h"

DataFolderBuilder& DataFolderBuilder::photo(int codInt, const QString& path)
{
    m_photos[codInt] = FotoSocio{double(codInt), path, 0};
    return *this;
}

DataFolderBuilder& DataFolderBuilder::extraValue(int codInt, int n, const QString& value)
{
    // The first value for a member creates its record; later calls fill other fields of the same
    // one. Field n is at index n - 1.
    m_extraValues[codInt].Campo.at(size_t(n) - 1) = value;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::design(const QString& fileName, const QList<ItemModelo>& items)
{
    m_designs[fileName] = items;
    return *this;
}

namespace {

// Rewrites the file of record type R from empty, using the map's key, the CodInt, as the record
// number.
template <class R> bool writeByCodInt(const std::map<int, R>& records)
{
    RecordFile f(R::fileName, R::length);
    bool ok = f.resize(0);
    for (const auto& [codInt, r] : records)
        ok = f.write(codInt, r) && ok;
    return f.flush() && ok;
}

}  // namespace

bool DataFolderBuilder::writeSheets() const
{
    bool ok = true;
    if (!m_photos.empty())
        ok = writeByCodInt(m_photos) && ok;
    if (!m_extraValues.empty())
        ok = writeByCodInt(m_extraValues) && ok;
    for (const auto& [name, items] : m_designs)
        ok = !ModelosDesenho::GravarModelo(name, items) && ok;
    // A result of GravarModelo that tests true counts as a failure, hence the negation in the loop
    // above.
    return ok;
}
