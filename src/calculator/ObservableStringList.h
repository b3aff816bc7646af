#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ruvududor {

// A list of texts that tells its listeners about every addition and
// replacement (also when a replaced text is equal to the old one, so that
// savers see every write). Indices outside the list throw std::out_of_range.
class ObservableStringList : public QObject {
    Q_OBJECT
public:
    enum class ChangeKind { Add, Replace };

    explicit ObservableStringList(QObject* parent = nullptr);

    int Count() const { return items.size(); }
    int size() const { return items.size(); }
    const QString& at(int index) const;
    const QString& operator[](int index) const { return at(index); }
    const QStringList& Items() const { return items; }

    void Add(const QString& value);
    void Replace(int index, const QString& value);

signals:
    void CollectionChanged(Ruvududor::ObservableStringList::ChangeKind kind, int index);

private:
    void CheckIndex(int index) const;
    QStringList items;
};

} // namespace Ruvududor
