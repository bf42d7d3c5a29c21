#pragma once
// A print to a file is checked whole before it is called done. Qt's PDF
// engine ends a job as done whatever its writes met: on a disk that fills the
// file comes out cut short and unreadable, and nothing says so. So every job
// on a printer begins and ends inside a FicheiroImpresso. A printer that
// writes a file (the print host names it, PrintHost::ficheiroDe) writes it
// first under the program's temporary name beside it; when the job has ended
// the file is read back and only a whole PDF takes the file's name. One that
// is not whole is removed and told, naming the file: no cut file is left, a
// file of that name from before stays as it was, and the job is not counted.
#include "platform/Failure.h"

#include <QByteArrayView>
#include <QString>

class QPaintDevice;

class FicheiroImpresso {
public:
    // Before the job begins on `impressora`.
    explicit FicheiroImpresso(QPaintDevice& impressora);
    // A job not concluded leaves no file; the printer names its own file again.
    ~FicheiroImpresso();
    FicheiroImpresso(const FicheiroImpresso&) = delete;
    FicheiroImpresso& operator=(const FicheiroImpresso&) = delete;

    // After the job has ended: empty when the printer writes no file, or when
    // its file is whole and now bears its name; else why, naming the file.
    [[nodiscard]] Failure concluir();

private:
    void repor();

    QPaintDevice* m_impressora = nullptr;
    QString m_destino;     // the file the user named
    QString m_temporario;  // where the job writes it
};

// Whether `bytes` are a whole PDF: its header first, its end mark last, and
// every object its cross-reference table names found where the table says.
// A file cut short, or one with a hole in it, fails.
bool PdfInteiro(QByteArrayView bytes);
