// Finding records in a list: type-ahead over the rows, the Find dialog's model (text search,
// recipes by ingredient, an edit saved where the record is kept), the Name and Set Price
// forms, the mail attachment's name, and a selection that must not outlive its records.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DocInterfaces.h"
#include "app/Document.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "support/FakeForm.h"
#include "views/FindModel.h"
#include "views/ListCommands.h"
#include "views/ListModel.h"
#include "views/MailAttachment.h"
#include "views/NameDialogs.h"

namespace {

// A hop table sorted by name in one direction.
struct HopList {
    CFolder table;
    CListModel model;
    CColumnSet saved;
    HopList(std::initializer_list<const char*> names, bool ascending = true)
    {
        CColumnSet* cols = GetOptions().GetColumnSet(TYPE_HOPS);
        saved.CopyFrom(cols);
        cols->RemoveAll();
        cols->AddColumn(FIELD_NAME, 0, 1000, ascending ? FIELD_NAME : -FIELD_NAME);
        cols->SetSortIndex(0);
        table.m_ownsItems = 1;
        table.m_contentType = TYPE_HOPS;
        for (const char* n : names) {
            auto* h = new CHops;
            h->SetName(n);
            table.Add(h);
        }
        model.SetListKind(&table, TYPE_HOPS, {});
        model.Rebuild();
    }
    ~HopList() { GetOptions().GetColumnSet(TYPE_HOPS)->CopyFrom(&saved); }
    std::string NameAt(int row) const { return row < 0 ? "(none)" : model.GetRow(row)->GetFieldText(FIELD_NAME, 0); }
};

TEST(TypeAhead, PalxJumpsLetterByLetterAndRestartsOnAMiss)
{
    HopList l({"Ahtanum", "Northern Brewer", "P", "Pacific Gem", "Palisade", "Perle", "Saaz", "Willamette",
               "Zeus"});
    CTypeAhead t;
    // "p": the first name after "P" (a name that is "P" alone is not after it).
    EXPECT_EQ(l.NameAt(t.OnChar(l.model, 'p')), "Pacific Gem");
    EXPECT_EQ(l.NameAt(t.OnChar(l.model, 'a')), "Pacific Gem");
    EXPECT_EQ(l.NameAt(t.OnChar(l.model, 'l')), "Palisade");
    EXPECT_EQ(t.Text(), "pal");
    // "palx" finds nothing: "x" alone goes to the first name after "X".
    EXPECT_EQ(l.NameAt(t.OnChar(l.model, 'x')), "Zeus");
    EXPECT_EQ(t.Text(), "x");
    // "xz" misses too; "z" alone finds the first name after "Z".
    EXPECT_EQ(l.NameAt(t.OnChar(l.model, 'z')), "Zeus");
    EXPECT_EQ(t.Text(), "z");
    // Nothing sorts after "~": nothing is found, the selection would stay.
    EXPECT_EQ(t.OnChar(l.model, '~'), -1);
    EXPECT_EQ(t.Text(), "~");
}

TEST(TypeAhead, DescendingListsFolderRowsAndAccentedNames)
{
    // Sorted descending: one letter matches the first row (it compares greater); a longer text
    // stops at once and falls back to its last letter.
    HopList down({"Amarillo", "Cascade", "Saaz", "Zeus"}, false);
    ASSERT_EQ(down.NameAt(0), "Zeus");
    CTypeAhead t;
    EXPECT_EQ(down.NameAt(t.OnChar(down.model, 's')), "Zeus");
    EXPECT_EQ(down.NameAt(t.OnChar(down.model, 'a')), "Zeus");
    EXPECT_EQ(t.Text(), "a");

    // Folder rows are never matches, whatever their names.
    const std::vector<std::string> texts = {"Hallertau", "Hersbrucker", "Tettnang"};
    EXPECT_EQ(TypeAheadRow(texts, {true, false, false}, "ha"), -1);  // stops at "HERSBRUCKER"
    EXPECT_EQ(TypeAheadRow(texts, {true, false, false}, "h"), 1);
    EXPECT_EQ(TypeAheadRow(texts, {false, false, false}, "ha"), 0);

    // Accented names compare upper-cased in Windows-1252: "ä" finds "Ärger" as "Ä" would,
    // and byte order puts accented capitals after "Z".
    const std::string umlautA = "\xC4rger", small = "\xE4";
    const std::vector<std::string> accented = {"Mittelfr\xFCh", umlautA, "\xC9toile"};
    EXPECT_EQ(TypeAheadRow(accented, {}, "mittelfr\xFC"), 0);
    EXPECT_EQ(TypeAheadRow(accented, {}, small + "r"), 1);
    EXPECT_EQ(TypeAheadRow(accented, {}, "\xE9t"), 2);
    EXPECT_TRUE(IsTypeAheadChar(0xE4));
    EXPECT_TRUE(IsTypeAheadChar('-'));
    EXPECT_TRUE(IsTypeAheadChar(' '));
    EXPECT_FALSE(IsTypeAheadChar('\r'));
    EXPECT_FALSE(IsTypeAheadChar('\t'));
    EXPECT_FALSE(IsTypeAheadChar(0x1B));
    EXPECT_EQ(TypeAheadRow(accented, {}, ""), -1);
}

// ---- Find ---------------------------------------------------------------------------------

struct FindFixture : ::testing::Test {
    CMaltquillDoc doc;
    FakeForm form;
    CColumnSet savedHops;

    void SetUp() override
    {
        savedHops.CopyFrom(GetOptions().GetColumnSet(TYPE_HOPS));
        CColumnSet* cols = GetOptions().GetColumnSet(TYPE_HOPS);
        cols->RemoveAll();
        cols->AddColumn(FIELD_NAME, 0, 1000, FIELD_NAME);
        cols->SetSortIndex(0);
    }
    void TearDown() override { GetOptions().GetColumnSet(TYPE_HOPS)->CopyFrom(&savedHops); }
    CHops* Hop(CFolder& t, const char* name, double stock)
    {
        auto* h = new CHops;
        h->SetName(name);
        h->m_amount = stock;
        t.Add(h);
        return h;
    }
    void AddControls(std::initializer_list<int> ids)
    {
        for (int id : ids)
            form.AddControls({id});
    }
};

TEST_F(FindFixture, FindListsMatchesAsTypedAndSavesAnEditInTheRecordsOwnTable)
{
    CHops* cascade = Hop(doc.m_hopsTable, "Cascade", 8);
    Hop(doc.m_hopsTable, "Chinook", 0);
    Hop(doc.m_hopsTable, "Saaz", 4);
    CopyToCharArray(GetOptions().m_findText, "left from the last run");

    // Find through the inventory list: its rows are the in-stock hops only.
    CListModel inventory;
    inventory.SetListKind(nullptr, TYPE_INVENTORY, [this](int t) { return doc.GetTable(t); });
    inventory.Rebuild();
    ASSERT_EQ(inventory.GetRowCount(), 2);

    CFindModel find(IDD_FIND);
    AddControls({IDC_FIND_TEXT, IDC_FIND_ALL_FIELDS, IDC_FIND_MATCH_CASE, IDC_FIND_RESULTS});
    find.Attach(&form);
    find.Setup(&doc, &inventory.Rows(), GetOptions().GetColumnSet(TYPE_HOPS), inventory.GetShownFolder());
    find.Load();
    EXPECT_EQ(form.GetText(IDC_FIND_TEXT), "");  // the first Find of a run starts empty
    EXPECT_EQ(find.GetResultCount(), 2);
    form.SetText(IDC_FIND_TEXT, "c");
    find.OnTextChanged(IDC_FIND_TEXT);
    ASSERT_EQ(find.GetResultCount(), 1);  // Chinook is not in stock: not in the list searched
    EXPECT_EQ(find.GetResult(0), cascade);
    form.SetText(IDC_FIND_TEXT, "cas");
    find.OnTextChanged(IDC_FIND_TEXT);
    EXPECT_EQ(find.GetResultCount(), 1);
    form.SetCheck(IDC_FIND_MATCH_CASE, true);
    find.OnClicked(IDC_FIND_MATCH_CASE);
    EXPECT_EQ(find.GetResultCount(), 0);
    form.SetCheck(IDC_FIND_MATCH_CASE, false);
    find.OnClicked(IDC_FIND_MATCH_CASE);
    form.SetText(IDC_FIND_TEXT, std::string(200, 'x'));
    find.OnTextChanged(IDC_FIND_TEXT);
    EXPECT_EQ(ReadCharArray(GetOptions().m_findText).size(), kFindTextMax);
    form.SetText(IDC_FIND_TEXT, "cas");
    find.OnTextChanged(IDC_FIND_TEXT);
    ASSERT_EQ(find.GetResultCount(), 1);

    // The edit goes into the hops table (the inventory list's shown folder is the recycle bin).
    find.SetEditFn([](const CDbItem& r) {
        CDbItem* copy = r.Clone();
        copy->SetName("Cascade (edited)");
        return copy;
    });
    doc.m_recycleBin.SetModified(0);
    EXPECT_FALSE(find.OpenResult(0));
    EXPECT_EQ(doc.m_hopsTable.GetCount(), 3);
    EXPECT_EQ(doc.m_recycleBin.GetCount(), 0);
    EXPECT_EQ(doc.m_hopsTable.GetAt(0)->GetFieldText(FIELD_NAME, 0), "Cascade (edited)");
    EXPECT_TRUE(doc.m_hopsTable.IsModified());
    find.Close();
    EXPECT_EQ(find.GetResultCount(), 0);

    // A second Find in the run shows the text last used.
    CFindModel again(IDD_FIND);
    FakeForm form2;
    for (int id : {IDC_FIND_TEXT, IDC_FIND_ALL_FIELDS, IDC_FIND_MATCH_CASE, IDC_FIND_RESULTS})
        form2.AddControls({id});
    again.Attach(&form2);
    again.Setup(&doc, &doc.m_hopsTable, GetOptions().GetColumnSet(TYPE_HOPS), &doc.m_hopsTable);
    again.Load();
    EXPECT_EQ(form2.GetText(IDC_FIND_TEXT), "cas");
}

TEST_F(FindFixture, FindByIngredientKeepsItsListAndMatchesAnyOrOnly)
{
    CFolder& recipes = doc.m_recipeTable;
    auto* smash = new CRecipe;
    smash->SetName("SMaSH");
    auto* hop = new CHops;
    hop->SetName("Cascade");
    smash->m_ingredients.Add(hop);
    recipes.Add(smash);
    auto* plain = new CRecipe;
    plain->SetName("No hops");
    recipes.Add(plain);

    const BrewFilterSettings savedFilter = GetOptions().m_brewFilter;
    FindIngredientList().RemoveAll();
    auto make = [&](CFindModel& m, FakeForm& f) {
        for (int id : {IDC_WANTED_LIST, IDC_FIND_RESULTS, IDC_MATCH_ANY, IDC_MATCH_ONLY, IDC_MATCH_AMOUNTS,
                       IDC_UNMATCHED_COUNT, IDC_UNMATCHED_SPIN})
            f.AddControls({id});
        m.Attach(&f);
        m.Setup(&doc, &recipes, GetOptions().GetColumnSet(TYPE_RECIPE), &recipes);
        m.Load();
    };
    {
        CFindModel m(IDD_FIND_BY_INGREDIENT);
        FakeForm f;
        make(m, f);
        EXPECT_EQ(m.GetResultCount(), 0);  // nothing wanted: no recipe in either mode
        m.SetChooseFn([](int, int) {
            auto h = std::make_unique<CHops>();
            h->SetName("Cascade");
            return std::unique_ptr<CDbItem>(std::move(h));
        });
        m.OnClicked(IDC_ADD_HOPS);
        ASSERT_EQ(m.Wanted().GetCount(), 1);
        ASSERT_EQ(m.GetResultCount(), 1);
        EXPECT_EQ(m.GetResult(0), smash);
        // "Only these": the hop covers everything the SMaSH uses (and the recipe without
        // ingredients uses nothing else either).
        m.OnClicked(IDC_MATCH_ONLY);
        EXPECT_EQ(GetOptions().m_brewFilter.matchAll, 1);
        EXPECT_EQ(m.GetResultCount(), 2);
        EXPECT_TRUE(f.At(IDC_UNMATCHED_COUNT).enabled);
        m.OnClicked(IDC_MATCH_ANY);
        EXPECT_FALSE(f.At(IDC_UNMATCHED_COUNT).enabled);
        f.SetText(IDC_UNMATCHED_COUNT, "-3");
        m.OnTextChanged(IDC_UNMATCHED_COUNT);
        EXPECT_EQ(GetOptions().m_brewFilter.allowUnmatched, 0);
    }
    // The wanted list is still there the next time, on another folder too.
    {
        CFindModel m(IDD_FIND_BY_INGREDIENT);
        FakeForm f;
        make(m, f);
        EXPECT_EQ(m.Wanted().GetCount(), 1);
        EXPECT_EQ(f.At(IDC_WANTED_LIST).rows.size(), 1u);
        m.DeleteWanted({0});
        EXPECT_EQ(m.Wanted().GetCount(), 0);
        EXPECT_EQ(m.GetResultCount(), 0);
    }
    GetOptions().m_brewFilter = savedFilter;
}

TEST(FolderHolding, FindsTheFolderThatKeepsARecordAtAnyDepth)
{
    CMaltquillDoc doc;
    auto* sub = new CFolder;
    sub->m_ownsItems = 1;
    sub->m_contentType = TYPE_RECIPE;
    sub->m_parent = &doc.m_recipeTable;
    doc.m_recipeTable.Add(sub);
    auto* deep = new CRecipe;
    sub->Add(deep);
    auto* hop = new CHops;
    doc.m_hopsTable.Add(hop);
    CHops loose;
    EXPECT_EQ(FolderHolding(&doc, deep), sub);
    EXPECT_EQ(FolderHolding(&doc, hop, &doc.m_recycleBin), &doc.m_hopsTable);
    EXPECT_EQ(FolderHolding(&doc, &loose), nullptr);
    EXPECT_EQ(FolderHolding(&doc, nullptr), nullptr);
}

// ---- Name and Set Price -------------------------------------------------------------------

TEST(NameDialogs, ReturnWhatWasTypedUncheckedAndShowThePricesUnit)
{
    FakeForm form;
    form.AddControls({IDC_NAME});
    NameInput name{"Brew Log"};
    CNamePresenter p(name);
    p.Attach(&form);
    p.Load();
    EXPECT_EQ(form.GetText(IDC_NAME), "Brew Log");
    form.SetText(IDC_NAME, "");
    EXPECT_TRUE(p.Ok());
    EXPECT_EQ(name.name, "");  // an empty name goes back as it is

    FakeForm priceForm;
    priceForm.AddControls({IDC_NEW_PRICE});
    priceForm.AddControls({IDC_PRICE_UNIT});
    PriceInput price{"$/lb", "1.75"};
    CSetPricePresenter sp(price);
    sp.Attach(&priceForm);
    sp.Load();
    EXPECT_EQ(priceForm.GetText(IDC_NEW_PRICE), "1.75");
    EXPECT_EQ(priceForm.At(IDC_PRICE_UNIT).label, "$/lb");
    priceForm.SetText(IDC_NEW_PRICE, "about 2 dollars");
    EXPECT_TRUE(sp.Ok());
    EXPECT_EQ(price.price, "about 2 dollars");
    // Opening and OK leaves the text as it was shown.
    PriceInput same{"$/lb", "1.75"};
    CSetPricePresenter sp2(same);
    FakeForm f2;
    f2.AddControls({IDC_NEW_PRICE});
    sp2.Attach(&f2);
    sp2.Load();
    EXPECT_TRUE(sp2.Ok());
    EXPECT_EQ(same.price, "1.75");
}

// ---- mail -----------------------------------------------------------------------------------

TEST(MailAttachment, TheNameStaysOneFileInTheMailFolder)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"", "maltquill.mqx"},
        {"Hops", "Hops.mqx"},
        {"../../.ssh/authorized_keys", "ssh.mqx"},  // ".ssh/authorized_keys" -> ".sshauthorized_keys"
        {"a/b", "ab.mqx"},
        {"....", "maltquill.mqx"},
        {"Brew.Log", "Brew.mqx"},
        {"Caf\xE9", "Caf\xC3\xA9.mqx"},  // Windows-1252 title, UTF-8 file name
    };
    for (const auto& c : cases) {
        const std::string name = MailAttachmentName(c.title, "mqx");
        EXPECT_EQ(name.find('/'), std::string::npos) << c.title;
        EXPECT_EQ(name.find(".."), std::string::npos) << c.title;
    }
    EXPECT_EQ(MailAttachmentName("", "mqx"), "maltquill.mqx");
    EXPECT_EQ(MailAttachmentName("Hops", "mqx"), "Hops.mqx");
    EXPECT_EQ(MailAttachmentName("a/b", "mqx"), "ab.mqx");
    EXPECT_EQ(MailAttachmentName("Brew.Log", "xml"), "Brew.xml");
    EXPECT_EQ(MailAttachmentName("Caf\xE9", "mqx"), "Caf\xC3\xA9.mqx");
    EXPECT_EQ(MailAttachmentName("../../etc/passwd", "txt"), "etcpasswd.txt");

    const std::string dir = MailFolder();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(MailFolder(), dir);  // one folder per run
    const auto perms = std::filesystem::status(dir).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    const std::vector<std::string> args = MailArguments(dir + "/Hops; rm -rf ~.mqx");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "xdg-email");
    EXPECT_EQ(args[2], dir + "/Hops; rm -rf ~.mqx");  // one argument, never a command line
}

// ---- selection and records leaving the tables -----------------------------------------------

TEST(ListSelection, ASecondChangeBeforeTheRebuildForgetsTheSelectedRecords)
{
    HopList l({"A", "B", "C"});
    CDbItem* b = l.model.GetRow(1);
    l.model.SetSelected(1, true);
    // One change, then the rebuild: the record is still listed and stays selected.
    l.model.MarkStale();
    l.model.Rebuild();
    EXPECT_TRUE(l.model.IsSelected(l.model.FindRow(b)));
    // Two changes without a rebuild between them: the first may have freed the record and the
    // second made a new one at its address, so the selection keeps none of its records.
    l.model.MarkStale();
    l.model.MarkStale();
    l.model.Rebuild();
    EXPECT_EQ(l.model.GetSelectedCount(), 0);
}

}  // namespace
