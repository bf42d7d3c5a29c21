#pragma once
// "Alterar Palavras na Base de Dados": converts the letter case of the texts
// of every member, or replaces a piece of text in the name, the address or the
// locality of every member that holds it. The work itself is CorreccaoTextos.
#include "core/windows/WindowBase.h"

#include <optional>

class AlteracaoSocios;
class PushButton;
class WindowRegistry;

class Soc85 : public WindowBase {
    Q_OBJECT
public:
    explicit Soc85(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

private:
    void converter();
    void substituir();
    // Runs the change; the count when it was done, none otherwise (the user has been told why).
    std::optional<qint64> executar(AlteracaoSocios& alteracao);
};
