/*
 * Puts one translator into the running application that answers from its own table first and from
 * Qt's qt_pt_PT catalogue second. The table becomes a hash when the translator is built, keyed by
 * context and source text together; a lookup builds the same key and goes on to the catalogue only
 * when it finds nothing. Qt asks the translator installed last first, so one installed after this
 * would be heard before it.
 */
#include "platform/widgets/QtPortuguese.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

struct Texto {
    const char* contexto;
    const char* original;
    const char* portugues;
};

// What Qt's catalogue lacks or says otherwise than this program does.
constexpr Texto Textos[] = {
    // Standard buttons
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Gravar"},
    {"QPlatformTheme", "Save All", "Gravar Tudo"},
    {"QPlatformTheme", "Open", "Abrir"},
    {"QPlatformTheme", "&Yes", "&Sim"},
    {"QPlatformTheme", "Yes to &All", "Sim para &Todos"},
    {"QPlatformTheme", "&No", "&Não"},
    {"QPlatformTheme", "N&o to All", "Nã&o para Todos"},
    {"QPlatformTheme", "Abort", "Abortar"},
    {"QPlatformTheme", "Retry", "Repetir"},
    {"QPlatformTheme", "Ignore", "Ignorar"},
    {"QPlatformTheme", "Close", "Fechar"},
    {"QPlatformTheme", "Cancel", "Cancelar"},
    {"QPlatformTheme", "Discard", "Descartar"},
    {"QPlatformTheme", "Don't Save", "Não Gravar"},
    {"QPlatformTheme", "Close without Saving", "Fechar sem Gravar"},
    {"QPlatformTheme", "Help", "Ajuda"},
    {"QPlatformTheme", "Apply", "Aplicar"},
    {"QPlatformTheme", "Reset", "Repor"},
    {"QPlatformTheme", "Restore Defaults", "Repor Predefinições"},
    // The context menu of rich-text and HTML boxes
    {"QWidgetTextControl", "&Undo", "&Desfazer"},
    {"QWidgetTextControl", "&Redo", "&Refazer"},
    {"QWidgetTextControl", "Cu&t", "Cor&tar"},
    {"QWidgetTextControl", "&Copy", "&Copiar"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiar o &Endereço da Ligação"},
    {"QWidgetTextControl", "&Paste", "Co&lar"},
    {"QWidgetTextControl", "Delete", "Apagar"},
    {"QWidgetTextControl", "Select All", "Seleccionar Tudo"},
    {"QAbstractSpinBox", "&Select All", "&Seleccionar Tudo"},
    // Common dialogs
    {"QFileDialog", "Look in:", "Procurar em:"},
    {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
    {"QFileDialog", "Recent Places", "Locais Recentes"},
    {"QFileSystemModel", "Computer", "Computador"},
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "File", "Ficheiro"},
    {"QAbstractFileIconProvider", "%1 File", "Ficheiro %1"},
    {"QFontDatabase", "Any", "Qualquer"},
    {"QFontDatabase", "Normal", "Normal"},
    {"QFontDatabase", "Italic", "Itálico"},
    {"QFontDatabase", "Oblique", "Oblíquo"},
    {"QFontDatabase", "Bold", "Negrito"},
    {"QColorDialog", "Select Color", "Seleccionar Cor"},
    {"QColorDialog", "&Pick Screen Color", "&Escolher Cor do Ecrã"},
    {"QColorDialog", "Hu&e:", "&Matiz:"},
    {"QColorDialog", "&Custom colors", "Cores &personalizadas"},
    {"QColorDialog", "&Add to Custom Colors", "&Acrescentar às Cores Personalizadas"},
};

class Traducao : public QTranslator {
public:
    // A catalogue that does not load stops nothing: the table still answers, and for other texts
    // m_qt gives a null string, on which Qt shows the source text.
    Traducao()
    {
        for (const Texto& t : Textos)
            m_textos.insert(chave(t.contexto, t.original), QString::fromUtf8(t.portugues));
        (void)m_qt.load(QStringLiteral("qt_pt_PT"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    // The base class would answer true, because the catalogue is loaded into m_qt and nothing into
    // this object itself.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        // The table knows neither disambiguation nor number: a text found here reads the same for
        // each of them.
        const auto it = m_textos.constFind(chave(context, sourceText));
        if (it != m_textos.constEnd())
            return *it;
        return m_qt.translate(context, sourceText, disambiguation, n);
    }

private:
    // The zero byte keeps the two parts apart; without it "AB" with "C" and "A" with "BC" would
    // share one key.
    static QByteArray chave(const char* context, const char* sourceText)
    {
        return QByteArray(context) + '\0' + QByteArray(sourceText);
    }

    QHash<QByteArray, QString> m_textos;
    QTranslator m_qt;
};

}  // namespace

namespace QtPortuguese {

void install()
{
    static Traducao* traducao = nullptr;
    // A call made before the application exists leaves the pointer null, so a later call can still
    // install.
    if (traducao || !QCoreApplication::instance())
        return;
    // Kept for the life of the process, since the application holds only a pointer to it.
    traducao = new Traducao;
    QCoreApplication::installTranslator(traducao);
}

}  // namespace QtPortuguese
