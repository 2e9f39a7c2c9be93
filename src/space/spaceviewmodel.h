// The Space tab's state and actions: scan a folder, walk its treemap, act on what takes room.
#pragma once

#include "platformprofile.h"
#include "spacecleantargets.h"
#include "spacescanner.h"
#include "spacetree.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class QFileDialog;
class QWindow;

class SpaceViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The folder a scan walks; the home folder until one is chosen.
    Q_PROPERTY(QString rootPath READ rootPath WRITE setRootPath NOTIFY rootPathChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    // The running counts: "12,345 files · 1,234 folders · 3.4 GB".
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString successMessage READ successMessage NOTIFY successMessageChanged)
    // After a move that freed nothing yet: when the room comes back, and the Clean category that
    // empties that Trash (empty when Clean does not).
    Q_PROPERTY(QString successDetail READ successDetail NOTIFY successMessageChanged)
    Q_PROPERTY(QString successCategory READ successCategory NOTIFY successMessageChanged)
    // The folder dialog is open.
    Q_PROPERTY(bool isChoosingFolder READ isChoosingFolder NOTIFY isChoosingFolderChanged)
    // "3 folders could not be read", after a scan that met some; else empty.
    Q_PROPERTY(QString unreadableNote READ unreadableNote NOTIFY treeChanged)
    Q_PROPERTY(bool hasTree READ hasTree NOTIFY treeChanged)
    // The folder the map shows, its size, and the way down to it from the scanned folder:
    // [{name, index}], the scanned folder first.
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY treeChanged)
    Q_PROPERTY(QString currentTotal READ currentTotal NOTIFY treeChanged)
    Q_PROPERTY(QVariantList breadcrumbs READ breadcrumbs NOTIFY treeChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY treeChanged)
    // The shown folder's children laid out in the map's size:
    // [{index, name, path, sizeText, x, y, w, h, kind, cleanable, category, zoomable,
    // trashable}], category being the Clean category that empties the entry. The
    // smallest, when too small to see, share one tile of kind "other-files" and index -1.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    // The largest files at and below the shown folder:
    // [{index, name, path, shownPath, sizeText, kind, cleanable, category}].
    Q_PROPERTY(QVariantList largest READ largest NOTIFY treeChanged)
    // The hovered entry's path and size, for the line under the map; empty when none.
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
    // Whether the Clean tool empties the hovered entry, or the shown folder, and in which of its
    // categories (a clean report's id, empty when none).
    Q_PROPERTY(bool hoveredCleanable READ hoveredCleanable NOTIFY hoveredChanged)
    Q_PROPERTY(QString hoveredCategory READ hoveredCategory NOTIFY hoveredChanged)
    Q_PROPERTY(bool currentCleanable READ currentCleanable NOTIFY treeChanged)
    Q_PROPERTY(QString currentCategory READ currentCategory NOTIFY treeChanged)
    Q_PROPERTY(bool showingConfirmation READ showingConfirmation WRITE setShowingConfirmation NOTIFY
                   showingConfirmationChanged)
    // "Move “name” to the Trash?" and "1.2 GB" for the entry asked about.
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationDetail READ confirmationDetail NOTIFY confirmationChanged)
    Q_PROPERTY(bool isTrashing READ isTrashing NOTIFY isTrashingChanged)

public:
    // How many of the largest files the list shows.
    static constexpr int largestCount = 50;
    // Tiles narrower than this (in points) join the shared "smaller items" tile.
    static constexpr qreal minimumTileSide = 3;

    // Scans as the profile current at construction sees the disk.
    explicit SpaceViewModel(QObject *parent = nullptr);
    ~SpaceViewModel() override;

    QString rootPath() const { return m_rootPath; }
    void setRootPath(const QString &path);
    bool isScanning() const { return m_scanning; }
    QString progressText() const { return m_progressText; }
    QString errorMessage() const { return m_errorMessage; }
    QString successMessage() const { return m_successMessage; }
    QString successDetail() const { return m_successDetail; }
    QString successCategory() const { return m_successCategory; }
    bool isChoosingFolder() const;
    QString unreadableNote() const;
    bool hasTree() const { return m_tree != nullptr; }
    QString currentPath() const;
    QString currentTotal() const;
    QVariantList breadcrumbs() const;
    bool canGoUp() const;
    QVariantList tiles() const { return m_tiles; }
    QVariantList largest() const;
    QString hovered() const { return m_hovered; }
    bool hoveredCleanable() const { return !m_hoveredCategory.isEmpty(); }
    QString hoveredCategory() const { return m_hoveredCategory; }
    bool currentCleanable() const { return !currentCategory().isEmpty(); }
    QString currentCategory() const;
    bool showingConfirmation() const { return m_showingConfirmation; }
    void setShowingConfirmation(bool showing);
    QString confirmationMessage() const;
    QString confirmationDetail() const;
    bool isTrashing() const { return m_trashing; }

    // The last scan's tree (null before one finished) and the folder shown.
    const SpaceTree *tree() const { return m_tree.get(); }
    int currentIndex() const { return m_tree ? int(m_current) : -1; }
    // Options for the next scans (tests keep more files by name, or use fewer threads).
    void setScanOptions(const SpaceScanner::Options &options) { m_scanOptions = options; }

    // The view's map area; the tiles are laid out anew for it.
    Q_INVOKABLE void setMapSize(qreal width, qreal height);

    Q_INVOKABLE void scan();
    Q_INVOKABLE void stop();
    // A folder picked in the dialog (a path or a file URL): becomes the root and is scanned.
    Q_INVOKABLE void chooseFolder(const QVariant &folder);
    // The platform's folder dialog, over window, starting at the scanned folder; what it gives
    // goes to chooseFolder. It does not wait: isChoosingFolder says while it is open.
    Q_INVOKABLE void openFolderDialog(QWindow *window = nullptr);
    // The dialog while it is open (tests answer it).
    QFileDialog *folderDialog() const;
    // Shows a folder of the tree (a tile's index); files and the entries not entered (mount
    // points, unreadable folders) are not shown as maps.
    Q_INVOKABLE void zoomInto(int index);
    // A breadcrumb's click: shows the folder with that index (a crumb's "index").
    Q_INVOKABLE void zoomTo(int index);
    Q_INVOKABLE void up();
    // Hovered entry, or -1 when the pointer left.
    Q_INVOKABLE void hover(int index);
    Q_INVOKABLE void revealItem(int index);
    Q_INVOKABLE void copyPath(int index);
    // Asks before moving an entry to the Trash; confirmTrash goes ahead, cancelTrash does not.
    Q_INVOKABLE void requestTrash(int index);
    Q_INVOKABLE void confirmTrash();
    Q_INVOKABLE void cancelTrash();
    // The same move, to be awaited.
    QCoro::Task<> trashRequested();

    // The colour family of an entry, from its kind, its name's suffix and well-known folder
    // names: folder, media, archive, code, cache, application, other, mount-point, other-files,
    // unreadable.
    static QString kindOf(const SpaceTree &tree, SpaceTree::Index index);
    // "12,345 files · 1,234 folders · 3.4 GB"
    static QString countsText(quint64 files, quint64 folders, qint64 bytes);

signals:
    void rootPathChanged();
    void isScanningChanged();
    void progressTextChanged();
    void errorMessageChanged();
    void successMessageChanged();
    void treeChanged();
    void tilesChanged();
    void hoveredChanged();
    void showingConfirmationChanged();
    void confirmationChanged();
    void isTrashingChanged();
    void isChoosingFolderChanged();
    // After every scan start: the tree arrived, the scan failed or was stopped.
    void scanEnded();
    // After each confirmed move, whether it went or not.
    void trashEnded(bool moved);

private:
    bool isValidIndex(int index) const;
    QString shownPath(const QString &path) const;
    void setScanning(bool scanning);
    void setProgressText(const QString &text);
    void setErrorMessage(const QString &message);
    void setSuccessMessage(const QString &message, const QString &detail = {},
                           const QString &category = {});
    void setHovered(const QString &text, const QString &category = {});
    void setCurrent(SpaceTree::Index index);
    void relayout();
    void clearPending();
    void countUnreadable();
    // Shows a finished move in the tree: the entry goes where the Trash put it when that is in
    // the scanned folder, else it leaves; the message says whether room was freed.
    void placeTrashed(const std::shared_ptr<SpaceTree> &tree, SpaceTree::Index index,
                      const QString &name, qint64 bytes, const QByteArray &destination,
                      quint64 device);

    PlatformProfile m_profile;
    SpaceCleanTargets m_cleanTargets;
    SpaceScan *m_scan;
    SpaceScanner::Options m_scanOptions;
    std::shared_ptr<SpaceTree> m_tree;
    qsizetype m_unreadable = 0;
    SpaceTree::Index m_current = 0;
    QString m_rootPath;
    bool m_scanning = false;
    bool m_trashing = false;
    QString m_progressText;
    SpaceProgress m_lastProgress;
    QString m_errorMessage;
    QString m_successMessage;
    QString m_successDetail;
    QString m_successCategory;
    QString m_hovered;
    QString m_hoveredCategory;
    QPointer<QFileDialog> m_folderDialog;
    QSizeF m_mapSize;
    QVariantList m_tiles;
    bool m_showingConfirmation = false;
    // The entry the alert asks about.
    SpaceTree::Index m_pending = SpaceTree::none;
};
