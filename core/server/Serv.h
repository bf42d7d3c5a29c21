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

    // Takes the lock with this notice; when the lock stays held, or
    // "server.inf" cannot be used, tells the user why the work was not done
    // and returns false.
    static bool Reservar(QWidget* janela);

    // From now on, a lock taken over from a workstation that stopped is told
    // to the user once, when the work that took it has given the screen back.
    static void AvisarTomadas();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label1;
    QLabel* m_label2;
};
