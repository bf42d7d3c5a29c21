#pragma once
// The dark label: a caption on a filled face inside the six-line bevel. Its
// behaviour is shared by the rounded label, which only draws its face as an
// outline shape and stores a few keys more.
#include "OCX/frame/CaptionControl.h"

#if defined(DUNMAR_BUILD)
#define DUNMAR_EXPORT Q_DECL_EXPORT
#else
#define DUNMAR_EXPORT Q_DECL_IMPORT
#endif

class ControlRegistry;

class DUNMAR_EXPORT DarkLabel : public CaptionControl {
    Q_OBJECT
public:
    // Reads, in order: "LinInfDirCor", "LinSupEsqCor", "BackColor", "ForeColor",
    // "Enabled", "Font" (through the Font write), "Caption", the face keys,
    // "BorderSize", "MouseIcon", "MousePointer", "Alignment" (no range test and
    // no new layout: the host's sizing lays the control out). Writes the same keys
    // in the same order, each only when unlike its default ("Font" always).
    void readBag(const PropertyBag& bag) override;
    void writeBag(PropertyBag& bag) const override;

    // The caption's corner: 50 twips from the left for alignment 0, 80 twips
    // inside the right edge for 1, centred for 2; centred in height. Nothing is
    // rounded; another alignment keeps the previous left edge.
    static QPointF captionPlace(qint32 alignment, float W, float H, QSizeF caption, QPointF previous);

protected:
    explicit DarkLabel(QWidget* parent);
    virtual const BagDefaults& defaults() const = 0;
    virtual void readFaceKeys(const BagReader&) {}
    virtual void writeFaceKeys(BagWriter&) const {}
    void placeElements() override;
};

// "Dunmar.LabelEscuro"
class DUNMAR_EXPORT LabelEscuro : public DarkLabel {
    Q_OBJECT
    Q_PROPERTY(qint32 Alignment READ Alignment WRITE writeAlignment)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE writeForeColor)
    Q_PROPERTY(quint32 Backcolor READ Backcolor WRITE writeBackcolor)
    Q_PROPERTY(quint32 LinSupEsqCor READ LinSupEsqCor WRITE writeLinSupEsqCor)
    Q_PROPERTY(quint32 LinInfDirCor READ LinInfDirCor WRITE writeLinInfDirCor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE writeEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE writeCaption)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE writeBorderSize)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(QFont Font READ Font WRITE writeFont)
public:
    explicit LabelEscuro(QWidget* parent = nullptr);

protected:
    const BagDefaults& defaults() const override;
};

extern "C" DUNMAR_EXPORT void Dunmar_Register(ControlRegistry& registry);
