// The widget forms of the content dialog and the file picker, driven as a
// user would: the test answers the dialog once it is up.
#include "platform/Cancellation.h"
#include "uicontrols/WidgetContentDialog.h"
#include "uicontrols/WidgetFilePicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>

using namespace Ruvududor::platform;
using Ruvududor::WidgetContentDialog;
using Ruvududor::WidgetFilePicker;

namespace {

// Runs act on the dialog once it is shown (polling, since exec() blocks).
void WhenShown(const std::function<void(QWidget*)>& act)
{
    // Lives on the heap because this function returns before the first tick. The action is
    // captured by value for the same reason.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs: an action may process events itself, and another
            // tick would then start it again. deleteLater is used because the timer is still
            // emitting its signal.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

// Three items, so the index 2 chosen below is the last one and differs from the initial 0.
ContentDialogChoice Cities()
{
    ContentDialogChoice choice;
    choice.Title = QStringLiteral("Pick a city");
    choice.Items = {QStringLiteral("Berlin (16, DE)"), QStringLiteral("Paris (A8, FR)"),
                    QStringLiteral("Rome (07, IT)")};
    return choice;
}

} // namespace

TEST(WidgetContentDialog, OkAnswersTheChosenItem)
{
    WidgetContentDialog dialog;
    QImage shot;
    int width = 0;
    // Has to be armed before the dialog is shown, because ShowChoiceAsync returns only after the
    // dialog has been answered.
    WhenShown([&](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>(QStringLiteral("choiceList"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(list->count(), 3);
        // Size and picture are taken while the dialog is up and judged after it has closed. The
        // variables are captured by reference, which works because the call below returns after
        // the action has run.
        width = list->width();
        auto* frame = modal->findChild<QFrame*>(QStringLiteral("contentFrame"));
        shot = frame->grab().toImage();
        EXPECT_EQ(modal->windowTitle(), "Pick a city");
        // Moves away from the preselected first item, so the answer must come from the selection.
        list->setCurrentIndex(2);
        modal->findChild<QPushButton*>(QStringLiteral("primaryButton"))->click();
    });
    EXPECT_EQ(dialog.ShowChoiceAsync(Cities()), std::optional<int>(2));
    EXPECT_GE(width, 300);
    ASSERT_FALSE(shot.isNull());
    // The frame's corner shows the AntiqueWhite behind the list.
    EXPECT_EQ(shot.pixelColor(1, 1).name(), QColor(QStringLiteral("antiquewhite")).name());
}

TEST(WidgetContentDialog, CancelEscapeAndAnEndedRunAnswerNothing)
{
    WidgetContentDialog dialog;
    WhenShown([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("secondaryButton"))->click(); });
    EXPECT_EQ(dialog.ShowChoiceAsync(Cities()), std::nullopt);

    // reject() is what QDialog does on Escape, so this covers the key without sending one.
    WhenShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialog.ShowChoiceAsync(Cities()), std::nullopt);

    CancellationTokenSource run;
    // Cancels from inside the dialog's own event loop. The waiting call must then close the dialog
    // and answer nothing, as if the user had cancelled.
    WhenShown([&](QWidget*) { run.Cancel(); });
    EXPECT_EQ(dialog.ShowChoiceAsync(Cities(), run.Token()), std::nullopt);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Already cancelled: no dialog at all.
    EXPECT_EQ(dialog.ShowChoiceAsync(Cities(), run.Token()), std::nullopt);
}

TEST(WidgetContentDialog, TextFormShowsSelectablePlainTextInABoundedScrollArea)
{
    WidgetContentDialog dialog;
    // A copy of what the dialog showed, since its widgets are not to be used after the call
    // returns. The values are filled in by position below, so the order of the members matters.
    struct Seen {
        QString title, text, button;
        QSize area;
        bool selectable = false, plain = false, horizontalBar = false, focused = false;
    };
    const auto show = [&](const QString& text) {
        Seen seen;
        WhenShown([&](QWidget* modal) {
            auto* label = modal->findChild<QLabel*>(QStringLiteral("contentText"));
            auto* scroll = modal->findChild<QScrollArea*>(QStringLiteral("contentScroll"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("primaryButton"));
            ASSERT_TRUE(label && scroll && ok);
            // Lets layout and focus settle before the sizes, the scroll bar and the focus are
            // read.
            QApplication::processEvents();
            seen = {modal->windowTitle(),
                    label->text(),
                    ok->text(),
                    scroll->size(),
                    bool(label->textInteractionFlags() & Qt::TextSelectableByMouse),
                    label->textFormat() == Qt::PlainText,
                    scroll->horizontalScrollBar()->isVisible(),
                    label->hasFocus()};
            ok->click();
        });
        ContentDialogText content;
        content.Title = QStringLiteral("✔: 2 tests run");
        content.Text = text;
        dialog.ShowTextAsync(content);
        return seen;
    };

    // Text with tags and a line break must come back unchanged, which together with the plain
    // format shows that it is not read as markup.
    const Seen small = show(QStringLiteral("<b>not bold</b>\nline two"));
    EXPECT_EQ(small.title, "✔: 2 tests run");
    EXPECT_EQ(small.text, "<b>not bold</b>\nline two");
    EXPECT_EQ(small.button, "OK");
    EXPECT_TRUE(small.selectable);
    EXPECT_TRUE(small.plain);
    // The bar is there even though this text is short and narrow.
    EXPECT_TRUE(small.horizontalBar);
    EXPECT_TRUE(small.focused);
    EXPECT_LT(small.area.width(), 600);
    EXPECT_LT(small.area.height(), 400);

    // 200 lines of 300 characters exceed the area both ways, so it stops at its limit of 600 by
    // 400 and the rest is scrolled.
    const Seen big = show(QStringList(200, QString(300, QLatin1Char('x'))).join(QLatin1Char('\n')));
    EXPECT_EQ(big.area, QSize(600, 400));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WidgetFilePicker, SaveOffersTheNameInTheStartFolder)
{
    QTemporaryDir dir;
    WidgetFilePicker picker;
    FilePickerRequest request;
    // The same request is used for both picks below, the accepted one and the rejected one.
    request.PickMode = FilePickerRequest::Mode::Save;
    request.FileTypes = {{QStringLiteral("Text"), {QStringLiteral(".txt")}}};
    request.StartFolder = dir.path();
    request.SuggestedFileName = QStringLiteral("notes.txt");
    request.CommitButtonText = QStringLiteral("Append");
    QStringList filters;
    WhenShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        // Qt's own dialog is needed here: a native one has no child widgets that a test could find
        // and drive.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Append");
        filters = dialog->nameFilters();
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> picked = picker.PickAsync(request);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, dir.path() + QStringLiteral("/notes.txt"));
    EXPECT_EQ(filters, QStringList{"Text (*.txt)"});

    WhenShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(picker.PickAsync(request), std::nullopt);
}

TEST(WidgetFilePicker, SaveTellsTheChosenTypeAndGivesItsExtension)
{
    QTemporaryDir dir;
    WidgetFilePicker picker;
    FilePickerRequest request;
    request.PickMode = FilePickerRequest::Mode::Save;
    // The type without an extension makes no filter: indexes still count it.
    request.FileTypes = {{QStringLiteral("HTML"), {QStringLiteral(".html")}},
                         {QStringLiteral("None"), {}},
                         {QStringLiteral("WORD"), {QStringLiteral(".rtf")}}};
    request.StartFolder = dir.path();
    request.SuggestedFileName = QStringLiteral("Library.html");
    struct Case {
        // Counts the filters in the dialog, whereas type below counts the entries of the request.
        // The entry without an extension has no filter, so filter 1 is entry 2.
        int filter;      // chosen in the dialog
        QString typed;   // into the name box
        QString written; // the file answered
        int type;
    };
    // The first case keeps the suggested name. "notes" has no extension and gets .rtf from the
    // chosen type. "notes.txt" keeps the extension that was typed, while the type told is still
    // the chosen one.
    const Case cases[] = {
        {0, {}, QStringLiteral("Library.html"), 0},
        {1, QStringLiteral("notes"), QStringLiteral("notes.rtf"), 2},
        {1, QStringLiteral("notes.txt"), QStringLiteral("notes.txt"), 2},
    };
    for (const Case& c : cases) {
        WhenShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_TRUE(types);
            ASSERT_EQ(types->count(), 2);
            // Changing the index in code does not emit the activated signals, which Qt reserves
            // for a user's choice; they are sent by hand below.
            types->setCurrentIndex(c.filter);
            // As a user's choice does.
            emit types->activated(c.filter);
            emit types->textActivated(types->itemText(c.filter));
            // An empty text means that the name box is left with the suggested name.
            if (!c.typed.isEmpty()) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                name->setText(c.typed);
            }
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<FilePickerResult> picked = picker.PickFileAsync(request);
        ASSERT_TRUE(picked) << c.written.toStdString();
        EXPECT_EQ(picked->Path.toStdString(), (dir.path() + QLatin1Char('/') + c.written).toStdString());
        // The index refers to the request's list, so a caller can use it there directly.
        EXPECT_EQ(picked->FileTypeIndex, c.type);
    }
}

TEST(FilePicker, TypeOfPickAndExtension)
{
    // An extension may be given with or without its dot. The first one of a type is the one that
    // gets added.
    const QList<FilePickerFileType> types = {{QStringLiteral("HTML"), {QStringLiteral(".html"), QStringLiteral("htm")}},
                                             {QStringLiteral("WORD"), {QStringLiteral(".rtf")}}};
    struct Case {
        QString path;
        // told is the type reported by the dialog, with -1 for none; type is the one finally
        // decided.
        int told, type;
        QString withExtension;
    };
    // A known extension wins over the told type, whatever its case: a.rtf with 0 told is still
    // type 1. Otherwise the told type counts, and if that is -1 or out of range, as 7 is here,
    // type 0 is used. An unknown extension is kept and the new one follows it: a.txt becomes
    // a.txt.html.
    const Case cases[] = {
        {"/d/a.rtf", -1, 1, "/d/a.rtf"},
        {"/d/a.RTF", -1, 1, "/d/a.RTF"},
        {"/d/a.htm", -1, 0, "/d/a.htm"},
        {"/d/a", -1, 0, "/d/a.html"},
        {"/d/a.rtf", 0, 1, "/d/a.rtf"},
        {"/d/a", 1, 1, "/d/a.rtf"},
        {"/d/a.txt", 7, 0, "/d/a.txt.html"},
        {"/d/a.txt", 1, 1, "/d/a.txt.rtf"},
        // A typed extension decides; the chosen filter only adds a missing one.
        {"/d/pkg.htm", 1, 0, "/d/pkg.htm"},
    };
    for (const Case& c : cases) {
        const int type = FilePicker::TypeOfPick(types, {c.path, c.told});
        EXPECT_EQ(type, c.type) << c.path.toStdString();
        // Uses the decided type as an index, which works because the list is not empty.
        EXPECT_EQ(FilePicker::WithExtension(c.path, types[type]), c.withExtension) << c.path.toStdString();
    }
    // Without any types there is nothing to fall back to, so the answer is -1 and must not be used
    // as an index.
    EXPECT_EQ(FilePicker::TypeOfPick({}, {"/d/a", -1}), -1);
}

TEST(FilePicker, StartFolders)
{
    // The documents folder first (never the working folder), then the last pick's.
    FilePickerRequest request;
    // Has to be checked before RememberPick, because the remembered folder is kept outside the
    // request and changes the answer for later ones.
    EXPECT_EQ(FilePicker::StartFolderFor(request), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Only the folder part is kept: /d/e/pkg.md gives /d/e. Neither has to exist.
    FilePicker::RememberPick(QStringLiteral("/d/e/pkg.md"));
    EXPECT_EQ(FilePicker::StartFolderFor(request), QStringLiteral("/d/e"));
    // A folder given in the request takes precedence over the remembered one.
    request.StartFolder = QStringLiteral("/given");
    EXPECT_EQ(FilePicker::StartFolderFor(request), QStringLiteral("/given"));
}

TEST(FilePicker, NameFilters)
{
    // An extension without a dot gets one, so csv becomes *.csv, and .* becomes the plain pattern
    // *. A type without extensions yields no filter, so three types give two entries and the
    // positions no longer match.
    EXPECT_EQ(FilePicker::NameFilters({{QStringLiteral("Text"), {QStringLiteral(".txt"), QStringLiteral("csv")}},
                                       {QString(), {QStringLiteral(".*")}},
                                       {QStringLiteral("None"), {}}}),
              (QStringList{"Text (*.txt *.csv)", "* (*)"}));
}
