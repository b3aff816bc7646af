// Every handler name a layout gives in a "click" or "tapped" property is one
// its host answers: a misspelt name would leave a button that does nothing.
// The library screen joins its elements to their handlers in code, so its
// layout names none; a name put there would have no host and fails too.
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "mainpage_fixture.h"
#include "platform/InstalledAssets.h"

namespace {

struct LayoutNames {
    QString hostClass; // the layout's top-level class
    QStringList names; // every "click" and "tapped" value
};

LayoutNames ReadLayout(const QString& text)
{
    LayoutNames layout;
    QXmlStreamReader xml(text);
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("class") && layout.hostClass.isEmpty())
                layout.hostClass = xml.readElementText();
            else if (xml.name() == QLatin1String("property"))
                property = xml.attributes().value("name").toString();
            else if (xml.name() == QLatin1String("string") &&
                     (property == QLatin1String("click") || property == QLatin1String("tapped")))
                layout.names.append(xml.readElementText());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            property.clear();
        }
    }
    return layout;
}

// The names of the layout that no handler of its host answers.
QStringList Unanswered(const LayoutNames& layout, const QHash<QString, QStringList>& hosts)
{
    if (layout.names.isEmpty())
        return {};
    if (!hosts.contains(layout.hostClass))
        return {layout.hostClass + ": no host wires this layout's handlers"};
    QStringList missing;
    for (const QString& name : layout.names)
        if (!hosts.value(layout.hostClass).contains(name))
            missing.append(name);
    return missing;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class LayoutHandlers : public RuvududorTest::MainPageTest {};

TEST_F(LayoutHandlers, EveryNameOfEveryLayoutIsAnswered)
{
    QHash<QString, QStringList> hosts;
    hosts.insert("MainPage", NewPage()->LayoutHandlerNames());

    const QDir folder(QDir(Ruvududor::InstalledAssetsFolder()).filePath("layouts"));
    const QStringList files = folder.entryList({"*.ui"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    int named = 0;
    for (const QString& file : files) {
        const LayoutNames layout = ReadLayout(ReadText(folder.filePath(file)));
        named += int(layout.names.size());
        EXPECT_EQ(Unanswered(layout, hosts), QStringList()) << file.toStdString();
    }
    EXPECT_GT(named, 60); // the check read the names it was meant to

    // A planted typo is caught.
    QString main = ReadText(folder.filePath("MainPage.ui"));
    const LayoutNames clean = ReadLayout(main);
    ASSERT_FALSE(clean.names.isEmpty());
    const QString planted = clean.names.first();
    const QString element = "<string>" + planted + "</string>";
    main.replace(main.indexOf(element), element.size(), "<string>" + planted + "x</string>");
    EXPECT_EQ(Unanswered(ReadLayout(main), hosts), QStringList{planted + "x"});

    // So is a handler name given to the library screen's layout.
    QString library = ReadText(folder.filePath("QvLibraryControl.ui"));
    ASSERT_TRUE(ReadLayout(library).names.isEmpty());
    const QString icon = "<widget class=\"DuDuzod::MenuIcon\" name=\"uiPackagesBack\">";
    ASSERT_GE(library.indexOf(icon), 0);
    library.insert(library.indexOf(icon) + icon.size(),
                   "<property name=\"tapped\" stdset=\"0\"><string>OnBackT</string></property>");
    EXPECT_EQ(Unanswered(ReadLayout(library), hosts),
              QStringList{"QvLibraryControl: no host wires this layout's handlers"});
}

} // namespace
