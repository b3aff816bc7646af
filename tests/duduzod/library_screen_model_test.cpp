// The library screen's state and commands without a widget: panels and the
// back stack, the saves when it is left, the editor's text kept, runs, and
// the package and program commands.
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/LibraryScreenModel.h"
#include "duduzod/library_fixtures.h"
#include "platform/Cancellation.h"
#include "support/TestDoubles.h"

namespace DuDuzod::Testing {
namespace {

using Panel = LibraryPanel;

// Drives the model as a screen would, with strings in place of the editors and counters and lists
// in place of the signals' receivers. Each test starts on the Packages panel with an empty stack
// of back steps.
class LibraryScreenModelTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        model.SetLibrary(&library);
        QObject::connect(&model, &LibraryScreenModel::Left, [this] { ++left; });
        QObject::connect(&model, &LibraryScreenModel::SaveFailed, [this](const QStringList& f) { failures << f; });
        QObject::connect(&model, &LibraryScreenModel::Told,
                         [this](const QString& title, const QString& text) { told << title + ": " + text; });
        // The editor is a string here.
        model.EditorText = [this] { return editor; };
        // A test types by assigning to editor, and reads what the model put there from the same
        // string. Both directions must be set, since the model loads code and also takes it back.
        model.SetEditorText = [this](const QString& text) { editor = text; };
        model.SigmaEditorText = [this] { return sigmaEditor; };
        model.SetSigmaEditorText = [this](const QString& text) { sigmaEditor = text; };
    }
    QvPackagePtr Editable(const QString& name, const QStringList& programs = {})
    {
        QvPackagePtr p = MakePackage(name, programs);
        p->SetIsEditable(true);
        // Cleared last, so that whatever the calls above marked, a test starts from a package with
        // nothing to save.
        p->SetMustSave(false);
        return p;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& p : library.Packages())
            names << p->Name();
        return names;
    }

    // Declared before the model, which is given its address: members are destroyed in reverse
    // order, so the library outlives the model that points to it.
    QvLibrary library;
    LibraryScreenModel model;
    QString editor, sigmaEditor;
    int left = 0;
    QStringList failures, told;
};

TEST_F(LibraryScreenModelTest, PanelsStackUpAndTheLastBackSavesMarkedPackagesInOrder)
{
    QList<QPair<Panel, Panel>> changes;
    QObject::connect(&model, &LibraryScreenModel::PanelChanged, [&](Panel from, Panel to) {
        changes.append({from, to});
    });
    EXPECT_EQ(model.CurrVisible(), Panel::Packages);
    EXPECT_EQ(LibraryScreenModel::PotentialVisible().size(), 10);
    // The second argument asks for a back step to the panel being left. For the panel already
    // shown none is stored, yet PanelChanged is still raised, which is the first entry of changes
    // further down.
    model.MakeVisible(Panel::Packages, true); // already shown: nothing pushed
    EXPECT_TRUE(model.BackAction().isEmpty());

    QvPackagePtr first = Editable("First", {"p"}), second = Editable("Second"), clean = Editable("Clean");
    // Each insertion goes to the front, so the library's order becomes Clean, Second, First. The
    // save order checked later follows from this.
    for (const auto& p : {first, second, clean})
        library.InsertPackage(0, p);
    // The flags are set after the insertion, so the test does not depend on whether inserting
    // marks a package.
    clean->SetMustSave(false);
    first->SetMustSave(true);
    second->SetMustSave(true);
    QStringList saved;
    // A save is seen as MustSave turning false. The lambda holds a plain pointer because a shared
    // one would make the package own a connection that owns the package.
    for (const auto& p : library.Packages())
        QObject::connect(p.get(), &QvPackage::PropertyChanged, [&saved, package = p.get()](const QString& name) {
            if (name == "MustSave" && !package->MustSave())
                saved << package->Name();
        });

    model.OpenPackage(first);
    // Opening a package also selects its first program, so the programs panel has a current
    // program at once.
    EXPECT_EQ(model.Program(), first->Programs().first());
    model.EditProgramMetadata(model.Program());
    EXPECT_EQ(model.CurrVisible(), Panel::EditProgramMetadata);
    EXPECT_EQ(model.BackAction(), (QList<Panel>{Panel::Packages, Panel::Programs}));
    EXPECT_EQ(changes, (QList<QPair<Panel, Panel>>{{Panel::Packages, Panel::Packages},
                                                   {Panel::Packages, Panel::Programs},
                                                   {Panel::Programs, Panel::EditProgramMetadata}}));

    // Two steps back empty the stack without writing anything. Only the third call, which finds no
    // step left, saves the marked packages and raises Left.
    EXPECT_TRUE(model.DoBackAsync());
    EXPECT_EQ(model.CurrVisible(), Panel::Programs);
    EXPECT_TRUE(model.DoBackAsync());
    EXPECT_EQ(model.CurrVisible(), Panel::Packages);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(model.DoBackAsync());
    EXPECT_EQ(saved, (QStringList{"Second", "First"})); // list order; the clean one is not written
    EXPECT_EQ(left, 1);
    EXPECT_EQ(model.CurrVisible(), Panel::Packages); // the screen reopens where it was left
    EXPECT_TRUE(QFile::exists(QDir(UserFolder()).filePath(first->Filename())));

    // A failed save keeps the screen; the next leave tries again.
    QvPackagePtr blocked = Editable("Blocked");
    library.AddPackage(blocked);
    blocked->SetMustSave(true);
    blocked->SetDirectory(UserFolder());
    blocked->SetFilename("Blocked.duduzod");
    // A folder with the name of the target file makes the write fail. Removing it later lets the
    // same save succeed.
    ASSERT_TRUE(QDir(UserFolder()).mkpath("Blocked.duduzod"));
    EXPECT_FALSE(model.DoBackAsync());
    EXPECT_EQ(left, 1);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("package Blocked")) << failures[0].toStdString();
    // The mark has to survive the failure, otherwise the next attempt to leave would skip this
    // package and lose its changes.
    EXPECT_TRUE(blocked->MustSave());
    ASSERT_TRUE(QDir(UserFolder()).rmdir("Blocked.duduzod"));
    EXPECT_TRUE(model.DoBackAsync());
    EXPECT_EQ(left, 2);
    EXPECT_FALSE(blocked->MustSave());
}

TEST_F(LibraryScreenModelTest, PropertiesRaiseTheirNamesAndBindingsAttachOnceBothAreSet)
{
    QStringList raised;
    QObject::connect(&model, &LibraryScreenModel::PropertyChanged, [&](const QString& name) { raised << name; });
    const QvPackagePtr p = Editable("Keys", {"prog"});
    model.SetPackage(p);
    // Setting the same package again is raised a second time, whereas an unchanged display type is
    // not raised at all. Listeners must therefore cope with a Package signal that brings nothing
    // new.
    model.SetPackage(p);
    model.SetProgram(nullptr);
    model.SetSigma(nullptr);
    model.SetCurrDisplayType(DisplayType::Library); // no change: not raised
    model.SetCurrDisplayType(DisplayType::Sigma);
    EXPECT_EQ(raised, (QStringList{"Package", "Package", "Program", "Sigma", "CurrDisplayType"}));

    // Order 0 sets the library and then the bindings, order 1 does the reverse, and order 2 leaves
    // the bindings out. In the first two the rename must reach P1 whichever setter came last.
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        LibraryScreenModel alone;
        QvLibrary own;
        ButtonToProgramList bindings;
        QvPackagePtr keys = Editable("Keys", {"prog"});
        own.AddPackage(keys);
        bindings.Set("P1", "Keys", "prog", "K");
        if (order != 1)
            alone.SetLibrary(&own);
        if (order != 2)
            alone.SetQvButtonList(&bindings);
        if (order == 1)
            alone.SetLibrary(&own);
        keys->SetName("Renamed");
        // Only with both set does the binding follow its package.
        EXPECT_EQ(bindings.Get("P1")->Package(), order < 2 ? "Renamed" : "Keys");
    }
}

TEST_F(LibraryScreenModelTest, TypedCodeIsKeptWhenTheEditorIsLeftAndSavedOnRequest)
{
    QvPackagePtr mine = Editable("Mine", {"a", "b"});
    QvPackagePtr theirs = MakePackage("Theirs", {"c"});
    library.AddPackage(mine);
    library.AddPackage(theirs);
    model.OpenPackage(mine);
    model.EditShortcutProgram();
    EXPECT_EQ(model.CurrVisible(), Panel::EditProgram);
    EXPECT_EQ(editor, "STOP 1");
    // The model remembers whose code is in the editor apart from its current program. The steps
    // below move the two apart.
    EXPECT_EQ(model.EditorProgram(), mine->Programs()[0]);

    editor = "STOP 2";
    model.DoBackAsync(); // leaving the editor keeps the text
    EXPECT_EQ(mine->Programs()[0]->Code(), "STOP 2");
    EXPECT_TRUE(mine->MustSave());
    EXPECT_TRUE(mine->Filename().isEmpty()); // written when the screen is left

    // Another program's code comes in; the first one's typing stays its own.
    model.SetProgram(mine->Programs()[1]);
    editor = "STOP 3";
    // The current program is already the second one, but the editor still holds the first one's
    // text. That text goes back to the first program before the new code replaces it.
    model.PutIntoEditor(mine->Programs()[1]);
    EXPECT_EQ(mine->Programs()[0]->Code(), "STOP 3");
    EXPECT_EQ(editor, "STOP 1");
    editor = "STOP 4";
    // An empty string means success. Saving takes the editor's text into the program, gives the
    // package a file name if it has none, and clears its mark.
    EXPECT_EQ(model.DoSaveProgram(), "");
    EXPECT_EQ(mine->Programs()[1]->Code(), "STOP 4");
    EXPECT_FALSE(mine->MustSave());
    EXPECT_TRUE(QFile::exists(QDir(UserFolder()).filePath(mine->Filename())));

    // A read-only program is read and run in the editor, never changed.
    model.SetProgram(theirs->Programs()[0]);
    model.EditShortcutProgram();
    editor = "STOP 9";
    // The typed text stays in the editor, but the program of a package that is not editable keeps
    // its own code.
    model.KeepEditedCode();
    EXPECT_EQ(theirs->Programs()[0]->Code(), "STOP 1");

    // The Sigma editor saves into Sigma and its package.
    const QvProgramPtr sigma = std::make_shared<QvProgram>("My Sigma", "", "", "=n");
    mine->InsertProgram(0, sigma);
    model.SetPackage(mine);
    model.SetSigma(sigma);
    // Loads Sigma's code into the second editor. The current package is set beforehand because
    // saving Sigma writes that package too.
    model.DoEditSigma();
    EXPECT_EQ(sigmaEditor, "=n");
    EXPECT_EQ(model.CurrVisible(), Panel::EditSigma);
    sigmaEditor = "=2*n";
    EXPECT_EQ(model.DoSaveSigma(), "");
    EXPECT_EQ(sigma->Code(), "=2*n");
    EXPECT_FALSE(mine->MustSave());
}

TEST_F(LibraryScreenModelTest, PackageCommands)
{
    library.AddPackage(Editable("Other"));
    model.NewPackage(true);
    model.NewPackage(true);
    model.NewPackage(false);
    // The flag chooses the end of the list: true puts a package at the front, false at the back.
    // The first one takes the plain name, and the next ones count on from (2), so the third is
    // "New Package (3)" at the end.
    EXPECT_EQ(Names(), (QStringList{"New Package (2)", "New Package", "Other", "New Package (3)"}));
    const QvPackagePtr made = library.Packages().first();
    EXPECT_TRUE(made->IsEditable());
    // A package that is already there is returned as it is, and the description given here is not
    // applied to it.
    EXPECT_EQ(model.CreatePackageIfNeeded("Other", "ignored"), library.GetPackage("Other"));
    EXPECT_EQ(model.CreatePackageIfNeeded("Quick", "Quick ones")->Description(), "Quick ones");
    EXPECT_EQ(Names().first(), "Quick");

    // Properties follow the editable flag; an empty package opens without a program.
    model.EditPackage(made);
    EXPECT_EQ(model.CurrVisible(), Panel::EditPackage);
    model.DoBackAsync();
    const QvPackagePtr base = MakePackage("Base", {"p"});
    library.AddPackage(base);
    model.EditPackage(base);
    EXPECT_EQ(model.CurrVisible(), Panel::ShowPackage);
    model.DoBackAsync();
    model.OpenPackage(made);
    EXPECT_EQ(model.Program(), nullptr);
    model.DoBackAsync();

    // Editable copies take the first free name.
    model.SetPackage(base);
    const QvPackagePtr copy = model.UnlockPackage();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "My Base");
    EXPECT_EQ(model.UnlockPackage()->Name(), "My Base (2)");
    EXPECT_TRUE(copy->IsEditable());
    EXPECT_FALSE(copy->MustSave());
    EXPECT_EQ(told.last(), "Copied package: Copied to My Base (2)");
    // Making a copy does not select it, so the second call copied Base again and not the first
    // copy.
    EXPECT_EQ(model.Package(), base);

    // Deleting: an installed package is refused and stays; a saved one of the
    // user folder loses its file, and back goes past its programs panel.
    base->SetDirectory(InstalledFolder());
    base->SetFilename("Base.duduzod");
    EXPECT_TRUE(model.DeletePackageRefusal().contains("cannot be deleted"));
    model.MakeVisible(Panel::Programs, true);
    model.DeletePackage(true);
    EXPECT_TRUE(library.PackageExists("Base"));
    EXPECT_TRUE(told.last().startsWith("Unable to delete package: Package Base is installed"));
    // A refused deletion keeps the panel, while one declined by the user steps back. The two cases
    // leave the screen in different places.
    EXPECT_EQ(model.CurrVisible(), Panel::Programs);
    model.DoBackAsync();

    ASSERT_EQ(copy->SaveAsync(&library), "");
    const QString path = QDir(UserFolder()).filePath(copy->Filename());
    ASSERT_TRUE(QFile::exists(path));
    model.SetPackage(copy);
    EXPECT_EQ(model.DeletePackageRefusal(), "");
    model.MakeVisible(Panel::EditPackage, true);
    model.DeletePackage(false); // declined: back, kept
    EXPECT_EQ(model.CurrVisible(), Panel::Packages);
    EXPECT_TRUE(QFile::exists(path));
    // Two steps are stacked on purpose. A plain step back would land on the programs panel of a
    // package that no longer exists, so the deletion has to go back past it as well.
    model.MakeVisible(Panel::Programs, true);
    model.MakeVisible(Panel::EditPackage, true);
    model.DeletePackage(true);
    EXPECT_FALSE(library.PackageExists("My Base"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(model.CurrVisible(), Panel::Packages);
    EXPECT_TRUE(model.BackAction().isEmpty());

    EXPECT_TRUE(model.LibraryFoldersText().startsWith("Your packages: "));
    model.OpenLibraryProperties();
    EXPECT_EQ(model.CurrVisible(), Panel::LibraryProperties);
    model.OpenButtonList();
    EXPECT_EQ(model.CurrVisible(), Panel::ButtonListGrid);
}

TEST_F(LibraryScreenModelTest, ProgramCommands)
{
    // Stands in for the system clipboard during this test, so the copied text can be read back
    // from it.
    Ruvududor::platform::RecordingClipboard clipboard;
    QvPackagePtr mine = Editable("Mine", {"only"});
    library.AddPackage(mine);
    model.OpenPackage(mine);

    const QvProgramPtr made = model.AddNewProgram();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(mine->Programs().first(), made);
    EXPECT_EQ(model.Program(), made);
    EXPECT_EQ(made->Name(), "NewProgram");

    model.CopyProgram();
    EXPECT_EQ(clipboard.Text, made->Code());
    EXPECT_EQ(model.CurrentClipboard, made->Code());

    // From the properties panel into the editor: its back step comes first.
    model.EditProgramMetadata(made);
    EXPECT_EQ(model.CurrVisible(), Panel::EditProgramMetadata);
    // The properties panel is left before the editor opens, so it does not remain in the stack:
    // going back from the editor leads to Programs.
    model.EditProgram();
    EXPECT_EQ(model.CurrVisible(), Panel::EditProgram);
    EXPECT_EQ(model.BackAction(), (QList<Panel>{Panel::Packages, Panel::Programs}));
    EXPECT_EQ(editor, made->Code());

    // Deleting the current program saves its package, then steps back.
    model.DoBackAsync();
    model.EditProgramMetadata(made);
    // Declined: the program stays, but the properties panel is still closed.
    model.DeleteProgram(false);
    EXPECT_EQ(mine->Programs().size(), 2);
    EXPECT_EQ(model.CurrVisible(), Panel::Programs);
    model.EditProgramMetadata(made);
    model.DeleteProgram(true);
    EXPECT_EQ(mine->Programs().size(), 1);
    EXPECT_FALSE(mine->MustSave());
    EXPECT_EQ(model.CurrVisible(), Panel::Programs);

    // A program of a read-only package is shown, not edited or deleted.
    const QvPackagePtr theirs = MakePackage("Theirs", {"c"});
    library.AddPackage(theirs);
    model.EditProgramMetadata(theirs->Programs()[0]);
    EXPECT_EQ(model.CurrVisible(), Panel::ShowProgramMetadata);
    // The user's consent does not override the package: the program stays and so does the panel.
    model.DeleteProgram(true);
    EXPECT_EQ(theirs->Programs().size(), 1);
    EXPECT_EQ(model.CurrVisible(), Panel::ShowProgramMetadata);

    // The shared pointers of what a row shows.
    EXPECT_EQ(model.PackageOf(theirs.get()), theirs);
    EXPECT_EQ(model.ProgramOf(theirs->Programs()[0].get()), theirs->Programs()[0]);
    // The test still holds the deleted program, so its address is valid and cannot have been
    // reused by another one. The lookup must miss because the program is no longer in the library.
    EXPECT_EQ(model.ProgramOf(made.get()), nullptr); // deleted
}

TEST_F(LibraryScreenModelTest, EachRunTakesTheLatestSourceAndIsCancelledByStop)
{
    QList<ProgramState> states;
    QObject::connect(&model, &LibraryScreenModel::RunStateChanged, [&](ProgramState s) { states << s; });
    EXPECT_EQ(model.RunState(), ProgramState::Stopped);
    const auto first = model.StartRun();
    const auto second = model.StartRun();
    // The newer run replaces the source of the older one. CancelRun below therefore reaches the
    // second source and leaves the first untouched.
    EXPECT_EQ(model.ProgramRunCts, second);
    model.SetRunState(ProgramState::Running);
    EXPECT_EQ(model.RunState(), ProgramState::Running);
    model.CancelRun();
    EXPECT_TRUE(second->Token().IsCancellationRequested());
    EXPECT_FALSE(first->Token().IsCancellationRequested());
    model.SetRunState(ProgramState::Stopped);
    // Starting a run raises no state by itself; the two entries come from the explicit SetRunState
    // calls.
    EXPECT_EQ(states, (QList<ProgramState>{ProgramState::Running, ProgramState::Stopped}));
}

TEST_F(LibraryScreenModelTest, ListTextsNameTheUnnamedAndMarkSharedNames)
{
    QvPackagePtr a = Editable("Twin"), b = Editable("Twin"), c = Editable("");
    a->SetFilename("a.duduzod");
    b->SetFilename("b.duduzod");
    for (const auto& p : {a, b, c})
        library.AddPackage(p);
    // The notes follow the library's order. Of two packages with one name the earlier is used, so
    // each of the pair gets its own wording, and the package without a name gets no note.
    EXPECT_EQ(model.NameClashNotes(),
              (QStringList{"Another package has this name; this one is used (a.duduzod)",
                           "An earlier package has this name and is used instead (b.duduzod)", ""}));
    EXPECT_EQ(LibraryScreenModel::ShownPackageName(*c), "(no name)");
    QvProgram keyed("Square", "", "Sq", "STOP 1");
    EXPECT_EQ(LibraryScreenModel::ProgramRowTitle(keyed), "Square  [Sq]");

    // The held import: a clash waits for the user's choice, a new name is added.
    auto clash = std::make_shared<QvPackage>();
    clash->SetName("Twin");
    // The return value tells the cases apart: the existing package on a clash, with the new one
    // held in TempImportPackage, or null when it was simply added.
    EXPECT_EQ(model.Import(clash), a);
    EXPECT_EQ(model.TempImportPackage, clash);
    auto fresh = std::make_shared<QvPackage>();
    fresh->SetName("Fresh");
    EXPECT_EQ(model.Import(fresh), nullptr);
    EXPECT_TRUE(library.PackageExists("Fresh"));
    EXPECT_TRUE(failures.isEmpty());
}

} // namespace
} // namespace DuDuzod::Testing
