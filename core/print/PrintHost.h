#pragma once
// What the spool renderers need of the windows: the wait notice with its
// progress bar, whether the preview window is shown (a spool it shows must
// survive a print), the file a printer writes, and a way to tell the user that
// nothing could be printed.
// The windows install their host when the program starts; without one the
// renderers draw silently (tests, tools).
#include <QString>

class QPaintDevice;

class PrintHost {
public:
    virtual ~PrintHost() = default;
    // The notice "A preparar impressão em segundo plano", shown in front of every window.
    virtual void abrirAviso() {}
    // Brings the notice's progress bar to `segmentos` (at most 21) and repaints it.
    virtual void barraAviso(int segmentos) { (void)segmentos; }
    virtual void fecharAviso() {}
    virtual bool previsaoVisivel() const { return false; }
    // Whether the printer `impressora` can take a job (false: none installed, no file to print to).
    virtual bool impressoraDisponivel(const QPaintDevice& impressora) const
    {
        (void)impressora;
        return true;
    }
    // The file a job on `impressora` writes (a printer that prints to a PDF
    // file), for FicheiroImpresso to check; empty for none.
    virtual QString ficheiroDe(const QPaintDevice& impressora) const
    {
        (void)impressora;
        return {};
    }
    // Points the printer at the file `ficheiro` (the job's temporary file, then back).
    virtual void escreverEm(QPaintDevice& impressora, const QString& ficheiro)
    {
        (void)impressora;
        (void)ficheiro;
    }
    // Nothing could be printed (no printer, a file not written whole); the text is ready to show.
    virtual void semImpressao(const QString& texto) { (void)texto; }
};

PrintHost& printHost();
// nullptr restores the silent host. The host must outlive its use.
void setPrintHost(PrintHost* host);
