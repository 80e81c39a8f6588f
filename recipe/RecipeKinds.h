// The ingredient kinds the recipe's estimates look at, found by the item's type code. The
// estimates run after every keystroke in the editor and walk the ingredients several times
// each; a type-code test costs one virtual call where a dynamic_cast compares type names.
// Every record of a type code is exactly that class (no kind derives from another).
#pragma once

#include <type_traits>

#include "model/DbItem.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"

namespace recipe_kinds {

template <class T, int Type, class Item>
auto As(Item* item)
{
    using Result = std::conditional_t<std::is_const_v<Item>, const T*, T*>;
    return item && item->GetType() == Type ? static_cast<Result>(item) : Result(nullptr);
}

template <class Item> auto AsGrain(Item* item) { return As<CGrain, TYPE_GRAIN>(item); }
template <class Item> auto AsHops(Item* item) { return As<CHops, TYPE_HOPS>(item); }
template <class Item> auto AsYeast(Item* item) { return As<CYeast, TYPE_YEAST>(item); }
template <class Item> auto AsMisc(Item* item) { return As<CMisc, TYPE_MISC>(item); }

}  // namespace recipe_kinds
