// shape_ring.hpp -- the row spans of shapes, kept by key in a fixed ring of rows.
//
// A shape that depends only on its size (an ellipse's box, a stroke's vector and width) is
// worked out once and kept. A new shape takes the rows after the last one and wraps to the
// start of the ring when it would pass the end, overwriting the oldest shapes; an index entry
// is good while its rows have not been overwritten. The memory stays small and fixed, and
// the shapes drawn most recently (those of this frame and the last) are the ones kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace karnea {

// The index has 2^kBucketBits buckets of kWays entries each.
template <int kFields, std::int32_t kRingRows, int kBucketBits, int kWays = 4>
class ShapeRing {
public:
    // What a shape knows of itself; `rows` counts its rows in the ring.
    struct Header {
        std::int16_t top = 0;
        std::int16_t rows = 0;
        std::int16_t left = 0;
        std::int16_t right = 0;
    };
    struct Shape {
        Header header;
        const std::int16_t* rows;  // row k's fields at rows[kFields * k + f]
    };
    static constexpr std::int32_t kMaxRows = kRingRows;

    ShapeRing() : data_(static_cast<std::size_t>(kRingRows) * kFields) {}

    // The shape of `key` (>= 0). When it is not kept, make(header, rows) writes it into room
    // for max_rows (<= kMaxRows) rows, setting header.rows to the rows it used.
    template <class Make>
    Shape Get(std::int32_t key, std::int32_t max_rows, Make&& make) {
        // Shapes often come in runs (a ring of equal dots, a volley of one kind).
        if (key == last_key_) return last_;
        Entry* const bucket =
            &index_[(static_cast<std::uint32_t>(key) * 2654435761u >> (32 - kBucketBits)) * kWays];
        for (int i = 0; i < kWays; ++i) {
            if (bucket[i].key == key && Kept(bucket[i])) return Remember(key, bucket[i]);
        }
        // A new entry takes the place of one whose rows are gone, else of the oldest.
        Entry* e = &bucket[0];
        for (int i = 0; i < kWays; ++i) {
            if (!Kept(bucket[i])) {
                e = &bucket[i];
                break;
            }
            if (Older(bucket[i], *e)) e = &bucket[i];
        }
        if (used_ + max_rows > kRingRows) {
            used_ = 0;
            ++lap_;
        }
        e->key = key;
        e->offset = used_;
        e->lap = lap_;
        e->header = Header{};
        make(e->header, At(e->offset));
        used_ += std::clamp<std::int32_t>(e->header.rows, 0, max_rows);
        return Remember(key, *e);
    }

private:
    struct Entry {
        std::int32_t key = -1;
        std::int32_t offset = 0;
        std::uint32_t lap = 0;
        Header header;
    };

    // Rows written in this lap stand; rows of the last lap stand from where this lap has
    // not yet reached.
    bool Kept(const Entry& e) const {
        return e.lap == lap_ || (e.lap + 1 == lap_ && e.offset >= used_);
    }
    // The last shape handed out stays good until the next one is made, which is the only
    // thing that writes rows.
    Shape Remember(std::int32_t key, const Entry& e) {
        last_key_ = key;
        last_ = {e.header, At(e.offset)};
        return last_;
    }
    static bool Older(const Entry& a, const Entry& b) {
        return a.lap != b.lap ? a.lap < b.lap : a.offset < b.offset;
    }
    std::int16_t* At(std::int32_t row) {
        return data_.data() + static_cast<std::size_t>(row) * kFields;
    }

    std::vector<std::int16_t> data_;
    std::int32_t used_ = 0;
    std::uint32_t lap_ = 1;
    std::int32_t last_key_ = -1;
    Shape last_{};
    Entry index_[(std::size_t{1} << kBucketBits) * kWays];
};

}  // namespace karnea
