#pragma once
// The one-line text box of the entry controls, set on a face: focus colours,
// the numeric key filter, the date and number check when the focus leaves, the
// selection, and every event. The 3D text box frames it with the bevel; the
// rounded text box draws an outline shape behind it instead.
//
// Focus: entering saves the entry text (for the checks), selects the whole text
// when asked, saves the face colour and paints face and box in CorFoco, the text
// in ForeColorFoco. Leaving paints the text in ForeColor and face and box in the
// saved colour, then checks a date, then a number. Keys: KeyDown, then for a
// character key KeyPress (its handler may change the key or zero it), then the
// numeric filter when SoNumero is set; what is left is typed. KeyUP on release.
//
// Text that arrives another way goes the same road one character at a time:
// what an input method or a dead key composes, the clipboard pasted by Ctrl+V
// (once its own KeyPress 22 is let through), Shift+Insert or the context menu,
// the selection pasted by the middle button, text dropped from elsewhere. A
// cancelled character is not typed; a changed one is typed as changed. A host
// whose box is read whole (an amount) may check pasted and dropped text whole
// first (setPasteCheck).
//
// The box holds its text composed (ComposedText): what is typed, pasted,
// dropped or written by the host comes out of Texto() in one form, whatever
// form it came in. A box for a path taken from the disk keeps it as given
// (setPathBox).
#include "OCX/Quilla/QuillaExport.h"
#include "OCX/frame/FramedControl.h"

#include <QLineEdit>
#include <functional>

class TextBoxEdit;

class QUILLA_EXPORT TextBox : public FramedControl {
    Q_OBJECT
public:
    // 0 left, 1 right, 2 centre; another value is refused (error 380).
    qint16 Alinhamento() const { return alignment_; }
    void writeAlinhamento(qint32 value);
    QString SelText() const;
    void writeSelText(const QString& text);
    // 16-bit values: a place beyond 32,767 overflows (error 6), on reading too. A
    // negative start or length is refused (error 380); past the end stops at the end.
    qint16 SelStart() const;
    void writeSelStart(qint32 value);
    qint16 SelLength() const;
    void writeSelLength(qint32 value);
    // The normal text colour, painted into the text at once whatever the state.
    quint32 ForeColor() const { return fore_; }
    void writeForeColor(quint32 colour);
    // Stored only: they act at the next focus entry or Enabled write.
    quint32 ForeColorFoco() const { return foreFocus_; }
    void writeForeColorFoco(quint32 colour);
    quint32 CorFoco() const { return focusColour_; }
    void writeCorFoco(quint32 colour);
    quint32 CorEnabled() const { return disabledColour_; }
    void writeCorEnabled(quint32 colour);
    // Paints face and box at once (the face colour saved on entry comes back when
    // the focus leaves).
    void writeBackcolor(quint32 colour);
    bool SoNumero() const { return numbersOnly_; }
    void writeSoNumero(bool on);
    // The whole control: a disabled box takes no focus, keys or mouse input and
    // shows its text in CorEnabled; enabled again, in ForeColor.
    bool Enabled() const { return isEnabled(); }
    void writeEnabled(bool on);
    bool AplicarFoco() const { return selectOnEntry_; }
    void writeAplicarFoco(bool on);
    bool ValData() const { return checkDate_; }
    void writeValData(bool on);
    bool ValNum() const { return checkNumber_; }
    void writeValNum(bool on);
    QString FormatarNum() const { return numberPattern_; }
    void writeFormatarNum(const QString& pattern);
    QString FormatarData() const { return datePattern_; }
    void writeFormatarData(const QString& pattern);
    // Replaces the text (Change when it differs) and lays the control out again.
    QString Texto() const;
    void writeTexto(const QString& text);
    // The masking character (its first character); empty shows the text.
    QString PassChar() const { return passChar_; }
    void writePassChar(const QString& mask);
    QFont Font() const;
    void writeFont(const QFont& font);

    // What the box shows now.
    quint32 textColour() const { return textColour_; }
    quint32 boxColour() const { return boxColour_; }
    QLineEdit* box() const;
    // The text a typed key lands in: the box's text less its selection, which
    // the key replaces.
    QString textOutsideSelection() const;
    QRectF boxTwips() const { return box_; }

    // Pasted and dropped text (its first line) is offered to `check` whole
    // before it is typed: `check` gets the text the box would then hold and
    // returns false to leave the box as it was (having told the user why).
    // None by default: every character goes its way alone.
    void setPasteCheck(std::function<bool(const QString& text)> check) { pasteCheck_ = std::move(check); }

    // A box that holds a path taken from the disk: its text is kept as given,
    // never composed (a file's name is spelled as the disk spells it).
    void setPathBox(bool on) { path_ = on; }

    // Shown once for every layout step the control's size makes impossible; a
    // host or a test may replace it. By default a message box with an OK button.
    static std::function<void(QWidget*)>& sizeWarning();

signals:
    void Click();
    void dblClick();
    void Change();
    void KeyPress(qint16& KeyAscii);
    void KeyUP(qint16& KeyAscii, qint16& Shift);
    void KeyDown(qint16& KeyAscii, qint16& Shift);
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    explicit TextBox(QWidget* parent);
    // The box outlives the control's own members by a moment (QWidget deletes its
    // children last), and losing the focus then must not run the control's
    // leaving code nor raise Change to the host.
    ~TextBox() override;

    // The keys both boxes store alike: "CorFoco" to "Enabled" in reading order,
    // then "AplicarFoco" to "PassChar"; "MouseIcon" and "MousePointer" last.
    void readColourKeys(const BagReader& in);
    void readBehaviourKeys(const BagReader& in);
    void writeSharedKeys(BagWriter& out) const;

    // False, after the size warning, for a negative width or height: a layout
    // step that would set it fails and the layout goes on with the next step.
    bool fits(double extent);
    // Places the box, in twips from the control's corner.
    void setBox(const QRectF& twips);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    quint32 fore_ = 0x800000;
    quint32 foreFocus_ = 0x800000;
    quint32 disabledColour_ = 0x0000FF;
    quint32 focusColour_ = 0xFFFF00;
    QRectF box_;

private:
    friend class TextBoxEdit;
    enum class Mouse { Press, Move, Release, DoubleClick };
    // Raises the mouse event of the part under the pointer (`area`, its own
    // rectangle); a left release inside it moves the focus into the box and
    // raises Click, unless it ends a double click.
    void mouse(Mouse kind, QMouseEvent* event, const QRect& area);
    void enterFocus();
    void leaveFocus();
    void keyPressed(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    // KeyPress, then the numeric filter: the key to type, 0 when cancelled.
    qint16 pressKey(qint16 typed);
    // Types the key a handler or the filter put in place of the typed one.
    void typeReplacement(qint16 key);
    // Each character through pressKey, typed at the cursor.
    void typeText(const QString& text);
    // Pasted or dropped text: up to its first line break, as a one-line box takes it.
    void pasteText(const QString& text);
    void alignAs(qint16 alignment);
    void applyMask(const QString& mask);
    void paintText(quint32 colour);
    void paintBackground(quint32 colour);
    void setBoxText(const QString& text);
    // Composes the box's text in place, the cursor kept at its letter; false
    // when there was nothing to compose.
    bool composeBox();

    TextBoxEdit* edit_;
    qint16 alignment_ = 0;
    quint32 textColour_ = 0x800000;
    quint32 boxColour_ = 0xFFFFFF;
    quint32 savedBackground_ = 0;
    QString entryText_;
    bool numbersOnly_ = false, selectOnEntry_ = false, checkDate_ = false, checkNumber_ = false;
    QString numberPattern_, datePattern_, passChar_;
    bool focused_ = false;
    bool path_ = false;
    bool releaseEndsDoubleClick_ = false;
    std::function<bool(const QString&)> pasteCheck_;
};
