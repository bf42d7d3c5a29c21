#pragma once
// The balance sheet of the members ("Balancete de Sócios"): each member's debits,
// credits and balance of the year and in all, at a cut-off date, with the
// grand totals, the paged report, and the statistics panel that counts the
// members by balance range in a table and a bar chart.
#include "collection/model/EstatisticaSaldos.h"
#include "collection/windows/JanelaSaldos.h"

class WindowRegistry;

class Soc35 : public JanelaSaldos {
    Q_OBJECT
public:
    explicit Soc35(QWidget* parent = nullptr);
    static void Registar(WindowRegistry& registry);

    // The counts the statistics panel shows (its captions are their only store).
    EstatisticaSaldos::Contagens contagens() const;

private:
    void estatistica();
    void desenharGrafico();
    void imprimirEstatistica();
};
