#pragma once
// TEMPORARY, until the member file viewer SOC12 is built: its placeholder with
// two buttons, so that a member can be picked and its sheet previewed from the
// menu command "Visualizar uma Ficha de Sócio". "Procurar Sócio" opens the
// member search with the viewer's prompt; the search hands the member back
// into Label17 (then "9" into Transfer), and "Ver Ficha" previews that
// member's designed sheet. Remove this file when SOC12 is registered.
#include "core/windows/PlaceholderWindow.h"

class Soc12Provisorio : public PlaceholderWindow {
    Q_OBJECT
public:
    explicit Soc12Provisorio(QWidget* parent = nullptr);
};
