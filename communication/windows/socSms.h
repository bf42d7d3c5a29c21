#pragma once
// "Enviar SMS para o telemóvel dos Sócios" (socSms) and its twin "Enviar SMS de
// Feliz Aniversário aos Sócios" (SocSmsAniv): one class, the differences held
// as data (Variante). A window selects recipients into its grid, composes the
// message, keeps the gateway settings and the credit counters, sends the
// message through the gateway one row at a time and prints the list of
// messages sent. The rules live in communication/model, the gateway client in
// platform/sms.
#include "core/records/Saldos.h"
#include "core/windows/WindowBase.h"
#include "platform/sms/SmsGateway.h"

#include <QFont>
#include <QList>
#include <memory>

class MSFlexGrid;
class RichTextBox;
class ControlBase;
class ProgressPicture;
class WindowRegistry;
namespace SeleccaoSms {
struct Linha;
}

class socSms : public WindowBase {
    Q_OBJECT
public:
    enum class Tipo { Geral, Aniversario };
    // What the birthday window does otherwise.
    struct Variante {
        Tipo tipo;
        QString nome, titulo, ajuda, formato, botaoSeleccao;
        QList<double> larguras;
        int colSaldo, colSit, colStatus, colMensagem, colCarimbo;
    };
    static const Variante& Geral();
    static const Variante& Aniversario();

    explicit socSms(const Variante& variante, QWidget* parent = nullptr);
    ~socSms() override;

    // Registers both windows.
    static void Registar(WindowRegistry& registry);

    const Variante& variante() const { return m_v; }
    MSFlexGrid* Grid1() const { return m_grelha; }
    RichTextBox* Text1() const { return m_texto; }
    QString Numtot() const;
    bool aEnviar() const { return m_aEnviar; }

    // The buttons.
    void Consultar();
    void SeleccaoManual();
    void EnviarMensagemGrelha();
    void EnviarMensagem();
    void CancelarMensagem();
    void GravarDados();
    void MostrarContador();
    void GravarContador();
    void ComprarPacotes();
    void MostrarImprimir();
    void ImprimirLista(bool naImpressora);
    void Voltar();

    inline static const QString Aviso13 =
        QStringLiteral("O numero de mensagens a enviar é superior ao numero de\r\n"
                       " mensagens disponíveis constantes no contador de mensagens.\r\n"
                       "\r\n"
                       " Pode acontecer que não tenha colocado o numero de mensagens adquiridas\r\n"
                       " aquando a aquisição do pacote de sms.\r\n"
                       "\r\n"
                       " Para melhor controlo de mensagens enviadas, acerte os valores dos contadores\r\n"
                       " através do botão abaixo indicado para o efeito.\r\n"
                       "\r\n"
                       " Este contador é apenas informativo e pode não coincidir com o numero de\r\n"
                       " mensagens disponíveis no servidor.\r\n"
                       "\r\n"
                       " Se não tiver creditos no servidor, isso será informado no status da mensagem.");

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    void ligar();
    void abrir();
    ControlBase* controlo(const QString& nome, int indice = -1) const;
    void mostrarPainel(const char* painel, bool sombra = true);
    void esconderPainel(const char* painel);
    void acrescentar(const SeleccaoSms::Linha& l);
    void contar();
    void membroManual(const QString& codigo);
    void textoMudou();
    void sairData(int caixa);
    void lerDefinicoes();
    void disponivel();
    void proximaLinha();
    void respostaLinha(const SmsResposta& r);
    void terminarEnvio();
    void fotografia(bool mostrar);

    const Variante& m_v;
    MSFlexGrid* m_grelha = nullptr;
    RichTextBox* m_texto = nullptr;
    ProgressPicture* m_barra = nullptr;
    HiddenLabel* m_cdInt = nullptr;
    HiddenLabel* m_label5 = nullptr;
    std::unique_ptr<SmsGateway> m_gateway;
    QFont m_fonte;
    bool m_aEnviar = false;
    bool m_parar = false;
    int m_linhaEnvio = 0;
    QString m_mensagemEnvio;
    // The balances of a sending whose message states them ("[Saldo]").
    bool m_comSaldo = false;
    Saldos m_saldos;
    SmsLigacao m_ligacao;
    bool m_mostrada = false;
    bool m_aCorrigirTexto = false;
};
