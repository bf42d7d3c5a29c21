/*
 * Collects a test's members, code tables and planned movements in memory until write() puts them
 * in the current folder. A member's CodInt is its position in m_members plus one; m_members2 and
 * m_collectors run parallel to that vector, so member() grows the three together and the other
 * methods index them with CodInt - 1. Movements enter m_plan in the order of the calls, their
 * dates already turned into day numbers. The code tables and member files are written first, then
 * the ledger, bank, sheet and cancellation files, and a failure in any step ends in one exception.
 */
#include "tests/support/DataFolderBuilder.h"

#include "platform/regional/Regional.h"

#include <stdexcept>

DataFolderBuilder::DataFolderBuilder() : m_tables(DemoData::CodeTables::basic()) {}

DataFolderBuilder& DataFolderBuilder::category(int number, const QString& name, double annualQuota)
{
    m_tables.categorias[number] = CategoriaSocio{0, name, annualQuota};
    return *this;
}

DataFolderBuilder& DataFolderBuilder::description(int code, const QString& text)
{
    m_tables.descricoes.at(size_t(code)) = text;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::collector(int code, const QString& name)
{
    Cobrador c;
    c.CodCobrador = code;
    c.Nome = name;
    m_tables.cobradores[code] = c;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::association(const QString& name, const QString& locality)
{
    m_tables.colectividade.Nome = name;
    m_tables.colectividade.Localidade = locality;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::receiptNumbering(double lastNumber, const QString& series, bool withYear)
{
    m_tables.numeracao.UltimoNum = lastNumber;
    m_tables.numeracao.Serie = series;
    m_tables.numeracao.JuntarAno = withYear ? -1 : 0;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::extraField(int n, const QString& titulo, qint16 visivel)
{
    // Fields count from 1 and the table from 0, so field 1 sits at index 0.
    CampoSubFicha& c = m_tables.camposExtra.at(size_t(n) - 1);
    c.Titulo = titulo;
    c.Visivel = visivel;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::note(int codInt, const QString& date, qint16 estado)
{
    NotaSocio n;
    n.NumReg = double(m_notes.size() + 1);
    n.CodInt = codInt;
    n.DataNota = date;
    n.Estado = estado;
    m_notes.push_back(n);
    return *this;
}

int DataFolderBuilder::member(const QString& name, const QString& numSocio)
{
    FichaSocio s;
    // The size is read before the push, so the first member gets CodInt 1 and, without a number of
    // its own, NumSocio "1".
    s.CodInt = double(m_members.size() + 1);
    s.NumSocio = numSocio.isEmpty() ? QString::number(m_members.size() + 1) : numSocio;
    s.Nome = name;
    s.Categoria = 1;
    m_members.push_back(s);
    FichaSocio2 s2;
    s2.Periodicidade = FichaSocio2::Anual;
    m_members2.push_back(s2);
    m_collectors.push_back(0);
    // After the push the size equals the CodInt just given out.
    return int(m_members.size());
}

DataFolderBuilder& DataFolderBuilder::cancel(int codInt)
{
    // Marks the member's own record only; the reason and date are a separate record, given through
    // cancellation().
    ficha(codInt).Estado = FichaSocio::EstadoAnulado;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::assignCollector(int codInt, int collector)
{
    m_collectors.at(size_t(codInt) - 1) = collector;
    return *this;
}

DataFolderBuilder& DataFolderBuilder::email(int codInt, const QString& address, int periodicidade)
{
    // Replaces the whole second record, so a field set by an earlier call does not survive.
    m_members2.at(size_t(codInt) - 1) = FichaSocio2{address, float(periodicidade), 0};
    return *this;
}

qint32 DataFolderBuilder::day(const QString& date) const
{
    const auto d = Regional::parseDate(date);
    // Throwing here makes a mistyped date fail at the call that gave it, not later in write().
    if (!d)
        throw std::invalid_argument("not a date: " + date.toStdString());
    return qint32(Regional::dayNumber(*d));
}

int DataFolderBuilder::debit(int codInt, const QString& date, double amount, int code, const QString& numDoc)
{
    if (!CodigosDescricao::Debito(code))
        throw std::invalid_argument("a debit takes a code 1 to 20");
    return m_plan.document(codInt, day(date), code, amount, numDoc);
}

int DataFolderBuilder::credit(int codInt, const QString& date, double amount, int code, const QString& numDoc)
{
    if (!CodigosDescricao::Credito(code))
        throw std::invalid_argument("a credit takes a code 21 to 30");
    return m_plan.document(codInt, day(date), code, amount, numDoc);
}

int DataFolderBuilder::payment(int codInt, const QString& date, const std::vector<int>& documents, int mode, const QString& numDoc)
{
    return m_plan.payment(codInt, day(date), mode, std::vector<qint32>(documents.begin(), documents.end()), numDoc);
}

DataFolderBuilder& DataFolderBuilder::annul(int numReg)
{
    m_plan.annul(numReg);
    return *this;
}

DataFolderBuilder& DataFolderBuilder::annulPayment(int numReg)
{
    m_plan.annulPayment(numReg);
    return *this;
}

void DataFolderBuilder::write()
{
    bool ok = DemoData::writeCodeTables(m_tables);
    {
        // The three files are filled in one loop so that position i stands for CodInt i + 1 in
        // each; the block destroys the writers before the later steps run.
        BlockWriter socios(FichaSocio::fileName, FichaSocio::length);
        BlockWriter socios2(FichaSocio2::fileName, FichaSocio2::length);
        BlockWriter collectors(CobradorSocio::fileName, CobradorSocio::length);
        for (size_t i = 0; i < m_members.size(); ++i) {
            socios.append(m_members[i]);
            socios2.append(m_members2[i]);
            collectors.append(CobradorSocio{double(i + 1), m_collectors[i], 1});
        }
        ok = socios.finish() && socios2.finish() && collectors.finish() && ok;
    }
    if (!m_notes.empty()) {
        BlockWriter notes(NotaSocio::fileName, NotaSocio::length);
        for (const NotaSocio& n : m_notes)
            notes.append(n);
        ok = notes.finish() && ok;
    }
    // The counter takes the highest CodInt given out: after three members it holds 3.
    ok = ContadorCodInt::GravarUltimoNum(double(m_members.size())) && ok;

    DemoData::LedgerContext context;
    context.numSocio = [this](qint32 codInt) {
        // The range check keeps CodInt 0 from indexing before the first member; an unknown member
        // gets an empty number.
        return codInt >= 1 && size_t(codInt) <= m_members.size() ? m_members[size_t(codInt) - 1].NumSocio : QString();
    };
    context.descricoes = m_tables.descricoes;
    context.numeracao = m_tables.numeracao;
    context.members = qint32(m_members.size());
    // The call stands before "&& ok" so that it still runs after an earlier failure; with the
    // operands swapped it would be skipped.
    ok = DemoData::writeLedger(m_plan, context) && ok;
    ok = writeBank() && ok;
    ok = writeSheets() && ok;
    ok = writeCancellations() && ok;
    if (!ok)
        throw std::runtime_error("the test data folder could not be written");
}

DataFolderBuilder& DataFolderBuilder::noteText(int codInt, const QString& date, const QString& text, qint16 estado)
{
    note(codInt, date, estado);
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // note() has just pushed the record, so back() is the note this text belongs to.
    m_notes.back().TextoNota = t;
    return *this;
}
