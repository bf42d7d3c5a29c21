#pragma once
// The help viewer ("Ajuda do Ledora2010"): a small rich-text editor on one
// topic file. The user reads the topic and may also format and change it and
// save it back; closing asks to save when a key was pressed in the text or a
// tool picture pressed. Every window that asked for a topic while the viewer
// was open stays disabled until it closes, and all are enabled again then.
#include "core/windows/WindowBase.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class RichTextBox;

class Ajudar2 : public WindowBase {
    Q_OBJECT
public:
    explicit Ajudar2(QWidget* parent = nullptr);

    static inline const QString Titulo = QStringLiteral("Ajuda do Ledora2010");
    static inline const QString PerguntaGravar =
        QStringLiteral("Alterou o documento de ajuda. Deseja Gravar a Alteração?");

    // Loads `topico` in place of what the viewer shows, for `chamador`, which
    // is disabled until the viewer closes.
    void Abrir(const QString& topico, QWidget* chamador);

    RichTextBox* RTF1() const { return m_rtf1; }
    QLabel* IMB(int index) const;  // 0 to 9 and 11
    bool alterado() const { return m_alterado; }
    bool pressionada(int index) const;  // the picture shows pressed
    QString topico() const { return m_topico; }

    // The colour and font dialogs (tests answer them); none given: the
    // platform's. An empty answer is a cancelled dialog, which changes nothing.
    struct Dialogos {
        std::function<std::optional<QColor>(QWidget*)> cor;
        std::function<std::optional<QFont>(QWidget*, const QFont&)> fonte;
    };
    static void setDialogos(Dialogos dialogos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void premir(int index);
    void largar();
    void mostrarPremida(int index, bool premida);
    void mostrarFormatos();
    void escolherFonte();
    void fechar();

    RichTextBox* m_rtf1;
    QLabel* m_fundo;
    QLabel* m_fechar;
    QString m_topico;
    bool m_alterado = false;
    QList<QPointer<QWidget>> m_chamadores;
};
