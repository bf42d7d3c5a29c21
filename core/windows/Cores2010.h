#pragma once
// The listing colours window ("Definir Cores nas Listagens"): seven colour
// swatches, a picture behind the fixed texts (one of thirty textures, another
// picture, or none), and a sample listing drawn through the print-box spool
// exactly as a listing is. "Gravar" saves the choice once per opening;
// "Voltar" leaves without saving.
#include "core/colours/CoresListagens.h"
#include "core/windows/WindowBase.h"

#include <QImage>
#include <functional>
#include <optional>

class ControlBase;
class QLabel;

class Cores2010 : public WindowBase {
    Q_OBJECT
public:
    explicit Cores2010(QWidget* parent = nullptr);

    static inline const QString Titulo = QStringLiteral("Definir Cores nas Listagens");
    static constexpr int Texturas = 30;

    const CoresListagens::Definicao& definicao() const { return m_definicao; }
    ControlBase* Cor(int index) const;  // swatch index + 1
    QLabel* Image1(int index) const;    // the textures
    ControlBase* botao(const QString& legenda) const;
    QImage amostra() const { return m_amostra; }

    // The preset textures, drawn.
    static QImage textura(int index);

    // The colour and file dialogs (tests answer them); none given: the
    // platform's. An empty answer is a cancelled dialog, which changes nothing.
    struct Dialogos {
        std::function<std::optional<quint32>(QWidget*, quint32 inicial)> cor;
        std::function<QString(QWidget*)> ficheiro;
    };
    static void setDialogos(Dialogos dialogos);

    void escolherCor(int index);
    void escolherTextura(int index);
    void OutraImagem();
    void NaoUsarImagem();
    void Gravar();
    void Voltar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostrarCores();
    void desenharAmostra();

    CoresListagens::Definicao m_definicao;
    QLabel* m_picture;
    QImage m_amostra;
};
