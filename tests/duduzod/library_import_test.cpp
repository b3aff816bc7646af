// Importing a package file: the comparison with the library's package of the
// same name, the five resolutions on a library of user and installed
// packages, adding a new package, and the flagged-line lists.
#include "duduzod/library_fixtures.h"

#include "duduzod/library/CodeFlags.h"
#include "duduzod/library/PackageImportConflict.h"
#include "duduzod/library/QvPackageImport.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

// Adds a library whose installed folder is the fixture's own, and a third folder to pick files
// from. Library programs hold "STOP 1" and imported ones "STOP 2" by default, so a program's code
// tells which side it came from.
class ImportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        library.InstalledDirectory = InstalledFolder();
    }

    // The user's "Sums" (A, B, C) in sums.duduzod and the installed "Samples".
    void WriteStandardFolders()
    {
        WriteFile(UserFolder(), "sums.duduzod", Json("Sums", "mine", {"A", "B", "C"}));
        WriteFile(InstalledFolder(), "samples.duduzod", Json("Samples", "shipped", {"S1", "S2"}));
    }
    // Stands in for a restart: the library forgets its packages and reads both folders again.
    // Package pointers fetched earlier still refer to the old objects, so tests fetch them anew.
    void Load()
    {
        library.ClearPackages();
        library.InitAsync(nullptr);
    }

    // Builds the file by plain substitution without escaping, so names and code must not contain
    // quotes or backslashes. The result is the same for the same arguments, which lets tests call
    // it again to prove that a file was left untouched.
    static QByteArray Json(const QString& name, const QString& description, const QStringList& programs,
                           const QString& code = "STOP 1")
    {
        QString text = QStringLiteral(R"({"Name":"%1","Description":"%2","Programs":[)").arg(name, description);
        for (int i = 0; i < programs.size(); ++i)
            text += QStringLiteral(R"(%1{"Name":"%2","Description":"d","KeyName":"k","Code":"%3"})")
                        .arg(i ? "," : "", programs[i], code);
        return (text + "]}").toUtf8();
    }

    // The imported package as the screen holds it while the dialog is open.
    QvPackagePtr Imported(const QString& name, const QStringList& programs, const QString& code = "STOP 2")
    {
        // Overwrites the same picked file on each call; packages returned earlier are already in
        // memory and do not change.
        WriteFile(pickedFolder.path(), "picked.duduzod", Json(name, "theirs", programs, code));
        auto package = std::make_shared<QvPackage>();
        EXPECT_TRUE(
            PackageImportConflict::ReadPickedFile(QDir(pickedFolder.path()).filePath("picked.duduzod"), *package));
        // Preparation needs a package of the same name. Without one the import stays as it was
        // read, with the picked file's name.
        if (const QvPackagePtr existing = library.GetPackage(name))
            PackageImportConflict::PrepareConflict(*existing, *package);
        return package;
    }

    static QStringList ProgramNames(const QvPackage& package)
    {
        QStringList names;
        for (const auto& program : package.Programs())
            names << program->Name();
        return names;
    }
    static QStringList PackageNames(const QvLibrary& library)
    {
        QStringList names;
        for (const auto& package : library.Packages())
            names << package->Name();
        return names;
    }
    // Gives "(none)" for a missing program, so a comparison fails with readable text instead of
    // following a null pointer.
    static QString Code(const QvPackage& package, const QString& program)
    {
        const QvProgramPtr p = package.GetProgram(program);
        return p ? p->Code() : QStringLiteral("(none)");
    }
    // A missing file or one that is not JSON gives an empty name, so comparing with a real name
    // also proves that the file exists and was saved as JSON.
    static QString NameInFile(const QString& folder, const QString& file)
    {
        return QJsonDocument::fromJson(ReadFile(folder, file)).object().value("Name").toString();
    }

    QvLibrary library;
    // Kept apart from the user and installed folders so that loading the library does not find the
    // picked file by itself.
    QTemporaryDir pickedFolder;
};

// Only the exact spelling selects a resolution. Other case, extra spaces, a number or an empty
// text all fall back to Cancel, the choice that changes nothing.
TEST_F(ImportTest, ResolutionNamesAreExact)
{
    const std::pair<const char*, ConflictResolution> cases[] = {
        {"Cancel", ConflictResolution::Cancel},
        {"RenameOriginalImportNew", ConflictResolution::RenameOriginalImportNew},
        {"MergePreferOriginal", ConflictResolution::MergePreferOriginal},
        {"ImportNew", ConflictResolution::ImportNew},
        {"MergePreferNew", ConflictResolution::MergePreferNew},
        {"importnew", ConflictResolution::Cancel},
        {"MERGEPREFERNEW", ConflictResolution::Cancel},
        {" ImportNew", ConflictResolution::Cancel},
        {"ImportNew ", ConflictResolution::Cancel},
        {"3", ConflictResolution::Cancel},
        {"", ConflictResolution::Cancel},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ConflictResolutionFromString(text), expected) << text;
        // Turns the value into its name and back, so the two functions cannot drift apart.
        EXPECT_EQ(ConflictResolutionFromString(ConflictResolutionName(expected)), expected);
    }
    EXPECT_EQ(ConflictResolutionFromString(QString()), ConflictResolution::Cancel);
    // Pins the numeric value too, so reordering the enumerators shows up here.
    EXPECT_EQ(static_cast<int>(ConflictResolution::MergePreferNew), 4);
}

// DiffPackage returns its rows in a fixed order: name, description, number of programs, file name.
// The indexes used below and in the next test depend on it.
TEST_F(ImportTest, DiffPackageRows)
{
    const QvPackagePtr a = MakePackage("Sums", {"A", "B", "C"});
    a->SetDescription("mine");
    a->SetFilename("sums.duduzod");
    // The programs have entirely different names, yet the row reads as the same: just their number
    // is compared, three against three.
    const QvPackagePtr same = MakePackage("Sums", {"X", "Y", "Z"});
    same->SetDescription("mine");
    same->SetFilename("sums.duduzod");

    const QList<PackageDiffRow> rows = PackageImportConflict::DiffPackage(*a, *same);
    ASSERT_EQ(rows.size(), 4);
    const char* expected[] = {"Name is the same for both (Sums)", "Description is the same for both (mine)",
                              "Number of programs is the same for both (3)",
                              "Filename is the same for both (sums.duduzod)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(rows[i].Same);
        EXPECT_EQ(rows[i].Text, expected[i]);
        // When both sides agree, the shared value is already in the text and the second column
        // stays empty.
        EXPECT_EQ(rows[i].Imported, "");
    }

    const QvPackagePtr b = MakePackage("Sums", {"A", "B"});
    b->SetDescription("theirs");
    const QList<PackageDiffRow> diff = PackageImportConflict::DiffPackage(*a, *b);
    EXPECT_TRUE(diff[0].Same);
    EXPECT_FALSE(diff[1].Same);
    // For a difference the library's value follows the label on a new line, and the imported value
    // goes into its own column.
    EXPECT_EQ(diff[1].Text, "Description is different\nmine");
    EXPECT_EQ(diff[1].Imported, "theirs");
    EXPECT_EQ(diff[2].Text, "Number of programs is different\n3");
    EXPECT_EQ(diff[2].Imported, "2");
    EXPECT_EQ(diff[3].Text, "Filename is different\nsums.duduzod");
    EXPECT_EQ(diff[3].Imported, ""); // a missing value shows as empty

    // Values that look like format markers are shown as they are.
    EXPECT_EQ(PackageImportConflict::CompareStrings("Name", "%1 {0}", "%1 {0}").Text,
              "Name is the same for both (%1 {0})");
}

// The picked file was called picked.duduzod, but after PrepareConflict the import carries
// sums.duduzod and is editable. The file name row therefore reads as the same, and ImportNew can
// later write over the user's own file.
TEST_F(ImportTest, AConflictingImportCarriesTheLibraryFileName)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr imported = Imported("Sums", {"A"});
    EXPECT_EQ(imported->Filename(), "sums.duduzod");
    EXPECT_TRUE(imported->IsEditable());
    EXPECT_TRUE(PackageImportConflict::DiffPackage(*library.GetPackage("Sums"), *imported)[3].Same);
}

// Programs with a known name are exchanged at their old position, new ones go to the end, and
// those missing from the import stay. The description comes from the import as well.
TEST_F(ImportTest, MergePreferNewReplacesInPlaceAndAppendsInImportedOrder)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr existing = library.GetPackage("Sums");
    // Held to show later that a program the import does not mention remains the very same object,
    // not a copy.
    const QvProgramPtr c = existing->GetProgram("C");
    // The reader sorts by name; the imported order here is D, E.
    const QvPackagePtr imported = Imported("Sums", {"B", "E", "A", "D"});
    EXPECT_EQ(ProgramNames(*imported), QStringList({"A", "B", "D", "E"}));

    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::MergePreferNew, imported), "");
    EXPECT_EQ(ProgramNames(*existing), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Code(*existing, "A"), "STOP 2");
    EXPECT_EQ(Code(*existing, "B"), "STOP 2");
    EXPECT_EQ(existing->GetProgram("C"), c);
    // A program taken over from the import must point back to the package that now holds it, not
    // to the imported one it came from.
    EXPECT_EQ(existing->GetProgram("A")->Package(), existing.get());
    EXPECT_EQ(existing->Description(), "theirs");
    // Resolve changes and marks the package in memory but leaves the writing to a later save; the
    // file still has its old bytes two checks further down.
    EXPECT_TRUE(existing->MustSave());
    EXPECT_EQ(library.Packages().size(), 2); // nothing added to the library
    EXPECT_EQ(ReadFile(UserFolder(), "sums.duduzod"), Json("Sums", "mine", {"A", "B", "C"})); // not yet written

    // The next save (leaving the screen) keeps the merge for the next start.
    EXPECT_EQ(existing->SaveAsync(&library), "");
    Load();
    ASSERT_TRUE(library.GetPackage("Sums"));
    EXPECT_EQ(ProgramNames(*library.GetPackage("Sums")), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Code(*library.GetPackage("Sums"), "A"), "STOP 2");
}

// The counterpart of the previous merge: the library's programs and description win, and the
// import merely fills gaps.
TEST_F(ImportTest, MergePreferOriginalAddsOnlyMissingPrograms)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr existing = library.GetPackage("Sums");
    // Cleared by hand so that the first merge, which has nothing to add, can be seen not to set
    // the mark.
    existing->SetMustSave(false);

    // Every program already there: nothing changes, nothing is marked.
    EXPECT_EQ(
        PackageImportConflict::Resolve(library, ConflictResolution::MergePreferOriginal, Imported("Sums", {"C", "A"})),
        "");
    EXPECT_EQ(ProgramNames(*existing), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Code(*existing, "A"), "STOP 1");
    EXPECT_FALSE(existing->MustSave());

    // The reader sorts the import to B, D, Z. B exists and is skipped, so D and Z are appended in
    // that order.
    PackageImportConflict::Resolve(library, ConflictResolution::MergePreferOriginal, Imported("Sums", {"Z", "B", "D"}));
    EXPECT_EQ(ProgramNames(*existing), QStringList({"A", "B", "C", "D", "Z"}));
    EXPECT_EQ(Code(*existing, "B"), "STOP 1");
    EXPECT_EQ(Code(*existing, "D"), "STOP 2");
    EXPECT_EQ(existing->Description(), "mine");
    EXPECT_TRUE(existing->MustSave());
    existing->SaveAsync(&library);
    Load();
    EXPECT_EQ(ProgramNames(*library.GetPackage("Sums")), QStringList({"A", "B", "C", "D", "Z"}));
}

// An installed package becomes editable through the merge, and its next save goes to the user
// folder. Without that switch SaveAsync would quietly write nothing and the merge would be lost at
// the next start.
TEST_F(ImportTest, AMergeIntoAnInstalledPackageIsSavedInTheUserFolder)
{
    WriteStandardFolders();
    const QByteArray shipped = ReadFile(InstalledFolder(), "samples.duduzod");
    for (const ConflictResolution resolution :
         {ConflictResolution::MergePreferOriginal, ConflictResolution::MergePreferNew}) {
        SCOPED_TRACE(ConflictResolutionName(resolution).toStdString());
        // Removes the copy that the first round saved; otherwise the second round would find an
        // editable user package called "Samples" in place of the installed one.
        for (const QString& name : QDir(UserFolder()).entryList(QDir::Files))
            if (name != "sums.duduzod")
                QFile::remove(QDir(UserFolder()).filePath(name));
        Load();
        const QvPackagePtr samples = library.GetPackage("Samples");
        ASSERT_FALSE(samples->IsEditable());
        PackageImportConflict::Resolve(library, resolution, Imported("Samples", {"S3"}));
        EXPECT_TRUE(samples->IsEditable());
        EXPECT_TRUE(samples->MustSave());
        EXPECT_EQ(samples->SaveAsync(&library), "");
        EXPECT_EQ(ReadFile(InstalledFolder(), "samples.duduzod"), shipped);
        EXPECT_EQ(QDir(samples->Directory()), QDir(UserFolder()));

        Load();
        // The user's merged copy comes first, the shipped one stays as it was.
        EXPECT_EQ(PackageNames(library), QStringList({"Samples", "Sums", "Samples"}));
        // Two packages now share a name, so they are told apart by position: index 0 is the user's
        // copy, index 2 the installed one. GetPackage could return just one of them.
        EXPECT_EQ(ProgramNames(*library.Packages()[0]), QStringList({"S1", "S2", "S3"}));
        EXPECT_EQ(ProgramNames(*library.Packages()[2]), QStringList({"S1", "S2"}));
    }
}

// A file that failed to load appears in the library under the name "UNABLE TO LOAD", and an import
// of that name conflicts with it. Saving the merge over the broken file would destroy what the
// user might still repair by hand, so it has to go elsewhere.
TEST_F(ImportTest, AMergeIntoAnUnreadableUserFileKeepsThatFile)
{
    const QByteArray broken = "{ not a package";
    for (const ConflictResolution resolution :
         {ConflictResolution::MergePreferOriginal, ConflictResolution::MergePreferNew}) {
        SCOPED_TRACE(ConflictResolutionName(resolution).toStdString());
        for (const QString& name : QDir(UserFolder()).entryList(QDir::Files))
            QFile::remove(QDir(UserFolder()).filePath(name));
        WriteFile(UserFolder(), "broken.duduzod", broken);
        Load();
        const QvPackagePtr failed = library.GetPackage("UNABLE TO LOAD");
        ASSERT_TRUE(failed);
        // The failed entry lies in the user folder and is still not editable, which keeps an
        // ordinary save from replacing the broken file.
        ASSERT_FALSE(failed->IsEditable());
        PackageImportConflict::Resolve(library, resolution, Imported("UNABLE TO LOAD", {"X"}));
        EXPECT_EQ(failed->SaveAsync(&library), "");
        EXPECT_EQ(ReadFile(UserFolder(), "broken.duduzod"), broken);
        EXPECT_NE(failed->Filename(), "broken.duduzod");
    }
}

// Renames the same package name away twice. Each time the import moves to the front under the
// plain name, and the package it displaces is written to a new file before the import takes over
// the old one.
TEST_F(ImportTest, RenameOriginalTwice)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr original = library.GetPackage("Sums");
    const QvPackagePtr first = Imported("Sums", {"X"});
    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::RenameOriginalImportNew, first), "");
    EXPECT_EQ(original->Name(), "Old Sums");
    EXPECT_EQ(library.Packages()[0], first);
    // The original is safe in a file of its own; the import takes the old file.
    EXPECT_EQ(first->Filename(), "sums.duduzod");
    EXPECT_EQ(NameInFile(UserFolder(), "sums.duduzod"), "Sums");
    EXPECT_NE(original->Filename(), "sums.duduzod");
    // Read from the disk and not from memory, because the original's programs would be lost if its
    // new file were missing when sums.duduzod is replaced.
    EXPECT_EQ(NameInFile(UserFolder(), original->Filename()), "Old Sums");

    const QvPackagePtr second = Imported("Sums", {"Y"});
    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::RenameOriginalImportNew, second), "");
    // "Old Sums" is in use since the first round, so the number goes between "Old" and the name.
    EXPECT_EQ(first->Name(), "Old (2) Sums");
    EXPECT_EQ(PackageNames(library), QStringList({"Sums", "Old (2) Sums", "Old Sums", "Samples"}));
    EXPECT_EQ(library.Packages()[0], second);

    Load();
    // After a reload the order is no longer that of the imports: the user's packages come by name,
    // followed by the installed one.
    EXPECT_EQ(PackageNames(library), QStringList({"Old (2) Sums", "Old Sums", "Sums", "Samples"}));
    EXPECT_EQ(ProgramNames(*library.GetPackage("Sums")), QStringList({"Y"}));
    EXPECT_EQ(ProgramNames(*library.GetPackage("Old Sums")), QStringList({"A", "B", "C"}));
}

// If the renamed original cannot get a file of its own, sums.duduzod is the last copy of its
// programs. The import must then leave that file alone and take another name.
TEST_F(ImportTest, WhenTheRenamedOriginalCannotBeSavedItsFileIsKept)
{
    WriteStandardFolders();
    Load();
    // Every file name the renamed original could take is in use.
    for (int n = 1; n <= 99998; ++n) {
        // The new name "Old Sums" loses its space in the file name, so these are the names the
        // search will try.
        QFile file(
            QDir(UserFolder()).filePath(n == 1 ? QString("OldSums.duduzod") : QString("OldSums (%1).duduzod").arg(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QvPackagePtr imported = Imported("Sums", {"X"});
    const QString error =
        PackageImportConflict::Resolve(library, ConflictResolution::RenameOriginalImportNew, imported);
    EXPECT_TRUE(error.contains("unable to save package Old Sums")) << error.toStdString();
    EXPECT_EQ(ReadFile(UserFolder(), "sums.duduzod"), Json("Sums", "mine", {"A", "B", "C"}));
    // The import still gets saved, under a name made from its own package name; sums.duduzod
    // blocks the plain one despite the different case.
    EXPECT_EQ(imported->Filename(), "Sums (2).duduzod");
    // The original stays marked, since its new name has not been written anywhere yet.
    EXPECT_TRUE(library.GetPackage("Old Sums")->MustSave());
}

// The new name of an installed package lives in memory alone: its file and folder stay as they
// were, and the import gets a file in the user folder.
TEST_F(ImportTest, RenameOfAnInstalledPackageWritesNothingInstalled)
{
    WriteStandardFolders();
    Load();
    const QByteArray shipped = ReadFile(InstalledFolder(), "samples.duduzod");
    const QvPackagePtr imported = Imported("Samples", {"Mine"});
    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::RenameOriginalImportNew, imported), "");
    EXPECT_EQ(library.GetPackage("Old Samples")->Directory(), InstalledFolder());
    EXPECT_EQ(ReadFile(InstalledFolder(), "samples.duduzod"), shipped);
    EXPECT_EQ(QDir(imported->Directory()), QDir(UserFolder()));
    EXPECT_EQ(NameInFile(UserFolder(), imported->Filename()), "Samples");
}

// The import takes the place of the user's package in the list and on the disk. It is saved at
// once, unlike a merge, so the mark is already clear when Resolve returns.
TEST_F(ImportTest, ImportNewReplacesTheUsersFile)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr existing = library.GetPackage("Sums");
    const QvPackagePtr imported = Imported("Sums", {"X"});
    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::ImportNew, imported), "");
    EXPECT_EQ(library.Packages()[0], imported);
    EXPECT_FALSE(library.Packages().contains(existing));
    EXPECT_EQ(imported->Filename(), "sums.duduzod");
    EXPECT_FALSE(imported->MustSave());
    // The old file was overwritten in place; a second one would bring the replaced package back at
    // the next load.
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), QStringList{"sums.duduzod"});
    Load();
    EXPECT_EQ(ProgramNames(*library.GetPackage("Sums")), QStringList({"X"}));
}

// An installed package's file name is of no use in the user folder when another package holds it
// there in different case. The import has to pick a third name, and both existing files keep their
// bytes.
TEST_F(ImportTest, ImportNewAgainstAnInstalledPackageTouchesNoOtherFile)
{
    WriteStandardFolders();
    // An unrelated user package whose file name differs only in case.
    WriteFile(UserFolder(), "Samples.duduzod", Json("Other", "unrelated", {"O"}));
    Load();
    const QByteArray shipped = ReadFile(InstalledFolder(), "samples.duduzod");
    const QByteArray unrelated = ReadFile(UserFolder(), "Samples.duduzod");
    const QvPackagePtr imported = Imported("Samples", {"Mine"});
    // This is the installed file's name, carried over by PrepareConflict. It matches
    // Samples.duduzod once case is ignored, so saving under it could hit the unrelated package.
    EXPECT_EQ(imported->Filename(), "samples.duduzod");

    EXPECT_EQ(PackageImportConflict::Resolve(library, ConflictResolution::ImportNew, imported), "");
    EXPECT_EQ(ReadFile(InstalledFolder(), "samples.duduzod"), shipped);
    EXPECT_EQ(ReadFile(UserFolder(), "Samples.duduzod"), unrelated);
    EXPECT_NE(imported->Filename().toLower(), "samples.duduzod");
    EXPECT_EQ(NameInFile(UserFolder(), imported->Filename()), "Samples");
    EXPECT_EQ(library.Packages()[0], imported);
    // The installed "Samples" has left the list although its file remains, and the import stands
    // at the front.
    EXPECT_EQ(PackageNames(library), QStringList({"Samples", "Other", "Sums"}));
}

// Even the user's own file name is given up when another package uses it in different case.
TEST_F(ImportTest, ImportNewAgainstAUserPackageWhoseFileAnotherPackageNames)
{
    // Two user packages, one file name in two cases: the import takes neither.
    WriteStandardFolders();
    WriteFile(UserFolder(), "SUMS.duduzod", Json("Another", "x", {"Q"}));
    Load();
    const QByteArray another = ReadFile(UserFolder(), "SUMS.duduzod");
    const QvPackagePtr imported = Imported("Sums", {"X"});
    PackageImportConflict::Resolve(library, ConflictResolution::ImportNew, imported);
    EXPECT_EQ(ReadFile(UserFolder(), "SUMS.duduzod"), another);
    EXPECT_NE(imported->Filename().toLower(), "sums.duduzod");
}

// The library can change while the dialog is open. When the package in conflict is gone by then, a
// resolution does nothing and reports no error, just as Cancel does.
TEST_F(ImportTest, CancelAndAVanishedPackageChangeNothing)
{
    WriteStandardFolders();
    Load();
    const QvPackagePtr existing = library.GetPackage("Sums");
    existing->SetMustSave(false);
    for (const ConflictResolution resolution :
         {ConflictResolution::Cancel, ConflictResolution::ImportNew, ConflictResolution::MergePreferNew}) {
        const QvPackagePtr imported = Imported("Sums", {"X"});
        // Renames after the import was prepared, so Resolve looks for "Sums" and finds nothing. In
        // the last round the name is already gone when Imported runs, which covers an import that
        // was not prepared for a conflict.
        if (resolution != ConflictResolution::Cancel)
            existing->SetName("Renamed meanwhile");
        EXPECT_EQ(PackageImportConflict::Resolve(library, resolution, imported), "");
        EXPECT_EQ(PackageNames(library).size(), 2);
        EXPECT_EQ(ProgramNames(*existing), QStringList({"A", "B", "C"}));
        EXPECT_FALSE(library.Packages().contains(imported));
    }
    EXPECT_EQ(ReadFile(UserFolder(), "sums.duduzod"), Json("Sums", "mine", {"A", "B", "C"}));
}

// AddNew puts the package at the front and saves it at once. The picked files are Markdown, so
// reading them back as JSON shows that the saved form does not follow the source.
TEST_F(ImportTest, ANewPackageIsSavedAsJsonInTheUserFolder)
{
    WriteStandardFolders();
    Load();
    struct Case {
        const char* picked;
        const char* name;
        const char* savedAs;
    };
    const Case cases[] = {
        {"Notes.duduzod", "Notes", "Notes.duduzod"}, // the picked name
        {"sums.duduzod", "Fresh", "Fresh.duduzod"},  // another package uses the picked name
        {"notes.md", "Marked", "Marked.duduzod"},    // the library reads only ".duduzod"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        WriteFile(pickedFolder.path(), c.picked,
                  QStringLiteral("## %1\n### P\n```\nSTOP 7\n```\n").arg(c.name).toUtf8());
        auto package = std::make_shared<QvPackage>();
        ASSERT_TRUE(PackageImportConflict::ReadPickedFile(QDir(pickedFolder.path()).filePath(c.picked), *package));
        // ReadPickedFile records the bare picked name, and AddNew decides afterwards whether it
        // can stay. "notes.md" is replaced by a name made from the package name "Marked", not by
        // its own stem with a new extension.
        EXPECT_EQ(package->Filename(), c.picked);
        // AddNew is meant for names the library does not have yet; a name already present goes
        // through Resolve.
        ASSERT_FALSE(library.GetPackage(c.name));
        EXPECT_EQ(PackageImportConflict::AddNew(library, package), "");
        EXPECT_EQ(library.Packages()[0], package);
        EXPECT_EQ(package->Filename(), c.savedAs);
        EXPECT_FALSE(package->MustSave());
        const QJsonObject saved = QJsonDocument::fromJson(ReadFile(UserFolder(), c.savedAs)).object();
        EXPECT_EQ(saved.value("Name").toString(), c.name);
    }
    EXPECT_EQ(ReadFile(UserFolder(), "sums.duduzod"), Json("Sums", "mine", {"A", "B", "C"}));
    Load();
    EXPECT_EQ(PackageNames(library), QStringList({"Fresh", "Marked", "Notes", "Sums", "Samples"}));
}

// The reason is left in the description of the package that was passed in, and it names the bare
// file, not the whole path.
TEST_F(ImportTest, AnUnreadableFileSaysWhy)
{
    WriteFile(pickedFolder.path(), "broken.duduzod", "{\"Name\": 3}");
    auto package = std::make_shared<QvPackage>();
    EXPECT_FALSE(PackageImportConflict::ReadPickedFile(QDir(pickedFolder.path()).filePath("broken.duduzod"), *package));
    EXPECT_TRUE(package->Description().startsWith("ERROR: unable to parse input file broken.duduzod"));
}

TEST_F(ImportTest, FlaggedLines)
{
    const QString flag = QString::fromUcs4(U"\U0001F6A9");
    // Starts with a black flag followed by tag characters, so it is found through that first
    // character, unlike the country flag below.
    const QString england =
        QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    const QString france = QString::fromUcs4(U"\U0001F1EB\U0001F1F7"); // regional letters, no flag character
    struct Case {
        const char* what;
        QString code;
        QList<int> numbers;
    };
    // CRLF, a lone CR and a lone LF each end one line, and text after the last line end is a line
    // of its own. In the final row exactly two line ends count ahead of the flag, although three
    // control characters stand there. Strings and comments in the code are searched like the rest.
    const Case cases[] = {
        {"none", "PRINT 1\r\nSTOP", {}},
        {"a pennant", "x = 1 " + flag + "\r\nSTOP", {1}},
        {"a white flag", QString("A\n\nB ") + QChar(0x2690), {3}},
        {"inside a string and a comment", "PRINT \"" + flag + "\"\rREM ⛳ here\rSTOP", {1, 2}},
        {"a subdivision flag", "PRINT 1\n" + england, {2}},
        {"a country flag", "PRINT \"" + france + "\"", {}},
        {"after the final line end", "PRINT 1\r\nSTOP\r\n" + flag, {3}},
        {"vertical tab and LF CR", QString("A\vB\n\r") + QChar(0x26FF), {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> numbers;
        for (const FlaggedLine& line : CodeFlags::FlaggedLines(c.code))
            numbers << line.Number;
        EXPECT_EQ(numbers, c.numbers);
    }

    const QvPackagePtr package = MakePackage("P", {"One", "Two", "Three"});
    package->Programs()[0]->SetCode("A\r\nB " + flag);
    package->Programs()[2]->SetCode(flag + " top\r\n\r\nC ⚑");
    // Package rows hold program name, line number and line text separated by tabs. "Two" has no
    // flag and adds no row. ProgramRows gives the same without the name.
    EXPECT_EQ(CodeFlags::PackageRows(*package),
              QStringList({"One\t2\tB " + flag, "Three\t1\t" + flag + " top", "Three\t3\tC ⚑"}));
    EXPECT_EQ(CodeFlags::ProgramRows(*package->Programs()[2]), QStringList({"1\t" + flag + " top", "3\tC ⚑"}));
    EXPECT_TRUE(CodeFlags::ProgramRows(*package->Programs()[1]).isEmpty());
    EXPECT_TRUE(CodeFlags::PackageRows(*MakePackage("Empty", {"X"})).isEmpty());
}

} // namespace
