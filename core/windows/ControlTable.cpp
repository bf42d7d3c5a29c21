/*
 * Turns rows of control data into live Qt widgets and gives window code one way to find them, read
 * and write their text and react to their clicks. Each row finds its container among the widgets
 * already built, is made by a host factory or else by the control registry, and then receives its
 * name, index and place. That name and the "Index" property are what the lookup searches later,
 * for containers as well as for handlers. The text and click functions choose the control's family
 * by cast.
 */
#include "core/windows/ControlTable.h"

#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "OCX/frame/PushButton.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/EventBoundary.h"
#include "core/windows/WindowBase.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/OptionButton.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

using Fabrica = std::function<QWidget*(QWidget* pai, const PropertyBag& bag)>;

// The default applies only when the key is missing or holds an invalid variant; a stored false or
// 0 stands.
QVariant valor(const PropertyBag& bag, const char* chave, const QVariant& omissao = {})
{
    const QVariant v = bag.value(QLatin1String(chave));
    return v.isValid() ? v : omissao;
}

// Only the two steps come from the bag. The range stays at Qt's default of 0 to 99 until other
// code sets it.
QScrollBar* barra(Qt::Orientation o, QWidget* pai, const PropertyBag& bag)
{
    auto* b = new QScrollBar(o, pai);
    b->setSingleStep(valor(bag, "SmallChange", 1).toInt());
    b->setPageStep(valor(bag, "LargeChange", 1).toInt());
    return b;
}

// Without a Font key the control keeps the font it inherits from its parent.
void fonte(QWidget* c, const PropertyBag& bag)
{
    if (bag.contains(QStringLiteral("Font")))
        c->setFont(bag.value(QStringLiteral("Font")).value<QFont>());
}

// The host's own controls, with the few bag keys they take.
const QHash<QString, Fabrica>& controlosDoHospedeiro()
{
    // Built once, on the first call. The keys must be in lower case, because the builder lowers
    // the identifier before looking it up.
    static const QHash<QString, Fabrica> tabela = {
        {QStringLiteral("vb.label"),
         [](QWidget* pai, const PropertyBag& bag) {
             auto* l = new QLabel(valor(bag, "Caption").toString(), pai);
             fonte(l, bag);
             // The position in the array is the bag's Alignment value: 0 left, 1 right, 2 centred.
             // The clamp keeps the index inside it, so 5 reads as 2 and -1 as 0.
             static const Qt::Alignment alinhamentos[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
             l->setAlignment(alinhamentos[std::clamp(valor(bag, "Alignment", 0).toInt(), 0, 2)] | Qt::AlignVCenter);
             return l;
         }},
        {QStringLiteral("vb.image"),
         [](QWidget* pai, const PropertyBag& bag) {
             auto* l = new QLabel(pai);
             l->setScaledContents(valor(bag, "Stretch", false).toBool());
             if (bag.contains(QStringLiteral("Picture")))
                 l->setPixmap(bag.value(QStringLiteral("Picture")).value<QPixmap>());
             return l;
         }},
        {QStringLiteral("vb.combobox"), [](QWidget* pai, const PropertyBag&) { return new QComboBox(pai); }},
        {QStringLiteral("vb.drivelistbox"),
         [](QWidget* pai, const PropertyBag&) {
             auto* c = new QComboBox(pai);
             // The drives are listed once, when the control is built; one connected later does not
             // appear by itself.
             for (const QFileInfo& d : QDir::drives())
                 c->addItem(d.absoluteFilePath());
             return c;
         }},
        {QStringLiteral("vb.dirlistbox"), [](QWidget* pai, const PropertyBag&) { return new QListWidget(pai); }},
        {QStringLiteral("vb.filelistbox"), [](QWidget* pai, const PropertyBag&) { return new QListWidget(pai); }},
        {QStringLiteral("vb.commandbutton"),
         [](QWidget* pai, const PropertyBag& bag) { return new QPushButton(valor(bag, "Caption").toString(), pai); }},
        {QStringLiteral("vb.hscrollbar"),
         [](QWidget* pai, const PropertyBag& bag) { return barra(Qt::Horizontal, pai, bag); }},
        {QStringLiteral("vb.vscrollbar"),
         [](QWidget* pai, const PropertyBag& bag) { return barra(Qt::Vertical, pai, bag); }},
        {QStringLiteral("vb.frame"),
         [](QWidget* pai, const PropertyBag&) {
             auto* f = new QFrame(pai);
             f->setFrameShape(QFrame::StyledPanel);
             return f;
         }},
        {QStringLiteral("vb.optionbutton"),
         [](QWidget* pai, const PropertyBag& bag) {
             auto* o = new OptionButton(valor(bag, "Caption").toString(), pai);
             o->setChecked(valor(bag, "Value", false).toBool());
             fonte(o, bag);
             return o;
         }},
        // A picture box is the surface that progress bars and page pictures are drawn into.
        {QStringLiteral("vb.picturebox"), [](QWidget* pai, const PropertyBag&) { return new ProgressPicture(pai); }},
        {QStringLiteral("msflexgridlib.msflexgrid"),
         [](QWidget* pai, const PropertyBag&) { return new MSFlexGrid(pai); }},
        {QStringLiteral("mscomctllib.progressbar"),
         [](QWidget* pai, const PropertyBag&) {
             auto* b = new QProgressBar(pai);
             b->setTextVisible(false);
             return b;
         }},
        {QStringLiteral("richtextlib.richtextbox"),
         [](QWidget* pai, const PropertyBag& bag) {
             auto* r = new RichTextBox(pai);
             r->setReadOnly(valor(bag, "Locked", false).toBool());
             return r;
         }},
    };
    return tabela;
}

QRect pixeis(const QRectF& twips)
{
    // Position and size are converted separately, so the right and bottom edges follow from the
    // converted values and not from the edges in twips.
    return QRect(Twips::toPixels(twips.left()), Twips::toPixels(twips.top()), Twips::toPixels(twips.width()),
                 Twips::toPixels(twips.height()));
}

}  // namespace

void ConstruirControlos(WindowBase& janela, const QList<ControlDesenho>& tabela)
{
    ConstruirControlos(janela, janela.designLayout(), tabela);
}

// A row that throws stops the build midway; the controls made before it remain as children of the
// surface.
void ConstruirControlos(QWidget& superficie, DesignLayout& disposicao, const QList<ControlDesenho>& tabela)
{
    for (const ControlDesenho& d : tabela) {
        // The container is looked up without an index, so only a control outside a control array
        // can hold others.
        QWidget* pai = d.contentor.isEmpty() ? &superficie : Controlo(superficie, d.contentor);
        if (!pai)
            throw std::logic_error(("container not built yet: " + d.contentor).toStdString());
        QWidget* c = nullptr;
        // An unknown key yields an empty function, which sends the row on to the registry. An
        // identifier known to both is therefore built by the host's table.
        const Fabrica fabrica = controlosDoHospedeiro().value(d.identificador.toLower());
        if (fabrica) {
            c = fabrica(pai, d.bag);
        } else if (ControlBase* custom = ControlRegistry::create(d.identificador, pai)) {
            // The registry's controls read the whole bag themselves, before they have a name or a
            // place.
            custom->readBag(d.bag);
            c = custom;
        } else {
            throw std::logic_error(("control not registered: " + d.identificador).toStdString());
        }
        c->setObjectName(d.nome);
        if (d.indice >= 0)
            c->setProperty("Index", d.indice);
        // Qt places a child relative to its parent, which matches places given in the container's
        // twips.
        c->setGeometry(pixeis(d.lugar));
        // The place the table gives it, for the check that no resize rule
        // lays two controls over each other that the design keeps apart.
        c->setProperty("designPlace", c->geometry());
        // A child that was never hidden explicitly appears together with its parent, so only
        // Visible = false needs a call.
        if (!valor(d.bag, "Visible", true).toBool())
            c->hide();
        // Zero flags leave the control out of the resize rule. The others are handed over once
        // their geometry is set.
        if (d.redimensionar)
            disposicao.add(c, d.redimensionar);
    }
}

QWidget* Controlo(const QWidget& janela, const QString& nome, int indice)
{
    // The search is recursive, so a control inside a container is found from the window as well.
    for (QWidget* w : janela.findChildren<QWidget*>(nome)) {
        const QVariant i = w->property("Index");
        // Without an index only a control that has no "Index" property matches: asking for a
        // control array by name alone gives null. With index 2, the element whose property is 2
        // matches and an unindexed control of the same name does not.
        if ((indice < 0 && !i.isValid()) || (i.isValid() && i.toInt() == indice))
            return w;
    }
    return nullptr;
}

// A null control falls through every cast, since qobject_cast of null is null, and reads as an
// empty string.
QString TextoMostrado(const QWidget* c)
{
    if (auto* t = qobject_cast<const TextBox*>(c))
        return t->Texto();
    if (auto* cb = qobject_cast<const QComboBox*>(c))
        return cb->currentText();
    if (auto* l = qobject_cast<const CaptionBase*>(c))
        return l->Caption();
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    return c ? c->property("Caption").toString() : QString();
}

// The last branch may create Caption as a dynamic property, which TextoMostrado reads back from a
// control of no known family. A null control is ignored.
void EscreverMostrado(QWidget* c, const QString& texto)
{
    if (auto* l = qobject_cast<CaptionBase*>(c))
        l->writeCaption(texto);
    else if (auto* t = qobject_cast<TextBox*>(c))
        t->writeTexto(texto);
    else if (auto* q = qobject_cast<QLabel*>(c))
        q->setText(texto);
    else if (c)
        c->setProperty("Caption", texto);
}

QMetaObject::Connection AoClicar(QWidget* controlo, const QObject* contexto, std::function<void()> accao)
{
    // Every click runs under the event boundary: a failure is shown over the
    // control's window and the window stays usable.
    accao = [controlo = QPointer<QWidget>(controlo), f = std::move(accao)] {
        EventBoundary::Run(controlo ? controlo->window() : nullptr, f);
    };
    // The two families declare separate Click signals with no common base to connect to here,
    // hence one cast and one connection for each. The direct connection runs the action before the
    // emit returns, and Qt drops it when the context object is destroyed.
    if (auto* botao = qobject_cast<PushButton*>(controlo))
        return QObject::connect(botao, &PushButton::Click, contexto, std::move(accao), Qt::DirectConnection);
    if (auto* legenda = qobject_cast<CaptionControl*>(controlo))
        return QObject::connect(legenda, &CaptionControl::Click, contexto, std::move(accao), Qt::DirectConnection);
    // A null control, such as a name the lookup did not find, also ends here and is reported as
    // "(none)". The fault thus shows when the window is wired up and not at the first click.
    throw std::logic_error(("no Click on control: " + (controlo ? controlo->objectName() : QStringLiteral("(none)")))
                               .toStdString());
}
