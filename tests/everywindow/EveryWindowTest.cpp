// Every window of the program's window table, opened in a demo association's
// folder at its design size and at a maximised size, looked over the way a
// user's eye goes over it: a caption, label, button, check box or grid heading
// whose text is wider than its control (cut off); two visible controls of one
// container that overlap where their design places do not; a drop shadow that
// is not under its panel. A finding is a fault of the window's control table
// or resize rule, unless it is listed below with its reason.
#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/PushButton.h"
#include "app/Registration.h"
#include "core/windows/ControlTable.h"
#include "core/windows/WindowRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoGenerator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSet>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Findings kept on purpose, by "window/control" (the control as the finding
// names it), with the reason.
const QHash<QString, QString>& Aceites()
{
    static const QHash<QString, QString> aceites = {};
    return aceites;
}

// Windows whose grids fill only from their query: the check clicks it (with
// the query panel's own start values) before looking, by window and button.
const QHash<QString, QString>& Consultas()
{
    static const QHash<QString, QString> consultas = {
        {QStringLiteral("soc341"), QStringLiteral("Botao1")},  // the movement history
        {QStringLiteral("soc332"), QStringLiteral("Botao3")},  // the pending documents
    };
    return consultas;
}

// A control's name as the findings give it: its name and index in the array.
QString nome(const QWidget* c)
{
    const QVariant i = c->property("Index");
    return c->objectName() + (i.isValid() ? QStringLiteral("(%1)").arg(i.toInt()) : QString());
}

bool controlo(const QWidget* c) { return !c->objectName().isEmpty() && !c->isWindow(); }

// The widest line of a plain text in a font.
int largura(const QFont& f, const QString& texto)
{
    const QFontMetrics m(f);
    int w = 0;
    for (const QString& linha : texto.split(u'\n'))
        w = std::max(w, m.horizontalAdvance(linha));
    return w;
}

// How much of its text a control cuts off, in pixels (0 when it all shows).
int cortado(const QWidget* c)
{
    // A push button wraps its caption in its caption box, clipped to that box.
    if (const auto* b = qobject_cast<const PushButton*>(c)) {
        if (b->Caption().trimmed().isEmpty())
            return 0;
        const QRectF caixa(b->captionPos() / Twips::PerPixel, b->captionSize() / Twips::PerPixel);
        const QRectF visivel = caixa & QRectF(b->rect());
        const QRectF texto =
            QFontMetricsF(b->Font(), b)
                .boundingRect(caixa, int(Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap), b->Caption());
        return int(std::max(
            {0.0, texto.width() - visivel.width(), texto.bottom() - visivel.bottom(), visivel.left() - texto.left()}));
    }
    // The labels and the check box: one line, clipped by the control's edges.
    if (const auto* l = qobject_cast<const CaptionBase*>(c)) {
        if (l->Caption().trimmed().isEmpty())
            return 0;
        const QRectF r(l->captionPos() / Twips::PerPixel, l->captionSize() / Twips::PerPixel);
        return int(std::max({0.0, r.right() - c->width(), -r.left()}));
    }
    // A text box scrolls a long name by design; a value of one word (a date,
    // a number, a code) cut short reads as another value.
    if (const auto* t = qobject_cast<const TextBox*>(c)) {
        const QLineEdit* e = t->box();
        const QString texto = e->displayText();
        if (texto.trimmed().isEmpty() || texto.trimmed().contains(u' ') || e->isHidden())
            return 0;
        const QMargins m = e->textMargins();
        const int cabe = e->contentsRect().width() - m.left() - m.right() - 4;  // the line edit's own margin
        return std::max(0, largura(e->font(), texto) - cabe);
    }
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->text().trimmed().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()) || !l->pixmap().isNull())
            return 0;
        return std::max(0, largura(l->font(), l->text()) - l->contentsRect().width() + 2 * l->margin());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(c)) {
        if (b->text().trimmed().isEmpty())
            return 0;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        QStyle::SubElement onde = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b))
            onde = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b))
            onde = QStyle::SE_RadioButtonContents;
        const QRect area = b->style()->subElementRect(onde, &o, b);
        return std::max(0, largura(b->font(), b->text()) - area.width());
    }
    return 0;
}

struct Verificacao {
    QString janela, tamanho;
    QStringList achados;
    QHash<const QWidget*, QRect> desenho;  // where each control stood at the design size

    void achado(const QWidget* c, const QString& o_que)
    {
        const QString chave = janela + u'/' + nome(c);
        if (!Aceites().contains(chave) && !achados.contains(chave + QStringLiteral(": ") + o_que))
            achados << chave + QStringLiteral(": ") + o_que + QStringLiteral(" [") + tamanho + u']';
    }

    void textos(const QWidget& w)
    {
        for (const QWidget* c : w.findChildren<QWidget*>()) {
            if (!controlo(c) || c->isHidden())
                continue;
            if (const int n = cortado(c))
                achado(c, QStringLiteral("texto \"%1\" cortado em %2 px").arg(TextoMostrado(c)).arg(n));
            if (const auto* g = qobject_cast<const MSFlexGrid*>(c))
                grelha(*g);
        }
    }

    // Headings cut anywhere; a cell cut when it is one word (a date, a number,
    // a code): a name or an address may run on under the next column.
    void grelha(const MSFlexGrid& g)
    {
        const int linhas = std::min(g.Rows(), 40);
        for (int col = 0; col < g.Cols(); ++col) {
            const int coluna = Twips::toPixels(g.ColWidth(col)) - 6;
            if (coluna <= 0)
                continue;
            for (int lin = 0; lin < linhas; ++lin) {
                const QString t = g.TextMatrix(lin, col).trimmed();
                const bool titulo = lin < g.FixedRows();
                if (t.isEmpty() || (!titulo && t.contains(u' ')) || g.mergedRange(lin, col).size() != QSize(1, 1))
                    continue;
                QFont f = g.font();
                f.setBold(titulo);
                if (largura(f, t) > coluna + 1) {
                    achado(&g, QStringLiteral("%1 \"%2\" (linha %3, coluna %4) cortado em %5 px")
                                   .arg(titulo ? QStringLiteral("título") : QStringLiteral("célula"), t)
                                   .arg(lin)
                                   .arg(col)
                                   .arg(largura(f, t) - coluna));
                    break;
                }
            }
        }
    }

    QRect lugarDeDesenho(const QWidget* c) const
    {
        const QVariant d = c->property("designPlace");
        return d.isValid() ? d.toRect() : desenho.value(c, c->geometry());
    }

    void sobreposicoes(const QWidget& w)
    {
        QList<const QWidget*> contentores{&w};
        for (const QWidget* c : w.findChildren<QWidget*>())
            if (controlo(c) && !c->isHidden())
                contentores << c;
        for (const QWidget* pai : std::as_const(contentores)) {
            QList<const QWidget*> filhos;
            // A drop shadow lies under its panel and over whatever is beside
            // it, by design: the shadow check looks after it.
            for (const QObject* o : pai->children())
                if (const auto* c = qobject_cast<const QWidget*>(o);
                    c && controlo(c) && !c->isHidden() && !c->property("shadowOf").isValid())
                    filhos << c;
            for (int i = 0; i < filhos.size(); ++i)
                for (int j = i + 1; j < filhos.size(); ++j) {
                    const QRect a = filhos[i]->geometry(), b = filhos[j]->geometry();
                    const QRect comum = a & b;
                    if (comum.width() < 2 || comum.height() < 2)
                        continue;
                    if (lugarDeDesenho(filhos[i]).intersects(lugarDeDesenho(filhos[j])))
                        continue;
                    achado(filhos[i], QStringLiteral("sobrepõe-se a %1").arg(nome(filhos[j])));
                }
        }
    }

    void sombras(const QWidget& w)
    {
        for (const QWidget* c : w.findChildren<QWidget*>()) {
            const auto* painel = c->property("shadowOf").value<QWidget*>();
            if (c->isHidden() || !c->property("shadowOf").isValid())
                continue;
            if (!painel || painel->isHidden())
                achado(c, QStringLiteral("sombra visível sem o seu painel"));
            else if (c->geometry() != painel->geometry().translated(-Twips::toPixels(100), Twips::toPixels(100)))
                achado(c, QStringLiteral("sombra fora do lugar de %1 (%2,%3 %4x%5 sob %6,%7 %8x%9)")
                              .arg(nome(painel))
                              .arg(c->x())
                              .arg(c->y())
                              .arg(c->width())
                              .arg(c->height())
                              .arg(painel->x())
                              .arg(painel->y())
                              .arg(painel->width())
                              .arg(painel->height()));
        }
    }

    void tudo(QWidget& w)
    {
        // A control on a hidden panel is laid out when the panel shows: lay it
        // out now, as it will be, so that its caption is measured where it will stand.
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->testAttribute(Qt::WA_PendingResizeEvent)) {
                QResizeEvent e(c->size(), QSize());
                QApplication::sendEvent(c, &e);
                c->setAttribute(Qt::WA_PendingResizeEvent, false);
            }
        textos(w);
        sobreposicoes(w);
        sombras(w);
    }
};

// With LEDORA_WINDOW_SHOTS naming a folder, each window is also saved there as
// a picture at each size, to be looked over by eye.
void fotografar(QWidget& w, const QString& tamanho)
{
    const QString pasta = qEnvironmentVariable("LEDORA_WINDOW_SHOTS");
    if (!pasta.isEmpty())
        w.grab().save(pasta + u'/' + w.objectName() + u'-' + tamanho + QStringLiteral(".png"));
}

TEST(TodasAsJanelas, NenhumTextoCortadoNemControlosSobrepostosNemSombrasSoltas)
{
    TempDataFolder pasta;
    DemoData::Options o;
    o.members = 40;
    o.years = 2;
    QString erro;
    ASSERT_TRUE(DemoData::generate(o, nullptr, &erro)) << erro.toStdString();
    MessageRecorder mensagens;
    WindowRegistry& registo = WindowRegistry::instance();
    Registration::RegistarJanelas(registo);

    // A window that opened a dialog of its own on load is told so and the dialog closed.
    QStringList dialogos;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            dialogos << m->windowTitle();
            m->close();
        }
    });
    vigia.start(100);

    // The main window first: it stays open under the others, as it does for a user.
    QStringList nomes = registo.names();
    nomes.removeAll(QStringLiteral("soc"));
    nomes.prepend(QStringLiteral("soc"));
    QStringList achados;
    for (const QString& n : std::as_const(nomes)) {
        QPointer<WindowBase> w = registo.load(n);
        ASSERT_TRUE(w) << n.toStdString();
        Verificacao v{w->name(), QStringLiteral("desenho"), {}, {}};
        w->show();
        (void)QTest::qWaitForWindowExposed(w, 2000);
        QCoreApplication::processEvents();
        if (!w || !w->isVisible())
            continue;  // a window that closes itself at once (nothing to look at)
        if (const QString botao = Consultas().value(n); !botao.isEmpty()) {
            QWidget* b = Controlo(*w, botao);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            QCoreApplication::processEvents();
            auto* g = Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1"));
            EXPECT_TRUE(g && g->Rows() > 1) << n.toStdString() << ": the query listed nothing";
        }
        for (const QWidget* c : w->findChildren<QWidget*>())
            v.desenho.insert(c, c->geometry());
        v.tudo(*w);
        fotografar(*w, QStringLiteral("desenho"));
        v.tamanho = QStringLiteral("maximizada");
        w->resize(1600, 1000);
        QCoreApplication::processEvents();
        if (!w)
            continue;
        v.tudo(*w);
        fotografar(*w, QStringLiteral("maximizada"));
        achados << v.achados;
        if (n == u"soc") {
            w->resize(w->designLayout().designSize());
            continue;
        }
        registo.unload(n);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_TRUE(achados.isEmpty()) << achados.size() << " achados:\n" << achados.join(u'\n').toStdString();
    registo.unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
