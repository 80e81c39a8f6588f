// CBlockRecord<T>: the block plumbing every record kind shares. A kind derives from
// CBlockRecord<Kind> and declares its stored block once, as `static const block::Layout<Kind>&
// BlockLayout()`; the size, encoding and decoding of its block then follow from that table.
#pragma once

#include <cstdint>

#include "model/DbItem.h"

template <class T, class Base = CDbItem>
class CBlockRecord : public Base {
public:
    int GetBlockSize() const override { return int(T::BlockLayout().Size()); }
    void EncodeBlock(uint8_t* dst) const override
    {
        T::BlockLayout().Encode(static_cast<const T&>(*this), dst);
    }
    void DecodeBlock(const uint8_t* src) override { T::BlockLayout().Decode(static_cast<T&>(*this), src); }
};
