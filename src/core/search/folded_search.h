// Finding strings in a run of bytes with the single-byte letters a-z and A-Z compared without
// regard to case and every other byte exactly. The search's rule (match_record.h) is stricter:
// it also needs a character boundary, exact trail bytes and the field; every place where that
// rule finds a string is among the places found here, so these serve as the candidates that the
// rule then checks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trovel {

class FoldedNeedle {
public:
    explicit FoldedNeedle(std::string_view needle);

    std::size_t size() const { return lower_.size(); }
    // Whether the needle stands at p (size() bytes are read).
    bool standsAt(const char* p) const;
    char lower(std::size_t j) const { return lower_[j]; }
    char mask(std::size_t j) const { return mask_[j]; }

private:
    std::string lower_;  // the needle with its letters in lower case
    std::string mask_;   // 0x20 where the needle has a letter, else 0: (byte | mask) == lower
};

// Appends base + p to places[k] for every p at which needles[k] stands in `text`, each list in
// ascending order; the text is read once for all of them. An empty needle stands nowhere here.
void FindFolded(std::string_view text, std::size_t base, const std::vector<const FoldedNeedle*>& needles,
                std::vector<std::vector<std::size_t>>& places);

}  // namespace trovel
