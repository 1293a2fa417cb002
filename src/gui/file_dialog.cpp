/*
 * Extends Qt's own file dialog so that a typed wildcard pattern can be accepted as well as a file.
 * The constructor sets up filters, folder and optional help, then hooks into the dialog's inner
 * widgets by object name. Typing re-enables the Open button when patternTyped recognises a
 * pattern, and accept asks the same function again to choose between closing with the pattern and
 * Qt's normal handling. Columns are widened once at the start and again after each folder loads.
 */
#include "gui/file_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include "core/platform/filespec.h"
#include "gui/help_window.h"
#include "gui/qt_host.h"
#include "gui/text.h"

namespace trovel::gui {

FileDialog::FileDialog(QWidget* parent, const FileDialogRequest& r) : QFileDialog(parent, FromUtf8(r.title))
{
    // The findChild lookups below need Qt's widget dialog; a native one has no such child widgets.
    // Each lookup is checked for null, so a missing widget only drops its extra.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = FileDialogFilters();
    setNameFilters(filters);
    // filterIndex counts from 1; a value outside the list leaves the dialog's default filter.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) selectNameFilter(filters[r.filterIndex - 1]);
    QString dir = FromUtf8(r.initialDir);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::currentPath();
    setDirectory(dir);
    if (!r.fileName.empty()) selectFile(FromUtf8(r.fileName));
    if (r.helpContext != 0) {
        // Copied because the lambda below can run after the request r is gone.
        const int context = r.helpContext;
        BindHelpKey(this, context);
        // Modal to the main window only, so that the help window it opens can be read and used
        // while the dialog waits.
        setWindowModality(Qt::WindowModal);
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
            help_ = buttons->addButton(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"), QDialogButtonBox::HelpRole);
            connect(help_, &QAbstractButton::clicked, this,
                    [context] { HelpWindow::instance()->showContext(context); });
        }
    }
    // A pattern names no file, so the dialog would keep its Open button disabled.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        connect(name, &QLineEdit::textChanged, this, [this] {
            if (acceptMode() != QFileDialog::AcceptOpen || patternTyped().isEmpty()) return;
            if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setEnabled(true);
        });
    }
    // The values of a folder come in after it is shown, and their widths with them.
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::directoryLoaded, this,
                [this] { QTimer::singleShot(0, this, &FileDialog::widenColumns); });
    widenColumns();
}

QString FileDialog::patternTyped() const
{
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return {};
    const QString typed = name->text().trimmed();
    // Several names in quotes are a selection, not a pattern.
    if (typed.isEmpty() || typed.contains('"')) return {};
    const QString path = QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed);
    const FileSpec spec = ParseFileSpec(FormatFileSpec(ToStd(path)),
                                        [](const std::string& p) { return QFileInfo(FromUtf8(p)).isFile(); });
    return spec.kind == FileSpec::Kind::Pattern ? path : QString();
}

void FileDialog::accept()
{
    if (acceptMode() == QFileDialog::AcceptOpen) {
        // Assigned on every accept in open mode, so a pattern from an earlier attempt is cleared
        // when a plain file is chosen.
        pattern_ = patternTyped();
        if (!pattern_.isEmpty()) {
            // Skips QFileDialog::accept, which would look for a file of that name and refuse to
            // close.
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
}

void FileDialog::widenColumns()
{
    // The columns of the detail view as Qt sizes them for English; the sidebar likewise.
    if (auto* view = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        // Through the base class because QTreeView makes sizeHintForColumn protected.
        const QAbstractItemView* items = view;
        // Starts at 1, leaving the name column alone; sections only grow, so a wider one set by
        // the user stays.
        for (int section = 1; section < header->count(); ++section) {
            const int needed = std::max(header->sectionSizeHint(section), items->sizeHintForColumn(section));
            if (header->sectionSize(section) < needed) header->resizeSection(section, needed);
        }
    }
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    if (sidebar && splitter && splitter->count() == 2) {
        const int needed = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                           sidebar->verticalScrollBar()->sizeHint().width();
        QList<int> sizes = splitter->sizes();
        // The width is taken from the file pane, keeping the total: sizes 90 and 400 with 140
        // needed become 140 and 350. Nothing moves when the file pane is not wider than the
        // sidebar's need.
        if (sizes.size() == 2 && sizes[0] < needed && sizes[1] > needed) {
            sizes[1] -= needed - sizes[0];
            sizes[0] = needed;
            splitter->setSizes(sizes);
        }
    }
}

}  // namespace trovel::gui
