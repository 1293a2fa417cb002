// Finding a string in a run of bytes with the single-byte letters a-z and A-Z compared without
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

    // Appends base + p for every p at which the needle stands in `text`, in ascending order.
    // An empty needle stands nowhere here.
    void findAll(std::string_view text, std::size_t base, std::vector<std::size_t>& out) const;

private:
    bool standsAt(const char* p) const;

    std::string lower_;  // the needle with its letters in lower case
    std::string mask_;   // 0x20 where the needle has a letter, else 0: (byte | mask) == lower
};

}  // namespace trovel
