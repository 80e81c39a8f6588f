// The bitterness settings: which IBU formula the estimates use and the percentage adjustments
// for first-wort, mash, plug and leaf hops. The live record sits in the settings record; every
// recipe stores a copy of its own inside its block (embed it with Layout::Sub).
#pragma once

#include <cstdint>

#include "platform/BlockCodec.h"

enum IbuMethod : int {
    IBU_TINSETH = 1,
    IBU_RAGER = 2,
    IBU_GARETZ = 3,
};

struct CBitternessSettings {
    static constexpr uint32_t kBlockSize = 64;

    int32_t m_method = IBU_TINSETH;    // 1 Tinseth, 2 Rager, 3 Garetz
    double m_firstWortPct = 10;        // first-wort hop adjustment, %
    double m_mashHopPct = -80;         // mash hop adjustment, %
    double m_utilizationPct = 100;     // overall hop utilisation, %
    double m_plugPct = -8;             // plug hop adjustment, %
    double m_leafPct = -10;            // leaf hop adjustment, %
    int32_t m_useRecipeCopy = 0;       // 1: each recipe's own copy is used instead of this one
    int32_t m_reserved52 = 1;          // stored; no operation reads it
    int32_t m_applyHopForm = 1;        // apply the plug and leaf adjustments to recipe hops

    // The defaults above.
    void SetDefaults() { *this = CBitternessSettings(); }

    // The 64-byte stored form; the two unused words (4 and 60) are gaps that keep what the
    // enclosing block holds.
    static const block::Layout<CBitternessSettings>& BlockLayout();
};
