#pragma once
// The association's events and who attended them.
//
// "Eventos.db_" (ListaEventos) holds one line per event in order of creation:
// the event text between double quotes and CR LF, in the ANSI code page. The
// event text is the date "yyyy-mm-dd", " - " and the name as typed; it is the
// event's key and names its attendance file: the text and ".db_".
//
// The attendance file (PresencaEvento) holds one 10-byte record per internal
// code: the code (or 0) and -1 present / 0 absent. A record counts as present
// only with -1 and a code above 0.
//
// An event's name becomes a file name, so a name a file cannot carry (a
// separator, "..", control characters, <>:"|?*, a trailing blank or point,
// too long, a character the code page lacks) is refused, and so is the text
// of an existing event, whose attendance the creation would wipe. Event texts
// read back from the list pass the same test before their file is opened, so
// no file outside the data folder is ever opened.
//
// The list and every attendance file are written whole (a new file renamed
// over the old one), so a failed write leaves the old file. Changes to the
// list re-read it under the shared-workstation lock, so an event another
// workstation added meanwhile stays, and change only the event's own line, so
// a damaged line stays byte for byte.
#include "communication/model/LocalizarSocio.h"
#include "platform/Failure.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct PresencaEvento {
    static constexpr int length = 10;
    static constexpr qint16 Presente_ = -1;

    double CodInt = 0;
    qint16 Presente = 0;

    template <class IO> void fields(IO& io)
    {
        io.f64(CodInt);
        io.i16(Presente);
    }
    bool presente() const { return Presente == Presente_ && CodInt > 0; }
};

namespace Eventos {

inline const QString Ficheiro = QStringLiteral("Eventos.db_");
inline constexpr int NomeMaximo = 100;  // as ListaEventos::NomeMaximo

// The event texts of the list, in file order; none for a missing file. A list
// that is there but cannot be read raises its failure (never an empty list). A
// damaged list (ListaEventos::Danificada) gives what can be read, and the
// reason goes to `danificada` (when given). Creating and deleting events go on
// in a damaged list and leave its damaged lines as they are.
QStringList Ler(Failure* danificada = nullptr);
// "2024-03-05 - Assembleia Geral", the name composed: the list and the file
// name hold one form of it (a file made before in the other form is still
// found by Paths::resolve).
QString TextoEvento(const QDate& data, const QString& nome);
// The attendance file of an event text.
QString FicheiroPresencas(const QString& textoEvento);

// Why a name cannot make an event (empty: it can). `existentes` are the event
// texts already listed; a text that differs from one of them only in case is
// the same event. An attendance file of that name that cannot be read raises.
QString Recusa(const QDate& data, const QString& nome, const QStringList& existentes);
// Whether an event text (read from the list) may name a file in the data folder.
bool TextoSeguro(const QString& textoEvento);

// Creates the event: its attendance file with records 1 to `ultimoCodInt` as
// (n, 0), then its line at the end of the list. Returns the event text.
struct Criacao {
    QString texto;
    Failure falha;
};
Criacao Criar(const QDate& data, const QString& nome, qint32 ultimoCodInt);

// Drops the event's line(s) from the list read again under the lock, then
// deletes its attendance file. An event read only from a damaged line is not
// deleted (the line stays), and the failure says so. An attendance file that
// another listed event also names (an older list may hold two names that
// differ only in letter case) stays, as that event's list: `aviso` says so.
[[nodiscard]] Failure Eliminar(const QString& textoEvento, QString* aviso = nullptr);

// The codes present in the event's file, in record order; none when the file
// does not exist (`existe` false) or cannot be read (falha). A file the
// writers never make (a torn last record, a mark other than present or
// absent, a code other than 0 or the record's own) is damaged: what can be
// read is given and `danificado` says so, so that the user sees it before the
// next save writes the list over it.
struct Presencas {
    bool existe = false;
    QList<qint64> codigos;
    Failure falha;
    Failure danificado;
};
Presencas Carregar(const QString& textoEvento);

// Writes the whole attendance file: every listed code (CodInt, -1), every
// other record (0, 0); the file keeps every record's place (a cut last
// record is written whole) and grows to the highest code listed. A file that holds those bytes already is not written.
// A file that another listed event also names is refused: it holds that
// event's list too.
[[nodiscard]] Failure Gravar(const QString& textoEvento, const QList<qint64>& codigos);

// The codes to write when another workstation saved the attendance after this
// window loaded it: those present now, less the ones the user removed from
// what was loaded, plus the ones the user added; in ascending order.
QList<qint64> JuntarPresencas(const QList<qint64>& carregados, const QList<qint64>& meus, const QList<qint64>& actuais);

// The member of the events window's lookups: the first record whose field,
// trimmed, equals the text; by member number only a member not cancelled,
// by the other fields whatever his status.
std::optional<FichaSocio> ProcurarSocio(LocalizarSocio::Campo campo, const QString& texto);

// The attendance file's bytes for `registos` records with `codigos` present.
QByteArray BytesPresencas(qint64 registos, const QList<qint64>& codigos);

}  // namespace Eventos
