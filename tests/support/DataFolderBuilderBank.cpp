// The bank side of DataFolderBuilder: members' bank records, the branch table,
// the situation texts and the PS2 settings.
#include "core/files/RecordFile.h"
#include "core/records/SituacaoMovimento.h"
#include "tests/support/DataFolderBuilder.h"

// The member must exist already, as ficha() throws for an unknown CodInt. The holder's name is
// copied now, so a later change to the member's record does not reach it. mid() gives an empty
// string past the end: an 8-character NIB fills the bank and branch codes and leaves the account
// and check digits empty.
DataFolderBuilder& DataFolderBuilder::bankData(int codInt, const QString& bankName, const QString& nib)
{
    FichaBancaria f;
    f.NomeBanco = bankName;
    f.NomeTitular = ficha(codInt).Nome;
    f.CodBanco = nib.mid(0, 4);
    f.CodBalcao = nib.mid(4, 4);
    f.NumConta = nib.mid(8, 11);
    f.DigitosControlo = nib.mid(19);
    m_bankRecords[codInt] = f;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::bankBranch(qint16 bankCode, const QString& bankName, qint16 branchCode,
                                                 const QString& branchName, const QString& address,
                                                 const QString& locality)
{
    m_bankBranches.push_back(BalcaoBanco{bankCode, bankName, branchCode, branchName, address, locality});
    return *this;
}

DataFolderBuilder& DataFolderBuilder::situationText(int code, const QString& text)
{
    // Only ever grows the list, filling skipped codes with empty texts: code 3 on an empty list
    // makes four entries, 0 to 2 empty.
    if (m_situationTexts.size() <= size_t(code))
        m_situationTexts.resize(size_t(code) + 1);
    m_situationTexts[size_t(code)] = text;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::ps2Settings(const DefinicoesPS2& settings)
{
    m_ps2Settings = settings;
    return *this;
}

namespace {

// Writes `records` (record number -> record) into a file emptied first.
template <class R, class Records> bool writeRecords(const QString& name, const Records& records)
{
    RecordFile f(name, R::length);
    // Emptying first keeps records of an earlier write from showing up beside the new ones.
    bool ok = f.resize(0);
    for (const auto& [n, r] : records)
        ok = f.write(qint64(n), r) && ok;
    return f.flush() && ok;
}

}  // namespace

bool DataFolderBuilder::writeBank() const
{
    bool ok = true;
    if (!m_bankRecords.empty()) {
        // The empty map makes this call just clear the file; the records themselves then go in one
        // by one through Gravar.
        ok = writeRecords<FichaBancaria>(FichaBancaria::fileName, std::map<int, FichaBancaria>{}) && ok;
        for (const auto& [codInt, f] : m_bankRecords)
            ok = FichasBancarias::Gravar(codInt, f) && ok;
    }
    if (!m_bankBranches.empty()) {
        std::map<int, BalcaoBanco> records;
        // Record numbers start at 1, so the first branch given becomes record 1.
        for (size_t i = 0; i < m_bankBranches.size(); ++i)
            records[int(i) + 1] = m_bankBranches[i];
        ok = writeRecords<BalcaoBanco>(BalcaoBanco::fileName, records) && ok;
    }
    if (!m_situationTexts.empty()) {
        std::map<int, SituacaoMovimento> records;
        // Code 0 goes to record 1, and codes never given are written too, with empty texts, so
        // that each code keeps its place.
        for (size_t code = 0; code < m_situationTexts.size(); ++code)
            records[int(code) + 1] = SituacaoMovimento{m_situationTexts[code]};
        ok = writeRecords<SituacaoMovimento>(SituacaoMovimento::fileName, records) && ok;
    }
    if (m_ps2Settings)
        ok = m_ps2Settings->Gravar() && ok;
    return ok;
}
