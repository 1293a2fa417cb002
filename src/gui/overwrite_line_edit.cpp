#include "gui/overwrite_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "core/text/overwrite_edit.h"

namespace trovel::gui {

namespace {

// A character that typing puts into the text (what QLineEdit itself inserts for a key).
bool IsTypable(char32_t c) { return QChar::isPrint(c) || c == 0x200C || c == 0x200D; }

// Positions in a QString count UTF-16 units; the editing rule counts characters (code points).
int CodePointsBefore(const QString& s, int utf16)
{
    int n = 0;
    for (int i = 0; i < utf16 && i < s.size(); ++i)
        if (!(s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate())) ++n;
    return n;
}

int Utf16Index(const QString& s, int codePoints)
{
    int i = 0;
    for (int n = 0; n < codePoints && i < s.size(); ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return i;
}

// QLineEdit asks its style for the caret's width when it paints, passing a style option that
// names the line edit. In overwrite mode this style answers with the width of the character
// after the caret, and QLineEdit draws the caret as an inverted block over it (blinking as
// usual).
class BlockCaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth) {
            const QObject* target = widget ? widget : option ? option->styleObject : nullptr;
            const auto* edit = qobject_cast<const OverwriteLineEdit*>(target);
            // With a selection, typing replaces the selection: the caret stays a line.
            if (edit && edit->overwriting() && !edit->hasSelectedText()) return edit->blockCaretWidth();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style, a proxy of the application's, shared by every box of this kind.
QStyle* SharedBlockCaretStyle()
{
    static QPointer<BlockCaretStyle> style;
    if (!style) {
        style = new BlockCaretStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

bool IsPasteAction(const QAction* action)
{
    return action->objectName() == QLatin1String("edit-paste") ||
           action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

}  // namespace

OverwriteLineEdit::OverwriteLineEdit(Session& session, QWidget* parent) : OverwriteLineEdit(session, QString(), parent)
{ }

OverwriteLineEdit::OverwriteLineEdit(Session& session, const QString& text, QWidget* parent)
    : QLineEdit(text, parent), session_(session)
{
    setStyle(SharedBlockCaretStyle());
    // The block takes the width of the character under it, which changes as the caret moves.
    const auto repaintInOverwriteMode = [this] {
        if (overwriting()) update();
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, repaintInOverwriteMode);
    connect(this, &QLineEdit::selectionChanged, this, repaintInOverwriteMode);
}

void OverwriteLineEdit::toggleInsertMode(Session& session)
{
    session.InsertMode = !session.InsertMode;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<OverwriteLineEdit*>(w)) edit->update();
    const std::function<void()> handler = session.onInsertModeChanged;
    if (handler) handler();
}

void OverwriteLineEdit::setKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }

bool OverwriteLineEdit::takesOverTyping() const { return overwriting() || static_cast<bool>(filter_); }

bool OverwriteLineEdit::allows(char32_t c, const QString& current) const
{
    if (!filter_) return true;
    const QChar ch = c <= 0xFFFF ? QChar(static_cast<char16_t>(c)) : QChar(QChar::ReplacementCharacter);
    return filter_(ch, current);
}

void OverwriteLineEdit::typeText(const QString& text)
{
    if (isReadOnly()) return;
    for (const char32_t c : text.toUcs4())
        if (IsTypable(c)) typeOne(c);
}

void OverwriteLineEdit::typeOne(char32_t c)
{
    const QString before = text();
    if (!allows(c, before)) return;
    if (overwriting()) {
        // Select what the character replaces; QLineEdit then types over the selection, keeping
        // its undo history, maximum length and validator.
        const int caret = cursorPosition();
        const int selFrom = hasSelectedText() ? selectionStart() : caret;
        const int selTo = hasSelectedText() ? selectionEnd() : caret;
        const int from = CodePointsBefore(before, selFrom);
        const OverwriteSpan span =
            OverwriteSpanFor(CodePointsBefore(before, before.size()), CodePointsBefore(before, caret), from,
                             CodePointsBefore(before, selTo) - from);
        const int start = Utf16Index(before, span.start);
        const int end = Utf16Index(before, span.start + span.length);
        if (end > start) setSelection(start, end - start);
        else setCursorPosition(start);
    }
    // Typed through QLineEdit's own key handling, which also restarts the caret's blinking.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
    QLineEdit::keyPressEvent(&key);
}

void OverwriteLineEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert &&
        !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        toggleInsertMode(session_);
        event->accept();
        return;
    }
    if (!isReadOnly() && takesOverTyping()) {
        if (event->matches(QKeySequence::Paste)) {
            pasteFrom(false);
            event->accept();
            return;
        }
        const QString typed = event->text();
        // Ctrl and Meta make shortcuts; Ctrl+Alt is AltGr on some keyboards and types.
        const bool shortcut = (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
        if (!typed.isEmpty() && !shortcut && IsTypable(typed.toUcs4().value(0))) {
            typeText(typed);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void OverwriteLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || !takesOverTyping() || event->commitString().isEmpty() || event->replacementLength() != 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition ends, the committed text is typed character by character, and then any
    // new composition and the input method's attributes apply to the result.
    QInputMethodEvent endComposition;
    QLineEdit::inputMethodEvent(&endComposition);
    typeText(event->commitString());
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    event->accept();
}

void OverwriteLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the system has one (X11).
    if (event->button() == Qt::MiddleButton && !isReadOnly() && takesOverTyping() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void OverwriteLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (!IsPasteAction(action)) continue;
        // The standard paste inserts; ours follows the mode and the key filter.
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (takesOverTyping()) pasteFrom(false);
            else paste();
        });
    }
    menu->popup(event->globalPos());
}

void OverwriteLineEdit::pasteFrom(bool selectionClipboard)
{
    const QString clip =
        QGuiApplication::clipboard()->text(selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard);
    typeText(clip);
}

int OverwriteLineEdit::blockCaretWidth() const
{
    const QFontMetrics fm(font());
    const QString t = text();
    const int pos = cursorPosition();
    if (echoMode() == QLineEdit::Normal && pos >= 0 && pos < t.size()) {
        const int length = (t[pos].isHighSurrogate() && pos + 1 < t.size()) ? 2 : 1;
        return std::max(1, fm.horizontalAdvance(t.mid(pos, length)));
    }
    return std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
}

}  // namespace trovel::gui
