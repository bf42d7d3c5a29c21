/*
 * Reads and writes the collector records and turns them into list entries, table rows and texts
 * for the save question. A collector's code is its record number, which is why reading, saving and
 * deleting go straight to record `codigo` without a search. LerActivos feeds the entry list, while
 * the table takes whatever collectors it is given. Every call opens its own RecordFile, so nothing
 * is kept between calls. Both writers test that the file can be written first, and report success
 * only once the data is flushed.
 */
#include "core/records/FicheiroCobradores.h"

#include "core/files/RecordFile.h"
#include "core/records/EntradasCodigo.h"
#include "core/server/ServerLock.h"
#include "platform/VbError.h"
#include "platform/grid/GridRules.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCobradores, "ledora.cobradores")

namespace FicheiroCobradores {

namespace {

const QString NaoGrava =
    QStringLiteral("Não foi possível gravar no ficheiro dos cobradores \"SocCobra.db_\". Nada foi alterado.");

QString direita(const QString& s)
{
    qsizetype fim = s.size();
    // Only spaces at the end go; leading spaces and other blanks stay, and a text of spaces alone
    // becomes empty.
    while (fim > 0 && s[fim - 1] == u' ')
        --fim;
    return s.left(fim);
}

}  // namespace

Textos TextosDe(const Cobrador& c)
{
    // The order is a contract: Gravar and CamposAGravar take these texts back by index, so a
    // change here must be made in both.
    return {c.Nome, c.Morada, c.Morada2, c.Localidade, c.Telefone, c.Fax, c.Telemovel, c.Email};
}

QList<TextoGravavel::Campo> CamposAGravar(const Textos& textos)
{
    // The widths come from the record's own field layout, so they follow any change to it. This
    // list, the names below and Textos are matched by index alone.
    const auto& lugares = Fields<&Cobrador::Nome, &Cobrador::Morada, &Cobrador::Morada2, &Cobrador::Localidade,
                                 &Cobrador::Telefone, &Cobrador::Fax, &Cobrador::Telemovel, &Cobrador::Email>::places();
    const QString nomes[] = {
        QStringLiteral("Nome"),       QStringLiteral("Morada"),   QStringLiteral("Morada (2ª linha)"),
        QStringLiteral("Localidade"), QStringLiteral("Telefone"), QStringLiteral("Fax"),
        QStringLiteral("Telemóvel"),  QStringLiteral("Email")};
    QList<TextoGravavel::Campo> campos;
    for (size_t i = 0; i < textos.size(); ++i)
        campos.append({nomes[i], textos[i], lugares[i].width});
    return campos;
}

QList<Cobrador> LerActivos()
{
    QList<Cobrador> activos;
    const RecordFile ficheiro(Cobrador::fileName, Cobrador::length);
    ficheiro.scanRecords<Cobrador>([&](qint64, const Cobrador& c) {
        if (c.listado())
            activos.append(c);
        // True keeps the scan going past collectors that are not listed.
        return true;
    });
    return activos;
}

QStringList Entradas() { return Entradas(LerActivos()); }

QStringList Entradas(const QList<Cobrador>& activos)
{
    // The office comes first, and deleted collectors leave no gap, so a position is not a code:
    // with collectors 1 and 3 listed, collector 3 stands at index 2.
    QStringList entradas{Cobradores::Secretaria};
    for (const Cobrador& c : activos)
        entradas << EntradasCodigo::Entrada(int(c.CodCobrador), c.Nome.trimmed());
    return entradas;
}

QList<QStringList> LinhasTabela(const QList<Cobrador>& cobradores)
{
    QList<QStringList> linhas;
    linhas.reserve(cobradores.size());
    for (const Cobrador& c : cobradores)
        linhas.append({QString::number(c.CodCobrador), direita(c.Nome), direita(c.Morada), direita(c.Localidade),
                       direita(c.Morada2), direita(c.Telefone), direita(c.Fax), direita(c.Telemovel)});
    // The sort works on grid rows: row 0 stands for the heading.
    const auto texto = [&](int linha, int coluna) { return linhas[linha - 1][coluna]; };
    QList<QStringList> ordenadas;
    ordenadas.reserve(linhas.size());
    // Sorts on columns 1 to 7; the code in column 0 is not compared. The result holds grid rows
    // counted from 1, hence i - 1 on the way back.
    for (const int i : GridRules::sortOrder(1, int(linhas.size()), 1, 7, GridRules::SortGenericAscending, texto))
        ordenadas.append(linhas[i - 1]);
    return ordenadas;
}

Failure Ler(int codigo, Cobrador& cobrador)
{
    const RecordFile ficheiro(Cobrador::fileName, Cobrador::length);
    // A read that raises never reaches the assignment, so `cobrador` then keeps what it held.
    return failureOf([&] { cobrador = ficheiro.read<Cobrador>(codigo); });
}

Failure Gravar(int& codigo, const Textos& textos, Servidor::AvisoEspera* aviso)
{
    RecordFile ficheiro(Cobrador::fileName, Cobrador::length);
    if (const Failure f = ficheiro.unwritable(); f)
        return {f.number, f.text + QStringLiteral(" Nada foi alterado.")};
    Cobrador c;
    c.Nome = textos[0];
    c.Morada = textos[1];
    c.Morada2 = textos[2];
    c.Localidade = textos[3];
    c.Telefone = textos[4];
    c.Fax = textos[5];
    c.Telemovel = textos[6];
    c.Email = textos[7];
    // An existing code names its own record, so this branch replaces that record and needs no
    // lock.
    if (codigo > 0) {
        c.CodCobrador = codigo;
        return ficheiro.write(codigo, c) && ficheiro.flush() ? Failure{} : Failure{0, NaoGrava};
    }
    // Between counting the records and writing the new one no other
    // workstation may append: it would take the same code.
    const ServerLock bloqueio(aviso);
    // Without the lock nothing is written: the message is the lock's own error if it has one,
    // otherwise that it is busy.
    if (!bloqueio.held())
        return {0, bloqueio.error() ? Servidor::TextoFalha(*bloqueio.error()) : Servidor::TextoOcupado};
    // Deleted collectors still count, since their records stay: with 12 records, 3 of them
    // deleted, the new code is 13.
    const qint64 novo = ficheiro.recordCount() + 1;
    c.CodCobrador = double(novo);
    if (!ficheiro.write(novo, c) || !ficheiro.flush()) {
        // A record cut short by a full disk must not stay as a collector.
        if (ficheiro.recordCount() >= novo && !ficheiro.resize(novo - 1))
            qCWarning(lcCobradores) << "a partial collector record stays at" << novo;
        return {0, NaoGrava};
    }
    // Set only after write and flush succeed, so a failed save leaves the caller's code at 0 or
    // less and a retry is again a new collector.
    codigo = int(novo);
    return {};
}

Failure Eliminar(int codigo)
{
    RecordFile ficheiro(Cobrador::fileName, Cobrador::length);
    if (const Failure f = ficheiro.unwritable(); f)
        return {f.number, f.text + QStringLiteral(" Nada foi alterado.")};
    // A code with no record counts as success, with nothing written.
    if (codigo < 1 || codigo > ficheiro.recordCount())
        return {};
    // Only the four bytes of Estado, the record's last field, change: the
    // texts stay byte for byte as they were.
    RecordWriter estado;
    estado.f32(Cobrador::EstadoApagado);
    // The offset is the record length less the bytes just encoded, which holds only while Estado
    // is the last field.
    const int posicao = Cobrador::length - int(estado.data().size());
    return ficheiro.writeBytes(codigo, estado.data(), posicao) && ficheiro.flush() ? Failure{} : Failure{0, NaoGrava};
}

}  // namespace FicheiroCobradores
