/*
 * Lets the user browse drives, folders and picture files, preview one and store its path as the
 * main window's background. A change of drive leads to mudarPasta, which refills both lists and
 * records the folder in m_pasta. A click on a file builds its path from m_pasta into m_ficheiro
 * and shows the picture through mostrarPrevisao. Gravar then writes m_ficheiro and, once that has
 * succeeded, hands m_previsao to the main window; Eliminar does the same with an empty path and an
 * empty image.
 */
#include "core/windows/Soc298.h"

#include "core/startup/CaminhoFundo.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/soc.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Positions and sizes are in twips, and a control that names a parent is placed relative to it:
// Drive1 at 60,60 lies inside PainelListas, not in the window's corner. Dir1 and File1 carry no
// layout flags because the constructor adds its own step for them.
QList<ControlDesenho> tabela()
{
    using L = DesignLayout;
    const QString frame = QStringLiteral("VB.Frame"), botao = QStringLiteral("VB.CommandButton");
    return {
        {"VB.Label", "Titulo", {0, 0, 9600, 540},
         {{"Caption", "Definir a Imagem de Fundo do Sistema"}, {"Alignment", 2}}, -1, {}, L::Width},
        {frame, "PainelPrevisao", {120, 660, 5700, 5700}, {}, -1, {}, L::Width | L::Height},
        {"VB.Image", "Image1", {60, 60, 5580, 5580}, {{"Stretch", true}}, -1, "PainelPrevisao", L::Width | L::Height},
        {frame, "PainelListas", {5940, 660, 3540, 5700}, {}, -1, {}, L::Left | L::Height},
        {"VB.DriveListBox", "Drive1", {60, 60, 3420, 330}, {}, -1, "PainelListas"},
        {"VB.DirListBox", "Dir1", {60, 450, 3420, 2550}, {}, -1, "PainelListas"},
        {"VB.FileListBox", "File1", {60, 3060, 3420, 2580}, {}, -1, "PainelListas"},
        {botao, "Voltar", {120, 6510, 1500, 480}, {{"Caption", "Voltar"}}, -1, {}, L::Top},
        {botao, "Gravar", {1740, 6510, 1500, 480}, {{"Caption", "Gravar"}}, -1, {}, L::Top},
        {botao, "Eliminar", {3360, 6510, 1500, 480}, {{"Caption", "Eliminar"}}, -1, {}, L::Top},
    };
}

const QStringList& padroes()
{
    static const QStringList p = {"*.jpg", "*.gif", "*.wmf", "*.bmp", "*.emf"};
    return p;
}

// The drive (on Linux the root) a path lies on.
QString unidadeDe(const QString& path)
{
    // The path is made absolute and cleaned first, so that "C:/Fotos/../Imagens" is compared as
    // "C:/Imagens" and gives "C:/". A path that matches no listed drive falls back to the root.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    for (const QFileInfo& d : QDir::drives())
        if (clean.startsWith(d.absoluteFilePath(), Qt::CaseInsensitive))
            return d.absoluteFilePath();
    return QDir::rootPath();
}

}  // namespace

Soc298::Soc298(QWidget* parent)
    : WindowBase(QStringLiteral("Soc298"), QStringLiteral("Definir a Imagem de Fundo do Sistema"), QSizeF(9600, 7200),
                 parent)
{
    ConstruirControlos(*this, tabela());
    QWidget* titulo = Controlo(*this, QStringLiteral("Titulo"));
    titulo->setStyleSheet(QStringLiteral("background: #2E6B8A; color: white; font-weight: bold;"));
    m_preview = Controlo<QLabel>(*this, QStringLiteral("Image1"));
    m_drive = Controlo<QComboBox>(*this, QStringLiteral("Drive1"));
    m_dir = Controlo<QListWidget>(*this, QStringLiteral("Dir1"));
    m_file = Controlo<QListWidget>(*this, QStringLiteral("File1"));
    m_voltar = Controlo<QPushButton>(*this, QStringLiteral("Voltar"));
    m_gravar = Controlo<QPushButton>(*this, QStringLiteral("Gravar"));
    m_eliminar = Controlo<QPushButton>(*this, QStringLiteral("Eliminar"));

    DesignLayout& l = designLayout();
    l.setFirstPanel(titulo);
    // Both rectangles are captured once, and each resize is worked out from them, so rounding does
    // not build up over many resizes. The two lists share the extra height: with dy = 100 the
    // folder list grows by 50, and the file list moves down 50 and grows by 50. The floor of 0
    // keeps a very low window from giving a negative height.
    const QRect dir = m_dir->geometry(), file = m_file->geometry();
    l.addStep([this, dir, file](int, int dy) {
        m_dir->resize(dir.width(), std::max(0, dir.height() + dy / 2));
        m_file->setGeometry(file.left(), file.top() + dy / 2, file.width(), std::max(0, file.height() + dy / 2));
    });

    // textActivated comes only from the user's choice, so the setCurrentText calls in this class
    // do not start another change of drive.
    connect(m_drive, &QComboBox::textActivated, this, &Soc298::mudarUnidade);
    // The shown text is indented, so the real path travels in UserRole. It is taken out as a
    // string before mudarPasta clears the list and deletes the item.
    connect(m_dir, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { mudarPasta(item->data(Qt::UserRole).toString()); });
    connect(m_file, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { escolherFicheiro(item->text()); });
    connect(m_gravar, &QPushButton::clicked, this, &Soc298::Gravar);
    connect(m_eliminar, &QPushButton::clicked, this, &Soc298::Eliminar);
    connect(m_voltar, &QPushButton::clicked, this, &Soc298::Voltar);

    // Opening: the stored picture, its drive and folder.
    const WaitCursor busy;
    // The working folder at opening; Gravar and Voltar put it back.
    m_onde = QDir::currentPath();
    m_ficheiro = CaminhoFundo::Ler();
    const QString guardado = m_ficheiro.isEmpty() ? QString() : Paths::resolve(m_ficheiro);
    const QFileInfo info(guardado);
    // If the stored picture's folder no longer exists, browsing starts in the working folder
    // instead.
    const QString inicio =
        !guardado.isEmpty() && FileAccess::entry(info.absolutePath()).folder() ? info.absolutePath() : m_onde;
    m_drive->setCurrentText(unidadeDe(inicio));
    mudarPasta(inicio);
    // A stored picture that cannot be read gives a null image: the preview stays empty and no
    // message interrupts the opening.
    if (!guardado.isEmpty())
        mostrarPrevisao(QImage(guardado));
}

void Soc298::mudarUnidade(const QString& unidade)
{
    // Retry tests the drive again, for instance after a disk has been inserted. Abort and Ignore
    // act alike: the combo goes back to the drive of m_pasta, and the lists, not yet touched,
    // still match it.
    for (;;) {
        const QDir root(unidade);
        if (FileAccess::entry(root.absolutePath()).folder() && root.isReadable()) {
            mudarPasta(root.absolutePath());
            return;
        }
        const auto choice = soc::mensagem(this, QMessageBox::Critical, ErrosNomes::NomeErro(68),
                                          QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        if (choice != QMessageBox::Retry) {
            m_drive->setCurrentText(unidadeDe(m_pasta));
            return;
        }
    }
}

void Soc298::mudarPasta(const QString& pasta)
{
    // A folder that does not exist leaves m_pasta and both lists as they were.
    const QDir dir(pasta);
    if (!FileAccess::entry(dir.absolutePath()).folder())
        return;
    m_pasta = QDir::cleanPath(dir.absolutePath());
    m_dir->clear();
    // The folder's ancestors from the root, the folder itself, then its subfolders.
    QStringList chain;
    // cdUp fails at the root, which ends the climb. For "/dados/fotos" the chain is "/", "/dados",
    // "/dados/fotos", indented by 0, 2 and 4 spaces; the subfolders then all stand at 6.
    for (QDir up(m_pasta);; ) {
        chain.prepend(up.absolutePath());
        if (!up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        // The root has an empty file name, so its path is shown instead.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, m_dir);
        item->setData(Qt::UserRole, p);
        if (p == m_pasta)
            m_dir->setCurrentItem(item);
        ++depth;
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + sub.fileName(), m_dir);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    m_file->clear();
    for (const QFileInfo& f : dir.entryInfoList(padroes(), QDir::Files, QDir::Name | QDir::IgnoreCase))
        m_file->addItem(f.fileName());
}

void Soc298::escolherFicheiro(const QString& nome)
{
    const WaitCursor busy;
    const QString caminho = CaminhoFundo::NaPasta(m_pasta, nome);
    m_ficheiro = caminho;
    // A reader is used, rather than loading straight into a QImage, because it can say why the
    // picture failed.
    QImageReader reader(caminho);
    const QImage image = reader.read();
    if (image.isNull())
        soc::mensagem(this, QMessageBox::Critical, reader.errorString());
    else
        mostrarPrevisao(image);
}

void Soc298::mostrarPrevisao(const QImage& image)
{
    // The image is kept beside the pixmap because Gravar passes it on to the main window. A null
    // image empties the preview.
    m_previsao = image;
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void Soc298::Gravar()
{
    Paths::setCurrent(m_onde);
    if (!CaminhoFundo::Cabe(m_ficheiro)) {
        // The record holds 126 characters of the code page; a path that does
        // not fit would come back as another path.
        soc::mensagem(this, QMessageBox::Warning,
                      QStringLiteral("O caminho da imagem não pode ser guardado: tem mais de %1 caracteres ou "
                                     "caracteres não suportados.\nA imagem de fundo não foi alterada.")
                          .arg(CaminhoFundo::MaximoCaracteres));
        return;
    }
    // The path is written before the main window changes, so a failed write leaves the old
    // background both stored and shown.
    if (const Failure f = CaminhoFundo::Gravar(m_ficheiro); f) {
        soc::mensagem(this, QMessageBox::Critical, f.text + QStringLiteral("\nA imagem de fundo não foi alterada."));
        return;
    }
    if (soc* principal = soc::instance())
        principal->setImage1(m_previsao);
    // Nothing in this class enables the button again, so a window saves once.
    m_gravar->setText(QStringLiteral("Gravado"));
    m_gravar->setEnabled(false);
}

void Soc298::Eliminar()
{
    // An empty path is what the constructor reads as no picture.
    if (const Failure f = CaminhoFundo::Gravar(QString()); f) {
        soc::mensagem(this, QMessageBox::Critical, f.text);
        return;
    }
    if (soc* principal = soc::instance())
        principal->setImage1(QImage());
    mostrarPrevisao(QImage());
    soc::mensagem(this, QMessageBox::Information,
                  QStringLiteral("Fundo eliminado do sistema. Deverá sair e reentrar no sistema..."));
}

void Soc298::Voltar()
{
    Paths::setCurrent(m_onde);
    unload();
}
