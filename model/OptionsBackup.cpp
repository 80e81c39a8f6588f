/*
 * Snapshots the settings record on construction and puts it back in Restore, each time as one raw
 * block plus a separate copy of the default recipe. Restore lifts the values that must survive out
 * of the live record first and writes them back once the block is replaced.
 */
#include "model/OptionsBackup.h"

#include <algorithm>
#include <iterator>

#include "recipe/Recipe.h"

namespace {

// The fields the update check writes.
struct UpdateFields {
    int32_t installedStamps[kUpdateEntryCount];
    int32_t downloadedStamps[kUpdateEntryCount];
    int32_t pendingUpdates;
    int32_t lastUpdateCheck;

    explicit UpdateFields(const COptions& o)
        : pendingUpdates(o.m_pendingUpdates), lastUpdateCheck(o.m_lastUpdateCheck)
    {
        std::copy(std::begin(o.m_installedStamps), std::end(o.m_installedStamps), installedStamps);
        std::copy(std::begin(o.m_downloadedStamps), std::end(o.m_downloadedStamps), downloadedStamps);
    }
    void ApplyTo(COptions& o) const
    {
        std::copy(std::begin(installedStamps), std::end(installedStamps), o.m_installedStamps);
        std::copy(std::begin(downloadedStamps), std::end(downloadedStamps), o.m_downloadedStamps);
        o.m_pendingUpdates = pendingUpdates;
        o.m_lastUpdateCheck = lastUpdateCheck;
    }
};

// Fills the recipe the target already has, so pointers to it stay valid; if either record has
// none, nothing changes.
void CopyDefaultRecipe(const COptions& from, COptions& to)
{
    if (from.GetDefaultRecipe() && to.GetDefaultRecipe())
        to.GetDefaultRecipe()->CopyFrom(from.GetDefaultRecipe());
}

}  // namespace

COptionsBackup::COptionsBackup(COptions& live) : m_live(live)
{
    m_backup.SetBlockBytes(m_live.GetBlockBytes());
    CopyDefaultRecipe(m_live, m_backup);
}

void COptionsBackup::Restore()
{
    // Read before SetBlockBytes overwrites them: with 0 pending updates at backup and 3 now, the
    // live record ends with 3.
    const UpdateFields updates(m_live);
    const int32_t imageListBuilt = m_live.m_imageListBuilt;  // the image list is not restored
    m_live.SetBlockBytes(m_backup.GetBlockBytes());
    updates.ApplyTo(m_live);
    m_live.m_imageListBuilt = imageListBuilt;
    CopyDefaultRecipe(m_backup, m_live);
}
