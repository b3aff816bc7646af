#pragma once
// The base of every concrete solver: a change notification per variable,
// a solve on every change, and the refresh of the boxes bound to the
// variables that the solve wrote.
#include "solvers/Solver.h"

#include <QObject>
#include <memory>

namespace Ruvududor::platform {
class Culture;
}
#include <optional>

namespace EquationSolver {

// Where a bound box's text goes; the binder wraps its widget in one, so the
// engine stays free of widgets.
class ITextSink {
public:
    virtual ~ITextSink() = default;
    virtual void SetText(const QString& text) = 0;
};

class SolverINPC : public QObject, public Solver {
    Q_OBJECT

public:
    class SolverUIElement {
    public:
        QString Name;
        std::shared_ptr<ITextSink> TextBox;
        std::optional<QString> TextBoxFormat; // none: DefaultTextBoxFormat
    };

    explicit SolverINPC(QObject* parent = nullptr);

    using Solver::Solve;

    // Depth of the solves started from change notifications (0 when none
    // runs). Not Solver::inSolve, the engine's own pass guard.
    int InSolve = 0;
    QString suppressTextboxUpdate; // the variable whose change started the outermost solve
    QList<SolverUIElement> Elements;
    const QString DefaultTextBoxFormat = QStringLiteral("{0:F2}");

    void OnPropertyChanged(const QString& name) { emit PropertyChanged(name); }
    void Solve(QObject* Sender, const QString& name);
    void UpdateTextBox(QObject* Sender, const QString& name);
    void UpdateTextBox(const QString& name);
    void AddElement(const QString& Name, std::shared_ptr<ITextSink> TextBox);

    // The text of a box with the default format: two decimals, more where
    // two would lose one of the first three significant digits, and the
    // exponent form where fixed decimals cannot show the value.
    static QString BoxText(double value, const Ruvududor::platform::Culture& culture);
    static constexpr int MaxBoxDecimals = 10;
    static constexpr double ExponentFrom = 1e15;

signals:
    void PropertyChanged(const QString& name);

protected:
    // The setters of the concrete solvers: store and notify only on a change
    // (a NaN on either side counts as one).
    void SetDoubleField(double& field, double value, const QString& name);
    void SetStringField(QString& field, const QString& value, const QString& name);
};

} // namespace EquationSolver
