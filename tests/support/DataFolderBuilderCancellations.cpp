// The cancellation side of DataFolderBuilder: the reasons and the members'
// cancellation records.
#include "core/files/RecordFile.h"
#include "listings/model/SociosAnulados.h"
#include "tests/support/DataFolderBuilder.h"

DataFolderBuilder& DataFolderBuilder::cancellationReason(int n, const QString& text)
{
    m_cancellationReasons[n] = text;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::cancellation(int codInt, int reason, const QString& date)
{
    // Keyed by member, so a second call for the same CodInt replaces the reason and date of the
    // first.
    m_cancellations[codInt] = {reason, date};
    return *this;
}

bool DataFolderBuilder::writeCancellations() const
{
    bool ok = true;
    if (!m_cancellationReasons.empty()) {
        RecordFile f(CriterioAnulacao::fileName, CriterioAnulacao::length);
        ok = f.resize(0) && ok;
        // The reason's number is its record number, and only the reasons given are written: with
        // reason 3 alone, the single write goes to record 3.
        for (const auto& [n, text] : m_cancellationReasons)
            ok = f.write(n, CriterioAnulacao{0, text}) && ok;
        ok = f.flush() && ok;
    }
    if (!m_cancellations.empty()) {
        RecordFile f(AnulacaoSocio::fileName, AnulacaoSocio::length);
        ok = f.resize(0) && ok;
        // CodInt serves twice, as the record number and as a field inside the record.
        for (const auto& [codInt, a] : m_cancellations)
            ok = f.write(codInt, AnulacaoSocio{double(codInt), qint16(a.first), a.second}) && ok;
        ok = f.flush() && ok;
    }
    return ok;
}
