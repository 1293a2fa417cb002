/*
 * Holds the search dialog's rules apart from any widgets: captions and twip layouts picked by
 * kind, and the check that turns typed entries into a request. accept() looks only at the entry
 * its kind uses, converts it from UTF-8 to Shift-JIS and stores a SearchRequest whose code carries
 * kind and condition together. LastTextIndex later works out from such a request how many of its
 * texts take part.
 */
#include "core/search/search_criteria.h"

#include "core/text/codec.h"
#include "core/text/sjis.h"

namespace trovel {

std::string SearchKindName(int kind)
{
    switch (kind) {
    case kSearchData: return "データ名検索";
    case kSearchId: return "ＩＤ検索";
    case kSearchDate: return "日付検索";
    case kSearchSize: return "サイズ検索";
    case kSearchRefs: return "参照数検索";
    case kSearchFile: return "ファイル名検索";
    default: return {};
    }
}

int LastTextIndex(const SearchRequest& request)
{
    // KindOf takes the last digit, so codes 13 and 23 are both the date kind and give 0 here.
    if (!IsTextKind(KindOf(request.code))) return 0;
    int last = 0;
    // Stops at the first gap: "a", "b", "", "d" give 1, and the fourth text takes no part.
    for (int i = 1; i <= 4 && !request.texts[static_cast<std::size_t>(i)].empty(); ++i) last = i;
    return last;
}

NetSearchModel::NetSearchModel(int kind) : kind_(kind) { }

std::string NetSearchModel::numberFrameCaption() const { return kind_ == kSearchRefs ? "参照(&R)" : "サイズ(&S)"; }

std::string NetSearchModel::unitCaption() const { return kind_ == kSearchRefs ? "回" : "(K)B"; }

std::string NetSearchModel::optionCaption(int i) const
{
    switch (kind_) {
    case kSearchDate: return i == 0 ? "以後(&U)" : "以前(&D)";
    case kSearchSize:
    case kSearchRefs: return i == 0 ? "以上(&U)" : "以下(&D)";
    // The ID and file name kinds land here too, though their condition frame is hidden.
    default: return i == 0 ? "OR(&O)" : "AND(&A)";
    }
}

TwipsRect NetSearchModel::formSize() const
{
    return narrow() ? TwipsRect{0, 0, 3370, 2700} : TwipsRect{0, 0, 4455, 2655};
}

TwipsRect NetSearchModel::conditionFrame() const
{
    return narrow() ? TwipsRect{240, 1080, 1335, 1095} : TwipsRect{2880, 1320, 1335, 1095};
}

// The right edge comes to 3015 of the narrow form's 3370 twips, or 4215 of the wide form's 4455.
TwipsRect NetSearchModel::okButton() const { return {narrow() ? 1800 : 3000, 240, 1215, 375}; }

TwipsRect NetSearchModel::cancelButton() const { return {narrow() ? 1800 : 3000, 720, 1215, 375}; }

bool NetSearchModel::Searchable(char32_t c)
{
    // Encode the one character as UTF-8 by hand: the codec speaks UTF-8 only.
    std::string utf8;
    if (c < 0x80) {
        utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        // U+3042, for example, becomes the bytes E3 81 82.
        utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
        utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        return false;
    }
    return TryToSjis(utf8).has_value();
}

std::optional<std::string> NetSearchModel::accept(const std::array<std::string, 5>& texts, const std::string& dateText,
                                                  const std::string& numberText, int option)
{
    std::array<std::string, 5> found;
    if (IsTextKind(kind_)) {
        // Packing closes the gaps LastTextIndex would stop at: "", "a", "", "b", "" become "a",
        // "b" in [0] and [1].
        std::size_t n = 0;
        for (const std::string& t : texts)
            if (!t.empty()) found[n++] = ToSjis(t);
        if (n == 0) return std::string(kNoSearchTextMessage);
    } else if (kind_ == kSearchDate) {
        const std::string t = ToSjis(dateText);
        const double m = sj::LeadingValue(sj::Mid(t, 4, 2));
        const double d = sj::LeadingValue(sj::Mid(t, 7, 2));
        // The year and the separators are not checked.
        if (sj::Len(t) != 8 || m < 1 || m > 12 || d < 1 || d > 31) return std::string(kBadDateMessage);
        found[0] = t;
    } else {
        const std::string t = ToSjis(numberText);
        if (sj::LeadingValue(t) <= 0) return std::string(kBadNumberMessage);
        found[0] = t;
    }
    // Without the condition frame (ID, file name) the first option stays chosen: always OR.
    const bool second = showCondition() && option == 1;
    // A date with the second option gives 3 + 20 = 23. The assignment comes after every check, so
    // a refused entry leaves an earlier request in place.
    request_ = SearchRequest{kind_ + (second ? 20 : 10), found};
    return std::nullopt;
}

}  // namespace trovel
