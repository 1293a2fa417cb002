/*
 * Lets the user choose which buttons the toolbar shows and in what order, by moving them between a
 * list of shown and a list of hidden ones. The buttons, double clicks and Enter all go through
 * apply(), which passes the two selections to model_, runs one of its operations and has refresh()
 * fill both lists again. The lists are therefore copies of the model and are not edited directly.
 * OK stores the layout through the model and then calls relayout_, so that the caller can rebuild
 * the toolbar.
 */
#include "gui/frm_toolbar_s.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/help_window.h"
#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// Keeps the order of the table, so a caption has the same index as its button.
std::vector<std::string> Captions(const ToolButtonTable& buttons)
{
    std::vector<std::string> captions;
    for (const ToolButton& b : buttons) captions.push_back(b.caption);
    return captions;
}

void Fill(QListWidget* list, const std::vector<ToolbarSetupModel::Item>& items, int selected)
{
    list->clear();
    for (const auto& item : items) list->addItem(FromUtf8(item.caption));
    // The rows are the model's own order, so the selected index needs no conversion.
    list->setCurrentRow(selected);  // -1 selects nothing
    if (selected < 0) list->clearSelection();
}

}  // namespace

frmToolBarS::frmToolBarS(ProgramState& state, QWidget* parent, std::function<void()> relayout)
    : QDialog(parent), state_(state), model_(state.settings.ToolbarLayout, Captions(state.toolButtons)),
      relayout_(std::move(relayout))
{
    WaitCursor loading;
    setObjectName(QStringLiteral("frmToolBarS"));
    setWindowTitle(QString::fromUtf8("ツールバーの設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* label1 = new QLabel(QString::fromUtf8("表示するボタン(&A):"), this);
    auto* label2 = new QLabel(QString::fromUtf8("表示しないボタン(&B):"), this);
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list2_ = new QListWidget(this);
    list2_->setObjectName(QStringLiteral("List2"));
    label1->setBuddy(list1_);
    label2->setBuddy(list2_);
    // Wide enough for the longest caption.
    int widest = 0;
    for (const ToolButton& b : state.toolButtons)
        widest = std::max(widest, list1_->fontMetrics().horizontalAdvance(FromUtf8(b.caption)));
    for (QListWidget* list : {list1_, list2_}) {
        list->setMinimumWidth(widest + 40);
        list->installEventFilter(this);
    }

    struct Button {
        const char* name;
        const char* caption;
        void (ToolbarSetupModel::*operation)();
    };
    const Button middle[] = {
        {"cmdRemove", "→(&R)", &ToolbarSetupModel::remove},
        {"cmdAdd", "←(&L)", &ToolbarSetupModel::add},
        {"cmdSeparator", "ｾﾊﾟﾚｰﾄ(&S)", &ToolbarSetupModel::separator},
        {"cmdUp", "↑(&U)", &ToolbarSetupModel::up},
        {"cmdDown", "↓(&D)", &ToolbarSetupModel::down},
    };
    auto* column = new QVBoxLayout;
    // This column covers the label row and the list row of the grid; the space of one label brings
    // its first button level with the top of the lists.
    column->addSpacing(label1->sizeHint().height());
    for (const Button& b : middle) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        const auto operation = b.operation;
        // The operation is captured by value because the table it comes from is gone when the
        // constructor ends.
        connect(button, &QPushButton::clicked, this, [this, operation] { apply(operation); });
        column->addWidget(button);
        // A gap between the pair that moves items across and the rest.
        if (operation == &ToolbarSetupModel::add || operation == &ToolbarSetupModel::separator) column->addSpacing(10);
    }
    column->addStretch(1);

    ok_ = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmToolBarS::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* right = new QVBoxLayout;
    right->addSpacing(label1->sizeHint().height());
    right->addWidget(ok_);
    right->addWidget(cancel);
    right->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(list1_, 1, 0);
    grid->addLayout(column, 0, 1, 2, 1);
    grid->addWidget(label2, 0, 2);
    grid->addWidget(list2_, 1, 2);
    grid->addLayout(right, 0, 3, 2, 1);
    grid->setColumnMinimumWidth(3, ok_->sizeHint().width());
    grid->setHorizontalSpacing(10);

    // Filling the lists also changes their current row; the flag keeps those changes from reaching
    // the model as choices of the user.
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) model_.selectShown(row);
    });
    connect(list2_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) model_.selectHidden(row);
    });
    connect(list1_, &QListWidget::itemDoubleClicked, this, [this] { apply(&ToolbarSetupModel::remove); });
    connect(list2_, &QListWidget::itemDoubleClicked, this, [this] { apply(&ToolbarSetupModel::add); });

    // The lists must be filled before the measuring below: an empty one reports a row height of
    // -1, and the larger value then comes from the other list.
    refresh();
    // Whole rows only, about 150 twips more than 16 of them.
    const int row = std::max(list1_->sizeHintForRow(0), list2_->sizeHintForRow(0));
    // At 96 dpi 150 twips are 10 pixels. Rows of 18 pixels give 16 + (10 + 9) / 18 = 17 rows, and
    // rows of 24 give 16 + 22 / 24 = 16. The lower limit of 1 avoids a division by zero.
    const int rows = 16 + (ToPixels(150) + row / 2) / std::max(row, 1);
    for (QListWidget* list : {list1_, list2_}) list->setFixedHeight(rows * row + 2 * list->frameWidth());
    BindHelpKey(this, 4);
    setFixedSize(sizeHint());
    PlaceOverMain(this);
}

QPushButton* frmToolBarS::Command(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

// A list can keep a current row that is no longer selected, so the selection is tested as well and
// -1 is passed when there is none. Both rows are sent anew each time, so the operation works on
// what the user sees.
void frmToolBarS::apply(void (ToolbarSetupModel::*operation)())
{
    model_.selectShown(list1_->currentItem() && list1_->currentItem()->isSelected() ? list1_->currentRow() : -1);
    model_.selectHidden(list2_->currentItem() && list2_->currentItem()->isSelected() ? list2_->currentRow() : -1);
    (model_.*operation)();
    refresh();
}

void frmToolBarS::refresh()
{
    refreshing_ = true;
    Fill(list1_, model_.shown(), model_.shownSelection());
    Fill(list2_, model_.hidden(), model_.hiddenSelection());
    // Cleared only after both lists are filled, since each of them can report row changes.
    refreshing_ = false;
    ok_->setEnabled(model_.okEnabled());
}

bool frmToolBarS::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == list1_ || watched == list2_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter does the same as a double click: it moves the selected button to the other
            // list.
            apply(watched == list1_ ? &ToolbarSetupModel::remove : &ToolbarSetupModel::add);
            return true;  // not on to the default button
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmToolBarS::cmdOk_Click()
{
    if (!model_.okEnabled()) return;
    {
        WaitCursor wait;
        const auto error = model_.accept(state_.settings, state_.paths.IniPath);
        // The callback runs after accept has been given the settings, even when an error came
        // back, and before the message, which waits for the user. It may be empty.
        if (relayout_) relayout_();
        if (error) host().message(*error);
    }
    accept();
}

void frmToolBarS::ShowModal(ProgramState& state, QWidget* parent, std::function<void()> relayout)
{
    // The callback is what tells the caller of a confirmed change, so the result of exec is not
    // used.
    frmToolBarS dialog(state, parent, std::move(relayout));
    dialog.exec();
}

}  // namespace trovel::gui
