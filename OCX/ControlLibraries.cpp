/*
 * Hands one registry to seven register functions in turn, so the identifiers and the code that
 * creates the controls stay inside the libraries and not here.
 */
#include "OCX/ControlLibraries.h"

#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Marvo/Botao.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Tresko/TxtR.h"
#include "OCX/Vindal/ChBx.h"

namespace ControlLibraries {

void registerAll(ControlRegistry& registry)
{
    Quilla_Register(registry);
    Tresko_Register(registry);
    Marvo_Register(registry);
    Kestrin_Register(registry);
    Dunmar_Register(registry);
    Orbela_Register(registry);
    Vindal_Register(registry);
}

}  // namespace ControlLibraries
