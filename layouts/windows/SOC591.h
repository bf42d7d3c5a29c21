#pragma once
// "Imprimir Propostas de Sócio": prints blank membership proposals from the
// design "socprop.inf", as many as asked, laid out like the mass printing;
// at access level 9 it also opens the designer on that design.
//
// Its controls are a table (ControlTable); the class holds the handlers.
#include "core/windows/WindowBase.h"

class ProgressPicture;
class WindowRegistry;

class SOC591 : public WindowBase {
    Q_OBJECT
public:
    explicit SOC591(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);

private:
    void imprimir(const QString& onde);
    void Label2_Click();

    HiddenLabel* m_label2;
    ProgressPicture* m_picture1 = nullptr;
};
