/*
 * Edits lines by changing index entries: new text is appended to added_, and replaced or erased
 * text stays in the buffers, counted in dead_, until compaction copies the live lines into a fresh
 * base_. Offsets into added_ include the size of base_, so base_ must not change size while such
 * entries exist.
 */
#include "core/data/line_store.h"

#include <algorithm>

#include "core/data/erase_places.h"

namespace trovel {

void LineStore::clear()
{
    base_.release();
    added_.release();
    index_.clear();
    index_.shrink_to_fit();
    dead_ = 0;
}

LineStore::Entry LineStore::store(std::string_view text)
{
    // text may be a view into added_ itself, which append() allows for.
    const std::size_t offset = base_.size() + added_.size();
    added_.append(text.data(), text.size());
    return {offset, text.size()};
}

void LineStore::insert(int i, std::string_view text)
{
    const Entry e = store(text);
    index_.insert(index_.begin() + i, e);
}

void LineStore::set(int i, std::string_view text)
{
    const Entry e = store(text);
    // The old length must be counted before the entry is overwritten.
    dead_ += index_[static_cast<std::size_t>(i)].length;
    index_[static_cast<std::size_t>(i)] = e;
    compactIfWasteful();
}

void LineStore::erase(int i)
{
    dead_ += index_[static_cast<std::size_t>(i)].length;
    index_.erase(index_.begin() + i);
    compactIfWasteful();
}

void LineStore::erase(const std::vector<int>& places)
{
    for (int i : places) dead_ += index_[static_cast<std::size_t>(i)].length;
    ErasePlaces(index_, places);
    compactIfWasteful();
}

void LineStore::reverse() { std::reverse(index_.begin(), index_.end()); }

void LineStore::adopt(ByteBuffer&& bytes)
{
    clear();
    base_ = std::move(bytes);
    // The bytes between the lines (line ends, header lines) are few and not counted as unused.
    dead_ = 0;
}

ByteBuffer LineStore::releaseFirstPart()
{
    // Moved out first, because clear() releases base_.
    ByteBuffer bytes = std::move(base_);
    clear();
    return bytes;
}

void LineStore::compactIfWasteful()
{
    // With 200000 bytes held, 70000 unused ones pass the first test but stay until they reach
    // 100000.
    if (dead_ < 65536 || dead_ < (base_.size() + added_.size()) / 2) return;
    ByteBuffer fresh;
    std::size_t live = 0;
    for (const Entry& e : index_) live += e.length;
    fresh.reserve(live);
    for (int i = 0; i < size(); ++i) {
        // The view must be taken while the entry still holds its old offset; the old buffers stay
        // in place until the loop ends.
        const std::string_view line = (*this)[i];
        index_[static_cast<std::size_t>(i)].offset = fresh.size();
        fresh.append(line.data(), line.size());
    }
    base_ = std::move(fresh);
    added_.release();
    dead_ = 0;
}

}  // namespace trovel
