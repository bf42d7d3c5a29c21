#pragma once
// "Impressão de Impressos para Pgtº por Transferência Bancária": prints blank
// direct-debit authorisation forms, one or two to an A4 sheet.
//
// Its controls are a table (ControlTable); the class holds the handlers.
#include "core/windows/WindowBase.h"

class WindowRegistry;

class SocAk2 : public WindowBase {
    Q_OBJECT
public:
    explicit SocAk2(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);

private:
    void imprimir(const QString& onde);
    void Label4_Click();

    HiddenLabel* m_label4;
};
