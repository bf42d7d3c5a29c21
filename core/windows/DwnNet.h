#pragma once
// The window a download shows while it runs ("Download de Ficheiros
// Necessários"): the bytes received of the bytes the server announced, and a
// green bar of up to 25 segments. It lives for one transfer of
// DownNet::TransferirFicheiro; closing it stops the transfer.
#include "core/windows/WindowBase.h"
#include "platform/net/HttpTransfer.h"

class ProgressPicture;
class QLabel;

class DwnNet : public WindowBase {
    Q_OBJECT
public:
    explicit DwnNet(QWidget* parent = nullptr);

    QLabel* Label1() const { return m_label1; }
    // The bytes received, as text; a change shows them.
    HiddenLabel* Label2() const { return m_label2; }
    ProgressPicture* Pic() const { return m_pic; }
    // The bytes announced (0 when the server sent no length).
    double NMax = 0;

private:
    void mostrarProgresso(const QString& recebidos);

    QLabel* m_label1;
    HiddenLabel* m_label2;
    ProgressPicture* m_pic;
};

namespace DownNet {

// Fetches `endereco` into the file `ficheiro` (replaced only by a whole 2xx
// answer of at most `maximo` bytes, received in the temporary folder) while
// DwnNet shows the progress, and returns when the transfer has ended. The
// caller judges the outcome by the file, as it always has; the result tells
// why a transfer failed, a file over the limit among the reasons.
HttpTransfer::Result TransferirFicheiro(const QString& endereco, const QString& ficheiro, qint64 maximo);

}  // namespace DownNet
