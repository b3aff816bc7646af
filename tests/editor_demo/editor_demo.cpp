// The program editor alone in a window, for trying it by hand or under a
// scripted X server.
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DuDuzod::Edit::LanguageEditor editor;
    // Declared after the editor it works on, so it is destroyed first.
    DuDuzod::Edit::SyntaxHighlightEditorDuDuzodAdapter adapter(&editor, QStringLiteral("Edit"));
    // Escape writes the whole text to standard output. The flush lets a script reading a pipe see
    // it at once.
    QObject::connect(&adapter, &DuDuzod::Edit::SyntaxHighlightEditorDuDuzodAdapter::Escape, &app,
                     [&] { QTextStream(stdout) << adapter.Text() << Qt::flush; });
    // Stays a single line feed when no file is named or the file cannot be opened; the window
    // still appears.
    QString text = QStringLiteral("\n");
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    adapter.SetText(text);
    editor.setWindowTitle(QStringLiteral("Program editor"));
    editor.resize(640, 420);
    editor.show();
    editor.setFocus();
    return app.exec();
}
