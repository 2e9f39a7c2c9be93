// The Space tab: scanning through SpaceScan, the map and list of the shown folder, and moving an
// entry to the Trash with the tree updated in place.
#include "spaceviewmodel.h"

#include "bytecountformatter.h"
#include "diagnostics.h"
#include "homepath.h"
#include "pluraltext.h"
#include "trash.h"
#include "trashplacement.h"
#include "treemaplayout.h"
#include "workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

using Diagnostics::log;

namespace {

// Builds the keys of the maps handed to the view.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// kind must be one of the four table keys, since find on another would give end; kindOf only asks
// for these four.
const QSet<QString> &suffixes(const char *kind)
{
    static const QHash<QString, QSet<QString>> table{
        {QStringLiteral("media"),
         {"jpg", "jpeg", "png", "gif", "heic", "heif", "webp", "tif", "tiff", "bmp",  "raw",
          "cr2", "nef",  "arw", "dng", "psd",  "mp4",  "mov",  "mkv", "avi",  "webm", "m4v",
          "mpg", "mpeg", "mp3", "m4a", "flac", "wav",  "aac",  "ogg", "opus", "aiff", "svg"}},
        {QStringLiteral("archive"),
         {"zip", "tar", "gz",  "tgz",  "bz2",         "xz",           "zst",
          "7z",  "rar", "dmg", "iso",  "img",         "pkg",          "deb",
          "rpm", "cab", "lz",  "lzma", "sparseimage", "sparsebundle", "xip"}},
        {QStringLiteral("code"),
         {"c",     "cc",    "cpp",   "cxx",  "h",   "hpp",  "py",  "js",     "ts", "rs", "go",
          "java",  "kt",    "swift", "m",    "mm",  "rb",   "php", "json",   "o",  "a",  "so",
          "dylib", "class", "jar",   "wasm", "pyc", "rlib", "pch", "sqlite", "db"}},
        {QStringLiteral("application"),
         {"app", "appimage", "exe", "msi", "apk", "flatpak", "snap"}},
    };
    return *table.find(QLatin1String(kind));
}

// Folders that hold what tools make again: caches, build output, dependencies, a repository's
// object store.
bool isCacheFolderName(const QString &name)
{
    // Matched case-sensitively against the whole folder name.
    static const QSet<QString> names{
        ".cache", "Caches",      "cache",       "caches",   "Cache",     "node_modules", "target",
        ".git",   "DerivedData", "__pycache__", ".gradle",  ".npm",      ".cargo",       "build",
        ".venv",  ".pnpm-store", "CachedData",  "GPUCache", "Code Cache"};
    return names.contains(name);
}

} // namespace

SpaceViewModel::SpaceViewModel(QObject *parent)
    : QObject(parent), m_profile(PlatformProfile::current()), m_cleanTargets(m_profile),
      m_scan(new SpaceScan(this)), m_rootPath(m_profile.homeDir)
{
    // The counts are kept so the cancelled handler can show where the scan stopped.
    connect(m_scan, &SpaceScan::progressed, this, [this](const SpaceProgress &progress) {
        m_lastProgress = progress;
        setProgressText(countsText(progress.files, progress.folders, progress.bytes));
    });
    connect(m_scan, &SpaceScan::finished, this, [this](std::shared_ptr<SpaceTree> tree) {
        // A missing or empty tree is reported as a message rather than shown. It still ends with
        // setScanning(false) and scanEnded, as every handler here does, and chooseFolder waits for
        // that.
        if (!tree || tree->isEmpty()) {
            setErrorMessage(tr("The scan found nothing in %1").arg(shownPath(m_rootPath)));
            setScanning(false);
            emit scanEnded();
            return;
        }
        m_tree = std::move(tree);
        // Indices from an earlier tree mean nothing in this one, so the view starts again at the
        // root.
        m_current = m_tree->root();
        const SpaceTree::Node &root = m_tree->node(m_tree->root());
        setProgressText(countsText(root.files, root.folders, root.bytes));
        countUnreadable();
        relayout();
        emit treeChanged();
        setScanning(false);
        emit scanEnded();
    });
    connect(m_scan, &SpaceScan::failed, this, [this](const Error &error) {
        setErrorMessage(error.description);
        setScanning(false);
        emit scanEnded();
    });
    connect(m_scan, &SpaceScan::cancelled, this, [this] {
        //: The scan's counts when it was stopped; %1 is "12,345 files · 1,234 folders · 3.4 GB"
        setProgressText(tr("Stopped after %1")
                            .arg(countsText(m_lastProgress.files, m_lastProgress.folders,
                                            m_lastProgress.bytes)));
        setScanning(false);
        emit scanEnded();
    });
}

SpaceViewModel::~SpaceViewModel()
{
    // The dialog is a window of its own, not a child of this object.
    delete m_folderDialog.data();
}

QString SpaceViewModel::kindOf(const SpaceTree &tree, SpaceTree::Index index)
{
    const SpaceTree::Node &node = tree.node(index);
    // Kinds other than Folder and File take their kindName unchanged.
    if (node.kind != SpaceTree::Kind::Folder && node.kind != SpaceTree::Kind::File)
        return SpaceTree::kindName(node.kind);
    const QString name = QString::fromUtf8(node.name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only text after a dot that is not the first character counts as a suffix. ".bashrc" has
    // none, and "Photo.JPG" gives "jpg", which is media.
    const QString suffix = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (node.kind == SpaceTree::Kind::Folder) {
        // For folders, cache names win over the suffix; after them, a ".app" bundle counts as an
        // application.
        if (isCacheFolderName(name))
            return QStringLiteral("cache");
        if (suffix == QLatin1String("app"))
            return QStringLiteral("application");
        return QStringLiteral("folder");
    }
    // The first table holding the suffix decides, in the order shown.
    for (const char *kind : {"media", "archive", "code", "application"}) {
        if (!suffix.isEmpty() && suffixes(kind).contains(suffix))
            return QLatin1String(kind);
    }
    if (suffix == QLatin1String("log") || suffix == QLatin1String("tmp") ||
        suffix == QLatin1String("cache"))
        return QStringLiteral("cache");
    return QStringLiteral("other");
}

QString SpaceViewModel::countsText(quint64 files, quint64 folders, qint64 bytes)
{
    const QString foldersText =
        PluralText::counted("SpaceViewModel",
                            //: A number of folders on disk, as in "1,234 folders"
                            QT_TRANSLATE_N_NOOP("SpaceViewModel", "%n folder(s)"), qint64(folders),
                            "%1 folder", "%1 folders");
    // The file count, folder count and size are joined with " · ".
    return ByteCountFormatter::files(qint64(files)) + QStringLiteral(" · ") + foldersText +
           QStringLiteral(" · ") + ByteCountFormatter::fileStyle(bytes);
}

QString SpaceViewModel::shownPath(const QString &path) const
{
    return HomePath::shown(path, m_profile.homeDir);
}

bool SpaceViewModel::isValidIndex(int index) const
{
    // Indices come from the view as int. The map's "smaller items" tile sends -1, and pending none
    // casts to -1 too, so both fail here.
    return m_tree && index >= 0 && index < m_tree->size() &&
           !m_tree->isRemoved(SpaceTree::Index(index));
}

void SpaceViewModel::setRootPath(const QString &path)
{
    QString cleaned = path;
    // Trailing slashes go but "/" itself stays: "/home/a//" becomes "/home/a".
    while (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    if (m_rootPath == cleaned)
        return;
    m_rootPath = cleaned;
    emit rootPathChanged();
}

void SpaceViewModel::setScanning(bool scanning)
{
    // These setters signal only on a real change, so repeated calls do not make the view refresh.
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    emit isScanningChanged();
}

void SpaceViewModel::setProgressText(const QString &text)
{
    if (m_progressText == text)
        return;
    m_progressText = text;
    emit progressTextChanged();
}

void SpaceViewModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void SpaceViewModel::setSuccessMessage(const QString &message, const QString &detail,
                                       const QString &category)
{
    // The message, detail and category change together under one signal.
    if (m_successMessage == message && m_successDetail == detail && m_successCategory == category)
        return;
    m_successMessage = message;
    m_successDetail = detail;
    m_successCategory = category;
    emit successMessageChanged();
}

void SpaceViewModel::setHovered(const QString &text, const QString &category)
{
    if (m_hovered == text && m_hoveredCategory == category)
        return;
    m_hovered = text;
    m_hoveredCategory = category;
    emit hoveredChanged();
}

QString SpaceViewModel::currentCategory() const
{
    // An empty category marks a folder that is not a cleaning target.
    return m_tree ? m_cleanTargets.categoryOf(m_tree->pathOf(m_current)) : QString();
}

QString SpaceViewModel::unreadableNote() const
{
    if (m_unreadable == 0)
        return {};
    return PluralText::counted(
        "SpaceViewModel", QT_TRANSLATE_N_NOOP("SpaceViewModel", "%n folder(s) could not be read"),
        m_unreadable, "%1 folder could not be read", "%1 folders could not be read",
        PluralText::Digits::Plain);
}

void SpaceViewModel::countUnreadable()
{
    // The whole tree is walked once per tree and per removal, not each time a folder is shown.
    m_unreadable = m_tree ? m_tree->unreadable().size() : 0;
}

QString SpaceViewModel::currentPath() const
{
    return m_tree ? m_tree->pathOf(m_current) : QString();
}

QString SpaceViewModel::currentTotal() const
{
    return m_tree ? ByteCountFormatter::fileStyle(m_tree->node(m_current).bytes) : QString();
}

QVariantList SpaceViewModel::breadcrumbs() const
{
    QVariantList crumbs;
    if (!m_tree)
        return crumbs;
    for (SpaceTree::Index index : m_tree->chainTo(m_current)) {
        // The root's name is a whole path, so it is shortened for home like other shown paths.
        // Each crumb carries its index for zoomTo.
        const QString name = index == m_tree->root() ? shownPath(m_tree->pathOf(index))
                                                     : m_tree->displayNameOf(index);
        crumbs.append(QVariantMap{{key("name"), name}, {key("index"), int(index)}});
    }
    return crumbs;
}

bool SpaceViewModel::canGoUp() const
{
    return m_tree && m_current != m_tree->root();
}

QVariantList SpaceViewModel::largest() const
{
    QVariantList rows;
    if (!m_tree)
        return rows;
    // The largestCount largest files at and below the folder being shown, not only its direct
    // children.
    for (SpaceTree::Index index : m_tree->largestFiles(m_current, largestCount)) {
        const QString path = m_tree->pathOf(index);
        const QString category = m_cleanTargets.categoryOf(path);
        rows.append(QVariantMap{
            {key("index"), int(index)},
            {key("name"), m_tree->displayNameOf(index)},
            {key("path"), path},
            {key("shownPath"), shownPath(path)},
            {key("sizeText"), ByteCountFormatter::fileStyle(m_tree->node(index).bytes)},
            {key("kind"), kindOf(*m_tree, index)},
            {key("cleanable"), !category.isEmpty()},
            {key("category"), category},
        });
    }
    return rows;
}

void SpaceViewModel::setMapSize(qreal width, qreal height)
{
    // Negative sizes are clamped to zero. An empty size makes relayout publish no tiles.
    const QSizeF size(std::max<qreal>(width, 0), std::max<qreal>(height, 0));
    if (size == m_mapSize)
        return;
    m_mapSize = size;
    relayout();
}

void SpaceViewModel::relayout()
{
    QVariantList tiles;
    // With no tree or no map size the list stays empty, and it is still published so the view
    // clears.
    if (m_tree && !m_mapSize.isEmpty()) {
        const std::vector<SpaceTree::Index> children = m_tree->childrenBySize(m_current);
        // sizes runs parallel to children, and layout.rects parallels sizes, so index i means the
        // same entry in all three.
        std::vector<qint64> sizes;
        sizes.reserve(children.size());
        for (SpaceTree::Index child : children)
            sizes.push_back(m_tree->node(child).bytes);
        const TreemapLayout::Result layout =
            TreemapLayout::squarify(QRectF(QPointF(0, 0), m_mapSize), sizes, minimumTileSide);
        const auto tile = [](int index, const QString &name, const QString &path, qint64 bytes,
                             const QRectF &rect, const QString &kind, const QString &category,
                             bool zoomable, bool trashable) {
            return QVariantMap{{key("index"), index},
                               {key("name"), name},
                               {key("path"), path},
                               {key("sizeText"), ByteCountFormatter::fileStyle(bytes)},
                               {key("x"), rect.x()},
                               {key("y"), rect.y()},
                               {key("w"), rect.width()},
                               {key("h"), rect.height()},
                               {key("kind"), kind},
                               {key("cleanable"), !category.isEmpty()},
                               {key("category"), category},
                               {key("zoomable"), zoomable},
                               {key("trashable"), trashable}};
        };
        for (size_t i = 0; i < children.size(); ++i) {
            const QRectF rect = layout.rects[qsizetype(i)];
            // A null rectangle marks a child folded into the rest tile.
            if (rect.isNull())
                continue;
            const SpaceTree::Index child = children[i];
            const SpaceTree::Node &node = m_tree->node(child);
            const QString path = m_tree->pathOf(child);
            const bool folder = node.kind == SpaceTree::Kind::Folder;
            // Only Folder, File and Unreadable tiles offer the Trash, the same kinds requestTrash
            // accepts.
            const bool trashable = folder || node.kind == SpaceTree::Kind::File ||
                                   node.kind == SpaceTree::Kind::Unreadable;
            tiles.append(tile(int(child), m_tree->displayNameOf(child), path, node.bytes, rect,
                              kindOf(*m_tree, child), m_cleanTargets.categoryOf(path),
                              folder && node.firstChild != SpaceTree::none, trashable));
        }
        // The rest tile sums the folded children and takes index -1, so isValidIndex rejects every
        // action on it.
        if (!layout.rest.isNull()) {
            qint64 bytes = 0;
            for (qsizetype i : layout.folded)
                bytes += sizes[size_t(i)];
            tiles.append(tile(
                -1,
                PluralText::counted("SpaceViewModel",
                                    //: The map's one tile for the entries too small to draw each
                                    QT_TRANSLATE_N_NOOP("SpaceViewModel", "%n smaller item(s)"),
                                    layout.folded.size(), "%1 smaller items", "%1 smaller items",
                                    PluralText::Digits::Plain),
                QString(), bytes, layout.rest, QStringLiteral("other-files"), currentCategory(),
                false, false));
        }
    }
    m_tiles = std::move(tiles);
    emit tilesChanged();
}

void SpaceViewModel::setCurrent(SpaceTree::Index index)
{
    if (index == m_current)
        return;
    m_current = index;
    // The tile under the pointer is a different one now, so the hover text is dropped.
    setHovered(QString());
    relayout();
    emit treeChanged();
}

void SpaceViewModel::scan()
{
    // A scan in progress or no folder chosen: nothing starts.
    if (m_scanning || m_rootPath.isEmpty())
        return;
    // A new scan replaces what is shown: no action may reach the old tree meanwhile.
    clearPending();
    // The null tree and the relayout below clear the map and lists while the scan runs.
    m_tree.reset();
    countUnreadable();
    m_lastProgress = {};
    setHovered(QString());
    relayout();
    emit treeChanged();
    setErrorMessage(QString());
    setSuccessMessage(QString());
    setProgressText(countsText(0, 0, 0));
    setScanning(true);
    log(QStringLiteral("📊 Scanning ") + m_rootPath);
    m_scan->start(m_rootPath, m_scanOptions);
}

void SpaceViewModel::stop()
{
    // Only asks the scan to stop; m_scanning stays true until the cancelled or another ending
    // signal arrives.
    if (m_scanning)
        m_scan->cancel();
}

void SpaceViewModel::chooseFolder(const QVariant &folder)
{
    QString path;
    // Accepts a QUrl, a "file:" URL as text, or a plain path.
    if (folder.metaType() == QMetaType::fromType<QUrl>())
        path = folder.toUrl().toLocalFile();
    else if (const QString text = folder.toString(); text.startsWith(QLatin1String("file:")))
        path = QUrl(text).toLocalFile();
    else
        path = text;
    if (path.isEmpty())
        return;
    stop();
    setRootPath(path);
    // A stopped scan reports on its way out; the new one starts once it has.
    if (m_scanning) {
        // The connection is held in a shared_ptr so the lambda can disconnect itself, making it
        // fire only once.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &SpaceViewModel::scanEnded, this, [this, connection] {
            disconnect(*connection);
            scan();
        });
        return;
    }
    scan();
}

bool SpaceViewModel::isChoosingFolder() const
{
    return !m_folderDialog.isNull();
}

QFileDialog *SpaceViewModel::folderDialog() const
{
    return m_folderDialog.data();
}

void SpaceViewModel::openFolderDialog(QWindow *window)
{
    // A second request brings the open dialog forward instead of making another.
    if (m_folderDialog) {
        m_folderDialog->raise();
        m_folderDialog->activateWindow();
        return;
    }
    // The dialog is a widget: a program without widgets (a bare Qt Quick runner) has none.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        log(QStringLiteral("⚠️ No folder dialog without a widget application"));
        return;
    }
    auto *dialog = new QFileDialog(nullptr, tr("Choose a Folder to Scan"),
                                   m_rootPath.isEmpty() ? m_profile.homeDir : m_rootPath);
    // The dialog deletes itself when closed. Its destroyed signal then reports the change, and the
    // QPointer turns null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, tr("Scan"));
    // Modal over the window it came from: a widget dialog over a Qt Quick window needs its
    // native window first to be told whose it is.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (window) {
        // winId() creates the native window, so windowHandle() is not null for the transient
        // parent.
        dialog->winId();
        if (QWindow *handle = dialog->windowHandle())
            handle->setTransientParent(window);
    }
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &folder) { chooseFolder(folder); });
    connect(dialog, &QObject::destroyed, this, [this] { emit isChoosingFolderChanged(); });
    m_folderDialog = dialog;
    emit isChoosingFolderChanged();
    dialog->open();
}

void SpaceViewModel::zoomInto(int index)
{
    if (!isValidIndex(index))
        return;
    const SpaceTree::Node &node = m_tree->node(SpaceTree::Index(index));
    // Only folders with children: an empty folder would show an empty map.
    if (node.kind != SpaceTree::Kind::Folder || node.firstChild == SpaceTree::none)
        return;
    setCurrent(SpaceTree::Index(index));
}

void SpaceViewModel::zoomTo(int index)
{
    // Any folder, even an empty one, as the breadcrumbs ask for.
    if (!isValidIndex(index) ||
        m_tree->node(SpaceTree::Index(index)).kind != SpaceTree::Kind::Folder)
        return;
    setCurrent(SpaceTree::Index(index));
}

void SpaceViewModel::up()
{
    if (canGoUp())
        setCurrent(m_tree->node(m_current).parent);
}

void SpaceViewModel::hover(int index)
{
    if (!isValidIndex(index)) {
        setHovered(QString());
        return;
    }
    const auto entry = SpaceTree::Index(index);
    const QString path = m_tree->pathOf(entry);
    setHovered(shownPath(path) + QStringLiteral(" · ") +
                   ByteCountFormatter::fileStyle(m_tree->node(entry).bytes),
               m_cleanTargets.categoryOf(path));
}

void SpaceViewModel::revealItem(int index)
{
    if (isValidIndex(index))
        Workspace::reveal(m_tree->pathOf(SpaceTree::Index(index)));
}

void SpaceViewModel::copyPath(int index)
{
    if (!isValidIndex(index))
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_tree->pathOf(SpaceTree::Index(index)));
}

void SpaceViewModel::setShowingConfirmation(bool showing)
{
    if (m_showingConfirmation == showing)
        return;
    m_showingConfirmation = showing;
    emit showingConfirmationChanged();
}

QString SpaceViewModel::confirmationMessage() const
{
    if (!isValidIndex(int(m_pending)))
        return {};
    // With nothing pending, m_pending casts to -1 and the text is empty.
    return tr("Move “%1” to the Trash?").arg(m_tree->displayNameOf(m_pending));
}

QString SpaceViewModel::confirmationDetail() const
{
    if (!isValidIndex(int(m_pending)))
        return {};
    //: %1 is a size such as "1.2 GB", %2 the folder the entry is in
    return tr("%1 will be moved from %2")
        .arg(ByteCountFormatter::fileStyle(m_tree->node(m_pending).bytes),
             shownPath(QFileInfo(m_tree->pathOf(m_pending)).path()));
}

void SpaceViewModel::clearPending()
{
    // The confirmation signal goes out only when something was pending.
    const bool had = m_pending != SpaceTree::none;
    m_pending = SpaceTree::none;
    setShowingConfirmation(false);
    if (had)
        emit confirmationChanged();
}

void SpaceViewModel::requestTrash(int index)
{
    // The root is never offered, and one move at a time is allowed.
    if (!isValidIndex(index) || m_trashing || index == int(m_tree->root()))
        return;
    const SpaceTree::Kind kind = m_tree->node(SpaceTree::Index(index)).kind;
    // "Other files" stands for many entries, and a mount point is another disk.
    if (kind == SpaceTree::Kind::OtherFiles || kind == SpaceTree::Kind::MountPoint)
        return;
    // The index is held until confirmTrash or cancelTrash; a new scan clears it.
    m_pending = SpaceTree::Index(index);
    emit confirmationChanged();
    setShowingConfirmation(true);
}

void SpaceViewModel::cancelTrash()
{
    clearPending();
}

void SpaceViewModel::confirmTrash()
{
    // The coroutine is started and not awaited: it runs up to its first co_await and then returns
    // here.
    trashRequested();
}

QCoro::Task<> SpaceViewModel::trashRequested()
{
    if (m_trashing || !isValidIndex(int(m_pending))) {
        clearPending();
        co_return;
    }
    QPointer<SpaceViewModel> self(this);
    // The shared_ptr keeps this tree alive across the await even if a new scan replaces m_tree.
    // self notices whether this object was destroyed meanwhile.
    const std::shared_ptr<SpaceTree> tree = m_tree;
    const SpaceTree::Index index = m_pending;
    // node is only read before the await. Everything needed afterwards is copied out now.
    const SpaceTree::Node &node = tree->node(index);
    const QString path = tree->pathOf(index);
    const QString name = tree->displayNameOf(index);
    const qint64 bytes = node.bytes;
    const FileIdentity identity = node.identity;
    const Trash::Location trash = m_profile.trashLocation();
    // Cleared before the move so the confirmation cannot be accepted twice.
    clearPending();
    setErrorMessage(QString());
    setSuccessMessage(QString());
    m_trashing = true;
    emit isTrashingChanged();

    log(QStringLiteral("🗑️  Moving to the Trash: ") + path);
    // The scan's identity goes along: an entry replaced since then is left where it is. Where it
    // went is read on the same thread, without links, for the comparison with the tree's root.
    struct Moved {
        std::expected<QString, Error> path;
        QByteArray physical;
        quint64 device = 0;
    };
    QFuture<Moved> move = QtConcurrent::run([path, identity, trash] {
        Moved moved{Trash::moveToTrash(path, identity, trash), {}, 0};
        if (moved.path) {
            const QFileInfo there(*moved.path);
            // The folder is resolved through links and the file name joined to it as bytes. For
            // example, a Trash reached through a linked folder then compares with the root's path.
            const QString folder = QFileInfo(there.path()).canonicalFilePath();
            if (!folder.isEmpty())
                moved.physical =
                    QFile::encodeName(folder) + '/' + QFile::encodeName(there.fileName());
            // The device of the new place goes with it, for placeTrashed to compare with the
            // root's device.
            moved.device = Trash::identityOf(*moved.path).device;
        }
        return moved;
    });
    const Moved moved = co_await move;
    // The object was destroyed during the move: nothing is left to update.
    if (!self)
        co_return;
    self->m_trashing = false;
    emit self->isTrashingChanged();
    if (!moved.path) {
        log(QStringLiteral("❌ ") + moved.path.error().description);
        self->setErrorMessage(moved.path.error().description);
        emit self->trashEnded(false);
        co_return;
    }
    log(QStringLiteral("✅ Moved to ") + *moved.path);
    self->placeTrashed(tree, index, name, bytes, moved.physical, moved.device);
    emit self->trashEnded(true);
}

void SpaceViewModel::placeTrashed(const std::shared_ptr<SpaceTree> &tree, SpaceTree::Index index,
                                  const QString &name, qint64 bytes, const QByteArray &destination,
                                  quint64 device)
{
    const QString size = ByteCountFormatter::fileStyle(bytes);
    // The outcome decides the message. Freed space is claimed only for Freed; otherwise the size
    // is said to be freed when the Trash is emptied.
    const TrashPlacement placement =
        TrashPlacement::of(tree->nativePathOf(tree->root()),
                           tree->node(tree->root()).identity.device, destination, device);
    if (placement.outcome == TrashPlacement::Outcome::Freed)
        setSuccessMessage(tr("Moved “%1” to the Trash: %2 freed").arg(name, size));
    else
        setSuccessMessage(tr("Moved “%1” to the Trash").arg(name),
                          tr("Emptying the Trash frees its %1").arg(size),
                          m_cleanTargets.categoryOf(QFile::decodeName(destination)));

    // The tree shown may be a newer scan's by now, which already knows where the entry is.
    if (m_tree != tree || tree->isRemoved(index))
        return;
    // This must come before moveTo, which changes the entry's parent. A view inside the moved
    // entry steps up to the folder it was in.
    if (tree->isWithin(m_current, index))
        m_current = tree->node(index).parent;
    // The entry is kept at its new place only when TrashPlacement reports Inside and moveTo
    // accepts the way there. Otherwise it is taken out of the tree.
    const bool kept = placement.outcome == TrashPlacement::Outcome::Inside &&
                      tree->moveTo(index, placement.folders, placement.name);
    if (!kept)
        tree->remove(index);
    // A removed or moved Unreadable folder can change the unreadable count.
    countUnreadable();
    setHovered(QString());
    relayout();
    emit treeChanged();
    const SpaceTree::Node &root = tree->node(tree->root());
    // The root's totals change after a removal, and the progress line shows them.
    setProgressText(countsText(root.files, root.folders, root.bytes));
}
