// The layer table of docs/architecture.md, enforced: every
// #include "folder/..." under src/ must be one the table allows.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Layer {
    int row = -1;
    std::set<QString> mayInclude;
};

// Folder → its row and the folders it may include.
using LayerTable = std::map<QString, Layer>;

QString SourceDir()
{
    // If the variable is not set this is empty, the table is then looked for at
    // "/docs/architecture.md", and the tests stop at their check for an empty table.
    return QString::fromLocal8Bit(qgetenv("RVD_TEST_SOURCE_DIR"));
}

// Only text between backticks counts, so a cell may hold other words too: "`pages` and `shell`"
// gives pages and shell.
QStringList Backticked(const QString& cell)
{
    QStringList names;
    static const QRegularExpression tick(QStringLiteral("`([^`]+)`"));
    for (auto it = tick.globalMatch(cell); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Reads the first table whose header starts "| Layer": column two names the
// row's folders, column three what they may include.
LayerTable ReadTable(const QString& markdownPath)
{
    LayerTable table;
    QFile file(markdownPath);
    // An unreadable file gives an empty table, which the callers have to check before they rely on
    // it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    bool inTable = false;
    int row = 0;
    std::vector<std::pair<QStringList, QStringList>> rows;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!inTable) {
            // The header line only switches the flag and is itself not read as a row.
            inTable = line.startsWith(QLatin1String("| Layer"));
            continue;
        }
        // The first line that does not start with a bar ends the table, so later tables in the
        // document are not read.
        if (!line.startsWith(QLatin1Char('|')))
            break;
        const QStringList cells = line.split(QLatin1Char('|'));
        // "| a | b | c |" splits into five cells with an empty one at each end, so the three
        // columns are cells 1 to 3. The line of dashes under the header is dropped here as well.
        if (cells.size() < 5 || cells[1].trimmed().startsWith(QLatin1String("---")))
            continue;
        rows.emplace_back(Backticked(cells[2]), Backticked(cells[3]));
    }
    for (const auto& [folders, _] : rows) {
        for (const QString& f : folders)
            table[f].row = row;
        ++row;
    }
    // Needs a second pass, because a pattern may cover folders of a later row and the table holds
    // all names only after the first.
    for (const auto& [folders, allowed] : rows) {
        std::set<QString> expanded;
        for (const QString& a : allowed) {
            if (a.endsWith(QLatin1String("/*"))) {
                const QString prefix = a.chopped(1);
                for (const auto& [name, _] : table)
                    if (name.startsWith(prefix))
                        expanded.insert(name);
            } else {
                expanded.insert(a);
            }
        }
        for (const QString& f : folders)
            table[f].mayInclude = expanded;
    }
    return table;
}

// The longest table folder that path (relative to src/) lies in.
QString FolderOf(const LayerTable& table, const QString& path)
{
    // Stays empty when no folder fits. The slash added to the name keeps "pages" from claiming
    // "pagesetup/a.h", and the longest name wins, so "duduzod/core/a.h" belongs to "duduzod/core"
    // even if "duduzod" is listed too.
    QString best;
    for (const auto& [name, _] : table)
        if (path.startsWith(name + QLatin1Char('/')) && name.size() > best.size())
            best = name;
    return best;
}

// Includes between two folders of one row, each with the first place that makes it.
using SameRowEdges = std::map<QString, std::map<QString, QString>>;

// Folders that share a row may include each other, but never round in a circle:
// one message per circle, named from its alphabetically first folder.
QStringList Cycles(const SameRowEdges& edges)
{
    QStringList found;
    std::set<QString> reported;
    for (const auto& [start, _] : edges) {
        // Depth-first from start, looking for a way back to start through
        // folders that sort after it, so each circle is found once.
        std::vector<QStringList> paths{{start}};
        // Each folder is entered once per start, so the search ends even where folders form a loop
        // that does not lead back to start.
        std::set<QString> seen;
        while (!paths.empty()) {
            // Taking the newest path first makes the search go deep, and each entry carries its
            // whole route so that the message can show it.
            const QStringList path = paths.back();
            paths.pop_back();
            const auto out = edges.find(path.back());
            // This folder includes no other one, so the route ends here.
            if (out == edges.end())
                continue;
            for (const auto& [next, where] : out->second) {
                if (next == start) {
                    QStringList places;
                    // Looks up the place of each step in the circle. The last folder has no
                    // successor in path, so its step is the one back to start.
                    for (int i = 0; i < path.size(); ++i)
                        places << edges.at(path[i]).at(i + 1 < path.size() ? path[i + 1] : start);
                    const QString text = QStringLiteral("%1 include each other in a circle: %2 (%3)")
                                             .arg(path.join(QStringLiteral(", ")),
                                                  (path + QStringList{start}).join(QStringLiteral(" -> ")),
                                                  places.join(QStringLiteral(", ")));
                    if (reported.insert(text).second)
                        found << text;
                } else if (next > start && seen.insert(next).second) {
                    // Only folders that sort after start get here. With a and b including each
                    // other, the search from a finds a -> b -> a, while the one from b never
                    // enters a.
                    paths.push_back(path + QStringList{next});
                }
            }
        }
    }
    return found;
}

// One message per include the table does not allow, as "file:line ...",
// and one per circle of includes among folders of one row.
QStringList Violations(const LayerTable& table, const QString& srcDir)
{
    QStringList found;
    SameRowEdges sameRow;
    // Matches only quoted includes with a slash in them, so <QDir> and "Wait.h" are passed over
    // and "platform/Wait.h" is checked.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+/[^\"]+)\""));
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The table names its folders relative to src, so the path has to be brought into the same
        // form.
        const QString rel = QDir(srcDir).relativeFilePath(path);
        const QString from = FolderOf(table, rel);
        if (from.isEmpty()) {
            // Such a file is reported once and its includes are not looked at, since there is no
            // row to judge them by.
            found << rel + QStringLiteral(": its folder is not in the layer table");
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        // The number goes up in the loop header, so lines skipped by continue are counted too.
        // Exactly one line must be read per pass.
        for (int lineNo = 1; !in.atEnd(); ++lineNo) {
            const auto m = include.match(in.readLine());
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            // Includes are written relative to src, so the target is judged by its text alone and
            // the file need not exist.
            const QString to = FolderOf(table, target);
            const Layer& layer = table.at(from);
            // Folders of one row may include each other without an entry in the table. For each
            // pair of folders the first include is kept with its place, so that a circle can be
            // shown with file and line.
            if (to.isEmpty())
                found << QStringLiteral("%1:%2 includes \"%3\", whose folder is not in the layer table")
                             .arg(rel)
                             .arg(lineNo)
                             .arg(target);
            else if (table.at(to).row != layer.row && !layer.mayInclude.count(to))
                found << QStringLiteral("%1:%2 includes \"%3\": %4 may not include %5")
                             .arg(rel)
                             .arg(lineNo)
                             .arg(target, from, to);
            else if (to != from && !sameRow[from].count(to))
                sameRow[from][to] = QStringLiteral("%1:%2").arg(rel).arg(lineNo);
        }
    }
    // Has to wait until every file is read, because the includes that close a circle may lie in
    // different files.
    found << Cycles(sameRow);
    // The directory iterator promises no order, and sorting lets the test below compare the whole
    // list.
    found.sort();
    return found;
}

LayerTable ProjectTable()
{
    return ReadTable(SourceDir() + QStringLiteral("/docs/architecture.md"));
}

} // namespace

TEST(Layers, TheTableNamesTheLayers)
{
    const LayerTable table = ProjectTable();
    ASSERT_FALSE(table.empty()) << "no layer table in docs/architecture.md";
    for (const char* folder : {"platform", "calculator", "duduzod/core", "duduzod/interpreter", "pages", "shell"})
        EXPECT_TRUE(table.count(QString::fromLatin1(folder))) << folder;
    // Rows are numbered from the top, so the lower layers have to stand first in the document.
    EXPECT_LT(table.at("calculator").row, table.at("shell").row);
    // The language core stands on the platform alone, so that it links no
    // GUI, network or sound library.
    for (const char* folder : {"duduzod/lexer", "duduzod/parser", "duduzod/values", "duduzod/interpreter",
                               "duduzod/statements", "duduzod/compiler", "duduzod/rtl"}) {
        // A folder missing from the table makes at throw, so renaming one of these in the document
        // fails the test and cannot pass unnoticed.
        const Layer& layer = table.at(QString::fromLatin1(folder));
        EXPECT_FALSE(layer.mayInclude.count(QStringLiteral("desktop"))) << folder;
        EXPECT_FALSE(layer.mayInclude.count(QStringLiteral("duduzod/music"))) << folder;
        EXPECT_FALSE(layer.mayInclude.count(QStringLiteral("duduzod/library"))) << folder;
    }
}

TEST(Layers, EveryIncludeIsAllowedByTheTable)
{
    const LayerTable table = ProjectTable();
    ASSERT_FALSE(table.empty());
    const QStringList found = Violations(table, SourceDir() + QStringLiteral("/src"));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Layers, AnUpwardIncludeOrACircleInARowIsNamedWithItsPlaces)
{
    // The project's own table is applied to a made-up source tree, so changing the rows of the
    // folders used here also changes what this test expects.
    const LayerTable table = ProjectTable();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& rel, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(rel).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("calculator/Up.cpp"),
          "#include \"calculator/Up.h\"\n#include \"platform/NumberFormat.h\"\n#include \"shell/MainPage.h\"\n");
    write(QStringLiteral("duduzod/values/Cycle.h"), "#pragma once\n#include \"duduzod/interpreter/QvRunContext.h\"\n");
    write(QStringLiteral("nowhere/Lost.h"), "#pragma once\n");
    // Two folders of one row that include each other.
    write(QStringLiteral("duduzod/ui/Obj.h"), "#pragma once\n#include \"duduzod/graphics/GraphicsControl.h\"\n");
    write(QStringLiteral("duduzod/graphics/Pkg.cpp"), "\n#include \"duduzod/ui/Obj.h\"\n");
    // The list is in sorted order, as Violations returns it. The circle is named from
    // duduzod/graphics, which sorts before duduzod/ui, and is reported once although both folders
    // take part in it.
    EXPECT_EQ(Violations(table, dir.path()),
              (QStringList{
                  "calculator/Up.cpp:3 includes \"shell/MainPage.h\": calculator may not include shell",
                  "duduzod/graphics, duduzod/ui include each other in a circle: duduzod/graphics -> duduzod/ui -> "
                  "duduzod/graphics (duduzod/graphics/Pkg.cpp:2, duduzod/ui/Obj.h:2)",
                  "duduzod/values/Cycle.h:2 includes \"duduzod/interpreter/QvRunContext.h\": duduzod/values may not "
                  "include duduzod/interpreter",
                  "nowhere/Lost.h: its folder is not in the layer table",
              }));
}
