#pragma once
// Retained shapes: what a graphics window hands a program for something it
// drew. Each keeps its box in user units, the state it was drawn in, and its
// canvas element in step with the box.
#include "duduzod/graphics/CanvasModel.h"
#include "duduzod/graphics/GraphicsMap.h"
#include "duduzod/values/MethodTable.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod::Graphics {

class GraphicsPrimitiveRectangleShape : public IObjectValue {
public:
    ~GraphicsPrimitiveRectangleShape() override = default;

    QString PreferredName() const override { return QStringLiteral("Shape"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;

    void SetXOrY(const QString& name, const QvValue& value);
    // The kind's methods by name ("Methods" is made from them): the kind's own, then every shape's.
    virtual const MethodTable<GraphicsPrimitiveRectangleShape>& Methods() const;

    const CanvasElementPtr& Element() const { return fe; }
    const GraphicsStatePtr& State() const { return state; }
    double X1() const { return x1; }
    double Y1() const { return y1; }
    double X2() const { return x2; }
    double Y2() const { return y2; }

protected:
    GraphicsPrimitiveRectangleShape(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W, double x1,
                                    double y1, double x2, double y2);
    // Converts the box and sets left/top, and the size too when asked.
    void Place(bool withSize);
    // Makes fe a new element of that kind on the canvas, styled from the state.
    void MakeElement(ElementKind kind, bool styled);

    CanvasElementPtr fe;
    bool isShape = false; // takes Fill and Stroke
    CanvasModelPtr uiCanvas;
    double x1, x2, y1, y2;
    double h, w;
    double cxd = 0.5, cyd = 0.5;
    GraphicsStatePtr state;
    QvValuePtr data;

private:
    void DoRotate(double r);
};

class GraphicsPrimitiveRectangle : public GraphicsPrimitiveRectangleShape {
public:
    GraphicsPrimitiveRectangle(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W, double x1, double y1,
                               double x2, double y2);
    QString PreferredName() const override { return QStringLiteral("Rectangle"); }
};

class GraphicsPrimitiveEllipse : public GraphicsPrimitiveRectangleShape {
public:
    GraphicsPrimitiveEllipse(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W, double x1, double y1,
                             double x2, double y2);
    QString PreferredName() const override { return QStringLiteral("Circle"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
};

class GraphicsPrimitiveText : public GraphicsPrimitiveRectangleShape {
public:
    GraphicsPrimitiveText(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W, double x1, double y1,
                          double x2, double y2, const QString& text, double size);
    QString PreferredName() const override { return QStringLiteral("Text"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;
};

class GraphicsPrimitivePolygon : public GraphicsPrimitiveRectangleShape {
public:
    GraphicsPrimitivePolygon(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W);
    QString PreferredName() const override { return QStringLiteral("Polygon"); }
    const MethodTable<GraphicsPrimitiveRectangleShape>& Methods() const override;

private:
    // AddPoints (add) and SetPoints: x, y pairs as arguments or in one list.
    RunStatus Points(bool add, QvRunContext& context, const QvArgList& ArgList);
};

class GraphicsPrimitiveArc : public GraphicsPrimitiveRectangleShape {
public:
    static constexpr int MaxSteps = 10000;

    GraphicsPrimitiveArc(CanvasModelPtr canvas, GraphicsStatePtr state, double H, double W, double cx, double cy,
                         double innerR, double outerR, double ang1, double ang2);
    QString PreferredName() const override { return QStringLiteral("Arc"); }
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name, const QvValue& value) override;
    QStringList GetNames() override;

    double CX, CY, InnerR, OuterR, Ang1, Ang2;
    // The outline in canvas pixels: inner edge forwards, outer edge back.
    QPolygonF Outline() const;

private:
    void Rebuild() { fe->Points = Outline(); }
};

// The brush a program's colour value stands for: a number is an ink, anything else a name or "#rrggbb".
QBrush BrushOfValue(const QvValue& value);

} // namespace DuDuzod::Graphics
