/*
 * Lets the user pick a directory from a drive box and an indented directory list. The DirPicker
 * model holds the state: a highlight, double click, Enter or drive choice is passed to it, and
 * after a change of directory refresh() rebuilds the list, the path label and the drive box from
 * the model. accept() and reject() settle the model before the dialog ends, so Pick reads the
 * result from the model once exec() has returned. ReadyDrives supplies the mount paths that take
 * the place of drives.
 */
#include "gui/frm_dir.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/text.h"

namespace trovel::gui {

namespace {

// Item data role for an entry's depth: refresh() stores it and IndentDelegate reads it back. It
// lies above Qt::UserRole, so it cannot clash with the roles Qt itself uses.
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;  // pixels per level of the directory list

// Paths are bytes on Linux; Qt holds them as text in the locale's file-name encoding.
QString FromPath(const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); }
// The reverse of FromPath. Mount paths that Qt reports as text go back to the bytes of the file
// system before the model gets them.
std::string ToPath(const QString& p) { return QFile::encodeName(p).toStdString(); }

// The small folder pictures of the directory list: a closed folder for sub-directories, an
// open one for the chain of directories down to the current one.
QPixmap FolderIcon(bool open)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor outline(0x80, 0x60, 0x00);
    const QColor body(0xF8, 0xD8, 0x60);
    const QColor back(0xD8, 0xB0, 0x38);
    p.setPen(outline);
    if (!open) {
        p.setBrush(body);
        // drawRect with a one-pixel pen covers one pixel more than the given width and height: the
        // body at 1, 4 with 13 by 9 reaches x 14 and y 13, still inside the 16-pixel square.
        p.drawRect(1, 2, 5, 3);   // tab
        p.drawRect(1, 4, 13, 9);  // body
        p.setPen(QColor(0xFF, 0xF4, 0xC0));
        p.drawLine(2, 5, 13, 5);  // light edge under the top
    } else {
        p.setBrush(back);
        p.drawRect(1, 2, 5, 3);
        p.drawRect(1, 4, 11, 9);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::white);
        p.drawRect(3, 5, 8, 3);  // a sheet standing in the folder
        QPainterPath flap;       // the front of the folder, tilted open
        flap.moveTo(5.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(12.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        // The pen was changed to grey for the sheet, so the outline colour is set again. The flap
        // is drawn last because it has to cover the lower edge of the sheet.
        p.setPen(outline);
        p.setBrush(body);
        p.drawPath(flap);
    }
    return pm;
}

// The same picture on a highlighted line, as the classic list draws it (not tinted).
QIcon UntintedIcon(const QPixmap& pm)
{
    QIcon icon(pm);
    icon.addPixmap(pm, QIcon::Selected);
    return icon;
}

// Each picture is drawn once, at the first call, and then shared by all entries. The first call
// needs a running QApplication, as QPixmap does.
const QIcon& Folder(bool open)
{
    static const QIcon closedIcon = UntintedIcon(FolderIcon(false));
    static const QIcon openIcon = UntintedIcon(FolderIcon(true));
    return open ? openIcon : closedIcon;
}

// Draws every line of the directory list one indentation step further per level.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is const, so a copy is changed. Only the left edge moves: an entry of level 3
        // starts 30 pixels further in and its line is 30 pixels narrower.
        QStyleOptionViewItem o(option);
        o.rect.setLeft(o.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width grows by the same indent that paint() uses; without it the list would take a
        // deep entry for narrower than it is drawn.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rwidth() += indent(index);
        return s;
    }

private:
    // An item without the level role gives an invalid QVariant, whose toInt() is 0, so it is drawn
    // without an indent.
    static int indent(const QModelIndex& index) { return kIndent * index.data(kLevelRole).toInt(); }
};

// True for a listed directory itself and for what lies below it. The added slash keeps similar
// names apart: /run/user matches through "/run/", while /running does not.
bool UnderSystemDir(const QString& root)
{
    for (const char* dir : {"/proc", "/sys", "/dev", "/run", "/snap"}) {
        const QString d = QString::fromLatin1(dir);
        if (root == d || root.startsWith(d + QLatin1Char('/'))) return true;
    }
    return false;
}

// The whole type name must match, so a mount of type "fuseblk" is not caught by the "fuse."
// entries and stays in the list.
bool PseudoFileSystem(const QByteArray& type)
{
    static const char* const kTypes[] = {
        "proc",    "sysfs",    "devtmpfs",   "devpts",      "cgroup",          "cgroup2",     "securityfs", "pstore",
        "debugfs", "tracefs",  "mqueue",     "hugetlbfs",   "configfs",        "fusectl",     "bpf",        "autofs",
        "nsfs",    "efivarfs", "rpc_pipefs", "binfmt_misc", "fuse.gvfsd-fuse", "fuse.portal",
    };
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

}  // namespace

std::vector<std::string> frmDir::ReadyDrives()
{
    std::vector<std::string> others;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        if (root == QLatin1String("/") || UnderSystemDir(root) || PseudoFileSystem(v.fileSystemType())) continue;
        // Containers bind single files (/etc/hosts); only folders can be browsed.
        if (!QFileInfo(root).isDir()) continue;
        others.push_back(ToPath(root));
    }
    std::sort(others.begin(), others.end());
    // std::unique compares neighbours only, so the sort has to come first for a mount path
    // reported twice to be dropped.
    others.erase(std::unique(others.begin(), others.end()), others.end());
    // The root was skipped in the loop and goes in front without a test, so the result has at
    // least one entry even when no other volume qualifies.
    std::vector<std::string> drives{"/"};
    drives.insert(drives.end(), others.begin(), others.end());
    return drives;
}

// loadWait_ is declared before model_ and is therefore created first, so the hourglass also covers
// the model's own loading. The last line of the constructor releases it.
frmDir::frmDir(DriveDirectories& lastDirs, QWidget* parent, std::vector<std::string> drives)
    : QDialog(parent), loadWait_(std::make_unique<WaitCursor>()), model_(lastDirs, std::move(drives))
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QString::fromUtf8("出力先ﾃﾞｨﾚｸﾄﾘ"));

    auto* lblDirectory = new QLabel(QString::fromUtf8("ﾃﾞｨﾚｸﾄﾘ(&D):"), this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    lblCurrent_ = new QLabel(this);
    lblCurrent_->setObjectName(QStringLiteral("lblCurrent"));
    // A deep path is shortened in the middle to the label's width instead of widening the dialog.
    lblCurrent_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A directory name that looks like markup, such as <b>, is shown as it is written.
    lblCurrent_->setTextFormat(Qt::PlainText);

    Dir1_ = new QListWidget(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setItemDelegate(new IndentDelegate(Dir1_));
    Dir1_->setIconSize(QSize(16, 16));
    Dir1_->setUniformItemSizes(false);
    Dir1_->setMinimumSize(240, 250);
    Dir1_->installEventFilter(this);
    lblDirectory->setBuddy(Dir1_);

    auto* lblDrive = new QLabel(QString::fromUtf8("ﾄﾞﾗｲﾌﾞ(&V):"), this);
    lblDrive->setObjectName(QStringLiteral("lblDrive"));
    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    // The width follows the minimum length of 12 characters instead of the longest mount path,
    // which could otherwise widen the dialog.
    Drive1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Drive1_->setMinimumContentsLength(12);
    // Items are added in the order of model_.drives(), so a combo index is also an index into that
    // vector. Drive1_Change and refresh() depend on this.
    for (const std::string& d : model_.drives()) Drive1_->addItem(FromPath(d));
    lblDrive->setBuddy(Drive1_);

    cmdOk_ = new QPushButton(QString::fromUtf8("OK(&Y)"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ(&N)"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* left = new QVBoxLayout;
    left->addWidget(lblDirectory);
    left->addWidget(lblCurrent_);
    left->addWidget(Dir1_, 1);
    left->addSpacing(4);
    left->addWidget(lblDrive);
    left->addWidget(Drive1_);
    auto* right = new QVBoxLayout;
    right->addSpacing(lblDirectory->sizeHint().height());
    right->addWidget(cmdOk_);
    right->addWidget(cmdCancel_);
    right->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addSpacing(6);
    main->addLayout(right);

    // refresh() blocks the list's signals while it refills the list, so the in-between rows of a
    // rebuild do not reach the model here.
    connect(Dir1_, &QListWidget::currentRowChanged, this, [this](int row) { model_.highlight(row); });
    connect(Dir1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Dir1_Open(Dir1_->row(item)); });
    // activated is sent for a choice by the user, not for setCurrentIndex(), so refresh() does not
    // set off another drive change.
    connect(Drive1_, qOverload<int>(&QComboBox::activated), this, [this](int index) { Drive1_Change(index); });
    connect(cmdOk_, &QPushButton::clicked, this, &frmDir::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmDir::reject);

    refresh();
    Dir1_->setFocus();
    PlaceOverMain(this);
    loadWait_.reset();
}

frmDir::~frmDir() = default;

// The return value of exec() is not needed: Esc and the window's close button also end in
// reject(), so the model has been settled whichever way the dialog was left.
std::string frmDir::Pick(DriveDirectories& lastDirs, QWidget* parent)
{
    frmDir dialog(lastDirs, parent);
    dialog.exec();
    return dialog.model().picked();
}

void frmDir::accept()
{
    model_.ok();
    QDialog::accept();
}

void frmDir::reject()
{
    model_.cancel();
    QDialog::reject();
}

// Enter on the list is handled here for both the main and the keypad key. The current row is given
// to the model first so that enter() acts on the line the user sees; a true result closes the
// dialog, a false one shows the model's list again.
bool frmDir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dir1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            model_.highlight(Dir1_->currentRow());
            if (model_.enter()) accept();
            else refresh();
            return true;  // not on to the default button
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDir::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showCurrent();
}

// Takes a row number instead of the item, because refresh() clears the list and deletes its items.
void frmDir::Dir1_Open(int row)
{
    model_.open(row);
    refresh();
}

void frmDir::Drive1_Change(int index)
{
    const auto& drives = model_.drives();
    if (index >= 0 && index < static_cast<int>(drives.size()))
        model_.chooseDrive(drives[static_cast<std::size_t>(index)]);
    refresh();  // after a failure the drive list shows the directory's drive again
}

void frmDir::showCurrent()
{
    const QString path = FromPath(model_.current());
    lblCurrent_->setToolTip(path);
    const int width = lblCurrent_->contentsRect().width();
    // With no width yet the elided text would be empty, so the full path is set, and resizeEvent
    // shortens it once the label has a size. The tool tip keeps the full path.
    lblCurrent_->setText(width > 0 ? lblCurrent_->fontMetrics().elidedText(path, Qt::ElideMiddle, width) : path);
}

void frmDir::refresh()
{
    {
        // Without the block, clear() and the refill would send currentRowChanged and overwrite the
        // model's highlight before it is read below.
        const QSignalBlocker block(Dir1_);
        Dir1_->clear();
        for (const DirListEntry& e : model_.entries()) {
            auto* item = new QListWidgetItem(Folder(e.open), FromPath(e.name));
            item->setData(kLevelRole, e.level);
            item->setToolTip(FromPath(e.path));
            Dir1_->addItem(item);
        }
        Dir1_->setCurrentRow(model_.highlighted());
    }
    // Show as many sub-directories as fit, but always the current directory.
    if (Dir1_->count() > 0) Dir1_->scrollToItem(Dir1_->item(Dir1_->count() - 1));
    // item() gives null for an index outside the list. The default scroll hint moves the view only
    // as far as needed to bring the current directory back into sight.
    if (QListWidgetItem* cur = Dir1_->item(model_.currentIndex())) Dir1_->scrollToItem(cur);
    showCurrent();

    const QSignalBlocker block(Drive1_);
    const auto& drives = model_.drives();
    // The distance from the start is the combo index, as the items were added in this order. A
    // drive that is not in the list selects the first entry.
    const auto at = std::find(drives.begin(), drives.end(), model_.drive());
    Drive1_->setCurrentIndex(at == drives.end() ? 0 : static_cast<int>(at - drives.begin()));
}

}  // namespace trovel::gui
