/*
 * Maps a dialog id to its print and help actions. PrintEditorForm looks up the rule, has the
 * source save the form, and then tries the report before falling back to the form's rows. The
 * order matters, because both outputs should show what stands on the screen.
 */
#include "views/EditorCommands.h"

#include "app/HelpTopics.h"
#include "app/ReportPrinting.h"
#include "model/DbItem.h"
#include "views/FormPresenter.h"

namespace {
const EditorPrintRule kRules[] = {
    {222, "Extract/Grain - ", false},
    {211, "Hops - ", false},
    {370, "Adjunct - ", false},
    {327, "Yeast - ", false},
    {351, "Water - ", true},
    {255, "Style - ", false},
    // The note editor prints the note's report like the others; its form carries no prefix.
    {940, "", false},
    {661, "Equipment - ", false},
    {553, "Mash Profile - ", false},
    {519, "Shopping Item - ", false},
};
}  // namespace

const EditorPrintRule* FindEditorPrintRule(int dialogId)
{
    for (const EditorPrintRule& r : kRules)
        if (r.dialogId == dialogId)
            return &r;
    return nullptr;
}

EditorPrinted PrintEditorForm(int dialogId, IFormCommandSource& source, IReportPrinting* printing,
                              IFormPrintOut* formOut)
{
    const EditorPrintRule* rule = FindEditorPrintRule(dialogId);
    if (!rule)
        return EditorPrinted::Nothing;
    // Saving comes before the record is fetched, so the report is made from the values just typed.
    source.SaveForPrint();
    CDbItem* record = source.EditedRecord();
    // A failed or refused report is not the end: a false from PrintItem leads on to the form's
    // rows.
    if (!rule->formOnly && record && printing && printing->PrintItem(record))
        return EditorPrinted::Report;
    if (!formOut)
        return EditorPrinted::Nothing;
    const std::string name = record ? record->GetFieldText(FIELD_NAME) : std::string();
    formOut->PrintForm(rule->titlePrefix + name, source.PrintRows());
    return EditorPrinted::Form;
}

bool ShowEditorHelp(int dialogId)
{
    return ShowHelpTopic(dialogId);
}
