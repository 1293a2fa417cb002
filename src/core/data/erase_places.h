// Erasing many elements of a vector at once: each element after the first erased one moves once,
// in runs, instead of once per erased element before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace trovel {

// Erases the elements at `places` (ascending, each distinct and below v.size()).
template <class T> void ErasePlaces(std::vector<T>& v, const std::vector<int>& places)
{
    if (places.empty()) return;
    auto out = v.begin() + places.front();
    for (std::size_t k = 0; k < places.size(); ++k) {
        const auto from = v.begin() + places[k] + 1;
        const auto to = k + 1 < places.size() ? v.begin() + places[k + 1] : v.end();
        out = std::move(from, to, out);
    }
    v.erase(out, v.end());
}

}  // namespace trovel
