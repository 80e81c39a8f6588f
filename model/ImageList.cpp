#include "model/ImageList.h"

namespace {
// One icon of the list and the keys (type codes or command ids) that ask for it. kOwn maps the
// icon's own id; a row with no keys is reachable only by its index.
constexpr int kOwn = -1;
struct IconRow {
    int iconId;
    int keys[2];
};
constexpr IconRow kIcons[] = {
    {312, {0, 0}},  // the empty icon: the answer for unknown keys
    {226, {0, 0}},  // sort arrow up
    {227, {0, 0}},  // sort arrow down
    {225, {205, 0}},   {212, {204, 0}},   {267, {209, 0}},   {256, {206, 0}},
    {388, {302, 0}},   {329, {208, 0}},   {352, {207, 0}},   {355, {kOwn, 0}},
    {371, {343, 0}},   {387, {kOwn, 0}},  {395, {kOwn, 0}},  {517, {516, 0}},
    {373, {372, 0}},   {330, {kOwn, 0}},  {510, {kOwn, 0}},  {529, {528, 527}},
    {577, {kOwn, 0}},  {581, {kOwn, 0}},  {582, {kOwn, 0}},  {583, {kOwn, 0}},
    {584, {kOwn, 0}},  {590, {kOwn, 0}},  {591, {kOwn, 0}},  {608, {kOwn, 0}},
    {538, {kOwn, 0}},  {660, {659, 0}},   {674, {57636, 0}}, {711, {kOwn, 0}},
    {735, {kOwn, 0}},  {752, {kOwn, 0}},  {409, {kOwn, 0}},  {724, {kOwn, 0}},
    {716, {57669, 0}}, {719, {kOwn, 0}},  {848, {kOwn, 0}},  {550, {261, 0}},
    {860, {kOwn, 0}},  {868, {kOwn, 0}},  {864, {kOwn, 0}},  {900, {kOwn, 0}},
    {901, {kOwn, 0}},  {914, {kOwn, 0}},  {915, {kOwn, 0}},  {917, {kOwn, 0}},
    {918, {kOwn, 0}},  {988, {kOwn, 0}},  {989, {kOwn, 0}},  {930, {kOwn, 0}},
    {944, {939, 940}}, {948, {kOwn, 0}},  {949, {kOwn, 0}},  {950, {kOwn, 0}},
    {946, {kOwn, 0}},  {991, {kOwn, 0}},  {992, {kOwn, 0}},
};
}  // namespace

void CImageList::Build()
{
    if (m_built)
        return;
    m_built = true;
    for (const IconRow& row : kIcons) {
        const int index = int(m_iconIds.size());
        m_iconIds.push_back(row.iconId);
        for (int key : row.keys)
            if (key != 0)
                m_indexOfKey[key == kOwn ? row.iconId : key] = index;
    }
}

int CImageList::IndexOf(int key) const
{
    auto it = m_indexOfKey.find(key);
    return it == m_indexOfKey.end() ? kEmptyIndex : it->second;
}
