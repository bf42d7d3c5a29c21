#pragma once
// The listings of members by number, name, admission date, address and
// locality, locality, phones and profession: one Listagem row each.
#include "core/listing/ConsultaSocios.h"

namespace Listagens {

// The listing of a window, or null for a window that has none; the listings by
// value (ListagensCategorias) are found here too.
const ConsultaSocios::Listagem* DaJanela(const QString& janela);
QStringList Janelas();

// soc311's printed columns: those ticked in Check1 (Nº, name, address,
// locality, balance), packed side by side from the first ticked column's place
// and shifted so that the set sits centred on the page (d = 10 − W / 2, W the
// sum of the ticked columns' nominal widths). The shift d is returned too.
std::vector<ImpressaoListagem::Coluna> ColunasNumerica(const std::array<bool, 5>& marcadas, double* desvio = nullptr);

// Professions of the valid members for soc314Prof's range lists: " " (no
// profession) first, then each distinct non-blank spelling in the text order;
// and the highest member number (empty without valid members).
struct Profissoes {
    QStringList entradas;
    QString ultimoNumero;
};
Profissoes LerProfissoes();

// The category entries of soc312's range lists ("01 - Efectivo"), by number;
// the names alone for soc311's (an empty first entry, then the names sorted).
QStringList EntradasCategorias();
QStringList NomesCategoriasOrdenados();

}  // namespace Listagens
