#pragma once
// The background picture window: browse the disks for a picture, preview it,
// make it the main window's background (its path stored in "SocFundo.IMG" of
// the system folder) or remove the background.
#include "core/windows/WindowBase.h"

#include <QImage>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class Soc298 : public WindowBase {
    Q_OBJECT
public:
    explicit Soc298(QWidget* parent = nullptr);

private:
    void mudarUnidade(const QString& unidade);
    void mudarPasta(const QString& pasta);
    void escolherFicheiro(const QString& nome);
    void Gravar();
    void Eliminar();
    void Voltar();
    void mostrarPrevisao(const QImage& image);

    QString m_onde;
    QString m_ficheiro;
    QString m_pasta;
    QImage m_previsao;
    QComboBox* m_drive;
    QListWidget* m_dir;
    QListWidget* m_file;
    QLabel* m_preview;
    QPushButton* m_gravar;
    QPushButton* m_eliminar;
    QPushButton* m_voltar;
};
