// The options sheet's backup. The sheet's pages edit the global settings record directly; the
// backup taken before the sheet opens lets Cancel put the record's stored block and its
// default recipe back. The column sets, the image list, the option files' globals and the
// report templates are not part of it: a column added to a list meanwhile stays.
//
// The update fields (the installed and downloaded stamps, the pending entries and the time of
// the last check) belong to the update check, which may finish while the sheet is open; Cancel
// keeps what it wrote there.
#pragma once

#include "model/Options.h"

class COptionsBackup {
public:
    // Copies the record's block and default recipe into a second settings record (whose
    // construction leaves the module globals alone).
    explicit COptionsBackup(COptions& live);
    COptionsBackup() : COptionsBackup(GetOptions()) {}
    COptionsBackup(const COptionsBackup&) = delete;
    COptionsBackup& operator=(const COptionsBackup&) = delete;

    // Cancel: the backup's block and default recipe go back over the live record, except the
    // update fields and the image-list flag, which keep their present values.
    void Restore();

    const COptions& Backup() const { return m_backup; }

private:
    COptions& m_live;
    COptions m_backup;
};
