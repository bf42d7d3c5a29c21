#pragma once
// The web window ("Espaço Internet"): a browser with an address box, the
// buttons "Sair", "Imprimir", "Seguinte" and "Anterior", and a page-load
// progress bar. Other windows open a page by writing its address into the
// hidden label Label4. Opening the window checks that the home page's site
// answers and goes there; with no home page set it opens empty.
#include "core/windows/WindowBase.h"

#include <optional>

class ControlBase;
class QLineEdit;
class QProgressBar;
class WebBrowser;

class Web : public WindowBase {
    Q_OBJECT
public:
    explicit Web(QWidget* parent = nullptr);

    static inline const QString SemLigacao = QStringLiteral(
        "Não é possivel estabelecer a conecção à internet.\nVerifique se está conectado e tente novamente...");

    // What a progress report shows: the bar's value (none: unchanged) and the
    // window's title; the bar hides when the title reads 100.
    struct Progresso {
        std::optional<int> barra;
        QString titulo;
    };
    static Progresso progresso(qint32 progress, qint32 maximum);

    WebBrowser* Web1() const { return m_web1; }
    ControlBase* Txt1() const { return m_txt1; }
    HiddenLabel* Label4() const { return m_label4; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    // "1" while the address box has the focus, "0" otherwise.
    QString txt1Tag() const { return m_tag; }

    // The buttons: 0 "Sair", 1 "Imprimir", 2 "Seguinte", 3 "Anterior".
    void BtImg1_Click(int index);
    void Web1_ProgressChange(qint32 progress, qint32 maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Events of the address box, a custom control known by its event names.
    void Txt1_Change();
    void Txt1_KeyPress(qint16& KeyAscii);

private:
    QString endereco() const;

    WebBrowser* m_web1;
    ControlBase* m_txt1;
    QLineEdit* m_caixa;
    HiddenLabel* m_label4;
    QProgressBar* m_progress;
    QString m_tag = QStringLiteral("0");
};
