/*
 * Maps the bitterness settings to their 64-byte stored block, tying each field to a fixed byte
 * offset. Moving an offset would make blocks already stored in recipes read wrongly.
 */
#include "model/BitternessSettings.h"

const block::Layout<CBitternessSettings>& CBitternessSettings::BlockLayout()
{
    using B = CBitternessSettings;
    // Built at the first call, then shared by every later one.
    static const block::Layout<B> layout = block::Layout<B>(kBlockSize)
        .I32(0, &B::m_method, "IBU method")
        .Gap(4, 4)
        .F64(8, &B::m_firstWortPct, "first-wort adjustment")
        .F64(16, &B::m_mashHopPct, "mash hop adjustment")
        .F64(24, &B::m_utilizationPct, "utilisation")
        .F64(32, &B::m_plugPct, "plug adjustment")
        .F64(40, &B::m_leafPct, "leaf adjustment")
        .I32(48, &B::m_useRecipeCopy, "use recipe copy")
        .I32(52, &B::m_reserved52, "reserved")
        .I32(56, &B::m_applyHopForm, "apply hop form")
        .Gap(60, 4)
        .Done();
    return layout;
}
