/*
 * Tests saved watermarks, from a single row's JSON through the library's rules to the stores that
 * keep the list. A library is a plain list of rows. The WatermarkLibrary functions take one and
 * hand back a new list, a row or a problem, leaving the saving to a store. A mark's libraryID ties
 * it to its row, and the tests keep checking that this link equals the row's own id. The defaults
 * store writes the list as JSON under one key and the migration flag under another.
 */
#include "BrevixCore/Json/JsonText.h"
#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "BrevixCore/Watermark/MemoryWatermarkStore.h"
#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "support/QStringPrinting.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Problem = WatermarkLibrary::Problem;
using Library = QList<SavedWatermark>;

Watermark textMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

// Each call makes a new random id, so two rows built from the same name are still different rows.
SavedWatermark row(const QString& name, const QString& text = QStringLiteral("© Studio"))
{
    return SavedWatermark(QUuid::createUuid(), name, textMark(text), QStringLiteral("9.9.9"));
}

// The name also serves as the mark's text, which gives differently named rows different designs.
// The tests that look up a row by design depend on this.
Library names(std::initializer_list<const char*> list)
{
    Library library;
    for (const char* name : list)
        library.append(row(QString::fromUtf8(name), QString::fromUtf8(name)));
    return library;
}

// On a problem this records a failure and returns an empty list, so the test goes on. Callers
// therefore assert the size before they index into the result.
Library changed(const WatermarkLibrary::Changed& result)
{
    EXPECT_TRUE(std::holds_alternative<Library>(result));
    return std::holds_alternative<Library>(result) ? std::get<Library>(result) : Library();
}

// Gives nullopt when the change succeeded, so comparing with an expected problem fails normally
// instead of throwing std::bad_variant_access.
std::optional<Problem> problem(const WatermarkLibrary::Changed& result)
{
    if (const Problem* p = std::get_if<Problem>(&result))
        return *p;
    return std::nullopt;
}

TEST(SavedWatermark, RowLinksItsMarkAndRoundTrips)
{
    Watermark mark = textMark(QStringLiteral("© Ana"));
    mark.libraryID = QUuid::createUuid();
    const QUuid id = QUuid::createUuid();
    const SavedWatermark saved(id, QStringLiteral("Ana"), mark, QStringLiteral("1.2.0"));
    // The constructor replaces the link the mark came with by the row's id, so a mark copied from
    // another row cannot keep pointing there.
    EXPECT_EQ(saved.mark.libraryID, id);

    const json stored = saved.toJson();
    // A stored row has four keys: id, name, mark and createdAtAppVersion. Adding one changes the
    // saved format and must be reflected here.
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(SavedWatermark::fromJson(stored), saved);

    // A link stored inside the mark is never trusted: the row's id wins.
    json foreign = stored;
    foreign["mark"]["libraryID"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    EXPECT_EQ(SavedWatermark::fromJson(foreign)->mark.libraryID, id);
}

// Name and mark are both required and must have the right type. A mark that cannot be read rejects
// the whole row instead of being replaced by a default. An id or version may be missing.
TEST(SavedWatermark, ReadingRows)
{
    const json mark = textMark(QStringLiteral("x")).toJson();
    EXPECT_FALSE(SavedWatermark::fromJson(json{{"mark", mark}}));
    EXPECT_FALSE(SavedWatermark::fromJson(json{{"name", "A"}}));
    EXPECT_FALSE(SavedWatermark::fromJson(json{{"name", "A"}, {"mark", nullptr}}));
    EXPECT_FALSE(SavedWatermark::fromJson(json{{"name", "A"}, {"mark", {{"ink", "purple"}}}}));
    EXPECT_FALSE(SavedWatermark::fromJson(json{{"name", 3}, {"mark", mark}}));
    EXPECT_FALSE(SavedWatermark::fromJson(json::array()));

    // Name kept as stored, version defaulted, id made anew at every read.
    const json noID{{"name", " Spaced "}, {"mark", mark}};
    const SavedWatermark first = *SavedWatermark::fromJson(noID);
    const SavedWatermark second = *SavedWatermark::fromJson(noID);
    EXPECT_EQ(first.name, QStringLiteral(" Spaced "));
    EXPECT_EQ(first.createdAtAppVersion, QStringLiteral("0.0.0"));
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.mark.libraryID, first.id);
}

// Names are compared without regard to case, also beyond ASCII, while the result keeps the case as
// typed and loses surrounding spaces. Numbering starts at 2 and takes the first free number: with
// "studio" and "STUDIO 2" present, "Studio" becomes "Studio 3". A blank name falls back to
// "Watermark", which is numbered the same way.
TEST(WatermarkLibrary, UniqueNames)
{
    EXPECT_EQ(WatermarkLibrary::uniqueName(QStringLiteral("   "), {}), QStringLiteral("Watermark"));
    EXPECT_EQ(WatermarkLibrary::uniqueName(QStringLiteral("Studio"), names({"studio", "STUDIO 2"})), QStringLiteral("Studio 3"));
    EXPECT_EQ(WatermarkLibrary::uniqueName(QStringLiteral("  Studio \n"), names({"Other"})), QStringLiteral("Studio"));
    EXPECT_EQ(WatermarkLibrary::uniqueName(QString(), names({"watermark"})), QStringLiteral("Watermark 2"));
    EXPECT_TRUE(WatermarkLibrary::isNameTaken(QStringLiteral("ÉTÉ"), names({"été"})));
}

TEST(WatermarkLibrary, AddChecksMarkThenName)
{
    const Library library = names({"Prints"});
    struct Case
    {
        const char* name;
        SavedWatermark row;
        Problem problem;
    };
    // The first row breaks two rules at once, which fixes the order of the checks. The duplicate
    // problem carries the trimmed name as typed, "PRINTS", not the stored "Prints".
    const Case cases[] = {
        {"blank mark before empty name", row(QString(), QStringLiteral("  ")), Problem::emptyMark()},
        {"empty name", row(QStringLiteral(" \n ")), Problem::emptyName()},
        {"taken in other case", row(QStringLiteral("  PRINTS ")), Problem::duplicateName(QStringLiteral("PRINTS"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problem(WatermarkLibrary::add(c.row, library)), c.problem);
    }

    Watermark linkedElsewhere = textMark(QStringLiteral("© Blog"));
    linkedElsewhere.libraryID = QUuid::createUuid();
    const SavedWatermark blog(QUuid::createUuid(), QStringLiteral(" Blog "), linkedElsewhere, QStringLiteral("1.0"));
    // A successful add appends the row. It trims the name and keeps the row's id and version; the
    // link to another row is already gone by then, replaced by the SavedWatermark constructor.
    const Library added = changed(WatermarkLibrary::add(blog, library));
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0], library[0]);
    EXPECT_EQ(added[1].name, QStringLiteral("Blog"));
    EXPECT_EQ(added[1].id, blog.id);
    EXPECT_EQ(added[1].mark.libraryID, blog.id);
    EXPECT_EQ(added[1].createdAtAppVersion, QStringLiteral("1.0"));
}

// The row is found by its id and leaves itself out of the name check; otherwise changing "Web" to
// "WEB", or editing only the text, would be refused as a duplicate.
TEST(WatermarkLibrary, ReplaceKeepsPlaceAndOwnName)
{
    const Library library = names({"Prints", "Web", "Print shop"});
    SavedWatermark edited = library[1];
    edited.name = QStringLiteral("WEB");
    edited.mark.text = QStringLiteral("© New");
    const Library replaced = changed(WatermarkLibrary::replace(edited, library));
    ASSERT_EQ(replaced.size(), 3);
    EXPECT_EQ(replaced[0], library[0]);
    EXPECT_EQ(replaced[1].name, QStringLiteral("WEB"));
    EXPECT_EQ(replaced[1].mark.text, QStringLiteral("© New"));
    EXPECT_EQ(replaced[2], library[2]);

    edited.name = QStringLiteral(" prints ");
    EXPECT_EQ(problem(WatermarkLibrary::replace(edited, library)), Problem::duplicateName(QStringLiteral("prints")));
    // The valid name is put back first, so the blank text is the one thing left to refuse.
    edited.name = QStringLiteral("Web");
    edited.mark.text = QStringLiteral("\n");
    EXPECT_EQ(problem(WatermarkLibrary::replace(edited, library)), Problem::emptyMark());

    // An id the library does not hold is added at the end.
    const Library appended = changed(WatermarkLibrary::replace(row(QStringLiteral("New")), library));
    ASSERT_EQ(appended.size(), 4);
    EXPECT_EQ(appended[3].name, QStringLiteral("New"));
}

TEST(WatermarkLibrary, DuplicateAndRemove)
{
    Library library = names({"Logo", "Logo copy"});
    // duplicate returns the new row without adding it, which is why the library still has two rows
    // below. "Logo copy" is taken, so the name moves on to "Logo copy 2".
    const SavedWatermark copy = *WatermarkLibrary::duplicate(library[0].id, library);
    EXPECT_EQ(copy.name, QStringLiteral("Logo copy 2"));
    EXPECT_NE(copy.id, library[0].id);
    EXPECT_EQ(copy.mark.libraryID, copy.id);
    // sameDesign ignores libraryID: the two marks have different links and still count as the same
    // design.
    EXPECT_TRUE(Watermark::sameDesign(copy.mark, library[0].mark));
    EXPECT_EQ(copy.createdAtAppVersion, CustomPreset::currentAppVersion());
    EXPECT_EQ(library.size(), 2);
    EXPECT_FALSE(WatermarkLibrary::duplicate(QUuid::createUuid(), library));

    // The list now holds the same id twice. remove drops each row with that id, not just the
    // first, so one of three rows is left.
    library.append(library[0]);
    const Library removed = WatermarkLibrary::remove(library[0].id, library);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].name, QStringLiteral("Logo copy"));
}

// The link is tried first, so a mark edited since it was saved still finds its row. The design is
// compared only when the link leads nowhere, and if that fails too there is no row.
TEST(WatermarkLibrary, RowForAMarkPrefersItsLinkThenDesign)
{
    const Library library = names({"A", "B"});
    Watermark linked = library[1].mark;
    EXPECT_EQ(WatermarkLibrary::row(linked, library)->id, library[1].id);

    // Linked to a row whose design differs: the link wins.
    linked.text = QStringLiteral("changed since");
    EXPECT_EQ(WatermarkLibrary::row(linked, library)->id, library[1].id);

    // A link to a row that is gone falls back to the design.
    Watermark stale = library[0].mark;
    stale.libraryID = QUuid::createUuid();
    EXPECT_EQ(WatermarkLibrary::row(stale, library)->id, library[0].id);
    stale.text = QStringLiteral("nowhere");
    EXPECT_FALSE(WatermarkLibrary::row(stale, library));
}

TEST(WatermarkLibrary, AbsorbAddsOneRowPerNewDesign)
{
    const Library library = names({"Studio"});
    Watermark linkedButChanged = textMark(QStringLiteral("different"));
    linkedButChanged.libraryID = library[0].id;
    Watermark qr = Watermark::starter(Watermark::Kind::qr);
    qr.address = QStringLiteral("https://www.example.org/me");
    const Watermark studio = textMark(QStringLiteral("Studio"));

    // Of the seven entries two become rows. The missing and the blank mark are skipped, and
    // linkedButChanged finds "Studio" through its link. The second qr matches the row just added
    // for the first, so the search has to include new rows as well as the original ones.
    const Library absorbed = WatermarkLibrary::absorb(
        {std::nullopt, textMark(QStringLiteral("  ")), linkedButChanged, qr, qr, textMark(QStringLiteral("{Year} Studio")),
         studio},
        library);
    ASSERT_EQ(absorbed.size(), 3);
    EXPECT_EQ(absorbed[0], library[0]);
    EXPECT_EQ(absorbed[1].name, QStringLiteral("example.org"));
    EXPECT_EQ(absorbed[1].mark.libraryID, absorbed[1].id);
    EXPECT_TRUE(Watermark::sameDesign(absorbed[1].mark, qr));
    EXPECT_EQ(absorbed[2].name, QStringLiteral("Year Studio"));
    EXPECT_EQ(absorbed[2].createdAtAppVersion, CustomPreset::currentAppVersion());
    // "Studio" matched the existing row by design, so no third row was made for it.
}

TEST(WatermarkLibrary, ProblemMessages)
{
    EXPECT_EQ(WatermarkLibrary::message(Problem::emptyName()), QStringLiteral("A watermark needs a name."));
    EXPECT_EQ(WatermarkLibrary::message(Problem::duplicateName(QStringLiteral("X"))),
              QStringLiteral("You already have one with this name."));
    EXPECT_EQ(WatermarkLibrary::message(Problem::emptyMark()), QStringLiteral("A watermark needs some text or a logo."));
}

TEST(DefaultsWatermarkStore, SavesAndLoadsTheLibrary)
{
    MemoryDefaultsStore defaults;
    DefaultsWatermarkStore store(defaults);
    EXPECT_TRUE(store.load().isEmpty());
    const Library library = names({"One", "Two"});
    store.save(library);
    EXPECT_EQ(store.load(), library);
    // Reads the key directly to fix the stored form: a JSON array with one element per row.
    // Changing the key or the shape would make libraries that are already saved load as empty.
    const json stored = *parseJsonText(*defaults.dataValue(QStringLiteral("watermarks")));
    ASSERT_TRUE(stored.is_array());
    EXPECT_EQ(stored.size(), 2u);
}

// Damage is contained at the smallest level. Data that is not a JSON array loads as an empty
// library, while inside an array an unreadable element is skipped and its neighbours are kept.
TEST(DefaultsWatermarkStore, DamagedDataLoadsWhatCanBeRead)
{
    MemoryDefaultsStore defaults;
    DefaultsWatermarkStore store(defaults);
    for (const QByteArray& bytes : {QByteArray("{\"name\": \"x\"}"), QByteArray("not json"), QByteArray()}) {
        defaults.setData(QStringLiteral("watermarks"), bytes);
        EXPECT_TRUE(store.load().isEmpty()) << bytes.constData();
    }

    const json mark = textMark(QStringLiteral("x")).toJson();
    // Five elements, of which the second has no name, the third an unknown kind and the fourth is
    // not an object. The first and last survive in their order, and the first gets the default
    // version.
    const json rows = json::array({
        {{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"name", "Kept"}, {"mark", mark}},
        {{"mark", mark}},
        {{"name", "Bad mark"}, {"mark", {{"kind", "banner"}}}},
        17,
        {{"name", "Also kept"}, {"mark", mark}, {"createdAtAppVersion", "2.0"}},
    });
    const QByteArray bytes = jsonText(rows);
    defaults.setData(QStringLiteral("watermarks"), bytes);
    const Library loaded = store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].name, QStringLiteral("Kept"));
    EXPECT_EQ(loaded[0].id, QUuid(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    EXPECT_EQ(loaded[0].createdAtAppVersion, QStringLiteral("0.0.0"));
    EXPECT_EQ(loaded[1].createdAtAppVersion, QStringLiteral("2.0"));
    // Loading writes nothing back.
    EXPECT_EQ(defaults.dataValue(QStringLiteral("watermarks")), bytes);
}

TEST(WatermarkStores, MigrationFlagOnlyEverGoesOn)
{
    MemoryDefaultsStore defaults;
    DefaultsWatermarkStore store(defaults);
    EXPECT_FALSE(store.migrated());
    store.markMigrated();
    EXPECT_TRUE(store.migrated());
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("watermarksMigrated")));
    store.markMigrated();
    // A second store over the same defaults sees the flag, so it lives in the defaults and not in
    // the store object.
    EXPECT_TRUE(DefaultsWatermarkStore(defaults).migrated());

    MemoryWatermarkStore fresh({}, false);
    EXPECT_FALSE(fresh.migrated());
    fresh.markMigrated();
    EXPECT_TRUE(fresh.migrated());
    // A memory store made without arguments counts as already migrated; a test that wants
    // migration to run has to pass false.
    EXPECT_TRUE(MemoryWatermarkStore().migrated());
}

TEST(MemoryWatermarkStore, LoadsACopyAndSharesAcrossThreads)
{
    const Library library = names({"One"});
    MemoryWatermarkStore store(library);
    // The loaded list is independent of the store, so the save that follows must not change it.
    Library loaded = store.load();
    store.save(names({"Two", "Three"}));
    EXPECT_EQ(loaded, library);

    // The store begins with two rows and the writer always saves three. A reader may see the old
    // list or the new one, but another size would mean it saw a half-finished save.
    std::unique_ptr<QThread> writer(QThread::create([&store] {
        for (int i = 0; i < 200; ++i)
            store.save(names({"A", "B", "C"}));
    }));
    writer->start();
    for (int i = 0; i < 200; ++i) {
        const qsizetype size = store.load().size();
        EXPECT_TRUE(size == 2 || size == 3);
    }
    // Waiting comes before the last check, so the final save is certain to be in. It also keeps
    // the thread from outliving the store it holds by reference.
    writer->wait();
    EXPECT_EQ(store.load().size(), 3);
}

}
