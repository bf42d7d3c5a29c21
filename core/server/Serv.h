#pragma once
// The notice "A contactar servidor aguarde..." with its seconds counter, shown
// while another workstation holds the shared-workstation lock.
#include "core/server/Servidor.h"

#include <QWidget>

class QLabel;

class Serv : public QWidget, public Servidor::AvisoEspera {
    Q_OBJECT
public:
    explicit Serv(QWidget* parent = nullptr);

    void mostrar() override;
    void segundos(int n) override;
    void esconder() override;

    QString contador() const;

    // Takes the lock with this notice; when the lock stays held, tells the user
    // the work was not done and returns false.
    static bool Reservar(QWidget* janela);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label1;
    QLabel* m_label2;
};
