#pragma once
// "Relação de Sócios presentes num evento": the list of the association's
// events and, for the event chosen, the members present. The user creates,
// deletes and loads events, adds members (by number, identity card, taxpayer
// number, phone, mobile or through the member search), removes them, saves
// the attendance and prints it. The files and rules live in
// communication/model/Eventos.
#include "core/windows/WindowBase.h"
#include "platform/Failure.h"

#include <QFont>

class MSFlexGrid;
class ControlBase;
class QComboBox;
class WindowRegistry;

class SocEventos : public WindowBase {
    Q_OBJECT
public:
    explicit SocEventos(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    MSFlexGrid* Grid2() const { return m_grelha; }
    QComboBox* Combo1() const;

    void CriarNovoEvento();
    void GravarEvento();
    void EliminarEvento();
    void Presencas();
    void Confirmar();
    void RemoverPorNumero();
    void GravarPresencas();
    void OutroEvento();
    void LimparSeleccao();
    void MostrarImprimir();
    void ImprimirLista(bool naImpressora);
    void Voltar();

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    void ligar();
    ControlBase* controlo(const QString& nome, int indice = -1) const;
    void mostrarPainel(const char* painel);
    void esconderPainel(const char* painel);
    void contagem();
    void acrescentar(const QStringList& colunas);
    void localizar(int campo);
    void procurarPesq(int caixa);
    void membroEscolhido(const QString& codigo);
    void limparCaixas(bool numero);
    void ordenar(int coluna);
    void ordem(int indice);
    void escolherFonte();

    MSFlexGrid* m_grelha = nullptr;
    HiddenLabel* m_cdInt = nullptr;
    HiddenLabel* m_apresenta = nullptr;
    HiddenLabel* m_label22 = nullptr;
    QFont m_fonte;
    bool m_mostrada = false;
    Failure m_listaDanificada;  // told once the window shows
    // The attendance as it was loaded, for the save to keep what another
    // workstation marked meanwhile.
    QList<qint64> m_carregados;
};
