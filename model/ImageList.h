// The shared 16x16 image list of item and command icons, as core data: the icon ids in list
// order (an icon's index is its position) and the map from an item type code or a command id
// to an image index. The window-system list of bitmaps is built from IconIds() by the user
// interface; unknown keys map to index 0, the empty icon.
#pragma once

#include <map>
#include <vector>

class CImageList {
public:
    // Icon indexes that list headers use for their sort arrows.
    static constexpr int kEmptyIndex = 0;
    static constexpr int kSortUpIndex = 1;
    static constexpr int kSortDownIndex = 2;

    // Fills the icon order and the key map (once; later calls do nothing).
    void Build();
    bool IsBuilt() const { return m_built; }

    // The icon resource ids in list order (empty until built).
    const std::vector<int>& IconIds() const { return m_iconIds; }
    // The image index of a type code or command id; 0 when none is mapped.
    int IndexOf(int key) const;

private:
    bool m_built = false;
    std::vector<int> m_iconIds;
    std::map<int, int> m_indexOfKey;
};
