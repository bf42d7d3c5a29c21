#pragma once
// One change to the whole member file ("socsave.dbf"): renumbering members or
// correcting their texts. Whatever happens, "socsave.dbf" holds either the old
// records or the new ones, and before it is replaced a copy of the old file
// exists that was read back and found equal to it byte for byte.
//
//   the request is checked                       nothing touched yet
//   the shared-workstation lock is taken         refused: nothing touched
//   the file is read as it is under the lock     a length that is no whole number
//   the change is checked against it               of records, or a change the
//   the change is made on a copy in memory         file forbids: nothing touched
//   nothing changed? the work ends here
//   "SocSave_NumAnt_nnnn.dbf" (a name not in use) is written whole, read back
//     and compared                               a failed or unequal copy stops
//                                                  the work before any change
//   the new file is written beside "socsave.dbf", synced, renamed over it
//   the lock is freed; the count is reported
//
// Only the bytes of the fields a change names are touched: every other byte of
// every record, empty slots and the padding of texts included, stays as it was.
// Windows that keep the member file open must open it again after a rewrite.
#include "core/records/FichaSocio.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>
#include <functional>

// What one change does: its checks and its edit of a record.
class AlteracaoSocios {
public:
    virtual ~AlteracaoSocios() = default;
    // The request itself, before the lock is asked for.
    virtual Failure validar() const { return {}; }
    // The whole file as read under the lock (whole records): what the change
    // cannot do to it.
    virtual Failure verificar(QByteArrayView socios) const
    {
        (void)socios;
        return {};
    }
    // Edits record `registo` in place (FichaSocio::length bytes, CodInt above
    // 0); true when the record counts among those the window reports. The
    // edit depends on the record alone: it is tried first on a copy.
    virtual bool alterar(char* registo) = 0;
};

struct ResultadoReescrita {
    enum Estado {
        Feito,      // done, or nothing to change
        Recusado,   // the request or the file refused it: `falha` says why; nothing written
        Ocupado,    // the lock was not granted; nothing written
        Falhou,     // reading, copying or writing failed: `falha` says why; "socsave.dbf" as it was
    };
    Estado estado = Feito;
    Failure falha;
    qint64 contados = 0;  // records the change counted (0 unless Feito)
    QString copia;        // the backup's file name; empty when none was taken
};

class ReescritaSocios {
public:
    // Takes the shared-workstation lock; false when it stays held elsewhere.
    using Reservar = std::function<bool()>;
    // Records written so far, of the total.
    using Progresso = std::function<void(qint64 feitos, qint64 total)>;

    // Plain Servidor::ReservarServidor without a notice unless set.
    explicit ReescritaSocios(AlteracaoSocios& alteracao, Reservar reservar = {}, Progresso progresso = {});

    ResultadoReescrita executar();

    // The steps a test may stop the work at (killing the process, filling the disk).
    enum class Etapa { CopiaVerificada, NovoAMeio, AntesDeMudarNome, DepoisDeMudarNome };
    // For tests: called at each step; an empty function clears it.
    static void setGancho(std::function<void(Etapa)> gancho);

    // "SocSave_NumAnt_" + four digits + ".dbf".
    static QString NomeCopia(int numero);

private:
    // Takes the verified copy of `antigo`; its name goes into `copia`.
    Failure copiar(const QByteArray& antigo, QString& copia) const;
    Failure gravar(const QByteArray& novo) const;

    AlteracaoSocios& m_alteracao;
    Reservar m_reservar;
    Progresso m_progresso;
};

namespace CamposSocio {
// Where a text field of FichaSocio lies in its record: offset and width.
struct Lugar {
    int inicio = 0;
    int largura = 0;
};
Lugar NumSocio();
Lugar Nome();
Lugar Morada();
Lugar Localidade();
Lugar Profissao();
Lugar Nacionalidade();
Lugar Naturalidade();

// The record's CodInt and Estado, read straight from its bytes.
double CodInt(const char* registo);
qint16 Estado(const char* registo);
}  // namespace CamposSocio
