#pragma once
// The memory page: a scrolling frame whose main slot shows rows for the
// first ten memory cells, each with its name, its value and five buttons
// handed to the main page.
#include "uicontrols/FourPanel.h"
#include "uicontrols/PageInterfaces.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class MemoryRegisterControl;
}
class QLineEdit;
class QPushButton;

namespace Ruvududor {

class ObservableStringList;

class MemoryRegisterControl : public QWidget {
    Q_OBJECT
public:
    explicit MemoryRegisterControl(QWidget* parent = nullptr);
    ~MemoryRegisterControl() override;

    IMemoryButtonHandler* MemoryButtonHandler = nullptr;

    QString MemoryTag() const { return memoryTag; }
    void SetMemoryTag(const QString& value);
    QString MemoryName() const { return memoryName; }
    void SetMemoryName(const QString& value) { memoryName = value; }

    // Binds the value and name boxes both ways to list items of the engine
    // Source stands for, by paths such as "simpleCalculator.Memory[3]".
    // False when a path cannot be followed (the box then stays unbound).
    bool SetTextBoxBinding(QObject* Source, const QString& PathValue, const QString& PathName);

    QLineEdit* uiName() const;
    QLineEdit* uiValue() const;
    QList<QPushButton*> Buttons() const;

    void OnFromCalc(QObject* sender);
    void OnToCalc(QObject* sender);
    void OnMemoryPlus(QObject* sender);
    void OnMemoryMinus(QObject* sender);
    void OnMemoryClear(QObject* sender);

private:
    void ApplyMeasures();
    int oneLineWidth = 0;

public:
    // One line, or two with the buttons below the name and value.
    void Arrange(bool twoLines);
    // The least width of the one-line arrangement.
    int OneLineWidth();
    bool narrow = false;

private:
    bool Bind(QObject* source, const QString& path, QLineEdit* box);
    std::unique_ptr<Ui::MemoryRegisterControl> ui;
    QString memoryTag = "memory99";
    QString memoryName = "memName";
};

class MemoryOneControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int NRows = 10;
    explicit MemoryOneControl(QWidget* parent = nullptr);
    void Initialize(IMemoryButtonHandler* mbh, QObject* Source);
    MemoryRegisterControl* Row(int i) const { return rows[i]; }

private:
    MemoryRegisterControl* rows[NRows];
};

class MemoryControl : public QWidget, public IInitializeMemory {
    Q_OBJECT
public:
    explicit MemoryControl(QWidget* parent = nullptr);
    void Inialize(IMemoryButtonHandler* mbh, QObject* Source) override;

    FourPanelScrollViewer* uiMain = nullptr;
    MemoryOneControl* uiMemoryOne = nullptr;
    bool IsLoaded() const { return loaded; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnLoaded();
    bool loaded = false;
    IMemoryButtonHandler* pendingHandler = nullptr;
    QPointer<QObject> pendingSource;
    bool pending = false;
};

} // namespace Ruvududor
