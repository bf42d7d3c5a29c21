#pragma once
// The wait notices and the picture box a progress bar is drawn into.
// `SeeEspera` shows "A preparar impressão em segundo plano" while a spool is
// rendered; `SeeEspera2` shows "Aguarde..." or the text of MostrarAguarde.
// Both place themselves at the top right of the screen when made.
#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;

// A picture box that keeps what is drawn into it (its image) and shows it.
class ProgressPicture : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPicture(QWidget* parent = nullptr);
    QImage& image() { return m_image; }
    void Cls();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage m_image;
};

class SeeEsperaBase : public QWidget {
    Q_OBJECT
public:
    SeeEsperaBase(const QString& name, const QString& caption, QWidget* parent = nullptr);
    QLabel* Label1() const { return m_label; }
    ProgressPicture* Picture1() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
    ProgressPicture* m_picture;
};

class SeeEspera : public SeeEsperaBase {
    Q_OBJECT
public:
    explicit SeeEspera(QWidget* parent = nullptr);
};

class SeeEspera2 : public SeeEsperaBase {
    Q_OBJECT
public:
    explicit SeeEspera2(QWidget* parent = nullptr);
};

namespace BarraProgresso {
// Bar drawing into a picture box, shown at once.
void DesenharBarra(ProgressPicture& picture, qint16 n, qint16 top, qint16 left, qint16 green, qint16 red, qint16 blue);
// Draws the segment and lets pending events run, so it shows at once.
void DesenharSegmento(ProgressPicture& picture, qint16 index);
// Shows a SeeEspera2 notice with `texto`, centred on `owner`. The caller
// closes it (deletes it) when its work is done.
SeeEspera2* MostrarAguarde(QWidget* owner, const QString& texto);

// The notice of MostrarAguarde for the length of a piece of work: sent behind
// every window and closed when the work ends, however it ends.
class Aguarde {
public:
    Aguarde(QWidget* owner, const QString& texto) : m_aviso(MostrarAguarde(owner, texto)) {}
    ~Aguarde();
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;
    ProgressPicture* Picture1() const;

private:
    QPointer<SeeEspera2> m_aviso;
};
}  // namespace BarraProgresso
