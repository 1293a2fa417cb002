// The window of one document: three header lines and up to 55 record rows drawn on a sheet
// 15480 twips wide (wider when a line needs it), scrolled by the two bars, with the marks in
// colour and one selected row.
#pragma once

#include <QScrollBar>
#include <QWidget>
#include <memory>

#include "core/app/program_state.h"
#include "core/data/child_view.h"
#include "gui/cell_text.h"

namespace trovel::gui {

class frmChild;

// The sheet: header lines and rows, painted; only the visible rows are drawn.
class ChildSheet : public QWidget {
    Q_OBJECT
public:
    explicit ChildSheet(frmChild* owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    frmChild* owner_;
};

class frmChild : public QWidget {
    Q_OBJECT
public:
    frmChild(ProgramState& state, int slot, QWidget* parent = nullptr);

    int slot() const { return view_.slot(); }
    ChildView& view() { return view_; }
    const CellText& cells() const { return *cells_; }

    // The font changed: rows and heights follow.
    void applyFont();
    // Records or marks changed.
    void redraw();
    // The title and the header lines from the slot.
    void refreshTitle();
    void refreshHeading();

    // Pixel geometry of the sheet.
    int rowTop(int row) const { return (3 + row) * cells_->lineHeight(); }
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    // Shows a change of topLine and selRow made by scrolling or a key, redrawing only what
    // changed.
    void showChange(int oldTop, int oldSel);
    int horizontalOffset() const { return hbar_->value(); }
    // The sheet's width in pixels, which the horizontal bar scrolls over.
    int sheetWidth() const { return sheetWidth_; }
    QScrollBar* horizontalBar() const { return hbar_; }

signals:
    void activated(int slot);
    void helpCleared();
    void countersChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    friend class ChildSheet;
    void relayout();
    void syncScrollBar();
    // The sheet's width from the longest line; true when it changed.
    bool measureSheet();
    void handleKey(QKeyEvent* e);

    ProgramState& state_;
    ChildView view_;
    std::unique_ptr<CellText> cells_;
    ChildSheet* sheet_;
    QScrollBar* vbar_;
    QScrollBar* hbar_;
    bool syncing_ = false;
    int sheetWidth_ = 0;
};

}  // namespace trovel::gui
