#pragma once
// "Recibos Emitidos": the register of the receipts issued. A search (dates,
// member numbers, receipt numbers) lists the issued or the annulled receipts
// with a running total; the list sorts by any column, prints with each
// receipt's lines, annuls the current receipt, and reprints a range of the
// listed receipts in one, two or three copies (the panel Fr6).
//
// The panels float over the grid, each shown with its shadow: the search
// Fr1 (open when the window loads), the list print FR2, the annulment FR3 and
// the reprint Fr6. The prints run on hidden labels ("0" preview, "1"
// printer): Label3 the list, Label16, Label7 and Label15 the one-, two- and
// three-copy reprints. The rules live in RegistoRecibos and ImpressaoRecibos.
//
// "Enviar por E-mail" opens the panel Frmail over the current receipt: the
// address may be corrected (and stored in the member's record on Yes), and
// "Enviar" sends the receipt as an HTML e-mail (ReciboEmail) through the mail
// sender of the platform, which reports in the background; the bar in pic1
// follows it. The password comes from the key store, or is asked.
#include "core/windows/WindowBase.h"

#include <functional>
#include <optional>

class MSFlexGrid;
class ProgressPicture;
class SmtpSender;
struct MailSettings;
class QComboBox;
class QLabel;
class QRadioButton;
class Txt;
class WindowRegistry;

class SocNtRec : public WindowBase {
    Q_OBJECT
public:
    explicit SocNtRec(QWidget* parent = nullptr);

    static void Registar(WindowRegistry& registry);

    // Sends an HTML message with the ";"-separated files, through plain SMTP
    // with STARTTLS, or, when the "SSL" setting is above 0, EnviaEmail3. The
    // outcome is shown when the sending ends; `mensagem` is left as sent.
    void EnviaEMail2(QString& para, QString& assunto, QString& mensagem, QString& ficheiro);
    // The same with implicit TLS and the XHTML opening tag.
    void EnviaEmail3(QString& para, QString& assunto, QString& mensagem, QString& ficheiro);

    // Asks the user for the mail password when the key store holds none;
    // none when the user gives up. Tests put their own in place (empty: the dialog).
    using PedidoSenha = std::function<std::optional<QString>(QWidget* dono, const QString& utilizador)>;
    static void setPedidoSenha(PedidoSenha pedido);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void carregar();
    void novaConsulta();
    void consultarEliminados();
    void consultar();
    void ordenar(int coluna);
    void SomaGH();
    void abrirEliminar();
    void eliminar();
    void abrirReimpressao(bool todos);
    void imprimirListagem(const QString& destino);
    void reimprimir(int vias, const QString& destino);
    void mostrar(QWidget& painel);
    void esconder(QWidget& painel);
    void escrever(const char* nome, const QString& texto);
    Txt* caixa(const char* nome) const;
    QWidget* botao(const char* nome) const;
    void abrirEmail();
    void fecharEmail();
    void enviarEmail();
    void enviar(const MailSettings& s, bool ssl, const QString& para, const QString& assunto, QString& mensagem,
                const QString& ficheiro);
    void barra(int percentagem);

    int m_modo = 1;  // the Tag of LB1: 1 issued, 2 annulled
    double m_numCab = 0;
    int m_linhaEliminar = 0;
    double m_ultimaTecla = 0, m_ultimaLinha = 0;
    MSFlexGrid* m_grid1 = nullptr;
    QLabel* m_sb1 = nullptr;
    QWidget* m_fr1 = nullptr;
    QWidget* m_fr2 = nullptr;
    QWidget* m_fr3 = nullptr;
    QWidget* m_fr6 = nullptr;
    QWidget* m_frmail = nullptr;
    int m_linhaMail = 0;  // the Tag of Frmail: the grid row it was opened for
    ProgressPicture* m_pic1 = nullptr;
    SmtpSender* m_envio = nullptr;
    QComboBox* m_combo1 = nullptr;
    QRadioButton* m_vias[3] = {};
    HiddenLabel* m_label3;
    HiddenLabel* m_label16;
    HiddenLabel* m_label7;
    HiddenLabel* m_label15;
};
