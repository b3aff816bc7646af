#pragma once
// Lists the dictionary entry of every UTF-16 unit of a typed text. It sits
// in the Unicode page's bottom slot and searches that page's dictionary.
#include "uicontrols/PageInterfaces.h"
#include "tools/UnicodeData.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class StringAnalyzerControl;
}

namespace Ruvududor {

class StringAnalyzerControl : public QWidget, public IInitializeShare {
    Q_OBJECT
public:
    explicit StringAnalyzerControl(QWidget* parent = nullptr);
    ~StringAnalyzerControl() override;

    // The analyzer shares nothing; the target is only kept.
    void Initialize(IShare* share) override;
    void SetDictionary(UnicodeDictionary* dictionary);

    void DoAnalyzeString(const QString& searchstr);
    void DoDisplayUnicode();
    const QList<UnicodeData>& Found() const { return unicodeAllFound; }
    QString LastUnicodeSearch() const { return lastUnicodeSearch; }

    static constexpr int UnicodeListMaxRow = 10;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnAnalyzeStringTextChanged(const QString& text);
    void UnicodeTableControl_SizeChanged(int width);

    std::unique_ptr<Ui::StringAnalyzerControl> ui;
    QPointer<UnicodeDictionary> unicodeDictionary;
    QList<UnicodeData> unicodeAllFound;
    int unicodeCurrentStart = 0;
    IShare* share = nullptr;
    QString lastUnicodeSearch = QString("");
};

} // namespace Ruvududor
