#pragma once
// The Unicode page: finds characters by words of their names, "U+"
// numbers, blocks or the characters themselves, shows ten results at a
// time and hands the shown characters, or a tapped one, to the share target.
#include "uicontrols/PageInterfaces.h"
#include "tools/UnicodeData.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class UnicodeTableControl;
}

namespace Ruvududor {

class FourPanel;
class StringAnalyzerControl;

class UnicodeTableControl : public QWidget, public IInitializeShare, public ISetStringAsync {
    Q_OBJECT
public:
    explicit UnicodeTableControl(QWidget* parent = nullptr);
    ~UnicodeTableControl() override;

    void Initialize(IShare* share) override;
    // Part "search" puts the text into the search box and searches; any
    // other part does nothing. Loads the dictionary first when needed.
    void SetStringAsync(const QString& partname, const QString& searchstr) override;

    void DoSearchUnicode(const QString& searchstr);
    void DoDisplayUnicode();
    void SetAllUnicodeForClipboard();
    // A tap on the list: target is the widget under the pointer.
    void OnUnicodeListClicked(QWidget* target);

    // Tests read their own small files; set before the first show.
    void SetDictionaryFiles(const UnicodeFiles& files) { dictionaryFiles = files; }
    // Loads the dictionary once; false when its files could not be read.
    bool EnsureDictionary();

    bool DictionaryIsInit() const { return dictionaryIsInit; }
    const QList<UnicodeData>& Found() const { return unicodeAllFound; }
    int CurrentStart() const { return unicodeCurrentStart; }
    QString LastUnicodeSearch() const { return lastUnicodeSearch; }

    static constexpr int UnicodeListMaxRow = 10;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSearchUnicodeTextChanged(const QString& text);
    void OnSearchUnicodePrev();
    void OnSearchUnicodeNext();
    void UnicodeTableControl_SizeChanged(int width);
    int AvailableWidth() const;

    std::unique_ptr<Ui::UnicodeTableControl> ui;
    FourPanel* uiMain = nullptr;
    QPointer<QWidget> watchedWindow;
    StringAnalyzerControl* uiStringAnalyzer = nullptr;
    UnicodeFiles dictionaryFiles = UnicodeFiles::Default();
    std::unique_ptr<UnicodeDictionary> unicodeDictionary;
    QList<UnicodeData> unicodeAllFound;
    int unicodeCurrentStart = 0;
    bool dictionaryIsInit = false;
    bool loadTried = false;
    IShare* share = nullptr;
    QString lastUnicodeSearch = QString("");
};

} // namespace Ruvududor
