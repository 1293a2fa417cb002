// A line edit that honours the program-wide insert/overwrite mode (Session::InsertMode). In
// overwrite mode a typed character replaces the character after the caret (see
// core/text/overwrite_edit.h); pasted text and the input method's committed text are typed
// character by character under the same rule. The Insert key without Shift, Ctrl or Alt
// switches the mode for the whole program. In overwrite mode the caret is a block over the
// character it will replace.
#pragma once

#include <QLineEdit>
#include <functional>

#include "core/app/program_state.h"

namespace trovel::gui {

class OverwriteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Decides whether a typed character may go into the box; `current` is the text before it.
    // Characters outside the basic plane are passed as U+FFFD. Only printable characters are
    // asked about: Backspace, Delete, Enter and the cursor keys always work.
    using KeyFilter = std::function<bool(QChar typed, const QString& current)>;

    explicit OverwriteLineEdit(Session& session, QWidget* parent = nullptr);
    OverwriteLineEdit(Session& session, const QString& text, QWidget* parent = nullptr);

    // Switches the session's InsertMode, repaints every box of this kind and calls the
    // session's onInsertModeChanged. Everything that switches the mode (the status bar's
    // indicator included) should call this.
    static void toggleInsertMode(Session& session);
    // True while typing replaces the character after the caret.
    bool overwriting() const { return !session_.InsertMode; }

    // Refuses the characters for which the filter returns false; an empty filter allows all.
    void setKeyFilter(KeyFilter filter);

    // Types text at the caret as the keyboard would: through the key filter, inserted or
    // overwriting by the mode. Characters that are not printable are left out.
    void typeText(const QString& text);

    // The width of the block caret: the character after the caret, or a digit at the end.
    int blockCaretWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // True when typing cannot be left to QLineEdit: overwrite mode, or a key filter is set.
    bool takesOverTyping() const;
    bool allows(char32_t c, const QString& current) const;
    void typeOne(char32_t c);
    void pasteFrom(bool selectionClipboard);

    Session& session_;
    KeyFilter filter_;
};

}  // namespace trovel::gui
