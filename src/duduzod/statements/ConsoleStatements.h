/*
 * Declares the console statements as IStatement objects that hold their parsed parts and do their
 * work in RunAsync. Operands are kept as expressions and evaluated at each run, so a statement
 * inside a loop sees current values. PAPER and CLS can instead carry colours fixed at
 * construction. ToString gives a short form of the statement, not always its full operands.
 */
#pragma once
// Console statements: PRINT (with AT), PAPER, CLS, INPUT, CONSOLE, PAUSE.

#include "duduzod/interpreter/Expressions.h"
#include "duduzod/core/IExpression.h"
#include "duduzod/core/IStatement.h"
#include "duduzod/values/QvColor.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace DuDuzod {

class PrintAt : public IStatement {
public:
    explicit PrintAt(const QList<PrintExpression>& expressions) : Expressions(expressions) {}
    // Kept in source order; an item may lack a row, a column or a value, and one without a value
    // only carries spacing.
    QList<PrintExpression> Expressions;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("PRINT"); }
};

class Paper : public IStatement {
public:
    Paper() = default;
    explicit Paper(IExpressionPtr expression) : Expression(std::move(expression)) {}
    explicit Paper(const QString& colorName) : Color(QvColor(colorName)) {}
    // Takes precedence over Expression when set; with neither, running the statement does nothing.
    std::optional<QvColor> Color;
    IExpressionPtr Expression;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("PAPER %1").arg(Expression ? Expression->ToString() : QString());
    }
};

class Cls : public IStatement {
public:
    Cls() = default;
    // Either pointer may be null; that side then falls back to its stored colour or, failing that,
    // to a default QvColor.
    Cls(IExpressionPtr background, IExpressionPtr foreground)
        : BackgroundExpression(std::move(background)), ForegroundExpression(std::move(foreground))
    {}
    explicit Cls(int colorIndex) : BackgroundColor(QvColor(colorIndex)) {}
    explicit Cls(const QString& colorName) : BackgroundColor(QvColor(colorName)) {}
    Cls(const QString& backgroundColorName, const QString& foregroundColorName)
        : BackgroundColor(QvColor(backgroundColorName)), ForegroundColor(QvColor(foregroundColorName))
    {}
    explicit Cls(IExpressionPtr expression) : BackgroundExpression(std::move(expression)) {}

    IExpressionPtr BackgroundExpression;
    IExpressionPtr ForegroundExpression;
    // Hold either colours fixed by a constructor or the result of the latest evaluation, since
    // RunAsync writes here whenever the matching expression exists.
    std::optional<QvColor> BackgroundColor;
    std::optional<QvColor> ForegroundColor;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("CLS"); }
};

class Console : public IStatement {
public:
    Console() = default;
    explicit Console(const QvArgList& list) : Expressions(list) {}
    // Each non-null entry is written as a line of its own; null entries are skipped.
    QvArgList Expressions;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("CONSOLE"); }
};

class Input : public IStatement {
public:
    explicit Input(const QStringList& variables) : Variables(variables) {}
    // Asked for one at a time, in this order, and each is stored before the next is requested.
    // ToString names only the first.
    QStringList Variables;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("INPUT %1").arg(Variables.isEmpty() ? QString() : Variables.first());
    }
};

class Pause : public IStatement {
public:
    explicit Pause(IExpressionPtr nframe) : NFrame(std::move(nframe)) {}
    // Counted in frames and may be fractional; a null pointer means 0, which ends the pause at
    // once, without draining callbacks.
    IExpressionPtr NFrame;
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override
    {
        return QStringLiteral("PAUSE %1").arg(NFrame ? NFrame->ToString() : QString());
    }
    // Milliseconds a PAUSE of n frames (1/60 s each) lasts: halves round to even.
    static double TotalMilliseconds(double nframe);
};

// A colour from a value: a text is a name or "#RRGGBB", anything else an ink number.
QvColor ColorFromValue(const QvValue& value);

} // namespace DuDuzod
