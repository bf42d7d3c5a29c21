/*
 * Runs a one-line text box whose input passes through the control before the line edit acts on it.
 * The inner edit hands focus, keys, mouse events, pastes, drops and committed input-method text to
 * its owner. Typed characters go through pressKey, where a KeyPress handler and the number filter
 * can change or drop them; what remains is inserted or replayed into the edit. Entering the focus
 * saves the background and, if a check is on, the text; leaving it restores the colours and then
 * runs the date and number checks against that saved text.
 */
#include "OCX/Quilla/TextBox.h"

#include "OCX/Quilla/TextCheck.h"
#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/ControlKeys.h"
#include "OCX/frame/ControlMessage.h"
#include "platform/color/OleColor.h"
#include "platform/regional/KeyFilter.h"
#include "platform/text/ComposedText.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The box itself: a frameless line edit that hands its focus, key, mouse and
// text input to the control around it. Released by the control's destructor,
// it then behaves as a plain line edit until it is deleted itself.
class TextBoxEdit : public QLineEdit {
public:
    // The edit is a Qt child of the control and is deleted with it, but not before the control's
    // own destructor body has run.
    explicit TextBoxEdit(TextBox* owner) : QLineEdit(owner), owner_(owner)
    {
        setFrame(false);
        // Without tracking, Qt reports moves just while a button is held, and plain hovering would
        // raise no MouseMove.
        setMouseTracking(true);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        // A one-line box of any length: the host's texts are not cut at 32,767.
        setMaxLength(std::numeric_limits<int>::max());
    }
    // The way back into the line edit: it skips the keyPressEvent below, so a key the control has
    // dealt with does not reach it a second time.
    void typeKey(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }
    void release() { owner_ = nullptr; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (!owner_)
            return QLineEdit::focusInEvent(event);
        owner_->enterFocus();
        // The control decides about selecting the text on entry, not the box.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        // For a Tab reason QLineEdit would select all its text, even with selectOnEntry_ off.
        QLineEdit::focusInEvent(&plain);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // Switching to another application, or a popup menu, leaves the focus where it is.
        if (owner_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            owner_->leaveFocus();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class is not called here: the control sends the keys the box should act on back
        // through typeKey.
        if (owner_)
            owner_->keyPressed(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (owner_)
            owner_->keyReleased(event);
        QLineEdit::keyReleaseEvent(event);
    }
    // A composed character (a dead key, an input method) arrives as a commit
    // string; the composition in progress stays the box's own business.
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!owner_ || isReadOnly() || event->commitString().isEmpty())
            return QLineEdit::inputMethodEvent(event);
        QInputMethodEvent replaced;  // ends the composition and removes what the commit replaces
        replaced.setCommitString(QString(), event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&replaced);
        // Typed character by character, so KeyPress and the number filter see composed input like
        // any other.
        owner_->typeText(event->commitString());
        // One event can commit text and also begin the next composition. The replaced event above
        // carried no such text, so it is sent on here.
        if (!event->preeditString().isEmpty()) {
            QInputMethodEvent preedit(event->preeditString(), event->attributes());
            QLineEdit::inputMethodEvent(&preedit);
        }
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        // The menu's own paste action, known by its text ("&Paste" and its shortcut).
        for (QAction* paste : menu->actions()) {
            if (!paste->text().startsWith(QLineEdit::tr("&Paste")))
                continue;
            // Cuts the action off from the edit's own paste, which would insert the text without
            // KeyPress, the number filter or pasteCheck_.
            QObject::disconnect(paste, &QAction::triggered, this, nullptr);
            QObject::connect(paste, &QAction::triggered, this, [this] {
                if (owner_)
                    owner_->pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            });
        }
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    // Text dragged within the box has been typed already; text from elsewhere is typed at the drop.
    void dropEvent(QDropEvent* event) override
    {
        const QString text = event->mimeData()->text();
        if (!owner_ || isReadOnly() || text.isNull() || event->source() == this)
            return QLineEdit::dropEvent(event);
        // Also clears the selection, so the dropped text goes in at the pointer and replaces
        // nothing.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        event->acceptProposedAction();
        owner_->pasteText(text);
        setFocus(Qt::MouseFocusReason);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // MouseDown is raised before the line edit moves its cursor, so a handler that reads
        // SelStart still gets the old place.
        if (owner_)
            owner_->mouse(TextBox::Mouse::Press, event, rect());
        QLineEdit::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (owner_)
            owner_->mouse(TextBox::Mouse::Move, event, rect());
        QLineEdit::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Where the platform pastes its selection with the middle button (the
        // press has put the cursor under the pointer).
        if (owner_ && event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
            !isReadOnly()) {
            // Otherwise the pasted text would replace the selected text instead of going in at the
            // cursor.
            deselect();
            owner_->pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        } else {
            QLineEdit::mouseReleaseEvent(event);
        }
        if (owner_)
            owner_->mouse(TextBox::Mouse::Release, event, rect());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Comes first, so the word under the pointer is already selected when dblClick is raised.
        QLineEdit::mouseDoubleClickEvent(event);
        if (owner_)
            owner_->mouse(TextBox::Mouse::DoubleClick, event, rect());
    }

private:
    TextBox* owner_;
};

namespace {
// Masks a password box with a character of the control's choosing.
class MaskStyle : public QProxyStyle {
public:
    QChar mask;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Rounds to the nearest pixel: 50 twips are 3.33 pixels and give 3.
int px(double twips) { return int(std::lround(twips / Twips::PerPixel)); }
}  // namespace

TextBox::TextBox(QWidget* parent) : FramedControl(parent), edit_(new TextBoxEdit(this))
{
    face_ = 0xFFFFFF;
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the control goes to the edit, whose focus events then call enterFocus and
    // leaveFocus.
    setFocusProxy(edit_);
    // One edit raises one Change. If composeBox replaces the text, its setText brings control back
    // here, and that inner pass, finding nothing to compose, emits the signal.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!composeBox())  // the composed text raises Change itself
            emit Change();
    });
    edit_->setText(QStringLiteral("Text1"));
    paintBackground(face_);
    paintText(fore_);
}

std::function<void(QWidget*)>& TextBox::sizeWarning()
{
    static std::function<void(QWidget*)> warn = [](QWidget* control) {
        ControlMessage::show(control, QStringLiteral("O objecto, não suporta estas dimensões"));
    };
    // Returned by reference, so assigning to the result replaces the message for all text boxes.
    return warn;
}

TextBox::~TextBox()
{
    // The edit outlives this part of the object, since Qt deletes children in a base destructor.
    // Both steps keep its last focus changes and text signals from calling into a control that is
    // half gone.
    edit_->release();
    QObject::disconnect(edit_, nullptr, this, nullptr);
}

QLineEdit* TextBox::box() const { return edit_; }

QString TextBox::textOutsideSelection() const
{
    // The text that stays when typing replaces the selection: "12345" with "34" selected gives
    // "125". The number filter and the paste check both work from it.
    QString text = edit_->text();
    if (edit_->hasSelectedText())
        text.remove(edit_->selectionStart(), edit_->selectedText().size());
    return text;
}

void TextBox::writeAlinhamento(qint32 value)
{
    const qint16 alignment = ControlErrors::narrow16(value);
    if (alignment < 0 || alignment > 2)
        ControlErrors::invalidPropertyValue();
    alignAs(alignment);
    notify(QStringLiteral("Alinhamento"));
}

void TextBox::alignAs(qint16 alignment)
{
    // Indexed by the alignment, 0 left, 1 right, 2 centre. There is no range test here, so callers
    // must check first, as both writeAlinhamento and readColourKeys do.
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    alignment_ = alignment;
    edit_->setAlignment(flags[alignment] | Qt::AlignVCenter);
}

QString TextBox::SelText() const { return edit_->selectedText(); }

void TextBox::writeSelText(const QString& text)
{
    // Replaces the selection, or inserts at the cursor if there is none. No KeyPress is raised and
    // the number filter is not asked.
    edit_->insert(text);
    notify(QStringLiteral("SelText"));
}

qint16 TextBox::SelStart() const
{
    // Without a selection QLineEdit reports −1 as its start, so the cursor stands in for it.
    return ControlErrors::narrow16(edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition());
}

void TextBox::writeSelStart(qint32 value)
{
    const qint16 start = ControlErrors::narrow16(value);
    if (start < 0)
        ControlErrors::invalidPropertyValue();
    // A start past the end is cut back, 10 in a text of four characters to 4. The move clears the
    // selection, so SelStart has to be written before SelLength.
    edit_->setCursorPosition(int(std::min<qsizetype>(start, edit_->text().size())));
    notify(QStringLiteral("SelStart"));
}

qint16 TextBox::SelLength() const { return ControlErrors::narrow16(edit_->selectedText().size()); }

void TextBox::writeSelLength(qint32 value)
{
    const qint16 length = ControlErrors::narrow16(value);
    if (length < 0)
        ControlErrors::invalidPropertyValue();
    const int start = SelStart();
    // The length is cut to what follows the start: with five characters, start 3 and length 10,
    // two are selected.
    edit_->setSelection(start, int(std::min<qsizetype>(length, edit_->text().size() - start)));
    notify(QStringLiteral("SelLength"));
}

void TextBox::writeForeColor(quint32 colour)
{
    fore_ = colour;
    paintText(colour);
    notify(QStringLiteral("ForeColor"));
}

void TextBox::writeForeColorFoco(quint32 colour)
{
    // Kept for the next enterFocus; a box that has the focus now goes on showing its present
    // colour.
    foreFocus_ = colour;
    notify(QStringLiteral("ForeColorFoco"));
}

void TextBox::writeCorFoco(quint32 colour)
{
    focusColour_ = colour;
    notify(QStringLiteral("CorFoco"));
}

void TextBox::writeCorEnabled(quint32 colour)
{
    disabledColour_ = colour;
    notify(QStringLiteral("CorEnabled"));
}

void TextBox::writeBackcolor(quint32 colour)
{
    paintBackground(colour);
    notify(QStringLiteral("BackColor"));
}

void TextBox::writeSoNumero(bool on)
{
    numbersOnly_ = on;
    notify(QStringLiteral("SoNumero"));
}

void TextBox::writeEnabled(bool on)
{
    setEnabled(on);
    notify(QStringLiteral("Enabled"));
    // The disabled colour is painted without touching fore_, so enabling the box again finds the
    // old colour.
    paintText(on ? fore_ : disabledColour_);
}

void TextBox::writeAplicarFoco(bool on)
{
    selectOnEntry_ = on;
    notify(QStringLiteral("AplicarFoco"));
}

void TextBox::writeValData(bool on)
{
    checkDate_ = on;
    notify(QStringLiteral("ValData"));
}

void TextBox::writeValNum(bool on)
{
    checkNumber_ = on;
    notify(QStringLiteral("ValNum"));
}

void TextBox::writeFormatarNum(const QString& pattern)
{
    numberPattern_ = pattern;
    notify(QStringLiteral("FormatarNum"));
}

void TextBox::writeFormatarData(const QString& pattern)
{
    datePattern_ = pattern;
    notify(QStringLiteral("FormatarData"));
}

QString TextBox::Texto() const { return edit_->text(); }

void TextBox::writeTexto(const QString& text)
{
    setBoxText(text);
    notify(QStringLiteral("Texto"));
    layoutControl();
}

void TextBox::writePassChar(const QString& mask)
{
    applyMask(mask);
    notify(QStringLiteral("PassChar"));
    layoutControl();
}

void TextBox::applyMask(const QString& mask)
{
    passChar_ = mask;
    // Done first, so an empty mask ends with the text readable.
    edit_->setEchoMode(QLineEdit::Normal);
    if (mask.isEmpty())
        return;
    // The box reads its mask from its style when the style is set.
    auto* style = new MaskStyle;
    // One character is used, the first: "*#" masks with "*".
    style->mask = mask.at(0);
    // setStyle does not take ownership, so the edit is made the style's parent and deletes it in
    // the end.
    style->setParent(edit_);
    QStyle* previous = edit_->style();
    edit_->setStyle(style);
    // Without a style of its own the edit returns the application's shared one, which must not be
    // deleted; the cast lets through a mask style set here earlier. It goes after the new style is
    // in place, so the edit never holds a deleted one.
    if (dynamic_cast<MaskStyle*>(previous))
        delete previous;
    edit_->setEchoMode(QLineEdit::Password);
}

QFont TextBox::Font() const { return edit_->font(); }

void TextBox::writeFont(const QFont& font)
{
    edit_->setFont(font);
    notify(QStringLiteral("Font"));
    layoutControl();
}

void TextBox::readColourKeys(const BagReader& in)
{
    focusColour_ = in.colour(QStringLiteral("CorFoco"));
    disabledColour_ = in.colour(QStringLiteral("CorEnabled"));
    const qint16 alignment = in.int16(QStringLiteral("Alinhamento"));
    if (alignment >= 0 && alignment <= 2)  // a stored value the box cannot take leaves it as it is
        alignAs(alignment);
    // Also sets face_, so the stored colour becomes the one that leaveFocus later restores.
    paintBackground(in.colour(QStringLiteral("BackColor")));
    foreFocus_ = in.colour(QStringLiteral("ForeColorFoco"));
    fore_ = in.colour(QStringLiteral("ForeColor"));
    paintText(fore_);
    setEnabled(in.boolean(QStringLiteral("Enabled")));
}

void TextBox::readBehaviourKeys(const BagReader& in)
{
    selectOnEntry_ = in.boolean(QStringLiteral("AplicarFoco"));
    checkDate_ = in.boolean(QStringLiteral("ValData"));
    checkNumber_ = in.boolean(QStringLiteral("ValNum"));
    numbersOnly_ = in.boolean(QStringLiteral("SoNumero"));
    datePattern_ = in.text(QStringLiteral("FormatarData"));
    numberPattern_ = in.text(QStringLiteral("FormatarNum"));
    writeFont(in.font(QStringLiteral("Font")));
    // A stored text unlike the present one raises Change, just as a write by the host does.
    setBoxText(in.text(QStringLiteral("Texto")));
    applyMask(in.text(QStringLiteral("PassChar")));
}

void TextBox::writeSharedKeys(BagWriter& out) const
{
    // BackColor, which readColourKeys reads, is not among the keys written here.
    out.colour(QStringLiteral("CorFoco"), focusColour_);
    out.colour(QStringLiteral("CorEnabled"), disabledColour_);
    out.int16(QStringLiteral("Alinhamento"), alignment_);
    out.colour(QStringLiteral("ForeColorFoco"), foreFocus_);
    out.colour(QStringLiteral("ForeColor"), fore_);
    out.boolean(QStringLiteral("Enabled"), isEnabled());
    out.boolean(QStringLiteral("AplicarFoco"), selectOnEntry_);
    out.boolean(QStringLiteral("ValData"), checkDate_);
    out.boolean(QStringLiteral("ValNum"), checkNumber_);
    out.boolean(QStringLiteral("SoNumero"), numbersOnly_);
    out.text(QStringLiteral("FormatarData"), datePattern_);
    out.text(QStringLiteral("FormatarNum"), numberPattern_);
    out.font(QStringLiteral("Font"), edit_->font());
    out.text(QStringLiteral("Texto"), edit_->text());
    out.text(QStringLiteral("PassChar"), passChar_);
}

bool TextBox::fits(double extent)
{
    // Zero still fits; a negative extent shows the warning and returns false, which leaves it to
    // the caller to stop.
    if (extent >= 0)
        return true;
    sizeWarning()(this);
    return false;
}

void TextBox::setBox(const QRectF& twips)
{
    box_ = twips;
    // The edges are rounded, not the width, so boxes that meet in twips meet in pixels too. Left
    // 20 and width 20 give edges 1 and 3, two pixels, where the width rounded alone would give
    // one.
    edit_->setGeometry(px(twips.left()), px(twips.top()), px(twips.right()) - px(twips.left()),
                       px(twips.bottom()) - px(twips.top()));
}

void TextBox::paintText(quint32 colour)
{
    textColour_ = colour;
    QPalette palette = edit_->palette();
    // The disabled group is set as well; otherwise Qt's own grey would replace the colour chosen
    // by the control.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, OleColor::toQColor(colour));
    edit_->setPalette(palette);
}

void TextBox::paintBackground(quint32 colour)
{
    // Overwritten for the focus colour too, which is why enterFocus saves face_ before it calls
    // this.
    face_ = colour;
    boxColour_ = colour;
    QPalette palette = edit_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, OleColor::toQColor(colour));
    edit_->setPalette(palette);
    update();
}

void TextBox::setBoxText(const QString& text)
{
    // Setting an equal text would still move the cursor to the end and clear the selection and the
    // undo history.
    if (text != edit_->text())
        edit_->setText(text);
}

bool TextBox::composeBox()
{
    const QString text = edit_->text();
    // False tells the caller that nothing was replaced and Change is still to be raised. A box
    // with path_ set keeps its text exactly as given.
    if (path_ || ComposedText::isComposed(text))
        return false;
    // Worked out before setText, which sends the cursor to the end. An "e" with a combining accent
    // and the cursor at 2 becomes "é" with the cursor at 1.
    const qsizetype cursor = ComposedText::positionInComposed(text, edit_->cursorPosition());
    edit_->setText(ComposedText::composed(text));
    edit_->setCursorPosition(int(cursor));
    return true;
}

void TextBox::enterFocus()
{
    // Coming back from a popup menu or another application gives a focus-in with no leaveFocus
    // before it. Going on would save the focus colour as the background and a half-edited text as
    // the entry text.
    if (std::exchange(focused_, true))
        return;
    if (checkDate_ || checkNumber_)
        entryText_ = edit_->text();
    if (selectOnEntry_)
        edit_->setSelection(0, int(edit_->text().size()));
    savedBackground_ = face_;
    paintBackground(focusColour_);
    paintText(foreFocus_);
}

void TextBox::leaveFocus()
{
    if (!std::exchange(focused_, false))
        return;
    // The colours are restored before the checks, so Change handlers that these set off find the
    // box in its resting look.
    paintText(fore_);
    paintBackground(savedBackground_);
    if (checkDate_)
        setBoxText(TextCheck::checkedDate(edit_->text(), entryText_, datePattern_));
    // Reads the box again, so with both checks on it works on what the date check has left.
    if (checkNumber_)
        setBoxText(TextCheck::checkedNumber(edit_->text(), entryText_, numberPattern_));
}

void TextBox::keyPressed(QKeyEvent* event)
{
    qint16 code = KeyCodes::fromQtKey(event->key(), event->modifiers());
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    // Whatever a handler does to these two values is not read back; input is changed through
    // KeyPress.
    emit KeyDown(code, shift);
    const bool paste = event->matches(QKeySequence::Paste);
    const qint16 typed = ControlKeys::typedCode(*event);
    // A key without a character code raises no KeyPress of its own. It is a paste, a run of
    // printable characters to be typed singly, or an editing key that the line edit handles.
    if (typed == 0) {
        const QString text = event->text();
        if (paste)  // Shift+Insert
            pasteText(QGuiApplication::clipboard()->text());
        else if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
            typeText(text);  // several characters in one key
        else
            edit_->typeKey(event);  // moves, deletes, selections, Tab
        return;
    }
    // Ctrl+V has a code of its own, so it raises one KeyPress before the pasted characters raise
    // theirs, and a handler can stop the paste by setting the key to 0.
    const qint16 key = pressKey(typed);
    // A dropped key is still accepted, so that Qt does not offer it to the parent widget.
    if (key == 0)
        event->accept();
    else if (key != typed)
        typeReplacement(key);
    else if (paste)  // Ctrl+V
        pasteText(QGuiApplication::clipboard()->text());
    else
        edit_->typeKey(event);
}

qint16 TextBox::pressKey(qint16 typed)
{
    qint16 key = typed;
    // The handler works on key itself, and the filter then judges the handler's result, not the
    // key first typed.
    emit KeyPress(key);
    return numbersOnly_ ? KeyFilter::numericKey(key, textOutsideSelection()) : key;
}

void TextBox::typeReplacement(qint16 key)
{
    QKeyEvent replaced = ControlKeys::typingEvent(key);
    // Goes straight to the line edit, so the replacement raises no second KeyPress.
    edit_->typeKey(&replaced);
}

void TextBox::typeText(const QString& given)
{
    // Each handler sees the letters the box will hold: "é", not "e" and a mark.
    const QString text = path_ ? given : ComposedText::composed(given);
    const QPointer<TextBox> alive(this);  // a handler may close the window
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character: it raises one KeyPress, with the code taken
        // from its first half.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        i += n;
        const qint16 typed = ControlKeys::characterCode(character.at(0));
        const qint16 key = pressKey(typed);
        if (!alive)
            return;
        // An unchanged key inserts the original character and not one rebuilt from the code, so a
        // pair goes in whole. If a handler zeroes letters, "a1b" leaves just "1".
        if (key == typed)
            edit_->insert(character);
        else if (key != 0)
            typeReplacement(key);
    }
}

void TextBox::pasteText(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    const qsizetype lineBreak = text.indexOf(lineBreaks);
    // The paste ends at the first line break: "12", a break and "34" give "12".
    const QString given = lineBreak < 0 ? text : text.left(lineBreak);
    const QString line = path_ ? given : ComposedText::composed(given);
    if (pasteCheck_) {
        // Builds the text as it would stand after the paste: "abcd" with "bc" selected and "X"
        // pasted gives "aXd". A refusal drops the whole paste before any KeyPress is raised.
        QString after = textOutsideSelection();
        after.insert(edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition(), line);
        if (!pasteCheck_(after))
            return;
    }
    typeText(line);
}

void TextBox::keyReleased(QKeyEvent* event)
{
    qint16 code = KeyCodes::fromQtKey(event->key(), event->modifiers());
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    emit KeyUP(code, shift);
}

void TextBox::mouse(Mouse kind, QMouseEvent* event, const QRect& area)
{
    if (kind == Mouse::DoubleClick) {
        if (event->button() == Qt::LeftButton) {
            // Remembered for the release that follows, which raises MouseUp but no second Click. A
            // double click of another button counts as a further press.
            releaseEndsDoubleClick_ = true;
            emit dblClick();
            return;
        }
        kind = Mouse::Press;
    }
    // A move has no button of its own, so the buttons held down are reported instead.
    qint16 button = KeyCodes::mouseButtons(kind == Mouse::Move ? event->buttons() : event->button());
    qint16 shift = KeyCodes::shiftState(event->modifiers());
    // At 15 twips to the pixel, the point (10, 4) is reported as (150, 60).
    const QPointF at = event->position() * Twips::PerPixel;  // from the corner of the part under the pointer
    float x = float(at.x()), y = float(at.y());
    switch (kind) {
    case Mouse::Press: emit MouseDown(button, shift, x, y); break;
    case Mouse::Move: emit MouseMove(button, shift, x, y); break;
    default: emit MouseUp(button, shift, x, y); break;
    }
    if (kind != Mouse::Release || event->button() != Qt::LeftButton)
        return;
    // Read and cleared in one step, so the next ordinary click counts again.
    const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
    // A release outside the pressed part is no click. The focus moves first, so enterFocus has run
    // by the time a Click handler does.
    if (!endsDoubleClick && area.contains(event->position().toPoint())) {
        edit_->setFocus(Qt::MouseFocusReason);
        emit Click();
    }
}

// These four serve the control's own surface around the edit, with its own rectangle as the click
// area; the edit passes its own.
void TextBox::mousePressEvent(QMouseEvent* event) { mouse(Mouse::Press, event, rect()); }
void TextBox::mouseMoveEvent(QMouseEvent* event) { mouse(Mouse::Move, event, rect()); }
void TextBox::mouseReleaseEvent(QMouseEvent* event) { mouse(Mouse::Release, event, rect()); }
void TextBox::mouseDoubleClickEvent(QMouseEvent* event) { mouse(Mouse::DoubleClick, event, rect()); }
