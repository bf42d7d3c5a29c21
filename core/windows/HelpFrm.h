#pragma once
// The help index ("Ajuda do Ledora", "Manual de Instruções"): fifteen general
// topics in three columns, "Visão Geral", "Configurações" and "Contas
// Correntes". The topic under the pointer turns blue; a click shows it in the
// help viewer. The main window stays disabled while the index is open.
#include "core/windows/WindowBase.h"

class QLabel;

class HelpFrm : public WindowBase {
    Q_OBJECT
public:
    explicit HelpFrm(QWidget* parent = nullptr);

    struct Topico {
        const char* legenda;
        const char* ficheiro;
        const char* seccao;
    };
    // The fifteen topics, by index.
    static const QList<Topico>& Topicos();

    QLabel* Label(int topico) const;
    void Voltar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pairar(int topico);

    int m_anterior = 0;  // the topic the pointer was over before
};
