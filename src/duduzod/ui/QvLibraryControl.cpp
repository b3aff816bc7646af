/*
 * Paints a library model on a set of panels and turns taps and typing into calls on that model.
 * The model's signals choose the visible panel, rebuild the package and program lists and fill the
 * property fields. Typing in those fields goes straight to the current package or program, and the
 * filling flag keeps the screen's own writes out of that path. Program rows get their widgets as
 * they come into view. The code editors are reached through adapters that OnLoaded creates, so
 * text sent to them earlier is dropped.
 */
#include "duduzod/ui/QvLibraryControl.h"

#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/ui/ButtonListControl.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "platform/MessageDialog.h"
#include "uicontrols/IDoBack.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui_QvLibraryControl.h"

namespace DuDuzod {

namespace {

// A row of the package or program list: a press and release on it is a tap.
class ListRow : public QFrame {
public:
    // Gets the row itself as its argument, so one handler can serve many rows and read the package
    // or program from the row's properties.
    std::function<void(QObject*)> OnTapped;
    explicit ListRow(QWidget* parent = nullptr) : QFrame(parent) { setCursor(Qt::PointingHandCursor); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        pressed = event->button() == Qt::LeftButton;
        QFrame::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A tap needs the left button both pressed and released on the row; dragging off the row
        // before letting go cancels it.
        const bool tap = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed = false;
        QFrame::mouseReleaseEvent(event);
        if (tap && OnTapped) {
            // The handler is copied because the row, and OnTapped with it, may be gone when the
            // timer fires. The QPointer then turns null and the call is skipped. The parent widget
            // is the timer's context, so the call is also dropped if the parent is destroyed
            // first.
            auto handler = OnTapped;
            QPointer<QObject> self(this);
            // The list is rebuilt by what the tap does: run it after the event.
            QTimer::singleShot(0, parentWidget(), [handler, self] {
                if (self)
                    handler(self);
            });
        }
    }

private:
    bool pressed = false;
};

QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& style = QString())
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    // Presses on the text fall through to the row beneath, which would otherwise miss taps made on
    // its labels.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Wraps a pointer as a plain QObject*, the type that PackageOf, ProgramOf and RefreshPackageList
// read back before narrowing it with qobject_cast. The variant does not own the object, so
// something else has to keep it alive.
QVariant Ref(QObject* object)
{
    return QVariant::fromValue(object);
}

} // namespace

QvLibraryControl::QvLibraryControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::QvLibraryControl>())
{
    // Creates the widgets that the pointers below refer to, so it comes before their assignment
    // and before any connection.
    ui->setupUi(this);
    model = new LibraryScreenModel(this);
    // The screen takes all the room its host has (and so does the host).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    uiMainGrid = ui->uiMainGrid;
    uiLibraryProperties = ui->uiLibraryProperties;
    uiPackages = ui->uiPackages;
    uiPrograms = ui->uiPrograms;
    uiButtonListGrid = ui->uiButtonListGrid;
    uiEditProgramMetadata = ui->uiEditProgramMetadata;
    uiShowProgramMetadata = ui->uiShowProgramMetadata;
    uiEditProgram = ui->uiEditProgram;
    uiEditSigma = ui->uiEditSigma;
    uiEditPackage = ui->uiEditPackage;
    uiShowPackage = ui->uiShowPackage;
    uiEditSigmaError = ui->uiEditSigmaError;
    uiEditSigmaCode = ui->uiEditSigmaCode;
    uiSigmaStart = ui->uiSigmaStart;
    uiSigmaEnd = ui->uiSigmaEnd;
    uiEditProgramCode = ui->uiEditProgramCode;
    uiEditProgramError = ui->uiEditProgramError;
    uiCodePopup = ui->uiCodePopup;
    uiCodePopupTitle = ui->uiCodePopupTitle;
    uiCodePopupContent = ui->uiCodePopupContent;
    uiCodePopupMenu = ui->uiCodePopupMenu;
    uiPackagePopup = ui->uiPackagePopup;
    uiPackagePopupTitle = ui->uiPackagePopupTitle;
    uiPackagePopupContent = ui->uiPackagePopupContent;
    uiPackagePopupMenu = ui->uiPackagePopupMenu;
    // Escape on the main window closes them.
    for (QWidget* popup : {uiCodePopup, uiPackagePopup})
        popup->setProperty("rvdClosesOnEscape", true);
    uiButtonList = ui->uiButtonList;
    uiPopupImportPackageMergeConflict = ui->uiPopupImportPackageMergeConflict;
    uiPackageMergeConflict = ui->uiPackageMergeConflict;
    uiPackageList = ui->uiPackageList;
    uiProgramList = ui->uiProgramList;
    uiStopProgram = ui->uiStopProgram;
    uiLibraryPropertiesMenu = ui->uiLibraryPropertiesMenu;
    uiPackagesMenu = ui->uiPackagesMenu;
    uiProgramsMenu = ui->uiProgramsMenu;
    uiButtonListGridMenu = ui->uiButtonListGridMenu;
    uiEditProgramMetadataMenu = ui->uiEditProgramMetadataMenu;
    uiShowProgramMetadataMenu = ui->uiShowProgramMetadataMenu;
    uiEditProgramMenu = ui->uiEditProgramMenu;
    uiEditSigmaMenu = ui->uiEditSigmaMenu;
    uiEditPackageMenu = ui->uiEditPackageMenu;
    uiShowPackageMenu = ui->uiShowPackageMenu;
    uiEditPackageName = ui->uiEditPackageName;
    uiEditPackageDescription = ui->uiEditPackageDescription;
    uiShowPackageName = ui->uiShowPackageName;
    uiShowPackageDescription = ui->uiShowPackageDescription;
    uiEditProgramName = ui->uiEditProgramName;
    uiEditProgramDescription = ui->uiEditProgramDescription;
    uiEditProgramKeyName = ui->uiEditProgramKeyName;
    uiShowProgramName = ui->uiShowProgramName;
    uiShowProgramDescription = ui->uiShowProgramDescription;
    uiShowProgramCode = ui->uiShowProgramCode;
    uiProgramsTitle = ui->uiProgramsTitle;
    uiEditProgramTitle = ui->uiEditProgramTitle;
    uiLibraryFolders = ui->uiLibraryFolders;

    ApplyIconProperties();
    uiStopProgram->setVisible(false);
    for (QListWidget* list : {uiPackageList, uiProgramList}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The viewport is watched rather than the list because row widths follow the viewport,
        // which also changes when a vertical scroll bar appears or goes.
        list->viewport()->installEventFilter(this);
    }
    // Rows differ in height with their wrapped text, so the list scrolls by pixels instead of
    // jumping a whole row. Each scroll step also calls BuildVisibleProgramRows to give newly shown
    // rows their widgets.
    uiProgramList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(uiProgramList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QvLibraryControl::BuildVisibleProgramRows);

    // The properties panels edit the model as the user types.
    connect(uiEditPackageName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const QvPackagePtr package = model->Package(); package && !filling)
            package->SetName(text);
    });
    // Unlike textEdited of a line edit, textChanged also fires when code sets the text. The
    // filling check is what keeps ShowPackageProperties from writing its own text back into the
    // package.
    connect(uiEditPackageDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (const QvPackagePtr package = model->Package(); package && !filling)
            package->SetDescription(uiEditPackageDescription->toPlainText());
    });
    connect(uiEditProgramName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const QvProgramPtr program = model->Program(); program && !filling)
            program->SetName(text);
    });
    connect(uiEditProgramKeyName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const QvProgramPtr program = model->Program(); program && !filling)
            program->SetKeyName(text);
    });
    // The same guard is needed here as for the package's description, since ShowProgramProperties
    // fills this field by code too.
    connect(uiEditProgramDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (const QvProgramPtr program = model->Program(); program && !filling)
            program->SetDescription(uiEditProgramDescription->toPlainText());
    });

    ConnectModel();
    ConnectLayoutElements();
    WireRunCommands();
    WireTestCommands();
    WireImportCommands();
    WireExportCommands();
}

QvLibraryControl::~QvLibraryControl() = default;

// --- wiring -----------------------------------------------------------------

bool QvLibraryControl::eventFilter(QObject* watched, QEvent* event)
{
    // Labels wrap differently at a new width, so the row heights are worked out again. A taller
    // view can also reveal program rows that have no widgets yet, and those are built after the
    // refit.
    if (event->type() == QEvent::Resize) {
        if (watched == uiPackageList->viewport())
            FitRows(uiPackageList);
        else if (watched == uiProgramList->viewport()) {
            FitRows(uiProgramList);
            BuildVisibleProgramRows();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QvLibraryControl::FitRows(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        FitRow(list, list->item(i));
}

// Gives an item the full width of the view and the height its widget needs at that width. An item
// without a widget keeps the height it has, which for a program is the estimate set in
// RefreshProgramList.
void QvLibraryControl::FitRow(QListWidget* list, QListWidgetItem* item)
{
    const int width = list->viewport()->width();
    QWidget* row = list->itemWidget(item);
    if (!row) {
        item->setSizeHint(QSize(width, item->sizeHint().height()));
        return;
    }
    // Wrapped labels need more height as the width shrinks, so the layout is asked for its height
    // at this exact width. If it gives no positive answer, the row's plain size hint is used.
    const int height = row->layout() ? row->layout()->totalHeightForWidth(width) : row->sizeHint().height();
    item->setSizeHint(QSize(width, height > 0 ? height : row->sizeHint().height()));
}

// Carries the icon settings stored as widget properties over to the icons' setters. Empty values
// are skipped, so an icon without a keyword keeps its current glyph.
void QvLibraryControl::ApplyIconProperties()
{
    for (MenuIcon* icon : findChildren<MenuIcon*>()) {
        const QString keyword = icon->property("MenuTextEZ").toString();
        if (!keyword.isEmpty())
            icon->SetMenuTextEZ(keyword);
        const QString alt = icon->property("AltText").toString();
        if (!alt.isEmpty())
            icon->SetAltText(alt);
        const QString confirm = icon->property("ConfirmText").toString();
        if (!confirm.isEmpty())
            icon->SetConfirmText(confirm);
        // Comes after the keyword, because SetMenuTextEZ may divide the size by the glyph's
        // factor; set last, the size is 26 for each icon found.
        icon->SetIconFontSize(26);
    }
}

// Adds an icon to a toolbar at run time and gives it the same size as those from the layout. The
// toolbar becomes its parent and owner. The icon has no action until the caller connects one.
MenuIcon* QvLibraryControl::AddMenuIcon(QWidget* toolbar, const QString& name, const QString& keyword,
                                        const QString& altText)
{
    auto* icon = new MenuIcon(toolbar);
    icon->setObjectName(name);
    icon->SetMenuTextEZ(keyword);
    icon->SetAltText(altText);
    icon->setToolTip(altText);
    icon->SetIconFontSize(26);
    // With four entries in the row the icon goes in at index 3, ahead of the last one; an empty
    // row gives index 0. Without a box layout the icon is still created and returned, but not
    // placed.
    if (auto* row = qobject_cast<QBoxLayout*>(toolbar ? toolbar->layout() : nullptr))
        row->insertWidget(qMax(0, row->count() - 1), icon); // before the closing stretch
    return icon;
}

void QvLibraryControl::OnTapped(MenuIcon* icon, const std::function<void(QObject*)>& handler)
{
    // The connection is queued, so the handler starts after the icon's own mouse or key event has
    // finished. Handlers can switch panels, rebuild lists or wait for an answer, none of which
    // should happen inside that event.
    connect(
        icon, &MenuIcon::Tapped, this, [handler, icon] { handler(icon); }, Qt::QueuedConnection);
}

void QvLibraryControl::ConnectLayoutElements()
{
    // These two helpers bring member functions of different shapes to the one handler type that
    // OnTapped takes. The first drops the sender for actions on the current package or program.
    const auto plain = [](void (QvLibraryControl::*member)(), QvLibraryControl* self) {
        return [self, member](QObject*) { (self->*member)(); };
    };
    // Passes the icon along for handlers that need it, for example to read its tag, as
    // RefreshProgramList sets it on the edit button of the package.
    const auto withSender = [](void (QvLibraryControl::*member)(QObject*), QvLibraryControl* self) {
        return [self, member](QObject* sender) { (self->*member)(sender); };
    };
    for (MenuIcon* back : {ui->uiLibraryPropertiesBack, ui->uiPackagesBack, ui->uiProgramsBack,
                           ui->uiButtonListGridBack, ui->uiEditProgramMetadataBack, ui->uiShowProgramMetadataBack,
                           ui->uiEditProgramBack, ui->uiEditSigmaBack, ui->uiEditPackageBack, ui->uiShowPackageBack})
        OnTapped(back, plain(&QvLibraryControl::OnBackT, this));
    OnTapped(ui->uiNewPackage, plain(&QvLibraryControl::OnNewPackageT, this));
    OnTapped(ui->uiProgramButton, plain(&QvLibraryControl::OnProgramButtonT, this));
    OnTapped(ui->uiLibraryPropertiesButton, plain(&QvLibraryControl::OnLibraryProperties, this));
    OnTapped(ui->uiAddNewProgram, plain(&QvLibraryControl::OnAddNewProgramT, this));
    OnTapped(ui->uiEditPackageButton, withSender(&QvLibraryControl::OnEditPackageT, this));
    for (MenuIcon* unlock : {ui->uiUnlockPackage, ui->uiUnlockShowPackage})
        OnTapped(unlock, plain(&QvLibraryControl::OnUnlockPackage, this));
    for (MenuIcon* saveAs : {ui->uiSaveAsPackage, ui->uiSaveAsEditPackage, ui->uiSaveAsShowPackage})
        OnTapped(saveAs, plain(&QvLibraryControl::OnSaveAsPackage, this));
    for (MenuIcon* remove : {ui->uiDeletePackageFromPrograms, ui->uiDeletePackage})
        OnTapped(remove, withSender(&QvLibraryControl::OnDeletePackage, this));
    for (MenuIcon* edit : {ui->uiEditProgramButton, ui->uiShowProgramCodeButton})
        OnTapped(edit, plain(&QvLibraryControl::OnEditProgramT, this));
    for (MenuIcon* copy : {ui->uiCopyProgramFromMetadata, ui->uiCopyProgramFromShow, ui->uiCopyProgram})
        OnTapped(copy, plain(&QvLibraryControl::OnCopyProgramT, this));
    OnTapped(ui->uiDeleteProgram, withSender(&QvLibraryControl::OnDeleteProgramT, this));
    OnTapped(ui->uiSaveProgram, plain(&QvLibraryControl::OnSaveProgramT, this));
    OnTapped(ui->uiStopProgram, plain(&QvLibraryControl::OnStopButtonT, this));
    // Plain buttons: the Sigma snippets and the popups' dismiss buttons.
    for (QAbstractButton* snippet : std::initializer_list<QAbstractButton*>{
             ui->uiSigmaSnippet1, ui->uiSigmaSnippet2, ui->uiSigmaSnippet3, ui->uiSigmaSnippet4, ui->uiSigmaSnippet5,
             ui->uiSigmaSnippet6, ui->uiSigmaSnippet7, ui->uiSigmaSnippet8})
        connect(
            snippet, &QAbstractButton::clicked, this, [this, snippet] { OnInsertSigma(snippet); },
            Qt::QueuedConnection);
    connect(ui->uiCodePopupDismiss, &QAbstractButton::clicked, this, &QvLibraryControl::OnDismissCodePopup,
            Qt::QueuedConnection);
    connect(ui->uiPackagePopupDismiss, &QAbstractButton::clicked, this, &QvLibraryControl::OnDismissPackagePopup,
            Qt::QueuedConnection);
}

// --- the model, painted -----------------------------------------------------------

void QvLibraryControl::ConnectModel()
{
    // The editors' texts are lent to the model.
    model->EditorText = [this] { return editProgramCodeAdapter ? editProgramCodeAdapter->Text() : QString(); };
    // The lambdas look the adapter up at each call instead of capturing it, since OnLoaded deletes
    // the adapters and makes new ones. With no adapter, reading gives an empty text and writing
    // does nothing.
    model->SetEditorText = [this](const QString& text) {
        if (editProgramCodeAdapter)
            editProgramCodeAdapter->SetText(text);
    };
    model->SigmaEditorText = [this] { return editSigmaCodeAdapter ? editSigmaCodeAdapter->Text() : QString(); };
    model->SetSigmaEditorText = [this](const QString& text) {
        if (editSigmaCodeAdapter && editSigmaCodeAdapter->Editor())
            editSigmaCodeAdapter->Editor()->SetText(text);
    };

    // The model's panel is the one shown.
    for (LibraryPanel panel : PotentialVisible())
        PanelWidget(panel)->setVisible(panel == model->CurrVisible());
    connect(model, &LibraryScreenModel::PanelChanged, this, &QvLibraryControl::ShowPanel);

    // Refreshes the widgets that depend on the named property and then sends the same name on, so
    // listeners outside find the screen already up to date. A name without a branch is passed on
    // with no repainting.
    connect(model, &LibraryScreenModel::PropertyChanged, this, [this](const QString& name) {
        if (name == QLatin1String("Library")) {
            RefreshPackageList();
            uiButtonList->SetLibrary(model->Library());
        } else if (name == QLatin1String("QvButtonList")) {
            uiButtonList->SetButtonList(model->QvButtonList());
        } else if (name == QLatin1String("Package")) {
            ShowPackageProperties();
            RefreshProgramList();
        } else if (name == QLatin1String("Program")) {
            // Its row in the list follows through the list's own watch.
            ShowProgramProperties();
        }
        emit PropertyChanged(name);
    });
    // Package changes go through the delayed refresh, so a burst of them costs one rebuild of the
    // list. The property fields below are filled at once, as they are cheap to compare.
    connect(model, &LibraryScreenModel::PackagesChanged, this, &QvLibraryControl::RefreshPackageListSoon);
    connect(model, &LibraryScreenModel::PackagePropertiesChanged, this, [this] {
        RefreshPackageListSoon();
        ShowPackageProperties();
    });
    connect(model, &LibraryScreenModel::ProgramsChanged, this, &QvLibraryControl::RefreshProgramList);
    connect(model, &LibraryScreenModel::ProgramPropertiesChanged, this, &QvLibraryControl::ShowProgramProperties);
    // Leaving the library is the model's decision; the screen just passes it to the function given
    // to SetBack, and stays where it is when none was given.
    connect(model, &LibraryScreenModel::Left, this, [this] {
        if (MainBackFunction)
            MainBackFunction->DoBack(BackParameter);
    });
    connect(model, &LibraryScreenModel::SaveFailed, this, &QvLibraryControl::ShowSaveFailures);
    connect(model, &LibraryScreenModel::Told, this, [](const QString& title, const QString& text) {
        Ruvududor::platform::MessageDialog::Current().ShowAsync(title, text, {QStringLiteral("OK")});
    });
    connect(model, &LibraryScreenModel::RunStateChanged, this, &QvLibraryControl::PaintRunning);
}

// The one place that ties the model's panel values to widgets. A new panel value needs a case
// here, or the packages panel would be shown and hidden in its place.
QWidget* QvLibraryControl::PanelWidget(LibraryPanel panel) const
{
    switch (panel) {
    case LibraryPanel::LibraryProperties:
        return uiLibraryProperties;
    case LibraryPanel::Packages:
        return uiPackages;
    case LibraryPanel::Programs:
        return uiPrograms;
    case LibraryPanel::ButtonListGrid:
        return uiButtonListGrid;
    case LibraryPanel::EditProgramMetadata:
        return uiEditProgramMetadata;
    case LibraryPanel::ShowProgramMetadata:
        return uiShowProgramMetadata;
    case LibraryPanel::EditProgram:
        return uiEditProgram;
    case LibraryPanel::EditSigma:
        return uiEditSigma;
    case LibraryPanel::EditPackage:
        return uiEditPackage;
    case LibraryPanel::ShowPackage:
        return uiShowPackage;
    }
    return uiPackages;
}

void QvLibraryControl::ShowPanel(LibraryPanel from, LibraryPanel to)
{
    // The panel is already visible, so hiding and showing it would gain nothing; the layout is
    // just told that its size wishes may have changed.
    if (from == to) {
        updateGeometry();
        return;
    }
    // The old panel is hidden before the new one is shown, so the layout does not have to make
    // room for both at once.
    PanelWidget(from)->setVisible(false);
    PanelWidget(to)->setVisible(true);
}

// --- what the panels show -----------------------------------------------------

void QvLibraryControl::RefreshPackageListSoon()
{
    // Requests made while one is pending are merged into it, for instance a change per typed
    // letter arriving before the event loop turns.
    if (packageListPending)
        return;
    packageListPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct RefreshPackageList may have run in the meantime and cleared the flag; the list
        // is then current and the timer has nothing left to do.
        if (packageListPending)
            RefreshPackageList();
    });
}

void QvLibraryControl::RefreshPackageList()
{
    packageListPending = false;
    // Clearing the list loses the current item, so its package is noted first and the selection is
    // given to that package's new row in the loop below.
    QvPackage* selected = nullptr;
    if (auto* item = uiPackageList->currentItem())
        selected = qobject_cast<QvPackage*>(item->data(Qt::UserRole).value<QObject*>());
    uiPackageList->clear();
    QvLibrary* library = model->Library();
    if (!library)
        return;
    // The notes are matched to the packages by position. value() returns an empty string beyond
    // the end of the list, which counts as no clash.
    const QStringList clashes = model->NameClashNotes();
    for (qsizetype index = 0; index < library->Packages().size(); ++index) {
        const QvPackagePtr& p = library->Packages()[index];
        auto* row = new ListRow;
        // The row carries its package under the name "package", while its lock icon uses "tag";
        // PackageOf takes the property name as an argument so that it can read either.
        row->setProperty("package", Ref(p.get())); // the row's data context
        row->OnTapped = [this](QObject* sender) { OnPackageClicked(sender); };
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* lock = new MenuIcon(row);
        lock->setObjectName(QStringLiteral("uiPackageEditable"));
        lock->SetIconFontSize(22);
        lock->SetMenuTextEZ(p->EditableString());
        lock->SetAltText(p->IsEditable() ? QStringLiteral("Package properties")
                                         : QStringLiteral("Installed package (read-only)"));
        lock->setToolTip(lock->AltText());
        lock->setProperty("tag", Ref(p.get()));
        connect(
            lock, &MenuIcon::Tapped, this, [this, lock] { OnEditPackageT(lock); }, Qt::QueuedConnection);
        layout->addWidget(lock, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* name = PlainLabel(LibraryScreenModel::ShownPackageName(*p), row,
                                QStringLiteral("font-weight: bold; font-size: 15px;"));
        name->setObjectName(QStringLiteral("uiPackageName"));
        texts->addWidget(name);
        if (const QString clash = clashes.value(index); !clash.isEmpty()) {
            auto* note = PlainLabel(clash, row, QStringLiteral("color: #c04000;"));
            note->setObjectName(QStringLiteral("uiPackageNameClash"));
            texts->addWidget(note);
        }
        auto* description = PlainLabel(p->Description(), row);
        description->setObjectName(QStringLiteral("uiPackageDescription"));
        texts->addWidget(description);
        layout->addLayout(texts, 1);
        auto* item = new QListWidgetItem(uiPackageList);
        item->setData(Qt::UserRole, Ref(p.get()));
        // A first guess at the height, made before the row has its real width; FitRows corrects it
        // once all rows are in the list.
        item->setSizeHint(row->sizeHint());
        uiPackageList->setItemWidget(item, row);
        if (p.get() == selected)
            uiPackageList->setCurrentItem(item);
    }
    FitRows(uiPackageList);
}

// Rebuilds the list for the current package, or leaves it empty when there is none. The lookup
// tables are emptied before the list itself, because the list deletes its items on clear and
// programItems would then hold dead pointers.
void QvLibraryControl::RefreshProgramList()
{
    // Dropping the context drops every row's watch of its program.
    delete programRowsContext;
    programRowsContext = new QObject(this);
    programItems.clear();
    listedPrograms.clear();
    uiProgramList->clear();
    const QvPackagePtr package = model->Package();
    uiProgramsTitle->setText(package ? LibraryScreenModel::ShownPackageName(*package) : QString());
    const bool editable = package && package->IsEditable();
    // An editable package offers adding a program, an installed one offers unlocking instead, and
    // with no package both icons are hidden.
    ui->uiAddNewProgram->setVisible(editable);
    ui->uiUnlockPackage->setVisible(package && !editable);
    ui->uiEditPackageButton->setProperty("tag", Ref(package.get()));
    if (!package)
        return;
    // Items are cheap, row widgets are not: a row gets its widgets when it
    // comes into view, so a package of thousands of programs opens at once.
    const QSize estimate(uiProgramList->viewport()->width(), programRowHeightEstimate);
    for (const QvProgramPtr& p : package->Programs()) {
        auto* item = new QListWidgetItem(uiProgramList);
        item->setData(Qt::UserRole, Ref(p.get()));
        item->setSizeHint(estimate);
        // The map finds the item of a changed program, while listedPrograms finds the program of
        // an item by its index. The second also holds shared pointers, which keep the listed
        // programs alive for as long as the list refers to them by bare pointer.
        programItems.insert(p.get(), item);
        listedPrograms.append(p);
        QvProgram* raw = p.get();
        // The context object, not the screen, receives the signal, so deleting that one object at
        // the next rebuild ends the watches of this list together.
        connect(p.get(), &QvProgram::PropertyChanged, programRowsContext, [this, raw] { UpdateProgramRow(raw); });
    }
    BuildVisibleProgramRows();
}

// Gives widgets to the items in view that have none yet. It runs after a rebuild, a scroll and a
// resize, and may run at any time in between: items that already have their widgets are passed
// over.
void QvLibraryControl::BuildVisibleProgramRows()
{
    const int count = uiProgramList->count();
    if (count == 0)
        return;
    const QRect view = uiProgramList->viewport()->rect();
    const QModelIndex top = uiProgramList->indexAt(view.topLeft());
    const QModelIndex bottom = uiProgramList->indexAt(QPoint(0, view.bottom()));
    const int first = top.isValid() ? top.row() : 0;
    // Some rows past the view, so a scroll step finds its rows made.
    const int slack = 20;
    // If the bottom of the view lies on row 12, rows up to 32 are built. If no row reaches the
    // bottom, the count is guessed from the view's height: 400 pixels from row 0 give 0 + 20 + 20
    // = 40. Both are cut at the last item.
    const int last = std::min(count - 1, (bottom.isValid() ? bottom.row() : first + view.height() / 20) + slack);
    bool built = false;
    for (int i = first; i <= last; ++i) {
        QListWidgetItem* item = uiProgramList->item(i);
        if (uiProgramList->itemWidget(item))
            continue;
        // RefreshProgramList adds an item just before it appends the program, so a signal arriving
        // in between could find one item more than there are programs.
        if (i >= listedPrograms.size())
            break;
        const QvProgramPtr& p = listedPrograms[i];
        uiProgramList->setItemWidget(item, BuildProgramRow(p));
        FitRow(uiProgramList, item);
        built = true;
    }
    // The measured height of the first visible row becomes the estimate for the next rebuild,
    // which brings the scroll range of unbuilt rows closer to the truth.
    if (built && uiProgramList->itemWidget(uiProgramList->item(first)))
        programRowHeightEstimate = uiProgramList->item(first)->sizeHint().height();
}

// Makes the widgets of one program row from the program's current texts. The object names given to
// the labels are how UpdateProgramRow finds them again, so the two methods have to use the same
// names.
QWidget* QvLibraryControl::BuildProgramRow(const QvProgramPtr& p)
{
    auto* row = new ListRow;
    row->setProperty("tag", Ref(p.get()));
    row->OnTapped = [this](QObject* sender) { OnEditProgramMetadataT(sender); };
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* texts = new QVBoxLayout;
    auto* name =
        PlainLabel(LibraryScreenModel::ProgramRowTitle(*p), row, QStringLiteral("font-weight: bold; font-size: 15px;"));
    name->setObjectName(QStringLiteral("uiProgramName"));
    texts->addWidget(name);
    auto* description = PlainLabel(p->Description(), row);
    description->setObjectName(QStringLiteral("uiProgramDescription"));
    texts->addWidget(description);
    layout->addLayout(texts, 1);
    auto* edit = new MenuIcon(row);
    edit->setObjectName(QStringLiteral("uiProgramEdit"));
    edit->SetIconFontSize(22);
    edit->SetMenuTextEZ(QStringLiteral("EDIT"));
    edit->SetAltText(QStringLiteral("Edit code"));
    edit->setToolTip(edit->AltText());
    edit->setProperty("tag", Ref(p.get()));
    // The tap is handled later through a queued connection, and a weak pointer lets it notice that
    // the program has gone in the meantime. A shared pointer here would keep the program alive as
    // long as the row exists.
    const std::weak_ptr<QvProgram> shown = p;
    connect(
        edit, &MenuIcon::Tapped, this,
        [this, shown] {
            if (const QvProgramPtr target = shown.lock()) {
                // The shortcut skips the properties panel, so the tapped program is made the
                // current one before the edit step, which takes no argument to tell it which
                // program is meant.
                SetProgram(target);
                OnEditShortcutProgramT();
            }
        },
        Qt::QueuedConnection);
    layout->addWidget(edit, 0, Qt::AlignTop);
    // Decorators run on the finished row, so they can look up its labels and layout. They run once
    // for each row built, which means that a decorator added later does not reach rows that
    // already have widgets.
    for (const auto& decorate : programRowDecorators)
        decorate(row, p);
    return row;
}

void QvLibraryControl::UpdateProgramRow(QvProgram* changed)
{
    // value() gives null for a program that is not in the list, and that case ends in the same
    // early return as a row without widgets.
    QListWidgetItem* item = programItems.value(changed);
    QWidget* row = item ? uiProgramList->itemWidget(item) : nullptr;
    if (!row)
        return; // made with the current texts when it comes into view
    if (auto* name = row->findChild<QLabel*>(QStringLiteral("uiProgramName")))
        name->setText(LibraryScreenModel::ProgramRowTitle(*changed));
    if (auto* description = row->findChild<QLabel*>(QStringLiteral("uiProgramDescription")))
        description->setText(changed->Description());
    // A longer or shorter text may wrap to another number of lines, so the item's height is
    // measured again.
    FitRow(uiProgramList, item);
}

void QvLibraryControl::ShowPackageProperties()
{
    // Setting the description below fires textChanged, and the flag tells its handler that this is
    // not the user typing. It has to be lowered again before the method ends, or later typing
    // would be ignored.
    filling = true;
    const QvPackagePtr package = model->Package();
    const QString name = package ? package->Name() : QString();
    const QString description = package ? package->Description() : QString();
    // Setting a text moves the caret to the end. As typing changes the package and the package's
    // change leads back here, the field is left alone when it already holds the same text.
    if (uiEditPackageName->text() != name)
        uiEditPackageName->setText(name);
    if (uiEditPackageDescription->toPlainText() != description)
        uiEditPackageDescription->setPlainText(description);
    uiShowPackageName->setText(name);
    uiShowPackageDescription->setText(description);
    filling = false;
}

// Fills both the edit and the read-only panel from the current program, so either can be shown
// without further work. With no program the fields become empty and saving is hidden.
void QvLibraryControl::ShowProgramProperties()
{
    filling = true;
    const QvProgramPtr program = model->Program();
    const QString name = program ? program->Name() : QString();
    const QString description = program ? program->Description() : QString();
    const QString keyName = program ? program->KeyName() : QString();
    if (uiEditProgramName->text() != name)
        uiEditProgramName->setText(name);
    if (uiEditProgramKeyName->text() != keyName)
        uiEditProgramKeyName->setText(keyName);
    if (uiEditProgramDescription->toPlainText() != description)
        uiEditProgramDescription->setPlainText(description);
    uiShowProgramName->setText(name);
    uiShowProgramDescription->setText(description);
    uiShowProgramCode->setText(program ? program->Code() : QString());
    // An installed program can be read and run in the editor, not saved.
    const bool editable = program && program->Package() && program->Package()->IsEditable();
    uiEditProgramTitle->setText(program && !editable ? name + QStringLiteral(" (read-only)") : name);
    ui->uiSaveProgram->setVisible(editable);
    filling = false;
}

// Turns the bare pointer stored on a tapped widget back into the model's shared pointer. The given
// property name has to match the one under which Ref stored the package; a null sender gives a
// null package.
QvPackagePtr QvLibraryControl::PackageOf(QObject* sender, const char* property) const
{
    return sender ? model->PackageOf(qobject_cast<QvPackage*>(sender->property(property).value<QObject*>())) : nullptr;
}

// The counterpart for programs, which are stored under "tag" on both the row and its edit icon.
QvProgramPtr QvLibraryControl::ProgramOf(QObject* sender) const
{
    return sender ? model->ProgramOf(qobject_cast<QvProgram*>(sender->property("tag").value<QObject*>())) : nullptr;
}

// --- panels and back ------------------------------------------------------------

void QvLibraryControl::SetBack(Ruvududor::IDoBack* function, QObject* parameter)
{
    // Both values are kept until the model's Left signal arrives, when the parameter is handed
    // back to the function unchanged. A null function turns leaving into a step without effect.
    MainBackFunction = function;
    BackParameter = parameter;
}

void QvLibraryControl::InitializeExternals(const QvGlobalConnections& connections)
{
    // Takes effect only when OnLoaded has made the adapter. As each load makes a new one, the
    // connections have to be given again after it.
    if (editProgramCodeAdapter)
        editProgramCodeAdapter->InitializeExternals(connections);
}

void QvLibraryControl::OnBack()
{
    DoBackAsync();
}

void QvLibraryControl::OnBackT()
{
    DoBackAsync();
}

void QvLibraryControl::ShowSaveFailures(const QStringList& failures)
{
    // The model may report an empty list, in which case no message box appears; otherwise the
    // failures share one box, a line for each.
    if (failures.isEmpty())
        return;
    Ruvududor::platform::MessageDialog::Current().ShowAsync(QStringLiteral("Unable to save"),
                                                            failures.join(QLatin1Char('\n')));
}

void QvLibraryControl::SetStringAsync(const QString& partName, const QString& value)
{
    // Just the two names "program" and "sigma" are known here; a text for another part is ignored.
    if (partName == QLatin1String("program")) {
        if (editProgramCodeAdapter)
            editProgramCodeAdapter->SetText(value);
    } else if (partName == QLatin1String("sigma")) {
        if (editSigmaCodeAdapter)
            editSigmaCodeAdapter->SetText(value);
    }
}

// --- loading ----------------------------------------------------------------------

void QvLibraryControl::OnLoaded()
{
    LoadedRunSteps();
    // A repeated load would otherwise leave two adapters on the same editor, each reacting to the
    // keys. Deleting the old ones also ends their connections. On the first load both pointers may
    // be null, which delete allows.
    delete editProgramCodeAdapter;
    delete editSigmaCodeAdapter;
    editProgramCodeAdapter =
        new Edit::SyntaxHighlightEditorDuDuzodAdapter(uiEditProgramCode, QStringLiteral("Edit"), this);
    editSigmaCodeAdapter =
        new Edit::SyntaxHighlightEditorDuDuzodAdapter(uiEditSigmaCode, QStringLiteral("Sigma"), this);
    using Adapter = Edit::SyntaxHighlightEditorDuDuzodAdapter;
    // The connections belong to the adapter just made, so they are set up at each load. F7 is
    // connected for the program editor alone, while F5 and Escape work in both.
    connect(editProgramCodeAdapter, &Adapter::F5, this, &QvLibraryControl::OnRunEditProgram);
    connect(editProgramCodeAdapter, &Adapter::F7, this, &QvLibraryControl::OnTestEditProgramT);
    connect(editProgramCodeAdapter, &Adapter::Escape, this, &QvLibraryControl::StopProgram);
    connect(editSigmaCodeAdapter, &Adapter::F5, this, &QvLibraryControl::OnRunEditSigma);
    connect(editSigmaCodeAdapter, &Adapter::Escape, this, &QvLibraryControl::StopProgram);
}

void QvLibraryControl::PutIntoEditor(const QvProgramPtr& shown)
{
    // Without an adapter the model's SetEditorText hook has nowhere to put the text, so the
    // request is skipped until the screen has been loaded.
    if (editProgramCodeAdapter)
        model->PutIntoEditor(shown);
}

} // namespace DuDuzod
