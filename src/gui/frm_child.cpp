/*
 * Shows one document slot as a window: frmChild handles keys, scroll bars and layout, and
 * ChildSheet paints the heading lines and the rows. The top record and the selected row live in
 * the shared document table, not in the widgets. Keys and scrolling change them through view_,
 * after which showChange() repaints as little as it can. The vertical scroll bar mirrors the top
 * record, and syncing_ keeps the mirror from scrolling the view in turn. A new font or longer text
 * has to be measured before the layout is redone.
 */
#include "gui/frm_child.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/data/column_heading.h"
#include "core/data/doc_table.h"
#include "core/app/file_commands.h"
#include "core/data/toggle_mark.h"
#include "core/net/network_table.h"
#include "core/text/codec.h"
#include "gui/colours.h"
#include "gui/fonts.h"
#include "gui/overwrite_line_edit.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

QFont ChildQFont(const Settings& s)
{
    QFont f = RecordQFont(GetFontRecord(s, FontRecordKind::Child));
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

ChildKey KeyOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up: return ChildKey::Up;
    case Qt::Key_Down: return ChildKey::Down;
    case Qt::Key_Left: return ChildKey::Left;
    case Qt::Key_Right: return ChildKey::Right;
    case Qt::Key_PageUp: return ChildKey::PageUp;
    case Qt::Key_PageDown: return ChildKey::PageDown;
    case Qt::Key_Home: return ChildKey::Home;
    case Qt::Key_End: return ChildKey::End;
    case Qt::Key_Insert: return ChildKey::Insert;
    case Qt::Key_Space: return ChildKey::Space;
    case Qt::Key_Tab: return ChildKey::Tab;
    case Qt::Key_M: return ChildKey::M;
    case Qt::Key_Colon: return ChildKey::ColonStar;
    // On a Japanese keyboard the colon key gives an asterisk with Shift, so both characters mean
    // that key; the modifier tells the keypad's star apart.
    case Qt::Key_Asterisk: return (e->modifiers() & Qt::KeypadModifier) ? ChildKey::KeypadStar : ChildKey::ColonStar;
    default: return ChildKey::Other;
    }
}

}  // namespace

ChildSheet::ChildSheet(frmChild* owner) : QWidget(owner), owner_(owner)
{
    setMouseTracking(true);
    // Qt does not erase the background of an opaque widget, so paintEvent() must go on filling the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ChildSheet::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QColor window = palette().color(QPalette::Base);
    p.fillRect(e->rect(), window);
    const CellText& cells = owner_->cells();
    const DocSlot& d = owner_->state_.docs[owner_->slot()];
    // Horizontal scrolling just shifts the origin: the margin is 120 twips, 8 pixels at 96 dpi,
    // less the scroll offset.
    const int x0 = ToPixels(120) - owner_->horizontalOffset();
    const int h = cells.lineHeight();
    const QColor text = FromBgr(owner_->state_.settings.ChildColor, palette().color(QPalette::Text));
    const int cellsWide = owner_->sheetWidth() / cells.cellWidth() + 1;
    p.setPen(text);
    cells.draw(p, x0, 0, d.msg1, cellsWide);
    cells.draw(p, x0, h, d.msg2, cellsWide);
    cells.draw(p, x0, 2 * h, ColumnHeading(owner_->state_.docs, owner_->state_.networks, owner_->slot()), cellsWide);
    // The extra row covers one that is cut off by the lower edge.
    const int rows = std::min(kRowCount, (height() - owner_->rowTop(0)) / h + 1);
    for (int row = 0; row < rows; ++row) {
        const int top = owner_->rowTop(row);
        if (!e->rect().intersects(QRect(0, top, width(), h))) continue;
        if (row == d.selRow) p.fillRect(QRect(0, top, width(), h), QColor(0xC0, 0xC0, 0xC0));
        // Records count from 1: top record 1 and row 0 give record 1, held at index 0 of the lines
        // and marks.
        const int r = d.topLine + row;
        // Going on, instead of ending the loop, lets a selected row below the last record still
        // get its highlight.
        if (r > d.lineCount()) continue;
        int mark = kUnmarked;
        // A data slot has marks of its own. Any other slot shows the mark of the record its line
        // links to, read from the source document; the link is followed only while it is live, and
        // otherwise the line counts as unmarked.
        if (IsDataSlot(owner_->slot())) {
            mark = d.marks()[static_cast<std::size_t>(r - 1)];
        } else if (IsLinkLive(owner_->state_.docs, owner_->slot(), r)) {
            const DocSlot& src = owner_->state_.docs[d.linkSlot[static_cast<std::size_t>(r - 1)]];
            mark = src.marks()[static_cast<std::size_t>(d.linkLine[static_cast<std::size_t>(r - 1)] - 1)];
        }
        p.setPen(mark == kNewMark ? FromBgr(NewMarkColor) : mark == kSavedMark ? FromBgr(SavedMarkColor) : text);
        cells.draw(p, x0, top, d.lines()[r - 1], cellsWide);
    }
}

void ChildSheet::mousePressEvent(QMouseEvent* e)
{
    // The sheet takes no focus itself, so any button pressed on it gives the focus to the window,
    // whose focusInEvent() reports the activation.
    owner_->setFocus();
    if (e->button() != Qt::LeftButton) return;
    const int row = owner_->rowAt(static_cast<int>(e->position().y()));
    if (row >= 0 && owner_->view().select(row)) {
        update();
        emit owner_->countersChanged();
    }
}

void ChildSheet::mouseReleaseEvent(QMouseEvent*) { emit owner_->countersChanged(); }

void ChildSheet::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int row = owner_->rowAt(static_cast<int>(e->position().y()));
    if (row < 0) return;
    // ToggleMark() is told only the row, so the slot has to be made current first.
    owner_->state_.docs.setCurrentSlot(owner_->slot());
    ToggleMark(owner_->state_.docs, row);
}

void ChildSheet::mouseMoveEvent(QMouseEvent*) { emit owner_->helpCleared(); }

void ChildSheet::wheelEvent(QWheelEvent* e)
{
    // A notch away from the user is 120, so -120 / 40 moves three records up. Setting the scroll
    // bar reuses its range limit and its handler.
    const int steps = -e->angleDelta().y() / 40;  // three records a notch
    if (steps != 0) owner_->vbar_->setValue(owner_->vbar_->value() + steps);
}

frmChild::frmChild(ProgramState& state, int slot, QWidget* parent)
    : QWidget(parent), state_(state), view_(state.docs, slot)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    cells_ = std::make_unique<CellText>(ChildQFont(state_.settings));
    sheet_ = new ChildSheet(this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    // The scroll bar's value is the top record itself, and records count from 1.
    vbar_->setMinimum(1);
    hbar_->setSingleStep(ToPixels(kHScrollSmall));
    hbar_->setPageStep(ToPixels(kHScrollLarge));
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        // The constructor's parameter hides the method, hence this->slot().
        const DocSlot& d = state_.docs[this->slot()];
        // Taken before scrollTo() changes them; showChange() needs the old state to know what to
        // repaint.
        const int oldTop = d.topLine, oldSel = d.selRow;
        view_.scrollTo(v);
        showChange(oldTop, oldSel);
        emit countersChanged();
    });
    connect(hbar_, &QScrollBar::valueChanged, sheet_, qOverload<>(&QWidget::update));
    refreshTitle();
    measureSheet();
    syncScrollBar();
    resize(ToPixels(6720), ToPixels(4080));
}

void frmChild::applyFont()
{
    cells_ = std::make_unique<CellText>(ChildQFont(state_.settings));
    measureSheet();
    // Not conditional as in redraw(): a new line height changes the number of visible rows even if
    // the sheet's width stays the same.
    relayout();
    sheet_->update();
}

void frmChild::refreshTitle() { setWindowTitle(FromSjis(state_.docs[slot()].title())); }

void frmChild::refreshHeading()
{
    if (measureSheet()) relayout();
    sheet_->update();
}

void frmChild::redraw()
{
    // Comes first so that the scroll bar below takes over the corrected position.
    view_.fixSelection();
    if (measureSheet()) relayout();
    syncScrollBar();
    sheet_->update();
}

bool frmChild::measureSheet()
{
    const int cells = LongestLineCells(state_.docs[slot()], ColumnHeading(state_.docs, state_.networks, slot()));
    // The width is computed in twips from the cell width and turned back into pixels. The caller
    // redoes the layout only when the result differs from the last one.
    const int width = ToPixels(SheetWidth(cells, ToTwips(cells_->cellWidth())));
    if (width == sheetWidth_) return false;
    sheetWidth_ = width;
    return true;
}

void frmChild::syncScrollBar()
{
    // Lowering the maximum can by itself change the value and fire valueChanged, which would
    // scroll the view. The maximum is set before the value, or a new top record beyond the old
    // range would be cut down to it.
    syncing_ = true;
    vbar_->setMaximum(view_.maxTop());
    vbar_->setPageStep(view_.visibleRows());
    vbar_->setValue(state_.docs[slot()].topLine);
    syncing_ = false;
}

QRect frmChild::rowRect(int row) const { return QRect(0, rowTop(row), sheet_->width(), cells_->lineHeight()); }

void frmChild::showChange(int oldTop, int oldSel)
{
    const DocSlot& d = state_.docs[slot()];
    const int delta = d.topLine - oldTop;
    if (delta == 0) {
        if (d.selRow != oldSel) {
            sheet_->update(rowRect(oldSel));
            sheet_->update(rowRect(d.selRow));
        }
        return;
    }
    // A short scroll moves the rows that stay on screen and draws only the rows that come in
    // and the selection, whose highlight must not travel with the pixels.
    const int rows = std::min(kRowCount, view_.visibleRows() + 1);
    // With 20 full rows, rows is 21, and a jump of 20 or more leaves at most one row worth moving.
    if (std::abs(delta) >= rows - 1) {
        sheet_->update();
        return;
    }
    const int h = cells_->lineHeight();
    // The rectangle starts at the first row, so the headings stay put. If the top goes from 1 to
    // 3, delta is 2 and the pixels move up two rows; a highlight painted at row 5 is now at row 3,
    // which is repainted as oldSel - delta.
    sheet_->scroll(0, -delta * h, QRect(0, rowTop(0), sheet_->width(), rows * h));
    sheet_->update(rowRect(oldSel - delta));
    sheet_->update(rowRect(d.selRow));
}

int frmChild::rowAt(int y) const
{
    // Tested before dividing, because integer division rounds toward zero and would turn a point
    // just above the rows into row 0.
    if (y < rowTop(0)) return -1;
    const int row = (y - rowTop(0)) / cells_->lineHeight();
    return row < kRowCount ? row : -1;
}

void frmChild::relayout()
{
    const int vw = vbar_->sizeHint().width();
    const int hh = hbar_->sizeHint().height();
    vbar_->setGeometry(width() - vw, 0, vw, height());
    hbar_->setGeometry(0, height() - hh, std::max(1, width() - vw), hh);
    hbar_->setMaximum(std::max(0, sheetWidth_ - (width() - vw)));
    sheet_->setGeometry(0, 0, std::max(1, width() - vw), std::max(1, height() - hh));
    // Has to come before syncScrollBar(), which takes its range and page step from the view.
    view_.setVisibleRows((height() - hh - rowTop(0)) / cells_->lineHeight());
    syncScrollBar();
}

void frmChild::resizeEvent(QResizeEvent*)
{
    // A minimised window keeps its layout and its count of visible rows.
    if (!isMinimized()) relayout();
}

void frmChild::handleKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    state_.docs.setCurrentSlot(slot());
    const int oldTop = state_.docs[slot()].topLine, oldSel = state_.docs[slot()].selRow;
    const KeyResult r = view_.key(KeyOf(e), m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
    if (r.horizontal != 0) hbar_->setValue(hbar_->value() + ToPixels(r.horizontal));
    if (r.toggleInsert) OverwriteLineEdit::toggleInsertMode(state_.session);
    if (r.redraw) {
        // The scroll bar follows the view here; syncing_ keeps its handler from repainting a
        // second time.
        syncScrollBar();
        showChange(oldTop, oldSel);
        emit countersChanged();
    }
}

void frmChild::keyPressEvent(QKeyEvent* e)
{
    handleKey(e);
    e->accept();  // Escape, Enter, Backspace and the rest cause no beep and go nowhere else
}

bool frmChild::event(QEvent* e)
{
    // Tab toggles a mark instead of moving the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift+Tab arrives as Key_Backtab, which KeyOf() passes on as Other and not as Tab.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            handleKey(k);
            return true;
        }
    }
    if (e->type() == QEvent::MouseMove) emit helpCleared();
    return QWidget::event(e);
}

void frmChild::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    emit activated(slot());
}

void frmChild::closeEvent(QCloseEvent* e)
{
    // The close procedure decides; it destroys the window itself when the document goes.
    e->ignore();
    // For a slot that holds no document the request is simply dropped.
    if (state_.docs[slot()].occupied()) {
        state_.docs.setCurrentSlot(slot());
        CloseDocument(state_, slot());
    }
}

}  // namespace trovel::gui
