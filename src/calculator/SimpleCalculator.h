#pragma once
// The calculator engine: key-command strings in, value and display text out.
// Knows nothing of any view; views listen to PropertyChanged.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>

#include "calculator/IFormatDouble.h"
#include "calculator/ObservableStringList.h"

namespace DuDuzod {
class ICalculatorConnection;
}

namespace Ruvududor {

class CalculatorLog;
class DoSaveMemory;
class IShare;

class SimpleCalculator : public QObject, public IFormatDouble {
    Q_OBJECT
public:
    enum class Actions { None = 0, Partial = 1, Final = 2, MonoOp = 3, Numerical = 4 };
    enum class TrigUnits { Radians = 0, Degrees = 1 };

    // One open parenthesis: the pending state it hides.
    struct ParenData {
        QString PushedPartialAction;
        double PushedPartialResults = 0.0;
        QString PushedSavedPartialAction;
        bool PushedMustNegate = false;
    };

    static constexpr int NMemory = 20;
    static const QString DefaultDisplaySpecifier; // "std"

    explicit SimpleCalculator(QObject* parent = nullptr);
    ~SimpleCalculator() override;

    // The language host that runs programmable keys; null until the main
    // page connects it.
    DuDuzod::ICalculatorConnection* CalculatorConnection = nullptr;

    // --- wiring
    IShare* Share() const { return share; }
    void SetShare(IShare* value) { share = value; }
    CalculatorLog* Log() const { return log; }
    DoSaveMemory* DoSaveMemoryObject() const { return doSaveMemoryObject; }
    void SetDoSaveMemoryObject(DoSaveMemory* value) { doSaveMemoryObject = value; }

    // --- display rotation and indicator opacities
    double PreferredDisplayRotation() const { return preferredDisplayRotation; }
    void SetPreferredDisplayRotation(double value);
    double PrecisionOpacity() const { return precisionOpacity; }
    void SetPrecisionOpacity(double value);
    double SizeOpacity() const { return sizeOpacity; }
    void SetSizeOpacity(double value);

    // --- entry state
    double PartialResults() const { return partialResults; }
    void SetPartialResults(double value) { partialResults = value; }
    QString PartialAction() const { return partialAction; }
    bool MustNegate() const { return mustNegate; }
    int NPartialInARow() const { return nPartialInARow; }
    QString SavedPartialAction() const { return savedPartialAction; }
    Actions LastAction() const { return lastAction; }
    const QList<ParenData>& ParenDataList() const { return parenDataList; }

    // --- angle unit
    TrigUnits VisibleTrigUnits() const { return visibleTrigUnits; }
    void SetVisibleTrigUnits(TrigUnits value);
    QString StringTrigUnits() const;
    void SetStringTrigUnits(const QString& value); // "Radians" or "Degrees"; else ignored

    // --- message line
    QString ErrorMessage() const { return errorMessage; }
    void SetErrorMessage(const QString& value);
    double ErrorOpacity() const { return errorOpacity; }

    // --- memory cells
    ObservableStringList& Memory() { return memory; }
    const ObservableStringList& Memory() const { return memory; }
    ObservableStringList& MemoryNames() { return memoryNames; }
    const ObservableStringList& MemoryNames() const { return memoryNames; }
    int MemoryMaxIndex() const { return NMemory; }
    int MemoryNameIndex(const QString& name) const;
    QString GetMemoryAt(int index, const QString& defaultValue) const;
    // The index-taking operations throw std::out_of_range outside 0 to 19.
    QString MemorySet(int memoryIndex, const QString& value);
    QString MemorySet(int memoryIndex, double value);
    QString MemoryIncrement(int memoryIndex, double increment);
    static int MemoryIndex(const QString& tag);
    void SaveMemory();

    // --- value and display
    QString ResultString() const { return resultString; }
    void SetResultString(const QString& value);
    // True while the display shows number entry as typed (with a point,
    // whatever the culture) rather than a formatted value.
    bool ResultStringIsTyped() const { return resultStringIsTyped; }
    double ResultDouble() const { return resultDouble; }
    void SetResultDouble(double value);
    bool SetResultDoubleRegardless() const { return setResultDoubleRegardless; }

    QString DisplaySpecifier() const { return displaySpecifier; }
    void SetDisplaySpecifier(const QString& value); // a null text is refused and logged
    QString DisplayPrecision() const { return displayPrecision; }
    void SetDisplayPrecision(const QString& value);
    QString DisplaySize() const { return displaySize; }
    void SetDisplaySize(const QString& value);
    QString DisplayFormat() const;
    QString DisplaySpecifierUI() const;
    QString DisplaySizeUI() const;
    int DisplaySizeInt() const;
    int DisplaySizeBitsInt() const { return DisplaySizeInt() * 8; }

    // Rebuilds ResultString from ResultDouble in the current display format.
    void D2S();
    // The "std" format with the current precision, whatever the specifier.
    QString DoubleToString(double d) override;
    static QString DoubleToEngineering(double value, const QString& displayPrecision);
    // The display text without its minus sign when all its digits are zero.
    static QString WithoutSignOfZero(const QString& text);

    // --- key commands
    void DoButton(const QString& sequence);
    void DoAction(const QString& value);
    void DoConstant(const QString& value);
    void DoFinalButton(const QString& value);
    void DoNumericalButton(const QString& value);
    void DoMonoOp(const QString& value);
    // Range checks of the one-value keys: each writes the message line when
    // x is outside; NotBelowZero answers whether x may be used.
    bool NotBelowZero(double x);
    void AboveZero(double x);
    void WithinOne(double x);
    void DoPartialButton(const QString& value);
    void DoClearAll();
    void DoClearX();

    // --- key records
    const QStringList& keyPressData() const { return storedKeyPressData; }
    QString GetDebugKeyString() const;
    void ClearDebugKeyString();

    // --- self-tests
    int Test();
    int TestSequence(const QString& sequence, double expectedResult, double allowableError);
    static int TestDoubleToEngineering();
    static int TestDoubleToEngineeringOne(double value, const QString& expected);

    // --- programmer mode
    bool ShouldConvertSize() const;
    qint64 ConvertSize(double value) const;
    static quint32 AsInteger(double rval);
    static quint32 RotateLeft(quint32 value, quint32 count, int nbytes);
    static quint32 RotateRight(quint32 value, quint32 count, int nbytes);
    static quint8 RotateLeft(quint8 value, quint32 count);
    static quint8 RotateRight(quint8 value, quint32 count);
    static quint16 RotateLeft(quint16 value, quint32 count);
    static quint16 RotateRight(quint16 value, quint32 count);
    static int BitCount(quint32 value, int nbits);
    static quint32 swab(quint32 value, int NBytes);
    static void swab(QByteArray& bytes, int index1, int index2);
    static quint32 comp2(quint32 value);
    static quint8 comp2(quint8 value);
    static quint16 comp2(quint16 value);
    static quint32 comp2(quint32 value, int NBytes);
    static QString D2SBase(double input, const QString& displayBase);
    static int baseToNBits(int displayBase);
    static int baseToMask(int displayBase);

    // --- angles
    double AsRadians(double value) const;
    double AsVisibleAngle(double radians) const;

    void NotifyPropertyChanged(const QString& name);

signals:
    void PropertyChanged(const QString& name);

private:
    void OnOwnPropertyChanged(const QString& name);
    void AddKeyRecord(const QString& record);
    void StoreResult(double value); // notified and reformatted (when it changes)
    void StoreSilently(double value) { resultDouble = value; }
    double DoNumericalButtonEnd(bool potentialChain);
    void PushParenData();
    void PopParenData();
    double CutIfBase(double value) const;
    // Reads a display text back: in the word's base in programmer mode, else
    // typed text with the invariant culture and formatted text in the user's.
    std::optional<double> ParseEntry(const QString& text, bool typed) const;
    void LogError(const QString& text);
    static void CheckMemoryIndex(int index);

    IShare* share = nullptr;
    CalculatorLog* log = nullptr; // owned
    DoSaveMemory* doSaveMemoryObject = nullptr;
    double preferredDisplayRotation = 0.0;
    double partialResults = 0.0;
    QString partialAction;
    bool mustNegate = false;
    int nPartialInARow = 0;
    QString savedPartialAction;
    Actions lastAction = Actions::None;
    TrigUnits visibleTrigUnits = TrigUnits::Degrees;
    QString errorMessage;
    double errorOpacity = 0.0;
    double precisionOpacity = 0.0;
    double sizeOpacity = 0.0;
    ObservableStringList memory;
    ObservableStringList memoryNames;
    std::mt19937_64 r;
    QString resultString;
    bool resultStringIsTyped = false; // typed by number entry, not written by the formatter
    double resultDouble = 0.0;
    bool setResultDoubleRegardless = false;
    QString displaySpecifier;
    QString displayPrecision;
    QString displaySize;
    QStringList storedKeyPressData;
    QList<ParenData> parenDataList;
};

} // namespace Ruvududor
