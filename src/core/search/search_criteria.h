// What a search looks for, and the criteria dialog frmNetSearch without widgets (its frames and
// captions per kind, its layout, and the checks of its OK button).
//
// The dialog opens for a kind (1..6, also the number of the searched field); its OK hands on a
// request whose code is the kind plus 10 for the first condition (OR, 以後, 以上) or 20 for
// the second (AND, 以前, 以下).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace trovel {

enum SearchKind { kSearchData = 1, kSearchId = 2, kSearchDate = 3, kSearchSize = 4, kSearchRefs = 5, kSearchFile = 6 };

// A search as the criteria dialog hands it on.
struct SearchRequest {
    int code = 0;  // kind + 10 or + 20
    // Shift-JIS. Text kinds: the non-empty strings packed from index 0; the other kinds: the
    // entry exactly as typed in [0].
    std::array<std::string, 5> texts;
};

inline int KindOf(int code) { return code % 10; }
// Data name, ID and file name are searched for strings; date, size and count against a value.
inline bool IsTextKind(int kind) { return kind == kSearchData || kind == kSearchId || kind == kSearchFile; }

// The index of the last text of a request that a search uses: for the text kinds the last of
// the non-empty texts that follow each other from [0] on, else 0.
int LastTextIndex(const SearchRequest& request);

// The name of a kind, as the dialog's caption and the progress window's method show it (UTF-8):
// "データ名検索", "ＩＤ検索", "日付検索", "サイズ検索", "参照数検索", "ファイル名検索"; "" for others.
std::string SearchKindName(int kind);

// A rectangle of the dialog's design, in twips.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// The three messages of the OK button (UTF-8); each leaves the dialog open.
inline constexpr const char* kNoSearchTextMessage = "データがありません。";
inline constexpr const char* kBadDateMessage = "データが不正です。例「96/03/31」";
inline constexpr const char* kBadNumberMessage = "データが不正です。正整数を入力してください。";

class NetSearchModel {
public:
    // The dialog for a kind 1..6.
    explicit NetSearchModel(int kind);

    int kind() const { return kind_; }
    // The form's caption (UTF-8).
    std::string caption() const { return SearchKindName(kind_); }

    // Visible frames: Frame1 the five strings, Frame2 the date, Frame3 the size or count,
    // Frame4 the condition.
    bool showTexts() const { return IsTextKind(kind_); }
    bool showDate() const { return kind_ == kSearchDate; }
    bool showNumber() const { return kind_ == kSearchSize || kind_ == kSearchRefs; }
    bool showCondition() const { return kind_ != kSearchId && kind_ != kSearchFile; }
    // Kinds 3..5 get the narrow layout.
    bool narrow() const { return kind_ >= kSearchDate && kind_ <= kSearchRefs; }

    // Captions (UTF-8) with their access keys.
    std::string textsFrameCaption() const { return "検索文字列(&L)"; }
    std::string dateFrameCaption() const { return "日付(&H)"; }
    std::string numberFrameCaption() const;  // "サイズ(&S)" or "参照(&R)"
    std::string unitCaption() const;         // "(K)B" or "回"
    std::string conditionFrameCaption() const { return "検索条件(&C)"; }
    std::string optionCaption(int i) const;  // Option1(0) / Option1(1)
    std::string okCaption() const { return "OK(&Y)"; }
    std::string cancelCaption() const { return "ｷｬﾝｾﾙ(&N)"; }

    // The design of the layout, in twips at the 9.75-point design font (the dialog scales it by
    // its font size / 9.75).
    TwipsRect formSize() const;  // width and height of the form
    TwipsRect textsFrame() const { return {240, 120, 2535, 2295}; }
    TwipsRect textBox(int i) const { return {120, 360 + 360 * i, 2295, 285}; }  // inside Frame1
    TwipsRect dateFrame() const { return {240, 120, 1335, 855}; }
    TwipsRect dateBox() const { return {120, 360, 1095, 285}; }  // inside Frame2
    TwipsRect numberFrame() const { return {240, 120, 1455, 855}; }
    TwipsRect numberBox() const { return {120, 360, 855, 285}; }   // inside Frame3
    TwipsRect unitLabel() const { return {1020, 420, 360, 225}; }  // inside Frame3
    TwipsRect conditionFrame() const;
    TwipsRect optionButton(int i) const { return {120, 300 + 360 * i, 1095, 285}; }  // inside Frame4
    TwipsRect okButton() const;
    TwipsRect cancelButton() const;

    // OK with the boxes' texts (UTF-8) and the chosen option (0 or 1). On success request()
    // holds the search and nothing is returned; otherwise the message to show, and nothing is
    // changed. Texts that Shift-JIS cannot hold take "?" for such characters (the dialog's boxes
    // refuse them as they are typed).
    std::optional<std::string> accept(const std::array<std::string, 5>& texts, const std::string& dateText,
                                      const std::string& numberText, int option);
    // The search that OK accepted; nothing before (and after a cancelled dialog).
    const std::optional<SearchRequest>& request() const { return request_; }

    // Whether a character typed into a box can be searched for at all: one that Shift-JIS
    // holds.
    static bool Searchable(char32_t c);

private:
    int kind_;
    std::optional<SearchRequest> request_;
};

}  // namespace trovel
