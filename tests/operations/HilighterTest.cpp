/*
 * Selects rows of references and checks which entities of the drawing light up for them, and the
 * other way round, which references the picked entities name. The fixture writes small drawings
 * that insert one another, opens a host drawing over them, hands rows to the hilighter and reads
 * the lit paths back from the document. A row lists definition ids from the innermost outwards,
 * while a lit path lists entity ids from the outermost inwards, so the two run in opposite
 * directions. Selected and expected paths are sorted before they are compared, so the order of
 * lighting does not count.
 */
#include "OperationTest.h"

#include "operations/ReferenceHilighterBase.h"

#include <QStringList>

namespace {

using Paths = std::vector<KvDbObjectIdArray>;

class Hilighter : public OperationTest {
protected:
    // The host drawing inserts Site twice, Site inserts Tree twice and Tree inserts Leaf twice, so
    // Leaf shows in 2 × 2 × 2 = 8 places. `keys` goes in front of the drawing's other keys and so
    // has to end with a comma.
    void openProject(const std::string& keys = "")
    {
        project.writeDrawing("Leaf.dwg");
        project.writeDrawing("Tree.dwg", R"("xrefs": [{"name": "Leaf", "path": "./Leaf.dwg"}],
            "model": [{"insert": "Leaf", "tag": "l1"}, {"insert": "Leaf", "tag": "l2"}])");
        project.writeDrawing("Site.dwg", R"("xrefs": [{"name": "Tree", "path": "./Tree.dwg"}],
            "images": [{"name": "Logo", "path": "./a.png"}],
            "model": [{"insert": "Tree", "tag": "t1"}, {"image": "Logo", "tag": "logo"}, {"insert": "Tree", "tag": "t2"}])");
        open(keys + R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
            "images": [{"name": "Aerial", "path": "./a.png"}],
            "underlays": [{"kind": "dwf", "name": "Fire", "path": "./a.dwf"}],
            "dataLinks": [{"name": "Costs", "path": "./a.xlsx"}, {"name": "Areas", "path": "./a.xlsx"}],
            "model": [{"insert": "Site", "tag": "s1"}, {"insert": "Site", "tag": "s2"}, {"image": "Aerial", "tag": "aerial"},
                      {"dwf": "Fire", "tag": "fire"}, {"table": ["Costs"], "tag": "costs"},
                      {"table": ["Costs", "Areas"], "tag": "both"}, {"line": [[0, 0], [1, 1]], "tag": "line"}],
            "layout": [{"image": "Aerial", "tag": "sheet-aerial"}])");
    }

    // Opens a chain of drawings, each of which inserts the next so many times, and answers its rows from the top down.
    Paths openChain(int depth, int inserts)
    {
        // Gives the keys of a drawing that inserts D<level>. One arg() call fills in each %1 of
        // the text, however many inserts were joined into it.
        const auto holding = [&](int level) {
            const QString insert = R"({"insert": "D%1", "tag": "d%1"})";
            const QString keys = R"("xrefs": [{"name": "D%1", "path": "./D%1.dwg"}], "model": [)" +
                                 QStringList(inserts, insert).join(", ") + ']';
            return keys.arg(level).toStdString();
        };
        // D0 inserts D1 and so on down; the last drawing stays empty, which ends the chain. The
        // host drawing, opened afterwards, inserts D0.
        for (int level = 0; level < depth; ++level)
            project.writeDrawing('D' + std::to_string(level) + ".dwg", level + 1 < depth ? holding(level + 1) : "");
        open(holding(0));

        Paths rows;
        KvDbObjectIdArray stack;
        for (int level = 0; level < depth; ++level) {
            // Each deeper block goes in at the front, because a row starts with its innermost
            // definition: the third row is {D2, D1, D0}.
            stack.insert(stack.begin(), blockId(L'D' + std::to_wstring(level)));
            rows.push_back(stack);
        }
        return rows;
    }

    KvDbObjectIdArray entities(const Texts& tags) const
    {
        KvDbObjectIdArray ids;
        for (const KvString& tag : tags)
            ids.push_back(entityId(tag));
        return ids;
    }

    Paths paths(const std::vector<Texts>& tagLists) const
    {
        Paths all;
        for (const Texts& tags : tagLists)
            all.push_back(entities(tags));
        return sorted(all);
    }

    Paths select(const Paths& rows)
    {
        // The light of the selection before is put out first, so that what is read back below
        // belongs to these rows alone.
        hilighter.Highlight(false);
        hilighter.AddSelection(rows.size(), [&](std::size_t row) { return rows[row]; });
        hilighter.Highlight(true);
        return sorted(korvel::highlightedPaths(document()));
    }

    KvDbObjectIdArray definitionsPickedWith(const Texts& tags)
    {
        korvel::pickEntities(document(), entities(tags));
        KvDbObjectIdArray ids;
        hilighter.OnPickfirstModified(ids);
        return ids;
    }

    static Paths sorted(Paths paths)
    {
        std::ranges::sort(paths);
        return paths;
    }

    ReferenceHilighterBase hilighter;
};

TEST_F(Hilighter, LightsWhatShowsEachKindOfReference)
{
    openProject();
    const KvDbObjectId site = blockId(L"Site");
    EXPECT_EQ(select({{site}}), paths({{L"s1"}, {L"s2"}}));
    EXPECT_EQ(select({{definitionId(L"Aerial")}, {definitionId(L"Fire")}}), paths({{L"aerial"}, {L"fire"}}));
    // The table tagged "both" stays dark although both of its links are selected: a table that
    // shows two links is not lit for either.
    EXPECT_EQ(select({{definitionId(L"Costs")}, {definitionId(L"Areas")}}), paths({{L"costs"}}));
    // Aerial uses the same file as Site's Logo but is another definition, so it stays dark. The
    // nested row lights the logo within s1 and within s2, and the row for Site adds the two
    // inserts themselves.
    EXPECT_EQ(select({{definitionId(L"Site|Logo"), site}, {site}}),
              paths({{L"s1"}, {L"s2"}, {L"s1", L"logo"}, {L"s2", L"logo"}}));
    // A null id, a row without ids and the id of something that is not a reference light nothing,
    // and do no harm to the selection.
    EXPECT_EQ(select({{KvDbObjectId()}, {}, {entityId(L"line")}}), Paths());
}

TEST_F(Hilighter, ANestedRowGivesEveryCombinationOutermostFirst)
{
    openProject();
    const KvDbObjectIdArray leaf = {blockId(L"Leaf"), blockId(L"Tree"), blockId(L"Site")};
    const Paths nested = hilighter.BuildFullPathsForItem(leaf);
    // The paths start below the top level, so s1 and s2 are missing from them: two inserts of Tree
    // times two of Leaf make four. This list is compared unsorted, with the later insert coming
    // first.
    EXPECT_EQ(nested, (Paths{entities({L"t2", L"l2"}), entities({L"t2", L"l1"}), entities({L"t1", L"l2"}),
                             entities({L"t1", L"l1"})}));

    const Paths lit = select({leaf});
    // The four nested paths are lit once within s1 and once within s2.
    EXPECT_EQ(lit.size(), 8u);
    EXPECT_EQ(std::ranges::count(lit, entities({L"s2", L"t1", L"l2"})), 1);

    hilighter.Highlight(false);
    // Handing over the paths built above, together with the current space, has to light the same
    // eight as letting AddSelection() work from the row.
    hilighter.ProccessTYBSelectionChange(leaf, database().currentSpaceId(), true, nested);
    hilighter.Highlight(true);
    EXPECT_EQ(sorted(korvel::highlightedPaths(document())), lit);
}

TEST_F(Hilighter, ARowWithTooManyCombinationsLightsItsTopLevelReferenceWhole)
{
    // Deep enough for the count of combinations to overflow.
    const Paths rows = openChain(70, 2);
    const Paths topLevel = select({rows.front()});
    ASSERT_EQ(topLevel.size(), 2u);
    // With two inserts a level, the row at index n has 2^(n+1) paths. That is 2^31 here and 2^70
    // for the last row, a count that wraps to 0 in 64 bits and must not pass for a small one.
    EXPECT_EQ(select({rows[30]}), topLevel);
    EXPECT_EQ(select({rows.back()}), topLevel);
    // Index 11 gives 2^12 = 4096 paths, few enough to be lit one by one, next to the two top-level
    // inserts that stand for the last row.
    EXPECT_EQ(select({rows.back(), rows[11]}).size(), topLevel.size() + 4096) << "the other row stays exact";
}

TEST_F(Hilighter, AllRowsOfASelectionShareOneBound)
{
    // With a single insert a level each row has one path, but the paths grow: row n needs n + 1
    // ids, about two million for the 2000 rows together. One deep row alone is still lit exactly;
    // the whole selection is not.
    const Paths rows = openChain(2000, 1);
    const Paths deepest = select({rows.back()});
    ASSERT_EQ(deepest.size(), 1u);
    EXPECT_EQ(deepest.front().size(), rows.size());

    // The first row is left out, so the path {d0} expected below can only come from a deeper row
    // that fell back to its top-level insert. As the paths share their beginnings, sorting puts
    // the shortest first and the longest last.
    const Paths lit = select(Paths(rows.begin() + 1, rows.end()));
    ASSERT_FALSE(lit.empty());
    EXPECT_LT(lit.back().size(), rows.size()) << "the deepest rows get no path of their own";
    EXPECT_EQ(lit.front(), entities({L"d0"}));
}

TEST_F(Hilighter, InALayoutTheModelCountsToo)
{
    // With tilemode off a layout is current, yet the image in the model is expected to light along
    // with the one on the sheet.
    openProject(R"("tilemode": false, )");
    EXPECT_EQ(select({{definitionId(L"Aerial")}}), paths({{L"aerial"}, {L"sheet-aerial"}}));
}

TEST_F(Hilighter, WhatIsPickedOrPointedAtIsLeftToTheHost)
{
    openProject();
    korvel::pickEntities(document(), entities({L"s1"}));
    korvel::setRolloverEntity(document(), entityId(L"aerial"));
    // s1 is picked and aerial is under the pointer, so of the three entities that show these
    // references s2 alone is left to light.
    EXPECT_EQ(select({{blockId(L"Site")}, {definitionId(L"Aerial")}}), paths({{L"s2"}}));
}

TEST_F(Hilighter, PickedEntitiesNameTheirReferencesOnceEach)
{
    openProject();
    EXPECT_EQ(
        definitionsPickedWith({L"costs", L"s1", L"both", L"line", L"s2", L"aerial", L"fire"}),
        (KvDbObjectIdArray{definitionId(L"Costs"), blockId(L"Site"), definitionId(L"Aerial"), definitionId(L"Fire")}));

    korvel::overrideVariable(L"ERHIGHLIGHT");
    EXPECT_TRUE(definitionsPickedWith({L"s1"}).empty());
    // The variable is restored before it is set to 0, so that the next check rests on the value
    // alone and not on the override.
    korvel::restoreVariables();
    run(L"SETVAR ERHIGHLIGHT 0");
    EXPECT_TRUE(definitionsPickedWith({L"s1"}).empty());
}

TEST_F(Hilighter, SelectingEveryRowReadsEachBlockOnce)
{
    constexpr int kImages = 200;
    std::string definitions, shown;
    for (int i = 0; i < kImages; ++i) {
        const std::string comma = i ? ", " : "";
        definitions += comma + R"({"path": "./a.png", "name": "I)" + std::to_string(i) + R"("})";
        shown += comma + R"({"image": "I)" + std::to_string(i) + R"("})";
    }
    // The model array is left open here: Site.dwg closes it at once, while the host drawing first
    // adds its insert of Site.
    const std::string images = R"("images": [)" + definitions + R"(], "model": [)" + shown;
    project.writeDrawing("Site.dwg", images + ']');
    open(images + R"(, {"insert": "Site"}], "xrefs": [{"name": "Site", "path": "./Site.dwg"}])");
    Paths rows;
    for (int i = 0; i < kImages; ++i) {
        const KvString name = L'I' + std::to_wstring(i);
        rows.push_back({definitionId(name)});
        rows.push_back({definitionId(L"Site|" + name), blockId(L"Site")});
    }

    const long opensBefore = korvel::callCounts().opens;
    EXPECT_EQ(select(rows).size(), rows.size());
    // There are 400 rows, so the bound is 1200 opens. Going through the model's 201 entities again
    // for each row would come to some 80,000.
    EXPECT_LT(korvel::callCounts().opens - opensBefore, 3 * std::ssize(rows));
}

} // namespace
