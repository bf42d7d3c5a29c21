#pragma once
// The option button of the windows: a click anywhere on it, its caption and
// the space around the caption included, chooses it. Qt's radio button takes
// only the indicator and the text's tight box, so a click beside or just above
// the words of a caption did nothing.
#include <QRadioButton>

class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
