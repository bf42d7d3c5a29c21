#pragma once
// "Estatística de débitos cobrados e por cobrar" (soc367a) and its twin for
// credits, "Estatística de créditos descontados e por descontar" (soc367B):
// the documents of one range, what the payments of a second range settled of
// them and what is still open, by description code; the report in the preview.
#include "core/windows/WindowBase.h"
#include "statistics/model/Cobranca.h"

class MSFlexGrid;

class soc367a : public WindowBase {
    Q_OBJECT
public:
    explicit soc367a(QWidget* parent = nullptr) : soc367a(Cobranca::Tipo::Debitos, parent) {}

    void Consultar();
    void Cancelar();
    void NovaConsulta();
    void Imprimir();
    void Voltar();

protected:
    soc367a(Cobranca::Tipo tipo, QWidget* parent);

private:
    void layoutGrelha();
    void marcarTotais();
    void mostrarPainel();

    Cobranca::Tipo m_tipo;
    MSFlexGrid* m_grelha = nullptr;
    QString m_nota;  // what the last query's figures left out, as told: printed with them
};

class soc367B : public soc367a {
    Q_OBJECT
public:
    explicit soc367B(QWidget* parent = nullptr) : soc367a(Cobranca::Tipo::Creditos, parent) {}
};
